// Runs a Python helper of the tests with Debian's interpreter (the one whose
// packages, such as python3-openpyxl, the set-up script installs).
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#ifndef FERROWEN_PYTHON
#define FERROWEN_PYTHON "/usr/bin/python3"
#endif

// The script's exit status; the arguments are passed quoted, never through a shell's word splitting.
inline int RunPython(const std::string& script, const std::vector<std::string>& arguments) {
    auto quoted = [](const std::string& text) {
        std::string out = "'";
        for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    std::string command = quoted(FERROWEN_PYTHON) + " " + quoted(script);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
