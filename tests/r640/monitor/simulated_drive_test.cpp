// The simulated R640 drive behind its control word: run and direction into
// the status word, the jogs, a trip through "Abnormal" and its reset, the
// frequency command with the output's ramp, and terminals set on cue.
#include <gtest/gtest.h>

#include <chrono>

#include "live_support.h"

namespace {

class SimulatedR640 : public ::testing::Test {
protected:
    uint16_t Read(uint16_t reg) {
        uint16_t value = 0xFFFF;
        EXPECT_TRUE(drive.port.Read(1, reg, {&value, 1}).Ok(0x03));
        return value;
    }
    void Write(uint16_t reg, uint16_t value) { ASSERT_TRUE(drive.port.Write(1, reg, value).Ok(0x06)); }
    LiveDrive drive;
};

TEST_F(SimulatedR640, ControlWordIntoStatusBits) {
    const struct {
        uint16_t word;
        uint16_t status;  // bits 0, 1 and 3 of 0x2520
    } cases[] = {
        {0x0001, 0x0001}, {0x0003, 0x0003}, {0x0002, 0x0002}, {0x0010, 0x0001},
        {0x0020, 0x0003}, {0x0012, 0x0001}, {0x0000, 0x0000},
    };
    for (const auto& c : cases) {
        Write(0x2501, c.word);
        EXPECT_EQ(Read(0x2501), c.word) << "the control word stays as written";
        EXPECT_EQ(Read(0x2520) & 0x000B, c.status) << std::hex << c.word;
    }
}

TEST_F(SimulatedR640, AbnormalTripsUntilFaultReset) {
    drive.sim.SetRegister(0x2522, 0x0041);
    Write(0x2501, 0x0004);
    EXPECT_EQ(Read(0x2521), 14);
    EXPECT_EQ(Read(0x2520) & 0x0008, 0x0008);
    Write(0x2501, 0x0000);
    EXPECT_EQ(Read(0x2521), 14) << "a trip holds until reset";
    Write(0x2501, 0x0008);
    EXPECT_EQ(Read(0x2521), 0);
    EXPECT_EQ(Read(0x2520) & 0x0008, 0);
    EXPECT_EQ(Read(0x2522), 0x0041) << "the terminals stay as set";
}

TEST_F(SimulatedR640, OutputFollowsTheCommandOnARamp) {
    Write(0x2502, 5000);
    EXPECT_EQ(Read(0x2523), 5000);
    Write(0x2501, 0x0001);
    // The ramp takes a quarter of a second; the reads watch it climb.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    uint16_t output = 0;
    while (output != 5000 && std::chrono::steady_clock::now() < end) output = Read(0x2524);
    EXPECT_EQ(output, 5000);
}

}  // namespace
