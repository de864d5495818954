// What groups 07 to 24 take from outside their own registers and leave
// behind: the decimals of 10-34, the selector 23-20, the group 02 values of
// group 17, the drive's answer before 24-00, and texts found by parameter
// number in a definition that lists other parameters.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "link_test_support.h"
#include "q730/link/link_strings.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

// A register address carries the group in its high byte and the parameter number in its low byte,
// so 0x0A22 is 10-34 and 0x0A2E is 10-46. The read has to know 10-34 before it can format 10-46:
// with 3 in the former, 1234 becomes 1.234.
TEST(Q730LinkDecimals1034, TheGroup10ReadLeavesThemInTheDriveState) {
    LinkedDrive link({.firmware = 1.51f});
    link.sim.SetRegister(0x0A22, 3);
    link.sim.SetRegister(0x0A2E, 1234);
    ASSERT_TRUE(link.transfer.ReadGroup10(1)) << link.state.lastError;
    EXPECT_EQ(link.state.value1034, 3);
    EXPECT_EQ(EntryOf(link, 10, 46).readValue, "1.234");

    // Variant 1 drives keep the value the drive state had.
    LinkedDrive other({.variant = 1, .firmware = 0.9f});
    // State and drive hold different values here, 1 and 3, so the check shows which one survives
    // the read.
    other.state.value1034 = 1;
    other.sim.SetRegister(0x0A22, 3);
    ASSERT_TRUE(other.transfer.ReadGroup10(1));
    EXPECT_EQ(other.state.value1034, 1);
}

// Indexes into the values are positions in the group, not parameter numbers: 33 stands for 10-34
// and 43 for 10-46. The factor comes from the 3 in the same array, so 1.5 times 1000 reaches the
// drive as 1500.
TEST(Q730LinkDecimals1034, TheGroup10WriteTakesThemFromItsOwnArray) {
    LinkedDrive link({.firmware = 1.51f});
    GroupValues values = link.ValuesOf(10);
    values[33] = "3";
    values[43] = "1.5";
    ASSERT_TRUE(link.transfer.WriteGroup10(values, 1)) << link.state.lastError;
    EXPECT_EQ(link.sim.GetRegister(0x0A2E), 1500);
    EXPECT_EQ(link.state.value1034, 3);
}

// The decimals are put straight into the drive state, without a read of group 10. With 2 of them
// 1234 reads as 12.34 and the text 0.05 goes out as 5, so value1034 has to be current before group
// 24 is handled.
TEST(Q730LinkDecimals1034, Group24ReadsAndWritesWithThem) {
    LinkedDrive link({.firmware = 1.51f});
    link.state.value1034 = 2;
    link.sim.SetRegister(0x180B, 1234);
    ASSERT_TRUE(link.transfer.ReadGroup24(1));
    EXPECT_EQ(link.Group(24).entries.at(11).readValue, "12.34");
    GroupValues values = link.ValuesOf(24);
    values[14] = "0.05";
    ASSERT_TRUE(link.transfer.WriteGroup24(values, 1)) << link.state.lastError;
    EXPECT_EQ(link.sim.GetRegister(0x180E), 5);

    // A value outside 0 to 4 counts as no decimals.
    link.state.value1034 = 7;
    link.sim.SetRegister(0x180B, 1234);
    ASSERT_TRUE(link.transfer.ReadGroup24(1));
    EXPECT_EQ(link.Group(24).entries.at(11).readValue, "1234");
}

// Unlike group 24, this read goes by the stored text of 10-34 and not by the drive state. An empty
// or non-numeric text counts as 0, and 0 means four decimals here.
TEST(Q730LinkDecimals1034, Group12FollowsTheReadValueOf1034) {
    LinkedDrive link;
    link.sim.SetRegister(0x0C26, 1234);
    for (const auto& [text, shown] : std::vector<std::pair<std::string, std::string>>{
             {"2", "12.34"}, {"3", "1.234"}, {"0", "0.1234"}, {"", "0.1234"}, {"x", "0.1234"}}) {
        EntryOf(link, 10, 34).readValue = text;
        ASSERT_TRUE(link.transfer.ReadGroup12(1)) << link.state.lastError;
        EXPECT_EQ(link.Group(12).entries.at(27).readValue, shown) << '"' << text << '"';
    }
}

TEST(Q730LinkSelector2320, TheGroup23ReadLeavesItInTheDriveState) {
    LinkedDrive link({.firmware = 1.51f});
    link.sim.SetRegister(0x1714, 1);
    ASSERT_TRUE(link.transfer.ReadGroup23(1));
    EXPECT_EQ(link.state.value2320, 1);

    LinkedDrive older({.firmware = 1.502f});
    // Starting from 1 makes the reset visible: at 1.502 the read leaves 0 behind instead of
    // keeping the old value.
    older.state.value2320 = 1;
    ASSERT_TRUE(older.transfer.ReadGroup23(1));
    EXPECT_EQ(older.state.value2320, 0);
}

// Both factors are texts already stored for group 02: 12.5 at position 1 and, at position 7, 40
// taken as a percentage, so 12.5 times 40 / 100 gives 5.00. The 999 the drive holds in 17-09 must
// not show.
TEST(Q730LinkGroup17, Shows0209TimesTheMotorCurrentOf0201) {
    LinkedDrive link;
    link.Group(2).entries.at(1).readValue = "12.5";
    link.Group(2).entries.at(7).readValue = "40";
    link.sim.SetRegister(0x1109, 999);
    ASSERT_TRUE(link.transfer.ReadGroup17(1));
    EXPECT_EQ(link.Group(17).entries.at(8).readValue, "5.00");
}

TEST(Q730LinkGroup17, AFailedMotorRequestStoresNothing) {
    LinkedDrive link;
    link.sim.SetRegister(0x1102, 1);
    for (ParamEntry& entry : link.Group(17).entries) entry.readValue = "old";
    link.ExpectTimeouts();
    // Five requests are answered and the sixth stays silent, so the read fails with replies
    // already in hand. The entries still say "old" because texts are stored only after the
    // requests have succeeded.
    link.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 5});
    EXPECT_FALSE(link.transfer.ReadGroup17(1));
    EXPECT_EQ(link.state.lastError, LoadString(kStrTimeout));
    for (const ParamEntry& entry : link.Group(17).entries) EXPECT_EQ(entry.readValue, "old") << entry.code;
}

TEST(Q730LinkGroup24, AFailedDriveQuestionSkips2400AndTheWriteGoesOn) {
    LinkedDrive link({.firmware = 1.51f});
    link.sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 2, .skip = 3});
    link.ClearLog();
    EXPECT_TRUE(link.transfer.WriteGroup24(link.ValuesOf(24), 1));
    // The fourth request, the question for 10-03, gets the exception. No W 1800 follows, yet the
    // remaining registers are sent and the write returns true; only lastError tells of the
    // failure.
    EXPECT_EQ(link.Requests(), (std::vector<std::string>{"W 1801 6", "W 1807 1", "W 1808 1", "R 0A03 1",
                                                         "W 1809 2", "W 180B 6"}));
    EXPECT_EQ(link.state.lastError, LoadString(kStrCommError));
}

TEST(Q730LinkGroup12, TheDisplayWordGoesHighWordFirst) {
    LinkedDrive link;
    GroupValues values = link.ValuesOf(12);
    values[0] = "70000";
    link.ClearLog();
    ASSERT_TRUE(link.transfer.WriteGroup12(values, 1)) << link.state.lastError;
    ASSERT_FALSE(link.Frames().empty());
    // After slave 01 and function 10 come register 2510, a count of 2 and 4 data bytes. 70000 is
    // 0x00011170, so 0001 goes before 1170. The checksum behind them is not compared.
    EXPECT_TRUE(link.Frames()[0].starts_with("01 10 25 10 00 02 04 00 01 11 70 ")) << link.Frames()[0];
    // A value that no signed 32-bit number holds is refused before anything is sent.
    values[0] = "2147483648";
    link.ClearLog();
    EXPECT_FALSE(link.transfer.WriteGroup12(values, 1));
    EXPECT_TRUE(link.Requests().empty());
}

TEST(Q730LinkWriteBlock, SendsOneRegisterARequestWithFactoryInitialisation) {
    LinkedDrive link({.firmware = 1.44f});
    GroupValues values = link.ValuesOf(13);
    for (const auto& [init, requests] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"5", {"W 0D02 1", "W 0D05 1", "W 0D08 1", "W 0D09 1", "W 0D0E 1"}},
             {"1", {"W 0D02 1", "W 0D05 1", "W 0D09 1", "W 0D0E 1"}},
             {"0", {"W 0D02 1", "W 0D05 1", "W 0D09 1", "W 0D0E 1"}}}) {
        // Position 8 decides whether 0D08 is sent at all: 5 goes out, while 1 and 0 leave that
        // request away without failing the write.
        values[8] = init;
        link.ClearLog();
        ASSERT_TRUE(link.transfer.WriteBlock(values, 1)) << link.state.lastError;
        EXPECT_EQ(link.Requests(), requests) << init;
    }
}

// A definition file with 08-41 besides: 08-42, 08-43 and 08-45 move one place on.
TEST(Q730LinkParamIndex, WritesFindTheirTextsByParameterNumber) {
    LinkedDrive link({.firmware = 1.51f});
    std::ifstream in(FERROWEN_SOURCE_DIR "/resources/q730/data/PARAM.DAT");
    std::stringstream text;
    text << in.rdbuf();
    std::string table = text.str();
    const size_t at = table.find("08-42 ");
    // A definition file that could not be opened gives an empty table and also ends here, before
    // insert would throw on npos.
    ASSERT_NE(at, std::string::npos);
    table.insert(at, "08-41 Extra@0$0*0~1\n");
    std::istringstream stream(table);
    ASSERT_TRUE(link.document->LoadParamTableFrom(stream));
    ASSERT_EQ(link.document->ParamIndex(8, 42), 30);
    GroupValues values = link.ValuesOf(8);
    // The values are picked so that each register ends up with its own parameter number, 0x082A
    // with 42 for instance. A text taken from a neighbouring position would show at once.
    values[30] = "4.2";
    values[31] = "4.3";
    values[32] = "45";
    ASSERT_TRUE(link.transfer.WriteGroup08(values, 1)) << link.state.lastError;
    EXPECT_EQ(link.sim.GetRegister(0x082A), 42);
    EXPECT_EQ(link.sim.GetRegister(0x082B), 43);
    EXPECT_EQ(link.sim.GetRegister(0x082D), 45);
}

}  // namespace
