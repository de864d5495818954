// The communication pages of group 09 against the simulated drive: the link
// settings are only shown, the other rows are written one by one or by the
// group's transmit, which takes both pages.
#include "q730/pages/page_tables_05_13.h"
#include "row_cases.h"

namespace {

const RowCase kRowCases09[] = {
    {"protocol_0901_shown_only", {}, &kPara09Page1, 1, Nothing(), "", Msg(kStrNotWrittenHere)},
    {"fault_time_0906", {}, &kPara09Page1, 6, Type(1072, "25.5"), Frame(0x0906, 255), {}},
    {"fault_time_0906_too_long", {}, &kPara09Page1, 6, Type(1072, "25.6"), "", Msg(kStrOutOfRange)},
    {"fault_action_0907", Fw(1.42f), &kPara09Page1, 7, Choose(1007, 3), Frame(0x0907, 3), {}},
    {"delay_0909_too_short", {}, &kPara09Page1, 9, Type(1074, "4"), "", Msg(kStrOutOfRange)},
    {"delay_0909", {}, &kPara09Page1, 9, Type(1074, "65"), Frame(0x0909, 65), {}},
    {"bacnet_0910", {}, &kPara09Page2, 0, Type(1071, "254"), Frame(0x090A, 254), {}},
    {"bacnet_0910_running",
     {},
     &kPara09Page2,
     0,
     Both(Type(1071, "12"), Register(0x2520, 1)),
     "",
     Msg(kStrDriveRunning)},
};

INSTANTIATE_TEST_SUITE_P(Q730Pages09, RowWrites, ::testing::ValuesIn(kRowCases09), CaseName());

class Pages09 : public PagesFixture {};

TEST_F(Pages09, LinkSettingsAnswerWithoutALinkAndNeverBlockOk) {
    Link();
    drive->Group(9).entries[0].setValue = "0";  // outside 1~31, and only shown
    drive->state.connected = false;
    ParaPageCore& page = Page(kPara09Page1);
    Press(page, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrNotWrittenHere)});
    GroupCore& g = Group(9);
    EXPECT_EQ(g.Apply(), -1);
    EXPECT_EQ(drive->Group(9).entries[0].setValue, "0");
    EXPECT_FALSE(drive->document->IsParamChanged(9, 0));
}

TEST_F(Pages09, TransmitTakesBothPagesAndChecksThem) {
    Link();
    GroupCore& g = Group(9);
    g.Page(0).Values().SetText(1072, "1.5");
    g.Page(1).Values().SetText(1071, "77");
    Transmit();
    EXPECT_EQ(Messages().back(), Text(kStrWritten));
    EXPECT_EQ(drive->sim.GetRegister(0x0906), 15);
    EXPECT_EQ(drive->sim.GetRegister(0x090A), 77);
    // A value the second page's exchange refuses stops the transmit on that tab.
    g.Page(1).Values().SetText(1071, "300");
    drive->ClearLog();
    EXPECT_EQ(g.Transmit(), 1);
    EXPECT_TRUE(Writes().empty());
}

}  // namespace
