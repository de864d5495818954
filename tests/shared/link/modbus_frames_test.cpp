/*
 * Compares the request builders with frames written out byte by byte, and their checksums with
 * ModbusCrc16. Registers, counts and values go high byte first, while the CRC that ends each frame
 * goes low byte first.
 */
#include "shared/link/modbus_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

TEST(RequestBuilders, ReadOfOneRegisterMatchesTheWire) {
    uint8_t frame[8];
    // The CRC is returned as a number, 0x3624, and stands in the frame as 24 36.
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

TEST(RequestBuilders, WriteOfSeveralRegistersCountsWordsAndBytes) {
    const uint16_t values[] = {0x000A, 0x0102};
    const std::vector<uint8_t> frame = BuildWriteRegistersFrame(0x01, 0x0001, values);
    // Two registers make a count of 00 02 and a byte count of 04; the 11 bytes here and the CRC
    // give a frame of 13.
    const std::vector<uint8_t> head = {0x01, 0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x01, 0x02};
    ASSERT_EQ(frame.size(), head.size() + 2);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), frame.begin()));
    const uint16_t crc = ModbusCrc16(static_cast<uint32_t>(head.size()), head.data());
    EXPECT_EQ(frame[11], crc & 0xFF);
    EXPECT_EQ(frame[12], crc >> 8);
}

TEST(RequestBuilders, WriteOfSeveralRegistersRefusesWhatNoFrameCarries) {
    // Both an empty list and one value above the limit throw; exactly the limit is still accepted.
    EXPECT_THROW(BuildWriteRegistersFrame(1, 0, std::span<const uint16_t>()), std::invalid_argument);
    const std::vector<uint16_t> tooMany(kMaxWriteRegisters + 1, 0);
    EXPECT_THROW(BuildWriteRegistersFrame(1, 0, tooMany), std::invalid_argument);
    const std::vector<uint16_t> most(kMaxWriteRegisters, 0);
    // The 9 is seven bytes ahead of the values plus two of CRC; each value adds two.
    EXPECT_EQ(BuildWriteRegistersFrame(1, 0, most).size(), 9 + 2 * kMaxWriteRegisters);
}

}  // namespace
