#include "q730/ladder/operand_text.h"

#include <cstdio>

#include "q730/ladder/ladder_program.h"

namespace q730 {

namespace {

// The number with at least `digits` digits, a '-' before a negative one ("%.5d").
std::string Digits(int value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%.*d", digits, value);
    return text;
}

// The prefix and the number as two upper-case hex digits ("T%.2X").
std::string Named(const char* prefix, int number) {
    char text[24];
    std::snprintf(text, sizeof text, "%s%.2X", prefix, static_cast<unsigned>(number));
    return text;
}

std::string ConstantText(uint8_t x, uint8_t y, uint8_t z, int width, int sign) {
    if (width == 4) return Digits(sign * (BcdToInt(y) + 100 * BcdToInt(x)), 4);
    const int value = BcdToInt(z) + 100 * BcdToInt(y) + 10000 * BcdToInt(x);
    return Digits(sign * value, width == 6 ? 6 : 5);
}

std::string ReferenceText(uint8_t x, uint8_t y, uint8_t z) {
    if (x == 0xA0 && y == 1) return Named("AS", z);
    if (x == 0xA0 && y == 2) return Named("MD", z);
    const int n = x & 0x0F;
    if (n == 0) return {};
    switch (x & 0xF0) {
        case 0xB0:
            return Named("T", n);
        case 0xC0:
            return Named("C", n);
        case 0xD0:
            return Named("V", n);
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
            return ConstantText(x & 0x0F, y, z, width, -1);
        case 2:
            return Named(" T", y);
        case 3:
            return Named(" C", y);
        case 4:
            return Named(" V", y);
        case 5:
            return Named("AS", y);
        default:
            return Named("MD", y);
    }
}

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
