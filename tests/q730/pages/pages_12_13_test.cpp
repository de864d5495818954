// The pages and group routines of group 12 (display selection, monitor
// values) and group 13 (maintenance, fault records) against the simulated
// drive: row writes (one as a register pair), rows that are only shown, the
// fault lists and records, masked passwords, and the transmits.
#include "q730/pages/page_tables_05_13.h"
#include "row_cases.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/write_fate.h"

namespace {

// The function 0x10 frame of station 1 writing a 32-bit value to 12-00's register pair.
std::string PairFrame(uint32_t value) {
    const uint16_t words[] = {uint16_t(value >> 16), uint16_t(value & 0xFFFF)};
    return FrameText(BuildWriteRegistersFrame(1, 0x2510, words));
}
const RowCase kRowCases1213[] = {
    // 12-00: five digits as one 32-bit number in 0x2510 (high word) and 0x2511.
    {"display_1200_77777",
     {},
     &kPara12Page1,
     0,
     ChooseAll({{1002, 7}, {1003, 7}, {1004, 7}, {1005, 7}, {1006, 7}}),
     "01 10 25 10 00 02 04 00 01 2F D1 D9 9E",
     {}},
    {"display_1200_running",
     {},
     &kPara12Page1,
     0,
     Both(ChooseAll({{1002, 1}, {1003, 2}, {1004, 3}, {1005, 4}, {1006, 5}}), Running()),
     "",
     Msg(kStrDriveRunning)},
    {"line_speed_1203", {}, &kPara12Page1, 3, Type(1071, "65000"), Frame(0x0C03, 65000), {}},
    {"monitor_1212_shown_only", {}, &kPara12Page1, 7, Nothing(), "", Msg(kStrNotWrittenHere)},
    {"fault_1245_shown_only", {}, &kPara12Page4, 2, Nothing(), "", Msg(kStrNotWrittenHere)},
    // 13-02 from firmware 1.421; 13-05 and 13-06 also while the drive runs.
    {"clear_time_1302_at_142", Fw(1.42f), &kPara13Page1, 2, Choose(1007, 1), "", Msg(kStrRetained)},
    {"clear_time_1302_at_1421", Fw(1.421f), &kPara13Page1, 2, Choose(1007, 1), Frame(0x0D02, 1), {}},
    {"clear_time_1302_running", {}, &kPara13Page1, 2, Running(), "", Msg(kStrDriveRunning)},
    {"time_base_1305_running", {}, &kPara13Page1, 5, Both(Choose(1002, 1), Running()), Frame(0x0D05, 1), {}},
    {"capacity_1300_shown_only", {}, &kPara13Page1, 0, Nothing(), "", Msg(kStrNotWrittenHere)},
    {"password_1307_never_written", {}, &kPara13Page1, 7, Type(1075, "1234"), "", Msg(kStrRetained)},
    // 13-08: the items of the firmware; items 0 and 1 never.
    {"init_1308_10_at_140", Fw(1.40f), &kPara13Page1, 8, Choose(1005, 10), Frame(0x0D08, 10), {}},
    {"init_1308_11_at_140", Fw(1.40f), &kPara13Page1, 8, Choose(1005, 11), "",
     Msg(kStrValueRetained, {"13-08", "11"})},
    {"init_1308_14_at_145", Fw(1.45f), &kPara13Page1, 8, Choose(1005, 14), Frame(0x0D08, 14), {}},
    {"init_1308_item_0", Fw(1.51f), &kPara13Page1, 8, Choose(1005, 0), "", Msg(kStrValueNotWritten, {"0"})},
    {"init_1308_item_1", Fw(1.51f), &kPara13Page1, 8, Choose(1005, 1), "",
     Msg(kStrValueRetained, {"13-08", "1"})},
    // 13-14 by model variant and firmware, written while the drive runs.
    {"record_1314_variant_1", Fw(0.83f, 0, 1), &kPara13Page2, 4, Choose(1002, 1), Frame(0x0D0E, 1), {}},
    {"record_1314_variant_0", Fw(1.42f), &kPara13Page2, 4, Choose(1002, 1), "", Msg(kStrRetained)},
    {"record_1314_running", {}, &kPara13Page2, 4, Both(Choose(1002, 1), Running()), Frame(0x0D0E, 1), {}},
    {"history_1325_shown_only", {}, &kPara13Page3, 0, Nothing(), "", Msg(kStrNotWrittenHere)},
};

INSTANTIATE_TEST_SUITE_P(Q730Pages1213, RowWrites, ::testing::ValuesIn(kRowCases1213), CaseName());

class Pages1213 : public PagesFixture {
protected:
    void SetValue(int groupNumber, int position, const std::string& text) {
        drive->Group(groupNumber).entries[size_t(position)].setValue = text;
    }
    const std::string& ValueOf(int groupNumber, int position) {
        return drive->Group(groupNumber).entries[size_t(position)].setValue;
    }
};

TEST_F(Pages1213, DisplaySelectionKeepsItsDigitsAndNamesTheLastChosen) {
    Link();
    SetValue(12, 0, "12");
    ParaPageCore& page = Page(kPara12Page1);
    for (int control = 1002; control <= 1006; ++control)
        EXPECT_EQ(page.Values().Selection(control), control == 1002 ? 1 : control == 1003 ? 2 : 0);
    EXPECT_EQ(page.Descriptions().front().second, "");
    page.Values().SetSelection(1003, 4);
    page.SelectionChanged(1003);
    EXPECT_EQ(page.Descriptions().front().second, "Heatsink Temperature");
    page.Values().SetSelection(1006, 7);
    page.SelectionChanged(1006);
    EXPECT_EQ(page.Descriptions().front().second, "AI2 Value");
    // Leading zeros stay in the project and the number goes out without them.
    for (int control = 1002; control <= 1006; ++control) page.Values().SetSelection(control, 0);
    page.Values().SetSelection(1004, 1);
    page.Values().SetSelection(1005, 2);
    page.Values().SetSelection(1006, 3);
    Press(page, 0);
    EXPECT_EQ(Writes(), std::vector<std::string>{PairFrame(123)});
    EXPECT_EQ(ValueOf(12, 0), "00123");
    EXPECT_EQ(drive->sim.GetRegister(0x2511), 123);
}

// Reads of the command before 12-00's pair is written: two registers of
// group 12, each one exchange.
void ReadTwoRegisters(LinkedDrive& link) {
    int value = 0;
    for (const int reg : {0x0C03, 0x0C04}) ASSERT_TRUE(link.session.ReadRegister(1, reg, value));
}

// The write of 12-00's register pair stopped on the line says what the link
// found there, as a single register's write does, and the drive's pair is
// left as it was, no write in its log: the reads before it in doubt (a
// reply repeated), saying whether another device was heard sending while
// they were made (bytes that make no frame ahead of a reply); a line another
// device keeps busy (a byte every 15 ms, never a frame stall apart) after an
// exchange that timed out, so that no lull lets the write go out; a link the
// drive's end closed. Over TCP and over a pseudo terminal.
//
// A machine so busy that it held the talker back for a frame stall left the
// line a lull: such a run tells nothing of a busy line and is made again.
TEST_F(Pages1213, APairsWriteStoppedOnTheLineSaysWhatTheLinkFound) {
    using drivesim::FaultKind;
    const std::vector<uint8_t> noise{0x00, 0x01};
    const struct {
        const char* name;
        std::function<void(LinkedDrive&)> before;  // what the command met before the write
        std::function<std::string()> told;
        bool talker;
    } cases[] = {
        {"ReadsInDoubt",
         [](LinkedDrive& link) {
             link.sim.InjectFault({.kind = FaultKind::RepeatReply, .skip = 1});
             ReadTwoRegisters(link);
         },
         [] { return RefusedWriteText(false); }, false},
        {"ReadsInDoubtWhileAnotherDeviceWasHeard",
         [&noise](LinkedDrive& link) {
             link.sim.InjectFault({.kind = FaultKind::LeadingBytes, .leadingBytes = noise});
             link.sim.InjectFault({.kind = FaultKind::RepeatReply});
             ReadTwoRegisters(link);
         },
         [] { return RefusedWriteText(true); }, false},
        {"LineKeptBusy", KeepLineBusyAfterATimeout, [] { return LoadString(kStrLineBusy); }, true},
        {"LinkClosed", [](LinkedDrive& link) { link.sim.Stop(); }, [] { return LoadString(kStrLinkClosed); },
         false},
    };
    constexpr int kRuns = 8;
    for (const bool pty : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(pty ? "pty " : "tcp ") + c.name);
            for (int run = 0;; ++run) {
                Link({.pty = pty});
                ParaPageCore& page = Page(kPara12Page1);
                drive->sim.SetRegisters(0x2510, {0, 5});
                ASSERT_NO_FATAL_FAILURE(c.before(*drive));
                drive->ClearLog();
                Messages().clear();
                const bool written = page.WriteParameter(0, "77777", 1);
                drive->sim.StopChatter();
                if (c.talker && TalkerLeftALull(*drive)) {
                    ASSERT_LT(run + 1, kRuns) << "the machine held the talker back for a lull in every run";
                    continue;
                }
                EXPECT_FALSE(written);
                EXPECT_TRUE(Writes().empty()) << testing::PrintToString(drive->Frames());
                EXPECT_EQ(drive->sim.GetRegister(0x2510), 0);
                EXPECT_EQ(drive->sim.GetRegister(0x2511), 5);
                EXPECT_EQ(Messages(), std::vector<std::string>{c.told()});
                EXPECT_EQ(pageDrive->LastError(), c.told());
                break;
            }
        }
    }
}

TEST_F(Pages1213, ShownOnlyRowsAreNeitherCheckedNorCommitted) {
    Link();
    SetValue(12, 19, "2");
    SetValue(12, 32, "34");
    SetValue(12, 33, "--");
    SetValue(12, 61, "12.34");
    SetValue(13, 12, "300");
    ParaPageCore& modes = Page(kPara12Page2);
    ParaPageCore& faults = Page(kPara12Page4);
    ParaPageCore& last = Page(kPara12Page7);
    ParaPageCore& maintenance = Page(kPara13Page2);
    EXPECT_EQ(modes.Descriptions().front().second, "SLV");
    EXPECT_EQ(faults.Values().Selection(1002), 30);
    EXPECT_EQ(last.Values().Text(1072), "12.3");
    EXPECT_EQ(maintenance.Values().Text(1072), "300");
    for (ParaPageCore* page : {&modes, &faults, &last, &maintenance}) {
        EXPECT_TRUE(page->Exchange());
        EXPECT_TRUE(page->CheckValues());
        page->Commit();
    }
    EXPECT_EQ(ValueOf(12, 32), "34");
    EXPECT_EQ(ValueOf(12, 33), "--");
    EXPECT_EQ(ValueOf(12, 61), "12.34");
    EXPECT_EQ(ValueOf(13, 12), "300");
    for (int position : {32, 33, 61}) EXPECT_FALSE(drive->document->IsParamChanged(12, position));
    // The monitor rows answer even without a link.
    drive->state.connected = false;
    Press(last, 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrNotWrittenHere)});
}

TEST_F(Pages1213, ModeNamesFaultRecordsAndInitialisationItems) {
    Link();
    const struct {
        const char* stored;
        const char* mode;
        const char* record;
    } cases[] = {{"0", "VF", "0:Reserved"}, {"2", "SLV", "2:OC"},  {"5", "PM SLV", "5:OL1"},
                 {"02", "", "02:OC"},       {"38", "", "38:CF07"}, {"--", "", "--"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetValue(12, 19, c.stored);
        SetValue(13, 20, c.stored);
        EXPECT_EQ(Page(kPara12Page2).Descriptions().front().second, c.mode);
        EXPECT_EQ(Page(kPara13Page3).Values().Text(1071), c.record);
    }
    const struct {
        const char* stored;
        int item;
    } items[] = {{"20", 1}, {"16", -1}, {"15", -1}, {"14", 14}, {"0", 0}};
    for (const auto& c : items) {
        SetValue(13, 8, c.stored);
        EXPECT_EQ(Page(kPara13Page1).Values().Selection(1005), c.item) << c.stored;
    }
}

TEST_F(Pages1213, PasswordsAreTypedMaskedAndNeverStored) {
    Link();
    SetValue(13, 7, "1234");
    ParaPageCore& page = Page(kPara13Page1);
    EXPECT_EQ(page.Values().Text(1075), "");
    EXPECT_EQ(page.Filter(1075, "10000"), "");
    EXPECT_EQ(page.Filter(1075, "9999"), "9999");
    page.Commit();
    EXPECT_EQ(ValueOf(13, 7), "1234");
    EXPECT_FALSE(drive->document->IsParamChanged(13, 7));
}

TEST_F(Pages1213, Group12TransmitsItsFirstPage) {
    Link();
    GroupCore& g = Group(12);
    for (int control = 1002; control <= 1006; ++control) g.Page(0).Values().SetSelection(control, 0);
    g.Page(0).Values().SetSelection(1006, 5);
    g.Page(3).Values().SetSelection(1002, -1);  // a shown-only page holds nothing to send
    Transmit();
    EXPECT_EQ(Messages().back(), Text(kStrWritten));
    EXPECT_EQ(g.Page(0).m_strSent[0], "00005");
    EXPECT_EQ(drive->sim.GetRegister(0x2511), 5);
}

TEST_F(Pages1213, Group13GatesInitialisationAndWrites1306Last) {
    Link(Fw(1.45f));
    GroupCore& g = Group(13);
    g.Page(0).Values().SetSelection(1005, 1);
    Transmit();
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrValueRetained, {"13-08", "1"})});
    EXPECT_TRUE(Writes().empty());
    g.Page(0).Values().SetSelection(1005, 0);
    g.Page(0).Values().SetSelection(1003, 1);
    drive->document->SetParamChanged(13, 6);
    Transmit();
    EXPECT_EQ(Messages().back(), Text(kStrWritten));
    ASSERT_FALSE(drive->Requests().empty());
    EXPECT_EQ(drive->Requests().back(), "S 0D06");
    EXPECT_EQ(drive->sim.GetRegister(0x0D06), 1);
    EXPECT_FALSE(drive->document->IsParamChanged(13, 6));
    // A value the transmit's second page cannot hold stops it before anything is written.
    g.Page(1).Values().SetText(1072, "abc");
    Transmit();
    EXPECT_TRUE(Writes().empty());
}

}  // namespace

namespace {

// Every page of groups 07 to 13 binds parameters that PARAM.DAT holds, each
// row at the entry its table expects (by position, or by number).
TEST_F(Pages1213, EveryRowBindsItsParameterInTheShippedDefinition) {
    Link();
    const PageTable* tables[] = {&kPara07Page1, &kPara07Page2, &kPara07Page3, &kPara07Page4, &kPara08Page1,
                                 &kPara08Page2, &kPara08Page3, &kPara08Page4, &kPara09Page1, &kPara09Page2,
                                 &kPara10Page1, &kPara10Page2, &kPara10Page3, &kPara10Page4, &kPara10Page5,
                                 &kPara12Page1, &kPara12Page2, &kPara12Page3, &kPara12Page4, &kPara12Page5,
                                 &kPara12Page6, &kPara12Page7, &kPara13Page1, &kPara13Page2, &kPara13Page3,
                                 &kPara13Page4, &kPara13Page5};
    for (const PageTable* table : tables) {
        ParaPageCore& page = Page(*table);
        EXPECT_EQ(page.MissingEntry(), -1) << table->name;
        for (int row = 0; row < page.RowCount(); ++row) {
            EXPECT_EQ(page.LabelOf(row), page.CodeOf(row)) << table->name << " row " << row;
            EXPECT_EQ(page.EntryOf(row), table->firstRow + row) << table->name << " row " << row;
        }
    }
}

}  // namespace
