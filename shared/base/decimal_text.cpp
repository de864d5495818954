/*
 * Converts between number texts and scaled whole numbers, working on decimal digits where binary
 * floating point would bring in rounding. ParseDecimal turns a text into a sign, a digit string
 * and a power of ten; ScaleAndTruncate shifts the point and cuts the rest off, and the
 * whole-number and resolution checks build on these two. Normalised digits are what those checks
 * rely on, since an exponent below zero then means that decimals are really needed. FormatDouble
 * and LeadingNumber are the exceptions that work on doubles.
 */
#include "shared/base/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// The longest whole part accepted; 15 digits fit easily in an int64_t.
constexpr size_t kMaxDigits = 15;

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimmedOfSpace(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads an optional sign at the front of `text`; true for '-'.
bool TakeSign(std::string_view& text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

// The exponent part "e-12"; false when it is malformed. Large exponents are
// clamped: such numbers are far outside every register anyway.
bool ReadExponent(std::string_view text, int& exponent) {
    const bool negative = TakeSign(text);
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return false;
    long value = 0;
    // The limit is applied at each digit, so a very long exponent cannot overflow on the way; it
    // ends as 100000.
    for (char c : text) value = std::min(value * 10 + (c - '0'), 100000L);
    exponent = static_cast<int>(negative ? -value : value);
    return true;
}

// Strips zeros at both ends and moves the trailing ones into the exponent. "00120" with exponent
// -2 becomes "12" with exponent -1, still 1.2. A number of zeros alone becomes the default one,
// whose empty digits ScaleAndTruncate takes as zero.
void Normalise(DecimalNumber& number) {
    const size_t first = number.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        number = DecimalNumber{};
        return;
    }
    number.digits.erase(0, first);
    const size_t last = number.digits.find_last_not_of('0');
    number.exponent += static_cast<int>(number.digits.size() - 1 - last);
    number.digits.erase(last + 1);
}

}  // namespace

std::optional<DecimalNumber> ParseDecimal(std::string_view text) {
    text = TrimmedOfSpace(text);
    DecimalNumber number;
    number.negative = TakeSign(text);
    // Without an exponent mark, the mantissa is the whole text.
    const size_t mark = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, mark);
    if (mark != std::string_view::npos && !ReadExponent(text.substr(mark + 1), number.exponent)) {
        return std::nullopt;
    }
    bool sawPoint = false;
    bool sawDigit = false;
    for (char c : mantissa) {
        if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else if (IsDigit(c)) {
            sawDigit = true;
            number.digits += c;
            // Each digit after the point lowers the exponent that was read before: "1.25" gives
            // "125" with -2, "1.25e3" gives "125" with 1.
            number.exponent -= sawPoint ? 1 : 0;
        } else {
            return std::nullopt;
        }
    }
    // Refuses "." and "e5", while "5." and ".5" pass.
    if (!sawDigit) return std::nullopt;
    Normalise(number);
    return number;
}

std::optional<int64_t> ScaleAndTruncate(const DecimalNumber& number, int decimals, int epsilonDigits) {
    if (number.digits.empty()) return 0;
    const long shift = static_cast<long>(number.exponent) + decimals;
    // The count of digits before the point after scaling. For 12.34 at one decimal, "1234" with
    // exponent -2 gives shift -1 and length 3: whole part "123", fraction "4".
    const long integerLength = static_cast<long>(number.digits.size()) + shift;
    if (integerLength > static_cast<long>(kMaxDigits)) return std::nullopt;
    std::string integerPart;
    std::string fraction;
    if (shift >= 0) {
        integerPart = number.digits + std::string(static_cast<size_t>(shift), '0');
    } else if (integerLength > 0) {
        integerPart = number.digits.substr(0, static_cast<size_t>(integerLength));
        fraction = number.digits.substr(static_cast<size_t>(integerLength));
    } else {
        // The value is below one, so the zeros after the point are put back: 0.05 at no decimals
        // has length -1 and gives the fraction "05".
        fraction = std::string(static_cast<size_t>(-integerLength), '0') + number.digits;
    }
    int64_t whole = 0;
    for (char c : integerPart) whole = whole * 10 + (c - '0');
    // Without an epsilon the fraction is dropped towards zero, so -12.9 gives -12.
    if (epsilonDigits <= 0) return number.negative ? -whole : whole;

    // The first epsilonDigits decimals decide whether adding 10^-epsilonDigits
    // reaches the next whole number (all nines) or, below zero, leaves the
    // current one (all zeros).
    std::string head = fraction.substr(0, static_cast<size_t>(epsilonDigits));
    // A short fraction is filled with zeros, so "9" checked at three digits is "900" and does not
    // count as all nines.
    head.resize(static_cast<size_t>(epsilonDigits), '0');
    if (!number.negative) {
        // With three epsilon digits, 1.9996 has the head "999" and gives 2, while 1.9986 stays 1.
        return whole + (head.find_first_not_of('9') == std::string::npos ? 1 : 0);
    }
    if (whole == 0) return 0;
    // With three epsilon digits, -5.0004 plus 0.001 is -4.9994, which truncates to -4; -5.0012
    // stays -5.
    return head.find_first_not_of('0') == std::string::npos ? -(whole - 1) : -whole;
}

std::optional<int64_t> ParseWholeNumber(std::string_view text) {
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    // The exponent is judged after normalising, so "5.0" and "1.5e1" count as whole and "5.5" does
    // not.
    if (!number || number->exponent < 0) return std::nullopt;
    return ScaleAndTruncate(*number, 0);
}

std::optional<int64_t> ParseHexNumber(std::string_view text) {
    text = TrimmedOfSpace(text);
    const bool negative = TakeSign(text);
    // The prefix is looked for after the sign, so "-0x1F" gives -31. A bare "0x" leaves nothing
    // and is refused below.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    // Twelve hex digits are 48 bits, which an int64_t holds.
    if (text.empty() || text.size() > 12) return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The end must be reached too, otherwise "12G" would pass as 0x12.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

std::string FormatFixed(int64_t value, int decimals) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    if (decimals > 0) {
        if (digits.size() <= static_cast<size_t>(decimals)) {
            // Pads until one digit stands before the point: 5 at two decimals becomes "005" and
            // then "0.05". The sign is added last so that the zeros come after it.
            digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

std::string FormatDouble(double value, int decimals) {
    // The largest double has 309 digits before the point; with sign and point, 400 characters
    // leave room for 89 decimals.
    std::vector<char> buffer(400);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

double LeadingNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    const bool negative = !text.empty() && text.front() == '-';
    // Removed by hand because from_chars does not accept a leading '+'.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    // from_chars would take a '-' itself, so without this test "+-5" would be read as -5.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return 0.0;
    double value = 0.0;
    // Stops at the first character that does not fit, so "12.5 V" gives 12.5; where no number
    // starts, the value stays 0.
    std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return negative ? -value : value;
}

// Puts the arguments in place of "%s" in order and turns "%%" into "%". A "%s" with no argument
// left is copied as it stands, and surplus arguments are ignored. Inserted text is not searched
// again, so a "%" inside an argument is kept.
std::string FillText(std::string_view pattern, std::initializer_list<std::string> arguments) {
    std::string out;
    auto next = arguments.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 's' && next != arguments.end()) {
                out += *next++;
                ++i;
                continue;
            }
            if (pattern[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

int DecimalsNeeded(const DecimalNumber& number) {
    // For a parsed number trailing zeros do not count: "1.50" needs one decimal.
    return number.exponent < 0 ? -number.exponent : 0;
}

std::optional<int64_t> ScaleAtResolution(std::string_view text, int decimals, int epsilonDigits) {
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    // Finer values are refused, not cut: at one decimal "1.25" fails, while "1.50" gives 15.
    if (!number || DecimalsNeeded(*number) > decimals) return std::nullopt;
    return ScaleAndTruncate(*number, decimals, epsilonDigits);
}
