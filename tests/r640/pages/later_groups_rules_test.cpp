// The rules of the pages of groups 08 to 13 against the simulated drive: bit
// fields and octal digits, the descriptions of the last changed list, the
// firmware and model bounds, shown-only rows, the 10-00 / 10-01 rule, the
// fault and reset codes of group 13, and the frames of the group writers.
#include "pages_fixture.h"
#include "shared/base/string_table.h"

namespace {

// Bit fields and octal digits: the lists spell the committed text, the
// register takes the number the digits spell.
TEST_F(PagesFixture, DigitListsSpellTextAndRegister) {
    struct Case {
        int modelCode;
        const PageTable* page;
        int row;
        std::vector<std::pair<int, int>> selections;
        std::string frame;
        int group;
        std::string committed;
    };
    const Case cases[] = {
        {1205,
         &kPara08Page1A,
         0,
         {{1031, 0}, {1032, 1}, {1033, 0}, {1077, 1}},
         "01 06 08 00 00 05",
         8,
         "00101"},
        {1205,
         &kPara08Page1A,
         0,
         {{1031, 1}, {1032, 0}, {1033, 1}, {1077, 0}},
         "01 06 08 00 00 0A 0B AD",
         8,
         "01010"},
        {kSecond1205, &kPara08Page1B, 5, {{1038, 0}, {1039, 1}, {1099, 1}}, "01 06 08 05 00 03", 8, "00011"},
        {1205,
         &kPara12Page1,
         0,
         {{1025, 0}, {1029, 1}, {1030, 2}, {1031, 3}, {1032, 4}},
         "01 06 0C 00 02 9C 8B 93",
         12,
         "01234"},
        {1205,
         &kPara12Page1,
         0,
         {{1025, 7}, {1029, 7}, {1030, 7}, {1031, 7}, {1032, 7}},
         "01 06 0C 00 7F FF",
         12,
         "77777"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.committed);
        Link({.modelCode = c.modelCode});
        ParaPageCore& page = Page(*c.page);
        for (const auto& [control, selection] : c.selections) page.Values().SetSelection(control, selection);
        Press(page, c.row);
        const std::vector<std::string> writes = Writes();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].substr(0, c.frame.size()), c.frame);
        EXPECT_EQ(Entry(c.group, page.EntryOf(c.row)).m_strSet, c.committed);
    }
}

// A stored bit field or digit text selects the lists after its fixed characters.
TEST_F(PagesFixture, StoredDigitsSelectTheLists) {
    Link({.modelCode = kSecond1205});
    Entry(8, 5).m_strSet = "00101";
    Entry(12, 0).m_strSet = "40615";
    ParaPageCore& page08 = Page(kPara08Page1B);
    EXPECT_EQ(page08.Values().Selection(1038), 1);
    EXPECT_EQ(page08.Values().Selection(1039), 0);
    EXPECT_EQ(page08.Values().Selection(1099), 1);
    ParaPageCore& page12 = Page(kPara12Page1);
    const int digits[] = {4, 0, 6, 1, 5};
    const int lists[] = {1025, 1029, 1030, 1031, 1032};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(page12.Values().Selection(lists[i]), digits[i]);
    page12.Commit();
    EXPECT_EQ(Entry(12, 0).m_strSet, "40615");
    EXPECT_FALSE(pageDocument->Modified(12, 0));
}

// The static beside bit or digit lists says what the list changed last means.
TEST_F(PagesFixture, LastChangedListIsDescribed) {
    struct Case {
        int modelCode;
        const PageTable* page;
        int control;
        int selection;
        int staticId;
        int text;
    };
    const Case cases[] = {
        {1205, &kPara08Page1A, 1031, 1, 1102, 61600},
        {1205, &kPara08Page1A, 1077, 0, 1102, 61593},
        {kSecond1205, &kPara08Page1B, 1039, 1, 1103, 61617},
        {kSecond1205, &kPara08Page1B, 1099, 0, 1103, 61614},
        {1205, &kPara12Page1, 1030, 5, 1102, 61606},
        {1205, &kPara12Page1, 1025, 0, 1102, 61601},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Link({.modelCode = c.modelCode});
        ParaPageCore& page = Page(*c.page);
        page.Values().SetSelection(c.control, c.selection);
        page.SelectionChanged(c.control);
        std::string shown;
        for (const auto& [id, text] : page.Descriptions()) {
            if (id == c.staticId) shown = text;
        }
        EXPECT_EQ(shown, LoadString(c.text));
    }
}

// Firmware words on both sides of each gate of group 08.
TEST_F(PagesFixture, ProtectionRowsFollowTheFirmware) {
    struct Case {
        int modelCode;
        const PageTable* page;
        int row;
        const char* text;
        uint16_t firmware;
        bool written;
    };
    const Case cases[] = {
        {1205, &kPara08Page2A, 0, "25.0", 1390, false},
        {1205, &kPara08Page2A, 0, "25.0", 1400, true},
        {1205, &kPara08Page2A, 1, "10.0", 1399, false},
        {1205, &kPara08Page2A, 1, "10.0", 1400, true},
        {kSecond1205, &kPara08Page2B, 7, "60.0", 1030, false},
        {kSecond1205, &kPara08Page2B, 7, "60.0", 1040, true},
        {kSecond1205, &kPara08Page2B, 8, "1500.0", 1039, false},
        {kSecond1205, &kPara08Page2B, 8, "1500.0", 1040, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page->name << " row " << c.row << " fw " << c.firmware);
        Link({.modelCode = c.modelCode});
        drive->sim.SetRegister(drivesim::kRegFirmware, c.firmware);
        ParaPageCore& page = Page(*c.page);
        SetRow(page, c.row, c.text);
        Press(page, c.row);
        EXPECT_EQ(Writes().size(), c.written ? 1u : 0u);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(c.written ? kStrWritten : kStrRetained)});
    }
}

// Bounds that follow the model: 08-04 by voltage class, 09-08 by family, 11-14 by model class.
TEST_F(PagesFixture, ModelBoundsOfTheLaterGroups) {
    struct Case {
        int modelCode;
        const PageTable* page;
        int row;
        const char* text;
        bool written;
        int captionId = 0;
        const char* caption = nullptr;
    };
    const Case cases[] = {
        {1205, &kPara08Page1A, 4, "349.9", false, 1075, "350.0~390.0"},
        {1205, &kPara08Page1A, 4, "390.0", true},
        {403, &kPara08Page1A, 4, "700.0", true, 1075, "700.0~780.0"},
        {403, &kPara08Page1A, 4, "390.0", false},
        {1205, &kPara09Page1, 8, "0", false, 1075, "1~20"},
        {kSecond1205, &kPara09Page1, 8, "0", true, 1075, "0~20"},
        {kSecond1205, &kPara11Page2B, 3, "350.0", true, 1099, "300.0~400.0"},
        {kSecond1205, &kPara11Page2B, 3, "700.0", false},
        {0x1100000 + 405, &kPara11Page2B, 3, "700.0", true, 1099, "600.0~800.0"},
        {0x1100000 + 405, &kPara11Page2B, 3, "350.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page->name << " " << c.modelCode << " " << c.text);
        Link({.modelCode = c.modelCode});
        ParaPageCore& page = Page(*c.page);
        if (c.caption) {
            std::string shown;
            for (const auto& [id, text] : page.Captions()) {
                if (id == c.captionId) shown = text;
            }
            EXPECT_EQ(shown, c.caption);
        }
        SetRow(page, c.row, c.text);
        Press(page, c.row);
        EXPECT_EQ(Writes().size(), c.written ? 1u : 0u);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(c.written ? kStrWritten : kStrOutOfRange)});
    }
}

// Shown-only rows answer before the link is tested, and OK never checks or rewrites them.
TEST_F(PagesFixture, ShownOnlyRowsAnswerBeforeTheLinkTest) {
    struct Case {
        int modelCode;
        const PageTable* page;
        int row;
    };
    const Case cases[] = {
        {1205, &kPara09Page1, 0}, {1205, &kPara09Page1, 2}, {kSecond1205, &kPara09Page2B, 0},
        {1205, &kPara12Page1, 5}, {1205, &kPara13Page1, 0}, {1205, &kPara13Page1, 2},
        {1205, &kPara13Page1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page->name << " row " << c.row);
        Link({.modelCode = c.modelCode});
        drive->fields.m_bLinked = 0;
        ParaPageCore& page = Page(*c.page);
        Press(page, c.row);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrReadOnly)});
        EXPECT_TRUE(Frames().empty());
    }
    // A stored 09-10 of 0 lies outside 1~254: OK keeps it and commits the rest.
    Link({.modelCode = kSecond1205});
    Entry(9, 10).m_strSet = "0";
    Entry(12, 5).m_strSet = "17";
    GroupCore& group09 = Group(9);
    EXPECT_EQ(group09.Apply(), -1);
    EXPECT_EQ(Entry(9, 10).m_strSet, "0");
    ParaPageCore& page12 = Page(kPara12Page1);
    EXPECT_EQ(page12.Values().Text(1035), "----");
    page12.Commit();
    EXPECT_EQ(Entry(12, 5).m_strSet, "17");
}

// 10-00 and 10-01 are compared with the drive's other one just before the write.
TEST_F(PagesFixture, PidSourcesDifferFromTheDrivesOther) {
    struct Case {
        int modelCode;
        int row;
        int selection;
        uint16_t driveOther;
        std::string read;
        bool written;
    };
    const Case cases[] = {
        {1205, 0, 2, 2, "01 03 0A 01 00 01 D6 12", false},
        {1205, 0, 3, 2, "01 03 0A 01 00 01 D6 12", true},
        {kSecond1205, 1, 1, 1, "01 03 0A 00 00 01 87 D2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modelCode << " row " << c.row << " " << c.selection);
        Link({.modelCode = c.modelCode});
        drive->sim.SetRegister(static_cast<uint16_t>(0x0A00 + (1 - c.row)), c.driveOther);
        ParaPageCore& page = Page(c.modelCode > 10000 ? kPara10Page1B : kPara10Page1A);
        // The page's own other list may hold the same value: only the drive's counts.
        page.Values().SetSelection(1025, c.selection);
        page.Values().SetSelection(1026, c.selection);
        Press(page, c.row);
        const std::vector<std::string> frames = Frames();
        EXPECT_NE(std::find(frames.begin(), frames.end(), c.read), frames.end());
        EXPECT_EQ(Writes().size(), c.written ? 1u : 0u);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.written ? Text(kStrWritten) : Text(kStrSame1000)});
    }
}

// A group 10 transmit with equal 10-00 and 10-01 sends nothing.
TEST_F(PagesFixture, PidGroupWithEqualSourcesSendsNothing) {
    Link();
    GroupCore& group10 = Group(10);
    group10.Page(0).Values().SetSelection(1025, 2);
    group10.Page(0).Values().SetSelection(1026, 2);
    Transmit();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Messages().size(), 1u);
}

// The fault code selects the item that begins with it; a code without an item selects none.
TEST_F(PagesFixture, FaultCodeSelectsItsItem) {
    const std::pair<const char*, int> cases[] = {{"6", 5}, {"3", 3}, {"8", 6}, {"9", 7}, {"50", -1}};
    for (const auto& [code, item] : cases) {
        SCOPED_TRACE(code);
        Link();
        Entry(13, 2).m_strSet = code;
        ParaPageCore& page = Page(kPara13Page1);
        EXPECT_EQ(page.Values().Selection(1028), item);
    }
}

// 13-08: the item's reset code goes out; a stored code without an item keeps its text.
TEST_F(PagesFixture, FactoryResetCodes) {
    struct Case {
        int selection;
        int value;
        const char* committed;
    };
    for (const Case& c : {Case{1, 1150, "1150"}, Case{2, 1160, "1160"}, Case{0, 0, "0000"}}) {
        SCOPED_TRACE(c.value);
        Link();
        drive->sim.SetRegister(0x0D08, 7);
        ParaPageCore& page = Page(kPara13Page1);
        page.Values().SetSelection(1027, c.selection);
        Press(page, 8);
        EXPECT_EQ(drive->sim.GetRegister(0x0D08), c.value);
        EXPECT_EQ(Entry(13, 8).m_strSet, c.committed);
    }
    Link();
    Entry(13, 8).m_strSet = "1250";
    ParaPageCore& page = Page(kPara13Page1);
    EXPECT_EQ(page.Values().Selection(1027), -1);
    Press(page, 8);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrNoSelection, {"13-08"})});
    page.Commit();
    EXPECT_EQ(Entry(13, 8).m_strSet, "1250");
    // A stored 1160 opens on its item and is committed unchanged.
    Entry(13, 8).m_strSet = "1160";
    ParaPageCore& again = Page(kPara13Page1);
    EXPECT_EQ(again.Values().Selection(1027), 2);
    again.Commit();
    EXPECT_EQ(Entry(13, 8).m_strSet, "1160");
    EXPECT_FALSE(pageDocument->Modified(13, 8));
}

// Group 13's transmit: 13-03 to 13-06 in one request, then the reset code to 0x0D08 in another.
TEST_F(PagesFixture, DriveInformationGroupWritesSettingsThenReset) {
    Link();
    GroupCore& group13 = Group(13);
    group13.Page(0).Values().SetText(1037, "5");
    group13.Page(0).Values().SetSelection(1027, 1);
    Transmit();
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
    const std::vector<std::string> writes = Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].substr(0, 17), "01 10 0D 03 00 04");
    EXPECT_EQ(writes[1].substr(0, 23), "01 10 0D 08 00 01 02 04");
    EXPECT_EQ(drive->sim.GetRegister(0x0D03), 5);
    EXPECT_EQ(drive->sim.GetRegister(0x0D08), 1150);
}

// Per group the writer's frames: the registers of the group's rows, nothing else.
TEST_F(PagesFixture, GroupWritersSendTheirRegisters) {
    struct Case {
        int modelCode;
        int group;
        std::vector<std::string> starts;  // the first six bytes of each write
    };
    const Case cases[] = {
        {1205, 6, {"01 10 06 00 00 08", "01 10 06 10 00 08", "01 10 06 20 00 08"}},
        {1205, 9, {"01 10 09 06 00 04"}},
        {1205, 10, {"01 10 0A 00 00 17"}},
        {1205, 12, {"01 10 0C 00 00 05"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        Link({.modelCode = c.modelCode});
        Entry(10, 1).m_strSet = "1";  // 10-01 apart from 10-00
        Group(c.group);
        Transmit();
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
        std::vector<std::string> starts;
        for (const std::string& frame : Writes()) starts.push_back(frame.substr(0, 17));
        EXPECT_EQ(starts, c.starts);
    }
}

}  // namespace

namespace {

// Typing: decimals and bounds held as typed; a whole number outside its
// exchange range brings the old text back with a message naming the parameter.
TEST_F(PagesFixture, TypingInTheLaterGroups) {
    struct Case {
        int modelCode;
        const PageTable* page;
        int control;
        const char* typed;
        const char* kept;   // the text the edit keeps
        const char* named;  // the parameter the message names; nullptr: no message
    };
    const Case cases[] = {
        {1205, &kPara05Page1, 1034, "599.01", "old", nullptr},
        {1205, &kPara05Page1, 1034, "12.345", "12.34", nullptr},
        {1205, &kPara05Page2, 1034, "0.09", "0.0", nullptr},
        {1205, &kPara07Page1, 1035, "11", "old", "07-02"},
        {1205, &kPara09Page1, 1037, "4", "4", nullptr},
        {1205, &kPara10Page2, 1034, "2.6", "old", nullptr},
        {1205, &kPara10Page2, 1042, "31", "old", "10-15"},
        {1205, &kPara11Page1, 1034, "17", "old", "11-01"},
        {1205, &kPara13Page1, 1037, "24", "old", "13-03"},
        {kSecond1205, &kPara08Page2B, 1035, "301", "old", "08-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page->name << " " << c.control << " " << c.typed);
        Link({.modelCode = c.modelCode});
        ParaPageCore& page = Page(*c.page);
        page.Values().SetText(c.control, "old");
        std::string message;
        EXPECT_EQ(page.Filter(c.control, c.typed, &message), c.kept);
        if (c.named) {
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
        } else {
            EXPECT_EQ(message, "");
        }
    }
}

}  // namespace
