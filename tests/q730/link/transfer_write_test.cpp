// Group writes: requests by control mode, firmware and variant, the values
// that reach the drive, the frequency limits and the refusals.
#include <gtest/gtest.h>

#include "q730/link/link_strings.h"
#include "shared/base/string_table.h"
#include "transfer_cases.h"

using namespace q730;

namespace {

// WriteRun carries out the write and keeps the link, so the checks can look at the result, the
// log, the registers and the state afterwards. A write with frequencies left out still counts as
// successful, which is why the result is asserted first and the list of omitted ones is compared
// last.
TEST_P(Q730LinkGroupWrite, SendsTheVariantsRequestsWithTheConvertedValues) {
    const WriteCase& c = GetParam();
    WriteRun run(c);
    ASSERT_TRUE(run.result) << run.link.state.lastError;
    EXPECT_EQ(run.link.Requests(), c.requests);
    // Registers are checked besides the log because the log gives addresses and counts only. A
    // wrong factor or sign would pass the request comparison and show here alone.
    for (auto [reg, value] : c.written) {
        EXPECT_EQ(run.link.sim.GetRegister(reg), value) << "register " << std::hex << reg;
    }
    // The codes must match in order and number. For cases that name none the list has to be empty,
    // so a frequency dropped without need fails the case too.
    EXPECT_EQ(run.link.state.unwrittenFrequencies, c.unwritten);
}

// The full list applies to the curve values 0F and FF. With 03 the blocks 0102 and 010C are left
// out, so the curve word in 0100 decides how much of the group follows it.
const std::vector<std::string> kGroup01UserCurve = {"W 0100 1", "W 0102 8", "W 010A 1",
                                                    "W 010B 1", "W 010C 2", "W 010E 2"};
// 0329 with its two registers belongs to control mode 2; the cases for modes 0 and 5 take this
// list without it. Firmware 1.51 adds a block at 0332 behind it.
const std::vector<std::string> kGroup03Mode2 = {"W 0300 6", "W 0308 7", "W 030F 2", "W 0311 2", "W 0313 1",
                                                "W 031B 1", "W 031E 1", "W 031F 4", "W 0325 3", "W 0328 1",
                                                "W 0329 2", "W 032B 1", "W 032C 4", "W 0330 2"};
// The order matters around 00-18, register 0012. Block 000C ends just before it and brings the new
// 00-12 and 00-13 to the drive; these and 01-02 are then read back, and the band made from them
// judges 00-18. Sending 0012 earlier would judge it by the old band. It travels alone so that it
// can be left out without losing its neighbours.
const std::vector<std::string> kGroup00 = {"R 0102 1", "R 0102 2", "W 0000 1", "W 0002 1", "W 0003 1",
                                           "W 0004 1", "W 0005 3", "W 0009 1", "W 000A 1", "W 000B 1",
                                           "W 000C 6", "R 000C 2", "R 0102 1", "R 000C 3", "W 0012 1",
                                           "W 0013 8", "W 001C 1", "W 0020 1", "W 0021 1", "W 0029 16"};

// The band compares in hundredths of a hertz. With 01-02 at 400.0 Hz, a jog of 450.0 would be sent
// as 4500 but is judged as 45000 against 40000; comparing the raw 4500 would let it through. Both
// ends belong to the band: 0.50 passes a lower limit of 50 and 0.49 does not. A frequency outside
// is listed and the rest sent, while one gated off is not listed. A mode with no requests for a
// group still succeeds. The reserved 10 in Group01Mode2 passes because mode 2 does not send 01-00.
INSTANTIATE_TEST_SUITE_P(
    Groups, Q730LinkGroupWrite,
    ::testing::Values(
        WriteCase{"Group00",
                  0,
                  {},
                  {},
                  {{0, "0"}, {33, "12-05"}, {34, "1205"}},
                  kGroup00,
                  {{0x0029, 0x0C05}, {0x002A, 0x0C05}}},
        WriteCase{"Group00Variant1Firmware05",
                  0,
                  {.variant = 1, .firmware = 0.5f},
                  {},
                  {},
                  {"R 0102 1", "R 0102 2", "W 0000 1", "W 0002 1", "W 0003 2", "W 0005 3", "W 0009 1",
                   "W 000C 6", "R 000C 2", "R 0102 1", "R 000C 3", "W 0012 1", "W 0013 8", "W 001C 1",
                   "W 0020 1", "W 0021 1", "W 0029 16"},
                  {}},
        // 00-18 against the band of 00-12, 00-13 and 01-02: 60.00 Hz at 100 % of 60.0 Hz is written.
        WriteCase{"Group00JogInsideBand",
                  0,
                  {},
                  {},
                  {{12, "100.0"}, {13, "0.0"}, {18, "60.00"}},
                  kGroup00,
                  {{0x0012, 6000}}},
        WriteCase{"Group00JogAboveBand",
                  0,
                  {},
                  {{0x0012, 77}},
                  {{12, "50.0"}, {18, "60.00"}},
                  Without(kGroup00, "W 0012 1"),
                  {{0x0012, 77}},
                  {"00-18"}},
        // Above 300.0 Hz the jog frequency has one decimal; the band stays in hundredths.
        WriteCase{"Group00JogHighFrequencyInside",
                  0,
                  {},
                  {{0x0102, 4000}},
                  {{12, "100.0"}, {18, "350.0"}},
                  kGroup00,
                  {{0x0012, 3500}}},
        WriteCase{"Group00JogHighFrequencyAbove",
                  0,
                  {},
                  {{0x0102, 4000}, {0x0012, 77}},
                  {{12, "100.0"}, {18, "450.0"}},
                  Without(kGroup00, "W 0012 1"),
                  {{0x0012, 77}},
                  {"00-18"}},
        WriteCase{"Group01UserCurve",
                  1,
                  {},
                  {},
                  {{0, "0F"}, {1, "50.0"}, {14, "12"}},
                  kGroup01UserCurve,
                  {{0x0100, 0x0F}, {0x0102, 500}, {0x010F, 12}}},
        WriteCase{"Group01CurveFF", 1, {}, {}, {{0, "ff"}}, kGroup01UserCurve, {{0x0100, 0xFF}}},
        WriteCase{"Group01Curve03",
                  1,
                  {},
                  {},
                  {{0, "03"}},
                  {"W 0100 1", "W 010A 1", "W 010B 1", "W 010E 2"},
                  {{0x0100, 3}}},
        WriteCase{"Group01Variant1Firmware0822",
                  1,
                  {.variant = 1, .firmware = 0.822f},
                  {},
                  {{0, "3"}},
                  {"W 0100 1", "W 010A 1", "W 010B 1", "W 010E 2"},
                  {}},
        WriteCase{"Group01Mode2",
                  1,
                  {.controlMode = 2},
                  {},
                  {{0, "10"}},
                  {"W 0102 1", "W 0108 1", "W 010C 1", "W 010E 1"},
                  {}},
        WriteCase{"Group01Mode5", 1, {.controlMode = 5}, {}, {}, {"W 010E 1"}, {}},
        WriteCase{"Group01Mode3", 1, {.controlMode = 3}, {}, {}, {}, {}},
        WriteCase{"Group02Mode0",
                  2,
                  {},
                  {},
                  {{0, "1.68"}, {12, "2.619"}},
                  {"W 0200 2", "W 0203 5", "W 020D 1", "W 020F 1"},
                  {{0x0200, 168}, {0x020F, 2619}}},
        WriteCase{"Group02Mode2MotorWindow",
                  2,
                  {.firmware = 1.15f, .controlMode = 2},
                  {},
                  {{7, "40.00"}},
                  {"W 0201 1", "W 0203 5", "W 0209 4", "W 020F 1", "W 0210 3", "W 0213 1", "W 0221 2"},
                  {{0x0209, 4000}}},
        WriteCase{"Group02Mode2Firmware150",
                  2,
                  {.firmware = 1.50f, .controlMode = 2},
                  {},
                  {{7, "40.0"}},
                  {"W 0201 1", "W 0203 5", "W 0209 4", "W 020F 1", "W 0213 1", "W 0221 2"},
                  {{0x0209, 400}}},
        WriteCase{"Group02Mode5", 2, {.controlMode = 5}, {}, {}, {}, {}},
        WriteCase{"Group03Mode2", 3, {.controlMode = 2}, {}, {}, kGroup03Mode2, {}},
        WriteCase{"Group03Mode0", 3, {}, {}, {}, Without(kGroup03Mode2, "W 0329 2"), {}},
        WriteCase{"Group03Mode5", 3, {.controlMode = 5}, {}, {}, Without(kGroup03Mode2, "W 0329 2"), {}},
        WriteCase{"Group03Mode1", 3, {.controlMode = 1}, {}, {}, {}, {}},
        WriteCase{"Group03Variant1Firmware05",
                  3,
                  {.variant = 1, .firmware = 0.5f, .controlMode = 2},
                  {},
                  {},
                  {"W 0300 6", "W 0308 7", "W 030F 2", "W 0313 1", "W 031B 1", "W 031E 1", "W 031F 4",
                   "W 0325 3", "W 0328 1"},
                  {}},
        // 0.29 at x100 without an epsilon still reaches the drive as 29.
        WriteCase{"Group03Values",
                  3,
                  {.firmware = 1.51f},
                  {},
                  {{22, "-1.0"}, {23, "12.345"}, {36, "0.29"}},
                  Join({Without(kGroup03Mode2, "W 0329 2"), {"W 0332 3"}}),
                  {{0x0321, 0xFFF6}, {0x0322, 1234}, {0x0331, 29}}},
        WriteCase{"Group03Frequency03At1495",
                  3,
                  {.firmware = 1.495f},
                  {},
                  {{15, "12.3"}},
                  Without(kGroup03Mode2, "W 0329 2"),
                  {{0x0311, 123}},
                  {},
                  0,
                  65535,
                  600},
        WriteCase{"Group03Frequency03At150",
                  3,
                  {.firmware = 1.5f},
                  {},
                  {{15, "12.34"}},
                  Without(kGroup03Mode2, "W 0329 2"),
                  {{0x0311, 1234}},
                  {},
                  0,
                  65535,
                  3000},
        WriteCase{"Group04Variant0Firmware130",
                  4,
                  {.firmware = 1.30f},
                  {},
                  {{3, "-12.5"}, {7, "-10.0"}, {1, "0.29"}},
                  {"W 0400 4", "W 0405 4", "W 040B 3", "W 0410 4"},
                  {{0x0403, 0xFF83}, {0x0408, 0xFF9C}, {0x0401, 29}}},
        WriteCase{"Group04Variant1",
                  4,
                  {.variant = 1, .firmware = 0.01f, .controlMode = 4},
                  {},
                  {{15, "0.29"}},
                  {"W 0400 4", "W 0405 4", "W 040B 3", "W 0410 4", "W 0414 1"},
                  {{0x0414, 29}}},
        // 60.00 Hz is 6000, above the upper limit 5000: listed, not sent, and the write goes on.
        WriteCase{"Group05Limits",
                  5,
                  {},
                  {{0x0102, 3000}},
                  {{3, "60.00"}, {4, "50.00"}, {5, "0.00"}},
                  Join({{"R 0102 1", "R 0102 2", "W 0500 1"},
                        Singles(0x0501, 0x0502),
                        Singles(0x0504, 0x0510),
                        {"W 0511 32"}}),
                  {{0x0504, 5000}, {0x0505, 0}},
                  {"05-03"},
                  0,
                  5000},
        WriteCase{"Group05LowerLimit",
                  5,
                  {},
                  {},
                  {{1, "0.50"}, {2, "0.49"}},
                  {"R 0102 1", "R 0102 2", "W 0500 1", "W 0501 1", "W 0511 32"},
                  {{0x0501, 50}},
                  {"05-02", "05-03", "05-04", "05-05", "05-06", "05-07", "05-08", "05-09", "05-10", "05-11",
                   "05-12", "05-13", "05-14", "05-15", "05-16"},
                  50,
                  6000},
        WriteCase{"Group05Variant1Firmware005",
                  5,
                  {.variant = 1, .firmware = 0.05f},
                  {},
                  {},
                  {"R 0102 1", "R 0102 2", "W 0500 1", "W 0501 1", "W 0511 32"},
                  {}},
        WriteCase{"Group06Mode0",
                  6,
                  {},
                  {},
                  {{1, "60.00"}, {24, "1.5"}},
                  Join({{"W 0600 1"}, Singles(0x0601, 0x060F), {"W 0610 8", "W 0618 24"}}),
                  {{0x0601, 6000}, {0x0618, 15}}},
        WriteCase{
            "Group06Mode0HighFrequency",
            6,
            {},
            {},
            {{1, "350.0"}, {2, "450.0"}},
            Join({{"W 0600 1"}, Singles(0x0601, 0x0601), Singles(0x0603, 0x060F), {"W 0610 8", "W 0618 24"}}),
            {{0x0601, 3500}},
            {"06-02"},
            0,
            40000,
            4000},
        // Mode 2 converts at two decimals whatever 01-02 holds.
        WriteCase{"Group06Mode2HighFrequency",
                  6,
                  {.controlMode = 2},
                  {},
                  {{1, "50.00"}},
                  Join({{"W 0600 1"}, Singles(0x0601, 0x060F), {"W 0610 8", "W 0618 24"}}),
                  {{0x0601, 5000}},
                  {},
                  0,
                  40000,
                  4000},
        WriteCase{"Group06Mode5",
                  6,
                  {.controlMode = 5},
                  {},
                  {{1, "60.00"}},
                  Join({{"R 0102 1", "R 0102 2"}, Singles(0x0601, 0x060F)}),
                  {{0x0601, 6000}}},
        WriteCase{"Group06Mode4", 6, {.controlMode = 4}, {}, {}, {}, {}}),
    CaseName());

TEST(Q730LinkGroupWrite, Group01FirstRequestIsTheCurveWord) {
    LinkedDrive link;
    GroupValues values = link.ValuesOf(1);
    values[0] = "0F";
    link.ClearLog();
    ASSERT_TRUE(link.transfer.WriteGroup01(values, 1)) << link.state.lastError;
    ASSERT_FALSE(link.Frames().empty());
    // The whole frame is compared: slave 01, function 10, register 0100, a count of 1, 2 data
    // bytes, the word 000F and the CRC, low byte first. The text 0F is thus read as hexadecimal.
    EXPECT_EQ(link.Frames()[0], "01 10 01 00 00 01 02 00 0F F6 94");
}

// The text at position 0 reaches both register 0000 and the state. A caller that writes several
// groups therefore has to send group 00 first, or the others go out by the previous mode.
TEST(Q730LinkGroupWrite, Group00SetsTheControlModeThatLaterGroupsDispatchOn) {
    LinkedDrive link;
    GroupValues group00 = link.ValuesOf(0);
    group00[0] = "2";
    ASSERT_TRUE(link.transfer.WriteGroup00(group00, 1)) << link.state.lastError;
    EXPECT_EQ(link.state.controlMode, 2);
    EXPECT_EQ(link.sim.GetRegister(0x0000), 2);
    link.ClearLog();
    ASSERT_TRUE(link.transfer.WriteGroup01(link.ValuesOf(1), 1));
    // This is the list of control mode 2: the curve word 0100 is missing, although the values of
    // group 01 were not changed.
    EXPECT_EQ(link.Requests(), (std::vector<std::string>{"W 0102 1", "W 0108 1", "W 010C 1", "W 010E 1"}));
}

TEST(Q730LinkGroupWrite, Group00StoresTheFrequencyBand) {
    LinkedDrive link;
    GroupValues values = link.ValuesOf(0);
    values[12] = "90.0";
    values[13] = "10.0";
    ASSERT_TRUE(link.transfer.WriteGroup00(values, 1));
    EXPECT_EQ(link.state.upperLimit, 5400);
    EXPECT_EQ(link.state.lowerLimit, 600);
}

struct RefusalCase {
    const char* name;
    int group;
    DriveSetup setup;
    std::vector<std::pair<int, std::string>> values;
    std::string error;  // the last-error text
    // Empty for groups that refuse before they talk to the drive. Groups 00 and 05 ask for 01-02
    // first, so their cases list those two reads.
    std::vector<std::string> requests = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class Q730LinkGroupWriteRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The texts to be sent are converted before the first write request, so one bad text stops the
// group as a whole and the drive is not left with half of it. Reads may have happened by then,
// which is why the log is compared with the case's own list and not with an empty one.
TEST_P(Q730LinkGroupWriteRefusal, NothingOfTheGroupIsSent) {
    const RefusalCase& c = GetParam();
    WriteRun run(WriteCase{c.name, c.group, c.setup, {}, c.values, {}, {}});
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.link.state.lastError, c.error);
    EXPECT_EQ(run.link.Requests(), c.requests);
}

// The sentence is spelled out instead of being loaded, so a change of its wording fails the cases.
// The text appears as it was typed, followed by the parameter code rather than the position.
std::string Refused(const std::string& text, const std::string& code) {
    LoadLinkStrings();
    return "The value \"" + text + "\" of parameter " + code +
           " is not a number this parameter can take. Nothing of its group was written.";
}

// The range checks work on the scaled number: -3276.9 with one decimal is -32769, one below the
// smallest signed 16-bit value, and 700.00 with two is 70000, above 65535. That last one differs
// from a frequency outside the band, which is merely listed: here the whole write fails. The Empty
// case sits at position 9, whose code is 04-12, since positions skip unused numbers. Two requests
// of its group come before that register, and neither may go out. A reserved curve is named in
// upper case, fe as FE.
INSTANTIATE_TEST_SUITE_P(
    Texts, Q730LinkGroupWriteRefusal,
    ::testing::Values(
        RefusalCase{"Reserved10",
                    1,
                    {},
                    {{0, "10"}},
                    "The value 10 is reserved in the parameter 01-00, can't be writed!"},
        RefusalCase{"ReservedFE",
                    1,
                    {},
                    {{0, "fe"}},
                    "The value FE is reserved in the parameter 01-00, can't be writed!"},
        RefusalCase{"CurveNotHexadecimal", 1, {}, {{0, "0G"}}, Refused("0G", "01-00")},
        RefusalCase{"NoNumber", 4, {}, {{2, "abc"}}, Refused("abc", "04-02")},
        RefusalCase{"TrailingText", 4, {}, {{2, "12abc"}}, Refused("12abc", "04-02")},
        RefusalCase{"Empty", 4, {}, {{9, ""}}, Refused("", "04-12")},
        RefusalCase{"AboveSixteenBits", 4, {}, {{0, "70000"}}, Refused("70000", "04-00")},
        RefusalCase{"NegativeIntoUnsigned", 4, {}, {{0, "-1"}}, Refused("-1", "04-00")},
        RefusalCase{"BelowSignedRange", 4, {}, {{3, "-3276.9"}}, Refused("-3276.9", "04-03")},
        RefusalCase{"FractionIntoInteger", 3, {}, {{0, "1.5"}}, Refused("1.5", "03-00")},
        RefusalCase{"FrequencyTooLarge",
                    5,
                    {},
                    {{1, "700.00"}},
                    Refused("700.00", "05-01"),
                    {"R 0102 1", "R 0102 2"}},
        RefusalCase{
            "NotAParameterCode", 0, {}, {{33, "12-5x"}}, Refused("12-5x", "00-41"), {"R 0102 1", "R 0102 2"}},
        // Gated off: a text that is never sent is not judged.
        RefusalCase{
            "OnlySentTextsAreJudged", 4, {.firmware = 1.30f}, {{15, "x"}, {0, "y"}}, Refused("y", "04-00")}),
    CaseName());

// Counterpart to OnlySentTextsAreJudged: with no other bad text in the group the write succeeds.
// At firmware 1.30 variant 0 does not send register 0414, to which position 15 belongs, so its
// text is never converted.
TEST(Q730LinkGroupWriteRefusal, ATextGatedOffIsNotJudged) {
    LinkedDrive link({.firmware = 1.30f});
    GroupValues values = link.ValuesOf(4);
    values[15] = "not sent";
    EXPECT_TRUE(link.transfer.WriteGroup04(values, 1)) << link.state.lastError;
}

}  // namespace
