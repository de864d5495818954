/*
 * Turns parameter codes from text to number and back, and writes register values as binary digits.
 * ParseParamCode reads both parts with AtoiLike, and ReformatParamCode passes its result on to
 * FormatParamCode; NormaliseParamCode works on the characters alone and reads no number.
 */
#include "shared/base/param_codes.h"

#include <climits>
#include <cstdio>

int AtoiLike(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value stays below eleven times INT_MAX and cannot overflow a
        // long long. A negative text stops at INT_MAX + 1, which negated is exactly INT_MIN.
        if (value > INT_MAX) {
            value = static_cast<long long>(INT_MAX) + (negative ? 1 : 0);
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

int ParseParamCode(const std::string& text) {
    // The first hyphen is always the separator, never a sign: "-5" is group 0, number 5, and gives
    // 5.
    const size_t hyphen = text.find('-');
    if (hyphen == std::string::npos) return AtoiLike(text);
    const long long value =
        static_cast<long long>(AtoiLike(text.substr(0, hyphen))) * 100 + AtoiLike(text.substr(hyphen + 1));
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

std::string FormatParamCode(int number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2d-%.2d", number / 100, number % 100);
    return buffer;
}

std::string ReformatParamCode(const std::string& text) {
    return FormatParamCode(ParseParamCode(text));
}

std::string NormaliseParamCode(const std::string& text) {
    std::string digits = text;
    const size_t hyphen = digits.find('-');
    if (hyphen != std::string::npos) {
        digits.erase(hyphen, 1);
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        return digits;
    }
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    digits = digits.substr(digits.size() - 4);
    return digits.substr(0, 2) + "-" + digits.substr(2);
}

std::string BitString(int width, int value) {
    if (width <= 0) return {};
    std::string bits(static_cast<size_t>(width), '0');
    if (value < 0) return bits;
    // Stopping at bit 30 keeps the shift within a positive int; places further left keep their
    // '0'.
    for (int j = 0; j < width && j < 31; ++j) {
        if (value & (1 << j)) bits[static_cast<size_t>(width - 1 - j)] = '1';
    }
    return bits;
}
