// The shipped PARAM.DAT against the transfer tables: a drive holding the
// factory values reads back as the factory texts, and writing the factory
// texts puts the same register values back.
#include <gtest/gtest.h>

#include <map>

#include "tests/q730_link/link_test_support.h"

namespace {

// The transfer has a method for each group and none that takes a number. Any group not listed ends
// in group 06, so callers must keep to 0 to 6.
bool ReadGroup(CParamTransfer& transfer, int group) {
    switch (group) {
        case 0:
            return transfer.ReadGroup00(1);
        case 1:
            return transfer.ReadGroup01(1);
        case 2:
            return transfer.ReadGroup02(1);
        case 3:
            return transfer.ReadGroup03(1);
        case 4:
            return transfer.ReadGroup04(1);
        case 5:
            return transfer.ReadGroup05(1);
        default:
            return transfer.ReadGroup06(1);
    }
}

// Pairs with ReadGroup and has the same bounds: a number outside 0 to 6 would write the values as
// group 06.
bool WriteGroup(CParamTransfer& transfer, int group, const GroupValues& values) {
    switch (group) {
        case 0:
            return transfer.WriteGroup00(values, 1);
        case 1:
            return transfer.WriteGroup01(values, 1);
        case 2:
            return transfer.WriteGroup02(values, 1);
        case 3:
            return transfer.WriteGroup03(values, 1);
        case 4:
            return transfer.WriteGroup04(values, 1);
        case 5:
            return transfer.WriteGroup05(values, 1);
        default:
            return transfer.WriteGroup06(values, 1);
    }
}

// The code is two decimal numbers around a separator; the group becomes the register's high byte
// and the number its low byte. "03-30" gives 3 * 256 + 30 = 0x031E.
uint16_t RegisterOf(const ParamEntry& entry) {
    const int group = std::stoi(entry.code.substr(0, 2));
    const int number = std::stoi(entry.code.substr(3, 2));
    return static_cast<uint16_t>(group * 0x100 + number);
}

// Loading returns the codes whose factory text could not be made a register value. Only groups
// above 06 may be among them, since the round trips below rely on the simulator holding groups 00
// to 06 completely.
TEST(Q730LinkFactoryValues, EveryParameterOfGroups00To06IsServed) {
    LinkedDrive link;
    const std::vector<std::string> unconverted = LoadDriveSim(link.sim, *link.document, {}, 0);
    for (const std::string& code : unconverted) EXPECT_GT(std::stoi(code.substr(0, 2)), 6) << code;
    EXPECT_EQ(link.document->Groups().size(), 24u);
}

class Q730LinkFactoryRoundTrip : public ::testing::TestWithParam<DriveSetup> {};

// The drive's 00-00 holds its control mode; the project's set value says the same.
std::unique_ptr<LinkedDrive> DriveInItsControlMode(const DriveSetup& setup) {
    auto link = std::make_unique<LinkedDrive>(setup);
    // Both texts are changed: the read test compares with `factory`, and the set value must name
    // the same mode as the drive.
    ParamEntry& mode = link->Group(0).entries.at(0);
    mode.factory = mode.setValue = std::to_string(setup.controlMode);
    return link;
}

TEST_P(Q730LinkFactoryRoundTrip, ReadBackGivesTheFactoryTexts) {
    const std::unique_ptr<LinkedDrive> link = DriveInItsControlMode(GetParam());
    for (int group = 0; group <= 6; ++group) {
        ASSERT_TRUE(ReadGroup(link->transfer, group)) << group << ": " << link->state.lastError;
        for (const ParamEntry& entry : link->Group(group).entries) {
            EXPECT_EQ(entry.readValue, entry.factory) << entry.code;
        }
    }
}

TEST_P(Q730LinkFactoryRoundTrip, WritingTheFactoryTextsGivesTheFactoryRegisters) {
    const std::unique_ptr<LinkedDrive> owner = DriveInItsControlMode(GetParam());
    LinkedDrive& link = *owner;
    // Keeps each register's factory value before the registers are overwritten, as the simulator
    // is then the only other place that held it.
    std::map<uint16_t, uint16_t> factory;
    for (int group = 0; group <= 6; ++group) {
        for (const ParamEntry& entry : link.Group(group).entries) {
            const uint16_t reg = RegisterOf(entry);
            factory[reg] = link.sim.GetRegister(reg);
            // The filler makes sure that a register matches its factory value later only because
            // it was written. Three registers keep their values.
            if (reg != 0x0102 && reg != 0x000C && reg != 0x000D) link.sim.SetRegister(reg, 0xAAAA);
        }
    }
    link.state.upperLimit = 65535;
    // The log is cleared after the set-up, so that the count below covers only the requests of the
    // group writes.
    link.ClearLog();
    for (int group = 0; group <= 6; ++group) {
        ASSERT_TRUE(WriteGroup(link.transfer, group, link.ValuesOf(group)))
            << group << ": " << link.state.lastError;
    }
    EXPECT_TRUE(link.state.unwrittenFrequencies.empty());
    size_t written = 0;
    for (const drivesim::LoggedRequest& request : link.sim.RequestLog()) {
        // Function 0x10 writes several registers: bytes 2 and 3 hold the first one, byte 5 the low
        // byte of the count. Other requests are passed over.
        if (request.bytes[1] != 0x10) continue;
        const uint16_t first = static_cast<uint16_t>((request.bytes[2] << 8) | request.bytes[3]);
        for (uint16_t reg = first; reg < first + request.bytes[5]; ++reg, ++written) {
            // Compares what the drive holds after all the writes, not what the request carried. A
            // write to a register outside the recorded parameters makes at() throw and the test
            // fail.
            EXPECT_EQ(link.sim.GetRegister(reg), factory.at(reg)) << "register " << std::hex << reg;
        }
    }
    // Without this, a log with no write requests would pass, as the loop would have compared
    // nothing.
    EXPECT_GT(written, 150u);
}

// Both tests run on each of the four drives, which differ in firmware, variant and control mode;
// fields not named keep their defaults.
INSTANTIATE_TEST_SUITE_P(Drives, Q730LinkFactoryRoundTrip,
                         ::testing::Values(DriveSetup{.firmware = 1.51f}, DriveSetup{.firmware = 1.30f},
                                           DriveSetup{.variant = 1, .firmware = 0.9f, .controlMode = 2},
                                           DriveSetup{.firmware = 1.44f, .controlMode = 5}));

}  // namespace
