// The group tables of groups 14 to 18, 20 to 22 and 24: their tabs, the pages
// their OK and transmit check, what the transmit gathers, and the refusal of
// a transmit whose group has no write for the drive's control mode.
#include <climits>
#include <cstdio>
#include <optional>
#include <string>

#include "q730/link/drive_session.h"
#include "q730/link/group_tables.h"
#include "q730/pages/group_tables.h"
#include "q730/pages/page_hooks_05_13.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/transmit_gates.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/group_core.h"
#include "shared/pages/para_page_core.h"
#include "shared/pages/row_values.h"

namespace q730 {

// A group whose writer has no plan for the control mode would send nothing
// and still report success: refused, naming the mode.
bool HasWriteForMode(GroupCall& call) {
    // The lookup goes by group number and not by group index; the two differ from group 20 on,
    // where the index is 19.
    const GroupTransfer* transfer = FindGroupTransfer(call.group.Table().groupNumber);
    // A group for which no transfer is found passes, and the || keeps the null pointer from being
    // dereferenced.
    return transfer == nullptr || HasWritePlanForMode(call, *transfer);
}

namespace {

// Engineering units 21 to 23 of 16-04 need firmware 1.18 and 1.31 on variant 0 drives.
bool Gates16(GroupCall& call) {
    const PageFacts facts = call.Facts();
    // The unit limits apply to variant 0; another variant leaves before the unit text is read.
    if (facts.variant != 0) return true;
    const std::string& unit = call.TextOf(1604);
    // The unit is compared as text because 16-04 is gathered from a list as its item number. With
    // firmware 1.20, for example, 21 passes while 22 and 23 are refused.
    const bool retained = (unit == "21" && facts.firmware < 1.18f) ||
                          ((unit == "22" || unit == "23") && facts.firmware < 1.31f);
    if (!retained) return true;
    Ui().ShowMessage(FillText(LoadString(kStrValueRetained), {"16-04", unit}), MessageKind::Warning);
    return false;
}

// Always returns false, so that a gate can report and refuse in one return statement. The argument
// must suit the message: a range text for kStrRangeOfVersion, the refused value itself for
// kStrValueRetained.
bool RefuseWithCode(int message, const char* code, const std::string& argument) {
    Ui().ShowMessage(FillText(LoadString(message), {code, argument}), MessageKind::Warning);
    return false;
}

// Group 17 by the drive's firmware, model variant and control mode: tuning
// modes, the rated frequency's lower bound (the page's firmware bands) and
// the pole counts that older drives lack; then the writer's modes.
bool Gates17(GroupCall& call) {
    const PageFacts facts = call.Facts();
    // The control mode comes from the session's state, while variant and firmware come from the
    // page facts.
    const int mode = Q730DriveOf(call.drive).Session().State().controlMode;
    const bool v0 = facts.variant == 0;
    const bool vfOrSlv = mode == 0 || mode == 2;
    const std::string& tuning = call.TextOf(1700);
    const std::string& poles = call.TextOf(1706);
    // Items up to 4 pass and 5 is the first one refused, on variant 0 in control mode 2 below
    // firmware 1.404.
    if (v0 && mode == 2 && facts.firmware < 1.404f && AtoiLike(tuning) > 4)
        return RefuseWithCode(kStrRangeOfVersion, "17-00", "0~4");
    // The lower bound of 10.0 holds for other variants at any firmware, and for variant 0 until
    // 1.493, from which on this gate no longer applies it.
    const bool from10Hz = !v0 || facts.firmware < 1.493f;
    const std::optional<DecimalNumber> frequency = ParseDecimal(call.TextOf(1704));
    // Text that does not parse, or a number too large to scale, becomes 0 tenths and is refused
    // wherever the bound applies. Scaling truncates: 10.0 gives 100 and passes, while 9.99 gives
    // 99 and is refused.
    const int64_t tenths = frequency ? ScaleAndTruncate(*frequency, 1).value_or(0) : 0;
    if (vfOrSlv && from10Hz && tenths < 100) return RefuseWithCode(kStrRangeOfVersion, "17-04", "10.0~400.0");
    // The text is already a number of poles, because kGather17 maps the list item through
    // kPoleNumbers. The refused values 10 to 16 are the last four entries of that list; 8 poles
    // still pass.
    if (v0 && vfOrSlv && facts.firmware < 1.3f && AtoiLike(poles) >= 10 && AtoiLike(poles) <= 16)
        return RefuseWithCode(kStrValueRetained, "17-06", poles);
    if (!v0 && mode == 2 && facts.firmware < 0.822f && (tuning == "5" || tuning == "6"))
        return RefuseWithCode(kStrValueRetained, "17-00", tuning);
    // The control mode is asked about last, so the value refusals above are reported first.
    return HasWriteForMode(call);
}

// Group 24: the relay rows go to the writer as their digits; 24-11 and
// 24-14 are bounded, formatted and scaled by the decimals of 10-34 as the
// drive holds it now (read first), so that no row goes out empty.
bool Read1034(GroupCall& call) {
    DriveSession& session = Q730DriveOf(call.drive).Session();
    // A failed read ends here, before the stored count is looked at, since that count could come
    // from an earlier read.
    if (!session.ReadParam1034(call.station)) return false;
    const int count = session.State().value1034;
    // A count outside 0 to 4 is refused here, before the pages are checked, because it could not
    // serve as the decimals of 24-11 and 24-14.
    return (count >= 0 && count <= 4) || RefuseWithCode(kStrValueRetained, "10-34", std::to_string(count));
}

// The relay rows (page 1, rows 1 and 2) go out as the digits that the
// gathering keeps for them until the write is confirmed.
void RelayDigits24(GroupCall& call) {
    // On the first page a row and its position are the same number, so the row can index the texts
    // directly. That does not hold on the second page, where position is 10 + row; the tab test
    // keeps those entries out.
    for (const auto& [tab, row, sent] : call.pendingSent) {
        if (tab == 0 && (row == 1 || row == 2)) call.texts[size_t(row)] = sent;
    }
}

bool Gates24(GroupCall& call) {
    // Runs before the loop below adds its own entries to pendingSent, so it meets just what the
    // gathering left there.
    RelayDigits24(call);
    const int count = call.drive.Setting(kSetting1034);
    ParaPageCore& page = call.group.Page(1);
    // One range serves both rows, as both are bounded by the decimals of 10-34. It is taken from
    // the second page, which holds them.
    const RangeChoice range = page_hooks::Range1046(page.Call(), false);
    // Rows 1 and 4 of the second page are positions 11 and 14, that is 24-11 and 24-14.
    for (const int row : {1, 4}) {
        const int position = 10 + row;
        const std::string& text = call.texts[size_t(position)];
        // A range choice of another kind than Check carries no bound to test, and the row goes
        // straight to formatting.
        if (range.kind == RangeChoice::Kind::Check && TestRange(text, range.spec) != RangeResult::Inside) {
            // The focus moves before the message opens, so the user is back at the refused row
            // once the message is closed.
            page.View().FocusControl(page.Row(row).Control());
            Ui().ShowMessage(LoadString(kStrOutOfRange), MessageKind::Warning);
            return false;
        }
        // With no decimals the text is formatted as a whole number; with a count of 2, say, it
        // gets two decimals. The result is a copy, which matters because text refers to the very
        // entry overwritten next.
        const std::string shown = count == 0 ? FormatWholeText(text) : FormatNumberText(text, count);
        call.texts[size_t(position)] = shown;
        // The formatted text is also noted as pending under tab 1 and its row, so what is
        // remembered as sent matches what the writer receives.
        call.pendingSent.emplace_back(1, row, shown);
    }
    return true;
}

// Group 22: the page bands of 22-04, 22-05, 22-06, 22-10 and 22-11 (the
// same hooks as the row writes), then the transmit's own firmware tests.
bool PassBand(GroupCall& call, int tab, int code, RangeHook band) {
    // The band comes from the page that holds the row, so tab and code have to belong together:
    // 22-10 is on tab 0 and 22-11 on tab 1.
    const RangeChoice choice = band(call.group.Page(tab).Call(), true);
    // A hook that answers with another kind sets no bound for this drive, and the value passes.
    if (choice.kind != RangeChoice::Kind::Check) return true;
    if (TestRange(call.TextOf(code), choice.spec) == RangeResult::Inside) return true;
    // The code's text is a temporary that lives until the call has returned. Keeping the pointer
    // in a variable first would leave it dangling.
    return RefuseWithCode(kStrRangeOfVersion, FormatParamCode(code).c_str(), choice.rangeText);
}

bool Gates22(GroupCall& call) {
    using namespace page_hooks;
    // The chain stops at the first band that refuses, so one refusal is shown at a time and the
    // firmware tests below run on values that passed their bands.
    if (!PassBand(call, 0, 2204, Range2204) || !PassBand(call, 0, 2205, Range2205) ||
        !PassBand(call, 0, 2206, Range2206) || !PassBand(call, 0, 2210, Range2210) ||
        !PassBand(call, 1, 2211, Range2211))
        return false;
    const float v = call.Facts().firmware;
    const std::string& backEmf = call.TextOf(2217);
    // 22-17 changes its unit with the firmware. Below 1.15 it is tested in thousandths, where
    // 32.767 scales to 32767, the largest value of a signed 16-bit number.
    if (v < 1.15f && Scaled(backEmf, 3) > 32767) return RefuseWithCode(kStrRangeOfVersion, "22-17", "0.001~32.767");
    // From 1.15 until 1.32 the unit is a tenth, so 0.1 scales to 1 and passes while 0 is refused.
    // From 1.32 on neither test of 22-17 applies.
    if (v >= 1.15f && v < 1.32f && Scaled(backEmf, 1) < 1)
        return RefuseWithCode(kStrRangeOfVersion, "22-17", "0.1~3276.7");
    const int64_t encoder = AtoiLike(call.TextOf(2213));
    // Both ends are tested: 3 and 17 are refused, 4 and 16 pass. From firmware 1.35 on this limit
    // falls away.
    if (v < 1.35f && (encoder < 4 || encoder > 16)) return RefuseWithCode(kStrRangeOfVersion, "22-13", "4~16");
    // The bound is in thousandths, so 30.000 passes and 30.001 is refused. It begins at 1.404,
    // just where the limits of 22-15 and 22-16 below end.
    if (v >= 1.404f && Scaled(call.TextOf(2214), 3) > 30000)
        return RefuseWithCode(kStrRangeOfVersion, "22-14", "0.001~30.000");
    for (const int code : {2215, 2216}) {
        if (v < 1.404f && Scaled(call.TextOf(code), 3) > 32767)
            return RefuseWithCode(kStrRangeOfVersion, FormatParamCode(code).c_str(), "0.001~32.767");
    }
    return HasWriteForMode(call);
}

// ---- Gathered texts ----

constexpr GatherItem Item(int position, int tab, GatherForm form, int control, int decimals = 0) {
    // Builds an entry that reads a single control; the remaining control slots stay zero. The
    // decimals matter to the Fixed form and default to 0 for the others.
    return {position, tab, form, {control}, decimals};
}
constexpr GatherForm kSel = GatherForm::Selection;
constexpr GatherForm kFix = GatherForm::Fixed;
constexpr GatherForm kWhole = GatherForm::Whole;

// Serves the entries that join several controls into one text, such as dates, times and digit
// rows. Up to five controls fit, unused slots stay zero, and their order decides the order of the
// parts.
constexpr GatherItem Clock(int position, int tab, GatherForm form, std::array<int, 5> controls) {
    return {position, tab, form, controls};
}
// The hour control comes first and the minute control second; swapping them would still compile.
constexpr GatherItem TimeItem(int position, int tab, int hour, int minute) {
    return Clock(position, tab, GatherForm::Time, {hour, minute});
}
// A weekday goes out as its item + 1.
constexpr const char* kWeekdayNumbers[] = {"1", "2", "3", "4", "5", "6", "7"};
// The list item picks its text from kWeekdayNumbers: item 0 gives 1 and item 6 gives 7. The array
// therefore needs one text for each item of the list.
constexpr GatherItem WeekdayItem(int position, int tab, int control) {
    return {position, tab, GatherForm::Mapped, {control}, 0, kRowOfPosition, 2, kWeekdayNumbers};
}

// Rows that join several edits use up more than one control, so control numbers run ahead of
// positions: the date at position 11 takes 1071 to 1073 and the time at 12 starts at 1074. The
// numbers also jump within a page, as position 18 pairs 1080 with 1033.
constexpr GatherItem kGather16[] = {
    Item(0, 0, kWhole, 1071), Item(1, 0, kWhole, 1072),
    Item(2, 0, kWhole, 1073), Item(3, 0, kWhole, 1074),
    Item(4, 0, kSel, 1002),   Item(5, 0, kWhole, 1075),
    Item(6, 0, kWhole, 1076), Item(7, 0, kSel, 1003),
    Item(8, 0, kSel, 1004),   Item(9, 0, kSel, 1005),
    Item(10, 1, kSel, 1002),  Clock(11, 1, GatherForm::Date, {1071, 1072, 1073}),
    TimeItem(12, 1, 1074, 1075),  Item(13, 1, kSel, 1003),
    TimeItem(14, 1, 1076, 1077),  TimeItem(15, 1, 1078, 1079),
    WeekdayItem(16, 1, 1004),     WeekdayItem(17, 1, 1005),
    TimeItem(18, 1, 1080, 1033),  TimeItem(19, 1, 1034, 1035),
    WeekdayItem(20, 2, 1002),     WeekdayItem(21, 2, 1003),
    TimeItem(22, 2, 1071, 1072),  TimeItem(23, 2, 1073, 1074),
    WeekdayItem(24, 2, 1004),     WeekdayItem(25, 2, 1005),
    TimeItem(26, 2, 1075, 1076),  TimeItem(27, 2, 1077, 1078),
    WeekdayItem(28, 2, 1006),     WeekdayItem(29, 2, 1007),
    Item(30, 3, kSel, 1002),  TimeItem(31, 3, 1071, 1072),
    Item(32, 3, kSel, 1003),  Item(33, 3, kSel, 1004),
    Item(34, 3, kSel, 1005),  Item(35, 3, kSel, 1006),
    Item(36, 3, kSel, 1007),  Clock(37, 3, GatherForm::Digits, {1009, 1023, 1024, 1025}),
};

// 17-06 goes out as the number of poles its item stands for.
constexpr const char* kPoleNumbers[] = {"2", "4", "6", "8", "10", "12", "14", "16"};
// Gates17 depends on these forms: 17-00 arrives as an item number and can be compared as text,
// 17-04 carries one decimal and is tested in tenths, and 17-06 arrives as poles rather than as an
// item.
constexpr GatherItem kGather17[] = {
    Item(0, 0, kSel, 1002),
    Item(1, 0, kFix, 1071, 2),
    Item(2, 0, kFix, 1072, 1),
    Item(3, 0, kFix, 1073, 1),
    Item(4, 0, kFix, 1074, 1),
    Item(5, 0, kWhole, 1075),
    {6, 0, GatherForm::Mapped, {1003}, 0, kRowOfPosition, 2, kPoleNumbers},
    Item(7, 0, kWhole, 1076),
    Item(8, 0, kFix, 1077, 2),
    Item(9, 0, kSel, 1004),
    Item(10, 1, kSel, 1002),
    Item(11, 1, kFix, 1071, 1),
    Item(12, 1, kFix, 1072, 2),
    Item(13, 1, kSel, 1003),
};

// 22-15 to 22-17 keep their thousandths.
constexpr GatherItem kGather22[] = {
    Item(0, 0, kFix, 1071, 2),  Item(1, 0, kFix, 1072, 1),
    Item(2, 0, kFix, 1073, 1),  Item(3, 0, kWhole, 1074),
    Item(4, 0, kWhole, 1075),   Item(5, 0, kWhole, 1076),
    Item(6, 0, kFix, 1077, 1),  Item(7, 0, kSel, 1002),
    Item(8, 0, kSel, 1003),     Item(9, 0, kWhole, 1078),
    Item(10, 1, kFix, 1071, 1), Item(11, 1, kWhole, 1072),
    Item(12, 1, kWhole, 1073),  Item(13, 1, kFix, 1074, 3),
    Item(14, 1, kFix, 1075, 3), Item(15, 1, kFix, 1076, 3),
    Item(16, 1, kFix, 1077, 3), Item(17, 1, kWhole, 1078),
    Item(18, 1, kSel, 1002),    Item(19, 1, GatherForm::Typed, 1079),
    Item(20, 2, kFix, 1071, 1), Item(21, 2, kSel, 1002),
    Item(22, 2, kWhole, 1072),  Item(23, 2, kWhole, 1073),
    Item(24, 2, kWhole, 1074),
};

// Positions 11 and 14 are Typed because Gates24 gives them their final form by the decimals of
// 10-34. Positions 1 and 2 are digit rows, whose texts RelayDigits24 replaces with the pending
// ones.
constexpr GatherItem kGather24[] = {
    Item(0, 0, kSel, 1002),
    Clock(1, 0, GatherForm::Digits, {1003, 1004, 1005, 1006}),
    Clock(2, 0, GatherForm::Digits, {1007, 1009, 1023, 1024}),
    Item(3, 0, kFix, 1071, 1),
    Item(4, 0, kFix, 1072, 1),
    Item(5, 0, kFix, 1073, 1),
    Item(6, 0, kFix, 1074, 1),
    Item(7, 0, kSel, 1025),
    Item(8, 0, kWhole, 1075),
    Item(9, 0, kSel, 1026),
    Item(10, 1, kSel, 1002),
    Item(11, 1, GatherForm::Typed, 1071),
    Item(12, 1, kFix, 1072, 1),
    Item(13, 1, kFix, 1073, 1),
    Item(14, 1, GatherForm::Typed, 1074),
    Item(15, 1, kFix, 1075, 1),
    Item(16, 1, kFix, 1076, 1),
};

constexpr GatherItem kGather18[] = {
    Item(0, 0, kFix, 1071, 2), Item(1, 0, kFix, 1072, 2), Item(2, 0, kWhole, 1073),
    Item(3, 0, kFix, 1074, 1), Item(4, 0, kSel, 1002),    Item(5, 0, kWhole, 1075),
    Item(6, 0, kFix, 1076, 2),
};

// The second page starts at position 10, although its title starts at 20-12, because the positions
// are numbered without gaps.
constexpr GatherItem kGather20[] = {
    Item(0, 0, kFix, 1071, 2),  Item(1, 0, kFix, 1072, 3),  Item(2, 0, kFix, 1073, 2),
    Item(3, 0, kFix, 1074, 3),  Item(4, 0, kWhole, 1075),   Item(5, 0, kSel, 1002),
    Item(6, 0, kFix, 1076, 3),  Item(7, 0, kFix, 1077, 2),  Item(8, 0, kFix, 1078, 2),
    Item(9, 0, kFix, 1079, 2),  Item(10, 1, kFix, 1071, 2), Item(11, 1, kWhole, 1072),
    Item(12, 1, kWhole, 1073),  Item(13, 1, kFix, 1074, 1), Item(14, 1, kFix, 1075, 1),
    Item(15, 1, kFix, 1076, 2), Item(16, 1, kWhole, 1077),  Item(17, 1, kFix, 1078, 1),
    Item(18, 1, kWhole, 1079),  Item(19, 1, kWhole, 1080),
};

// Position 0 is the row the tab titles 21-05, so position and parameter number are five apart in
// this group.
constexpr GatherItem kGather21[] = {
    Item(0, 0, kWhole, 1071),
    Item(1, 0, kWhole, 1072),
    Item(2, 0, kWhole, 1073),
    Item(3, 0, kWhole, 1074),
};

// ---- Validation ----

constexpr ValidationStep kExchange5[] = {{CheckKind::Exchange, 0},
                                         {CheckKind::Exchange, 1},
                                         {CheckKind::Exchange, 2},
                                         {CheckKind::Exchange, 3},
                                         {CheckKind::Exchange, 4}};
constexpr ValidationStep kExchange4[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Exchange, 1}, {CheckKind::Exchange, 2}, {CheckKind::Exchange, 3}};
constexpr ValidationStep kExchange1[] = {{CheckKind::Exchange, 0}};
// The first two pages are exchanged and value-checked; the last two, with the weekday and time
// rows, are exchanged alone.
constexpr ValidationStep kCheck16[] = {{CheckKind::Exchange, 0}, {CheckKind::Exchange, 1},
                                       {CheckKind::Exchange, 2}, {CheckKind::Exchange, 3},
                                       {CheckKind::Values, 0},   {CheckKind::Values, 1}};
constexpr ValidationStep kCheck1[] = {{CheckKind::Exchange, 0}, {CheckKind::Values, 0}};
// ---- Tabs and start rows ----

constexpr TabSpec kTabs14[] = {
    {"-> 14-00 - 14-09 ", &kPara14Page1, INT_MIN, 9}, {"   14-10 - 14-19   ", &kPara14Page2, 10, 19},
    {"   14-20 - 14-29   ", &kPara14Page3, 20, 29},   {"   14-30 - 14-39   ", &kPara14Page4, 30, 39},
    {"   14-40 - 14-47   ", &kPara14Page5, 40, 47},
};
constexpr TabSpec kTabs15[] = {
    {"-> 15-00 - 15-09 ", &kPara15Page1, INT_MIN, 9},
    {"   15-10 - 15-19   ", &kPara15Page2, 10, 19},
    {"   15-20 - 15-29   ", &kPara15Page3, 20, 29},
    {"   15-30 - 15-32   ", &kPara15Page4, 30, 32},
};
// The last span reaches 39 although the page ends at position 37; the spans are cut by tens and
// not by the last row.
constexpr TabSpec kTabs16[] = {
    {"-> 16-00 - 16-09 ", &kPara16Page1, INT_MIN, 9},
    {"    16-10 - 16-19    ", &kPara16Page2, 10, 19},
    {"    16-20 - 16-29    ", &kPara16Page3, 20, 29},
    {"    16-30 - 16-37    ", &kPara16Page4, 30, 39},
};
constexpr TabSpec kTabs17[] = {{"-> 17-00 - 17-10 ", &kPara17Page1, INT_MIN, 9},
                               {"    17-11 - 17-14    ", &kPara17Page2, 10, 19}};
constexpr TabSpec kTabs18[] = {{"-> 18-00 - 18-06 ", &kPara18Page1, INT_MIN, 9}};
constexpr TabSpec kTabs20[] = {{"-> 20-00 - 20-11 ", &kPara20Page1, INT_MIN, 9},
                               {"    20-12 - 20-35    ", &kPara20Page2, 10, 19}};
constexpr TabSpec kTabs21[] = {{"-> 21-05 - 21-08 ", &kPara21Page1, INT_MIN, 9}};

// The last two lists are empty: groups 14 and 15 have no transmit checks and gather nothing, which
// goes with the false in their group tables.
constexpr GroupFamily kFamily14[] = {{-1, kTabs14, {}, kExchange5, {}, {}}};
constexpr GroupFamily kFamily15[] = {{-1, kTabs15, {}, kExchange4, {}, {}}};
constexpr GroupFamily kFamily16[] = {{-1, kTabs16, {}, kCheck16, kCheck16, kGather16}};
constexpr ValidationStep kCheck3[] = {{CheckKind::Exchange, 0}, {CheckKind::Exchange, 1},
                                      {CheckKind::Exchange, 2}, {CheckKind::Values, 0},
                                      {CheckKind::Values, 1},   {CheckKind::Values, 2}};
// The first page holds ten rows for the numbers 22-00 to 22-10, so 22-10 is position 9 and 22-11
// opens the second tab at position 10. PassBand's tab arguments follow from this.
constexpr TabSpec kTabs22[] = {{"-> 22-00 - 22-10 ", &kPara22Page1, INT_MIN, 9},
                               {"    22-11 - 22-22    ", &kPara22Page2, 10, 19},
                               {"    22-23 - 22-29    ", &kPara22Page3, 20, INT_MAX}};
constexpr GroupFamily kFamily22[] = {{-1, kTabs22, {}, kCheck3, kCheck3, kGather22}};
constexpr TabSpec kTabs24[] = {{"-> 24-00 - 24-09 ", &kPara24Page1, INT_MIN, 9},
                               {"     24-10 - 24-16     ", &kPara24Page2, 10, INT_MAX}};
constexpr GroupFamily kFamily24[] = {{-1, kTabs24, {}, kCheckTwoPages, kCheckTwoPages, kGather24}};
constexpr GroupFamily kFamily17[] = {{-1, kTabs17, {}, kCheckTwoPages, kCheckTwoPages, kGather17}};
constexpr GroupFamily kFamily18[] = {{-1, kTabs18, {}, kCheck1, kCheck1, kGather18}};
constexpr GroupFamily kFamily20[] = {{-1, kTabs20, {}, kCheckTwoPages, kCheckTwoPages, kGather20}};
// OK and transmit both run the exchange of the one page, with no value step after it.
constexpr GroupFamily kFamily21[] = {{-1, kTabs21, {}, kExchange1, kExchange1, kGather21}};

}  // namespace

const GroupTable kGroup14Table{14, 14, kFamily14, false, {}};
const GroupTable kGroup15Table{15, 15, kFamily15, false, {}};
const GroupTable kGroup16Table{16, 16, kFamily16, true, {.gates = Gates16}};
// The first number is the group index and the second the group number. They part after group 18,
// so group 22 has index 21 here, and GroupTableOf14To24 must list it under the same 21.
const GroupTable kGroup22Table{21, 22, kFamily22, true, {.gates = Gates22}};
// The read of 10-34 is hooked in before the page checks, since the checks and Gates24 both need
// the decimals it settles.
const GroupTable kGroup24Table{23, 24, kFamily24, true, {.beforeChecks = Read1034, .gates = Gates24}};
const GroupTable kGroup17Table{17, 17, kFamily17, true, {.gates = Gates17}};
// Groups 18, 20 and 21 have no firmware limits of their own here, so the control mode test serves
// directly as their gate.
const GroupTable kGroup18Table{18, 18, kFamily18, true, {.gates = HasWriteForMode}};
const GroupTable kGroup20Table{19, 20, kFamily20, true, {.gates = HasWriteForMode}};
const GroupTable kGroup21Table{20, 21, kFamily21, true, {.gates = HasWriteForMode}};

// Looks up by group index, not by group number: index 19 gives group 20 and index 23 gives group
// 24. An index outside 14 to 23 gives null, which the caller has to test for.
const GroupTable* GroupTableOf14To24(int groupIndex) {
    switch (groupIndex) {
        case 14:
            return &kGroup14Table;
        case 15:
            return &kGroup15Table;
        case 16:
            return &kGroup16Table;
        case 17:
            return &kGroup17Table;
        case 18:
            return &kGroup18Table;
        case 19:
            return &kGroup20Table;
        case 20:
            return &kGroup21Table;
        case 21:
            return &kGroup22Table;
        case 22:
            return &kGroup23Table;
        case 23:
            return &kGroup24Table;
        default:
            return nullptr;
    }
}

}  // namespace q730
