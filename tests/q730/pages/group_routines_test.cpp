// The group routines of groups 00 to 04 against the simulated drive: start
// rows, OK, the transmit's gates, gather, the 00-01 step and the flags a
// transmit clears, and a fault in the middle of a group write.
#include "pages_test_support.h"

namespace {

class GroupRoutines : public PagesFixture {
protected:
    // The group write requests (function 0x10) and the single writes.
    std::vector<std::string> WriteRequests() const {
        std::vector<std::string> out;
        for (const std::string& request : drive->Requests()) {
            if (request[0] == 'W' || request[0] == 'S') out.push_back(request);
        }
        return out;
    }
};

TEST_F(GroupRoutines, StartRowsChooseTabAndRedLabel) {
    Link();
    struct Case {
        int groupIndex;
        int startRow;
        int tab;
        int redRow;
    };
    const Case cases[] = {{0, 0, 0, 0},  {0, 15, 1, 5},  {0, 45, 4, 5}, {0, 48, 4, 8},
                          {1, 14, 1, 4}, {1, 20, 0, -1}, {3, 39, 3, 9}, {4, 12, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << c.groupIndex << " start " << c.startRow);
        GroupCore& g = Group(c.groupIndex, c.startRow);
        EXPECT_EQ(g.Open(c.startRow), c.tab);
        for (int tab = 0; tab < g.TabCount(); ++tab) {
            for (int row = 0; row < g.Page(tab).RowCount(); ++row)
                EXPECT_EQ(g.Page(tab).IsRed(row), tab == c.tab && row == c.redRow);
        }
    }
    EXPECT_EQ(Group(3).TabLabel(0), drive->Group(3).name + "-> 03-00 - 03-11 ");
    EXPECT_EQ(Group(0).TabLabel(2), "    00-20 - 00-33   ");
}

TEST_F(GroupRoutines, AGroupShorterThanItsPagesDoesNotOpen) {
    Link();
    drive->Group(4).entries.resize(14);
    GroupCore g(kGroup04Table, Q730GroupProfile(), Q730PageProfile(), *pageDocument, *pageDrive, -1);
    EXPECT_FALSE(g.CanOpen());
    EXPECT_EQ(Messages().back(), Text(kStrGroupLacksEntry, {"04", "14"}));
}

TEST_F(GroupRoutines, OkShowsTheRefusingPageAndLeavesTheProject) {
    Link();
    GroupCore& g = Group(0);
    g.Page(2).Values().SetText(1079, "900.0");  // 00-20 above 600.0
    const std::string before = drive->Group(0).entries[20].setValue;
    EXPECT_EQ(g.Apply(), 2);
    EXPECT_EQ(Messages().back(), Text(kStrOutOfRangeOf, {"00-20", "0.1~600.0"}));
    EXPECT_EQ(drive->Group(0).entries[20].setValue, before);
    g.Page(2).Values().SetText(1079, "9");
    EXPECT_EQ(g.Apply(), -1);
    EXPECT_EQ(drive->Group(0).entries[20].setValue, "9.0");
    EXPECT_TRUE(drive->document->IsParamChanged(0, 20));
    EXPECT_EQ(changedGroups, std::vector<int>{0});
}

TEST_F(GroupRoutines, OkOfGroup01SetsTheFrequencyResolution) {
    Link();
    GroupCore& g = Group(1);
    ASSERT_EQ(drive->state.highFrequency, 0);
    g.Page(0).Values().SetText(1072, "350.0");
    EXPECT_EQ(g.Apply(), -1);
    EXPECT_EQ(drive->state.highFrequency, 1);
    EXPECT_EQ(changedGroups, (std::vector<int>{0, 5, 6, 10, 12, 22, 1}));
}

TEST_F(GroupRoutines, TransmitGatesRefuseBeforeAnythingIsWritten) {
    struct Case {
        std::string name;
        DriveSetup setup;
        int groupIndex;
        int tab;
        int control;
        const char* text;  // typed, or the item index of a list
        std::string message;
    };
    LoadLinkStrings();
    LoadPageStrings();
    DriveSetup at141;
    at141.firmware = 1.41f;
    DriveSetup at130;
    at130.firmware = 1.30f;
    DriveSetup v1Slv;
    v1Slv.variant = 1;
    v1Slv.firmware = 0.824f;
    v1Slv.controlMode = 2;
    DriveSetup at142;
    at142.firmware = 1.42f;
    const Case cases[] = {
        {"same sources", {}, 0, 0, 1006, "1", Text(kStrNotTheSame, {"00-05", "00-06"})},
        {"language 3 at 1.41", at141, 0, 0, 1005, "3", Text(kStrValueRetained, {"00-04", "3"})},
        {"language 3 at 1.42", at142, 0, 0, 1005, "3", ""},
        {"maximum at 1.30", at130, 1, 0, 1072, "39.9", Text(kStrRangeOfVersion, {"01-02", "40.0~400.0"})},
        {"core saturation on variant 1", v1Slv, 2, 0, 1078, "0",
         Text(kStrRangeOfVersion, {"02-10", "1~100"})},
        {"level 03-17 at 1.42", at142, 3, 1, 1075, "20.01",
         Text(kStrRangeOfVersion, {"03-17", "0.00~20.00"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Link(c.setup);
        GroupCore& g = Group(c.groupIndex);
        ParaPageCore& page = g.Page(c.tab);
        if (page.Row(page.RowOfControl(c.control)).kind == ControlKind::Combo) {
            page.Values().SetSelection(c.control, AtoiLike(c.text));
        } else {
            page.Values().SetText(c.control, c.text);
        }
        Transmit();
        if (c.message.empty()) {
            EXPECT_FALSE(WriteRequests().empty());
        } else {
            EXPECT_TRUE(WriteRequests().empty());
            EXPECT_EQ(Messages().back(), c.message);
        }
    }
}

TEST_F(GroupRoutines, Group03GathersDigitsAsANumberAndRemembersTheDigits) {
    Link();
    GroupCore& g = Group(3);
    for (int control : {1003, 1006}) g.Page(0).Values().SetSelection(control, 0);
    for (int control : {1004, 1005}) g.Page(0).Values().SetSelection(control, 1);
    Transmit();
    EXPECT_EQ(g.Page(0).m_strSent[7], "0110");
    EXPECT_EQ(g.Page(0).m_bRowSent[7], 0);
    EXPECT_EQ(drive->sim.GetRegister(0x0309), 6);
    EXPECT_EQ(MessagesButUnwritten().back(), Text(kStrWritten));
    // A later OK compares with the project: the row is flagged as changed.
    EXPECT_EQ(g.Apply(), -1);
    EXPECT_EQ(drive->Group(3).entries[7].setValue, "0110");
}

TEST_F(GroupRoutines, Group03RefusesWhatItsLastPageCannotSend) {
    Link();
    GroupCore& g = Group(3);
    g.Page(3).Values().SetText(1071, "abc");
    Transmit();
    EXPECT_TRUE(WriteRequests().empty());
    EXPECT_EQ(Messages().back(), Text(kStrOutOfRangeOf, {"03-44", "0.0~400.0"}));
    g.Page(3).Values().SetText(1071, "1.0");
    g.Page(2).Values().SetSelection(1002, -1);
    Transmit();
    EXPECT_TRUE(WriteRequests().empty());
    EXPECT_EQ(Messages().back(), Text(kStrNoSelection, {"03-39"}));
}

TEST_F(GroupRoutines, Group00Writes0001OnItsOwnWhenTheDriveAllows) {
    Link();
    GroupCore& g = Group(0);
    g.Page(0).Values().SetSelection(1003, 1);
    drive->document->SetParamChanged(0, 1);
    Transmit();
    EXPECT_EQ(WriteRequests().back(), "S 0001");
    EXPECT_EQ(drive->sim.GetRegister(0x0001), 1);
    EXPECT_FALSE(drive->document->IsParamChanged(0, 1));
    EXPECT_EQ(Messages().back(), Text(kStrWritten));

    // The group write sends 00-02 first: external run commands then keep 00-01 out.
    g.Page(0).Values().SetSelection(1004, 1);
    drive->document->SetParamChanged(0, 1);
    Transmit();
    EXPECT_NE(WriteRequests().back(), "S 0001");
    EXPECT_EQ(Messages().back(), Text(kStrWrittenExcept0001) + Text(kStrCondition0001));
    EXPECT_TRUE(drive->document->IsParamChanged(0, 1)) << "00-01 did not go out";
}

// The checks read 0D07, 2520, 0D00, 252F, 0D01 and 0000, each closed by a
// read of two words; the group's first block goes, the second fails: the
// drive stays silent for it and its read back too, or closes the
// connection. The one message says why and what went in before (the first
// block, which the drive holds); only the marks of what went out are
// cleared.
TEST_F(GroupRoutines, AFaultMidTransmitClearsOnlyWhatWentOutAndSaysWhatWentIn) {
    const struct {
        const char* name;
        drivesim::FaultKind fault;
    } cases[] = {{"silence", drivesim::FaultKind::Silence}, {"connection closed", drivesim::FaultKind::DropConnection}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Link();
        Group(3);
        Messages().clear();
        repainted.clear();
        for (int position : {0, 15, 39}) drive->document->SetParamChanged(3, position);
        drive->ExpectTimeoutsOnlyAtFaults();
        drive->sim.InjectFault({.kind = c.fault, .skip = 13, .times = -1});
        Transmit();
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages().back(), drive->state.lastError);
        EXPECT_NE(Messages().back().find("Written before it stopped: 03-00"), std::string::npos)
            << Messages().back();
        EXPECT_FALSE(drive->document->IsParamChanged(3, 0));
        EXPECT_TRUE(drive->document->IsParamChanged(3, 39));
        // The list repaints the rows of the group whose marks the write cleared, and no other.
        EXPECT_EQ(repainted, std::vector<int>{3});
    }
}

TEST_F(GroupRoutines, TransmitIsRefusedWhileTheDriveRuns) {
    Link();
    Group(2);
    drive->sim.SetRegister(0x2520, 1);
    drive->document->SetParamChanged(2, 3);
    Transmit();
    EXPECT_EQ(drive->Requests(), (std::vector<std::string>{"R 0D07 1", "R 0D07 2", "R 2520 1", "R 2520 2"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrDriveRunning)});
    EXPECT_TRUE(drive->document->IsParamChanged(2, 3));
}

}  // namespace
