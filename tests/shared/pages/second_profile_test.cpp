// The page engine with a second program's profile and small tables of its
// shape: ids from 1005, CheckValues before the station question, a locked
// drive refused, paced and broadcast sends, tab sets by model family with a
// hidden page and open-ended start rows, read-only rows answering before or
// after the link test, D(max, decimals) and I(min..max) filters, octal-digit
// rows, keypad-edited controls and gather forms per family. What the R640's
// tables will need of the engine, shown before the R640 exists.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "drivesim/drive_sim.h"
#include "page_test_support.h"
#include "shared/base/field_value.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "shared/pages/group_core.h"
#include "shared/pages/para_page_core.h"
#include "support/reply_timeouts.h"
#include "support/test_folder.h"

namespace {

// The tables describe one group for two model families, and the tests drive them at two levels. At
// page level, OnRowButton runs the profile's steps for a single row; at group level, GroupCore
// opens the family's tabs, checks them and either applies the values to the document or transmits
// them together. Most tests use the scripted drive's call log, while the two transport tests send
// the same row writes over TCP to a simulated drive. Both levels start from the same stored
// values, so the expected texts follow from SetUp and the row tables.
constexpr int kNotConnected = 61539;
constexpr int kReadOnly = 61648;

// Each step can end the press, so the order decides which message wins. The value checks stand
// before Station, so a bad value is reported without a question, and every refusal stands before
// Write.
constexpr RowStepKind kSecondSteps[] = {
    RowStepKind::ReadOnlyBeforeLink,
    RowStepKind::Connected,
    RowStepKind::ReadOnlyAfterLink,
    RowStepKind::Exchange,
    RowStepKind::CheckPage,
    RowStepKind::Station,
    RowStepKind::Unlock,
    RowStepKind::RunState,
    RowStepKind::EarlyRunning,
    RowStepKind::Firmware,
    RowStepKind::RowStep,
    RowStepKind::Write,
    RowStepKind::Success,
};

PageProfile MakeSecondProfile() {
    PageProfile profile;
    profile.buttonBase = 1005;
    // A row's button and label ids are these bases plus the row's index on its page: row 1 has
    // button 1006 and label 1016.
    profile.labelBase = 1015;
    profile.highestCode = 1399;
    profile.steps = kSecondSteps;
    profile.msgNotConnected = kNotConnected;
    profile.msgOutOfRange = 61460;
    profile.msgRunning = 61571;
    profile.msgWritten = 61541;
    profile.msgNoSelection = 62470;
    profile.msgNotANumber = 62471;
    profile.msgExchange = 62474;
    return profile;
}

const PageProfile kSecondProfile = MakeSecondProfile();

constexpr const char* kChoices[] = {"0: None", "1: Reset (50 Hz)", "2: Reset (60 Hz)"};
constexpr const char* kOctal[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
// Only these two edits accept the on-screen keypad; a click on any other control leaves it without
// a target.
constexpr int kKeypad[] = {1035, 1036};

// Row 0 is the one that a running drive refuses; row 1 has no such mark and is written while
// running. Row 3 gives its read-only answer after the link test, so a missing link is reported
// first.
constexpr RowSpec kRowsA1[] = {
    ComboRow(0, 1025, kChoices).Run(Running::RefusedEarly),
    DecimalRow(1, 1035, Range("0.0", "50.0"), 3),
    IntRow(2, 1036, 0, 100).Filter(FilterKind::IntegerRange),
    ComboRow(3, 1026, kChoices).Answer(ReadOnlyAt::AfterLinkTest, kReadOnly),
    DigitsRow(4, {1027, 1028, 1029}, kOctal, 0, 8),
};
constexpr PageTable kPageA1{.name = "PageA1",
                            .dialogId = 134,
                            .groupIndex = 0,
                            .groupNumber = 0,
                            .rows = kRowsA1,
                            .keypadControls = kKeypad};

constexpr RowSpec kRowsA2[] = {DecimalRow(10, 1034, Range("0.00", "2.00"), 3)};
constexpr PageTable kPageA2{
    .name = "PageA2", .dialogId = 135, .groupIndex = 0, .groupNumber = 0, .firstRow = 10, .rows = kRowsA2};

// The control ids are those of PageA1 but the rules differ: 1025 is read-only and answers before
// the link test, and 1035 ends at 9.9 instead of 50.0.
constexpr RowSpec kRowsB1[] = {
    ComboRow(0, 1025, kChoices).Answer(ReadOnlyAt::BeforeLinkTest, kReadOnly),
    DecimalRow(1, 1035, Range("0.0", "9.9"), 3),
};
constexpr PageTable kPageB1{
    .name = "PageB1", .dialogId = 5791, .groupIndex = 0, .groupNumber = 0, .rows = kRowsB1};
constexpr RowSpec kRowsB2[] = {DecimalRow(10, 1034, Range("0.0", "9.9"), 3)};
constexpr PageTable kPageB2{
    .name = "PageB2", .dialogId = 5782, .groupIndex = 0, .groupNumber = 0, .firstRow = 10, .rows = kRowsB2};

// The last two numbers are the first and last start row that open the tab. Open ends mean that any
// start row finds a tab here.
constexpr TabSpec kTabsA[] = {{"-> 00-00 - 00-04 ", &kPageA1, INT_MIN, 9},
                              {"    00-10    ", &kPageA2, 10, INT_MAX}};
// The second tab ends at 19, so a start row such as 25 belongs to neither and the group opens on
// its first tab.
constexpr TabSpec kTabsB[] = {{"-> 00-00 - 00-09 ", &kPageB1, INT_MIN, 9},
                              {"    00-10 - 00-19    ", &kPageB2, 10, 19}};
// A hidden page belongs to the family and is counted apart, but has no tab.
constexpr const PageTable* kHiddenB[] = {&kPageA1};
// The steps run in this order and name a tab each: both tabs must exchange their texts before the
// first one's values are tested.
constexpr ValidationStep kApplyA[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Exchange, 1}, {CheckKind::Values, 0}};
constexpr ValidationStep kApplyB[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Values, 0}, {CheckKind::Values, 1}};
// The index is the selected item: item 1 is transmitted as "1150", not as "1".
constexpr const char* kResetCodes[] = {"0000", "1150", "1160"};
// Each item builds the text of one position in the group. The form decides how: Fixed turns "7"
// into "7.0", and Digits with base 8 turns the lists 1, 0, 7 into 64 + 7 = "71".
constexpr GatherItem kGatherA[] = {
    {.position = 0, .tab = 0, .form = GatherForm::Selection, .controls = {1025}, .row = 0},
    {.position = 1, .tab = 0, .form = GatherForm::Fixed, .controls = {1035}, .decimals = 1, .row = 1},
    {.position = 2, .tab = 0, .form = GatherForm::Whole, .controls = {1036}, .row = 2},
    {.position = 3, .tab = 0, .form = GatherForm::Mapped, .controls = {1026}, .map = kResetCodes},
    {.position = 4,
     .tab = 0,
     .form = GatherForm::Digits,
     .controls = {1027, 1028, 1029},
     .row = 4,
     .base = 8},
    {.position = 10, .tab = 1, .form = GatherForm::Fixed, .controls = {1034}, .decimals = 2},
};
// This family sends 1035 as typed and gives position 10 one decimal, where the other family gives
// it two.
constexpr GatherItem kGatherB[] = {
    {.position = 1, .tab = 0, .form = GatherForm::Typed, .controls = {1035}},
    {.position = 10, .tab = 1, .form = GatherForm::Fixed, .controls = {1034}, .decimals = 1},
};
constexpr GroupFamily kFamilies[] = {
    {.family = 0, .tabs = kTabsA, .apply = kApplyA, .transmit = kApplyA, .gather = kGatherA},
    {.family = 1,
     .tabs = kTabsB,
     .hiddenPages = kHiddenB,
     .apply = kApplyB,
     .transmit = kApplyB,
     .gather = kGatherB},
};
constexpr GroupTable kGroup{.groupIndex = 0, .groupNumber = 0, .families = kFamilies};
constexpr GroupProfile kGroupProfile{
    .msgWritten = 61541, .msgEntryMissing = 62475, .msgNoSelection = 62470, .msgNotANumber = 62471};

void LoadSecondProfileTexts() {
    static TestFolder folder;
    // The static result means the table is loaded by the first test alone; later calls just check
    // the remembered outcome.
    static const bool loaded = LoadStringTable(
        folder.Write("strings.txt",
                     "61460 \"Beyond the range!\"\n"
                     "61477 \"CRC parity error!\"\n"
                     "61478 \"TimeOut!\"\n"
                     "61479 \"Communication error!\"\n"
                     "61480 \"Station Num %d\"\n"
                     "61534 \"The station num %d has exist password, can't write parameter value!\"\n"
                     "61539 \"It is not connect with inverter!\"\n"
                     "61541 \"Write successful!\"\n"
                     "61571 \"INV is running,please stop it first.\"\n"
                     "61648 \"This parameter is only shown here.\"\n"
                     "61957 \"Station Num %d \"\n"
                     "61959 \"Address Error \"\n"
                     "62470 \"Parameter %s: choose an item of its list.\"\n"
                     "62471 \"The value \\\"%s\\\" of parameter %s is no number its register can take.\"\n"
                     "62474 \"Parameter %s takes a whole number from %s.\"\n"
                     "62475 \"Group %s has no entry %s.\"\n"));
    ASSERT_TRUE(loaded);
}

// The members are public because the lambdas in the case tables reach them through a SecondProfile
// reference, which protected access would not allow from a derived test class.
class SecondProfile : public ::testing::Test {
public:
    void SetUp() override {
        LoadSecondProfileTexts();
        // Positions 5 to 9 are empty fillers: PageA2 starts at position 10, and the group has to
        // reach that far to open.
        document.AddGroup(0, "Basic ", 0, {"1", "12.5", "42", "0", "107", "", "", "", "", "", "1.25"});
        page = std::make_shared<ParaPageCore>(kPageA1, kSecondProfile, document, drive);
        page->Fill();
    }
    const std::vector<std::string>& Messages() const { return ui.messages; }

    RecordingUi ui;
    FakeDocument document;
    ScriptedDrive drive;
    std::shared_ptr<ParaPageCore> page;
};

TEST_F(SecondProfile, RowWriteRunsTheProfilesStepsInItsOrder) {
    page->Values().SetText(1035, "12.5");
    page->OnRowButton(1);
    const std::vector<std::string> expected = {"station", "unlock 1", "run 1", "firmware 1",
                                               "write 1 0x0001 125"};
    // The whole log is compared, so an extra or misplaced request fails too. The value 125 is 12.5
    // with one decimal.
    EXPECT_EQ(drive.calls, expected);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Write successful!"});
    EXPECT_EQ(page->ButtonId(1), 1006);
    EXPECT_EQ(page->LabelId(1), 1016);
    // A successful send leaves the text and a flag with the row; the refusal cases below check
    // that the flag stays 0.
    EXPECT_EQ(page->m_strSent[1], "12.5");
    EXPECT_EQ(page->m_bRowSent[1], 1);
}

TEST_F(SecondProfile, RefusalsStopBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::function<void(SecondProfile&)> arrange;
        int row;
        std::vector<std::string> calls;
        std::string message;
    };
    // Each case lists the calls made up to the refusal. The first one presses row 0 while the bad
    // text is in row 1, since the page check covers the other rows as well. Cancelling the station
    // question is the one refusal without a message.
    const Case cases[] = {
        {"bad value elsewhere",
         [](SecondProfile& t) { t.page->Values().SetText(1035, "60.0"); },
         0,
         {},
         "Beyond the range!"},
        {"locked",
         [](SecondProfile& t) { t.drive.locked = true; },
         1,
         {"station", "unlock 1"},
         "The station num 1 has exist password, can't write parameter value!"},
        {"running, refused row",
         [](SecondProfile& t) { t.drive.running = true; },
         0,
         {"station", "unlock 1", "run 1"},
         "INV is running,please stop it first."},
        {"not connected",
         [](SecondProfile& t) { t.drive.facts.connected = false; },
         1,
         {},
         "It is not connect with inverter!"},
        {"read-only after the link test", [](SecondProfile&) {}, 3, {}, "This parameter is only shown here."},
        {"read-only, not connected",
         [](SecondProfile& t) { t.drive.facts.connected = false; },
         3,
         {},
         "It is not connect with inverter!"},
        {"station cancelled", [](SecondProfile& t) { t.drive.station = -1; }, 1, {"station"}, ""},
        // A value taken out of its edit is no value, not 0: nothing is asked or read.
        {"empty value",
         [](SecondProfile& t) { t.page->Values().SetText(1035, ""); },
         1,
         {},
         LoadString(kStrFieldEmpty)},
        {"blanks only",
         [](SecondProfile& t) { t.page->Values().SetText(1035, "  "); },
         1,
         {},
         LoadString(kStrFieldEmpty)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Building the page again restores the stored values and clears the sent flags, so no case
        // inherits from the one before.
        SetUp();
        // The drive is assigned in place because the page was built on this very object.
        drive = ScriptedDrive{};
        ui.messages.clear();
        c.arrange(*this);
        page->OnRowButton(c.row);
        EXPECT_EQ(drive.calls, c.calls);
        EXPECT_EQ(Messages().empty() ? "" : Messages().front(), c.message);
        EXPECT_EQ(page->m_bRowSent[size_t(c.row)], 0);
    }
}

// The run state is still read, but a row not marked as refused early goes on to the write.
TEST_F(SecondProfile, ARunningDriveTakesTheRowsAllowedWhileRunning) {
    drive.running = true;
    page->OnRowButton(1);
    EXPECT_EQ(drive.calls.back(), "write 1 0x0001 125");
}

TEST_F(SecondProfile, AReadOnlyRowCanAnswerBeforeTheLinkTest) {
    // The page is not filled: the answer is given before any value is looked at.
    ParaPageCore second(kPageB1, kSecondProfile, document, drive);
    drive.facts.connected = false;
    second.OnRowButton(0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"This parameter is only shown here."});
}

TEST_F(SecondProfile, OctalDigitRowsSendTheNumberAndKeepTheDigits) {
    EXPECT_EQ(page->Values().Selection(1027), 1);
    EXPECT_EQ(page->Values().Selection(1029), 7);
    // The lists now show 1, 3, 7. The drive gets that octal number as 95, while the document keeps
    // the digits "137".
    page->Values().SetSelection(1028, 3);
    page->OnRowButton(4);
    EXPECT_EQ(drive.calls.back(), "write 1 0x0004 95");  // 1 x 64 + 3 x 8 + 7
    EXPECT_EQ(document.Value(0, 4), "137");
    page->Commit();
    // The send has already stored "137", so Commit finds nothing changed and must not mark the
    // entry.
    EXPECT_FALSE(document.Modified(0, 4));
}

TEST_F(SecondProfile, FiltersOfDecimalAndIntegerRows) {
    struct Case {
        int control;
        const char* before;
        const char* typed;
        const char* kept;
        bool message;
    };
    // A refused edit puts the earlier text back. Most refusals are silent; a letter in the integer
    // field is the one case with a message, while 101 is dropped without a word.
    const Case cases[] = {
        {1035, "12.3", "12.34", "12.3", false}, {1035, "12.3", "51", "12.3", false},
        {1035, "12.3", "12a", "12.3", false},   {1035, "", ".5", "", false},
        {1035, "1", "1.2.", "1", false},        {1035, "", "", "", false},
        {1035, "5", "-5", "5", false},          {1036, "42", "", "", false},
        {1036, "42", "4x", "42", true},         {1036, "42", "101", "42", false},
        {1036, "42", "100", "100", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        page->Values().SetText(c.control, c.before);
        std::string message;
        EXPECT_EQ(page->Filter(c.control, c.typed, &message), c.kept);
        EXPECT_EQ(page->Values().Text(c.control), c.kept);
        EXPECT_EQ(!message.empty(), c.message) << message;
    }
}

TEST_F(SecondProfile, TransportPathsBroadcastPacedAndFailures) {
    drivesim::DriveSim sim;
    CTransportHolder transport;
    transport.SetReplyTimeout(kReplyPatienceMs);
    transport.m_remoteAddress.sin_family = AF_INET;
    transport.m_remoteAddress.sin_port = htons(sim.StartTcp());
    transport.m_remoteAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_NE(transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048), 0);
    drive.transport = &transport;

    drive.station = 0;  // a broadcast waits for no reply and succeeds
    page->OnRowButton(1);
    // Nothing answers a broadcast, so the press can return before the simulated drive has seen the
    // request; the test has to wait for it.
    ASSERT_TRUE(sim.WaitForRequests(1, 1000));
    // Station 0, function 6, register 0x0001, value 0x007D, which is 125, then the CRC with its
    // low byte first.
    EXPECT_EQ(sim.RequestLog().back().bytes,
              (std::vector<uint8_t>{0x00, 0x06, 0x00, 0x01, 0x00, 0x7D, 0x19, 0xFA}));
    EXPECT_EQ(Messages().back(), "Write successful!");

    drive.station = 1;
    drive.path = SendPath::Paced;
    // The broadcast is still in the log; without clearing it the count of one below would not
    // hold.
    sim.ClearLog();
    page->OnRowButton(1);
    ASSERT_EQ(sim.RequestLog().size(), 1u);
    EXPECT_EQ(Messages().back(), "Write successful!");

    // A write that never reached the drive: read back, the drive does not
    // hold the value (a drive that holds it already has it written).
    transport.SetReplyTimeout(kSilentDriveTimeoutMs);
    // The paced send left 125 in this register. Without the reset the read-back would find the
    // value and report success.
    sim.SetRegister(0x0001, 0);
    sim.InjectFault({.kind = drivesim::FaultKind::Silence});
    page->OnRowButton(1);
    EXPECT_EQ(Messages().back(), "Station Num 1TimeOut!");
    // Exception code 2 is Modbus's illegal data address, which the page shows as its address error
    // text.
    sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 2});
    page->OnRowButton(1);
    EXPECT_EQ(Messages().back(), "Station Num 1 \nAddress Error ");

    // A broadcast after a read the line repeated the reply to: the link cannot
    // prove the read and sends nothing, and the page says so.
    drive.station = 0;
    transport.SetReplyTimeout(kReplyPatienceMs);
    sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply});
    uint8_t read[8];
    BuildReadRegistersFrame(1, 0x0001, 1, read);
    // A reply with one register takes seven bytes: station, function, byte count, two of data and
    // two of CRC.
    uint8_t reply[7];
    ASSERT_EQ(transport.CommandSend(read, sizeof read, reply, sizeof reply), ErrTypeReply);
    // From here on the log holds just what the button press causes, not the read made by hand
    // above.
    sim.ClearLog();
    page->OnRowButton(1);
    EXPECT_EQ(Messages().back(), LoadString(kStrWriteUnproven));
    // Other requests are allowed; what must be missing is one whose first byte, the station, is 0.
    for (const drivesim::LoggedRequest& request : sim.RequestLog())
        EXPECT_NE(request.bytes[0], 0) << "no broadcast";
    transport.Close();
    sim.Stop();
}

// A row send whose answer was lost while the drive took the value: read
// back, the drive holds it, and the send is done, on either path.
TEST_F(SecondProfile, ARowSendWhoseAnswerWasLostIsDoneWhenTheDriveHoldsIt) {
    drivesim::DriveSim sim;
    CTransportHolder transport;
    transport.m_remoteAddress.sin_family = AF_INET;
    transport.m_remoteAddress.sin_port = htons(sim.StartTcp());
    transport.m_remoteAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_NE(transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048), 0);
    WaitBrieflyOnlyForFaults(sim, transport);
    drive.transport = &transport;
    drive.station = 1;
    for (SendPath path : {SendPath::Paced, SendPath::Direct}) {
        drive.path = path;
        // With the register back at 0 for each path, finding 0x7D at the end proves that this
        // pass's write arrived.
        sim.SetRegister(0x0001, 0);
        // The answer to a single register write has eight bytes; with three dropped, five are left
        // and it cannot be accepted as a reply.
        sim.InjectFault({.kind = drivesim::FaultKind::ShortReply, .dropBytes = 3});
        page->OnRowButton(1);
        EXPECT_EQ(Messages().back(), "Write successful!");
        EXPECT_EQ(sim.GetRegister(0x0001), 0x7D);
    }
    transport.Close();
    sim.Stop();
}

TEST_F(SecondProfile, TabSetsByFamilyWithAHiddenPageAndOpenRanges) {
    struct Case {
        int family;
        int startRow;
        int tab;
        int redRow;  // -1: no label red
    };
    // The red row is an index on its page, so start row 10 marks row 0 of the second tab. Row 99
    // opens the second tab through its open end but has no label to mark, and -1 asks for no row.
    const Case cases[] = {{0, -1, 0, -1}, {0, 3, 0, 3},  {0, 10, 1, 0},
                          {0, 99, 1, -1}, {1, 10, 1, 0}, {1, 25, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "family " << c.family << " start " << c.startRow);
        GroupCore group(kGroup, kGroupProfile, kSecondProfile, document, drive, c.family);
        ASSERT_TRUE(group.CanOpen());
        EXPECT_EQ(group.Open(c.startRow), c.tab);
        // Every row of every tab is checked, so a second red label on another page would be
        // noticed.
        for (int tab = 0; tab < group.TabCount(); ++tab) {
            for (int row = 0; row < group.Page(tab).RowCount(); ++row)
                EXPECT_EQ(group.Page(tab).IsRed(row), tab == c.tab && row == c.redRow) << tab << "/" << row;
        }
        // The tab's text follows the group's name from the document, "Basic ".
        EXPECT_EQ(group.TabLabel(0), c.family == 0 ? "Basic -> 00-00 - 00-04 " : "Basic -> 00-00 - 00-09 ");
        EXPECT_EQ(group.HiddenCount(), c.family == 1 ? 1 : 0);
    }
}

TEST_F(SecondProfile, TransmitGathersEachFamilysFormsAndRemembersThemAsSent) {
    GroupCore group(kGroup, kGroupProfile, kSecondProfile, document, drive, 0);
    group.Open(0);
    group.Page(0).Values().SetSelection(1026, 1);
    group.Page(0).Values().SetText(1035, "7");
    document.SetModified(0, 1, true);
    // -1 means that no tab refused; otherwise the index of the refusing tab comes back.
    EXPECT_EQ(group.Transmit(), -1);
    // This is a reference into the drive, so its texts change with the next Transmit and must be
    // checked before it.
    const GroupTexts& texts = drive.lastGroup;
    EXPECT_EQ(texts[0], "1");
    EXPECT_EQ(texts[1], "7.0");
    EXPECT_EQ(texts[2], "42");
    EXPECT_EQ(texts[3], "1150");
    EXPECT_EQ(texts[4], "71");
    EXPECT_EQ(texts[10], "1.25");
    // The page remembers the row's own digits, not the "71" that went out, so that it can be
    // compared with what the lists show.
    EXPECT_EQ(group.Page(0).m_strSent[4], "107");
    EXPECT_EQ(group.Page(0).m_strSent[1], "7.0");
    EXPECT_FALSE(document.Modified(0, 1));
    EXPECT_EQ(Messages().back(), "Write successful!");

    GroupCore second(kGroup, kGroupProfile, kSecondProfile, document, drive, 1);
    second.Open(0);
    second.Page(0).Values().SetText(1035, "3.3");
    second.Transmit();
    EXPECT_EQ(drive.lastGroup[1], "3.3");
    // The stored 1.25 is sent with this family's one decimal, as 1.2.
    EXPECT_EQ(drive.lastGroup[10], "1.2");
}

// A value the pages refuse is said before the station question, as for a
// row: the transmit asks nothing of the user or the drive first.
TEST_F(SecondProfile, TransmitSaysARefusedValueBeforeItAsksForTheStation) {
    const struct {
        const char* name;
        int control;
        const char* text;
        std::string message;
    } cases[] = {
        {"out of range", 1035, "60.0", "Beyond the range!"},
        {"no whole number", 1036, "x", "Parameter 00-02 takes a whole number from 0~100."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drive = ScriptedDrive{};
        ui.messages.clear();
        GroupCore group(kGroup, kGroupProfile, kSecondProfile, document, drive, 0);
        group.Open(0);
        group.Page(0).Values().SetText(c.control, c.text);
        // Both controls are on the first tab, so the refusing tab is 0.
        EXPECT_EQ(group.Transmit(), 0);
        EXPECT_EQ(drive.calls, std::vector<std::string>{});
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(SecondProfile, AFailedGroupWriteClearsOnlyWhatWentOut) {
    GroupCore group(kGroup, kGroupProfile, kSecondProfile, document, drive, 0);
    group.Open(0);
    // All three entries start out marked, so a mark that is gone afterwards was cleared by the
    // transmit.
    for (int position : {0, 1, 2}) document.SetModified(0, position, true);
    drive.groupWriteFails = true;
    group.Transmit();
    // Position 0 counts as written before the failure and loses its mark; 1 and 2 keep theirs, so
    // the user can still see that they were not sent.
    EXPECT_FALSE(document.Modified(0, 0));
    EXPECT_TRUE(document.Modified(0, 1));
    EXPECT_TRUE(document.Modified(0, 2));
    EXPECT_EQ(Messages().back(), "the group write failed");
}

TEST_F(SecondProfile, ApplyShowsTheRefusingTabAndCommitsOtherwise) {
    GroupCore group(kGroup, kGroupProfile, kSecondProfile, document, drive, 0);
    group.Open(0);
    // One bad text must hold back the whole group; the single change notice at the end shows that
    // this first attempt committed nothing.
    group.Page(0).Values().SetText(1036, "x");
    EXPECT_EQ(group.Apply(), 0);
    EXPECT_EQ(Messages().back(), "Parameter 00-02 takes a whole number from 0~100.");
    group.Page(0).Values().SetText(1036, "43");
    group.Page(0).Values().SetText(1035, "8");
    EXPECT_EQ(group.Apply(), -1);
    EXPECT_EQ(document.Value(0, 1), "8.0");
    EXPECT_TRUE(document.Modified(0, 1));
    EXPECT_EQ(document.Value(0, 2), "43");
    // Position 0 was not edited, and an unchanged value must not be marked by Apply.
    EXPECT_FALSE(document.Modified(0, 0));
    EXPECT_EQ(document.changed, std::vector<int>{0});
}

TEST_F(SecondProfile, AGroupShorterThanItsPagesDoesNotOpen) {
    // Positions 0 to 4 are enough for PageA1, but PageA2 needs position 10, and that is the entry
    // the message names.
    document.AddGroup(0, "Basic ", 0, {"1", "12.5", "42", "0", "107"});
    GroupCore group(kGroup, kGroupProfile, kSecondProfile, document, drive, 0);
    EXPECT_FALSE(group.CanOpen());
    EXPECT_EQ(Messages().back(), "Group 00 has no entry 10.");
}

TEST_F(SecondProfile, TheKeypadTargetIsAListedEditWhilePageLives) {
    KeypadTarget target;
    target.Clicked(page, 1035);
    // Current is dereferenced on the next line, so the test must stop here if there is no target.
    ASSERT_TRUE(target.Current());
    EXPECT_EQ(target.Current()->second, 1035);
    // 1025 is a list and not in kKeypad; clicking it drops the earlier target instead of keeping
    // 1035.
    target.Clicked(page, 1025);
    EXPECT_FALSE(target.Current());
    target.Clicked(page, 1036);
    // The target must not keep the page alive. A valid edit was clicked just before, so the empty
    // result comes from the page's end alone.
    page.reset();
    EXPECT_FALSE(target.Current());
}

}  // namespace
