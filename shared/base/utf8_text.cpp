/*
 * Cuts, checks, repairs and quotes text along UTF-8 character boundaries. ValidUtf8 and
 * QuotableLine both step through the text by the result of Utf8SequenceLength, moving at least one
 * byte past an invalid part so that their loops end. FitUtf8 doesn't validate; it looks only at
 * continuation bits.
 */
#include "shared/base/utf8_text.h"

#include <cstdint>

std::string_view FitUtf8(std::string_view text, size_t maxBytes) {
    text = text.substr(0, text.find('\0'));
    if (text.size() <= maxBytes) {
        return text;
    }
    size_t end = maxBytes;
    // text[end] is the first byte dropped; while it is a continuation byte, the cut lies inside a
    // character. "a€" (4 bytes) cut to 3 backs up from 3 to 1 and leaves "a".
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

size_t Utf8SequenceLength(std::string_view text, size_t at, size_t* badLength) {
    const auto byte = [&](size_t n) { return static_cast<uint8_t>(text[at + n]); };
    size_t bad = 1;
    const auto invalid = [&] {
        if (badLength) *badLength = bad;
        return size_t{0};
    };
    // Read without a bounds check, so `at` must be below text.size().
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint8_t low = 0x80;   // the range of the second byte, narrowed for overlong
    uint8_t high = 0xBF;  // forms, surrogates and code points past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return invalid();
    }
    for (size_t n = 1; n < length; ++n) {
        if (at + n >= text.size()) return invalid();
        const uint8_t b = byte(n);
        if (b < (n == 1 ? low : 0x80) || b > (n == 1 ? high : 0xBF)) return invalid();
        // Counts only accepted bytes: E2 82 followed by "A" gives 2, and "A" is then read as a
        // character of its own.
        bad = n + 1;
    }
    return length;
}

std::string ValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t bad = 1;
        const size_t length = Utf8SequenceLength(text, at, &bad);
        if (length > 0) {
            valid.append(text.substr(at, length));
            at += length;
        } else {
            valid.append("\xEF\xBF\xBD");
            at += bad;
        }
    }
    return valid;
}

namespace {

// A character below U+0020 other than tab, DEL, or a C1 control (U+0080 to U+009F).
bool IsControl(std::string_view text, size_t at, size_t length) {
    const auto lead = static_cast<uint8_t>(text[at]);
    if (length == 1) return (lead < 0x20 && lead != '\t') || lead == 0x7F;
    // C2 85 is a control, while C2 A0, the no-break space, passes.
    return length == 2 && lead == 0xC2 && static_cast<uint8_t>(text[at + 1]) < 0xA0;
}

}  // namespace

std::string QuotableLine(std::string_view line, size_t maxChars) {
    std::string quoted;
    size_t chars = 0;
    for (size_t at = 0; at < line.size();) {
        const size_t length = Utf8SequenceLength(line, at);
        if (length > 0 && IsControl(line, at, length)) return {};
        const size_t step = length > 0 ? length : 1;
        // Past the limit the loop still runs to the line's end, so a later control character
        // empties the result, and `chars` shows whether anything was cut.
        if (++chars <= maxChars) quoted.append(line.substr(at, step));
        at += step;
    }
    return chars > maxChars ? quoted + "\xE2\x80\xA6" : quoted;
}
