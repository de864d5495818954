// The two wires the link's tests run on: a pseudo terminal and TCP.
#pragma once

#include <ostream>

enum class Wire { Pty, Tcp };

inline void PrintTo(Wire wire, std::ostream* out) {
    *out << (wire == Wire::Pty ? "pty" : "tcp");
}
