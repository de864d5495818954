// The pages of groups 05 to 13 against the simulated drive: which rows a
// running drive refuses, how texts become register values, the firmware and
// model rules of single rows, and the texts and frames of the group writes.
#include "pages_fixture.h"
#include "r640/link/link_texts.h"

namespace {


struct RunCase {
    const PageTable* page;
    int row;
    const char* text;  // nullptr: a list row, item 1
    bool refusedWhileRunning;
    bool readsRunState = true;
    int modelCode = 1205;
};

class RunStates : public PagesFixture, public ::testing::WithParamInterface<RunCase> {};

// With the drive running, a row is refused (nothing sent) or written; pages
// that do not read the run state send no run-state read at all.
TEST_P(RunStates, RunningDriveRefusesOrWrites) {
    const RunCase& c = GetParam();
    Link({.modelCode = c.modelCode});
    drive->sim.SetRegister(0x2520, 1);
    ParaPageCore& page = Page(*c.page);
    SetRow(page, c.row, c.text);
    Press(page, c.row);
    const std::vector<std::string> frames = Frames();
    EXPECT_EQ(std::find(frames.begin(), frames.end(), kRunRead) != frames.end(), c.readsRunState);
    EXPECT_EQ(Writes().size(), c.refusedWhileRunning ? 0u : 1u);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{Text(c.refusedWhileRunning ? kStrDriveRunning : kStrWritten)});
}

const RunCase kRunCases[] = {
    {&kPara05Page1, 0, nullptr, true},
    {&kPara05Page1, 1, "12.30", false},
    {&kPara05Page1, 9, "1.0", false},
    {&kPara05Page2, 9, "10.0", false, false},
    {&kPara05Page3, 0, "10.0", false, false},
    {&kPara06Page1, 0, nullptr, true},
    {&kPara06Page1, 8, "10.0", false},
    {&kPara06Page2, 5, "10.0", false},
    {&kPara06Page2, 6, nullptr, true},
    {&kPara06Page3, 3, nullptr, true},
    {&kPara07Page1, 1, "10.0", true},
    {&kPara07Page1, 2, "3", true},
    {&kPara08Page1A, 4, "360.0", false},
    {&kPara08Page1A, 1, "100", true},
    {&kPara08Page2A, 0, "10.0", true},
    {&kPara09Page1, 6, "2.0", true},
    {&kPara09Page1, 7, nullptr, true},
    {&kPara10Page1A, 2, "50.0", false},
    {&kPara10Page1A, 3, nullptr, true},
    {&kPara10Page2, 0, "2.0", false},
    {&kPara10Page2, 4, "100", false},
    {&kPara10Page2, 5, "20", true},
    {&kPara10Page3, 0, "2.0", true},
    {&kPara10Page3, 2, "999", false},
    {&kPara11Page1, 7, "2.0", true},
    {&kPara11Page1, 8, "20.00", false},
    {&kPara11Page2A, 1, "20.00", false, false},
    {&kPara12Page1, 1, nullptr, false},
    {&kPara13Page1, 3, "5", true},
    {&kPara13Page1, 8, nullptr, true},
};
const RunCase kRunCasesB[] = {
    {&kPara08Page1B, 5, nullptr, true, true, kSecond1205},
    {&kPara08Page2B, 4, "5.0", false, true, kSecond1205},
    {&kPara08Page2B, 3, "5.0", true, true, kSecond1205},
    {&kPara11Page2B, 2, nullptr, false, false, kSecond1205},
};
INSTANTIATE_TEST_SUITE_P(Pages, RunStates, ::testing::ValuesIn(kRunCases));

INSTANTIATE_TEST_SUITE_P(SecondFamily, RunStates, ::testing::ValuesIn(kRunCasesB));

// A text goes out as (value + 0.001) x 10^decimals, truncated, to 0xGGNN of
// the parameter number; a value outside the page's bounds is refused.
TEST_F(PagesFixture, TextsBecomeRegisterValues) {
    struct Case {
        const PageTable* page;
        int row;
        const char* text;
        int reg;
        int value;  // -1: refused with "Beyond the range!"
    };
    const Case cases[] = {
        {&kPara05Page1, 1, "0.29", 0x0501, 29},      {&kPara05Page1, 8, "599", 0x0508, 59900},
        {&kPara05Page1, 9, "0.1", 0x0511, 1},        {&kPara05Page1, 9, "0.0", 0x0511, -1},
        {&kPara05Page2, 9, "3600.0", 0x051B, 36000}, {&kPara05Page3, 4, "12.3", 0x0520, 123},
        {&kPara06Page1, 1, "599.00", 0x0601, 59900}, {&kPara06Page1, 8, "0", 0x0610, 0},
        {&kPara06Page2, 0, "3600", 0x0612, 36000},   {&kPara07Page1, 1, "800.0", 0x0701, 8000},
        {&kPara07Page1, 5, "0.5", 0x0705, -1},       {&kPara07Page1, 5, "1.0", 0x0705, 10},
        {&kPara07Page1, 6, "0.10", 0x0706, 10},      {&kPara07Page1, 6, "10.00", 0x0706, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page->name << " row " << c.row << " " << c.text);
        Link();
        drive->sim.SetRegister(static_cast<uint16_t>(c.reg), 7);
        ParaPageCore& page = Page(*c.page);
        SetRow(page, c.row, c.text);
        Press(page, c.row);
        if (c.value < 0) {
            EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrOutOfRange)});
            EXPECT_TRUE(Writes().empty());
            EXPECT_EQ(drive->sim.GetRegister(static_cast<uint16_t>(c.reg)), 7);
        } else {
            EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
            EXPECT_EQ(drive->sim.GetRegister(static_cast<uint16_t>(c.reg)), c.value);
        }
    }
}

// A bad value anywhere on the page blocks every row of it, the list row too.
TEST_F(PagesFixture, BadValueOnThePageBlocksEveryRow) {
    Link();
    Entry(6, 1).m_strSet = "600.00";  // 06-01 from a project, above 599.00
    ParaPageCore& page = Page(kPara06Page1);
    Press(page, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrOutOfRange)});
    EXPECT_TRUE(Writes().empty());
}

// 07-09 needs firmware 0.4; every press of group 07 reads the version into the project.
TEST_F(PagesFixture, StopModeFollowsTheFirmware) {
    struct Case {
        uint16_t firmwareWord;
        bool written;
    };
    for (const Case& c : {Case{399, false}, Case{400, true}}) {
        SCOPED_TRACE(c.firmwareWord);
        Link();
        drive->sim.SetRegister(drivesim::kRegFirmware, c.firmwareWord);
        ParaPageCore& page = Page(kPara07Page1);
        page.Values().SetSelection(1028, 1);
        Press(page, 9);
        EXPECT_EQ(Writes().size(), c.written ? 1u : 0u);
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(c.written ? kStrWritten : kStrRetained)});
        EXPECT_FLOAT_EQ(document->m_fFirmwareVersion, c.firmwareWord * 0.001f);
    }
    // Another row stores the version too.
    Link();
    drive->sim.SetRegister(drivesim::kRegFirmware, 1234);
    ParaPageCore& page = Page(kPara07Page1);
    Press(page, 0);
    EXPECT_FLOAT_EQ(document->m_fFirmwareVersion, 1.234f);
}

// 07-07 reaches 20 on the first family and the small second-family drives, else 100.
TEST_F(PagesFixture, RestartDelayBoundsFollowTheModel) {
    struct Case {
        int modelCode;
        const char* caption;
        const char* text;
        bool written;
    };
    const Case cases[] = {
        {1205, "0~20", "20", true},
        {10000, "0~20", "21", false},
        {kSecond1205, "0~20", "21", false},
        {0x1100000 + 205, "0~100", "100", true},
        {0x1100000 + 205, "0~100", "101", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modelCode << " " << c.text);
        Link({.modelCode = c.modelCode});
        ParaPageCore& page = Page(kPara07Page1);
        std::string shown;
        for (const auto& [id, text] : page.Captions()) {
            if (id == 1099) shown = text;
        }
        EXPECT_EQ(shown, c.caption);
        page.Values().SetText(1038, c.text);
        Press(page, 7);
        EXPECT_EQ(Writes().size(), c.written ? 1u : 0u);
    }
}

// Group 05's transmit: 05-00 to 05-08 in one request, 05-17 to 05-32 in another.
TEST_F(PagesFixture, TimeTableGoesOutInTwoRequests) {
    Link();
    GroupCore& group05 = Group(5);
    group05.Page(0).Values().SetText(1034, "12.34");
    group05.Page(2).Values().SetText(1038, "3600.0");
    GroupCall call{group05, *pageDrive, *pageDocument};
    ASSERT_TRUE(group05.Gather(call));
    EXPECT_EQ(call.texts[1], "12.34");
    EXPECT_EQ(call.texts[24], "3600.0");
    EXPECT_EQ(call.texts[25], "");
    Transmit();
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
    const std::vector<std::string> writes = Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].substr(0, 17), "01 10 05 00 00 09");
    EXPECT_EQ(writes[1].substr(0, 17), "01 10 05 11 00 10");
    EXPECT_EQ(drive->sim.GetRegister(0x0501), 1234);
    EXPECT_EQ(drive->sim.GetRegister(0x0520), 36000);
}

// Group 07's transmit leaves 07-09 out below firmware 0.4, and names it
// after its closing message, as the Write command does.
TEST_F(PagesFixture, RestartGroupLeavesStopModeOutOnOldFirmware) {
    for (const uint16_t firmware : {uint16_t(399), uint16_t(400)}) {
        SCOPED_TRACE(firmware);
        Link();
        drive->sim.SetRegister(drivesim::kRegFirmware, firmware);
        drive->sim.SetRegister(0x0709, 0);
        GroupCore& group07 = Group(7);
        group07.Page(0).Values().SetSelection(1028, 1);
        Transmit();
        std::vector<std::string> told{Text(kStrWritten)};
        if (firmware < 400) told.push_back(UnwrittenParametersText(std::vector<std::string>{"07-09"}));
        EXPECT_EQ(Messages(), told);
        EXPECT_EQ(drive->sim.GetRegister(0x0709), firmware >= 400 ? 1 : 0);
    }
}

}  // namespace
