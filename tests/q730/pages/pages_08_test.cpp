// The protection pages of group 08 against the simulated drive: bit fields
// and their meanings, stall levels by firmware, model class and control mode,
// firmware gates, and the transmit, which refuses a control mode its writer
// has nothing for.
#include "q730/pages/page_tables_05_13.h"
#include "row_cases.h"

namespace {

// 08-00 shows the bit order: the lists 1002 to 1005 run from the highest bit to the lowest, so 0,
// 1, 0, 1 is sent as 4 + 1 = 5. A newer firmware does not always allow more. 08-01 takes 25 at
// 1.41 but not at 1.40, while 08-21 takes 0 at 1.40 and refuses it at 1.41, and 08-03 is open
// under SLV at 1.48 and closed at 1.49. Variant 1 keeps the 30~200 range of 08-01 even at 1.45.
const RowCase kRowCases08[] = {
    {"stall_0800",
     {},
     &kPara08Page1,
     0,
     ChooseAll({{1002, 0}, {1003, 1}, {1004, 0}, {1005, 1}}),
     Frame(0x0800, 5),
     {}},
    {"stall_0801_at_141", Fw(1.41f), &kPara08Page1, 1, Type(1071, "25"), Frame(0x0801, 25), {}},
    {"stall_0801_at_140", Fw(1.40f), &kPara08Page1, 1, Type(1071, "25"), "",
     Msg(kStrRangeOfVersion, {"08-01", "30~200"})},
    {"stall_0801_variant_1", Fw(1.45f, 0, 1), &kPara08Page1, 1, Type(1071, "25"), "",
     Msg(kStrRangeOfVersion, {"08-01", "30~200"})},
    {"stall_0802_low_class", Model(10), &kPara08Page1, 2, Type(1072, "400"), Frame(0x0802, 400), {}},
    {"stall_0802_high_class", Model(40), &kPara08Page1, 2, Type(1072, "400"), "", Msg(kStrOutOfRange)},
    {"stall_0803_slv", Fw(1.49f, 2), &kPara08Page1, 3, Type(1073, "30"), "", Msg(kStrNotInSlv)},
    {"stall_0803_pmslv", Fw(1.49f, 5), &kPara08Page1, 3, Type(1073, "30"), "", Msg(kStrNotInPmslv)},
    {"stall_0803_vf", Fw(1.49f, 0), &kPara08Page1, 3, Type(1073, "30"), Frame(0x0803, 30), {}},
    {"stall_0803_slv_at_148", Fw(1.48f, 2), &kPara08Page1, 3, Type(1073, "30"), Frame(0x0803, 30), {}},
    {"torque_0807_at_148", Fw(1.48f), &kPara08Page1, 6, Choose(1028, 1), "", Msg(kStrRetained)},
    {"stall_0821_at_141", Fw(1.41f), &kPara08Page2, 8, Type(1075, "0"), "",
     Msg(kStrRangeOfVersion, {"08-21", "1~100"})},
    {"stall_0821_at_140", Fw(1.40f), &kPara08Page2, 8, Type(1075, "0"), Frame(0x0815, 0), {}},
    {"stall_0822_too_short", {}, &kPara08Page2, 9, Type(1076, "1"), "", Msg(kStrOutOfRange)},
    {"torque_0816", {}, &kPara08Page2, 3, Type(1072, "10.0"), Frame(0x0810, 100), {}},
    {"ptc_0842_zero", {}, &kPara08Page3, 9, Type(1074, "0.0"), "", Msg(kStrOutOfRange)},
    {"fan_0837", {}, &kPara08Page3, 6, Choose(1006, 2), Frame(0x0825, 2), {}},
    {"ptc_0843_running",
     {},
     &kPara08Page4,
     0,
     Both(Type(1071, "0.1"), Register(0x2520, 1)),
     "",
     Msg(kStrDriveRunning)},
    {"ptc_0845_at_1496", Fw(1.496f), &kPara08Page4, 1, Choose(1002, 2), Frame(0x082D, 2), {}},
    {"ptc_0845_at_1495", Fw(1.495f), &kPara08Page4, 1, Choose(1002, 2), "", Msg(kStrRetained)},
};

INSTANTIATE_TEST_SUITE_P(Q730Pages08, RowWrites, ::testing::ValuesIn(kRowCases08), CaseName());

class Pages08 : public PagesFixture {};

TEST_F(Pages08, BitFieldsKeepTheirDigitsAndNameTheChangedBit) {
    Link();
    // The stored digits read from left to right as the lists 1002 to 1005, so 1100 loads as 1, 1,
    // 0, 0.
    drive->Group(8).entries[0].setValue = "1100";
    ParaPageCore& page = Page(kPara08Page1);
    EXPECT_EQ(page.Values().Selection(1002), 1);
    EXPECT_EQ(page.Values().Selection(1004), 0);
    page.Values().SetSelection(1007, 1);
    page.SelectionChanged(1007);
    page.Values().SetSelection(1005, 0);
    // 1005 already held 0 after loading, so its text is owed to the change notice and not to a
    // difference in value.
    page.SelectionChanged(1005);
    const auto texts = page.Descriptions();
    // Asserted because the next lines index both entries. The 08-00 text comes first although its
    // bit was the second to change.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], (std::pair<int, std::string>{1059, "Stall prevention is enabled in acceleration"}));
    EXPECT_EQ(texts[1], (std::pair<int, std::string>{1060, "Special motor"}));
    page.Values().SetSelection(1002, 0);
    page.Values().SetSelection(1003, 1);
    page.Values().SetSelection(1005, 1);
    Press(page, 0);
    // 1004 is not set in this test and keeps its loaded 0, which gives 0, 1, 0, 1. The leading
    // zero stays because the entry holds digits and not a number.
    EXPECT_EQ(drive->Group(8).entries[0].setValue, "0101");
}

TEST_F(Pages08, TransmitSendsBitsAsNumbersAndRefusesAReservedMode) {
    Link(Fw(1.45f));
    GroupCore& g = Group(8);
    // Only the first element names std::pair; the bare braces after it take that type.
    for (auto [control, bit] : {std::pair{1002, 1}, {1003, 0}, {1004, 1}, {1005, 1}})
        g.Page(0).Values().SetSelection(control, bit);
    Transmit();
    EXPECT_EQ(MessagesButUnwritten().back(), Text(kStrWritten));
    // The page keeps the digits while the drive gets their value, 8 + 2 + 1 = 11. Digits sent as a
    // decimal number would leave 1011 in the register.
    EXPECT_EQ(g.Page(0).m_strSent[0], "1011");
    EXPECT_EQ(drive->sim.GetRegister(0x0800), 11);

    Link(Fw(1.45f, 1));
    Group(8);
    Transmit();
    // No value is edited here, so the refusal rests on control mode 1 alone.
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrGroupNotInMode, {"08", "1"})});
    EXPECT_TRUE(Writes().empty());
}

TEST_F(Pages08, TransmitGatesTheStallLevelsByFirmware) {
    Link(Fw(1.40f));
    GroupCore& g = Group(8);
    // The same value and firmware as stall_0801_at_140, so the group's transmit has to give the
    // same answer as the single row write.
    g.Page(0).Values().SetText(1071, "25");
    Transmit();
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrRangeOfVersion, {"08-01", "30~200"})});
    EXPECT_TRUE(Writes().empty());
}

}  // namespace
