// A new simulated drive holds the factory values that the configurators' data
// files give its series and model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "drivesim/factory_image.h"

namespace {

std::map<uint16_t, uint16_t> Image(const drivesim::Options& options, const char* folder) {
    std::map<uint16_t, uint16_t> image;
    for (const auto& [address, value] : drivesim::FactoryRegisters(options, folder)) image[address] = value;
    return image;
}

struct Expected {
    uint16_t address;
    uint16_t value;
};

struct FactoryCase {
    const char* name;
    drivesim::Options options;
    const char* folder;
    std::vector<Expected> values;
};

void PrintTo(const FactoryCase& c, std::ostream* out) {
    *out << c.name;
}

class DriveSimFactory : public ::testing::TestWithParam<FactoryCase> {};

TEST_P(DriveSimFactory, HoldsTheValuesOfANewProject) {
    const auto image = Image(GetParam().options, GetParam().folder);
    for (const Expected& e : GetParam().values) {
        ASSERT_TRUE(image.count(e.address)) << std::hex << e.address;
        EXPECT_EQ(image.at(e.address), e.value) << std::hex << "register 0x" << e.address;
    }
    // The identity the options give is not overwritten by the parameter table.
    for (uint16_t identity : {drivesim::kRegModelCode, drivesim::kRegFirmware, drivesim::kRegLockState})
        EXPECT_FALSE(image.count(identity)) << std::hex << identity;
}

const FactoryCase kFactoryCases[] = {
    // Model 1 (200 V, 1 HP): no-load current 1.68 A below the rated 4.2 A, the
    // 60 Hz curve, a 100 % upper limit, 00-41 naming 01-02, a negative bias.
    {"Q730Model1",
     {},
     DRIVE_SIM_Q730_DATA,
     {{0x0200, 168}, {0x0201, 42}, {0x0102, 600}, {0x0103, 2200}, {0x000C, 1000}, {0x0029, 0x0102}}},
    // A 400 V model takes the voltage class's texts and its own motor.
    {"Q730Model33", {.modelCode = 33}, DRIVE_SIM_Q730_DATA, {{0x0103, 4400}, {0x070D, 380}}},
    {"R640FirstFamily", drivesim::R640Options(1), DRIVE_SIM_R640_DATA, {{0x0200, 10}, {0x0201, 25}}},
    {"R640SecondFamily", drivesim::R640Options(2), DRIVE_SIM_R640_DATA, {{0x0000, 0}, {0x0201, 25}}},
};

INSTANTIATE_TEST_SUITE_P(Drives, DriveSimFactory, ::testing::ValuesIn(kFactoryCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DriveSimFactory, TheFamiliesHoldTheirOwnTables) {
    // 00-00 exists in the second family's table only.
    EXPECT_FALSE(Image(drivesim::R640Options(1), DRIVE_SIM_R640_DATA).count(0x0000));
    EXPECT_TRUE(Image(drivesim::R640Options(2), DRIVE_SIM_R640_DATA).count(0x0000));
}

TEST(DriveSimFactory, AFolderWithoutTheDefinitionsIsRefused) {
    EXPECT_THROW(drivesim::FactoryRegisters({}, "/nonexistent"), std::runtime_error);
    EXPECT_THROW(drivesim::FactoryRegisters(drivesim::R640Options(1), "/nonexistent"), std::runtime_error);
}

// A model code the initial-value file lacks: the definition file's values.
TEST(DriveSimFactory, AnUnknownModelKeepsTheDefinitionsValues) {
    EXPECT_EQ(Image({.modelCode = 0x77}, DRIVE_SIM_Q730_DATA).at(0x0201), 42);
    drivesim::Options r640 = drivesim::R640Options(1);
    r640.modelCode = 0x77;
    EXPECT_EQ(Image(r640, DRIVE_SIM_R640_DATA).count(0x0201), 1u);
}

}  // namespace
