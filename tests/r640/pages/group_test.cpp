// The R640 group dialog's engine: tab sets and start rows of every group,
// OK's validation and commit, the texts Transmit Group gathers, and what a
// refused or failed transmit leaves.
#include <functional>

#include "pages_fixture.h"
#include "r640/pages/small_keyboard.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/modbus_frames.h"

namespace {

TEST(R640GroupTables, TabSetsAndStartRows) {
    struct Case {
        int group;
        int family;
        int startRow;
        int tabs;
        int tab;  // the tab the start row opens
    };
    const Case cases[] = {
        {0, 1, -1, 3, 0}, {0, 1, 20, 3, 2}, {0, 0, 15, 2, 1}, {1, 1, 18, 2, 1},  {2, 0, 4, 1, 0},
        {3, 1, 20, 2, 1}, {3, 0, 16, 2, 1}, {4, 0, 15, 2, 1}, {5, 0, 24, 3, 2},  {6, 1, 23, 3, 2},
        {7, 0, 9, 1, 0},  {8, 0, 15, 2, 1}, {9, 1, 10, 2, 1}, {10, 0, 22, 3, 2}, {11, 0, 11, 2, 1},
        {12, 0, 5, 1, 0}, {13, 1, 8, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " family " << c.family);
        const GroupTable* table = GroupTableOf(c.group);
        ASSERT_NE(table, nullptr);
        const GroupFamily* family = nullptr;
        for (const GroupFamily& candidate : table->families) {
            if (!family && (candidate.family == c.family || candidate.family == -1)) family = &candidate;
        }
        ASSERT_NE(family, nullptr);
        ASSERT_EQ(static_cast<int>(family->tabs.size()), c.tabs);
        int opened = -1;
        for (int tab = 0; tab < c.tabs && opened < 0; ++tab) {
            if (c.startRow >= family->tabs[size_t(tab)].fromRow &&
                c.startRow <= family->tabs[size_t(tab)].toRow)
                opened = tab;
        }
        EXPECT_EQ(opened, c.tab);
        // Every gathered text has a place in the group and a tab of the set.
        for (const GatherItem& item : family->gather) {
            EXPECT_LT(item.position, 100);
            EXPECT_LT(item.tab, c.tabs);
        }
    }
    EXPECT_EQ(GroupTableOf(14), nullptr);
    EXPECT_EQ(GroupTableOf(10)->families[0].hiddenPages.size(), 1u);
}

// Every page binds entries the shipped definitions hold, where its rows
// expect them (the entry's code is the row's parameter).
TEST_F(PagesFixture, PagesBindTheShippedDefinitions) {
    for (int modelCode : {1205, kSecond1205}) {
        Link({.modelCode = modelCode});
        const int family = FamilyIndexOf(modelCode);
        for (int number = 0; number <= 13; ++number) {
            for (const GroupFamily& candidate : GroupTableOf(number)->families) {
                if (candidate.family != family && candidate.family != -1) continue;
                for (const TabSpec& tab : candidate.tabs) {
                    if (tab.page->rows.empty()) continue;
                    ParaPageCore& page = Page(*tab.page);
                    ASSERT_EQ(page.MissingEntry(), -1) << tab.page->name;
                    for (int row = 0; row < page.RowCount(); ++row) {
                        const int code = page.Row(row).code;
                        char text[32];
                        std::snprintf(text, sizeof text, "%02d-%02d", code / 100, code % 100);
                        EXPECT_EQ(Entry(number, page.EntryOf(row)).m_strText.substr(0, 5), text)
                            << tab.page->name << " row " << row;
                    }
                }
            }
        }
    }
}

TEST_F(PagesFixture, TransmitGathersEachForm) {
    Link({.modelCode = kSecond1205});
    GroupCore& group03 = Group(3);
    const int bits[] = {1, 0, 1, 0, 1};
    const int lists[] = {1031, 1032, 1033, 1077, 1078};
    for (int i = 0; i < 5; ++i) group03.Page(0).Values().SetSelection(lists[i], bits[i]);
    group03.Page(0).Values().SetText(1034, "2.5");
    group03.Page(1).Values().SetText(1036, "7");
    GroupCall call{group03, *pageDrive, *pageDocument};
    ASSERT_TRUE(group03.Gather(call));
    EXPECT_EQ(call.texts[8], "21");
    EXPECT_EQ(call.texts[5], "2.50");
    EXPECT_EQ(call.texts[12], "7.0");
    EXPECT_EQ(call.texts[19], "");

    GroupCore& group02 = Group(2);
    group02.Page(0).Values().SetText(1034, "1.25");
    GroupCall typed{group02, *pageDrive, *pageDocument};
    ASSERT_TRUE(group02.Gather(typed));
    EXPECT_EQ(typed.texts[0], "1.25");
}

TEST_F(PagesFixture, TransmitWritesTheGroupAndClearsOnlyWhatWentOut) {
    Link();
    GroupCore& group04 = Group(4);
    group04.Page(1).Values().SetSelection(1026, 4);
    for (int position = 0; position < 16; ++position) pageDocument->SetModified(4, position, true);
    const std::string before = Entry(4, 11).m_strSet;
    Transmit();
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
    EXPECT_EQ(drive->sim.GetRegister(0x040B), 4);
    for (int position = 0; position < 16; ++position) EXPECT_FALSE(pageDocument->Modified(4, position));
    // A transmit commits nothing: only OK does.
    EXPECT_EQ(Entry(4, 11).m_strSet, before);
}

TEST_F(PagesFixture, RefusedTransmitClearsNoFlag) {
    struct Case {
        const char* name;
        std::pair<uint16_t, uint16_t> reg;
        std::string message;
    };
    Link();
    const Case cases[] = {
        {"locked", {0x0D07, 2}, FormatString(kStrStationLocked, 1)},
        {"running", {0x2520, 1}, Text(kStrDriveRunning)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Link();
        drive->sim.SetRegister(c.reg.first, c.reg.second);
        Group(4);
        pageDocument->SetModified(4, 3, true);
        Transmit();
        EXPECT_EQ(Writes().size(), 0u);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(pageDocument->Modified(4, 3));
    }
}

TEST_F(PagesFixture, ListWithoutSelectionIsNeverSent) {
    Link();
    GroupCore& group04 = Group(4);
    group04.Page(0).Values().SetSelection(1026, -1);
    pageDocument->SetModified(4, 4, true);
    Transmit();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrNoSelection, {"04-04"})});
    EXPECT_TRUE(pageDocument->Modified(4, 4));
    // OK keeps the stored text of such a list.
    const std::string stored = Entry(4, 4).m_strSet;
    EXPECT_EQ(group04.Apply(), -1);
    EXPECT_EQ(Entry(4, 4).m_strSet, stored);
}

TEST_F(PagesFixture, FailedTransmitKeepsNoSentText) {
    Link();
    GroupCore& group00 = Group(0);
    group00.Page(0).Values().SetSelection(1029, 1);  // 00-05 differs from 00-06
    group00.Page(1).Values().SetText(1037, "20.0");
    // The drive answers the first exchange after the transmit checks (three
    // reads, each with its closing read) with an exception.
    drive->sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x54, .skip = 6});
    Transmit();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(group00.Page(1).m_strSent[3], "");
}

// A transmit the drive stops at a later block of the group says what of the
// group went in and what was left, as Write does.
TEST_F(PagesFixture, ATransmitStoppedPartWayNamesWhatWentInAndWhatWasLeft) {
    Link();
    Group(0);
    Transmit();
    Messages();
    const std::vector<std::string> frames = Frames();
    std::vector<size_t> writes;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].compare(2, 4, " 10 ") == 0) writes.push_back(i);
    ASSERT_GE(writes.size(), 2u);
    Link();
    Group(0);
    drive->sim.InjectFault(
        {.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x54, .skip = static_cast<int>(writes[1])});
    Transmit();
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string head =
        "Station Num 1:write parameter group 0 DATA Over Range\nWritten before it stopped: 00-";
    EXPECT_EQ(messages[0].substr(0, head.size()), head) << messages[0];
    const size_t left = messages[0].find(". Not written: 00-");
    ASSERT_NE(left, std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].back(), '.');
}

// Group 00's own check reads the drive's 00-02 before anything is sent. A
// line that repeats every reply from that read on keeps it in doubt: the
// write stops there, and its message says that nothing was written.
TEST_F(PagesFixture, AGroupWriteStoppedByDoubtBeforeItsFirstRequestSaysNothingWasWritten) {
    Link();
    GroupCore& group00 = Group(0);
    group00.Page(0).Values().SetSelection(1029, 1);  // 00-05 differs from 00-06
    drive->sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = 6, .times = -1});
    Transmit();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{LoadString(kStrWriteUnproven)});
}

TEST_F(PagesFixture, OkWithABadValueShowsItsTabAndCommitsNothing) {
    Link({.modelCode = kSecond1205});
    GroupCore& group01 = Group(1);
    group01.Page(0).Values().SetText(1035, "200.0");  // 01-01 within 170.0~264.0
    group01.Page(1).Values().SetText(1042, "5.01");   // 01-18 above 5.00
    const std::string before = Entry(1, 1).m_strSet;
    EXPECT_EQ(group01.Apply(), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrOutOfRange)});
    EXPECT_EQ(Entry(1, 1).m_strSet, before);
    group01.Page(1).Values().SetText(1042, "5.00");
    EXPECT_EQ(group01.Apply(), -1);
    EXPECT_EQ(Entry(1, 1).m_strSet, "200.0");
    EXPECT_TRUE(pageDocument->Modified(1, 1));
}

TEST_F(PagesFixture, ModelSetsBoundsAndCaptions) {
    struct Case {
        int modelCode;
        const PageTable* page;
        int captionId;
        const char* caption;
    };
    const Case cases[] = {
        {1205, &kPara01Page1, 1075, "198.0~256.0"},
        {kSecond1205, &kPara01Page1, 1075, "170.0~264.0"},
        {403, &kPara01Page1, 1075, "323.0~528.0"},
        {0x1100000 + 410, &kPara02Page1B, 1078, "0.8~15.0"},
        {0x1100000 + 410, &kPara02Page1B, 1077, "323.0~528.0"},
        {1205, &kPara02Page1A, 1075, "0.1~3.7"},
        {9999, &kPara02Page1A, 1075, "0.0~0.0"},
        {0x1100191, &kPara03Page2B, 1075, "500.0~800.0"},
        {0x1100190, &kPara03Page2B, 1076, "240.0~400.0"},
        {10000, &kPara03Page1, 1101, "1~400"},
        {10001, &kPara04Page1, 1078, "1~200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Link({.modelCode = c.modelCode});
        ParaPageCore& page = Page(*c.page);
        std::string shown;
        for (const auto& [id, text] : page.Captions()) {
            if (id == c.captionId) shown = text;
        }
        EXPECT_EQ(shown, c.caption);
    }
}

TEST_F(PagesFixture, FiltersKeepTheBoundsInForce) {
    struct Case {
        int modelCode;
        const PageTable* page;
        int control;
        const char* old;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {1205, &kPara00Page2A, 1034, "1.00", "600.00", "1.00"},  // 00-11 stops at 599
        {1205, &kPara00Page2A, 1037, "1.0", "1.25", "1.2"},      // one decimal
        {1205, &kPara00Page2A, 1037, "1.0", ".5", "1.0"},
        {1205, &kPara00Page2A, 1037, "1.0", "1-", "1.0"},
        {10000, &kPara03Page1, 1035, "5", "401", "5"},
        {10001, &kPara03Page1, 1035, "5", "201", "5"},
        {10000, &kPara03Page1, 1035, "5", "0", "5"},
        {10000, &kPara03Page1, 1035, "5", "", ""},
        {1205, &kPara01Page1, 1035, "200.0", "260.0", "200.0"},
        {kSecond1205, &kPara01Page1, 1035, "200.0", "260.0", "260.0"},
        {kSecond1205, &kPara01Page2B, 1037, "10", "8193", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Link({.modelCode = c.modelCode});
        ParaPageCore& page = Page(*c.page);
        page.Values().SetText(c.control, c.old);
        EXPECT_EQ(page.Filter(c.control, c.typed), c.kept);
    }
}

TEST(R640SmallKeyboard, KeyReplacesTheSelectionUnlessTheFilterRefuses) {
    // A one-decimal edit that refuses a second point.
    const auto filter = [](const std::string& text) {
        return std::count(text.begin(), text.end(), '.') > 1 ? std::string("12.3") : text;
    };
    struct Case {
        const char* text;
        int start;
        int end;
        int key;
        const char* kept;
        int caret;
    };
    const Case cases[] = {
        {"12.3", 0, 4, 1050, "5", 1},      // the whole text selected: replaced
        {"12.3", 2, 2, 1056, "12.3", 2},   // a second point: put back, caret stays
        {"12.3", 1, 1, 1055, "102.3", 2},  // inserted at the caret
        {"", 0, 0, 1046, "7", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const KeypadEdit edit = PressKeypadKey(c.text, c.start, c.end, KeyCharOf(c.key), filter);
        EXPECT_EQ(edit.text, c.kept);
        EXPECT_EQ(edit.caret, c.caret);
    }
    EXPECT_EQ(KeyCharOf(1045), 0);
    EXPECT_EQ(KeyCharOf(1056), '.');
}

}  // namespace

namespace {

TEST_F(PagesFixture, TransmitTestsTheLinkAtThePress) {
    Link();
    Group(4);
    // The watchdog closed the link while the dialog was open.
    drive->fields.m_bLinked = 0;
    Transmit();
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrNotConnected)});
}

// A broadcast the link did not send is no success, and the page tells why:
// the link closed, or the read before it on the window's thread could not
// be proved, its closing read unanswered or the reply repeated.
TEST_F(PagesFixture, BroadcastThatDoesNotGoOutIsNoSuccess) {
    const struct {
        const char* what;
        std::function<void(R640Drive&)> before;
        int message;
    } cases[] = {
        {"link closed", [](R640Drive& d) { d.transport.Close(); }, kStrCommunication},
        {"closing read unanswered",
         [](R640Drive& d) {
             // The silent drive's reply alone is waited for briefly: the
             // read before it is answered however busy the machine.
             d.ExpectTimeoutsOnlyAtFaults();
             uint8_t read[8];
             uint8_t reply[7];
             BuildReadRegistersFrame(1, 0x0401, 1, read);
             ASSERT_EQ(d.transport.CommandSend(read, sizeof read, reply, sizeof reply), ErrTypeReply);
             d.sim.InjectFault({.kind = drivesim::FaultKind::Silence});
         },
         kStrTimeOut},
        {"reply repeated",
         [](R640Drive& d) {
             d.sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply});
             uint8_t read[8];
             uint8_t reply[7];
             BuildReadRegistersFrame(1, 0x0401, 1, read);
             ASSERT_EQ(d.transport.CommandSend(read, sizeof read, reply, sizeof reply), ErrTypeReply);
         },
         kStrWriteUnproven},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Link();
        Messages().clear();
        ParaPageCore& page = Page(kPara04Page2);
        c.before(*drive);
        drive->ClearLog();
        EXPECT_FALSE(page.WriteParameter(2, "10", 0));
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(c.message)});
        for (const std::string& frame : Frames()) EXPECT_NE(frame.substr(0, 2), "00") << "no broadcast";
    }
}

TEST_F(PagesFixture, CaptionsShowTheBoundsTheRowsHoldTo) {
    Link();
    EXPECT_EQ(Page(kPara00Page2A).StaticCaption(0), "0.00~599.00");  // 00-11
    EXPECT_EQ(Page(kPara00Page2A).StaticCaption(2), "0.00~598.99");  // 00-13
    EXPECT_EQ(Page(kPara03Page2A).StaticCaption(0), "0.00~599.00");  // 03-13
}

TEST_F(PagesFixture, ListSendsItsPositionNotItsLeadingNumber) {
    Link();
    ParaPageCore& page = Page(kPara03Page1);
    page.Values().SetSelection(1079, 12);  // "13: output current reached "
    Press(page, 9);
    EXPECT_EQ(drive->sim.GetRegister(0x030B), 12);
    EXPECT_EQ(Entry(3, 9).m_strSet, "12");
}

}  // namespace
