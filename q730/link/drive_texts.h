// Texts that the drive's monitor and clock registers are shown as, and the
// numbers that the texts of the clock and bit-pattern parameters stand for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace q730 {

// Input terminal status: 13 characters "0000 00000000"; bits 8, 9 and 10 set
// characters 0, 1 and 2 to '1', bits 0 to 7 characters 5 to 12 (bit 0 first).
// Character 3 stays '0', character 4 a blank; bits 11 to 15 are not shown.
std::string StatusBitsText(int word);

// "code:name" of a fault code ("1:OV"); empty for a code without a name.
std::string FaultCodeText(unsigned code);

// The rating text of a drive code given as hexadecimal text ("21" gives
// "401"); empty for a code without one. Leading blanks, a sign and a 0x prefix
// are accepted; the number ends at the first character that is no hex digit.
std::string DriveCodeText(const std::string& codeText);

// "%.2d.%.2d.%.2d" of v / 512, (v mod 512) / 32 and v mod 32: 12345 gives "24.01.25".
std::string DateText(uint16_t value);
// "%.2d:%.2d" of v / 60 and v mod 60: 90 gives "01:30", 6000 "100:00".
std::string TimeText(uint16_t value);

// The register value of a date text: three fields of digits, each pair
// separated by one other character (year x 512 + month x 32 + day); nothing
// when the text has another shape or a field does not fit its bits.
std::optional<int> DateValue(std::string_view text);
// The register value of a time text: hours, one separating character, minutes
// (hours x 60 + minutes); nothing for another shape, minutes above 59 or a
// value above 65535.
std::optional<int> TimeValue(std::string_view text);
// The register value of a digit-form text: the digits before the last three
// are v / 8, the last three characters ('0' or '1') bits 2, 1 and 0 ("0101"
// gives 5, "2101" gives 21). Nothing for another shape or a value above 65535.
std::optional<int> DigitFormValue(std::string_view text);

}  // namespace q730
