// The PID pages of group 10 against the simulated drive: source gates by
// firmware and model variant, the bits of 10-03, the signed 10-09, frequency
// rows scaled by the drive's 01-02, and 10-46 with 10-34's decimals.
#include "q730/link/drive_session.h"
#include "q730/pages/page_tables_05_13.h"
#include "row_cases.h"

namespace {

// 10-09 is signed: -12.3 becomes -123 and goes out as 65536 - 123 = 0xFF85. 10-01 counts from 1,
// so list index 3 sends 4, which the older range 1~3 excludes. 10-22 takes two decimals while
// 01-02 reads 3000 and refuses them at 3001. For 10-46 the register 0x0A22 gives the number of
// decimals: with 2, 12.34 is sent as 1234 and 100.01 is too big, while with 0 the text 5000 is
// sent as it stands. Some gates close with newer firmware, as 10-00 does for value 5 at 1.19.
const RowCase kRowCases10[] = {
    {"signed_1009", {}, &kPara10Page1, 9, Type(1077, "-12.3"), "01 06 0A 09 FF 85 DA 43", {}},
    {"signed_1009_too_low", {}, &kPara10Page1, 9, Type(1077, "-100.1"), "", Msg(kStrOutOfRange)},
    {"source_1000_5_at_119", Fw(1.19f), &kPara10Page1, 0, Choose(1002, 5), "",
     Msg(kStrValueRetained, {"10-00", "5"})},
    {"source_1000_5_at_118", Fw(1.18f), &kPara10Page1, 0, Choose(1002, 5), Frame(0x0A00, 5), {}},
    {"source_1000_6_variant_1", Fw(0.821f, 0, 1), &kPara10Page1, 0, Choose(1002, 6), "",
     Msg(kStrValueRetained, {"10-00", "6"})},
    {"feedback_1001_at_142", Fw(1.42f), &kPara10Page1, 1, Choose(1003, 3), "",
     Msg(kStrRangeOfVersion, {"10-01", "1~3"})},
    {"feedback_1001_at_1421", Fw(1.421f), &kPara10Page1, 1, Choose(1003, 3), Frame(0x0A01, 4), {}},
    {"bits_1003",
     {},
     &kPara10Page1,
     3,
     ChooseAll({{1004, 1}, {1005, 0}, {1006, 1}, {1007, 1}}),
     Frame(0x0A03, 11),
     {}},
    {"upper_1008_at_1495", Fw(1.495f), &kPara10Page1, 8, Type(1076, "12.34"), Frame(0x0A08, 1234), {}},
    {"upper_1008_at_1496", Fw(1.496f), &kPara10Page1, 8, Type(1076, "12.34"), "", Msg(kStrRetained)},
    {"sleep_1017_at_140", Fw(1.40f), &kPara10Page2, 7, Type(1076, "180.00"), Frame(0x0A11, 18000), {}},
    {"sleep_1017_above_180_at_140", Fw(1.40f), &kPara10Page2, 7, Type(1076, "180.01"), "",
     Msg(kStrOutOfRange)},
    {"target_1022_at_3000",
     Fw(1.421f),
     &kPara10Page3,
     1,
     Both(Type(1072, "123.45"), Register(0x0102, 3000)),
     Frame(0x0A16, 12345),
     {}},
    {"target_1022_at_3001", Fw(1.421f), &kPara10Page3, 1, Both(Type(1072, "123.45"), Register(0x0102, 3001)),
     "", Msg(kStrFinerThanResolution, {"123.45", "10-22"})},
    {"target_1022_at_142", Fw(1.42f), &kPara10Page3, 1, Type(1072, "123.45"), "", Msg(kStrRetained)},
    {"limit_1027_at_142", Fw(1.42f), &kPara10Page3, 6, Type(1076, "100"), "",
     Msg(kStrRangeOfVersion, {"10-27", "-99.99~99.99"})},
    {"limit_1027_at_143", Fw(1.43f), &kPara10Page3, 6, Type(1076, "9999"), Frame(0x0A1B, 9999), {}},
    {"feedback_1039_at_132", Fw(1.32f), &kPara10Page4, 8, Type(1077, "180.01"), "",
     Msg(kStrRangeOfVersion, {"10-39", "0.00~180.00"})},
    {"feedback_1039_at_135", Fw(1.35f), &kPara10Page4, 8, Type(1077, "299.99"), Frame(0x0A27, 29999), {}},
    {"type_1041_at_1421", Fw(1.421f), &kPara10Page5, 0, Choose(1002, 1), "", Msg(kStrRetained)},
    {"type_1041_at_1495", Fw(1.495f), &kPara10Page5, 0, Choose(1002, 1), Frame(0x0A29, 1), {}},
    {"display_1046_d2",
     Fw(1.495f),
     &kPara10Page5,
     3,
     Both(Type(1073, "12.34"), Register(0x0A22, 2)),
     Frame(0x0A2E, 1234),
     {}},
    {"display_1046_d0",
     Fw(1.495f),
     &kPara10Page5,
     3,
     Both(Type(1073, "5000"), Register(0x0A22, 0)),
     Frame(0x0A2E, 5000),
     {}},
    {"display_1046_d3",
     Fw(1.495f),
     &kPara10Page5,
     3,
     Both(Type(1073, "0.123"), Register(0x0A22, 3)),
     Frame(0x0A2E, 123),
     {}},
    {"display_1046_d2_too_big", Fw(1.495f), &kPara10Page5, 3, Both(Type(1073, "100.01"), Register(0x0A22, 2)),
     "", Msg(kStrOutOfRange)},
    {"display_1046_at_149", Fw(1.49f), &kPara10Page5, 3, Type(1073, "1"), "", Msg(kStrRetained)},
};

INSTANTIATE_TEST_SUITE_P(Q730Pages10, RowWrites, ::testing::ValuesIn(kRowCases10), CaseName());

class Pages10 : public PagesFixture {};

// Both lists belong to 10-03, and the text tells the meaning of the bit changed last, not of the
// whole value.
TEST_F(Pages10, BitMeaningsFollowTheChangedList) {
    Link();
    ParaPageCore& page = Page(kPara10Page1);
    page.Values().SetSelection(1006, 1);
    page.SelectionChanged(1006);
    EXPECT_EQ(page.Descriptions().front().second, "PID Negative Characteristic");
    page.Values().SetSelection(1007, 0);
    // 1006 is still at 1 here, yet its text gives way to the one for 1007.
    page.SelectionChanged(1007);
    EXPECT_EQ(page.Descriptions().front().second, "PID Disable");
}

TEST_F(Pages10, TheDecimalsOf1046FollowTheTyped1034AndReachTheDriveOnOk) {
    Link();
    // Set before the group is opened, so that the pages start from one decimal and a caption with
    // three can only come from the typing below.
    drive->state.value1034 = 1;
    GroupCore& g = Group(10);
    ParaPageCore& display = g.Page(4);
    // The text is typed on the fourth page and its effect is looked for on the fifth, so the two
    // pages have to share the pending value of 10-34 before it is stored.
    g.Page(3).Filter(1073, "3");
    const auto captions = display.Captions();
    ASSERT_EQ(captions.size(), 1u);
    // The upper limit is 10000 in the drive's units, so three decimals make it 10.000.
    EXPECT_EQ(captions.front(), (std::pair<int, std::string>{1019, "0.000~10.000"}));
    // The fourth decimal is cut off and the rest of the typed text is kept.
    EXPECT_EQ(display.Filter(1073, "1.2345"), "1.234");
    EXPECT_EQ(drive->state.value1034, 1) << "typing reaches the drive state only on OK";
    EXPECT_EQ(g.Apply(), -1);
    EXPECT_EQ(drive->state.value1034, 3);
}

TEST_F(Pages10, TransmitSendsTheBitsAsANumberAndGatesTheSources) {
    Link(Fw(1.20f));
    GroupCore& g = Group(10);
    for (auto [control, bit] : {std::pair{1004, 1}, {1005, 0}, {1006, 1}, {1007, 1}})
        g.Page(0).Values().SetSelection(control, bit);
    // Value 5 is refused from the row cases' 1.19 on, so at 1.20 the whole transmit has to stop
    // with the bits unsent.
    g.Page(0).Values().SetSelection(1002, 5);
    Transmit();
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrValueRetained, {"10-00", "5"})});
    EXPECT_TRUE(Writes().empty());
    // Only the source is put right. The bits set before the refused transmit are still on the page
    // and go out with the second one.
    g.Page(0).Values().SetSelection(1002, 1);
    Transmit();
    EXPECT_EQ(MessagesButUnwritten().back(), Text(kStrWritten));
    // Row 3 is 10-03: the digits 1011 stay on the page and 8 + 2 + 1 = 11 reaches the drive.
    EXPECT_EQ(g.Page(0).m_strSent[3], "1011");
    EXPECT_EQ(drive->sim.GetRegister(0x0A03), 11);
}

}  // namespace
