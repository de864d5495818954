// The pages and group routines of groups 14, 15, 18, 20 and 21 without a
// single-row write: where each row binds in the project, what groups 14 and
// 15 show and commit, the signed filters, and the group transmits.
#include "pages_test_support.h"

namespace {

// These tables feed the binding test below, which walks every row of each one. A table entered
// here is checked against the project's parameter list without further code, and the order carries
// no meaning.
const PageTable* const kPages14To21[] = {
    &kPara14Page1, &kPara14Page2, &kPara14Page3, &kPara14Page4, &kPara14Page5, &kPara15Page1, &kPara15Page2,
    &kPara15Page3, &kPara15Page4, &kPara16Page1, &kPara16Page2, &kPara16Page3, &kPara16Page4, &kPara17Page1,
    &kPara17Page2, &kPara18Page1, &kPara20Page1, &kPara20Page2, &kPara21Page1, &kPara23Page1, &kPara23Page2,
    &kPara23Page3, &kPara23Page4, &kPara23Page5, &kPara23Page6, &kPara23Page7,
};

// Fixture for tests that drive a page or a whole group directly. Its Group() takes the project's
// group index, as the document's change marks do, while drive->Group() takes the printed group
// number. The two agree up to 18 and part after it, since no group 19 exists: index 19 is group
// 20, index 23 is group 24.
class Pages14To21 : public PagesFixture {
protected:
    // Each test starts on a linked drive with the default setup. A test that needs another
    // firmware or control mode calls Link again with its own DriveSetup, and must fetch its pages
    // and groups after that call.
    void SetUp() override { Link(); }
    // Picks the logged requests that begin with W or S and keeps their order. Reads are left out
    // on purpose: a transmit may read the drive before it refuses, and still has to count as
    // having written nothing.
    std::vector<std::string> WriteRequests() const {
        std::vector<std::string> out;
        for (const std::string& request : drive->Requests()) {
            if (request[0] == 'W' || request[0] == 'S') out.push_back(request);
        }
        return out;
    }
    // Empties the log and the messages first, so that what a test checks afterwards belongs to
    // this transmit alone, even when it sends the same group several times. It hides the Transmit
    // without arguments that other page tests call.
    void Transmit(GroupCore& g) {
        drive->ClearLog();
        Messages().clear();
        g.Transmit();
    }
};

// A row finds its entry by position, so a table that starts one entry off would still show
// plausible values. Comparing the label with the row's own code catches that shift.
TEST_F(Pages14To21, EveryRowShowsItsOwnParameterOfTheShippedList) {
    for (const PageTable* table : kPages14To21) {
        ParaPageCore& page = Page(*table);
        // -1 means that no row lacks its entry; the table's name is printed because the loop would
        // otherwise hide which one failed.
        EXPECT_EQ(page.MissingEntry(), -1) << table->name;
        for (int row = 0; row < page.RowCount(); ++row)
            EXPECT_EQ(page.LabelOf(row), page.CodeOf(row)) << table->name << " row " << row;
    }
}

// Follows one stored text through a page: shown on opening, checked by Exchange, written back by
// Commit. A committed row is marked as changed when its text differs from the stored one, even if
// the number is the same: "0012" comes back as "12" and is marked, "12" is not.
TEST_F(Pages14To21, EditOnlyAndDisplayOnlyPagesShowAndCommit) {
    struct Case {
        const PageTable* page;
        int row;
        const char* stored;
        // Null where the row's shown text is not compared.
        const char* shown;
        bool exchanges;
        // Null where Exchange refuses, because Commit is then not reached.
        const char* committed;
        bool flagged;
    };
    const Case cases[] = {
        {&kPara14Page1, 0, "12.7", "12", true, "12", true},
        {&kPara14Page1, 1, "", "0", true, "0", true},
        {&kPara14Page1, 2, "0012", "12", true, "12", true},
        {&kPara14Page1, 3, "12", "12", true, "12", false},
        // A negative value shows as it stands and fails its range.
        {&kPara14Page1, 4, "-5", "-5", false, nullptr, false},
        {&kPara14Page1, 5, "12000", "12000", false, nullptr, false},
        {&kPara14Page5, 1, "0", "0", false, nullptr, false},
        // What the drive reported is shown, never rewritten or refused.
        {&kPara15Page1, 0, "7.5", "7", true, "7.5", false},
        {&kPara15Page1, 1, "12000", "12000", true, "12000", false},
        {&kPara15Page4, 2, "-3", "-3", true, "-3", false},
        // The tuning result too; the motor data beside it is committed.
        {&kPara17Page2, 0, "7.5", nullptr, true, "7.5", false},
        {&kPara17Page2, 1, "7.5", "7.5", true, "7.5", false},
        {&kPara17Page2, 2, "7.5", "7.50", true, "7.50", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.page->name << " row " << c.row << " " << c.stored);
        const int groupIndex = c.page->groupIndex;
        // Rows count from 0 on their page, entries from 0 in the group, so the page's first row
        // has to be added.
        const int entry = c.page->firstRow + c.row;
        drive->Group(groupIndex).entries[size_t(entry)].setValue = c.stored;
        // The mark is cleared beforehand so that a mark found at the end can come from nothing but
        // Commit.
        drive->document->SetParamChanged(groupIndex, entry, false);
        ParaPageCore& page = Page(*c.page);
        if (c.shown) {
            EXPECT_EQ(page.Values().Text(page.Row(c.row).Control()), c.shown);
        }
        Messages().clear();
        EXPECT_EQ(page.Exchange(), c.exchanges);
        // A refusal must tell the user something and a pass must stay silent, so the two results
        // are opposites of one flag.
        EXPECT_EQ(Messages().empty(), c.exchanges);
        // Needed for more than speed: c.committed is null in these cases, and comparing a
        // std::string with a null pointer is undefined.
        if (!c.exchanges) continue;
        page.Commit();
        EXPECT_EQ(drive->Group(groupIndex).entries[size_t(entry)].setValue, c.committed);
        EXPECT_EQ(drive->document->IsParamChanged(groupIndex, entry), c.flagged);
    }
}

// The answer depends on the link: a connected drive gets "not written here", a disconnected one
// "not connected". The monitor rows of group 12 differ, as they give the first answer even without
// a link.
TEST_F(Pages14To21, RowsOfGroups14And15AnswerWithoutTouchingTheDrive) {
    for (const PageTable* table : {&kPara14Page3, &kPara15Page2}) {
        ParaPageCore& page = Page(*table);
        Press(page, 0);
        EXPECT_TRUE(drive->Requests().empty()) << table->name;
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrNotWrittenHere)});
        drive->state.connected = false;
        Messages().clear();
        Press(page, 0);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrNotConnected)});
        // The next table in the loop expects the connected answer first, so the state has to be
        // put back.
        drive->state.connected = true;
    }
}

// The refusal is a single message for the whole group, and no page's values come into it.
TEST_F(Pages14To21, Groups14And15AreNeverTransmitted) {
    for (int groupIndex : {14, 15}) {
        GroupCore& g = Group(groupIndex);
        Transmit(g);
        EXPECT_TRUE(WriteRequests().empty()) << groupIndex;
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrGroupNotWritable)});
    }
}

// 70000 does not fit a 16-bit register, yet Apply returns -1, meaning that no page stopped it. The
// text stays as reported and gets no change mark.
TEST_F(Pages14To21, OkOfGroup15PassesWhateverTheDriveReported) {
    drive->Group(15).entries[3].setValue = "70000";
    GroupCore& g = Group(15, 3);
    EXPECT_EQ(g.Apply(), -1);
    EXPECT_EQ(drive->Group(15).entries[3].setValue, "70000");
    EXPECT_FALSE(drive->document->IsParamChanged(15, 3));
}

// Apply returns the index of the page that failed, or -1 when all passed and the values reached
// the project.
TEST_F(Pages14To21, OkOfGroup14StopsAtThePageThatFailsItsRange) {
    GroupCore& g = Group(14, 47);
    // Open returns the zero-based tab that holds the entry, here the fifth page, which is the
    // index Page() takes below.
    EXPECT_EQ(g.Open(47), 4);
    g.Page(4).Values().SetText(1078, "0");  // 14-47 takes 1 to 65535
    EXPECT_EQ(g.Apply(), 4);
    g.Page(4).Values().SetText(1078, "9");
    EXPECT_EQ(g.Apply(), -1);
    EXPECT_EQ(drive->Group(14).entries[47].setValue, "9");
}

// A transmit whose writer has nothing for the drive's control mode is refused, naming it.
TEST_F(Pages14To21, TransmitsRefuseAControlModeTheirWriterLacks) {
    struct Case {
        int controlMode;
        int groupIndex;
        const char* group;
        const char* mode;
    };
    // The index and the printed number are both listed because they differ from group 20 on: index
    // 19 must be reported as "20" and index 20 as "21".
    const Case cases[] = {{5, 18, "18", "5"}, {0, 19, "20", "0"}, {0, 20, "21", "0"}, {3, 18, "18", "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << c.group << " mode " << c.controlMode);
        DriveSetup setup;
        setup.controlMode = c.controlMode;
        Link(setup);
        GroupCore& g = Group(c.groupIndex);
        Transmit(g);
        EXPECT_TRUE(WriteRequests().empty());
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrGroupNotInMode, {c.group, c.mode})});
    }
}

// Registers are named by printed group and parameter: 0x1412 is 20-18, as 0x14 is 20 and 0x12 is
// 18. Negative numbers go out as 16-bit two's complement after scaling by the row's decimals.
TEST_F(Pages14To21, TransmitOfGroups18To21WritesWhatThePagesHold) {
    DriveSetup slv;
    slv.controlMode = 2;
    Link(slv);
    GroupCore& g18 = Group(18);
    g18.Page(0).Values().SetText(1072, "-1");
    Transmit(g18);
    EXPECT_EQ(Messages().back(), Text(kStrWritten));
    // Two decimals make -1 into -100, and 65536 - 100 = 65436 = 0xFF9C.
    EXPECT_EQ(drive->sim.GetRegister(0x1201), 0xFF9C);
    EXPECT_EQ(g18.Page(0).m_strSent[1], "-1.00");

    GroupCore& g20 = Group(19);
    g20.Page(1).Values().SetText(1077, "-10");
    g20.Page(1).Values().SetText(1074, "12.3");
    Transmit(g20);
    EXPECT_EQ(Messages().back(), Text(kStrWritten));
    // This row has no decimals, so -10 is sent as 65526 = 0xFFF6; the next one has one decimal and
    // turns 12.3 into 123.
    EXPECT_EQ(drive->sim.GetRegister(0x1412), 0xFFF6);
    EXPECT_EQ(drive->sim.GetRegister(0x140F), 123);

    GroupCore& g21 = Group(20);
    g21.Page(0).Values().SetText(1073, "77");
    // The mark is set by project index, 20 for group 21, and the finished transmit has to take it
    // away.
    drive->document->SetParamChanged(20, 2);
    Transmit(g21);
    EXPECT_EQ(Messages().back(), Text(kStrWritten));
    EXPECT_EQ(drive->sim.GetRegister(0x1507), 77);
    EXPECT_FALSE(drive->document->IsParamChanged(20, 2));
}

// Both bad values sit on the second page. An empty write log shows that the first page was not
// already sent when the second one failed, which would leave the drive with half a group.
TEST_F(Pages14To21, TransmitOfGroup20ChecksBothPagesFirst) {
    DriveSetup slv;
    slv.controlMode = 2;
    Link(slv);
    GroupCore& g = Group(19);
    g.Page(1).Values().SetText(1076, "2.51");  // 20-17 above 2.50
    Transmit(g);
    EXPECT_TRUE(WriteRequests().empty());
    EXPECT_EQ(Messages().back(), Text(kStrOutOfRangeOf, {"20-17", "0.00~2.50"}));
    // Back to the upper bound itself, so that the 0 in 20-13 is the one value left to refuse.
    g.Page(1).Values().SetText(1076, "2.50");
    g.Page(1).Values().SetText(1072, "0");  // 20-13 takes 1 to 1000
    Transmit(g);
    EXPECT_TRUE(WriteRequests().empty());
    EXPECT_EQ(Messages().back(), Text(kStrWholeNumberRange, {"20-13", "1~1000"}));
}

// Filter corrects the page's fields while the user types, so the test reads the fields back
// instead of using its return value. Some corrections are silent and others come with a message.
TEST_F(Pages14To21, DateAndTimeFieldsKeepTheirBoundsAsTyped) {
    struct Case {
        const char* date;  // the project's 16-11 before
        int control;       // 1071 year, 1072 month, 1073 day, 1074 hour
        const char* typed;
        const char* fields;  // year.month.day or hour:minute after the change
        bool message;
    };
    // An impossible day is mended in two ways. Changing the year cuts 29 February to 28, while
    // changing the month to April sends day 31 back to 1, not to 30. A refused year or month
    // leaves the old date whole.
    const Case cases[] = {
        {"12.02.29", 1071, "13", "13.2.28", false},  // no 29 February in 2013
        {"12.02.29", 1071, "16", "16.2.29", false},
        {"12.01.31", 1072, "4", "12.4.1", false},  // 31 April: the day starts over
        {"12.01.31", 1072, "13", "12.1.31", true},
        {"12.01.15", 1073, "0", "12.1.1", false},
        {"12.04.15", 1073, "31", "12.4.1", false},
        {"12.04.15", 1071, "100", "12.4.15", false},
        {"12.04.15", 1073, "", "12.4.15", true},
        {"12.04.15", 1074, "24", "0:0", true},  // 16-12 was 00:00
        {"12.04.15", 1074, "x", "0:0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.date << " " << c.control << " " << c.typed);
        drive->Group(16).entries[11].setValue = c.date;
        drive->Group(16).entries[12].setValue = "00:00";
        ParaPageCore& page = Page(kPara16Page2);
        // Declared inside the loop so that it starts empty; text in it afterwards means that this
        // change was reported.
        std::string message;
        page.Filter(c.control, c.typed, &message);
        const PageValues& v = page.Values();
        // The fields hold plain numbers without leading zeros, so "12.01.15" is compared as
        // "12.1.15" and 00:00 as "0:0".
        const std::string fields = c.control == 1074 ? v.Text(1074) + ":" + v.Text(1075)
                                                     : v.Text(1071) + "." + v.Text(1072) + "." + v.Text(1073);
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(!message.empty(), c.message) << message;
    }
}

// The fields drop leading zeros and Commit puts them back. "12.1.01" therefore becomes "12.01.01"
// and is marked as changed, while "08:30" passes through 8 and 30 and returns as the same text,
// unmarked.
TEST_F(Pages14To21, ClockRowsCommitTheirTextsAndRefuseBadFields) {
    drive->Group(16).entries[11].setValue = "12.1.01";
    drive->Group(16).entries[12].setValue = "08:30";
    ParaPageCore& page = Page(kPara16Page2);
    EXPECT_EQ(page.Values().Text(1074), "8");
    EXPECT_EQ(page.Values().Text(1075), "30");
    page.Commit();
    EXPECT_EQ(drive->Group(16).entries[11].setValue, "12.01.01");
    EXPECT_TRUE(drive->document->IsParamChanged(16, 11));
    EXPECT_EQ(drive->Group(16).entries[12].setValue, "08:30");
    EXPECT_FALSE(drive->document->IsParamChanged(16, 12));
    page.Values().SetText(1075, "60");
    Messages().clear();
    EXPECT_FALSE(page.Exchange());
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWholeNumberRange, {"16-12", "0~59"})});
    // With the minute valid again, the year 11 gets through Exchange and is stopped by
    // CheckValues: the two calls check different things, and a caller needs both.
    page.Values().SetText(1075, "59");
    page.Values().SetText(1071, "11");
    EXPECT_TRUE(page.Exchange());
    EXPECT_FALSE(page.CheckValues()) << "the year lies in 12..99";
}

TEST_F(Pages14To21, DisplayItemCaptionsShowTheBoundsInForce) {
    // Captions reads the firmware at each call, so the page built here shows the new bounds below
    // without being made again.
    drive->state.firmware = 1.31f;
    ParaPageCore& page = Page(kPara16Page1);
    EXPECT_EQ(page.Captions().front(), (std::pair<int, std::string>{1019, "5~76"}));
    drive->state.firmware = 1.5f;
    EXPECT_EQ(page.Captions().front().second, "5~79");
    // 78 lies above the first caption's bound and within the second's.
    page.Values().SetText(1071, "78");
    EXPECT_TRUE(page.CheckValues()) << "OK takes every display item";
}

TEST_F(Pages14To21, TransmitOfGroup16SendsNumbersAndKeepsTheTexts) {
    GroupCore& g = Group(16);
    g.Page(1).Values().SetText(1071, "12");
    g.Page(1).Values().SetText(1072, "1");
    g.Page(1).Values().SetText(1073, "1");
    g.Page(1).Values().SetText(1074, "7");
    g.Page(1).Values().SetText(1075, "5");
    g.Page(1).Values().SetSelection(1004, 6);
    for (int control : {1009, 1024}) g.Page(3).Values().SetSelection(control, 0);
    for (int control : {1023, 1025}) g.Page(3).Values().SetSelection(control, 1);
    Transmit(g);
    EXPECT_EQ(MessagesButUnwritten().back(), Text(kStrWritten));
    // The date is packed into one word as year * 512 + month * 32 + day: 12 * 512 + 32 + 1 = 6177.
    EXPECT_EQ(drive->sim.GetRegister(0x100B), 6177);
    // The time goes out in minutes since midnight: 7 * 60 + 5 = 425.
    EXPECT_EQ(drive->sim.GetRegister(0x100C), 425);
    // List item 6 is sent as 7, because the drive counts from 1. By the same rule a list without a
    // selection, -1, would turn into 0.
    EXPECT_EQ(drive->sim.GetRegister(0x1010), 7);
    // The four switches are kept as the text "0101" and sent as the binary number it spells, 5.
    EXPECT_EQ(drive->sim.GetRegister(0x1025), 5);
    EXPECT_EQ(g.Page(1).m_strSent[1], "12.01.01");
    EXPECT_EQ(g.Page(1).m_strSent[2], "07:05");
    EXPECT_EQ(g.Page(3).m_strSent[7], "0101");

    // A weekday without a selection is never sent as 0.
    g.Page(2).Values().SetSelection(1002, -1);
    Transmit(g);
    EXPECT_TRUE(WriteRequests().empty());
    EXPECT_EQ(Messages().back(), Text(kStrNoSelection, {"16-20"}));
}

// One list item that the firmware does not know stops the whole transmit; the message names the
// row and the item.
TEST_F(Pages14To21, TransmitOfGroup16RefusesUnitsTheFirmwareLacks) {
    DriveSetup at130;
    at130.firmware = 1.30f;
    Link(at130);
    GroupCore& g = Group(16);
    g.Page(0).Values().SetSelection(1002, 22);
    Transmit(g);
    EXPECT_TRUE(WriteRequests().empty());
    EXPECT_EQ(Messages().back(), Text(kStrValueRetained, {"16-04", "22"}));
}

TEST_F(Pages14To21, MotorCaptionsFollowTheModelAndFirmware) {
    drive->state.firmware = 1.44f;
    ParaPageCore& page = Page(kPara17Page1);
    using Captions = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(page.Captions(), (Captions{{1019, "50.0~240.0"}, {1021, "10.0~400.0"}, {1020, "50~240"}}));
    drive->state.frame.modelCode = 57;
    drive->state.firmware = 1.5f;
    EXPECT_EQ(page.Captions(), (Captions{{1019, "100.0~480.0"}, {1021, "4.8~400.0"}, {1020, "100~480"}}));
    // A model of neither class: OK does not check 17-03 and 17-08.
    drive->state.frame.modelCode = 20;
    // 900 lies above the upper bound of both model classes, 240 and 480, so passing shows that the
    // check is off and not merely wider.
    page.Values().SetText(1073, "900.0");
    page.Values().SetText(1076, "900");
    EXPECT_TRUE(page.CheckValues());
}

// Each case changes one field and expects either a finished transmit or one refusal with an empty
// write log.
TEST_F(Pages14To21, TransmitOfGroup17ChecksBothPagesAndItsGates) {
    struct Case {
        std::string name;
        float firmware;
        int controlMode;
        int tab;
        int control;
        const char* text;  // typed, or the item of a list
        std::string message;
    };
    // The lower frequency bound drops from 10.0 to 4.8 between firmware 1.49 and 1.493, so
    // versions must be compared to three decimals. In the poles case "4" is a list item, and the
    // message reports the value it stands for, 10.
    const Case cases[] = {
        {"frequency at 1.49", 1.49f, 2, 0, 1074, "4.8", Text(kStrRangeOfVersion, {"17-04", "10.0~400.0"})},
        {"frequency at 1.493", 1.493f, 2, 0, 1074, "4.8", Text(kStrWritten)},
        {"poles at 1.29", 1.29f, 0, 0, 1003, "4", Text(kStrValueRetained, {"17-06", "10"})},
        {"page 2 checked", 1.44f, 2, 1, 1071, "16.0", Text(kStrOutOfRangeOf, {"17-12", "0.1~15.0"})},
        {"pmslv", 1.44f, 5, 0, 1071, "1.00", Text(kStrGroupNotInMode, {"17", "5"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveSetup setup;
        setup.firmware = c.firmware;
        setup.controlMode = c.controlMode;
        Link(setup);
        GroupCore& g = Group(17);
        ParaPageCore& page = g.Page(c.tab);
        // The table's row kind decides how the case's text is entered: as an item number for a
        // list, as typed text for the rest.
        if (page.Row(page.RowOfControl(c.control)).kind == ControlKind::Combo) {
            page.Values().SetSelection(c.control, AtoiLike(c.text));
        } else {
            page.Values().SetText(c.control, c.text);
        }
        Transmit(g);
        EXPECT_EQ(WriteRequests().empty(), c.message != Text(kStrWritten));
        EXPECT_EQ(Messages().back(), c.message);
    }
}

// The page is made anew before each check, after the drive's register 13-12 or the link has
// changed. The last step leaves 8 in the register, so it is the missing link that closes the list.
TEST_F(Pages14To21, ThePumpModeOpensOnlyWhenTheDriveAllowsIt) {
    EXPECT_EQ(Page(kPara24Page1).Values().Enabled(1002), false);
    drive->sim.SetRegister(0x0D0C, 8);
    EXPECT_EQ(Page(kPara24Page1).Values().Enabled(1002), true);
    drive->state.connected = false;
    EXPECT_EQ(Page(kPara24Page1).Values().Enabled(1002), false);
}

// Each digit of the stored text belongs to one list, from left to right in the order of the
// control numbers, so "0110" gives 0, 1, 1, 0. Writing row 1 joins its four lists the same way.
TEST_F(Pages14To21, RelayRowsKeepTheirDigits) {
    drive->Group(24).entries[2].setValue = "0110";
    ParaPageCore& page = Page(kPara24Page1);
    EXPECT_EQ(page.Values().Selection(1007), 0);
    EXPECT_EQ(page.Values().Selection(1009), 1);
    EXPECT_EQ(page.Values().Selection(1023), 1);
    EXPECT_EQ(page.Values().Selection(1024), 0);
    for (int control : {1003, 1005}) page.Values().SetSelection(control, 1);
    for (int control : {1004, 1006}) page.Values().SetSelection(control, 0);
    Press(page, 1);
    EXPECT_EQ(page.m_strSent[1], "1010");
    EXPECT_EQ(drive->Group(24).entries[1].setValue, "1010");
}

// The number of decimals comes from the drive's 10-34, register 0x0A22, at each transmit. The test
// changes that register between transmits without linking again, and the scaling and bounds must
// follow.
TEST_F(Pages14To21, TransmitOfGroup24TakesTheDecimalsTheDriveHoldsNow) {
    DriveSetup at151;
    at151.firmware = 1.51f;
    Link(at151);
    drive->sim.SetRegister(0x0A22, 2);
    GroupCore& g = Group(23);
    for (int control : {1003, 1005}) g.Page(0).Values().SetSelection(control, 1);
    for (int control : {1004, 1006}) g.Page(0).Values().SetSelection(control, 0);
    g.Page(1).Values().SetText(1071, "1.5");
    Transmit(g);
    EXPECT_EQ(MessagesButUnwritten().back(), Text(kStrWritten));
    EXPECT_EQ(drive->sim.GetRegister(0x1801), 10);
    // With two decimals 1.5 becomes the text "1.50" and the number 150; the relay digits "1010"
    // above go out as binary, 10.
    EXPECT_EQ(drive->sim.GetRegister(0x180B), 150);
    EXPECT_EQ(g.Page(1).m_strSent[1], "1.50");
    EXPECT_EQ(g.Page(0).m_strSent[1], "1010");

    drive->sim.SetRegister(0x0A22, 5);
    Transmit(g);
    EXPECT_TRUE(WriteRequests().empty());
    EXPECT_EQ(Messages().back(), Text(kStrValueRetained, {"10-34", "5"}));

    drive->sim.SetRegister(0x0A22, 1);
    // With one decimal the upper bound reads 1000.0, so 1000.1 is a single step too high.
    g.Page(1).Values().SetText(1074, "1000.1");
    Transmit(g);
    EXPECT_TRUE(WriteRequests().empty());
    EXPECT_EQ(Messages().back(), Text(kStrOutOfRangeOf, {"24-14", "0.0~1000.0"}));
}

TEST_F(Pages14To21, TransmitOfGroup22TakesThePageBands) {
    struct Case {
        float firmware;
        int tab;
        int control;
        const char* text;
        std::string message;
    };
    // Each text is chosen just past a bound or between two firmwares' bands. 40.000 is refused at
    // 1.40, where the limit 32.767 is the largest signed 16-bit number in thousandths, and is
    // accepted at 1.404.
    const Case cases[] = {
        {1.45f, 0, 1075, "30001", Text(kStrRangeOfVersion, {"22-04", "1~30000"})},
        {1.51f, 0, 1075, "60001", Text(kStrRangeOfVersion, {"22-04", "6~60000"})},
        {1.30f, 1, 1073, "20", Text(kStrRangeOfVersion, {"22-13", "4~16"})},
        {1.40f, 1, 1075, "40.000", Text(kStrRangeOfVersion, {"22-15", "0.001~32.767"})},
        {1.404f, 1, 1075, "40.000", Text(kStrWritten)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.firmware << " " << c.control << " " << c.text);
        DriveSetup setup;
        setup.firmware = c.firmware;
        setup.controlMode = 5;
        Link(setup);
        GroupCore& g = Group(21);
        g.Page(c.tab).Values().SetText(c.control, c.text);
        Transmit(g);
        EXPECT_EQ(WriteRequests().empty(), c.message != Text(kStrWritten));
        EXPECT_EQ(MessagesButUnwritten().back(), c.message);
    }
}

// The name is looked up by the whole part of the stored value, so "11.7" gets the name of 11. A
// number without a name, such as 13, gives an empty description and not a missing one.
TEST_F(Pages14To21, TheTuningResultIsNamedBesideItsValue) {
    const std::pair<const char*, std::string> cases[] = {{"5", "Circuit tuning time out."},
                                                         {"0", "No Error"},
                                                         {"13", ""},
                                                         {"11.7", "Stator Resistance Measurement Timeout"}};
    for (const auto& [stored, name] : cases) {
        drive->Group(22).entries[19].setValue = stored;
        ParaPageCore& page = Page(kPara22Page2);
        EXPECT_EQ(page.Descriptions(), (std::vector<std::pair<int, std::string>>{{1062, name}})) << stored;
        page.Commit();
        EXPECT_EQ(drive->Group(22).entries[19].setValue, stored) << "only shown";
    }
}

}  // namespace
