// The drive behind its communication control registers, as libmodbus's master
// sees it: run, reverse, trip and reset through the control word, forced
// terminals, digital outputs and the output frequency's ramp.
#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include <cerrno>
#include <chrono>

#include "drivesim/drive_sim.h"

namespace {

using drivesim::DriveSim;

// Each test gets a new drive on a pseudo terminal, with libmodbus as the master talking to station
// 1. Station 2 is there to show that writes to station 1 stay with it.
class DriveSimControl : public ::testing::Test {
protected:
    void SetUp() override {
        drivesim::Options options;
        options.stations = {1, 2};
        m_drive = std::make_unique<DriveSim>(options);
        m_master = modbus_new_rtu(m_drive->StartPty().c_str(), 19200, 'N', 8, 1);
        ASSERT_NE(m_master, nullptr);
        ASSERT_EQ(modbus_connect(m_master), 0) << modbus_strerror(errno);
        modbus_set_response_timeout(m_master, 0, 300000);
        modbus_set_slave(m_master, 1);
    }
    // Runs even when SetUp stopped early, so m_master may still be null. The master closes its end
    // here, before the fixture's destruction takes the drive away.
    void TearDown() override {
        if (m_master != nullptr) {
            modbus_close(m_master);
            modbus_free(m_master);
        }
    }

    // Gives the register as 0 to 65535, or a negative errno when the read fails, so a failed read
    // can't pass for an expected value.
    int Read(uint16_t address) {
        uint16_t value = 0;
        return modbus_read_registers(m_master, address, 1, &value) == 1 ? value : -errno;
    }
    int Write(uint16_t address, uint16_t value) {
        return modbus_write_register(m_master, address, value) == 1 ? 0 : errno;
    }
    // Reads the output frequency until it equals `value`; false after 3 s.
    bool OutputReaches(int value) {
        // Each pass is a full request and reply, so the loop needs no sleep. Use it for a value at
        // which the output comes to rest; one passed on the way of a ramp may fall between two
        // reads.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            if (Read(0x2524) == value) return true;
        }
        return false;
    }

    std::unique_ptr<DriveSim> m_drive;
    modbus_t* m_master = nullptr;
};

TEST_F(DriveSimControl, ControlWordDrivesTheStatusRegisters) {
    // Bits 6 to 13 of the control word are the terminals S1 to S8, so 0x3FC2 shifted right by 6
    // gives 0xFF, and 0x2000 gives 0x80. Bit 14 must not show up in 0x2522.
    const struct {
        uint16_t word;
        int status;     // bits 0 and 1 of 0x2520
        int terminals;  // 0x2522
    } cases[] = {
        {0x0001, 0x0001, 0x00},           // run
        {0x0003, 0x0003, 0x00},           // run reverse
        {0x0040, 0x0000, 0x01},           // S1
        {0x3FC2, 0x0002, 0xFF},           // S1 to S8, reverse
        {0x4000 | 0x2000, 0x0000, 0x80},  // drive mode is no terminal
    };
    for (const auto& c : cases) {
        // The words go to the same drive one after another, so each must replace the state of the
        // last: 0x0040 after 0x0003 has to clear both run bits.
        ASSERT_EQ(Write(0x2501, c.word), 0);
        EXPECT_EQ(Read(0x2501), c.word) << "the control word stays as written";
        EXPECT_EQ(Read(0x2520) & 0x0003, c.status) << std::hex << c.word;
        EXPECT_EQ(Read(0x2522), c.terminals) << std::hex << c.word;
    }
    EXPECT_EQ(m_drive->GetRegister(0x2520, 2), 0) << "another station is untouched";
}

TEST_F(DriveSimControl, FaultBitTripsAndResetClears) {
    ASSERT_EQ(Write(0x2501, 0x0004), 0);
    const int code = Read(0x2521);
    // Any positive code will do. The comparison also rejects a failed read, which is negative.
    EXPECT_GT(code, 0);
    ASSERT_EQ(Write(0x2501, 0x0000), 0);
    EXPECT_EQ(Read(0x2521), code) << "a trip holds until reset";
    ASSERT_EQ(Write(0x2501, 0x0008), 0);
    EXPECT_EQ(Read(0x2521), 0);
}

TEST_F(DriveSimControl, OutputsAndFrequencyCommand) {
    ASSERT_EQ(Write(0x2507, 0x0005), 0);
    EXPECT_EQ(Read(0x2529), 5);
    ASSERT_EQ(Write(0x2502, 1234), 0);
    EXPECT_EQ(Read(0x2523), 1234);
}

TEST_F(DriveSimControl, OutputFrequencyRampsWhileRunningAndBackWhenStopped) {
    // Sets the register from the drive's side, past the line. The ramp must leave it alone until a
    // control word has been written.
    m_drive->SetRegister(0x2524, 77);
    EXPECT_EQ(Read(0x2524), 77) << "no ramp before the control word is written";
    ASSERT_EQ(Write(0x2502, 5000), 0);
    ASSERT_EQ(Write(0x2501, 0x0001), 0);
    EXPECT_TRUE(OutputReaches(5000));
    ASSERT_EQ(Write(0x2501, 0x0000), 0);
    EXPECT_TRUE(OutputReaches(0));
}

}  // namespace
