// The write table of a write of all groups: the texts the project keeps in
// another form turned into register numbers, and the firmware limits that the
// table must pass before anything is sent.
#include "q730/link/write_table.h"

#include <gtest/gtest.h>

#include <map>

#include "link_test_support.h"
#include "shared/base/param_codes.h"

using namespace q730;

namespace {

TEST(Q730LinkWriteTable, TakesTheSetValuesAndTheNumbersOfTheirForms) {
    LinkedDrive link;
    EntryOf(link, 309).setValue = "1010";
    EntryOf(link, 800).setValue = "2101";
    EntryOf(link, 1611).setValue = "17-06-30";
    EntryOf(link, 1612).setValue = "08:30";
    EntryOf(link, 1637).setValue = "0110";
    EntryOf(link, 2401).setValue = "0101";
    EntryOf(link, 1500).setValue = "7";
    EntryOf(link, 1208).setValue = "x";  // not a parameter of the definition: no effect
    WriteTable table;
    ASSERT_TRUE(BuildWriteTable(link.session, table)) << link.state.lastError;
    EXPECT_EQ(table.Group(3)[7], "10");
    EXPECT_EQ(table.Group(8)[0], "21");
    EXPECT_EQ(table.Group(16)[11], "8926");
    EXPECT_EQ(table.Group(16)[12], "510");
    EXPECT_EQ(table.Group(16)[37], "6");
    // Group 24's digit form goes as it is; its write reads it.
    EXPECT_EQ(table.Group(24)[1], "0101");
    // Group 15 is never written.
    EXPECT_EQ(table.Group(15)[0], "");
    EXPECT_EQ(table.At(WriteTableIndex(*link.document, 1, 2)), EntryOf(link, 102).setValue);
    EXPECT_EQ(WriteTableIndex(*link.document, 1, 2), 101);
    EXPECT_EQ(WriteTableIndex(*link.document, 0, 41), 33);
    EXPECT_EQ(WriteTableIndex(*link.document, 23, 22), 2321);
}

TEST(Q730LinkWriteTable, RefusesATimeThatIsNoTime) {
    LinkedDrive link;
    EntryOf(link, 1614).setValue = "8:3x";
    WriteTable table;
    EXPECT_FALSE(BuildWriteTable(link.session, table));
    EXPECT_EQ(link.state.lastError,
              "The value \"8:3x\" of parameter 16-14 is not a number this parameter can take. Nothing of its "
              "group was written.");
}

struct LimitCase {
    const char* name;
    DriveSetup setup;
    std::map<int, std::string> texts;  // set values by parameter code GG x 100 + NN
    std::string error;                 // empty: the table passes
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

class Q730LinkWriteLimits : public ::testing::TestWithParam<LimitCase> {};

// The shipped factory values suit the newest firmware: older drives refuse
// 11-59 at 0.00 and, below 1.31, user parameters that name 00-01. The cases
// start from values that every drive takes.
void SetTextsEveryDriveTakes(LinkedDrive& link) {
    EntryOf(link, 1159).setValue = "0.01";
    for (int code = 41; code <= 56; ++code) EntryOf(link, code).setValue = "00-00";
}

TEST(Q730LinkWriteLimits, TheFactoryProjectPassesOnTheNewestDrive) {
    LinkedDrive link({.firmware = 1.51f});
    WriteTable table;
    ASSERT_TRUE(BuildWriteTable(link.session, table));
    EXPECT_TRUE(CheckWriteTable(link.session, table)) << link.state.lastError;
}

TEST_P(Q730LinkWriteLimits, TheFirstLimitBrokenIsReported) {
    const LimitCase& c = GetParam();
    LinkedDrive link(c.setup);
    SetTextsEveryDriveTakes(link);
    for (const auto& [code, text] : c.texts) EntryOf(link, code).setValue = text;
    WriteTable table;
    ASSERT_TRUE(BuildWriteTable(link.session, table));
    EXPECT_EQ(CheckWriteTable(link.session, table), c.error.empty()) << link.state.lastError;
    if (!c.error.empty()) {
        EXPECT_EQ(link.state.lastError, c.error);
    }
}

std::string Range(const char* code, const char* range) {
    return std::string("The value range of parameter ") + code + " is " + range + " in the Q730 version !";
}

std::string Kept(const char* code, const char* value) {
    return std::string("The parameter ") + code + "'s value " + value + " is retained in the Q730 version!";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Q730LinkWriteLimits,
    ::testing::Values(
        LimitCase{"Passes151", {.firmware = 1.51f}, {}, ""},
        LimitCase{"Passes130", {.firmware = 1.30f}, {}, ""},
        LimitCase{"PassesVariant1", {.variant = 1, .firmware = 0.9f, .controlMode = 2}, {}, ""},
        // 1.41 in single precision lies below the double 1.41 of the first row.
        LimitCase{"Row1At141", {.firmware = 1.41f}, {{4, "3"}}, Kept("00-04", "3")},
        LimitCase{"Row1At1411", {.firmware = 1.411f}, {{4, "3"}}, ""},
        LimitCase{"Row2", {.firmware = 1.5f}, {{32, "6"}}, Kept("00-32", "6")},
        LimitCase{"Row3ParameterTheDriveLacks", {.firmware = 1.30f}, {{42, "24-08"}}, Kept("00-42", "24-08")},
        LimitCase{"Row3ParameterTheDriveHas", {.firmware = 1.51f}, {{42, "24-08"}}, ""},
        LimitCase{"Row4One", {}, {{1308, "1"}}, Kept("13-08", "1")},
        LimitCase{"Row4ElevenBefore1421", {.firmware = 1.42f}, {{1308, "11"}}, Kept("13-08", "11")},
        LimitCase{"Row4ElevenFrom1421", {.firmware = 1.421f}, {{1308, "11"}}, ""},
        LimitCase{"Row5Validator", {.firmware = 1.51f}, {{102, "500.0"}}, Range("01-02", "4.8~400.0")},
        LimitCase{"Row6", {}, {{112, "9.9"}}, Range("01-12", "10.0~400.0")},
        LimitCase{"Row7Mode0", {}, {{206, "9.9"}}, Range("02-06", "10.0~400.0")},
        LimitCase{"Row7Mode5", {.controlMode = 5}, {{206, "9.9"}}, ""},
        LimitCase{"Row9", {.firmware = 1.42f}, {{305, "64"}}, Range("03-05", "0~63")},
        LimitCase{"Row13", {.firmware = 1.42f}, {{318, "20.01"}}, Range("03-18", "0.00~20.00")},
        // At 1.41 the lower bound of 08-01 no longer applies, that of 08-21 does.
        LimitCase{"Row17At141", {.firmware = 1.41f}, {{801, "20"}}, ""},
        LimitCase{"Row18At141", {.firmware = 1.41f}, {{821, "0"}}, Range("08-21", "1~100")},
        LimitCase{"Row22", {.firmware = 1.42f}, {{1027, "100"}}, Range("10-27", "-99.99~99.99")},
        LimitCase{"Row22Negative", {.firmware = 1.42f}, {{1027, "-150"}}, ""},
        LimitCase{"Row32", {.firmware = 1.49f}, {{2204, "30001"}}, Range("22-04", "6~30000")},
        LimitCase{"Row41", {.firmware = 1.43f}, {{2211, "0.9"}}, Range("22-11", "1.0~20.0")},
        LimitCase{"Row46Edge", {}, {{2328, "200.00"}}, ""},
        LimitCase{"Row46", {}, {{2328, "200.01"}}, Range("23-28", "0.00~200.00")},
        // Rows are checked in order: the first broken one is reported.
        LimitCase{"FirstRowWins", {.firmware = 1.40f}, {{2204, "60001"}, {4, "3"}}, Kept("00-04", "3")}),
    CaseName());

}  // namespace
