// Request frames as tests compare them: "01 06 00 12 13 88 24 99".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::string FrameText(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t byte : bytes) {
        char hex[4];
        // The blank precedes every byte but the first; with it, two digits and the terminator fill
        // `hex` exactly.
        std::snprintf(hex, sizeof hex, "%s%02X", text.empty() ? "" : " ", byte);
        text += hex;
    }
    return text;
}
