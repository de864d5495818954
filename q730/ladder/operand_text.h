// The texts of function-block operands as the block panels and the printout
// show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace q730 {

// The number with at least `digits` digits, a '-' before a negative one ("%.5d").
std::string ZeroPadded(int value, int digits);
// A prefix and a number as two upper-case hex digits ("T%.2X"): "T03", "AS01", " M0F".
std::string HexNamed(std::string_view prefix, int number);

// The text of a block operand (bytes x, y, z) in width 4, 5 or 6. Family 1
// is an operand of a T, C, G or F record (a constant, or a reference from
// x = 0xA0 up), family 2 of an AS or MD record (kind in the high nibble of x).
// A reference that names nothing gives an empty text, which width 4 and 6
// show as zeros.
std::string FormatOperandText(uint8_t x, uint8_t y, uint8_t z, int width, int family);

}  // namespace q730
