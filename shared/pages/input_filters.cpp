/*
 * Decides, on each change of an edit, whether the new text stays or the old one returns. The
 * filters hold no state: the caller passes both texts and the bounds, and stores the result.
 * Decimal texts are judged by decimal parsing and comparison, whole numbers through one digit
 * parser that yields nothing for anything but a short run of digits. The old text is returned
 * without being tested against the bounds itself.
 */
#include "shared/pages/input_filters.h"

#include <algorithm>
#include <optional>

#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/pages/row_values.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// With MinusRule::Leading a minus passes at index 0 alone, so "-5" is allowed and "5-" is not.
bool AllowedDecimalCharacter(std::string_view text, size_t at, MinusRule minus) {
    const char c = text[at];
    if (IsDigit(c) || c == '.') return true;
    if (c != '-') return false;
    return minus == MinusRule::Anywhere || (minus == MinusRule::Leading && at == 0);
}

// The number the text starts with, as a decimal; a lone sign or point reads as 0.
DecimalNumber LeadingDecimal(std::string_view text) {
    size_t end = 0;
    if (end < text.size() && text[end] == '-') ++end;
    while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) ++end;
    // A prefix that does not parse counts as zero, so a half-typed number can still be compared
    // with the bounds.
    return ParseDecimal(text.substr(0, end)).value_or(DecimalNumber{});
}

bool RefusedDecimal(std::string_view text, const RangeSpec* range, MinusRule minus) {
    if (text.empty()) return false;
    if (text.front() == '.' || std::count(text.begin(), text.end(), '.') >= 2) return true;
    // Without a range, letters and minus signs pass too, as the character test below is skipped.
    if (range == nullptr) return false;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!AllowedDecimalCharacter(text, at, minus)) return true;
    }
    const DecimalNumber value = LeadingDecimal(text);
    // A bound that does not parse sets no limit.
    if (const auto high = ParseDecimal(range->high); high && CompareDecimal(value, *high) > 0) return true;
    // A negative lower bound is kept as well; others are left to the checks.
    if (minus != MinusRule::None) {
        const auto low = ParseDecimal(range->low);
        // With a low of -10, "-12" is refused. With a low of 5, "3" stays, since it may become
        // "30".
        if (low && low->negative && CompareDecimal(value, *low) < 0) return true;
    }
    return false;
}

std::optional<long long> WholeDigits(std::string_view text) {
    // Twelve digits at most keep std::stoll from overflowing; leading zeros count towards the
    // twelve.
    if (text.empty() || text.size() > 12 || !std::all_of(text.begin(), text.end(), IsDigit))
        return std::nullopt;
    return std::stoll(std::string(text));
}

}  // namespace

// The cut also applies to a returned old text. With two decimals, typing 9 into "12.34" gives
// "12.934", which is cut to "12.93".
std::string FilterDecimal(std::string_view oldText, std::string_view newText, const RangeSpec* range,
                          int decimals, MinusRule minus) {
    std::string text(RefusedDecimal(newText, range, minus) ? oldText : newText);
    for (size_t point = text.find('.');
         point != std::string::npos && text.size() - point - 1 > size_t(decimals);)
        text.pop_back();
    return text;
}

IntegerFilterResult FilterInteger(std::string_view oldText, std::string_view newText, int min, int max) {
    // A sign is not a digit here, so negative numbers are refused even when min is below zero.
    const std::optional<long long> value = WholeDigits(newText);
    if (value && *value >= min && *value <= max) return {std::string(newText), false};
    return {std::string(oldText), true};
}

IntegerFilterResult FilterIntegerRange(std::string_view oldText, std::string_view newText, int min, int max) {
    if (newText.empty()) return {std::string(newText), false};
    // A signed edit keeps a lone minus: the digits follow it.
    if (newText == "-" && min < 0) return {std::string(newText), false};
    const bool negative = newText.front() == '-';
    // Only one minus is stripped, so "--5" yields no magnitude and is refused.
    const std::optional<long long> magnitude = WholeDigits(negative ? newText.substr(1) : newText);
    if (!magnitude) return {std::string(oldText), true};
    const long long value = negative ? -*magnitude : *magnitude;
    // Unlike a text that is no number, this leaves `refused` false, so the caller can tell the two
    // cases apart.
    if (value < min || value > max) return {std::string(oldText), false};
    return {std::string(newText), false};
}

std::string FilterIntegerText(std::string_view oldText, std::string_view newText, int max) {
    if (newText.empty()) return std::string(newText);
    const std::optional<long long> value = WholeDigits(newText);
    return std::string(value && *value <= max ? newText : oldText);
}

std::string FilterCode(std::string_view oldText, std::string_view newText, int highest) {
    // Only the upper bound is tested: a text whose parsed code is not above `highest` stays.
    return std::string(ParseParamCode(std::string(newText)) > highest ? oldText : newText);
}

std::string FilterHex(std::string_view oldText, std::string_view newText) {
    const bool hexDigits = std::all_of(newText.begin(), newText.end(),
                                       [](char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); });
    // "F" can grow to "FF", while "1F" falls back to the old text; an empty text stays.
    if (!hexDigits || (newText.size() >= 2 && newText != "FF")) return std::string(oldText);
    return std::string(newText);
}
