// Row kinds of the page engine beyond edits and plain lists: a static that
// describes a list's value, a 32-bit row written to a register pair, decimals
// that follow a live value of another page, reads of the drive inside the row
// step, rows that are only shown or never committed, and value maps.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>

#include "page_test_support.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/pages/group_core.h"
#include "shared/pages/para_page_core.h"
#include "support/test_folder.h"

namespace {

// Most tests here share one pattern: a fixture fills PageA from an in-memory document, a test
// changes control values, and OnRowButton or Commit carries them on. Results show up in three
// places that the tests compare: the drive's recorded calls, the document's entries and the
// messages kept by the recording UI. The row tables hold the behaviour under test, so a changed
// row, stored value or step order moves the expected strings too. The last test builds a group of
// two pages instead, because one page has to read a value that is still being edited on the other.
constexpr int kShownOnly = 61648;
constexpr int kNeedsZero = 62038;

// The order matters to the expected calls: the station is asked before the control mode is read,
// and the mode gate stands before RowStep, where a row's companion register is read. A mode
// refusal therefore leaves no "read" entry behind.
constexpr RowStepKind kSteps[] = {
    RowStepKind::ReadOnlyBeforeLink,
    RowStepKind::Connected,
    RowStepKind::Exchange,
    RowStepKind::CheckPage,
    RowStepKind::Station,
    RowStepKind::ControlMode,
    RowStepKind::RowStep,
    RowStepKind::Write,
    RowStepKind::Success,
};

PageProfile MakeProfile() {
    PageProfile profile;
    profile.buttonBase = 1145;
    profile.labelBase = 1290;
    profile.highestCode = 2499;
    profile.steps = kSteps;
    profile.msgNotConnected = 61647;
    profile.msgOutOfRange = 61649;
    profile.msgWritten = 61622;
    profile.msgNoSelection = 62470;
    profile.msgNotANumber = 62471;
    profile.msgReservedMode = 62472;
    // A row refused in control mode 2 answers with text 61653, "Not in SLV." in the table loaded
    // below.
    profile.modeMessages = {{{2, 61653}}};
    return profile;
}
const PageProfile kProfile = MakeProfile();

constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
constexpr const char* kFaults[] = {"0: none", "1: UV", "2: OC", "3: CF03", "4: CF07"};
// The index is the list item and the element is the value stored and sent for it, so item 3 stands
// for 34 and item 4 for 38.
constexpr int kFaultCodes[] = {0, 1, 2, 34, 38};
constexpr const char* kInit[] = {"0: none", "1: reserved", "2: 2-wire", "3: 3-wire"};
// Two texts for each list, off before on, in the order of the row's controls: item 1 of control
// 1002 picks 901, item 0 of control 1003 picks 902.
constexpr int kBitTexts[] = {900, 901, 902, 903};

// The decimals of row 0 of page B: the live text of parameter 01-04 (0 to 4).
int LiveDecimals(const PageCall& call) {
    // The number is group times 100 plus row, so 104 is 01-04. The text may be absent, which
    // counts as no decimals.
    const std::optional<std::string> text = call.page.LiveText(104);
    const int count = text ? AtoiLike(*text) : 0;
    // A count outside 0 to 4 falls back to 0: "3" gives 3 decimals, "5" gives none.
    return count >= 0 && count <= 4 ? count : 0;
}

// Row numbers match the positions of group 0 in SetUp. Row 1 goes to the register pair at 0x2510
// instead of its own register, row 2 uses just the first four codes and shows item 1 for a stored
// value above 16, and row 7 limits the mode below firmware 1.5 only.
constexpr RowSpec kRowsA[] = {
    DigitsRow(0, {1002, 1003}, kBits, 0).Describe(1059, kBitTexts),
    DigitsRow(1, {1005, 1006, 1007}, kDigits, 0, 10).PairWrite(0x2510),
    ComboRow(2, 1008, kInit).Map(std::span<const int>(kFaultCodes).first(4), 16, 1),
    ComboRow(3, 1004, kFaults).Map(kFaultCodes),
    DecimalRow(4, 1071, Range("0.0", "10.0"), 3).DisplayOnly(kShownOnly),
    IntRow(5, 1072, 0, 65535).Use(RowUse::Masked),
    ComboRow(6, 1009, kBits)
        .Reads({.reg = 0x0101, .required = 0, .message = kNeedsZero, .afterGates = true})
        .Mode(Modes({0})),
    ComboRow(7, 1010, kBits).Mode(ModesBelow(1.5f, {0})),
};
constexpr PageTable kPageA{.name = "PageA",
                           .dialogId = 5800,
                           .groupIndex = 0,
                           .groupNumber = 0,
                           .rows = kRowsA,
                           .readsControlMode = true};

// Both rows belong to group 1 but are split over two pages, so the decimals of the first depend on
// a control of the other page.
constexpr RowSpec kRowsB[] = {
    DecimalRow(100, 1071, Range("0", "10000"), 0).Hooks({.decimals = LiveDecimals}),
    IntRow(104, 1072, 0, 4),
};
constexpr PageTable kPageB{
    .name = "PageB", .dialogId = 5801, .groupIndex = 1, .groupNumber = 1, .rows = std::span(kRowsB).first(1)};
// With firstRow 4, the single row at index 0 of this page is parameter 01-04, not 01-00.
constexpr PageTable kPageC{.name = "PageC",
                           .dialogId = 5802,
                           .groupIndex = 1,
                           .groupNumber = 1,
                           .firstRow = 4,
                           .rows = std::span(kRowsB).last(1)};

void LoadTexts() {
    static TestFolder folder;
    ASSERT_TRUE(LoadStringTable(folder.Write("strings.txt",
                                             "900 \"bit 1 off\"\n901 \"bit 1 on\"\n"
                                             "902 \"bit 0 off\"\n903 \"bit 0 on\"\n"
                                             "61622 \"Written.\"\n61647 \"Not connected.\"\n"
                                             "61648 \"Only shown here.\"\n61649 \"Out of range.\"\n"
                                             "61653 \"Not in SLV.\"\n62038 \"11-01 must be 0.\"\n"
                                             "62470 \"Parameter %s: choose an item.\"\n"
                                             "62471 \"The value %s of %s does not fit.\"\n")));
}

// The UI member is declared first, so it is installed before the page exists and removed after the
// page is gone.
class RowKinds : public ::testing::Test {
public:
    // The groups must be in the document before Fill, which takes the control values from them.
    void SetUp() override {
        LoadTexts();
        document.AddGroup(0, "Zero ", 0, {"01", "77777", "20", "34", "12.5", "4321", "1", "1"});
        document.AddGroup(1, "One ", 1, {"12.34", "", "", "", "2"});
        page = std::make_shared<ParaPageCore>(kPageA, kProfile, document, drive);
        page->Fill();
    }
    const std::vector<std::string>& Messages() const { return ui.messages; }

    RecordingUi ui;
    FakeDocument document;
    ScriptedDrive drive;
    std::shared_ptr<ParaPageCore> page;
};

TEST_F(RowKinds, ADescriptionStaticSaysWhatTheChangedListMeans) {
    // Filling the page describes nothing, although both lists already have a selection; the text
    // appears with the first SelectionChanged.
    EXPECT_EQ(page->Descriptions(), (std::vector<std::pair<int, std::string>>{{1059, ""}}));
    const struct {
        int control;
        int selection;
        const char* text;
    } cases[] = {
        {1002, 1, "bit 1 on"}, {1003, 0, "bit 0 off"}, {1002, 0, "bit 1 off"}, {1003, 1, "bit 0 on"}};
    for (const auto& c : cases) {
        page->Values().SetSelection(c.control, c.selection);
        page->SelectionChanged(c.control);
        EXPECT_EQ(page->Descriptions().front().second, c.text);
    }
}

// The row has three lists, so the five stored digits "77777" come back as 777. The number goes out
// in one pair call, and the successful send also replaces the stored text.
TEST_F(RowKinds, APairRowWritesItsDecimalDigitsAsOne32BitNumber) {
    EXPECT_EQ(page->Values().Selection(1005), 7);
    page->OnRowButton(1);
    EXPECT_EQ(drive.calls.back(), "pair 1 0x2510 777");
    EXPECT_EQ(document.Value(0, 1), "777");
}

TEST_F(RowKinds, ValueMapsFillCommitAndSendTheValueAnItemStandsFor) {
    EXPECT_EQ(page->Values().Selection(1004), 3);  // 34 is item 3
    EXPECT_EQ(page->Values().Selection(1008), 1);  // a stored 20 is above 16: item 1
    page->Values().SetSelection(1004, 4);
    page->OnRowButton(3);
    EXPECT_EQ(drive.calls.back(), "write 1 0x0003 38");
    page->Values().SetSelection(1004, 2);
    page->Commit();
    EXPECT_EQ(document.Value(0, 3), "2");
    // A stored value without an item selects nothing and is kept.
    document.SetValue(0, 3, "35");
    page->Fill();
    // 35 is not among 0, 1, 2, 34 and 38, so there is no item to select. Commit must then leave
    // the entry alone, or opening and closing the page would lose the value.
    EXPECT_EQ(page->Values().Selection(1004), -1);
    page->Commit();
    EXPECT_EQ(document.Value(0, 3), "35");
}

TEST_F(RowKinds, ShownOnlyAndMaskedRowsNeverReachTheDocumentOrBlockOk) {
    page->Values().SetText(1071, "300");  // out of its range, but only shown
    page->Values().SetText(1072, "99");
    EXPECT_TRUE(page->Exchange());
    EXPECT_TRUE(page->CheckValues());
    page->Commit();
    EXPECT_EQ(document.Value(0, 4), "12.5");
    EXPECT_EQ(document.Value(0, 5), "4321");
    EXPECT_FALSE(document.Modified(0, 4));
    EXPECT_FALSE(document.Modified(0, 5));
    // The shown-only answer comes from the first step, so not even the station is asked.
    page->OnRowButton(4);
    EXPECT_EQ(Messages().back(), "Only shown here.");
    EXPECT_TRUE(drive.calls.empty());
    // A masked row is written, and still not kept.
    page->OnRowButton(5);
    EXPECT_EQ(drive.calls.back(), "write 1 0x0005 99");
    // The row still offers its text to a caller that asks, while the document keeps "4321".
    EXPECT_EQ(page->CommitText(5), std::optional<std::string>("99"));
}

// In the first case the companion already holds the required 0, so the refusal can come from the
// mode alone.
TEST_F(RowKinds, ACompanionReadAfterTheModeGateMustHoldItsValue) {
    const struct {
        const char* name;
        int mode;
        int companion;
        std::vector<std::string> tail;
        const char* message;
    } cases[] = {
        {"SLV: refused before the read", 2, 0, {"mode 1"}, "Not in SLV."},
        {"V/F, 11-01 not 0", 0, 5, {"mode 1", "read 1 0x0101"}, "11-01 must be 0."},
        {"V/F, 11-01 is 0", 0, 0, {"mode 1", "read 1 0x0101", "write 1 0x0006 1"}, "Written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drive.calls.clear();
        ui.messages.clear();
        drive.controlMode = c.mode;
        drive.registers[0x0101] = c.companion;
        page->OnRowButton(6);
        // The first call is the station question, common to every case; the tail starts after it.
        const std::vector<std::string> tail(drive.calls.begin() + 1, drive.calls.end());
        EXPECT_EQ(tail, c.tail);
        EXPECT_EQ(Messages().front(), c.message);
    }
}

TEST_F(RowKinds, AModeGateCanEndAtAFirmwareVersion) {
    drive.controlMode = 2;
    drive.facts.firmware = 1.49f;
    page->OnRowButton(7);
    // The empty test must come first, since back() on an empty vector is undefined. Searching
    // backwards from position 0 tests whether the call starts with "write".
    EXPECT_TRUE(drive.calls.empty() || drive.calls.back().rfind("write", 0) != 0);
    EXPECT_EQ(Messages().back(), "Not in SLV.");
    // The limit itself is already free: at 1.5 the same mode 2 that was refused at 1.49 lets the
    // write through.
    drive.facts.firmware = 1.5f;
    page->OnRowButton(7);
    EXPECT_EQ(drive.calls.back(), "write 1 0x0007 1");
}

TEST_F(RowKinds, DecimalsFollowTheLiveValueOfAnotherTab) {
    // Start rows up to 3 open the first tab and rows from 4 on the second. The arrays are static
    // because the constexpr tables below keep their addresses.
    static constexpr TabSpec tabs[] = {{"-> 01-00 ", &kPageB, INT_MIN, 3}, {" 01-04 ", &kPageC, 4, INT_MAX}};
    static constexpr ValidationStep checks[] = {{CheckKind::Values, 0}};
    static constexpr GroupFamily families[] = {{-1, tabs, {}, checks, checks, {}}};
    static constexpr GroupTable table{.groupIndex = 1, .groupNumber = 1, .families = families};
    const GroupProfile profile{.msgWritten = 61622};
    GroupCore group(table, profile, kProfile, document, drive, 0);
    group.Open(0);
    ParaPageCore& first = group.Page(0);
    EXPECT_EQ(first.Values().Text(1071), "12.34");
    // The new text stays in the control without a commit; the other page must see it at once.
    group.Page(1).Filter(1072, "3");
    EXPECT_EQ(first.Filter(1071, "1.2345"), "1.234");  // now three decimals
    EXPECT_EQ(first.CommitText(0), std::optional<std::string>("1.234"));
    group.Page(1).Filter(1072, "0");
    // The decimals are looked up again at each call, so the text 1.234 already in the field now
    // commits as "1".
    EXPECT_EQ(first.CommitText(0), std::optional<std::string>("1"));
}

}  // namespace
