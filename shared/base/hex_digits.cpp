/*
 * Converts between nibble values and digit characters or key codes by plain range checks.
 */
#include "shared/base/hex_digits.h"

char NibbleToHexChar(uint8_t value) {
    // 0x37 is 'A' less 10, so 11 gives 0x42, 'B'.
    return static_cast<char>(value < 10 ? value + 0x30 : value + 0x37);
}

int VirtualKeyToNibble(int key) {
    if (key >= 0x30 && key <= 0x39) return key - 0x30;
    if (key >= 0x60 && key <= 0x69) return key - 0x60;
    if (key >= 0x41 && key <= 0x46) return key - 0x41 + 10;
    return -1;
}

int HexCharToNibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
