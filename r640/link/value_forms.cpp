/*
 * Converts register words to the text shown for them, and typed text to register values, with one
 * small function for each notation. The text functions share one signature and the parsing
 * functions another, so those of a kind are interchangeable to a caller. Parsing goes through
 * Scaled, and W0101 then adjusts its result.
 */
#include <cstdio>
#include <string>

#include "r640/document/model_table.h"
#include "r640/link/transfer_types.h"
#include "shared/base/decimal_text.h"

namespace r640 {

// All three conditions must hold, and firmware equal to 1.31f still counts as reduced.
bool IsReduced(const TransferContext& c) {
    const bool earlyModel = c.modelCode == 1102 || c.modelCode == 1105 || c.modelCode == 1202;
    return c.family == 1 && earlyModel && c.firmware <= 1.31f;
}

namespace forms {

namespace {

// The word with leading zeros to `width` digits.
std::string ZeroPadded(uint16_t w, size_t width) {
    std::string text = std::to_string(w);
    return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

// An empty optional covers both text that doesn't parse and a number that can't be scaled, so
// neither is mistaken for a real 0.
std::optional<RegisterValue> Scaled(const std::string& text, int decimals) {
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    if (!number) return std::nullopt;
    const std::optional<int64_t> value = ScaleAndTruncate(*number, decimals);
    if (!value) return std::nullopt;
    return RegisterValue{*value, decimals};
}

}  // namespace

std::string IntText(uint16_t w, const TransferContext&) {
    return std::to_string(w);
}
std::string X1Text(uint16_t w, const TransferContext&) {
    return FormatFixed(w, 1);
}
std::string X2Text(uint16_t w, const TransferContext&) {
    return FormatFixed(w, 2);
}
std::string X3Text(uint16_t w, const TransferContext&) {
    return FormatFixed(w, 3);
}
std::string FiveText(uint16_t w, const TransferContext&) {
    return ZeroPadded(w, 5);
}
// Padding never cuts: 42 gives "0042", but 12345 keeps its five digits.
std::string FourText(uint16_t w, const TransferContext&) {
    return ZeroPadded(w, 4);
}
// The low four bits become one digit each, after the rest of the word in decimal: 21 gives
// "10101", 37 gives "20101".
std::string BitsText(uint16_t w, const TransferContext&) {
    return std::to_string(w / 16) + std::to_string((w >> 3) & 1) + std::to_string((w >> 2) & 1) +
           std::to_string((w >> 1) & 1) + std::to_string(w & 1);
}
std::string ThreeBitsText(uint16_t w, const TransferContext&) {
    return "00" + std::to_string(w / 4) + std::to_string((w >> 1) & 1) + std::to_string(w & 1);
}
// Five octal digits, but the first isn't reduced to one digit: 668 gives "01234", 65535 gives
// "157777".
std::string OctalText(uint16_t w, const TransferContext&) {
    return std::to_string(w / 4096) + std::to_string((w % 4096) / 512) + std::to_string((w % 512) / 64) +
           std::to_string((w % 64) / 8) + std::to_string(w % 8);
}
std::string DashesText(uint16_t, const TransferContext&) {
    return "-----";
}
std::string CapacityText(uint16_t w, const TransferContext&) {
    std::string capacity;
    LookupModelName(w, capacity);
    return capacity;
}

std::optional<RegisterValue> WInt(const std::string& text, const TransferContext&) {
    return Scaled(text, 0);
}
std::optional<RegisterValue> WX10(const std::string& text, const TransferContext&) {
    return Scaled(text, 1);
}
std::optional<RegisterValue> WX100(const std::string& text, const TransferContext&) {
    return Scaled(text, 2);
}
// The multiplication follows the conversion to an integer, so no fraction survives into it: "5"
// becomes 50, still marked as having 0 decimals.
std::optional<RegisterValue> W0101(const std::string& text, const TransferContext&) {
    std::optional<RegisterValue> whole = Scaled(text, 0);
    if (whole) whole->value *= 10;
    return whole;
}

}  // namespace forms

}  // namespace r640
