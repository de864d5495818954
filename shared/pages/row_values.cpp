/*
 * Judges typed texts against ranges and turns them into shown texts and register values. Numbers
 * are kept as decimal digits with an exponent, so a comparison has no binary rounding, except for
 * ranges marked single, which are compared as floats on purpose. TestRange picks the whole, single
 * or slack test from the range's flags. RegisterValueOf picks a conversion from the row's send
 * form and gives nothing for a text or value the register cannot take, so callers must test the
 * result before they send it.
 */
#include "shared/pages/row_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shared/base/param_codes.h"

namespace {

// Empty digits stand for zero and are tested before the sign, so a negative zero equals zero.
int SignOf(const DecimalNumber& number) {
    if (number.digits.empty()) return 0;
    return number.negative ? -1 : 1;
}

// Needs digits without leading zeros, since the digit count gives the leading place. 12.5 held as
// 125 with exponent -1 leads at 2, and 9.75 held as 975 with exponent -2 leads at 1, so 12.5 is
// larger without looking at the digits.
int CompareMagnitude(const DecimalNumber& a, const DecimalNumber& b) {
    // The place of the leading digit decides first, then the digits.
    const long leadA = a.exponent + static_cast<long>(a.digits.size());
    const long leadB = b.exponent + static_cast<long>(b.digits.size());
    if (leadA != leadB) return leadA < leadB ? -1 : 1;
    const size_t length = std::max(a.digits.size(), b.digits.size());
    for (size_t i = 0; i < length; ++i) {
        // Digits past the shorter number read as 0, so 5 and 5.0 held as 50 with exponent -1 come
        // out equal.
        const char da = i < a.digits.size() ? a.digits[i] : '0';
        const char db = i < b.digits.size() ? b.digits[i] : '0';
        if (da != db) return da < db ? -1 : 1;
    }
    return 0;
}

constexpr int kBoundDecimals = 9;

// bound + shift x 10^-digits, exactly (bounds have at most nine decimals).
std::optional<DecimalNumber> Shifted(const char* bound, int direction, int digits) {
    const std::optional<DecimalNumber> number = ParseDecimal(bound);
    if (!number) return std::nullopt;
    DecimalNumber magnitude = *number;
    magnitude.negative = false;
    // The bound is counted in billionths, so the shift is integer arithmetic. For 50 with
    // direction 1 and 6 digits the slack is 1000, giving 50000001000, which is 50.000001.
    std::optional<int64_t> scaled = ScaleAndTruncate(magnitude, kBoundDecimals);
    if (!scaled) return std::nullopt;
    int64_t value = number->negative ? -*scaled : *scaled;
    int64_t slack = 1;
    for (int i = digits; i < kBoundDecimals; ++i) slack *= 10;
    value += direction * slack;
    return ParseDecimal(FormatFixed(value, kBoundDecimals));
}

// Single-precision ranges compare as the drive programs do: the value and the
// bounds rounded to float, the slack added in double.
RangeResult TestSingle(const DecimalNumber& number, const RangeSpec& range) {
    // The digits go to strtof as one text, such as 125e-1 for 12.5, so the value is rounded to
    // float just once.
    const std::string plain = (number.negative ? "-" : "") + (number.digits.empty() ? "0" : number.digits) +
                              "e" + std::to_string(number.exponent);
    const double value = std::strtof(plain.c_str(), nullptr);
    const int upperDigits = range.upperSlackDigits < 0 ? range.slackDigits : range.upperSlackDigits;
    const double low =
        static_cast<double>(std::strtof(range.low, nullptr)) - std::pow(10.0, -range.slackDigits);
    const double high = static_cast<double>(std::strtof(range.high, nullptr)) + std::pow(10.0, -upperDigits);
    // Near 50 a float cannot hold a step of 0.000001: a typed 50.000001 becomes 50 and is inside a
    // limit of 50, while the exact test with the same slack puts it outside.
    return value > low && value < high ? RangeResult::Inside : RangeResult::Outside;
}

RangeResult TestWhole(const DecimalNumber& value, const RangeSpec& range) {
    const std::optional<DecimalNumber> low = ParseDecimal(range.low);
    const std::optional<DecimalNumber> high = ParseDecimal(range.high);
    // A bound that does not parse refuses the value instead of leaving that side open.
    if (!low || !high) return RangeResult::Outside;
    const bool inside = CompareDecimal(value, *low) >= 0 && CompareDecimal(value, *high) <= 0;
    return inside ? RangeResult::Inside : RangeResult::Outside;
}

bool IsWhole(const DecimalNumber& number) {
    return number.exponent >= 0;
}

}  // namespace

int CompareDecimal(const DecimalNumber& a, const DecimalNumber& b) {
    const int signA = SignOf(a);
    const int signB = SignOf(b);
    if (signA != signB) return signA < signB ? -1 : 1;
    if (signA == 0) return 0;
    const int magnitude = CompareMagnitude(a, b);
    // Of two negative numbers the one with the larger magnitude is lower, so the result is turned
    // round: -5 against -3 gives -1.
    return signA > 0 ? magnitude : -magnitude;
}

RangeResult TestRange(std::string_view text, const RangeSpec& range) {
    // Without a valid range even a text that is no number counts as inside, so the caller must
    // test for that itself, as FormEditText does.
    if (!range.Valid()) return RangeResult::Inside;
    std::optional<DecimalNumber> value =
        text.find_first_not_of(" \t") == std::string_view::npos ? DecimalNumber{} : ParseDecimal(text);
    if (!value) return RangeResult::NotANumber;
    if (range.whole) return IsWhole(*value) ? TestWhole(*value, range) : RangeResult::NotANumber;
    if (range.single) return TestSingle(*value, range);
    // A negative upperSlackDigits means that the upper limit takes the lower limit's slack.
    const int upperDigits = range.upperSlackDigits < 0 ? range.slackDigits : range.upperSlackDigits;
    const std::optional<DecimalNumber> low = Shifted(range.low, -1, range.slackDigits);
    const std::optional<DecimalNumber> high = Shifted(range.high, 1, upperDigits);
    if (!value || !low || !high) return RangeResult::Outside;
    // The comparison is strict against the widened bounds: the limit itself is inside, and a value
    // exactly one slack beyond it is outside.
    const bool inside = CompareDecimal(*value, *low) > 0 && CompareDecimal(*value, *high) < 0;
    return inside ? RangeResult::Inside : RangeResult::Outside;
}

std::string RangeText(const RangeSpec& range) {
    if (!range.Valid()) return std::string();
    return std::string(range.low) + "~" + range.high;
}

std::string FormatNumberText(std::string_view text, int decimals) {
    return FormatDouble(LeadingNumber(text), decimals);
}

std::string FormatWholeText(std::string_view text) {
    return std::to_string(AtoiLike(std::string(text)));
}

int64_t DigitsValue(std::string_view digits, int base) {
    int64_t value = 0;
    for (char c : digits) {
        // Digits are counted up from the character 0, which fits bases up to 10. In base 2 the
        // text 102 stops at the 2 and gives 2.
        if (c < '0' || c >= '0' + base) break;
        value = value * base + (c - '0');
    }
    return value;
}

namespace {

std::optional<int64_t> Unsigned16(std::optional<int64_t> value) {
    if (!value || *value < 0 || *value > 0xFFFF) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int64_t> ScaledRegisterValue(std::string_view text, int decimals, int epsilonDigits,
                                           bool isSigned) {
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    if (!number) return std::nullopt;
    if (!isSigned) return Unsigned16(ScaleAndTruncate(*number, decimals, epsilonDigits));
    // The epsilon takes the value's sign, so that truncation toward zero keeps the last decimal.
    DecimalNumber magnitude = *number;
    magnitude.negative = false;
    // With one decimal and 5 epsilon digits, -1.5 becomes (1.5 + 0.00001) x 10, cut to 15, and
    // then -15.
    const std::optional<int64_t> scaled = ScaleAndTruncate(magnitude, decimals, epsilonDigits);
    if (!scaled) return std::nullopt;
    const int64_t value = number->negative ? -*scaled : *scaled;
    if (value < -32768 || value > 32767) return std::nullopt;
    return value;
}

std::optional<int64_t> FrequencyRegisterValue(std::string_view text, int decimals, int epsilonDigits) {
    return Unsigned16(ScaleAtResolution(text, decimals, epsilonDigits));
}

std::optional<int64_t> RegisterValueOf(const RowSpec& row, std::string_view text, const PageFacts& facts) {
    switch (row.send) {
        case SendForm::Integer: {
            if (!row.pairWrite) return Unsigned16(ParseWholeNumber(text));
            const std::optional<int64_t> value = ParseWholeNumber(text);
            if (!value || *value < 0 || *value > 0xFFFFFFFFLL) return std::nullopt;
            return value;
        }
        case SendForm::Scaled:
            return ScaledRegisterValue(text, row.sendDecimals, row.epsilonDigits, false);
        case SendForm::Signed:
            return ScaledRegisterValue(text, row.sendDecimals, row.epsilonDigits, true);
        case SendForm::Frequency:
            // At 3000 the frequency still has two decimals and 50.5 is sent as 5050; from 3001 it
            // has one and 50.5 is sent as 505.
            return FrequencyRegisterValue(text, facts.p0102 > 3000 ? 1 : 2, row.epsilonDigits);
        case SendForm::Code: {
            const std::string code(text);
            // Filters the characters before the code is parsed, so a text with letters is refused
            // whatever ParseParamCode would make of it.
            if (code.find_first_not_of("0123456789- ") != std::string::npos) return std::nullopt;
            return Unsigned16(ParseParamCode(code));
        }
        case SendForm::Hex:
            return Unsigned16(ParseHexNumber(text));
    }
    return std::nullopt;
}
