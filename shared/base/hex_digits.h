// Hexadecimal digits of typed keys and texts.
#pragma once

#include <cstdint>

// 0..9 -> '0'..'9'; any other value + 0x37 (10 -> 'A').
char NibbleToHexChar(uint8_t value);
// Key codes of hexadecimal input: '0'..'9' and keypad 0x60..0x69 -> 0..9, 'A'..'F' -> 10..15, else -1.
// Lower-case letters are keypad codes here: 'a' (0x61) gives 1.
int VirtualKeyToNibble(int key);
// '0'..'9', 'a'..'f', 'A'..'F' -> 0..15, else -1.
int HexCharToNibble(char c);
