// The multi-speed pages (group 05) and the automatic-program pages (group 06)
// against the simulated drive: frequencies by the project's flag and the
// drive's 01-02, firmware and control-mode gates, step times and directions,
// and the group transmits with the drive's frequency limits. The simulated
// drive reports firmware x 1000, which model variant 1 reads as hundredths
// below 100: 0.006 here stands for version 0.06.
#include <algorithm>

#include "q730/link/link_strings.h"
#include "q730/pages/page_tables_05_13.h"
#include "row_cases.h"
#include "shared/base/field_value.h"

namespace {

// The unit a frequency is sent in hangs on 01-02, so each frequency case sets that register
// together with the typed text. Up to 3000 the value goes out in hundredths, above it in tenths:
// "300.00" becomes 30000 at 3000 but 3000 at 3001.
Arrange At0102(int control, const char* text, uint16_t p0102) {
    return Both(Type(control, text), Register(0x0102, p0102));
}
// A case expects either a frame or a message: an empty frame string goes with the refusal text.
// The low byte of the address is the parameter number in hex, so 05-16 is 0x0510 and 05-48 is
// 0x0530. Row 0 of the first page is a choice, so there row 1 uses control 1071, while on later
// pages row 0 does. Frequencies may be written while the drive runs, but 05-00 and the step times
// may not. Step times go out in tenths from 0.1 to 6000.0, and zero is refused, unlike in group
// 06.
const RowCase kRowCases05[] = {
    {"freq_0501_hundredths", {}, &kPara05Page1, 1, At0102(1071, "300.00", 3000), Frame(0x0501, 30000), {}},
    {"freq_0501_tenths_above_3000",
     {},
     &kPara05Page1,
     1,
     At0102(1071, "300.00", 3001),
     Frame(0x0501, 3000),
     {}},
    {"freq_0501_too_high", {}, &kPara05Page1, 1, At0102(1071, "300.01", 3000), "", Msg(kStrOutOfRange)},
    {"freq_0501_running",
     {},
     &kPara05Page1,
     1,
     Both(At0102(1071, "1.50", 3000), Running()),
     Frame(0x0501, 150),
     {}},
    {"freq_0501_at_132", Fw(1.32f), &kPara05Page1, 1, At0102(1071, "5.00", 3000), Frame(0x0501, 500), {}},
    {"freq_0502_at_132", Fw(1.32f), &kPara05Page1, 2, At0102(1072, "5.00", 3000), "", Msg(kStrRetained)},
    {"freq_0502_at_133", Fw(1.33f), &kPara05Page1, 2, At0102(1072, "5.00", 3000), Frame(0x0502, 500), {}},
    {"freq_0516_variant1_at_006",
     Fw(0.006f, 0, 1),
     &kPara05Page2,
     6,
     At0102(1077, "5.00", 3000),
     Frame(0x0510, 500),
     {}},
    {"freq_0510_variant1_at_005", Fw(0.005f, 0, 1), &kPara05Page2, 0, At0102(1071, "5.00", 3000), "",
     Msg(kStrRetained)},
    {"source_0500_running",
     {},
     &kPara05Page1,
     0,
     Both(Choose(1002, 1), Running()),
     "",
     Msg(kStrDriveRunning)},
    {"source_0500", {}, &kPara05Page1, 0, Choose(1002, 1), Frame(0x0500, 1), {}},
    {"time_0517_least", {}, &kPara05Page2, 7, Type(1078, "0.1"), Frame(0x0511, 1), {}},
    {"time_0517_zero", {}, &kPara05Page2, 7, Type(1078, "0.0"), "", Msg(kStrOutOfRange)},
    {"time_0519_running",
     {},
     &kPara05Page2,
     9,
     Both(Type(1080, "12.3"), Running()),
     "",
     Msg(kStrDriveRunning)},
    {"time_0520_three_tenths", {}, &kPara05Page3, 0, Type(1071, "0.3"), Frame(0x0514, 3), {}},
    {"time_0529_empty", {}, &kPara05Page3, 9, Type(1080, ""), "", Msg(kStrFieldEmpty)},
    {"time_0539_most", {}, &kPara05Page4, 9, Type(1080, "6000.0"), Frame(0x0527, 60000), {}},
    {"time_0548_last", {}, &kPara05Page5, 8, Type(1079, "12.3"), Frame(0x0530, 123), {}},
};

// GoogleTest needs the generated test names to be unique within a suite, so a new row needs a name
// of its own.
INSTANTIATE_TEST_SUITE_P(Q730Pages05, RowWrites, ::testing::ValuesIn(kRowCases05), CaseName());

// The second argument of Fw is the control mode; 5 gives the PMSLV refusals. In that mode
// frequencies are still written, while step times and mode 6 of 06-00 are refused. The mode is
// checked before the range: 7000 in 06-30 reports the mode, although it is also above 6000.0.
// Unlike group 05, step times here accept 0.0 and can be written while running; directions cannot.
// Above 3000 in 01-02 the text must fit tenths: 12.34 is refused rather than rounded, and 12.3 is
// sent as 123.
const RowCase kRowCases06[] = {
    {"mode_0600_slv", Fw(1.44f, 2), &kPara06Page1, 0, Choose(1002, 6), Frame(0x0600, 6), {}},
    {"mode_0600_pmslv", Fw(1.44f, 5), &kPara06Page1, 0, Choose(1002, 6), "", Msg(kStrNotInPmslv)},
    {"mode_0600_running", {}, &kPara06Page1, 0, Both(Choose(1002, 1), Running()), "", Msg(kStrDriveRunning)},
    {"freq_0601_running",
     {},
     &kPara06Page1,
     1,
     Both(At0102(1071, "12.34", 3000), Running()),
     Frame(0x0601, 1234),
     {}},
    {"freq_0609_tenths_above_3000",
     {},
     &kPara06Page1,
     9,
     At0102(1079, "12.34", 3001),
     "",
     Msg(kStrFinerThanResolution, {"12.34", "06-09"})},
    {"freq_0609_tenths_exact_above_3000",
     {},
     &kPara06Page1,
     9,
     At0102(1079, "12.3", 3001),
     Frame(0x0609, 123),
     {}},
    {"freq_0610_pmslv",
     Fw(1.44f, 5),
     &kPara06Page2,
     0,
     At0102(1071, "300.00", 3000),
     Frame(0x060A, 30000),
     {}},
    {"freq_0615_too_high", {}, &kPara06Page2, 5, At0102(1076, "300.01", 3000), "", Msg(kStrOutOfRange)},
    {"time_0616_pmslv", Fw(1.44f, 5), &kPara06Page2, 6, Type(1077, "1.0"), "", Msg(kStrNotInPmslv)},
    {"time_0616_most_running",
     {},
     &kPara06Page2,
     6,
     Both(Type(1077, "6000.0"), Running()),
     Frame(0x0610, 60000),
     {}},
    {"time_0619_too_long", Fw(1.44f, 2), &kPara06Page2, 9, Type(1080, "6000.1"), "", Msg(kStrOutOfRange)},
    {"time_0620_zero", {}, &kPara06Page3, 0, Type(1071, "0.0"), Frame(0x0614, 0), {}},
    {"time_0629_last", {}, &kPara06Page3, 9, Type(1080, "5999.9"), Frame(0x061D, 59999), {}},
    {"time_0630_pmslv_before_range", Fw(1.44f, 5), &kPara06Page4, 0, Type(1071, "7000"), "",
     Msg(kStrNotInPmslv)},
    {"time_0631_running", {}, &kPara06Page4, 1, Both(Type(1072, "2.5"), Running()), Frame(0x061F, 25), {}},
    {"direction_0632_running",
     {},
     &kPara06Page4,
     2,
     Both(Choose(1002, 1), Running()),
     "",
     Msg(kStrDriveRunning)},
    {"direction_0639_reverse", {}, &kPara06Page4, 9, Choose(1023, 2), Frame(0x0627, 2), {}},
    {"direction_0640_reserved_mode", Fw(1.44f, 3), &kPara06Page5, 0, Choose(1002, 1), "",
     Msg(kStrReservedMode, {"06-40", "3"})},
    {"direction_0647_reverse", {}, &kPara06Page5, 7, Choose(1023, 2), Frame(0x062F, 2), {}},
};

INSTANTIATE_TEST_SUITE_P(Q730Pages06, RowWrites, ::testing::ValuesIn(kRowCases06), CaseName());

class Pages0506 : public PagesFixture {
protected:
    // Log and messages are emptied first, so later checks see this transmit alone and positions in
    // the log count from its first request. The tests open the group with Group() before calling
    // this.
    void Transmit() {
        drive->ClearLog();
        Messages().clear();
        group->Transmit();
    }
    // The position of the first request in the log that reads `reg`, or -1.
    int FirstReadOf(const char* reg) const {
        const std::vector<std::string> requests = drive->Requests();
        // Only the start of a request is compared, so a read is found by its first address; a
        // block read that merely covers the register at a later address would not match.
        const auto at = std::find_if(requests.begin(), requests.end(), [&](const std::string& r) {
            return r.rfind(std::string("R ") + reg, 0) == 0;
        });
        return at == requests.end() ? -1 : static_cast<int>(at - requests.begin());
    }
};

// Label and code are compared row by row, so a table row shifted against the parameter list fails
// here with its table and row named. A new page is covered only once it is added to this list by
// hand.
TEST_F(Pages0506, EveryRowShowsItsOwnParameterOfTheShippedList) {
    Link();
    for (const PageTable* table :
         {&kPara05Page1, &kPara05Page2, &kPara05Page3, &kPara05Page4, &kPara05Page5, &kPara06Page1,
          &kPara06Page2, &kPara06Page3, &kPara06Page4, &kPara06Page5}) {
        ParaPageCore& page = Page(*table);
        EXPECT_EQ(page.MissingEntry(), -1) << table->name;
        for (int row = 0; row < page.RowCount(); ++row)
            EXPECT_EQ(page.LabelOf(row), page.CodeOf(row)) << table->name << " row " << row;
    }
}

// The flag raises the top from 300.00 to 400.0 and leaves one decimal in the text, but the unit
// still follows 01-02: at 3000, 400.0 is sent as 40000 hundredths, not 4000 tenths.
TEST_F(Pages0506, TheHighFrequencyFlagSetsTextRangeAndFilterButNotTheScale) {
    Link();
    drive->state.highFrequency = 1;
    drive->sim.SetRegister(0x0102, 3000);
    ParaPageCore& page = Page(kPara06Page1);
    const auto captions = page.Captions();
    EXPECT_NE(std::find(captions.begin(), captions.end(), std::pair<int, std::string>{1063, "0.0~400.0"}),
              captions.end());
    page.Values().SetText(1071, "400.0");
    Press(page, 1);
    EXPECT_EQ(Writes(), std::vector<std::string>{Frame(0x0601, 40000)});
    page.Values().SetText(1071, "400.1");
    Press(page, 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrOutOfRange)});
    EXPECT_TRUE(Writes().empty());

    page.Values().SetText(1072, "12.3");
    // A rejected edit gives back the text the field already holds: 12.34 has one decimal too many,
    // and 400.1 lies above the range.
    EXPECT_EQ(page.Filter(1072, "12.34"), "12.3");
    EXPECT_EQ(page.Filter(1072, "400.1"), "12.3");
}

// Each register gets a fresh link and two presses. The first runs undisturbed to learn where the
// read falls in the request sequence; the second repeats it with the drive silent at that point.
// No write may go out, since all three reads have to succeed first.
TEST_F(Pages0506, AFailedLimitOr0102ReadStopsAFrequencyRowWithTheDriveError) {
    for (const char* reg : {"000C", "000D", "0102"}) {
        SCOPED_TRACE(reg);
        Link();
        ParaPageCore& page = Page(kPara06Page1);
        page.Values().SetText(1071, "1.00");
        Press(page, 1);
        const int at = FirstReadOf(reg);
        // A register that was never read gives -1, which must not reach the fault's skip count.
        ASSERT_GE(at, 0);
        drive->ExpectTimeoutsOnlyAtFaults();
        drive->sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = at});
        Press(page, 1);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], drive->state.lastError);
        EXPECT_FALSE(Messages()[0].empty());
        EXPECT_TRUE(Writes().empty());
    }
}

// The step time is sent as tenths whatever 01-02 holds, 12.3 as 123, so those reads would be
// needless traffic.
TEST_F(Pages0506, TimeRowsOfGroup06ReadNeitherLimitsNor0102) {
    Link();
    ParaPageCore& page = Page(kPara06Page2);
    page.Values().SetText(1077, "12.3");
    Press(page, 6);
    EXPECT_EQ(FirstReadOf("000C"), -1);
    EXPECT_EQ(FirstReadOf("0102"), -1);
    EXPECT_EQ(FirstReadOf("2520"), -1);
    EXPECT_EQ(Writes(), std::vector<std::string>{Frame(0x0610, 123)});
}

TEST_F(Pages0506, Transmit05NamesTheFrequenciesOutsideTheLimitsBreakingAfterTheEleventh) {
    Link();
    // With both limits at zero, any frequency other than zero lies outside them.
    drive->sim.SetRegister(0x000C, 0);
    drive->sim.SetRegister(0x000D, 0);
    GroupCore& g = Group(5);
    // These two loops fill 05-01 to 05-09 and 05-10 to 05-14 with 10.00. The 0.00 given to 05-15
    // and 05-16 stays within the limits, so those two must be absent from the list.
    for (int row = 1; row <= 9; ++row) g.Page(0).Values().SetText(1070 + row, "10.00");
    for (int row = 0; row <= 4; ++row) g.Page(1).Values().SetText(1071 + row, "10.00");
    g.Page(1).Values().SetText(1076, "0.00");
    g.Page(1).Values().SetText(1077, "0.00");
    Transmit();
    const std::string codes =
        "05-01,05-02,05-03,05-04,05-05,05-06,05-07,05-08,05-09,05-10,05-11,\n05-12,05-13,05-14";
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{Text(kStrWritten), Text(kStrUnwrittenFrequencies, {codes})}));
    // The sent text keeps 10.00 even though the frequency was reported as unwritten. Row 7 of the
    // second page is 05-17, a step time that this test never sets.
    EXPECT_EQ(g.Page(0).m_strSent[1], "10.00");
    EXPECT_EQ(g.Page(1).m_strSent[7], "0.1");
}

// The limits span 0 to 100 %, so 12.3 is inside them and the success message stays the last one.
// The sent text must read 12.3, with the single decimal the flag calls for, not 12.30.
TEST_F(Pages0506, Transmit05GathersFrequenciesInThePagesForm) {
    Link();
    drive->state.highFrequency = 1;
    drive->sim.SetRegister(0x000C, 1000);  // 100.0 % of 01-02
    drive->sim.SetRegister(0x000D, 0);
    GroupCore& g = Group(5);
    g.Page(0).Values().SetText(1071, "12.3");
    Transmit();
    EXPECT_EQ(Messages().back(), Text(kStrWritten));
    EXPECT_EQ(g.Page(0).m_strSent[1], "12.3");
}

// An undisturbed transmit first finds the position of the limit read, then the same transmit is
// repeated with silence there. The limits are read before anything is written, so a failure leaves
// the drive's parameters untouched.
TEST_F(Pages0506, Transmit05EndsWithTheDriveErrorWhenTheLimitsCannotBeRead) {
    Link();
    Group(5);
    Transmit();
    const int at = FirstReadOf("000C");
    ASSERT_GE(at, 0);
    drive->ExpectTimeoutsOnlyAtFaults();
    drive->sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = at});
    Transmit();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], drive->state.lastError);
    EXPECT_TRUE(Writes().empty());
}

// Control mode 1 stops the whole group before any write, with the group and mode numbers in the
// message. Mode 0 goes through: row 7 of the fifth page is 06-47, hence register 0x062F, and a
// direction is kept as its choice number in text.
TEST_F(Pages0506, Transmit06RefusesAModeWithoutWriterAndWritesDirections) {
    Link(Fw(1.44f, 1));
    Group(6);
    Transmit();
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrGroupNotInMode, {"06", "1"})});
    EXPECT_TRUE(Writes().empty());

    Link(Fw(1.44f, 0));
    GroupCore& g = Group(6);
    g.Page(4).Values().SetSelection(1023, 2);
    Transmit();
    EXPECT_EQ(Messages().back(), Text(kStrWritten));
    EXPECT_EQ(drive->sim.GetRegister(0x062F), 2);
    EXPECT_EQ(g.Page(4).m_strSent[7], "2");
}

// Apply() returns -1 on success. Here it also checks a value that came from the project and was
// never typed, and the refused 7000 stays stored as it was.
TEST_F(Pages0506, OkOfGroup06StopsOnAStepTimeTheProjectHoldsTooLong) {
    Link();
    drive->Group(6).entries[25].setValue = "7000";
    GroupCore& g = Group(6);
    EXPECT_NE(g.Apply(), -1);
    EXPECT_EQ(Messages().back(), Text(kStrOutOfRangeOf, {"06-25", "0.0~6000.0"}));
    EXPECT_EQ(drive->Group(6).entries[25].setValue, "7000");
}

// Values are brought to one decimal before they are stored, and the entry is then marked as
// changed. For 05-17 this comes before the range matters: 6000.04 becomes 6000.0, exactly the
// longest time allowed, and is accepted.
TEST_F(Pages0506, OkStoresFrequenciesInTheFormOfTheFlag) {
    Link();
    drive->state.highFrequency = 1;
    drive->Group(6).entries[1].setValue = "12.34";
    drive->Group(5).entries[17].setValue = "6000.04";
    EXPECT_EQ(Group(6).Apply(), -1);
    EXPECT_EQ(drive->Group(6).entries[1].setValue, "12.3");
    EXPECT_TRUE(drive->document->IsParamChanged(6, 1));
    EXPECT_EQ(Group(5).Apply(), -1);
    EXPECT_EQ(drive->Group(5).entries[17].setValue, "6000.0");
    EXPECT_TRUE(drive->document->IsParamChanged(5, 17));
}

}  // namespace
