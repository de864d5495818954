// The group table of group 07 (start and stop): the transmit's firmware
// ranges of 07-08, 07-16, 07-13 (by voltage class) and 07-32, and the refusal
// of a control mode the group writer has nothing for.
#include <climits>

#include "q730/link/drive_session.h"
#include "q730/link/group_tables.h"
#include "q730/pages/gather_items.h"
#include "q730/pages/group_tables_05_13.h"
#include "q730/pages/page_profile.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_tables_05_13.h"
#include "q730/pages/transmit_gates.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/group_core.h"

namespace q730 {

namespace {

using namespace gather;

// The two numbers that close a row are positions in the group's gathered list, not parameter
// numbers: the second tab is titled 07-14, yet its first position is 10. kGather07 spreads its
// positions over the tabs by the same spans, so a row moved to another page has to change in both
// tables.
constexpr TabSpec kTabs07[] = {
    {"-> 07-00 - 07-13 ", &kPara07Page1, INT_MIN, 9},
    {"    07-14 - 07-24    ", &kPara07Page2, 10, 19},
    {"    07-25 - 07-35    ", &kPara07Page3, 20, 29},
    {"    07-36 - 07-44    ", &kPara07Page4, 30, INT_MAX},
};
// The exchanges of all four pages come before the first value check, so a check that depends on
// another page works on what that page shows now.
constexpr ValidationStep kCheck07[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Exchange, 1}, {CheckKind::Exchange, 2}, {CheckKind::Exchange, 3},
    {CheckKind::Values, 0},   {CheckKind::Values, 1},   {CheckKind::Values, 2},   {CheckKind::Values, 3}};
constexpr GatherItem kGather07[] = {
    Sel(0, 0, 1002),     Whole(1, 0, 1071),   Whole(2, 0, 1072),   Sel(3, 0, 1003),     Fix(4, 0, 1073, 1),
    Fix(5, 0, 1074, 1),  Whole(6, 0, 1075),   Fix(7, 0, 1076, 2),  Sel(8, 0, 1004),     Whole(9, 0, 1077),
    Fix(10, 1, 1071, 2), Whole(11, 1, 1072),  Fix(12, 1, 1073, 2), Fix(13, 1, 1074, 1), Whole(14, 1, 1075),
    Whole(15, 1, 1076),  Fix(16, 1, 1077, 1), Fix(17, 1, 1078, 1), Fix(18, 1, 1079, 1), Sel(19, 1, 1002),
    Fix(20, 2, 1071, 2), Sel(21, 2, 1002),    Sel(22, 2, 1003),    Sel(23, 2, 1004),    Sel(24, 2, 1005),
    Sel(25, 2, 1006),    Sel(26, 2, 1007),    Sel(27, 2, 1009),    Fix(28, 2, 1072, 2), Fix(29, 2, 1073, 2),
    Fix(30, 3, 1071, 1), Fix(31, 3, 1072, 1), Fix(32, 3, 1073, 2), Fix(33, 3, 1074, 2),
};
constexpr GroupFamily kFamily07[] = {{-1, kTabs07, {}, kCheck07, kCheck07, kGather07}};

// All three conditions must hold, so a drive in control mode 5 skips the limits on 07-08 and 07-16
// even with old firmware.
bool OldV0NotPmslv(const TransferContext& c) {
    return c.variant == 0 && FwBelow<1140>(c) && c.controlMode != 5;
}
// The bound 1000 counts hundredths, so 10.00 still passes and 10.01 is refused. These rows are
// kept apart from kGatesAfter0713 because Gate0713 runs between the two lists.
constexpr TransmitGate kGatesBefore0713[] = {
    {OldV0NotPmslv, GateTest::HundredthsAbove, 708, 1000, 0, kStrRangeOfVersion, "0.00~10.00"},
    {OldV0NotPmslv, GateTest::HundredthsAbove, 716, 1000, 0, kStrRangeOfVersion, "0.00~10.00"},
};
constexpr TransmitGate kGatesAfter0713[] = {
    {FwWithin<1421, 1500>, GateTest::Above, 732, 1, 0, kStrRangeOfVersion, "0~1"},
};

// 07-13 on model variant 0 below firmware 1.13: 150~210 in the low voltage class, else 300~420.
bool Gate0713(GroupCall& call) {
    const PageFacts facts = call.Facts();
    // Other variants pass here, and so does variant 0 from firmware 1.13 on.
    if (facts.variant != 0 || !(facts.firmware < 1.13f)) return true;
    // Model codes 1 to 18 form the low voltage class; code 19 already takes the limit of 420.
    const bool low = facts.modelCode >= 1 && facts.modelCode <= 18;
    const int limit = low ? 210 : 420;
    const std::string& text = call.TextOf(713);
    if (AtoiLike(text) <= limit) return true;
    Ui().ShowMessage(FillText(LoadString(kStrRangeOfVersion), {"07-13", low ? "150~210" : "300~420"}),
                     MessageKind::Warning);
    return false;
}

// The && chain ends at the first refusal, so 07-08 and 07-16 are settled before 07-13, and 07-32
// comes last.
bool Gates07(GroupCall& call) {
    return RunGates(call, kGatesBefore0713) && Gate0713(call) && RunGates(call, kGatesAfter0713);
}
bool BeforeWrite07(GroupCall& call) {
    return HasWritePlanForMode(call, Group07Transfer());
}

}  // namespace

const GroupTable kGroup07Table{7, 7, kFamily07, true, {.gates = Gates07, .beforeWrite = BeforeWrite07}};

}  // namespace q730
