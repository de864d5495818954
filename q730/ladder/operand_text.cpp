/*
 * Turns the three bytes of an operand into display text. FormatOperandText picks the decoder by
 * family and, outside family 2, by the size of x; the decoders build a constant or a named
 * reference, and Fill then adapts it to the field width. An empty string between these steps means
 * that the operand names nothing.
 */
#include "q730/ladder/operand_text.h"

#include <cstdio>

#include "q730/ladder/ladder_program.h"

namespace q730 {

namespace {

// The bytes hold two decimal digits each, the highest in x. Width 4 uses x and y only: 0x12, 0x34
// gives "1234". Otherwise 0x01, 0x23, 0x45 gives "12345", or "012345" in width 6.
std::string ConstantText(uint8_t x, uint8_t y, uint8_t z, int width, int sign) {
    if (width == 4) return ZeroPadded(sign * (BcdToInt(y) + 100 * BcdToInt(x)), 4);
    const int value = BcdToInt(z) + 100 * BcdToInt(y) + 10000 * BcdToInt(x);
    return ZeroPadded(sign * value, width == 6 ? 6 : 5);
}

std::string ReferenceText(uint8_t x, uint8_t y, uint8_t z) {
    if (x == 0xA0 && y == 1) return HexNamed("AS", z);
    if (x == 0xA0 && y == 2) return HexNamed("MD", z);
    // The low nibble is the element number, counted from 1: 0xB3 gives "T03", while 0xB0 names
    // nothing.
    const int n = x & 0x0F;
    if (n == 0) return {};
    switch (x & 0xF0) {
        case 0xB0:
            return HexNamed("T", n);
        case 0xC0:
            return HexNamed("C", n);
        case 0xD0:
            return HexNamed("V", n);
        default:
            return {};
    }
}

std::string AsMdText(uint8_t x, uint8_t y, uint8_t z, int width) {
    if (x >= 0x70) return {};
    switch (x >> 4) {
        case 0:
            return ConstantText(x, y, z, width, 1);
        case 1:
            // The high nibble marks the kind and must be masked off before the digits are read:
            // 0x11, 0x23, 0x45 is -12345 in width 5.
            return ConstantText(x & 0x0F, y, z, width, -1);
        case 2:
            return HexNamed(" T", y);
        case 3:
            return HexNamed(" C", y);
        case 4:
            return HexNamed(" V", y);
        case 5:
            return HexNamed("AS", y);
        default:
            return HexNamed("MD", y);
    }
}

// A three-character name moves one place right, so "T03" becomes " T03" in width 4 and " T03  " in
// width 6. Width 5 passes through unchanged, even when empty.
std::string Fill(std::string text, int width) {
    if (width == 4) {
        if (text.empty()) return "0000";
        if (text.size() < 4) text = " " + text;
        text.resize(4, ' ');
    } else if (width == 6) {
        if (text.empty()) return "000000";
        if (text.size() == 3) text = " " + text;
        if (text.size() < 6) text.resize(6, ' ');
    }
    return text;
}

}  // namespace

std::string ZeroPadded(int value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%.*d", digits, value);
    return text;
}

std::string HexNamed(std::string_view prefix, int number) {
    char text[8];
    // The mask limits the number to three hex digits, which keeps the text within the buffer.
    std::snprintf(text, sizeof text, "%.2X", static_cast<unsigned>(number) & 0xFFFu);
    return std::string(prefix) + text;
}

std::string FormatOperandText(uint8_t x, uint8_t y, uint8_t z, int width, int family) {
    std::string text;
    if (family == 2) {
        text = AsMdText(x, y, z, width);
    } else if (x >= 0xA0) {
        text = ReferenceText(x, y, z);
    } else {
        text = ConstantText(x, y, z, width, 1);
    }
    return Fill(std::move(text), width);
}

}  // namespace q730
