/*
 * Both request builders share one layout routine and differ only in the function code; the digit
 * helpers stand apart and keep no state. Register and word go out high byte first, the CRC low
 * byte first.
 */
#include "shared/modbus_frames.h"

namespace {

uint16_t BuildSixByteFrame(uint8_t station, uint8_t function, uint16_t reg, uint16_t word, uint8_t out[8]) {
    out[0] = station;
    out[1] = function;
    out[2] = static_cast<uint8_t>(reg >> 8);
    out[3] = static_cast<uint8_t>(reg & 0xFF);
    out[4] = static_cast<uint8_t>(word >> 8);
    out[5] = static_cast<uint8_t>(word & 0xFF);
    // Must follow the six stores above, since the CRC covers exactly those bytes.
    const uint16_t crc = ModbusCrc16(6, out);
    out[6] = static_cast<uint8_t>(crc & 0xFF);
    out[7] = static_cast<uint8_t>(crc >> 8);
    return crc;
}

}  // namespace

uint16_t BuildReadRegistersFrame(uint8_t station, uint16_t firstRegister, uint16_t count, uint8_t out[8]) {
    return BuildSixByteFrame(station, 0x03, firstRegister, count, out);
}

uint16_t BuildWriteRegisterFrame(uint8_t station, uint16_t reg, uint16_t value, uint8_t out[8]) {
    return BuildSixByteFrame(station, 0x06, reg, value, out);
}

char NibbleToHexChar(uint8_t value) {
    // No range check: 15 gives 0x46 ('F'), but 16 gives 'G'.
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
    // For example 'c' is 2 past 'a', so it gives 12.
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
