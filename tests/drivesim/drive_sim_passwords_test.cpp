// The simulated drive's passwords as libmodbus's master sees them: the lock
// words read back after each write of a password register.
#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include <cerrno>

#include "drivesim/drive_sim.h"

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
    modbus_set_response_timeout(master, 0, 300000);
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

}  // namespace
