// Builders of the 8-byte Modbus RTU requests and the hexadecimal digit helpers.
#pragma once

#include <cstdint>

#include "portwire/framing.h"  // ModbusCrc16

// Function 0x03 request of `count` registers from `firstRegister`. Returns the CRC it appended.
uint16_t BuildReadRegistersFrame(uint8_t station, uint16_t firstRegister, uint16_t count, uint8_t out[8]);
// Function 0x06 request writing `value` to `reg`. Returns the CRC it appended.
uint16_t BuildWriteRegisterFrame(uint8_t station, uint16_t reg, uint16_t value, uint8_t out[8]);

// 0..9 -> '0'..'9'; any other value + 0x37 (10 -> 'A').
char NibbleToHexChar(uint8_t value);
// Key codes of hexadecimal input: '0'..'9' and keypad 0x60..0x69 -> 0..9, 'A'..'F' -> 10..15, else -1.
// Lower-case letters are keypad codes here: 'a' (0x61) gives 1.
int VirtualKeyToNibble(int key);
// '0'..'9', 'a'..'f', 'A'..'F' -> 0..15, else -1.
int HexCharToNibble(char c);
