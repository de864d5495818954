// A text's bytes, as the file writers take them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

inline std::span<const uint8_t> TextBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
