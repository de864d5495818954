/*
 * Describes the first five parameter groups as constant data, with hook functions for what the
 * data cannot express. The group call carries the document, the drive, the station and the
 * gathered texts from one hook to the next. The hooks also share the session's state: the step
 * before a write sets its 01-02 and, for group 00, empties the list of frequencies kept back,
 * which the step after the write reports. Applying group 01 changes the frequency resolution, so
 * it refreshes rows of other groups too. The lookup by group index at the end hands these tables
 * out.
 */
#include "q730/pages/group_tables.h"

#include <climits>
#include <optional>
#include <span>

#include "q730/link/drive_session.h"
#include "q730/link/transfer_types.h"
#include "q730/link/write_all.h"
#include "q730/pages/gather_items.h"
#include "q730/pages/group_tables_05_13.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/transmit_gates.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/base/unwritten_codes.h"
#include "shared/pages/group_core.h"

namespace q730 {

namespace {

bool IsMode2(const TransferContext& c) {
    return c.controlMode == 2;
}
bool IsMode0Or2(const TransferContext& c) {
    return c.controlMode == 0 || c.controlMode == 2;
}
// Written as the negation of the strict comparison, so firmware 1130 itself still counts.
bool FwAtMost1130(const TransferContext& c) {
    return !FwAbove<1130>(c);
}
// The relay-function ranges of firmware: up to 38, 48 or 54, the first that applies.
constexpr Gate kRelayTo38 = Either<V0Below<1404>, IsV1>;
// Leaves out the drives of kRelayTo38 first, so at most one of the three relay ranges applies to a
// drive. From firmware 1490 on, a drive outside kRelayTo38 meets none of them.
bool RelayTo48(const TransferContext& c) {
    return !kRelayTo38(c) && FwBelow<1430>(c);
}
bool RelayTo54(const TransferContext& c) {
    return !kRelayTo38(c) && !FwBelow<1430>(c) && FwBelow<1490>(c);
}
constexpr Gate kSeven = Either<V0Below<1340>, V1Below<60>>;

// A code is the group times a hundred plus the number, so 32 here is 00-32 and 339 further down is
// 03-39. The SameText row compares two parameters, 00-05 and 00-06, and so carries a second code
// at its end.
constexpr TransmitGate kGates00[] = {
    {FwBelowD<1410>, GateTest::Equals, 4, 3},
    {Always, GateTest::Unavailable, 0, 41, 56},
    {Always, GateTest::SameText, 5, 0, 0, kStrNotTheSame, nullptr, 6},
    {kSeven, GateTest::Equals, 5, 7},
    {kSeven, GateTest::Equals, 6, 7},
    {V1AtLeast<822>, GateTest::Equals, 5, 5},
    {FwAtLeast<1500>, GateTest::Above, 32, 5},
};

// The limits are in tenths while the message shows the decimal form: 400 is 40.0, so a 01-02 of
// 39.9, or 399 tenths, trips the first row.
constexpr TransmitGate kGates01[] = {
    {V0Below<1310>, GateTest::TenthsBelow, 102, 400, 0, kStrRangeOfVersion, "40.0~400.0"},
    {FwBelow<1500>, GateTest::TenthsBelow, 112, 100, 0, kStrRangeOfVersion, "10.0~400.0"},
};

// Needs control mode 2 as well as the firmware, so in the other modes 02-10 and 02-11 are not held
// to these rows.
constexpr Gate kCoreSaturation = Both<IsMode2, Either<V0AtLeast<1404>, V1AtLeast<824>>>;
constexpr TransmitGate kGates02[] = {
    {kCoreSaturation, GateTest::Below, 210, 1, 0, kStrRangeOfVersion, "1~100"},
    {kCoreSaturation, GateTest::Below, 211, 1, 0, kStrRangeOfVersion, "1~100"},
    {Both<IsMode0Or2, V0Below<1300>>, GateTest::Within, 207, 10, 16},
    {Both<IsMode0Or2, Either<Both<IsV0, FwWithin<1000, 1500>>, IsV1>>, GateTest::TenthsBelow, 206, 100, 0,
     kStrRangeOfVersion, "10.0~400.0"},
    {Both<IsMode2, Either<IsV1, Both<IsV0, Either<FwAtMost1130, FwAtLeast<1160>>>>>, GateTest::TenthsOutside,
     209, 100, 1000, kStrRangeOfVersion, "10.0~100.0"},
};

// One row shape for the six codes 03-00 to 03-05: 63 passes and 64 trips it, on firmware below
// 1430.
constexpr TransmitGate Inputs(int code) {
    return {FwBelow<1430>, GateTest::Above, code, 63, 0, kStrRangeOfVersion, "0~63"};
}
// Rows for the same code add up on old firmware. A V0 drive at 1300 trips on 37, on 38 and on
// anything above 38; at 1320 the value 37 passes and 38 still trips. A new relay function
// therefore needs its own Equals row as well as a look at the range rows.
constexpr TransmitGate kGates03[] = {
    Inputs(300),
    Inputs(301),
    Inputs(302),
    Inputs(303),
    Inputs(304),
    Inputs(305),
    {V0Below<1310>, GateTest::Equals, 311, 37},
    {V0Below<1310>, GateTest::Equals, 312, 37},
    {V0Below<1310>, GateTest::Equals, 339, 37},
    {Either<V0Below<1340>, V1Below<60>>, GateTest::Equals, 311, 38},
    {Either<V0Below<1340>, V1Below<60>>, GateTest::Equals, 312, 38},
    {Either<V0Below<1340>, V1Below<60>>, GateTest::Equals, 339, 38},
    {kRelayTo38, GateTest::Above, 311, 38, 0, kStrRangeOfVersion, "0~38"},
    {kRelayTo38, GateTest::Above, 312, 38, 0, kStrRangeOfVersion, "0~38"},
    {kRelayTo38, GateTest::Above, 339, 38, 0, kStrRangeOfVersion, "0~38"},
    {RelayTo48, GateTest::Above, 311, 48, 0, kStrRangeOfVersion, "0~48"},
    {RelayTo48, GateTest::Above, 312, 48, 0, kStrRangeOfVersion, "0~48"},
    {RelayTo48, GateTest::Above, 339, 48, 0, kStrRangeOfVersion, "0~48"},
    {RelayTo54, GateTest::Above, 311, 54, 0, kStrRangeOfVersion, "0~54"},
    {RelayTo54, GateTest::Above, 312, 54, 0, kStrRangeOfVersion, "0~54"},
    {RelayTo54, GateTest::Above, 339, 54, 0, kStrRangeOfVersion, "0~54"},
    {FwWithin<1410, 1430>, GateTest::HundredthsAbove, 317, 2000, 0, kStrRangeOfVersion, "0.00~20.00"},
    {FwWithin<1410, 1430>, GateTest::HundredthsAbove, 318, 2000, 0, kStrRangeOfVersion, "0.00~20.00"},
    {Either<V0Below<1350>, V1Below<60>>, GateTest::Equals, 327, 3},
    {FwAtLeast<1500>, GateTest::Above, 341, 150, 0, kStrRangeOfVersion, "0~150"},
};

constexpr TransmitGate kGates04[] = {
    {V0Below<1310>, GateTest::Equals, 411, 28},
    {V0Below<1310>, GateTest::Equals, 416, 28},
};

// Each of these wrappers ties one group's rows to the single-argument form that the table's gates
// hook has.
bool Gates00(GroupCall& call) {
    return RunGates(call, kGates00);
}
bool Gates01(GroupCall& call) {
    return RunGates(call, kGates01);
}
bool Gates02(GroupCall& call) {
    return RunGates(call, kGates02);
}
bool Gates03(GroupCall& call) {
    return RunGates(call, kGates03);
}
bool Gates04(GroupCall& call) {
    return RunGates(call, kGates04);
}

// ---- Steps before and after the group write ----

bool BeforeWrite00(GroupCall& call) {
    // Emptied before the write, so the report afterwards names what this transmit kept back and
    // not what an earlier one left in the session.
    Q730DriveOf(call.drive).Session().State().unwrittenFrequencies.clear();
    return Take0102FromProject(call);
}

}  // namespace

// Stays silent when nothing was kept back. It reads the list without emptying it, so a group that
// reports must clear the list before its write, as BeforeWrite00 does.
void ReportUnwrittenFrequencies(GroupCall& call) {
    const DriveState& state = Q730DriveOf(call.drive).Session().State();
    if (state.unwrittenFrequencies.empty()) return;
    Ui().ShowMessage(FillText(LoadString(kStrUnwrittenFrequencies),
                              {JoinCodes(state.unwrittenFrequencies, CodeList::PageFrequencies)}),
                     MessageKind::Warning);
}

namespace {

// 00-01 goes on its own, and only while the drive's 00-02 and 11-00 are both 0.
void AfterWrite00(GroupCall& call) {
    int source = 0;
    int reverse = 0;
    // Without both answers the condition cannot be judged, so a failed read ends the step with
    // 00-01 unwritten.
    if (!call.drive.ReadRegister(call.station, 0x0002, source)) return;
    // An address has the group in its high byte and the number in its low byte: 11-00 is 0x0B00,
    // as 11 is 0x0B.
    if (!call.drive.ReadRegister(call.station, 0x0B00, reverse)) return;
    if (source != 0 || reverse != 0) {
        Ui().ShowMessage(LoadString(kStrWrittenExcept0001) + LoadString(kStrCondition0001),
                         MessageKind::Information);
    } else {
        const std::string& text = call.texts[1];
        const std::optional<int64_t> direction = ParseWholeNumber(text);
        // Checked before the cast to 16 bits, which would wrap: 65536 would go out as 0.
        if (!direction || *direction < 0 || *direction > 0xFFFF) {
            Ui().ShowMessage(FillText(LoadString(kStrNotARegisterValue), {text, "00-01"}),
                             MessageKind::Warning);
            // Leaves before the modified mark is cleared, so 00-01 still counts as not yet sent.
            return;
        }
        if (!call.drive.WriteRow(call.station, 0x0001, static_cast<uint16_t>(*direction))) return;
        // The mark goes only after the single write succeeded, since a failed one has already
        // returned above.
        call.document.SetModified(0, 1, false);
        Ui().ShowMessage(LoadString(kStrWritten), MessageKind::Information);
    }
    // Reached both when 00-01 was written and when the condition held it back, as the rest of the
    // group has gone out in either case.
    ReportUnwrittenFrequencies(call);
}

// The committed 01-02 decides the frequency resolution of the whole project.
void AfterApply01(GroupCall& call) {
    DriveSession& session = Q730DriveOf(call.drive).Session();
    DriveState& state = session.State();
    // Kept before the next lines overwrite it, because marking the variant parameters needs the
    // old value beside the new one.
    const int previous = state.highFrequency;
    const std::string text = call.document.Value(1, call.document.ParamIndex(1, 2));
    state.highFrequency = HighFrequencyOf(static_cast<int>(Scaled(text, 1)));
    // A failure is shown but does not end the step: the marks and rows below must still follow the
    // new 01-02.
    if (!session.ApplyFrequencyResolution()) Ui().ShowMessage(state.lastError, MessageKind::Error);
    session.MarkVariantParams(previous);
    // These are group indexes, not group numbers; the two part after 18, as there is no table for
    // a group 19.
    for (int groupIndex : {0, 5, 6, 10, 12, 22}) call.document.RowsChanged(groupIndex);
}

// ---- Gathered texts ----

using namespace gather;

// Positions count the rows of the group, not the code numbers, which have gaps: position 40 is
// 00-48 and position 48 is 00-56. Control numbers repeat from page to page, 1071 for one, so an
// entry finds its field only by tab and control together.
constexpr GatherItem kGather00[] = {
    Sel(0, 0, 1002),     Sel(1, 0, 1003),     Sel(2, 0, 1004),     Sel(3, 0, 1023),     Sel(4, 0, 1005),
    Sel(5, 0, 1006),     Sel(6, 0, 1007),     Sel(7, 0, 1009),     Fix(8, 0, 1071, 2),  Sel(9, 0, 1024),
    Sel(10, 1, 1003),    Sel(11, 1, 1002),    Fix(12, 1, 1071, 1), Fix(13, 1, 1072, 1), Fix(14, 1, 1073, 1),
    Fix(15, 1, 1074, 1), Fix(16, 1, 1075, 1), Fix(17, 1, 1076, 1), Fix(18, 1, 1077, 2), Fix(19, 1, 1078, 1),
    Fix(20, 2, 1079, 1), Fix(21, 2, 1071, 1), Fix(22, 2, 1072, 1), Fix(23, 2, 1073, 1), Fix(24, 2, 1074, 1),
    Fix(25, 2, 1075, 1), Fix(26, 2, 1076, 1), Sel(27, 2, 1002),    Sel(28, 2, 1003),    Sel(29, 2, 1004),
    Fix(30, 3, 1078, 1), Whole(31, 3, 1079),  Fix(32, 3, 1080, 2), Code(33, 3, 1077),   Code(34, 3, 1071),
    Code(35, 3, 1072),   Code(36, 3, 1073),   Code(37, 3, 1074),   Code(38, 3, 1075),   Code(39, 3, 1076),
    Code(40, 4, 1077),   Code(41, 4, 1078),   Code(42, 4, 1079),   Code(43, 4, 1080),   Code(44, 4, 1071),
    Code(45, 4, 1072),   Code(46, 4, 1073),   Code(47, 4, 1074),   Code(48, 4, 1075),
};

// Position 0 is the odd one, sent in hexadecimal form; the frequencies and times around it must
// keep their count of decimals, or the number sent would shift by a factor of ten.
constexpr GatherItem kGather01[] = {
    {0, 0, GatherForm::Hex, {1071}},
    Fix(1, 0, 1072, 1),
    Fix(2, 0, 1073, 1),
    Fix(3, 0, 1074, 1),
    Fix(4, 0, 1075, 1),
    Fix(5, 0, 1076, 1),
    Fix(6, 0, 1077, 1),
    Fix(7, 0, 1078, 1),
    Fix(8, 0, 1079, 1),
    Fix(9, 0, 1080, 1),
    Sel(10, 1, 1002),
    Fix(11, 1, 1071, 1),
    Fix(12, 1, 1072, 1),
    Fix(13, 1, 1073, 1),
    Whole(14, 1, 1074),
};

// 02-07 goes out as the number of poles its item stands for.
constexpr GatherItem kGather02[] = {
    Typed(0, 0, 1071),
    Typed(1, 0, 1072),
    Whole(2, 0, 1073),
    Typed(3, 0, 1074),
    Typed(4, 0, 1075),
    Typed(5, 0, 1076),
    {6, 0, GatherForm::Mapped, {1002}, 0, kRowOfPosition, 2, q730_rows::kPoles},
    Typed(7, 0, 1077),
    Whole(8, 0, 1078),
    Whole(9, 0, 1079),
    Whole(10, 1, 1071),
    Fix(11, 1, 1072, 1),
    Fix(12, 1, 1073, 3),
    Fix(13, 1, 1074, 3),
    Fix(14, 1, 1075, 2),
    Fix(15, 1, 1076, 1),
    Whole(16, 1, 1077),
    Fix(17, 1, 1078, 1),
    Fix(18, 1, 1079, 2),
};

// 03-34 and 03-40 keep their two decimals.
constexpr GatherItem kGather03[] = {
    Sel(0, 0, 1025),
    Sel(1, 0, 1026),
    Sel(2, 0, 1027),
    Sel(3, 0, 1028),
    Sel(4, 0, 1029),
    Sel(5, 0, 1030),
    Sel(6, 0, 1002),
    Bits(7, 0, {1003, 1004, 1005, 1006}),
    Bits(8, 0, {1007, 1009, 1023, 1024}),
    Sel(9, 0, 1031),
    Sel(10, 1, 1002),
    Fix(11, 1, 1071, 1),
    Fix(12, 1, 1072, 1),
    Fix(13, 1, 1073, 1),
    Fix(14, 1, 1074, 1),
    Fix(15, 1, 1075, 2),
    Fix(16, 1, 1076, 2),
    Bits(17, 1, {1003, 1004, 1005, 1006}),
    Sel(18, 1, 1007),
    Sel(19, 1, 1009),
    {20, 2, GatherForm::Whole, {1071}},
    Fix(21, 2, 1072, 1),
    Fix(22, 2, 1073, 1),
    Fix(23, 2, 1074, 2),
    Fix(24, 2, 1075, 1),
    Fix(25, 2, 1076, 1),
    Sel(26, 2, 1002),
    Fix(27, 2, 1077, 2),
    Whole(28, 2, 1078),
    Fix(29, 2, 1079, 2),
    Sel(30, 3, 1002),
    Fix(31, 3, 1071, 1),
    Fix(32, 3, 1072, 1),
    Fix(33, 3, 1073, 1),
    Fix(34, 3, 1074, 1),
    Fix(35, 3, 1075, 1),
    Fix(36, 3, 1076, 2),
    Fix(37, 3, 1077, 1),
    Fix(38, 3, 1078, 1),
    Fix(39, 3, 1079, 1),
};

constexpr GatherItem kGather04[] = {
    Sel(0, 0, 1002),     Fix(1, 0, 1071, 2),  Fix(2, 0, 1072, 1),  Fix(3, 0, 1073, 1),
    Sel(4, 0, 1003),     Fix(5, 0, 1074, 2),  Fix(6, 0, 1075, 1),  Fix(7, 0, 1076, 1),
    Sel(8, 0, 1004),     Fix(9, 0, 1077, 1),  Fix(10, 1, 1071, 1), Sel(11, 1, 1002),
    Fix(12, 1, 1072, 1), Fix(13, 1, 1073, 1), Sel(14, 1, 1003),    Fix(15, 1, 1074, 2),
};

// ---- Validation: every page's exchange, then every page's check ----

constexpr ValidationStep kCheck4[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Exchange, 1}, {CheckKind::Exchange, 2}, {CheckKind::Exchange, 3},
    {CheckKind::Values, 0},   {CheckKind::Values, 1},   {CheckKind::Values, 2},   {CheckKind::Values, 3}};
// A further page in group 00 needs two steps here, its Exchange ahead of the first Values step, so
// that no check runs while a page's texts are still to be exchanged.
constexpr ValidationStep kCheck5[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Exchange, 1}, {CheckKind::Exchange, 2}, {CheckKind::Exchange, 3},
    {CheckKind::Exchange, 4}, {CheckKind::Values, 0},   {CheckKind::Values, 1},   {CheckKind::Values, 2},
    {CheckKind::Values, 3},   {CheckKind::Values, 4}};

// ---- Tabs and start rows ----

constexpr TabSpec kTabs00[] = {
    {"-> 00-00 - 00-09 ", &kPara00Page1, INT_MIN, 9},     {"    00-10 - 00-19    ", &kPara00Page2, 10, 19},
    {"    00-20 - 00-33   ", &kPara00Page3, 20, 29},      {"    00-34 - 00-47   ", &kPara00Page4, 30, 39},
    {"    00-48 - 00-56   ", &kPara00Page5, 40, INT_MAX},
};
// The two numbers bound the start rows that open a page, counted as positions: row 10, which is
// 01-11, opens the second. INT_MIN sends a negative row to the first page.
constexpr TabSpec kTabs01[] = {{"-> 01-00 - 01-10 ", &kPara01Page1, INT_MIN, 9},
                               {"    01-11 - 01-15    ", &kPara01Page2, 10, 19}};
constexpr TabSpec kTabs02[] = {{"-> 02-00 - 02-11 ", &kPara02Page1, INT_MIN, 9},
                               {"    02-12 - 02-34    ", &kPara02Page2, 10, 19}};
// The bounds must match the tab numbers in kGather03. The third title spans twelve codes, yet the
// page has ten rows, 20 to 29.
constexpr TabSpec kTabs03[] = {
    {"-> 03-00 - 03-11 ", &kPara03Page1, INT_MIN, 9},
    {"    03-12 - 03-30    ", &kPara03Page2, 10, 19},
    {"    03-31 - 03-42    ", &kPara03Page3, 20, 29},
    {"    03-43 - 03-52    ", &kPara03Page4, 30, 39},
};
constexpr TabSpec kTabs04[] = {{"-> 04-00 - 04-12 ", &kPara04Page1, INT_MIN, 9},
                               {"    04-13 - 04-20    ", &kPara04Page2, 10, 19}};

// The check list stands twice, for OK and for transmit. Both name the same steps, so a change to
// the list changes both.
constexpr GroupFamily kFamily00[] = {{-1, kTabs00, {}, kCheck5, kCheck5, kGather00}};
constexpr GroupFamily kFamily01[] = {{-1, kTabs01, {}, kCheckTwoPages, kCheckTwoPages, kGather01}};
constexpr GroupFamily kFamily02[] = {{-1, kTabs02, {}, kCheckTwoPages, kCheckTwoPages, kGather02}};
constexpr GroupFamily kFamily03[] = {{-1, kTabs03, {}, kCheck4, kCheck4, kGather03}};
constexpr GroupFamily kFamily04[] = {{-1, kTabs04, {}, kCheckTwoPages, kCheckTwoPages, kGather04}};

}  // namespace

// The writers of frequencies take the drive's 01-02 from the project's.
bool Take0102FromProject(GroupCall& call) {
    const std::string text = call.document.Value(1, call.document.ParamIndex(1, 2));
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    // Cuts off what lies beyond the first decimal: 60.05 becomes 600 tenths. A text that is no
    // number stays empty and is refused below.
    const std::optional<int64_t> tenths = number ? ScaleAndTruncate(*number, 1) : std::nullopt;
    // The value must fit a 16-bit register, so 6553.5 is the highest accepted.
    if (!tenths || *tenths < 0 || *tenths > 0xFFFF) {
        Ui().ShowMessage(FillText(LoadString(kStrNotARegisterValue), {text, "01-02"}), MessageKind::Warning);
        return false;
    }
    // Set only after the checks, so a refused text leaves the session's earlier 01-02 in place.
    Q730DriveOf(call.drive).Session().State().p0102 = static_cast<int>(*tenths);
    return true;
}

const GroupTable kGroup00Table{
    0, 0, kFamily00, true, {.gates = Gates00, .beforeWrite = BeforeWrite00, .afterWrite = AfterWrite00}};
const GroupTable kGroup01Table{1, 1, kFamily01, true, {.afterApply = AfterApply01, .gates = Gates01}};
const GroupTable kGroup02Table{2, 2, kFamily02, true, {.gates = Gates02}};
// No report of kept-back frequencies follows this group's write, so its step before the write only
// sets 01-02.
const GroupTable kGroup03Table{3, 3, kFamily03, true, {.gates = Gates03, .beforeWrite = Take0102FromProject}};
const GroupTable kGroup04Table{4, 4, kFamily04, true, {.gates = Gates04}};

const GroupTable* GroupTableOf(int groupIndex) {
    // Must come before the bounds check below, which would answer null for these indexes.
    if (groupIndex >= 14) return GroupTableOf14To24(groupIndex);
    // The place in the array is the group index, so the order matters. The array holds only
    // addresses, so it does not depend on the tables of other files being initialised first.
    static const GroupTable* const tables[] = {&kGroup00Table, &kGroup01Table, &kGroup02Table, &kGroup03Table,
                                               &kGroup04Table, &kGroup05Table, &kGroup06Table, &kGroup07Table,
                                               &kGroup08Table, &kGroup09Table, &kGroup10Table, &kGroup11Table,
                                               &kGroup12Table, &kGroup13Table};
    // Catches negative indexes, which would otherwise read ahead of the array.
    if (groupIndex < 0 || groupIndex >= static_cast<int>(std::size(tables))) return nullptr;
    return tables[groupIndex];
}

std::string BitsToText3(int value) {
    std::string text = "000";
    for (int bit = 0; bit < 3; ++bit) {
        // Bit number and character index run the same way, so 4 gives "001". Higher bits are
        // ignored: 9 gives "100", the same as 1.
        if ((value >> bit) & 1) text[size_t(bit)] = '1';
    }
    return text;
}

}  // namespace q730
