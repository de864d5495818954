// Value texts as exact decimal numbers, and numbers as texts, without the
// user's locale and without binary floating point where a typed value becomes
// a register value: "0.29" at two decimals is 29, never 28.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// A decimal number: (-1 if negative) x digits x 10^exponent. The digits have no
// leading or trailing zeros; zero has no digits.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// The whole text as a decimal number: blanks, an optional sign, digits with at
// most one decimal point, an optional exponent (e or E, sign, digits), blanks.
// Nothing when anything else is in the text or it has no digit.
std::optional<DecimalNumber> ParseDecimal(std::string_view text);

// The decimals a number needs: trailing zeros do not count ("1.50" needs 1).
int DecimalsNeeded(const DecimalNumber& number);

// value x 10^decimals, plus 10^-epsilonDigits when epsilonDigits > 0, truncated
// toward zero, all exact. Nothing when the result has more than 15 digits.
std::optional<int64_t> ScaleAndTruncate(const DecimalNumber& number, int decimals, int epsilonDigits = 0);

// A text's value at a resolution of `decimals` digits, scaled as ScaleAndTruncate
// scales it. Nothing when the text does not parse or has a digit below that
// resolution ("123.45" at one decimal): such a value is refused, never cut to
// what the register holds.
std::optional<int64_t> ScaleAtResolution(std::string_view text, int decimals, int epsilonDigits = 0);

// A text whose value is a whole number ("12", "-3", "12.0", "1e2"). Nothing for
// other texts or more than 15 digits.
std::optional<int64_t> ParseWholeNumber(std::string_view text);

// The whole text as a hexadecimal number: blanks, an optional sign, an optional
// 0x or 0X, hexadecimal digits, blanks. Nothing for other texts or more than 12 digits.
std::optional<int64_t> ParseHexNumber(std::string_view text);

// value / 10^decimals with exactly `decimals` decimals: (-1, 1) gives "-0.1".
std::string FormatFixed(int64_t value, int decimals);

// printf("%.*f") of a double, in the C locale.
std::string FormatDouble(double value, int decimals);

// atof in the C locale: the number at the start of the text after blanks, 0
// when there is none.
double LeadingNumber(std::string_view text);

// The pattern with each "%s", in order, replaced by the next argument; "%%"
// becomes "%". Resource texts take their arguments this way, never through printf.
std::string FillText(std::string_view pattern, std::initializer_list<std::string> arguments);
