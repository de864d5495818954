// The drive as libmodbus's own master sees it over the pseudo terminal: the
// same engine on both ends must agree on every frame.
#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include <cerrno>
#include <chrono>

#include "drivesim/drive_sim.h"
#include "support/reply_timeouts.h"

namespace {

using drivesim::DriveSim;

class DriveSimMaster : public ::testing::Test {
protected:
    void SetUp() override { Start(false); }
    // A drive served anew on a pseudo terminal, the master linked to it.
    void Start(bool sparseMap) {
        TearDown();
        m_master = nullptr;
        m_drive.reset();
        drivesim::Options options;
        options.sparseMap = sparseMap;
        options.stations = {1, 4};
        options.modelCode = 0x0123;
        options.firmwareWord = 1510;
        options.seriesCode = 0x0500;
        m_drive = std::make_unique<DriveSim>(options);
        const std::string path = m_drive->StartPty();
        m_master = modbus_new_rtu(path.c_str(), 19200, 'N', 8, 1);
        ASSERT_NE(m_master, nullptr);
        ASSERT_EQ(modbus_connect(m_master), 0) << modbus_strerror(errno);
        // Every request the tests send is answered but the unserved station's:
        // the master waits for it patiently, on a machine however busy.
        modbus_set_response_timeout(m_master, kReplyPatienceMs / 1000, 0);
        modbus_set_slave(m_master, 1);
    }
    void TearDown() override {
        if (m_master != nullptr) {
            modbus_close(m_master);
            modbus_free(m_master);
        }
    }

    // The register's value, or -(errno) when the read failed.
    int Read(uint16_t address) {
        uint16_t value = 0;
        return modbus_read_registers(m_master, address, 1, &value) == 1 ? value : -errno;
    }
    // 0, or the errno of a failed write.
    int Write(uint16_t address, uint16_t value) {
        return modbus_write_register(m_master, address, value) == 1 ? 0 : errno;
    }

    // Reads the output frequency until it equals `value`; false after 3 s.
    bool OutputReaches(int value) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            if (Read(0x2524) == value) return true;
        }
        return false;
    }

    std::unique_ptr<DriveSim> m_drive;
    modbus_t* m_master = nullptr;
};

TEST_F(DriveSimMaster, ReadsTheIdentityOfTheDrive) {
    const struct {
        uint16_t address;
        int value;
    } cases[] = {
        {drivesim::kRegModelCode, 0x0123}, {drivesim::kRegFirmware, 1510}, {drivesim::kRegSeriesCode, 0x0500},
        {drivesim::kRegLockState, 0},      {drivesim::kRegRunStatus, 0},   {0xFFFF, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.address), c.value) << std::hex << "register 0x" << c.address;
    }
}

TEST_F(DriveSimMaster, WritesLandInTheAddressedStationOnly) {
    modbus_set_slave(m_master, 4);
    const uint16_t values[] = {100, 200, 300};
    ASSERT_EQ(modbus_write_registers(m_master, 0x0510, 3, values), 3) << modbus_strerror(errno);
    ASSERT_EQ(Write(0x0D07, 1), 0) << modbus_strerror(errno);
    EXPECT_EQ(m_drive->GetRegister(0x0511, 4), 200);
    EXPECT_EQ(m_drive->GetRegister(0x0D07, 4), 1);
    EXPECT_EQ(m_drive->GetRegister(0x0511, 1), 0);
}

TEST_F(DriveSimMaster, ReadOnlyRegistersRefuseWritesWithException2) {
    const struct {
        uint16_t address;
        bool writable;
    } cases[] = {
        {drivesim::kRegModelCode, false}, {drivesim::kRegFirmware, false}, {drivesim::kRegSeriesCode, false},
        {drivesim::kRegRunStatus, false}, {drivesim::kRegLockState, true}, {0x0D02, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.address, 0x7777), c.writable ? 0 : EMBXILADD)
            << std::hex << "register 0x" << c.address;
    }
    EXPECT_EQ(Read(drivesim::kRegModelCode), 0x0123);
}

// A map with gaps holds its own registers and those it is given; a read or
// write that touches any other address is refused with exception 2.
TEST_F(DriveSimMaster, AMapWithGapsRefusesEveryAddressItDoesNotHold) {
    Start(true);
    m_drive->SetRegisters(0x0100, {1, 2, 3});
    uint16_t values[4] = {};
    EXPECT_EQ(modbus_read_registers(m_master, 0x0100, 3, values), 3) << "the registers given";
    EXPECT_EQ(modbus_read_registers(m_master, drivesim::kRegControlWord, 2, values), 2) << "its own";
    const struct {
        uint16_t first;
        int count;
    } gaps[] = {{0x0100, 4}, {0x00FF, 1}, {drivesim::kRegControlWord, 3}, {0x2508, 1}};
    for (const auto& gap : gaps) {
        EXPECT_EQ(modbus_read_registers(m_master, gap.first, gap.count, values), -1) << std::hex << gap.first;
        EXPECT_EQ(errno, EMBXILADD);
    }
    EXPECT_EQ(Write(0x0103, 7), EMBXILADD);
    EXPECT_EQ(Write(0x0102, 7), 0);
    EXPECT_EQ(m_drive->GetRegister(0x0102), 7);
}

TEST_F(DriveSimMaster, SetReadOnlyChangesWhichWritesAreRefused) {
    m_drive->SetReadOnly(drivesim::kRegRunStatus, false);
    m_drive->SetReadOnly(0x0300);
    EXPECT_EQ(Write(drivesim::kRegRunStatus, 3), 0);
    EXPECT_EQ(Write(0x0300, 3), EMBXILADD);
    const uint16_t spanning[] = {1, 2, 3};
    EXPECT_EQ(modbus_write_registers(m_master, 0x02FF, 3, spanning), -1) << "a block write touching it";
    EXPECT_EQ(errno, EMBXILADD);
    EXPECT_EQ(m_drive->GetRegister(0x02FF), 0) << "nothing of a refused block lands";
}

TEST_F(DriveSimMaster, ExceptionFaultReachesTheMasterAsItsErrno) {
    m_drive->InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 4});
    EXPECT_EQ(Read(0), -EMBXSFAIL);
    m_drive->InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x52});
    EXPECT_EQ(Read(0), -EMBBADEXC) << "libmodbus has no name for a drive's own codes";
    EXPECT_EQ(Read(0), 0);
}

TEST_F(DriveSimMaster, UnservedStationTimesOut) {
    modbus_set_slave(m_master, 2);
    modbus_set_response_timeout(m_master, 0, 100000);
    EXPECT_EQ(Read(0), -ETIMEDOUT);
}

// The drive behind its communication control registers: run, reverse, trip
// and reset through the control word, forced terminals, digital outputs and
// the output frequency's ramp.
TEST_F(DriveSimMaster, ControlWordDrivesTheStatusRegisters) {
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
        ASSERT_EQ(Write(0x2501, c.word), 0);
        EXPECT_EQ(Read(0x2501), c.word) << "the control word stays as written";
        EXPECT_EQ(Read(0x2520) & 0x0003, c.status) << std::hex << c.word;
        EXPECT_EQ(Read(0x2522), c.terminals) << std::hex << c.word;
    }
    EXPECT_EQ(m_drive->GetRegister(0x2520, 4), 0) << "another station is untouched";
}

TEST_F(DriveSimMaster, FaultBitTripsAndResetClears) {
    ASSERT_EQ(Write(0x2501, 0x0004), 0);
    const int code = Read(0x2521);
    EXPECT_GT(code, 0);
    ASSERT_EQ(Write(0x2501, 0x0000), 0);
    EXPECT_EQ(Read(0x2521), code) << "a trip holds until reset";
    ASSERT_EQ(Write(0x2501, 0x0008), 0);
    EXPECT_EQ(Read(0x2521), 0);
}

TEST_F(DriveSimMaster, OutputsAndFrequencyCommand) {
    ASSERT_EQ(Write(0x2507, 0x0005), 0);
    EXPECT_EQ(Read(0x2529), 5);
    ASSERT_EQ(Write(0x2502, 1234), 0);
    EXPECT_EQ(Read(0x2523), 1234);
}

TEST_F(DriveSimMaster, OutputFrequencyRampsWhileRunningAndBackWhenStopped) {
    m_drive->SetRegister(0x2524, 77);
    EXPECT_EQ(Read(0x2524), 77) << "no ramp before the control word is written";
    ASSERT_EQ(Write(0x2502, 5000), 0);
    ASSERT_EQ(Write(0x2501, 0x0001), 0);
    EXPECT_TRUE(OutputReaches(5000));
    ASSERT_EQ(Write(0x2501, 0x0000), 0);
    EXPECT_TRUE(OutputReaches(0));
}

}  // namespace
