/*
 * Pins the exact bytes of the Modbus read and write requests, and the conversions between hex
 * digits and their values.
 */
#include "shared/modbus_frames.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

TEST(RequestBuilders, ReadOfOneRegisterMatchesTheWire) {
    uint8_t frame[8];
    // The returned CRC 0x3624 goes on the wire low byte first, as 0x24 and then 0x36.
    EXPECT_EQ(BuildReadRegistersFrame(1, 0x0102, 1, frame), 0x3624);
    EXPECT_EQ((std::array<uint8_t, 8>{frame[0], frame[1], frame[2], frame[3], frame[4], frame[5], frame[6],
                                      frame[7]}),
              (std::array<uint8_t, 8>{0x01, 0x03, 0x01, 0x02, 0x00, 0x01, 0x24, 0x36}));
}

TEST(RequestBuilders, WriteCarriesRegisterAndValueHighByteFirst) {
    uint8_t frame[8];
    const uint16_t crc = BuildWriteRegisterFrame(0x11, 0x0100, 0x000F, frame);
    const uint8_t head[6] = {0x11, 0x06, 0x01, 0x00, 0x00, 0x0F};
    EXPECT_EQ(std::memcmp(frame, head, 6), 0);
    EXPECT_EQ(crc, ModbusCrc16(6, head));
    EXPECT_EQ(frame[6], crc & 0xFF);
    EXPECT_EQ(frame[7], crc >> 8);
}

TEST(HexDigits, ConversionsEachWay) {
    struct Case {
        int input;
        int virtualKey;
        int hexChar;
    };
    // The two conversions differ from 0x60 to 0x69, the numeric keypad's key codes. 'a' is 0x61,
    // so it is keypad 1 as a key but 10 as a character; 0x69 is keypad 9, but as the character 'i'
    // it is no hex digit.
    const Case cases[] = {
        {'0', 0, 0},  {'9', 9, 9},  {'A', 10, 10}, {'F', 15, 15}, {'G', -1, -1},
        {'a', 1, 10}, {'f', 6, 15}, {0x69, 9, -1}, {'/', -1, -1}, {' ', -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualKeyToNibble(c.input), c.virtualKey) << c.input;
        EXPECT_EQ(HexCharToNibble(static_cast<char>(c.input)), c.hexChar) << c.input;
    }
    EXPECT_EQ(NibbleToHexChar(0), '0');
    EXPECT_EQ(NibbleToHexChar(9), '9');
    EXPECT_EQ(NibbleToHexChar(10), 'A');
    EXPECT_EQ(NibbleToHexChar(15), 'F');
}

}  // namespace
