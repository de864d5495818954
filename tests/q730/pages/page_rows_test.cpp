// Single-row writes of the Q730 pages against the simulated drive: (page,
// row, value, drive) -> the frame the drive received, or a message and
// nothing written; the order of the drive reads; what a write leaves in the
// project.
#include "row_cases.h"
#include "shared/base/field_value.h"
#include "shared/link/modbus_exceptions.h"

// Presses the write of a single row on a page linked to the simulated drive, then compares the
// frames the drive took, the message shown and the row's sent mark. The parameterised body is fed
// from two tables whose cases name a drive setup, a page, a row, the steps to arrange and either a
// frame or a refusal. The other tests look closer: at the order of the reads, exact firmware
// limits, faults on the line and what stays in the project. Values and registers must be in place
// before the press, which reads both.
TEST_P(RowWrites, SendTheFrameOrRefuseWithItsMessage) {
    const RowCase& c = GetParam();
    // A link for each case, since the setup carries firmware, mode and model, and registers
    // changed by an earlier case must not carry over.
    Link(c.setup);
    ParaPageCore& page = Page(*c.page);
    // Runs after Page, as it types over the texts the page was filled with, and before the press,
    // which reads the registers it sets.
    c.arrange(page, *drive);
    Press(page, c.row);
    // An empty frame stands for a refusal. Comparing whole lists also catches a second, unwanted
    // write.
    const std::vector<std::string> expected =
        c.frame.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.frame};
    EXPECT_EQ(Writes(), expected);
    // Taking front() of an empty list would be undefined, so the case stops here if the press
    // stayed silent.
    ASSERT_FALSE(Messages().empty());
    // Only the first message is judged; a later one would not fail the case.
    EXPECT_EQ(Messages().front(), c.message.Shown());
    // The mark follows the write and not the press: after a refusal it stays 0, so a later commit
    // goes on comparing with the project's text.
    EXPECT_EQ(page.m_bRowSent[size_t(c.row)], c.frame.empty() ? 0 : 1);
}

namespace {

const RowCase kRowCases[] = {
    // Signed, frequency and code rows.
    {"signed_0333", {}, &kPara03Page3, 2, Type(1073, "-12.5"), "01 06 03 21 FF 83 D9 D5", {}},
    {"frequency_0018_at_600", {}, &kPara00Page2, 8, Type(1077, "50.00"), "01 06 00 12 13 88 24 99", {}},
    {"frequency_0018_at_4000",
     {},
     &kPara00Page2,
     8,
     Both(Type(1077, "50.00"), Register(0x0102, 4000)),
     Frame(0x0012, 500),
     {}},
    {"code_0048", {}, &kPara00Page5, 0, Type(1077, "13-06"), "01 06 00 30 0D 06 0D 57", {}},
    {"code_0041", {}, &kPara00Page4, 3, Type(1077, "12-01"), Frame(0x0029, 0x0C01), {}},
    {"code_0041_none", {}, &kPara00Page4, 3, Type(1077, "00-00"), "", Msg(kStrOutOfRange)},
    {"keypad_value_0034", {}, &kPara00Page4, 0, Nothing(), "", Msg(kStrRetained)},
    {"shown_only_0008", {}, &kPara00Page1, 8, Nothing(), "", Msg(kStrNotWrittenHere)},
    // 01-00 and the V/F rows by control mode, firmware and voltage class.
    {"curve_0100_reserved",
     {},
     &kPara01Page1,
     0,
     Type(1071, "1A"),
     "",
     {0, {}, "The value 1A is reserved in the parameter 01-00, can't be writed!"}},
    {"curve_0100_ff", {}, &kPara01Page1, 0, Type(1071, "FF"), Frame(0x0100, 255), {}},
    {"curve_0100_slv", Fw(1.44f, 2), &kPara01Page1, 0, Type(1071, "0"), "", Msg(kStrNotInSlv)},
    {"maximum_0102_at_120", Fw(1.20f), &kPara01Page1, 1, Type(1072, "30.0"), "",
     Msg(kStrRangeOfVersion, {"01-02", "40.0~400.0"})},
    {"maximum_0102_at_135", Fw(1.35f), &kPara01Page1, 1, Type(1072, "30.0"), Frame(0x0102, 300), {}},
    {"voltage_0105_low_class", Model(5), &kPara01Page1, 4, Type(1075, "300.0"), "", Msg(kStrOutOfRange)},
    {"voltage_0105_high_class", Model(40), &kPara01Page1, 4, Type(1075, "300.0"), Frame(0x0105, 3000), {}},
    {"voltage_0105_no_class", Model(20), &kPara01Page1, 4, Type(1075, "100.0"), "",
     Msg(kStrNoVoltageClass, {"01-05", "20"})},
    {"voltage_0105_reserved_mode", Model(5, 1), &kPara01Page1, 4, Type(1075, "100.0"), "",
     Msg(kStrReservedMode, {"01-05", "1"})},
    {"base_0112_at_145", Fw(1.45f), &kPara01Page2, 1, Type(1071, "8.0"), "",
     Msg(kStrRangeOfVersion, {"01-12", "10.0~400.0"})},
    {"base_0112_user_curve",
     Fw(1.5f),
     &kPara01Page2,
     1,
     Both(Type(1071, "8.0"), Register(0x0100, 0x0F)),
     Frame(0x010C, 80),
     {}},
    {"base_0112_no_user_curve", Fw(1.5f), &kPara01Page2, 1, Both(Type(1071, "8.0"), Register(0x0100, 0)), "",
     Msg(kStrOnlyUserCurve)},
    // 02-07, 02-09 and 02-10 by firmware window and model variant.
    {"poles_0207", {}, &kPara02Page1, 6, Choose(1002, 3), Frame(0x0207, 8), {}},
    {"excitation_0209_in_window",
     Fw(1.14f, 2),
     &kPara02Page1,
     7,
     Type(1077, "25.5"),
     Frame(0x0209, 2550),
     {}},
    {"excitation_0209_outside", Fw(1.20f, 2), &kPara02Page1, 7, Type(1077, "25.5"), Frame(0x0209, 255), {}},
    {"excitation_0209_too_high", Fw(1.20f, 2), &kPara02Page1, 7, Type(1077, "80.0"), "",
     Msg(kStrRangeOfVersion, {"02-09", "15.0~70.0"})},
    {"excitation_0209_variant_1",
     Fw(0.80f, 2, 1),
     &kPara02Page1,
     7,
     Type(1077, "80.0"),
     Frame(0x0209, 800),
     {}},
    {"excitation_0209_vf", Fw(1.20f, 0), &kPara02Page1, 7, Type(1077, "25.5"), "", Msg(kStrNotInVf)},
    {"saturation_0210_at_140", Fw(1.40f, 2), &kPara02Page1, 8, Type(1078, "0"), Frame(0x020A, 0), {}},
    {"saturation_0210_at_1404", Fw(1.404f, 2), &kPara02Page1, 8, Type(1078, "0"), "",
     Msg(kStrRangeOfVersion, {"02-10", "1~100"})},
    // 03-17 and 03-18 by firmware.
    {"level_0317_at_142", Fw(1.42f), &kPara03Page2, 5, Type(1075, "20.00"), Frame(0x0311, 2000), {}},
    {"level_0317_too_high_at_142", Fw(1.42f), &kPara03Page2, 5, Type(1075, "20.01"), "",
     Msg(kStrRangeOfVersion, {"03-17", "0.00~20.00"})},
    {"level_0317_at_1495", Fw(1.495f), &kPara03Page2, 5, Type(1075, "12.34"), Frame(0x0311, 0), {}},
    {"level_0318_at_145", Fw(1.45f), &kPara03Page2, 6, Type(1076, "12.34"), Frame(0x0312, 0), {}},
    {"level_0317_at_16", Fw(1.6f), &kPara03Page2, 5, Type(1075, "50.00"), Frame(0x0311, 5000), {}},
    {"level_0317_variant_1", Fw(0.9f, 0, 1), &kPara03Page2, 5, Type(1075, "5.00"), "", Msg(kStrRetained)},
    // Lists, digits and their gates.
    {"inputs_0309",
     {},
     &kPara03Page1,
     7,
     Both(Both(Choose(1003, 1), Choose(1004, 0)), Both(Choose(1005, 1), Choose(1006, 0))),
     Frame(0x0309, 10),
     {}},
    {"relay_0312_at_130", Fw(1.30f), &kPara03Page2, 0, Choose(1002, 37), "",
     Msg(kStrValueRetained, {"03-12", "37"})},
    {"relay_0312_at_132", Fw(1.32f), &kPara03Page2, 0, Choose(1002, 37), Frame(0x030C, 37), {}},
    {"source_0005_same_as_drive",
     {},
     &kPara00Page1,
     5,
     Both(Choose(1006, 1), Register(0x0006, 1)),
     "",
     Msg(kStrNotTheSame, {"00-05", "00-06"})},
    {"source_0003_at_115", Fw(1.15f), &kPara00Page1, 3, Nothing(), "", Msg(kStrRetained)},
    {"source_0003_at_116", Fw(1.16f), &kPara00Page1, 3, Nothing(), Frame(0x0003, 0), {}},
    {"below_minimum_0010_variant_1", Fw(0.9f, 0, 1), &kPara00Page2, 0, Nothing(), "", Msg(kStrRetained)},
    {"list_without_selection", {}, &kPara04Page1, 0, Choose(1002, -1), "", Msg(kStrNoSelection, {"04-00"})},
    {"bias_0403", {}, &kPara04Page1, 3, Type(1073, "-100.0"), Frame(0x0403, 0xFC18), {}},
    // While the drive runs.
    {"gain_0402_running",
     {},
     &kPara04Page1,
     2,
     Both(Type(1072, "12.3"), Register(0x2520, 1)),
     Frame(0x0402, 123),
     {}},
    {"filter_0401_running",
     {},
     &kPara04Page1,
     1,
     Both(Type(1071, "1.00"), Register(0x2520, 1)),
     "",
     Msg(kStrDriveRunning)},
    {"bias_0413_running",
     {},
     &kPara04Page2,
     0,
     Both(Type(1071, "-12.3"), Register(0x2520, 1)),
     Frame(0x040D, 0xFF85),
     {}},
    {"filter_0420_at_130", Fw(1.30f), &kPara04Page2, 5, Type(1074, "0.25"), "", Msg(kStrRetained)},
};

// GoogleTest wants the names that CaseName yields to be unique within an instantiation and built
// from letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Q730Pages, RowWrites, ::testing::ValuesIn(kRowCases), CaseName());

// Has no SetUp, so each test links by itself, some with a certain firmware and a new link for each
// case.
class RowSteps : public PagesFixture {};

// Row 1 is 00-01, whose write hangs on other values in the drive. The press reads the lock, the
// run state, the model code, the firmware and then the drive code 0x0D00, which can raise the
// question about another model. Only after that does it read 00-02 and 0x0B00. With the order
// turned round, the user could be refused for a condition of a drive they did not mean to write
// to.
TEST_F(RowSteps, TheModelQuestionComesBeforeTheTestOf0001) {
    Link();
    ParaPageCore& page = Page(kPara00Page1);
    Press(page, 1);
    // Each read that decides the write is closed by a read of two words from a
    // register of its caller's: 01-02, read before the model check, is closed
    // with it, and again before the write.
    const std::vector<std::string> whole = {"R 0D07 1", "R 0D07 2", "R 2520 1", "R 2520 2", "R 252F 1",
                                            "R 252F 2", "R 0D01 1", "R 0D01 2", "R 0102 1", "R 0D00 1",
                                            "R 0102 2", "R 0002 1", "R 0002 2", "R 0B00 1", "R 0B00 2",
                                            "R 0102 1", "R 0102 2", "S 0001"};
    // The log is compared whole, so a read that is added, dropped or moved fails here, and the
    // single write has to stand last.
    EXPECT_EQ(drive->Requests(), whole);
    // Another model: the question first; No ends the write before 00-02 is read.
    drive->sim.SetRegister(0x0D00, 7);
    Press(page, 1);
    EXPECT_EQ(drive->ui.questions.size(), 1u);
    EXPECT_EQ(drive->ui.questions.back(), Text(kStrModelDiffers));
    // In the first press this closing read was followed by R 0002 1, so ending on it shows that
    // 00-02 was not asked for.
    EXPECT_EQ(drive->Requests().back(), "R 0102 2");
    // The same model again, with 00-02 not 0: refused after the question.
    drive->sim.SetRegister(0x0D00, 1);
    // With the drive code back at 1 the press gets past the question, so 00-02 alone decides.
    drive->sim.SetRegister(0x0002, 1);
    Press(page, 1);
    // Both 00-02 and 0x0B00 have been read by now, each with its closing read; what is missing
    // against the full list is the second pair on 01-02 and the write.
    EXPECT_EQ(drive->Requests().back(), "R 0B00 2");
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrCondition0001)});
}

// Rows differ in when they act on a running drive. 00-12 gives up right after the lock and the run
// state, while 01-02 first gathers what its range depends on and so can name a wrong value before
// it complains of the running drive. Moving the run test forward for 01-02 would change which
// message the user sees.
TEST_F(RowSteps, EarlyAndLateRefusalsWhileTheDriveRuns) {
    Link();
    drive->sim.SetRegister(0x2520, 1);
    ParaPageCore& early = Page(kPara00Page2);
    Press(early, 2);  // 00-12: refused before the firmware is read
    // Four requests are two reads, each closed by a read of two words; the model code, the
    // firmware and the drive code are not asked for.
    EXPECT_EQ(drive->Requests(), (std::vector<std::string>{"R 0D07 1", "R 0D07 2", "R 2520 1", "R 2520 2"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrDriveRunning)});
    ParaPageCore& late = Page(kPara01Page1);
    Press(late, 1);  // 01-02: refused after its own checks, before the model question
    // Each press starts a new log, so nothing of the 00-12 press shows here. 00-00 and 01-00 come
    // before the run state, the model code and the firmware after it, and the drive code 0x0D00 is
    // not reached.
    EXPECT_EQ(drive->Requests(), (std::vector<std::string>{"R 0D07 1", "R 0D07 2", "R 0000 1", "R 0000 2",
                                                           "R 0100 1", "R 0100 2", "R 2520 1", "R 2520 2",
                                                           "R 252F 1", "R 252F 2", "R 0D01 1", "R 0D01 2"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrDriveRunning)});
    // 1.0 lies below 10.0 and the drive still runs, so both refusals apply, and the range wins.
    // Its bounds depend on the firmware, with 40.0~400.0 at 1.20, so the firmware has to be read
    // before this refusal can be worded.
    late.Values().SetText(1072, "1.0");
    Press(late, 1);  // a value out of range is refused first
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrRangeOfVersion, {"01-02", "10.0~400.0"})});
}

// Cases stand in pairs on either side of a limit, so a comparison that is off by one step, or > in
// place of >=, can fail one of the two.
TEST_F(RowSteps, ExactFirmwareThresholds) {
    struct Case {
        float firmware;
        int variant;
        const PageTable* page;
        int row;
        bool written;
    };
    // Row 0 of kPara00Page2 is refused at 1.42 and written at 1.421, so the third decimal counts.
    // Limits also hang on the variant: row 1 is written at 1.404 on variant 0, but already at
    // 0.822 on variant 1. The two variants number their firmware separately, and 0.822 must not be
    // measured against the limit of variant 0.
    const Case cases[] = {
        {1.421f, 0, &kPara00Page2, 0, true}, {1.42f, 0, &kPara00Page2, 0, false},
        {1.404f, 0, &kPara00Page2, 1, true}, {1.40f, 0, &kPara00Page2, 1, false},
        {0.822f, 1, &kPara00Page2, 1, true}, {0.821f, 1, &kPara00Page2, 1, false},
        {1.12f, 0, &kPara00Page1, 4, false}, {1.13f, 0, &kPara00Page1, 4, true},
        {1.12f, 0, &kPara00Page3, 9, false}, {1.13f, 0, &kPara00Page3, 9, true},
        {1.42f, 0, &kPara03Page4, 1, false}, {1.43f, 0, &kPara03Page4, 1, true},
        {1.50f, 0, &kPara03Page4, 7, false}, {1.51f, 0, &kPara03Page4, 7, true},
        {1.13f, 0, &kPara02Page2, 7, false}, {1.14f, 0, &kPara02Page2, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.page->name << " row " << c.row << " at " << c.firmware);
        // Control mode 2 throughout, so that the firmware is all that differs within a pair.
        DriveSetup setup = Fw(c.firmware, 2, c.variant);
        Link(setup);
        ParaPageCore& page = Page(*c.page);
        Press(page, c.row);
        EXPECT_EQ(Writes().size(), c.written ? 1u : 0u);
        if (!c.written) {
            // A refusal for the mode, the range or a running drive would also write nothing, so
            // the message has to prove that the firmware turned the row away.
            EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrRetained)});
        }
    }
}

// Once the drive confirms, the written text becomes the project's value, the flag goes and the row
// remembers what it sent. The project itself still counts as modified, because its stored text
// changed even though drive and project now agree.
TEST_F(RowSteps, ASuccessfulWriteStoresTheWrittenTextAndClearsTheFlag) {
    Link();
    ParaPageCore& page = Page(kPara00Page4);
    // Entry 33 is 00-41, since the entries skip some numbers. The flag is raised first, or its
    // clearing could not be seen.
    drive->document->SetParamChanged(0, 33);
    page.Values().SetText(1077, "12-01");
    Press(page, 3);
    // The project keeps the code as typed and not the register's number, which is 0x0C01 or 3073.
    EXPECT_EQ(drive->Group(0).entries[33].setValue, "12-01");
    EXPECT_FALSE(drive->document->IsParamChanged(0, 33));
    EXPECT_TRUE(drive->document->IsModified());
    // One notice for the one write, naming group 0; a second entry would mean the change was
    // announced twice.
    EXPECT_EQ(changedGroups, std::vector<int>{0});
    // A commit without further edits leaves the flag cleared; a new edit sets it.
    page.Commit();
    EXPECT_FALSE(drive->document->IsParamChanged(0, 33));
    page.Values().SetText(1077, "12-02");
    page.Commit();
    EXPECT_TRUE(drive->document->IsParamChanged(0, 33));
}

// Three ways to lose a write's confirmation, one outcome: the project's text, the flag and the
// sent mark stay as they were. That holds even where the drive may have taken the value, because
// the page has no proof of it, and clearing the flag would hide a possible difference.
TEST_F(RowSteps, DriveFaultsDuringAWriteShowOneMessageAndChangeNothing) {
    Link();
    ParaPageCore& page = Page(kPara00Page2);
    page.Values().SetText(1078, "12.3");
    drive->document->SetParamChanged(0, 19);
    const std::string before = drive->Group(0).entries[19].setValue;
    struct Case {
        drivesim::Fault fault;
        std::string message;
    };
    // Skipping ten requests lets five reads and their closing reads pass and puts the fault on the
    // write. The count follows the reads of this row, so adding or removing a read before the
    // write moves the fault to another request. The CRC fault has to outlast the write's own
    // answer, or a read back could still confirm the value.
    const Case cases[] = {
        {{.kind = drivesim::FaultKind::Silence, .skip = 10}, Text(kStrTimeout)},
        // The drive takes the write and then answers nothing readable: its
        // answer is lost and cannot be read back.
        {{.kind = drivesim::FaultKind::BadCrc, .skip = 10, .times = -1}, Text(kStrCrcError)},
        {{.kind = drivesim::FaultKind::Exception, .exceptionCode = 4, .skip = 10},
         "Station Num 1 \nDATA Over Range"},
    };
    for (const Case& c : cases) {
        drive->ExpectTimeoutsOnlyAtFaults();
        // A fault left from the previous case, such as the CRC one with times at -1, could strike
        // during the reads and hide the one under test.
        drive->sim.ClearFaults();
        drive->sim.InjectFault(c.fault);
        Press(page, 9);
        // The whole list is compared: the failure is told once and is not joined by a message of
        // success.
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(drive->Group(0).entries[19].setValue, before);
        EXPECT_TRUE(drive->document->IsParamChanged(0, 19));
        EXPECT_EQ(page.m_bRowSent[9], 0);
    }
}

// A row's write that the drive refuses behind the write heard back, on a
// line that has echoed since it opened: the row's own command tells the
// drive's refusal, once, and the row stays unsent with its flag set; the
// drive keeps its value. Nothing of it is left to the next press, which
// writes on a clean line.
TEST_F(RowSteps, AWriteRefusedBehindItsEchoIsToldByItsPress) {
    Link();
    LineEchoedOnce(*drive, 1000);
    ParaPageCore& page = Page(kPara00Page4);
    drive->document->SetParamChanged(0, 33);
    const uint16_t before = drive->sim.GetRegister(0x0029);
    // 0x0029 is 00-41, the register that row 3 writes, and S 0029 is that single write as the
    // drive's log shows it.
    RefuseBehindItsEcho(*drive, 0x0029, "S 0029");
    page.Values().SetText(1077, "12-01");
    Press(page, 3);
    // The list has just this entry, so the write heard back was not taken for the drive's
    // confirmation, which would have shown the written message.
    EXPECT_EQ(Messages(), std::vector<std::string>{StationExceptionMessage(2, 1)});
    EXPECT_EQ(drive->sim.GetRegister(0x0029), before);
    // A mark set here would let a later commit take 12-01 for the drive's value.
    EXPECT_EQ(page.m_bRowSent[3], 0);
    EXPECT_TRUE(drive->document->IsParamChanged(0, 33));

    // Echo, faults and write protection are lifted one by one, so the next press meets an ordinary
    // line. The typed 12-01 is still in the field and is not set again.
    drive->sim.EchoRequests(false);
    drive->sim.ClearFaults();
    drive->sim.SetReadOnly(0x0029, false);
    Press(page, 3);
    // Nothing left over from the refused write, such as its late answer, may be read as the reply
    // to this one.
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
    // 12-01 packs into 12 * 256 + 1, which is 0x0C01.
    EXPECT_EQ(drive->sim.GetRegister(0x0029), 0x0C01);
    EXPECT_FALSE(drive->document->IsParamChanged(0, 33));
}

// A group's transmit whose lone write after the group (00-01, 13-06) the
// drive refuses behind the write heard back: the entries the group's blocks
// wrote lose their marks, the refused one keeps its own, and the drive keeps
// its value. The user is told the drive's refusal, never that it is written.
TEST_F(RowSteps, AGroupsLoneWriteRefusedBehindItsEchoKeepsItsMark) {
    // Both lone parameters go out in a single write after the group's blocks, so a transmit can
    // succeed in part. Choosing list item 1 gives the value 1 in the frame. Each case also names
    // an entry of the same group that travels in a block, to tell the two outcomes apart.
    const struct {
        const char* what;
        int groupIndex;
        int tab;
        int control;  // the list that chooses the lone write's value
        int selection;
        int position;  // the lone parameter's entry
        uint16_t reg;
        const char* request;  // its request as the drive's log shows it
        int blockPosition;    // an entry the group's blocks write
    } cases[] = {
        {"00-01", 0, 0, 1003, 1, 1, 0x0001, "S 0001", 2},
        {"13-06", 13, 0, 1003, 1, 6, 0x0D06, "S 0D06", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Linked anew for each case, since the second must not inherit the echo, the protected
        // register or the flags of the first.
        Link(Fw(1.45f));
        LineEchoedOnce(*drive, 1000);
        GroupCore& g = Group(c.groupIndex);
        g.Page(c.tab).Values().SetSelection(c.control, c.selection);
        // Both flags are raised beforehand: one has to survive the transmit and the other has to
        // go, and neither could be judged otherwise.
        drive->document->SetParamChanged(c.groupIndex, c.position);
        drive->document->SetParamChanged(c.groupIndex, c.blockPosition);
        const uint16_t before = drive->sim.GetRegister(c.reg);
        RefuseBehindItsEcho(*drive, c.reg, c.request);
        Transmit();
        // More than one write shows that something went out ahead of the lone write; it also keeps
        // back() below from an empty list.
        ASSERT_GT(Writes().size(), 1u);
        EXPECT_EQ(Writes().back(), Frame(c.reg, 1)) << "the lone write went last, after the group's";
        EXPECT_EQ(drive->sim.GetRegister(c.reg), before);
        // A single refusal and no written message: success with the blocks must not be reported
        // for the group as a whole.
        EXPECT_EQ(Messages(), std::vector<std::string>{StationExceptionMessage(2, 1)});
        EXPECT_TRUE(drive->document->IsParamChanged(c.groupIndex, c.position))
            << "the drive does not hold it";
        // Clearing goes by what each write achieved, so the later refusal does not bring back the
        // mark of a block the drive confirmed.
        EXPECT_FALSE(drive->document->IsParamChanged(c.groupIndex, c.blockPosition)) << "the block went in";
    }
}

// The scale of a frequency row depends on the drive's 01-02: 50.00 goes out as 5000 or, with 01-02
// at 4000, as 500. If that register cannot be read the press has to stop, since a guess could be
// wrong by a factor of ten.
TEST_F(RowSteps, AFailedRefreshOf0102IsShown) {
    Link();
    ParaPageCore& page = Page(kPara00Page2);
    page.Values().SetText(1077, "50.00");
    drive->ExpectTimeouts();
    // Four requests are answered, two reads with their closing reads, and the silence begins with
    // the fifth, before any write.
    drive->sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 4});
    Press(page, 8);
    // Showing the message is not enough by itself; falling back to an older reading and writing
    // anyway would fail here.
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrTimeout)});
}

// ---- Groups 14 to 21 ----

// The project's 23-20 chooses percentages.
Arrange Percentage() {
    // Index 22 is group 23, because the document counts groups by position and not by number. The
    // choice is put into the project, as the first two pages of the group do not hold the list of
    // 23-20; cases on the third page select it directly in list 1002. What it changes depends on
    // the firmware: a typed 50 for 23-09 goes out as 5000 at 1.45 and as 50 at 1.503.
    return [](ParaPageCore& page, LinkedDrive&) { page.Document().SetValue(22, 20, "1"); };
}

// Several rows pack more than one field into a number. The date for 16-11 is year * 512 + month *
// 32 + day: 12, 01 and 1 give 6177, or 0x1821, and 99, 12 and 31 give 0xC79F. A time is in
// minutes, 23:59 being 1439. Lists holding one digit each are joined as bits, the first list
// highest: 0, 1, 0, 1 for 16-37 gives 5, and 1, 0, 1, 0 for 24-01 gives 10. Negative values go out
// as two's complement, -1.00 for 18-01 being -100 or 0xFF9C.
const RowCase kRowCases14To24[] = {
    // Groups 14 and 15 are never written from their pages.
    {"kept_1400", {}, &kPara14Page1, 0, Type(1071, "12"), "", Msg(kStrNotWrittenHere)},
    {"shown_1532", {}, &kPara15Page4, 2, Nothing(), "", Msg(kStrNotWrittenHere)},
    // Group 16, tab 1: display items by firmware, units by version, 16-06 on older drives.
    {"display_1600_at_133", Fw(1.33f), &kPara16Page1, 0, Type(1071, "78"), "",
     Msg(kStrRangeOfVersion, {"16-00", "5~77"})},
    {"display_1600_77_at_133", Fw(1.33f), &kPara16Page1, 0, Type(1071, "77"), Frame(0x1000, 77), {}},
    {"display_1601_at_129", Fw(1.29f), &kPara16Page1, 1, Type(1072, "76"), "",
     Msg(kStrRangeOfVersion, {"16-01", "5~75"})},
    {"display_1601_at_130", Fw(1.30f), &kPara16Page1, 1, Type(1072, "76"), Frame(0x1001, 76), {}},
    {"display_1602_variant_1", Fw(0.9f, 0, 1), &kPara16Page1, 2, Type(1073, "79"), Frame(0x1002, 79), {}},
    {"unit_1604_at_130", Fw(1.30f), &kPara16Page1, 4, Choose(1002, 22), "",
     Msg(kStrValueRetained, {"16-04", "22"})},
    {"unit_1604_running_retained_first", Fw(1.17f), &kPara16Page1, 4, Both(Choose(1002, 21), Running()), "",
     Msg(kStrValueRetained, {"16-04", "21"})},
    {"keypad_1606_at_134", Fw(1.34f), &kPara16Page1, 6, Type(1076, "60"), Frame(0x1006, 60), {}},
    {"keypad_1606_at_135", Fw(1.35f), &kPara16Page1, 6, Type(1076, "60"), "", Msg(kStrRetained)},
    {"copy_1607_running", {}, &kPara16Page1, 7, Running(), "", Msg(kStrDriveRunning)},
    // Group 16, tabs 2 to 4: the date, times, weekdays and run directions as numbers.
    {"date_1611",
     {},
     &kPara16Page2,
     1,
     Both(Type(1071, "12"), Both(Type(1072, "01"), Type(1073, "1"))),
     "01 06 10 0B 18 21 36 D0",
     {}},
    {"date_1611_last_day_running",
     {},
     &kPara16Page2,
     1,
     Both(Both(Type(1071, "99"), Type(1072, "12")), Both(Type(1073, "31"), Running())),
     Frame(0x100B, 0xC79F),
     {}},
    {"date_1611_year_11", {}, &kPara16Page2, 1, Type(1071, "11"), "", Msg(kStrOutOfRange)},
    {"time_1612", {}, &kPara16Page2, 2, Both(Type(1074, "23"), Type(1075, "59")), Frame(0x100C, 1439), {}},
    {"time_1614_running", {}, &kPara16Page2, 4, Running(), "", Msg(kStrDriveRunning)},
    {"weekday_1616_sunday", {}, &kPara16Page2, 6, Choose(1004, 6), Frame(0x1010, 7), {}},
    {"weekday_1628_none", {}, &kPara16Page3, 8, Choose(1006, -1), "", Msg(kStrNoSelection, {"16-28"})},
    {"directions_1637",
     {},
     &kPara16Page4,
     7,
     Both(Both(Choose(1009, 0), Choose(1023, 1)), Both(Choose(1024, 0), Choose(1025, 1))),
     Frame(0x1025, 5),
     {}},
    // Group 17: modes, model classes, firmware bands; the tuning start and result are never written.
    {"tuning_1700_pmslv", Fw(1.44f, 5), &kPara17Page1, 0, Nothing(), "", Msg(kStrNotInPmslv)},
    {"rated_1701_running",
     {},
     &kPara17Page1,
     1,
     Both(Type(1071, "600.00"), Running()),
     "",
     Msg(kStrDriveRunning)},
    {"rated_1701_top", {}, &kPara17Page1, 1, Type(1071, "600.00"), Frame(0x1101, 60000), {}},
    {"voltage_1703_low_class", Model(5), &kPara17Page1, 3, Type(1073, "300.0"), "", Msg(kStrOutOfRange)},
    {"voltage_1703_high_class", Model(40), &kPara17Page1, 3, Type(1073, "300.0"), Frame(0x1103, 3000), {}},
    {"frequency_1704_at_149", Fw(1.49f, 2), &kPara17Page1, 4, Type(1074, "4.8"), "",
     Msg(kStrRangeOfVersion, {"17-04", "10.0~400.0"})},
    {"frequency_1704_at_1493", Fw(1.493f, 2), &kPara17Page1, 4, Type(1074, "4.8"), Frame(0x1104, 48), {}},
    {"poles_1706", {}, &kPara17Page1, 6, Choose(1003, 3), Frame(0x1106, 8), {}},
    {"poles_1706_at_129", Fw(1.29f), &kPara17Page1, 6, Choose(1003, 4), "",
     Msg(kStrValueRetained, {"17-06", "10"})},
    {"noload_1708_low_class", Model(5), &kPara17Page1, 7, Type(1076, "250"), "", Msg(kStrOutOfRange)},
    {"noload_1708_high_class", Model(40), &kPara17Page1, 7, Type(1076, "480"), Frame(0x1108, 480), {}},
    {"excitation_1709_vf", {}, &kPara17Page1, 8, Type(1077, "1.00"), "", Msg(kStrNotInVf)},
    {"start_1710", {}, &kPara17Page1, 9, Choose(1004, 1), "", Msg(kStrNotWrittenHere)},
    {"error_1711", {}, &kPara17Page2, 0, Nothing(), "", Msg(kStrNotWrittenHere)},
    {"leakage_1712_at_113", Fw(1.13f, 2), &kPara17Page2, 1, Type(1071, "15.0"), "", Msg(kStrRetained)},
    {"leakage_1712_at_114", Fw(1.14f, 2), &kPara17Page2, 1, Type(1071, "15.0"), Frame(0x110C, 150), {}},
    {"control_1714_variant_1", Fw(0.9f, 0, 1), &kPara17Page2, 3, Choose(1003, 1), "", Msg(kStrRetained)},
    // Group 22: PMSLV only, firmware bands and forms.
    {"pm_2200_vf", {}, &kPara22Page1, 0, Type(1071, "1.00"), "", Msg(kStrNotInVf)},
    {"pm_2200_slv", Fw(1.44f, 2), &kPara22Page1, 0, Type(1071, "1.00"), "", Msg(kStrNotInSlv)},
    {"pm_2201_at_1404", Fw(1.404f, 5), &kPara22Page1, 1, Type(1072, "100.0"), "", Msg(kStrRetained)},
    {"pm_2203_odd", Fw(1.44f, 5), &kPara22Page1, 3, Type(1074, "9"), "", Msg(kStrOutOfRange)},
    {"pm_2204_at_142", Fw(1.42f, 5), &kPara22Page1, 4, Type(1075, "30001"), "",
     Msg(kStrRangeOfVersion, {"22-04", "1~30000"})},
    {"pm_2204_at_141", Fw(1.41f, 5), &kPara22Page1, 4, Type(1075, "60000"), Frame(0x1604, 60000), {}},
    {"pm_2206_at_149", Fw(1.49f, 5), &kPara22Page1, 6, Type(1077, "0.8"), Frame(0x1606, 8), {}},
    {"pm_2207_at_1404", Fw(1.404f, 5), &kPara22Page1, 7, Choose(1002, 1), Frame(0x1607, 1), {}},
    {"pm_2209_at_1405", Fw(1.405f, 5), &kPara22Page1, 8, Choose(1003, 1), "", Msg(kStrRetained)},
    {"pm_2210_at_142", Fw(1.42f, 5), &kPara22Page1, 9, Type(1078, "10"), Frame(0x160A, 10), {}},
    {"pm_2210_at_143", Fw(1.43f, 5), &kPara22Page1, 9, Type(1078, "10"), "",
     Msg(kStrRangeOfVersion, {"22-10", "20~120"})},
    {"pm_2211_at_142", Fw(1.42f, 5), &kPara22Page2, 0, Type(1071, "25.0"), Frame(0x160B, 250), {}},
    {"pm_2211_at_143", Fw(1.43f, 5), &kPara22Page2, 0, Type(1071, "25.0"), "",
     Msg(kStrRangeOfVersion, {"22-11", "1.0~20.0"})},
    {"pm_2215_at_1404", Fw(1.404f, 5), &kPara22Page2, 4, Type(1075, "0.005"), "", Msg(kStrOutOfRange)},
    {"pm_2215_at_140", Fw(1.40f, 5), &kPara22Page2, 4, Type(1075, "0.005"), Frame(0x160F, 5), {}},
    {"pm_2217_at_114", Fw(1.14f, 5), &kPara22Page2, 6, Type(1077, "12.345"), Frame(0x1611, 12345), {}},
    {"pm_2217_at_120", Fw(1.20f, 5), &kPara22Page2, 6, Type(1077, "12.345"), Frame(0x1611, 123), {}},
    {"pm_2217_at_132", Fw(1.32f, 5), &kPara22Page2, 6, Type(1077, "12.3"), "", Msg(kStrRetained)},
    {"pm_2218_any_mode", {}, &kPara22Page2, 7, Type(1078, "50"), Frame(0x1612, 50), {}},
    {"pm_2222_shown", {}, &kPara22Page2, 9, Nothing(), "", Msg(kStrNotWrittenHere)},
    {"pm_2227_at_150", Fw(1.50f, 5), &kPara22Page3, 2, Type(1072, "50"), "", Msg(kStrRetained)},
    // Group 23: gates below 1.41, firmware bands, percentages from 1.503, frequencies by 01-02.
    {"pump_2300_variant_1_slv", Fw(0.9f, 2, 1), &kPara23Page1, 0, Choose(1002, 1), "", Msg(kStrNotInSlv)},
    {"pump_2300_variant_0_pmslv", Fw(1.30f, 5), &kPara23Page1, 0, Choose(1002, 2), Frame(0x1700, 2), {}},
    {"pump_2301_at_140_slv", Fw(1.40f, 2), &kPara23Page1, 1, Choose(1003, 1), "", Msg(kStrNotInSlv)},
    {"pump_2301_at_140_pmslv", Fw(1.40f, 5), &kPara23Page1, 1, Choose(1003, 1), "", Msg(kStrNotInPmslv)},
    {"pump_2301_at_140_reserved", Fw(1.40f, 3), &kPara23Page1, 1, Choose(1003, 1), "",
     Msg(kStrReservedMode, {"23-01", "3"})},
    {"pump_2301_at_141_slv", Fw(1.41f, 2), &kPara23Page1, 1, Choose(1003, 1), Frame(0x1701, 1), {}},
    {"pump_2302_at_130", Fw(1.30f), &kPara23Page1, 2, Type(1071, "30.00"), "",
     Msg(kStrRangeOfVersion, {"23-02", "0.10~25.50"})},
    {"pump_2302_at_135", Fw(1.35f), &kPara23Page1, 2, Type(1071, "30.00"), Frame(0x1702, 3000), {}},
    {"pump_2302_at_145_slv", Fw(1.45f, 2), &kPara23Page1, 2, Type(1071, "30.00"), Frame(0x1702, 3000), {}},
    {"pump_2303_too_low", Fw(1.45f), &kPara23Page1, 3, Type(1072, "0.05"), "", Msg(kStrOutOfRange)},
    {"pump_2309_at_140", Fw(1.40f), &kPara23Page1, 9, Type(1076, "0.05"), "",
     Msg(kStrRangeOfVersion, {"23-09", "0.10~650.00"})},
    {"pump_2309_percent_at_145",
     Fw(1.45f),
     &kPara23Page1,
     9,
     Both(Percentage(), Type(1076, "50")),
     Frame(0x1709, 5000),
     {}},
    {"pump_2309_percent_at_1503",
     Fw(1.503f),
     &kPara23Page1,
     9,
     Both(Percentage(), Type(1076, "50")),
     Frame(0x1709, 50),
     {}},
    {"pump_2309_running",
     {},
     &kPara23Page1,
     9,
     Both(Type(1076, "650.00"), Running()),
     "",
     Msg(kStrDriveRunning)},
    {"pump_2310_at_1415", Fw(1.415f), &kPara23Page2, 0, Type(1071, "200.00"), "", Msg(kStrOutOfRange)},
    {"pump_2310_at_143", Fw(1.43f), &kPara23Page2, 0, Type(1071, "200.00"), Frame(0x170A, 20000), {}},
    {"pump_2310_0102_at_4000",
     Fw(1.43f),
     &kPara23Page2,
     0,
     Both(Type(1071, "123.4"), Register(0x0102, 4000)),
     Frame(0x170A, 1234),
     {}},
    {"pump_2312_percent_above", Fw(1.503f), &kPara23Page2, 2, Both(Percentage(), Type(1073, "101")), "",
     Msg(kStrOutOfRange)},
    {"pump_2319", {}, &kPara23Page2, 9, Type(1080, "100"), Frame(0x1713, 100), {}},
    {"pump_2320", {}, &kPara23Page3, 0, Choose(1002, 1), Frame(0x1714, 1), {}},
    {"pump_2322_at_142", Fw(1.42f), &kPara23Page3, 1, Type(1071, "150.00"), "", Msg(kStrRetained)},
    {"pump_2322_0102_above_3000",
     Fw(1.421f),
     &kPara23Page3,
     1,
     Both(Type(1071, "150.00"), Register(0x0102, 3001)),
     Frame(0x1716, 1500),
     {}},
    {"pump_2322_0102_at_3000",
     Fw(1.421f),
     &kPara23Page3,
     1,
     Both(Type(1071, "150.00"), Register(0x0102, 3000)),
     Frame(0x1716, 15000),
     {}},
    {"pump_2323_running", {}, &kPara23Page3, 2, Both(Choose(1003, 1), Running()), "", Msg(kStrDriveRunning)},
    {"pump_2324_running",
     {},
     &kPara23Page3,
     3,
     Both(Type(1072, "65.00"), Running()),
     Frame(0x1718, 6500),
     {}},
    {"pump_2324_percent_at_150",
     Fw(1.50f),
     &kPara23Page3,
     3,
     Both(Choose(1002, 1), Type(1072, "65.00")),
     Frame(0x1718, 6500),
     {}},
    {"pump_2324_percent_at_1503",
     Fw(1.503f),
     &kPara23Page3,
     3,
     Both(Choose(1002, 1), Type(1072, "10")),
     Frame(0x1718, 10),
     {}},
    {"pump_2328_at_145", Fw(1.45f), &kPara23Page3, 7, Type(1076, "200.01"), "",
     Msg(kStrRangeOfVersion, {"23-28", "0.00~200.00"})},
    {"pump_2328_at_150", Fw(1.50f), &kPara23Page3, 7, Type(1076, "300.00"), Frame(0x171C, 30000), {}},
    {"pump_2334_variant_1", Fw(0.9f, 0, 1), &kPara23Page4, 1, Type(1071, "1.00"), "", Msg(kStrRetained)},
    {"pump_2335_at_148", Fw(1.48f), &kPara23Page4, 2, Choose(1003, 4), "",
     Msg(kStrRangeOfVersion, {"23-35", "0~3"})},
    {"pump_2335_at_149", Fw(1.49f), &kPara23Page4, 2, Choose(1003, 4), Frame(0x1723, 4), {}},
    {"pump_2336_at_150", Fw(1.50f), &kPara23Page4, 3, Choose(1004, 2), "", Msg(kStrRetained)},
    {"pump_2336_at_151", Fw(1.51f), &kPara23Page4, 3, Choose(1004, 2), Frame(0x1724, 2), {}},
    {"pump_2339_variant_1", Fw(0.9f, 0, 1), &kPara23Page4, 6, Type(1074, "65.01"), "", Msg(kStrOutOfRange)},
    {"pump_2343_top", {}, &kPara23Page4, 9, Type(1075, "5.000"), Frame(0x172B, 5000), {}},
    {"pump_2343_above", {}, &kPara23Page4, 9, Type(1075, "5.001"), "", Msg(kStrOutOfRange)},
    {"flow_2345_variant_1_slv", Fw(0.9f, 2, 1), &kPara23Page5, 1, Choose(1003, 1), "", Msg(kStrNotInSlv)},
    {"flow_2346_top", {}, &kPara23Page5, 2, Type(1071, "50000"), Frame(0x172E, 50000), {}},
    {"flow_2346_zero",
     {},
     &kPara23Page5,
     2,
     Type(1071, "0"),
     "",
     Msg(kStrWholeNumberRange, {"23-46", "1~50000"})},
    {"flow_2348_above_90", {}, &kPara23Page5, 4, Type(1073, "95.00"), "", Msg(kStrOutOfRange)},
    // An emptied edit is no value, not 0: nothing is written and the message says what is missing.
    {"suction_2355_empty", {}, &kPara23Page6, 1, Type(1071, ""), "", Msg(kStrFieldEmpty)},
    {"suction_2355_top", {}, &kPara23Page6, 1, Type(1071, "30.0"), Frame(0x1737, 300), {}},
    {"suction_2359_at_150", Fw(1.50f), &kPara23Page6, 5, Choose(1004, 1), Frame(0x173B, 1), {}},
    {"suction_2360_at_150", Fw(1.50f), &kPara23Page6, 6, Choose(1005, 1), "", Msg(kStrRetained)},
    {"suction_2360_at_151", Fw(1.51f), &kPara23Page6, 6, Choose(1005, 3), Frame(0x173C, 3), {}},
    {"pump_2366_at_132_slv", Fw(1.32f, 2), &kPara23Page6, 7, Type(1074, "150"), Frame(0x1742, 150), {}},
    {"pump_2366_at_133_slv", Fw(1.33f, 2), &kPara23Page6, 7, Type(1074, "150"), "", Msg(kStrNotInSlv)},
    {"pump_2367_empty", {}, &kPara23Page6, 8, Type(1075, ""), "", Msg(kStrFieldEmpty)},
    {"pump_2370_variant_1_slv", Fw(0.9f, 2, 1), &kPara23Page7, 1, Type(1072, "1.0"), "", Msg(kStrNotInSlv)},
    {"pump_2371_top", Fw(1.433f), &kPara23Page7, 2, Type(1073, "650.00"), Frame(0x1747, 65000), {}},
    {"pump_2371_at_143", Fw(1.43f), &kPara23Page7, 2, Type(1073, "650.00"), "", Msg(kStrRetained)},
    {"pump_2372_variant_1", Fw(1.6f, 0, 1), &kPara23Page7, 3, Choose(1002, 1), "", Msg(kStrRetained)},
    // Group 24: the pump mode by the drive's flags, relay digits, firmware gates, 10-34's decimals.
    {"pump_2400_locked", {}, &kPara24Page1, 0, Nothing(), "", Msg(kStrPumpModeLocked)},
    {"pump_2400_allowed",
     {},
     &kPara24Page1,
     0,
     Both(Register(0x0D0C, 8), Choose(1002, 3)),
     Frame(0x1800, 3),
     {}},
    {"relays_2401",
     {},
     &kPara24Page1,
     1,
     Both(Both(Choose(1003, 1), Choose(1004, 0)), Both(Choose(1005, 1), Choose(1006, 0))),
     "01 06 18 01 00 0A 5E AD",
     {}},
    {"lift_2403", {}, &kPara24Page1, 3, Type(1071, "1.0"), Frame(0x1803, 10), {}},
    {"lift_2403_low", {}, &kPara24Page1, 3, Type(1071, "0.9"), "", Msg(kStrOutOfRange)},
    {"lift_2403_empty", {}, &kPara24Page1, 3, Type(1071, ""), "", Msg(kStrFieldEmpty)},
    {"source_2407_variant_1", Fw(0.9f, 0, 1), &kPara24Page1, 7, Choose(1025, 1), Frame(0x1807, 1), {}},
    {"count_2408_variant_1", Fw(0.9f, 0, 1), &kPara24Page1, 8, Type(1075, "5"), "", Msg(kStrRetained)},
    {"card_2409_at_149", Fw(1.49f), &kPara24Page1, 9, Choose(1026, 1), Frame(0x1809, 1), {}},
    {"switch_2410_at_148", Fw(1.48f), &kPara24Page2, 0, Choose(1002, 1), "", Msg(kStrRetained)},
    {"scaled_2411_at_149", Fw(1.49f), &kPara24Page2, 1, Type(1071, "1"), "", Msg(kStrRetained)},
    {"scaled_2411_two_decimals",
     Fw(1.51f),
     &kPara24Page2,
     1,
     Both(Type(1071, "100.00"), Register(0x0A22, 2)),
     Frame(0x180B, 10000),
     {}},
    {"scaled_2414_above", Fw(1.51f), &kPara24Page2, 4, Both(Type(1074, "100.01"), Register(0x0A22, 2)), "",
     Msg(kStrOutOfRange)},
    {"level_2412_running", Fw(1.51f), &kPara24Page2, 2, Both(Type(1072, "600.0"), Running()), "",
     Msg(kStrDriveRunning)},
    // Group 18: the control-mode matrix, the signed 18-01, the running drive.
    {"slip_1801_minus_one", {}, &kPara18Page1, 1, Type(1072, "-1.00"), "01 06 12 01 FF 9C 9C EB", {}},
    {"slip_1801_minus_hundredth",
     Fw(1.44f, 2),
     &kPara18Page1,
     1,
     Type(1072, "-0.01"),
     Frame(0x1201, 0xFFFF),
     {}},
    {"slip_1801_running", {}, &kPara18Page1, 1, Both(Type(1072, "1.00"), Running()), Frame(0x1201, 100), {}},
    {"slip_1800_pmslv", Fw(1.44f, 5), &kPara18Page1, 0, Type(1071, "2.50"), "", Msg(kStrNotInPmslv)},
    {"slip_1800_top", Fw(1.44f, 2), &kPara18Page1, 0, Type(1071, "2.50"), Frame(0x1200, 250), {}},
    {"slip_1802_slv", Fw(1.44f, 2), &kPara18Page1, 2, Type(1073, "250"), "", Msg(kStrNotInSlv)},
    {"slip_1803_vf", {}, &kPara18Page1, 3, Type(1074, "10.0"), Frame(0x1203, 100), {}},
    {"slip_1803_running",
     {},
     &kPara18Page1,
     3,
     Both(Type(1074, "1.0"), Running()),
     "",
     Msg(kStrDriveRunning)},
    {"slip_1804_slv_running", Fw(1.44f, 2), &kPara18Page1, 4, Running(), "", Msg(kStrNotInSlv)},
    {"slip_1805_vf", {}, &kPara18Page1, 5, Type(1075, "10"), "", Msg(kStrNotInVf)},
    {"slip_1806_out_of_range", Fw(1.44f, 2), &kPara18Page1, 6, Type(1076, "2.01"), "", Msg(kStrOutOfRange)},
    {"slip_reserved_mode", Fw(1.44f, 3), &kPara18Page1, 0, Type(1071, "1.00"), "",
     Msg(kStrReservedMode, {"18-00", "3"})},
    // Group 20: V/F refuses all; PMSLV by row and firmware; the signed 20-18.
    {"asr_2000_vf", {}, &kPara20Page1, 0, Type(1071, "1.00"), "", Msg(kStrNotInVf)},
    {"asr_2001_slv", Fw(1.44f, 2), &kPara20Page1, 1, Type(1072, "0.001"), Frame(0x1401, 1), {}},
    {"asr_2007_pmslv", Fw(1.44f, 5), &kPara20Page1, 5, Choose(1002, 1), "", Msg(kStrNotInPmslv)},
    {"asr_2008_pmslv_at_150", Fw(1.50f, 5), &kPara20Page1, 6, Type(1076, "0.5"), "", Msg(kStrNotInPmslv)},
    {"asr_2008_pmslv_at_151", Fw(1.51f, 5), &kPara20Page1, 6, Type(1076, "0.5"), Frame(0x1408, 500), {}},
    {"asr_2015_pmslv_at_140", Fw(1.40f, 5), &kPara20Page2, 3, Type(1074, "400"), "", Msg(kStrNotInPmslv)},
    {"asr_2015_pmslv_at_1404", Fw(1.404f, 5), &kPara20Page2, 3, Type(1074, "400"), Frame(0x140F, 4000), {}},
    {"asr_2015_pmslv_variant_1",
     Fw(0.822f, 5, 1),
     &kPara20Page2,
     3,
     Type(1074, "1.5"),
     Frame(0x140F, 15),
     {}},
    {"asr_2018_signed", Fw(1.44f, 2), &kPara20Page2, 6, Type(1077, "-10"), Frame(0x1412, 0xFFF6), {}},
    {"asr_2018_running",
     Fw(1.44f, 2),
     &kPara20Page2,
     6,
     Both(Type(1077, "7"), Running()),
     Frame(0x1412, 7),
     {}},
    {"asr_2013_running", Fw(1.44f, 2), &kPara20Page2, 1, Both(Type(1072, "5"), Running()), "",
     Msg(kStrDriveRunning)},
    {"asr_2033_at_130_before_mode", Fw(1.30f, 0), &kPara20Page2, 7, Type(1078, "1.0"), "", Msg(kStrRetained)},
    {"asr_2035_pmslv", Fw(1.44f, 5), &kPara20Page2, 9, Type(1080, "30000"), "", Msg(kStrNotInPmslv)},
    {"asr_2034_pmslv", Fw(1.44f, 5), &kPara20Page2, 8, Type(1079, "25600"), Frame(0x1422, 25600), {}},
    // Group 21: SLV and PMSLV only, never while running.
    {"torque_2105_vf", {}, &kPara21Page1, 0, Type(1071, "100"), "", Msg(kStrNotInVf)},
    {"torque_2108_pmslv", Fw(1.44f, 5), &kPara21Page1, 3, Type(1074, "160"), Frame(0x1508, 160), {}},
    {"torque_2106_running", Fw(1.44f, 2), &kPara21Page1, 1, Both(Type(1072, "1"), Running()), "",
     Msg(kStrDriveRunning)},
};

INSTANTIATE_TEST_SUITE_P(Q730Pages14To24, RowWrites, ::testing::ValuesIn(kRowCases14To24), CaseName());

}  // namespace
