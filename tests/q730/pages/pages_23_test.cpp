// Group 23 without a single-row write: the pages following the 23-20 list
// while the dialog is open, the choice reaching the drive state only with
// OK, and the transmit's gathered percentages and firmware gates.
#include <functional>

#include "pages_test_support.h"

namespace {

class Pages23 : public PagesFixture {
protected:
    void SetUp() override { Link(); }
    // Only tab 2 is told of the choice; the ticks then give tabs 0 to 3 their turn to take over
    // the bounds that go with it.
    void Choose2320(GroupCore& g, int item) {
        g.Page(2).Values().SetSelection(1002, item);
        g.Page(2).SelectionChanged(1002);
        for (int tab = 0; tab < 4; ++tab) g.Page(tab).Tick();
    }
    static std::string Caption(ParaPageCore& page, int id) {
        for (const auto& [control, text] : page.Captions()) {
            if (control == id) return text;
        }
        return "(none)";
    }
    // The position is an index into the entries, not the parameter number: 23-09 is at 9 and 23-20
    // at 20, but 23-24 is at 23 and 23-39 at 36. Returned by reference, so tests seed entries
    // through it too.
    std::string& Stored(int position) { return drive->Group(23).entries[size_t(position)].setValue; }
};

TEST_F(Pages23, OtherPagesFollowThePercentageChoiceBeforeOk) {
    Stored(9) = "650.00";  // 23-09
    Stored(12) = "25.50";  // 23-12
    Stored(23) = "65.00";  // 23-24
    Stored(31) = "12.50";  // 23-34
    Stored(35) = "0.005";  // 23-38
    Stored(36) = "250";    // 23-39
    // The entries are seeded before this call because Group() opens the pages. Index 22 is the
    // group that the drive side calls 23.
    GroupCore& g = Group(22, 20);
    EXPECT_EQ(Caption(g.Page(0), 1019), "0.01~650.00");
    Choose2320(g, 1);
    struct Expected {
        int tab;
        int control;
        const char* text;
        int captionId;
        const char* caption;
    };
    // Going to percentages cuts the decimals and then brings the number into the new bounds: 25.50
    // becomes 25 and 12.50 becomes 12, 650.00 falls to 100, 65.00 to 10, and 0.005 rises to 1.
    const Expected percentages[] = {
        {0, 1076, "100", 1019, "1~100"}, {1, 1073, "25", 1020, "0~100"}, {2, 1072, "10", 1020, "0~10"},
        {3, 1071, "12", 1019, "1~100"},  {3, 1073, "1", 1020, "1~10"},   {3, 1074, "100", 1021, "1~100"},
    };
    for (const Expected& e : percentages) {
        SCOPED_TRACE(e.control);
        EXPECT_EQ(g.Page(e.tab).Values().Text(e.control), e.text);
        EXPECT_EQ(Caption(g.Page(e.tab), e.captionId), e.caption);
    }
    EXPECT_EQ(drive->state.value2320, 0) << "the drive state waits for OK";

    // Back to pressures: the bounds return, the whole numbers stay until edited.
    Choose2320(g, 0);
    EXPECT_EQ(Caption(g.Page(0), 1019), "0.01~650.00");
    EXPECT_EQ(Caption(g.Page(3), 1020), "0.01~65.00");
    EXPECT_EQ(g.Page(0).Values().Text(1076), "100");

    Choose2320(g, 1);
    EXPECT_EQ(g.Apply(), -1);
    EXPECT_EQ(drive->state.value2320, 1);
    EXPECT_EQ(Stored(20), "1");
    EXPECT_EQ(Stored(9), "100");
    // 23-09 was never typed into, yet its converted 100 has replaced the stored 650.00 and counts
    // as a change.
    EXPECT_TRUE(drive->document->IsParamChanged(22, 9));
}

// A written 23-20 is what the drive holds from then on, OK or not.
TEST_F(Pages23, AWrittenChoiceBecomesTheDriveStates) {
    GroupCore& g = Group(22, 20);
    g.Page(2).Values().SetSelection(1002, 1);
    Press(g.Page(2), 0);
    EXPECT_EQ(Messages().back(), Text(kStrWritten));
    EXPECT_EQ(drive->state.value2320, 1);
    EXPECT_EQ(Stored(20), "1");
}

TEST_F(Pages23, PercentageEditsTakeDigitsOnlyAndCheckTheirWholeNumber) {
    GroupCore& g = Group(22);
    ParaPageCore& page = g.Page(0);
    page.Values().SetText(1076, "12");
    EXPECT_EQ(page.Filter(1076, "12."), "12.") << "a pressure takes a point";
    Choose2320(g, 1);
    page.Values().SetText(1076, "12");
    // Filter gets the text an edit would hold after a key and returns the text it may keep. A
    // refused text gives back the one in Values(), here 12: a percentage takes no point, and 101
    // is above 100.
    EXPECT_EQ(page.Filter(1076, "12."), "12");
    EXPECT_EQ(page.Filter(1076, "101"), "12");
    // SetText goes past Filter, so the low end is left to CheckValues: 0 is refused and 7 passes.
    page.Values().SetText(1076, "0");
    EXPECT_FALSE(page.CheckValues()) << "23-09 takes 1 to 100";
    page.Values().SetText(1076, "7");
    EXPECT_TRUE(page.CheckValues());
}

TEST_F(Pages23, StartRowsOpenTheirTabs) {
    for (const auto& [row, tab] : {std::pair{0, 0}, {13, 1}, {29, 2}, {55, 5}, {64, 6}, {75, 6}}) {
        GroupCore& g = Group(22, row);
        // Group() has already opened the group at this row; it is opened again for the return
        // value, the tab that holds the row.
        EXPECT_EQ(g.Open(row), tab) << row;
    }
}

TEST_F(Pages23, TransmitSendsPercentagesInTheFormTheDriveReads) {
    struct Case {
        float firmware;
        int choice;
        const char* typed;
        uint16_t sent;
        const char* remembered;
    };
    // As a pressure 23-09 goes out in hundredths, 12.70 as 1270. As a percentage, firmware 1.503
    // gets the whole number, 12.7 cut to 12, while 1.45 still gets hundredths, 12 as 1200.
    const Case cases[] = {
        {1.503f, 1, "12.7", 12, "12"},
        {1.503f, 0, "12.7", 1270, "12.70"},
        {1.45f, 1, "12", 1200, "12.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.firmware << " choice " << c.choice);
        DriveSetup setup;
        setup.firmware = c.firmware;
        Link(setup);
        GroupCore& g = Group(22);
        Choose2320(g, c.choice);
        g.Page(0).Values().SetText(1076, c.typed);
        Transmit();
        EXPECT_EQ(MessagesButUnwritten().back(), Text(kStrWritten));
        // The high byte of the address is the group and the low byte the parameter: 0x17 is 23 and
        // 0x09 is 9.
        EXPECT_EQ(drive->sim.GetRegister(0x1709), c.sent);
        EXPECT_EQ(g.Page(0).m_strSent[9], c.remembered);
    }
}

TEST_F(Pages23, TransmitRefusesWhatOlderFirmwareOrTheModeLacks) {
    struct Case {
        float firmware;
        int variant;
        int controlMode;
        std::function<void(GroupCore&)> arrange;
        std::string message;
    };
    auto type = [](int tab, int control, const char* text) {
        return [=](GroupCore& g) { g.Page(tab).Values().SetText(control, text); };
    };
    auto choose = [](int tab, int control, int item) {
        return [=](GroupCore& g) { g.Page(tab).Values().SetSelection(control, item); };
    };
    // Some rows come in pairs around a gate: 25.51 for 23-02 is refused at 1.31 and written at
    // 1.32. Text() can run here because SetUp has linked a drive, which loads the strings.
    const Case cases[] = {
        {1.31f, 0, 0, type(0, 1071, "25.51"), Text(kStrRangeOfVersion, {"23-02", "0.10~25.50"})},
        {1.32f, 0, 0, type(0, 1071, "25.51"), Text(kStrWritten)},
        {1.32f, 0, 0, type(0, 1076, "0.09"), Text(kStrRangeOfVersion, {"23-09", "0.10~650.00"})},
        {1.31f, 0, 0, type(2, 1072, "25.10"), Text(kStrRangeOfVersion, {"23-24", "0.0~25.0"})},
        {1.42f, 0, 0, type(1, 1071, "180.01"), Text(kStrRangeOfVersion, {"23-10", "0.00~180.00"})},
        {1.45f, 0, 0, type(1, 1071, "181.00"), Text(kStrWritten)},
        {1.45f, 0, 0, type(2, 1076, "200.01"), Text(kStrRangeOfVersion, {"23-28", "0.00~200.00"})},
        {1.45f, 0, 0, choose(3, 1003, 4), Text(kStrRangeOfVersion, {"23-35", "0~3"})},
        {1.45f, 1, 0, choose(3, 1003, 4), Text(kStrWritten)},
        {1.45f, 0, 3, type(0, 1071, "1.00"), Text(kStrGroupNotInMode, {"23", "3"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.firmware << " variant " << c.variant << " " << c.message);
        DriveSetup setup;
        setup.firmware = c.firmware;
        setup.variant = c.variant;
        setup.controlMode = c.controlMode;
        Link(setup);
        drive->state.controlMode = c.controlMode;
        GroupCore& g = Group(22);
        c.arrange(g);
        Transmit();
        // A refusal has to come before the first write frame, so that a refused transmit leaves no
        // part of the group in the drive.
        EXPECT_EQ(Writes().empty(), c.message != Text(kStrWritten));
        EXPECT_EQ(MessagesButUnwritten().back(), c.message);
    }
}

}  // namespace
