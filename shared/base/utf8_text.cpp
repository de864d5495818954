#include "shared/base/utf8_text.h"

#include <cstdint>

std::string_view FitUtf8(std::string_view text, size_t maxBytes) {
    text = text.substr(0, text.find('\0'));
    if (text.size() <= maxBytes) {
        return text;
    }
    size_t end = maxBytes;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}
