// The pages of group 11 against the simulated drive: rows gated by control
// mode, firmware and model variant, 11-30 to 11-32 only while the drive's
// 11-01 is 0, ranges by model code, 11-37 scaled by firmware and 01-02, and
// the group's transmit with its gates and its refusal of reserved modes.
#include <algorithm>

#include "q730/link/drive_session.h"
#include "q730/pages/page_tables_05_13.h"
#include "row_cases.h"

namespace {

// 11-30 typed while the drive's 11-01 holds `carrier`.
Arrange Carrier(int control, const char* text, uint16_t carrier) {
    // Sets the drive's own register and not the 11-01 list on the first page, because the row
    // check asks the drive for it.
    return Both(Type(control, text), Register(0x0B01, carrier));
}
// A drive of model variant 1 whose firmware word is `word` (below 100 it counts hundredths).
Arrange Variant1Word(uint16_t word) {
    // The press reads 0x0D01 again, so the word has to agree with the firmware given to Fw: 0.08
    // goes with word 8. If they differed, the case would not test the version in its name.
    return Register(0x0D01, word);
}
// The project's high-frequency flag set: frequencies in tenths up to 400.0.
Arrange HighFrequency(Arrange then) {
    // The flag lives in the session's state and not in a drive register, so it takes a lambda
    // where the other helpers use Register. It wraps another arrangement and so can be combined
    // with a typed value and a 01-02 setting.
    return Both([](ParaPageCore&, LinkedDrive& drive) { drive.state.highFrequency = 1; }, then);
}
// Fw has no argument for the model code and Model has none for the firmware. 11-65 depends on
// both: at 1.5, model 32 takes 300 and model 33 refuses it.
DriveSetup FwModel(float firmware, int controlMode, uint16_t modelCode) {
    DriveSetup setup = Fw(firmware, controlMode);
    setup.modelCode = modelCode;
    return setup;
}

// Variant 1 has version limits of its own: under PMSLV 11-01 is refused at 1.36 and taken at 1.37,
// but for variant 1 the pair is 0.07 and 0.08. The scale of 11-37 depends on more than the row:
// 123.45 is sent as 12345 at 1.45, 123.4 as 1234 at 1.495, and at 1.6 the drive's 01-02 decides,
// with 3000 allowing two decimals and 4000 not. A model with no voltage class gets its own message
// for 11-48 instead of a range error. Rows that are expected to go while the drive runs are marked
// by Running() next to a frame.
const RowCase kRowCases11[] = {
    // Page 1: the carrier under PMSLV by firmware and variant, 11-03 under V/F only, the running rule.
    {"carrier_1101_pmslv_at_136", Fw(1.36f, 5), &kPara11Page1, 1, Choose(1003, 4), "", Msg(kStrNotInPmslv)},
    {"carrier_1101_pmslv_at_137", Fw(1.37f, 5), &kPara11Page1, 1, Choose(1003, 4), Frame(0x0B01, 4), {}},
    {"carrier_1101_pmslv_variant_1_at_007", Fw(0.07f, 5, 1), &kPara11Page1, 1,
     Both(Choose(1003, 4), Variant1Word(7)), "", Msg(kStrNotInPmslv)},
    {"carrier_1101_pmslv_variant_1_at_008",
     Fw(0.08f, 5, 1),
     &kPara11Page1,
     1,
     Both(Choose(1003, 4), Variant1Word(8)),
     Frame(0x0B01, 4),
     {}},
    {"carrier_1101_slv", Fw(1.20f, 2), &kPara11Page1, 1, Choose(1003, 16), Frame(0x0B01, 16), {}},
    {"row_1103_vf", {}, &kPara11Page1, 3, Choose(1005, 1), Frame(0x0B03, 1), {}},
    {"row_1103_slv", Fw(1.44f, 2), &kPara11Page1, 3, Choose(1005, 1), "", Msg(kStrNotInSlv)},
    {"row_1103_pmslv", Fw(1.44f, 5), &kPara11Page1, 3, Choose(1005, 1), "", Msg(kStrNotInPmslv)},
    {"gain_1104_top", {}, &kPara11Page1, 4, Type(1071, "2.50"), Frame(0x0B04, 250), {}},
    {"gain_1104_too_high", {}, &kPara11Page1, 4, Type(1071, "2.51"), "", Msg(kStrOutOfRange)},
    {"frequency_1108", {}, &kPara11Page1, 8, Type(1075, "399.9"), Frame(0x0B08, 3999), {}},
    {"direction_1100_running",
     {},
     &kPara11Page1,
     0,
     Both(Choose(1002, 1), Running()),
     "",
     Msg(kStrDriveRunning)},
    // Page 2: 11-13 by variant and firmware; only 11-21 goes while the drive runs.
    {"row_1113_at_134", Fw(1.34f), &kPara11Page2, 3, Type(1074, "50"), "", Msg(kStrRetained)},
    {"row_1113_at_135", Fw(1.35f), &kPara11Page2, 3, Type(1074, "50"), Frame(0x0B0D, 50), {}},
    {"row_1113_variant_1_at_006",
     Fw(0.06f, 0, 1),
     &kPara11Page2,
     3,
     Both(Type(1074, "50"), Variant1Word(6)),
     Frame(0x0B0D, 50),
     {}},
    {"row_1113_variant_1_at_005", Fw(0.05f, 0, 1), &kPara11Page2, 3, Both(Type(1074, "50"), Variant1Word(5)),
     "", Msg(kStrRetained)},
    {"row_1111_top", {}, &kPara11Page2, 1, Type(1072, "25.5"), Frame(0x0B0B, 255), {}},
    {"row_1121_running", {}, &kPara11Page2, 7, Both(Type(1077, "40"), Running()), Frame(0x0B15, 40), {}},
    {"row_1120_running", {}, &kPara11Page2, 6, Both(Type(1076, "40"), Running()), "", Msg(kStrDriveRunning)},
    {"row_1112_slv", Fw(1.44f, 2), &kPara11Page2, 2, Type(1073, "40"), "", Msg(kStrNotInSlv)},
    // Page 3: 11-30 to 11-32 need the drive's 11-01 at 0; 11-31's range by firmware.
    {"row_1130_carrier_5", {}, &kPara11Page3, 3, Carrier(1073, "5", 5), "", Msg(kStrNeeds1101Zero)},
    {"row_1130_carrier_0", {}, &kPara11Page3, 3, Carrier(1073, "5", 0), Frame(0x0B1E, 5), {}},
    {"row_1130_slv", Fw(1.44f, 2), &kPara11Page3, 3, Carrier(1073, "5", 0), "", Msg(kStrNotInSlv)},
    {"row_1130_too_low", {}, &kPara11Page3, 3, Carrier(1073, "1", 0), "", Msg(kStrOutOfRange)},
    {"row_1131_1_at_140", Fw(1.40f), &kPara11Page3, 4, Carrier(1074, "1", 0), "",
     Msg(kStrRangeOfVersion, {"11-31", "2~16"})},
    {"row_1131_1_at_141", Fw(1.41f), &kPara11Page3, 4, Carrier(1074, "1", 0), Frame(0x0B1F, 1), {}},
    {"row_1124_top", {}, &kPara11Page3, 0, Type(1071, "655.34"), Frame(0x0B18, 65534), {}},
    {"row_1133_at_151_too_low", Fw(1.51f), &kPara11Page3, 6, Type(1076, "0.05"), "", Msg(kStrOutOfRange)},
    {"row_1133_at_150", Fw(1.50f), &kPara11Page3, 6, Type(1076, "0.1"), "", Msg(kStrRetained)},
    {"row_1136_at_142", Fw(1.42f), &kPara11Page3, 9, Type(1079, "0.5"), "", Msg(kStrRetained)},
    {"row_1136_at_1421", Fw(1.421f), &kPara11Page3, 9, Type(1079, "0.5"), Frame(0x0B24, 500), {}},
    // Page 4: 11-37 scaled by firmware and the drive's 01-02; 11-38 by model code.
    {"row_1137_at_145", Fw(1.45f), &kPara11Page4, 0, Type(1071, "123.45"), Frame(0x0B25, 12345), {}},
    {"row_1137_at_1495", Fw(1.495f), &kPara11Page4, 0, Type(1071, "123.4"), Frame(0x0B25, 1234), {}},
    {"row_1137_at_16_p0102_3000",
     Fw(1.6f),
     &kPara11Page4,
     0,
     Both(Type(1071, "123.45"), Register(0x0102, 3000)),
     Frame(0x0B25, 12345),
     {}},
    {"row_1137_at_16_p0102_4000", Fw(1.6f), &kPara11Page4, 0,
     Both(Type(1071, "123.45"), Register(0x0102, 4000)), "",
     Msg(kStrFinerThanResolution, {"123.45", "11-37"})},
    {"row_1137_at_16_p0102_4000_high_frequency",
     Fw(1.6f),
     &kPara11Page4,
     0,
     HighFrequency(Both(Type(1071, "123.4"), Register(0x0102, 4000))),
     Frame(0x0B25, 1234),
     {}},
    {"row_1137_at_142", Fw(1.42f), &kPara11Page4, 0, Type(1071, "1"), "", Msg(kStrRetained)},
    {"row_1137_running", {}, &kPara11Page4, 0, Both(Type(1071, "1.00"), Running()), Frame(0x0B25, 100), {}},
    {"row_1138_model_5", Model(5), &kPara11Page4, 1, Type(1072, "450"), "", Msg(kStrOutOfRange)},
    {"row_1138_model_40", Model(40), &kPara11Page4, 1, Type(1072, "450"), Frame(0x0B26, 450), {}},
    {"row_1138_model_25", Model(25), &kPara11Page4, 1, Type(1072, "350"), "", Msg(kStrOutOfRange)},
    {"row_1141", {}, &kPara11Page4, 4, Choose(1003, 1), Frame(0x0B29, 1), {}},
    // Page 5: 11-48 by model class, 11-59 by firmware, the list rows in every mode.
    {"row_1147_top", {}, &kPara11Page5, 0, Type(1071, "25.5"), Frame(0x0B2F, 255), {}},
    {"row_1147_too_high", {}, &kPara11Page5, 0, Type(1071, "25.6"), "", Msg(kStrOutOfRange)},
    {"row_1148_model_5", Model(5), &kPara11Page5, 1, Type(1072, "200"), Frame(0x0B30, 200), {}},
    {"row_1148_model_5_too_high", Model(5), &kPara11Page5, 1, Type(1072, "215"), "", Msg(kStrOutOfRange)},
    {"row_1148_model_25", Model(25), &kPara11Page5, 1, Type(1072, "200"), "",
     Msg(kStrNoVoltageClass, {"11-48", "25"})},
    {"row_1147_reserved_mode", Fw(1.44f, 1), &kPara11Page5, 0, Type(1071, "1.0"), "",
     Msg(kStrReservedMode, {"11-47", "1"})},
    {"row_1148_model_40", Model(40), &kPara11Page5, 1, Type(1072, "400"), Frame(0x0B30, 400), {}},
    {"row_1154_slv_running",
     Fw(1.44f, 2),
     &kPara11Page5,
     3,
     Both(Choose(1003, 1), Running()),
     Frame(0x0B36, 1),
     {}},
    {"row_1159_at_130", Fw(1.30f), &kPara11Page5, 7, Type(1073, "1.00"), "", Msg(kStrRetained)},
    {"row_1159_zero_at_140", Fw(1.40f), &kPara11Page5, 7, Type(1073, "0.00"), "",
     Msg(kStrRangeOfVersion, {"11-59", "0.01~2.50"})},
    {"row_1159_zero_at_1421", Fw(1.421f), &kPara11Page5, 7, Type(1073, "0.00"), Frame(0x0B3B, 0), {}},
    {"row_1160_slv", Fw(1.44f, 2), &kPara11Page5, 8, Type(1074, "100"), "", Msg(kStrNotInSlv)},
    // Page 6: 11-62 by the firmware just read, mode-only rows, variant 1 refused.
    {"row_1162_2_at_140", Fw(1.40f), &kPara11Page6, 0, Choose(1002, 2), "",
     Msg(kStrRangeOfVersion, {"11-62", "0~1"})},
    {"row_1162_2_at_1421", Fw(1.421f), &kPara11Page6, 0, Choose(1002, 2), Frame(0x0B3E, 2), {}},
    {"row_1163_vf", {}, &kPara11Page6, 1, Choose(1003, 1), "", Msg(kStrNotInVf)},
    {"row_1163_slv", Fw(1.44f, 2), &kPara11Page6, 1, Choose(1003, 1), Frame(0x0B3F, 1), {}},
    {"row_1163_pmslv", Fw(1.44f, 5), &kPara11Page6, 1, Choose(1003, 1), "", Msg(kStrNotInPmslv)},
    {"row_1163_at_140", Fw(1.40f, 2), &kPara11Page6, 1, Choose(1003, 1), "", Msg(kStrRetained)},
    {"row_1164_top", Fw(1.5f), &kPara11Page6, 2, Type(1071, "10.0"), Frame(0x0B40, 100), {}},
    {"row_1164_too_low", Fw(1.5f), &kPara11Page6, 2, Type(1071, "0.05"), "", Msg(kStrOutOfRange)},
    {"row_1164_at_1493", Fw(1.493f), &kPara11Page6, 2, Type(1071, "1.0"), "", Msg(kStrRetained)},
    {"row_1164_variant_1", Fw(1.60f, 0, 1), &kPara11Page6, 2, Type(1071, "1.0"), "", Msg(kStrRetained)},
    {"row_1164_slv", Fw(1.5f, 2), &kPara11Page6, 2, Type(1071, "1.0"), "", Msg(kStrNotInSlv)},
    {"row_1165_model_32", FwModel(1.5f, 0, 32), &kPara11Page6, 3, Type(1072, "300"), Frame(0x0B41, 300), {}},
    {"row_1165_model_33", FwModel(1.5f, 0, 33), &kPara11Page6, 3, Type(1072, "300"), "", Msg(kStrOutOfRange)},
    {"row_1166_at_1493", Fw(1.493f), &kPara11Page6, 4, Type(1073, "6.00"), Frame(0x0B42, 600), {}},
    {"row_1166_pmslv", Fw(1.5f, 5), &kPara11Page6, 4, Type(1073, "6.00"), "", Msg(kStrNotInPmslv)},
    {"row_1167_vf", Fw(1.5f), &kPara11Page6, 5, Type(1074, "100"), "", Msg(kStrNotInVf)},
    // Page 7.
    {"row_1172_at_150", Fw(1.50f), &kPara11Page7, 0, Type(1071, "0.01"), "", Msg(kStrRetained)},
    {"row_1172_at_151", Fw(1.51f), &kPara11Page7, 0, Type(1071, "0.01"), Frame(0x0B48, 1), {}},
    {"row_1173_top", Fw(1.51f), &kPara11Page7, 1, Type(1072, "300.00"), Frame(0x0B49, 30000), {}},
    {"row_1173_zero", Fw(1.51f), &kPara11Page7, 1, Type(1072, "0.00"), "", Msg(kStrOutOfRange)},
};

// The prefix has to differ from those of the other groups, since they all instantiate the same
// RowWrites suite.
INSTANTIATE_TEST_SUITE_P(Q730Pages11, RowWrites, ::testing::ValuesIn(kRowCases11), CaseName());

// Listed by hand for the label test below, so a page added to the group is checked there only once
// it is added here too.
const PageTable* const kPages11[] = {&kPara11Page1, &kPara11Page2, &kPara11Page3, &kPara11Page4,
                                     &kPara11Page5, &kPara11Page6, &kPara11Page7};

// Declaring Transmit with a parameter hides the Transmit() that the other groups' tests call, so
// the tests in this class have to pass the group they mean.
class Pages11 : public PagesFixture {
protected:
    // Compares whole request texts, so the caller has to spell out the register and the count, as
    // in "R 0B01 1". The local copy makes sure that begin and end belong to the same vector.
    bool Requested(const std::string& request) const {
        const std::vector<std::string> requests = drive->Requests();
        return std::find(requests.begin(), requests.end(), request) != requests.end();
    }
    // Log and messages are emptied first, so Writes() and Messages() afterwards speak of this
    // transmit alone and not of the link or an earlier case. The tab that g.Transmit() returns is
    // dropped, as the tests here judge by messages and writes.
    void Transmit(GroupCore& g) {
        drive->ClearLog();
        Messages().clear();
        g.Transmit();
    }
};

// Guards the tables against a shifted entry: a row that pointed at its neighbour would still show
// a value, but its label would no longer match its own code.
TEST_F(Pages11, EveryRowShowsItsOwnParameterOfTheShippedList) {
    Link();
    for (const PageTable* table : kPages11) {
        ParaPageCore& page = Page(*table);
        // Checked before the labels, so that a row without an entry in the list is reported as
        // such.
        EXPECT_EQ(page.MissingEntry(), -1) << table->name;
        for (int row = 0; row < page.RowCount(); ++row)
            EXPECT_EQ(page.LabelOf(row), page.CodeOf(row)) << table->name << " row " << row;
    }
}

// Three presses of the 11-30 row: one refused by control mode, one that shows the order of the
// reads, and one in which the 11-01 read goes unanswered. The third relies on what the second
// recorded.
TEST_F(Pages11, TheCarrierCheckReads1101OnlyUnderVfAndReportsAFailedRead) {
    Link(Fw(1.44f, 2));
    ParaPageCore& page = Page(kPara11Page3);
    page.Values().SetText(1073, "5");
    Press(page, 3);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrNotInSlv)});
    EXPECT_FALSE(Requested("R 0B01 1")) << "SLV refuses before 11-01 is read";

    // A fresh link with the default setup, where the mode gate lets the row through and the check
    // goes on to ask for 11-01.
    Link();
    ParaPageCore& vf = Page(kPara11Page3);
    vf.Values().SetText(1073, "5");
    Press(vf, 3);
    const std::vector<std::string> requests = drive->Requests();
    const auto at = std::find(requests.begin(), requests.end(), "R 0B01 1");
    // Has to stop the test here, because the position of this request is used below to place the
    // fault.
    ASSERT_NE(at, requests.end());
    // The model code comes before the firmware version, whose scale follows the variant.
    const auto model = std::find(requests.begin(), requests.end(), "R 252F 1");
    const auto firmware = std::find(requests.begin(), requests.end(), "R 0D01 1");
    // Asking in the other order would scale the firmware word before the variant is known, and
    // word 8 means 0.08 only for variant 1.
    EXPECT_LT(model, firmware);
    // The same press with the 11-01 read unanswered: the link's error, nothing written.
    const int before = static_cast<int>(at - requests.begin());
    drive->ExpectTimeoutsOnlyAtFaults();
    // The fault is placed by counting: the requests that came before the 11-01 read pass, and the
    // next one gets no answer. This holds only while the second press asks in the same order as
    // the first.
    drive->sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = before});
    Messages().clear();
    // Emptied so that a text found here afterwards can only have been put there by the failed
    // press.
    vf.m_strSent[3].clear();
    Press(vf, 3);
    EXPECT_TRUE(Writes().empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().front(), drive->state.lastError);
    // Without this line the comparison above would also pass with two empty strings, and a lost
    // error text would go unnoticed.
    EXPECT_FALSE(drive->state.lastError.empty());
    EXPECT_EQ(vf.m_strSent[3], "") << "the row's last written text stays";
}

// A value already in the list is not clamped on loading, as the user has to see what is stored. It
// is refused later, when the page is checked.
TEST_F(Pages11, ValuesOutsideTheirRangeAreShownAndStopOk) {
    Link();
    // 30.0 has the right form for 11-11 but lies above its top of 25.5.
    drive->Group(11).entries[11].setValue = "30.0";
    ParaPageCore& page = Page(kPara11Page2);
    EXPECT_EQ(page.Values().Text(1072), "30.0");
    // The order matters: Exchange lets the value pass, and the range is refused only by
    // CheckValues, which also gives the message.
    EXPECT_TRUE(page.Exchange());
    EXPECT_FALSE(page.CheckValues());
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrOutOfRangeOf, {"11-11", "0.0~25.5"})});
}

TEST_F(Pages11, FiltersKeepTheDecimalsAndMaximumOfTheirRow) {
    Link();
    const struct {
        const PageTable* page;
        int control;
        const char* before;
        const char* typed;
        const char* kept;
    } cases[] = {
        {&kPara11Page1, 1071, "1.2", "2.6", "1.2"},        {&kPara11Page1, 1071, "1.2", "1.234", "1.23"},
        {&kPara11Page1, 1075, "399", "399.9", "399.9"},    {&kPara11Page2, 1072, "25.5", "25.55", "25.5"},
        {&kPara11Page3, 1071, "655.3", "655.35", "655.3"}, {&kPara11Page3, 1079, "0.5", "0.5001", "0.500"},
        {&kPara11Page5, 1071, "25.5", "25.56", "25.5"},    {&kPara11Page7, 1072, "300", "300.01", "300"},
    };
    for (const auto& c : cases) {
        ParaPageCore& page = Page(*c.page);
        // Feeds the earlier text first, because the filter falls back on the last text it
        // accepted; the result is not needed.
        page.Filter(c.control, c.before);
        EXPECT_EQ(page.Filter(c.control, c.typed), c.kept) << c.page->name << " " << c.typed;
    }
}

// Checks both sides of two firmware limits through the whole group. At 1.42 the value 1 for 11-31
// is already allowed while 0.00 for 11-59 is not yet, so the rows cannot share one limit.
TEST_F(Pages11, TransmitGatesTheGatheredValuesByFirmware) {
    struct Case {
        float firmware;
        int control;
        const char* text;
        // Counted from zero: 2 is the page with 11-31 and 4 the one with 11-59.
        int tab;
        Message message;
    };
    const Case cases[] = {
        {1.40f, 1074, "1", 2, Msg(kStrRangeOfVersion, {"11-31", "2~16"})},
        {1.42f, 1074, "1", 2, Msg(kStrWritten)},
        {1.42f, 1073, "0.00", 4, Msg(kStrRangeOfVersion, {"11-59", "0.01~2.50"})},
        {1.43f, 1073, "0.00", 4, Msg(kStrWritten)},
    };
    for (const Case& c : cases) {
        // Linked anew for each case, so that neither the firmware nor a text typed for the case
        // before carries over.
        Link(Fw(c.firmware));
        GroupCore& g = Group(11);
        g.Page(c.tab).Values().SetText(c.control, c.text);
        Transmit(g);
        EXPECT_EQ(MessagesButUnwritten(), std::vector<std::string>{c.message.Shown()})
            << c.firmware << " " << c.text;
        // Works in both directions: a refusal has to leave the drive without a single write, even
        // with the refused value on a later tab, and a success has to have written something.
        EXPECT_EQ(Writes().empty(), c.message.id != kStrWritten);
    }
}

// Transmit has to send each value in the form its page shows, which for 11-37 depends on the
// firmware.
TEST_F(Pages11, TransmitWritesThePagesFormsAndRefusesAReservedMode) {
    Link(Fw(1.6f));
    GroupCore& g = Group(11);
    g.Page(3).Values().SetText(1071, "123.45");
    // 11-30 can be written only while 11-01 is 0, so 11-01 is set to 0 in the same group before
    // 11-30 gets its 7.
    g.Page(0).Values().SetSelection(1003, 0);
    g.Page(2).Values().SetText(1073, "7");
    Transmit(g);
    // Compared in full and not through MessagesButUnwritten, so at 1.6 the transmit may report
    // nothing besides its success.
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
    EXPECT_EQ(g.Page(3).m_strSent[0], "123.45");
    // With two decimals 123.45 becomes 12345, while the page goes on holding the typed text.
    EXPECT_EQ(drive->sim.GetRegister(0x0B25), 12345);
    EXPECT_EQ(drive->sim.GetRegister(0x0B1E), 7);

    // The same firmware as above with only the mode changed, so the refusal cannot come from a
    // firmware gate.
    Link(Fw(1.6f, 3));
    GroupCore& reserved = Group(11);
    Transmit(reserved);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrGroupNotInMode, {"11", "3"})});
    EXPECT_TRUE(Writes().empty());
}

}  // namespace
