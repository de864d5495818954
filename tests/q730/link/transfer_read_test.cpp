// Group reads: which requests each gate lets through, what each register
// becomes, and what skipped requests copy.
#include <gtest/gtest.h>

#include "transfer_cases.h"

namespace {

// Each case sets up a drive, fills registers of the simulator, reads one group and compares both
// the requests and the resulting texts. The requests are compared as a whole list, so an extra,
// missing or reordered one fails the case, as does a block that is split differently.
TEST_P(Q730LinkGroupRead, SendsTheGatedRequestsAndStoresTheTexts) {
    const ReadCase& c = GetParam();
    LinkedDrive link(c.setup);
    link.state.highFrequency = c.highFrequency;
    // Registers are filled before the log is cleared and the read starts, so the read finds them
    // in place.
    for (auto [reg, value] : c.registers) link.sim.SetRegister(reg, value);
    std::vector<ParamEntry>& entries = link.Group(c.group).entries;
    for (size_t p = 0; p < entries.size(); ++p) {
        // The two markers tell the possible sources of a text apart. After the read "set10" means
        // that the request was gated off and the set value was copied, "old10" means that the
        // entry was not touched, and other text comes from a register. Without the position in the
        // marker a copy from the wrong entry would go unnoticed.
        entries[p].setValue = "set" + std::to_string(p);
        entries[p].readValue = "old" + std::to_string(p);
    }
    link.ClearLog();

    ASSERT_TRUE(ReadGroup(link.transfer, c.group)) << link.state.lastError;
    // The log holds the letter R or W, the first register in hexadecimal and the number of
    // registers in decimal: "R 000C 15" covers 000C to 001A.
    EXPECT_EQ(link.Requests(), c.requests);
    std::vector<bool> listed(entries.size());
    for (const auto& [position, text] : c.texts) {
        EXPECT_EQ(entries.at(static_cast<size_t>(position)).readValue, text) << "position " << position;
        // Positions named by the case are excused from the check below, as their exact text has
        // been compared already.
        listed.at(static_cast<size_t>(position)) = true;
    }
    // Every entry the case does not name got a text of the read (or a copy).
    for (size_t p = 0; p < entries.size(); ++p) {
        if (!listed[p]) {
            EXPECT_NE(entries[p].readValue, "old" + std::to_string(p)) << entries[p].code;
        }
    }
}

// The blocks leave holes where the group has no register to read, 001B for instance, so they can't
// simply be merged. Firmware and variant gates drop 0003, 000A and 000B one by one, which is why
// these three stand as requests of their own.
const std::vector<std::string> kGroup00Full = {"R 0102 1", "R 0000 3", "R 0003 1", "R 0004 1",
                                               "R 0005 5", "R 000A 1", "R 000B 1", "R 000C 15",
                                               "R 001C 1", "R 0020 1", "R 0021 1", "R 0029 16"};

// Sample texts show the rules. A parameter code is two bytes in one word: 0x0C05 reads 12-05.
// Signed words are two's complement: 0xFFF6 is -10, shown as -1.0 with one decimal. 03-09 and
// 03-10 show as four binary digits, 5 as 0101. 01-00 shows in hexadecimal without leading zeros,
// 0x0F as F. Decimals can depend on firmware: 02-09 has two at 1.15 but one at 1.50, and 03-17 has
// one at 1.495 but two at 1.5. In groups 00 and 05 they follow 01-02, where 3000 still gives two
// and 3001 gives one.
INSTANTIATE_TEST_SUITE_P(
    Groups, Q730LinkGroupRead,
    ::testing::Values(
        ReadCase{"Group00Firmware144",
                 0,
                 {},
                 {{0x0029, 0x0C05}, {0x002A, 0x0102}, {0x0012, 6000}, {0x0008, 1234}, {0x000E, 105}},
                 kGroup00Full,
                 {{33, "12-05"},
                  {34, "01-02"},
                  {18, "60.00"},
                  {8, "12.34"},
                  {14, "10.5"},
                  {30, "set30"},
                  {32, "set32"}}},
        // 01-02 is refreshed from the drive first; above 300.0 Hz frequencies have one decimal.
        ReadCase{"Group00HighFrequency",
                 0,
                 {},
                 {{0x0102, 4000}, {0x0012, 6000}, {0x0008, 1234}},
                 kGroup00Full,
                 {{18, "600.0"}, {8, "123.4"}}},
        ReadCase{"Group00Variant0Firmware115",
                 0,
                 {.firmware = 1.15f},
                 {},
                 {"R 0102 1", "R 0000 3", "R 0004 1", "R 0005 5", "R 000C 15", "R 001C 1", "R 0020 1",
                  "R 0021 1", "R 0029 16"},
                 {{3, "set3"}, {10, "set10"}, {11, "set11"}}},
        ReadCase{"Group00Variant1Firmware05",
                 0,
                 {.variant = 1, .firmware = 0.5f},
                 {},
                 {"R 0102 1", "R 0000 3", "R 0003 1", "R 0004 1", "R 0005 5", "R 000C 15", "R 001C 1",
                  "R 0020 1", "R 0021 1", "R 0029 16"},
                 {{10, "set10"}, {11, "set11"}}},
        // The variant-1 gate of 01-11 is strictly above 0.822.
        ReadCase{"Group01Variant1Firmware0822",
                 1,
                 {.variant = 1, .firmware = 0.822f},
                 {{0x0100, 0xFF}, {0x010F, 5}, {0x010C, 601}},
                 {"R 0100 1", "R 0102 9", "R 010C 4"},
                 {{0, "FF"}, {10, "set10"}, {11, "60.1"}, {14, "5"}}},
        ReadCase{"Group01Variant0Firmware1404",
                 1,
                 {.firmware = 1.404f},
                 {{0x0100, 0x0F}},
                 {"R 0100 1", "R 0102 9", "R 010B 1", "R 010C 4"},
                 {{0, "F"}}},
        ReadCase{"Group02MotorWindow",
                 2,
                 {.firmware = 1.15f},
                 {{0x0209, 4000}, {0x020F, 2619}, {0x0211, 1389}},
                 {"R 0200 2", "R 0203 5", "R 0209 5", "R 020F 1", "R 0210 3", "R 0213 1", "R 0221 2"},
                 {{7, "40.00"}, {12, "2.619"}, {14, "13.89"}}},
        ReadCase{"Group02Firmware150",
                 2,
                 {.firmware = 1.50f},
                 {{0x0209, 400}},
                 {"R 0200 2", "R 0203 5", "R 0209 5", "R 020F 1", "R 0213 1", "R 0221 2"},
                 {{7, "40.0"}, {13, "set13"}, {15, "set15"}}},
        ReadCase{"Group02Firmware113Copies0233",
                 2,
                 {.firmware = 1.13f},
                 {},
                 {"R 0200 2", "R 0203 5", "R 0209 5", "R 020F 1", "R 0210 3", "R 0213 1"},
                 {{17, "set17"}, {18, "set18"}}},
        ReadCase{"Group03Variant1Firmware05",
                 3,
                 {.variant = 1, .firmware = 0.5f},
                 {{0x0309, 5}, {0x030A, 8}, {0x0313, 21}, {0x0321, 0xFFF6}},
                 {"R 0300 6", "R 0308 7", "R 030F 2", "R 0313 1", "R 031B 1", "R 031E 1", "R 031F 4",
                  "R 0325 3", "R 0328 1"},
                 {{7, "0101"},
                  {8, "1000"},
                  {17, "2101"},
                  {22, "-1.0"},
                  {15, "set15"},
                  {16, "set16"},
                  {28, "set28"},
                  {39, "set39"}}},
        ReadCase{"Group03Variant0Firmware130",
                 3,
                 {.firmware = 1.30f},
                 {},
                 {"R 0300 6", "R 0308 7", "R 0313 1", "R 031B 1", "R 031F 4", "R 0325 3"},
                 {{13, "set13"}, {14, "set14"}, {19, "set19"}, {27, "set27"}}},
        ReadCase{"Group03Frequency03At1495",
                 3,
                 {.firmware = 1.495f},
                 {{0x0311, 123}},
                 {"R 0300 6", "R 0308 7", "R 030F 2", "R 0311 2", "R 0313 1", "R 031B 1", "R 031E 1",
                  "R 031F 4", "R 0325 3", "R 0328 1", "R 0329 2", "R 032B 1", "R 032C 4", "R 0330 2"},
                 {{15, "12.3"}}},
        ReadCase{"Group03Frequency03At150",
                 3,
                 {.firmware = 1.5f},
                 {{0x0311, 123}},
                 {"R 0300 6", "R 0308 7", "R 030F 2", "R 0311 2", "R 0313 1", "R 031B 1", "R 031E 1",
                  "R 031F 4", "R 0325 3", "R 0328 1", "R 0329 2", "R 032B 1", "R 032C 4", "R 0330 2"},
                 {{15, "1.23"}, {37, "set37"}}},
        ReadCase{
            "Group03Frequency03At151HighFrequency",
            3,
            {.firmware = 1.51f},
            {{0x0312, 123}},
            {"R 0300 6", "R 0308 7", "R 030F 2", "R 0311 2", "R 0313 1", "R 031B 1", "R 031E 1", "R 031F 4",
             "R 0325 3", "R 0328 1", "R 0329 2", "R 032B 1", "R 032C 4", "R 0330 2", "R 0332 3"},
            {{16, "12.3"}},
            1},
        ReadCase{"Group04Variant0Firmware130",
                 4,
                 {.firmware = 1.30f},
                 {{0x0403, 0xFF9C}, {0x0401, 5}},
                 {"R 0400 4", "R 0405 4", "R 040B 3", "R 0410 4"},
                 {{3, "-10.0"}, {1, "0.05"}, {15, "set15"}}},
        ReadCase{"Group04Variant1",
                 4,
                 {.variant = 1, .firmware = 0.01f},
                 {{0x0414, 29}},
                 {"R 0400 4", "R 0405 4", "R 040B 3", "R 0410 4", "R 0414 1"},
                 {{15, "0.29"}}},
        ReadCase{"Group05Variant1Firmware005",
                 5,
                 {.variant = 1, .firmware = 0.05f},
                 {{0x0501, 6000}},
                 {"R 0102 1", "R 0500 2", "R 0511 32"},
                 {{1, "60.00"}, {2, "set2"}, {16, "set16"}}},
        ReadCase{"Group05At3000",
                 5,
                 {},
                 {{0x0102, 3000}, {0x0501, 6000}, {0x0510, 1}},
                 {"R 0102 1", "R 0500 2", "R 0502 15", "R 0511 32"},
                 {{1, "60.00"}, {16, "0.01"}}},
        ReadCase{"Group05At3001",
                 5,
                 {},
                 {{0x0102, 3001}, {0x0501, 6000}},
                 {"R 0102 1", "R 0500 2", "R 0502 15", "R 0511 32"},
                 {{1, "600.0"}}},
        ReadCase{"Group06",
                 6,
                 {},
                 {{0x0600, 3}, {0x0601, 5000}, {0x0610, 100}, {0x0620, 7}},
                 {"R 0102 1", "R 0600 32", "R 0620 16"},
                 {{0, "3"}, {1, "50.00"}, {16, "10.0"}, {32, "7"}}}),
    CaseName());

// Register 0000 holds the control mode, and the state keeps its own copy that group writes
// dispatch on. The read shows the drive's 5 in the entry but leaves the copy at 2, so after a read
// the two may differ. Writing group 00 is what changes the copy.
TEST(Q730LinkGroupRead, ReadingDoesNotChangeTheControlMode) {
    LinkedDrive link({.controlMode = 2});
    link.sim.SetRegister(0x0000, 5);
    ASSERT_TRUE(link.transfer.ReadGroup00(1));
    EXPECT_EQ(link.Group(0).entries[0].readValue, "5");
    EXPECT_EQ(link.state.controlMode, 2);
}

// The read looks up its target through the session, so switching the current document redirects
// the texts without a new transfer object.
TEST(Q730LinkGroupRead, ReadsFillTheCurrentDocument) {
    LinkedDrive link;
    CQ730Doc other(link.state.frame);
    link.session.SetCurrentDocument(&other);
    link.sim.SetRegister(0x0400, 1);
    ASSERT_TRUE(link.transfer.ReadGroup04(1));
    EXPECT_EQ(other.Groups().at(4).entries.at(0).readValue, "1");
    // The document the link began with keeps its empty text, which shows that the read does not
    // fill both.
    EXPECT_EQ(link.Group(4).entries.at(0).readValue, "");
}

}  // namespace
