// The gates of the R640 row writes: firmware versions on both sides of each
// bound, the run state, the partner reads of group 00 and the curve order of
// group 01. Each case presses one row against the simulated drive.
#include "pages_fixture.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"

namespace {

struct GateCase {
    const char* name;
    int modelCode;
    float firmware;
    const PageTable* page;
    int row;
    const char* text;  // typed into the row's edit; nullptr: a list row at `selection`
    int selection;
    std::vector<std::pair<uint16_t, uint16_t>> registers;  // the drive's registers before the press
    bool written;
    int message = 0;  // the refusal (0 when written), with its arguments
    std::vector<std::string> arguments = {};
};

std::string MessageOf(const GateCase& c) {
    if (c.message == kStrStationLocked) return FormatString(kStrStationLocked, 1);
    if (c.arguments.empty()) return LoadString(c.message);
    return Text(c.message, {c.arguments[0], c.arguments[1]});
}

class RowGates : public PagesFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(RowGates, PressWritesOrRefuses) {
    const GateCase& c = GetParam();
    Link({.modelCode = c.modelCode, .firmware = c.firmware});
    for (const auto& [reg, value] : c.registers) drive->sim.SetRegister(reg, value);
    ParaPageCore& page = Page(*c.page);
    const int control = page.Row(c.row).Control();
    if (c.text) {
        page.Values().SetText(control, c.text);
    } else {
        page.Values().SetSelection(control, c.selection);
    }
    const std::string before = Entry(page.Table().groupNumber, page.EntryOf(c.row)).m_strSet;
    Press(page, c.row);
    EXPECT_EQ(Writes().size(), c.written ? 1u : 0u);
    if (c.written) {
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
    } else {
        EXPECT_EQ(Messages(), std::vector<std::string>{MessageOf(c)});
        EXPECT_EQ(Entry(page.Table().groupNumber, page.EntryOf(c.row)).m_strSet, before);
    }
}

const GateCase kGateCases[] = {
    // 01-02 to 01-08: version 1.04 in single precision opens the wider bound, except
    // on 01-06 whose double compare still finds 1040 x 0.001 below 1.04.
    {"Curve0104At1040", 1205, 1.040f, &kPara01Page1, 4, "1.00", 0, {}, true},
    {"Curve0106At1040",
     1205,
     1.040f,
     &kPara01Page1,
     6,
     "1.00",
     0,
     {{0x0104, 500}},
     false,
     kStrNarrowedRange,
     {"01-06", "1.30~599.00"}},
    {"Curve0106At1041", 1205, 1.041f, &kPara01Page1, 6, "1.00", 0, {{0x0104, 500}}, true},
    {"Curve0104At1030",
     1205,
     1.030f,
     &kPara01Page1,
     4,
     "1.00",
     0,
     {},
     false,
     kStrNarrowedRange,
     {"01-04", "1.30~599.00"}},
    {"Curve0102NeedsUserCurve", 1205, 1.5f, &kPara01Page1, 2, "1.00", 0, {{0x0100, 3}}, false, kStrCurveMode},
    // The curve stays descending against the drive's neighbour points.
    {"Curve0104AboveNeighbour", 1205, 1.5f, &kPara01Page1, 4, "2.01", 0, {{0x0106, 201}}, true},
    {"Curve0104BelowNeighbour",
     1205,
     1.5f,
     &kPara01Page1,
     4,
     "2.00",
     0,
     {{0x0106, 201}},
     false,
     kStrCurve0104},
    // Group 02 firmware gates.
    {"Retained0204Below110", 1205, 1.09f, &kPara02Page1A, 4, "200.0", 0, {}, false, kStrRetained},
    {"Written0204From110", 1205, 1.10f, &kPara02Page1A, 4, "200.0", 0, {}, true},
    {"Narrowed0213",
     kSecond1205,
     1.02f,
     &kPara02Page2B,
     0,
     "151",
     0,
     {},
     false,
     kStrNarrowedRange,
     {"02-13", "0~150"}},
    {"Bound0213", kSecond1205, 1.02f, &kPara02Page2B, 0, "150", 0, {}, true},
    {"Wide0213", kSecond1205, 1.03f, &kPara02Page2B, 0, "200", 0, {}, true},
    {"Retained0218", kSecond1205, 1.02f, &kPara02Page2B, 5, "10", 0, {}, false, kStrRetained},
    // Group 00's run source and partners.
    {"Direction0001WhileKeypad", 1205, 1.5f, &kPara00Page1A, 0, nullptr, 1, {}, true},
    {"Direction0001ReadOnlyA", 1205, 1.5f, &kPara00Page1A, 0, nullptr, 1, {{0x0002, 1}}, false, kStrReadOnly},
    {"Direction0001RefusedB",
     kSecond1205,
     1.5f,
     &kPara00Page1B,
     1,
     nullptr,
     1,
     {{0x0002, 2}},
     false,
     kStrRunSourceNotKeypad},
    {"Source0005SameAs0006",
     1205,
     1.5f,
     &kPara00Page1A,
     4,
     nullptr,
     3,
     {{0x0006, 3}},
     false,
     kStrSameValue,
     {"00-05", "00-06"}},
    {"Source0006SameAs0005",
     kSecond1205,
     1.5f,
     &kPara00Page1B,
     6,
     nullptr,
     2,
     {{0x0005, 2}},
     false,
     kStrSameValue,
     {"00-06", "00-05"}},
    {"Source0005Differs", 1205, 1.5f, &kPara00Page1A, 4, nullptr, 3, {{0x0006, 4}}, true},
    // The run state: some rows may be written while the drive runs.
    {"RunningRefuses0011", 1205, 1.5f, &kPara00Page2A, 0, "10.00", 0, {{0x2520, 1}}, false, kStrDriveRunning},
    {"RunningWrites0014", 1205, 1.5f, &kPara00Page2A, 3, "10.0", 0, {{0x2520, 1}}, true},
    {"RunningWrites0020On3B", kSecond1205, 1.5f, &kPara00Page3B, 0, "0.1", 0, {{0x2520, 1}}, true},
    {"RunningWrites0013On2B", kSecond1205, 1.5f, &kPara00Page2B, 3, "1.00", 0, {{0x2520, 1}}, true},
    {"RunningWrites0402", 1205, 1.5f, &kPara04Page1, 2, "1000", 0, {{0x2520, 1}}, true},
    {"RunningRefuses0401", 1205, 1.5f, &kPara04Page1, 1, "10", 0, {{0x2520, 1}}, false, kStrDriveRunning},
    // A locked drive is refused and offered no unlocking.
    {"LockedDrive", 1205, 1.5f, &kPara04Page2, 2, "10", 0, {{0x0D07, 2}}, false, kStrStationLocked},
    // A list row sends its position, not the number its text begins with.
    {"JogForwardIsPosition5", 1205, 1.5f, &kPara03Page1, 0, nullptr, 5, {}, true},
};

INSTANTIATE_TEST_SUITE_P(R640, RowGates, ::testing::ValuesIn(kGateCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PagesFixture, ReadOnlyRowAnswersBeforeTheStation) {
    Link();
    ParaPageCore& page = Page(kPara00Page1A);
    Press(page, 7);
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrReadOnly)});
    drive->fields.m_bLinked = 0;
    Press(page, 7);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrNotConnected)});
}

TEST_F(PagesFixture, RunSourceWriteOpensTheDirectionList) {
    Link();
    drive->sim.SetRegister(0x0002, 1);
    ParaPageCore& page = Page(kPara00Page1A);
    drive->fields.m_nRunSource = 1;
    page.Fill();
    EXPECT_EQ(page.Values().Enabled(1025), std::optional<bool>(false));
    page.Values().SetSelection(1026, 0);
    Press(page, 1);
    EXPECT_EQ(drive->fields.m_nRunSource, 0);
    EXPECT_EQ(page.Values().Enabled(1025), std::optional<bool>(true));
    // A broadcast gets no answer: the list stays as it was.
    page.Values().SetSelection(1026, 2);
    EXPECT_TRUE(page.WriteParameter(1, "2", 0));
    EXPECT_EQ(page.Values().Enabled(1025), std::optional<bool>(true));
}

TEST_F(PagesFixture, BadValueElsewhereStopsTheWriteBeforeTheStation) {
    Link();
    ParaPageCore& page = Page(kPara00Page2A);
    page.Values().SetText(1035, "600.00");  // 00-12, above 599.00
    Press(page, 3);
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrOutOfRange)});
}

TEST_F(PagesFixture, DriveFaultsEndThePressWithOneMessage) {
    struct Case {
        drivesim::Fault fault;
        std::string message;
    };
    // At the row's write, past the lock and run-state reads and their closing
    // reads. A write whose spoilt answers leave it unknown keeps the row
    // unsent (one the drive took and then answered readably is read back, and
    // done).
    const Case cases[] = {
        {{.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x52, .skip = 4},
         "Station Num 1\nAddress Error "},
        {{.kind = drivesim::FaultKind::Silence, .skip = 4}, "Station Num 1TimeOut!"},
        {{.kind = drivesim::FaultKind::BadCrc, .skip = 4, .times = -1}, "Station Num 1CRC parity error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Link();
        ParaPageCore& page = Page(kPara00Page2A);
        page.Values().SetText(1037, "12.5");
        const std::string before = Entry(0, 13).m_strSet;
        pageDocument->SetModified(0, 13, true);
        drive->ExpectTimeoutsOnlyAtFaults();
        drive->sim.InjectFault(c.fault);
        Press(page, 3);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(Entry(0, 13).m_strSet, before);
        EXPECT_TRUE(pageDocument->Modified(0, 13));
        EXPECT_EQ(page.m_bRowSent[3], 0);
        // The text the drive never got is not kept as sent.
        EXPECT_EQ(page.m_strSent[3], "");
    }
}

}  // namespace
