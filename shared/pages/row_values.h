// Values of page rows as texts: exact range tests, the text forms in which a
// row shows and commits its value, and the register value a text is sent as.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/base/decimal_text.h"
#include "shared/pages/page_seams.h"
#include "shared/pages/page_table.h"

// -1, 0 or 1 as a is below, equal to or above b, exactly.
int CompareDecimal(const DecimalNumber& a, const DecimalNumber& b);

enum class RangeResult : uint8_t { Inside, Outside, NotANumber };
// A text against a range: an empty text reads as 0; a text that is no number
// is neither inside nor outside.
RangeResult TestRange(std::string_view text, const RangeSpec& range);
// "low~high" as the range's texts give them.
std::string RangeText(const RangeSpec& range);

// "%.<decimals>f" of the number at the start of a text (0 when there is none).
std::string FormatNumberText(std::string_view text, int decimals);
// "%d" of the whole number at the start of a text.
std::string FormatWholeText(std::string_view text);

// The decimals a frequency text has: 1 with the high-frequency flag set, else 2.
inline int FrequencyDecimals(int highFrequency) {
    return highFrequency != 0 ? 1 : 2;
}

// The register value of a row's text by its send form, before it is cut to
// 16 bits; nothing when the text is no number or the value does not fit a
// register (0..65535, or -32768..32767 for signed rows).
std::optional<int64_t> RegisterValueOf(const RowSpec& row, std::string_view text, const PageFacts& facts);

// (value + 10^-epsilonDigits) x 10^decimals, truncated; for signed values the
// epsilon takes the value's sign. Nothing when the text is no number or the
// value does not fit a register.
std::optional<int64_t> ScaledRegisterValue(std::string_view text, int decimals, int epsilonDigits,
                                           bool isSigned);

// A frequency's register value at the drive's resolution (`decimals`), as
// ScaledRegisterValue; nothing also when the text has a digit below that
// resolution ("123.45" at one decimal), which the drive would not hold.
std::optional<int64_t> FrequencyRegisterValue(std::string_view text, int decimals, int epsilonDigits);

// The value of digits read in a base, reading up to the first character
// that is no digit of the base ("1011" in base 2 is 11).
int64_t DigitsValue(std::string_view digits, int base);
