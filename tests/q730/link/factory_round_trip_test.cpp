// The shipped PARAM.DAT against the transfer tables: a drive holding the
// factory values reads back as the factory texts, and writing the factory
// texts puts the same register values back.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "link_test_support.h"
#include "shared/base/decimal_text.h"

namespace {

// Group numbers in the order of the group table.
const std::vector<int> kGroups = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                  12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24};

bool IsWritable(int group) {
    return group != 14 && group != 15;
}

uint16_t RegisterOfEntry(const ParamEntry& entry) {
    const int group = std::stoi(entry.code.substr(0, 2));
    const int number = std::stoi(entry.code.substr(3, 2));
    return static_cast<uint16_t>(group * 0x100 + number);
}

TEST(Q730LinkFactoryValues, EveryParameterIsServed) {
    LinkedDrive link;
    EXPECT_EQ(LoadDriveSim(link.sim, *link.document, {}, 0), std::vector<std::string>{});
    EXPECT_EQ(link.document->Groups().size(), 24u);
}

class Q730LinkFactoryRoundTrip : public ::testing::TestWithParam<DriveSetup> {};

// The drive's 00-00 holds its control mode; the project's set value says the same.
std::unique_ptr<LinkedDrive> DriveInItsControlMode(const DriveSetup& setup) {
    auto link = std::make_unique<LinkedDrive>(setup);
    ParamEntry& mode = link->Group(0).entries.at(0);
    mode.factory = mode.setValue = std::to_string(setup.controlMode);
    return link;
}

// The definition file writes factory texts at the newest firmware's scale.
// On older drives a few parameters have another scale (the register stands
// for another value) or another number of decimals (the same value).
bool ScaleDiffers(const std::string& code, const DriveSetup& setup) {
    if (code == "22-11") return setup.firmware < 1.421f;
    if (code == "22-15" || code == "22-16") return setup.variant != 0 || setup.firmware < 1.404f;
    return false;
}

bool SameNumber(const std::string& a, const std::string& b) {
    const std::optional<DecimalNumber> x = ParseDecimal(a);
    const std::optional<DecimalNumber> y = ParseDecimal(b);
    return x && y && x->negative == y->negative && x->digits == y->digits && x->exponent == y->exponent;
}

TEST_P(Q730LinkFactoryRoundTrip, ReadBackGivesTheFactoryTexts) {
    const DriveSetup& setup = GetParam();
    const std::unique_ptr<LinkedDrive> link = DriveInItsControlMode(setup);
    for (int group : kGroups) {
        ASSERT_TRUE(ReadGroup(link->transfer, group)) << group << ": " << link->state.lastError;
        for (const ParamEntry& entry : link->Group(group).entries) {
            const std::string code = entry.code.substr(0, 5);
            // 13-01 shows the firmware register, which the drive's identity sets.
            if (code == "13-01" || ScaleDiffers(code, setup)) continue;
            // Variant 1 drives have no 11-69 to 11-73: their read values stay untouched.
            if (setup.variant == 1 && code >= "11-69" && code <= "11-73") {
                EXPECT_EQ(entry.readValue, "") << code;
                continue;
            }
            const bool decimalsVary =
                code == "03-17" || code == "03-18" || code == "10-27" || code == "11-37";
            if (decimalsVary) {
                EXPECT_TRUE(SameNumber(entry.readValue, entry.factory)) << code << ": " << entry.readValue;
            } else {
                EXPECT_EQ(entry.readValue, entry.factory) << code;
            }
        }
    }
}

TEST_P(Q730LinkFactoryRoundTrip, WritingTheFactoryTextsGivesTheFactoryRegisters) {
    const std::unique_ptr<LinkedDrive> owner = DriveInItsControlMode(GetParam());
    LinkedDrive& link = *owner;
    std::map<uint16_t, uint16_t> factory;
    for (uint16_t reg : {0x2510, 0x2511}) {
        factory[reg] = link.sim.GetRegister(reg);
        link.sim.SetRegister(reg, 0xAAAA);
    }
    for (int group : kGroups) {
        for (const ParamEntry& entry : link.Group(group).entries) {
            const uint16_t reg = RegisterOfEntry(entry);
            factory[reg] = link.sim.GetRegister(reg);
            // The limits, 01-02 and the identity stay as the drive has them.
            if (reg != 0x0102 && reg != 0x000C && reg != 0x000D && reg != 0x0D00 && reg != 0x0D01)
                link.sim.SetRegister(reg, 0xAAAA);
        }
    }
    link.state.upperLimit = 65535;
    link.ClearLog();
    for (int group : kGroups) {
        if (!IsWritable(group)) continue;
        ASSERT_TRUE(WriteGroup(link.transfer, group, link.ValuesOf(group)))
            << group << ": " << link.state.lastError;
    }
    EXPECT_TRUE(link.state.unwrittenFrequencies.empty());
    size_t written = 0;
    for (const drivesim::LoggedRequest& request : link.sim.RequestLog()) {
        if (request.bytes[1] != 0x10) continue;
        const uint16_t first = static_cast<uint16_t>((request.bytes[2] << 8) | request.bytes[3]);
        for (uint16_t reg = first; reg < first + request.bytes[5]; ++reg, ++written) {
            EXPECT_EQ(link.sim.GetRegister(reg), factory.at(reg)) << "register " << std::hex << reg;
        }
    }
    EXPECT_GT(written, 350u);
}

INSTANTIATE_TEST_SUITE_P(Drives, Q730LinkFactoryRoundTrip,
                         ::testing::Values(DriveSetup{.firmware = 1.51f}, DriveSetup{.firmware = 1.30f},
                                           DriveSetup{.variant = 1, .firmware = 0.9f, .controlMode = 2},
                                           DriveSetup{.firmware = 1.44f, .controlMode = 5},
                                           DriveSetup{.firmware = 1.495f, .controlMode = 2}));

}  // namespace
