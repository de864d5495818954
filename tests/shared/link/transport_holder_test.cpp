/*
 * Checks the holder's reply CRC test, which needs no open line, and its limit on the length of a
 * read, which is tried with bytes written to the master side of a pseudo-terminal.
 */
#include "shared/link/transport_holder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "portwire/framing.h"
#include "support/pty_pair.h"

namespace {

TEST(TransportHolder, ReplyCrcCheck) {
    CTransportHolder holder;
    // The CRC over no bytes is its starting value, 0xFFFF, so these two bytes pass as an empty
    // message. One byte is too short to hold a CRC.
    const uint8_t ffff[] = {0xFF, 0xFF};
    EXPECT_TRUE(holder.CheckReplyCrc(ffff, 2));
    EXPECT_FALSE(holder.CheckReplyCrc(ffff, 1));
    const uint8_t reply[] = {0x01, 0x03, 0x02, 0x00, 0x0F, 0xF8, 0x40};
    EXPECT_TRUE(holder.CheckReplyCrc(reply, 7));
    EXPECT_EQ(holder.ModbusCrc16(5, reply), ModbusCrc16(5, reply));
}

// A read of more than 160 bytes reads nothing and discards what waits; up to
// 160 bytes reach the port.
TEST(TransportHolder, LongReadsPurgeInsteadOfReading) {
    PtyPair pty;
    CTransportHolder holder;
    ASSERT_NE(holder.InitComm(pty.Path().c_str(), 9600, 8, 0, 1.0f, 2048, 2048), 0) << holder.LastOpenError();
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    uint8_t buffer[200] = {};

    ASSERT_EQ(write(pty.Master(), bytes, sizeof bytes), 5);
    ASSERT_TRUE(pty.WaitForInput(5));
    // Neither read would report 77, so it shows whether the count was written.
    uint32_t count = 77;
    EXPECT_EQ(holder.Read(buffer, 160, &count, nullptr, 200), 0u);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(buffer[4], 5);

    ASSERT_EQ(write(pty.Master(), bytes, sizeof bytes), 5);
    ASSERT_TRUE(pty.WaitForInput(5));
    count = 77;
    EXPECT_EQ(holder.Read(buffer, 161, &count, nullptr, 200), 0u);
    EXPECT_EQ(count, 77u) << "the count is not written";
    EXPECT_EQ(holder.Read(buffer, 10, &count, nullptr, 50), 0u);
    EXPECT_EQ(count, 0u) << "the waiting input was discarded";
}

}  // namespace
