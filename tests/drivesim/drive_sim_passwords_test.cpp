// The simulated drive's passwords as libmodbus's master sees them: the lock
// words read back after each write of a password register.
#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include <cerrno>

#include "drivesim/drive_sim.h"
#include "support/reply_timeouts.h"
#include "wire.h"

namespace {

using drivesim::DriveSim;

struct Step {
    uint16_t reg;
    uint16_t value;
    uint16_t lock;        // 0x0D07 afterwards: 0 no password, 1 unlocked, 2 locked
    uint16_t ladderLock;  // 0xAA03 afterwards
};

TEST(DriveSimPasswords, WritesOpenSetAndRemoveTheLocks) {
    drivesim::Options options;
    options.passwords = true;
    options.parameterPassword = 4711;
    DriveSim drive(options);
    modbus_t* master = modbus_new_rtu(drive.StartPty().c_str(), 19200, 'N', 8, 1);
    ASSERT_NE(master, nullptr);
    ASSERT_EQ(modbus_connect(master), 0) << modbus_strerror(errno);
    // Every request is answered: the master waits patiently, on a machine however busy.
    modbus_set_response_timeout(master, kReplyPatienceMs / 1000, 0);
    modbus_set_slave(master, 1);
    auto read = [master](uint16_t reg) {
        uint16_t value = 0xFFFF;
        modbus_read_registers(master, reg, 1, &value);
        return value;
    };
    EXPECT_EQ(read(drivesim::kRegLockState), 2);
    const Step steps[] = {
        {0x0D07, 1, 2, 0},     // a wrong password leaves it locked
        {0x0D07, 4711, 1, 0},  // the right one opens it
        {0x0D07, 5, 1, 0},     // once: nothing yet
        {0x0D07, 6, 1, 0},     // another value: still nothing
        {0x0D07, 6, 1, 0},     // twice in a row: 6 is the password
        {0x0D07, 0, 1, 0},     //
        {0x0D07, 0, 0, 0},     // 0 twice removes it
        {0xAA01, 300, 0, 1},   // the ladder program takes a password and locks
        {0xAA01, 301, 0, 1},   // a wrong one leaves it locked
        {0xAA01, 300, 0, 0},   // the right one opens it
        {0xAA01, 0, 0, 0},     // 0 removes it
    };
    for (const Step& s : steps) {
        ASSERT_EQ(modbus_write_register(master, s.reg, s.value), 1) << modbus_strerror(errno);
        EXPECT_EQ(read(drivesim::kRegLockState), s.lock)
            << std::hex << s.reg << " := " << std::dec << s.value;
        EXPECT_EQ(read(drivesim::kRegLadderLock), s.ladderLock)
            << std::hex << s.reg << " := " << std::dec << s.value;
        EXPECT_EQ(read(drivesim::kRegLadderPassword), 0) << "a password cannot be read back";
    }
    // A power cycle locks the password set in between.
    ASSERT_EQ(modbus_write_register(master, 0x0D07, 9), 1);
    ASSERT_EQ(modbus_write_register(master, 0x0D07, 9), 1);
    drive.LockPasswords();
    EXPECT_EQ(read(drivesim::kRegLockState), 2);
    modbus_close(master);
    modbus_free(master);
}

struct LockedWrite {
    const char* name;
    wire::Bytes request;
    bool refused;
};

void PrintTo(const LockedWrite& c, std::ostream* out) {
    *out << c.name;
}

// Station 1 locked by its parameter password, of either series.
class LockedDriveTest : public testing::TestWithParam<std::tuple<drivesim::DriveSeries, LockedWrite>> {};

// A locked drive refuses every write that names a parameter with the drive's
// own exception code, and applies none of it; it keeps taking the password
// and the writes that are not parameters (control, frequency, PLC).
TEST_P(LockedDriveTest, RefusesParameterWritesOnly) {
    const auto& [series, c] = GetParam();
    drivesim::Options options =
        series == drivesim::DriveSeries::R640 ? drivesim::R640Options(1) : drivesim::Options{};
    options.passwords = true;
    options.parameterPassword = 4711;
    DriveSim drive(options);
    auto client = wire::StartAndConnect(drive, wire::Transport::Tcp);
    const uint16_t first = static_cast<uint16_t>(c.request[2] << 8 | c.request[3]);
    const uint16_t before = drive.GetRegister(first);
    const wire::Bytes reply = client->Exchange(c.request);
    if (c.refused) {
        EXPECT_EQ(reply,
                  wire::WithCrc({1, static_cast<uint8_t>(c.request[1] | 0x80), drivesim::kLockedException}));
        EXPECT_EQ(drive.GetRegister(first), before) << "nothing of a refused write is applied";
    } else {
        EXPECT_EQ(wire::Bytes(reply.begin(), reply.begin() + 6),
                  wire::Bytes(c.request.begin(), c.request.begin() + 6));
    }
    // Entered, the password lets the same write in.
    client->Exchange(wire::WriteRequest(1, drivesim::kRegLockState, 4711));
    const wire::Bytes unlocked = client->Exchange(c.request);
    ASSERT_GE(unlocked.size(), 6u);
    EXPECT_EQ(unlocked[1], c.request[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockedDriveTest,
    testing::Combine(
        testing::Values(drivesim::DriveSeries::Q730, drivesim::DriveSeries::R640),
        testing::Values(
            LockedWrite{"OneParameter", wire::WriteRequest(1, 0x0105, 7), true},
            LockedWrite{"LastGroup", wire::WriteRequest(1, 0x1807, 1), true},
            LockedWrite{"GroupBlock", wire::WriteManyRequest(1, 0x0300, {1, 2, 3}), true},
            LockedWrite{"BlockEndingOnThePassword", wire::WriteManyRequest(1, 0x0D05, {1, 2, 0}), true},
            LockedWrite{"WrongPassword", wire::WriteRequest(1, drivesim::kRegLockState, 1), false},
            LockedWrite{"LadderFramesWord", wire::WriteRequest(1, 0x170A, 77), false},
            LockedWrite{"ControlWord", wire::WriteRequest(1, drivesim::kRegControlWord, 1), false},
            LockedWrite{"FrequencyCommand", wire::WriteRequest(1, drivesim::kRegFrequencyCommand, 5000),
                        false})),
    [](const auto& i) {
        return std::string(std::get<0>(i.param) == drivesim::DriveSeries::R640 ? "R640" : "Q730") +
               std::get<1>(i.param).name;
    });

}  // namespace
