// The group table of group 10 (PID). Its frequency rows and 10-46 go out in
// the form their pages show (by the resolution flag, by 10-34's decimals),
// so the text the transmit remembers is what the drive holds.
#include <climits>

#include "q730/link/drive_session.h"
#include "q730/pages/gather_items.h"
#include "q730/pages/group_tables.h"
#include "q730/pages/group_tables_05_13.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_tables_05_13.h"
#include "q730/pages/transmit_gates.h"
#include "shared/base/param_codes.h"
#include "shared/pages/group_core.h"

namespace q730 {

namespace {

using namespace gather;

// From the fourth tab on, positions fall behind the parameter numbers: 10-31 sits at position 30,
// and 10-46 at position 43. The gates and AfterApply10 work with parameter numbers, while
// kGather10 works with positions.
constexpr TabSpec kTabs10[] = {
    {"-> 10-00 - 10-09 ", &kPara10Page1, INT_MIN, 9}, {"    10-10 - 10-19    ", &kPara10Page2, 10, 19},
    {"    10-20 - 10-30   ", &kPara10Page3, 20, 29},  {"    10-31 - 10-40   ", &kPara10Page4, 30, 39},
    {"    10-41 - 10-46   ", &kPara10Page5, 40, 49},
};
// The value checks wait until all five pages are exchanged, because the form of one row can hang
// on another page: 10-46 on the last page takes its decimals from 10-34 on the fourth.
constexpr ValidationStep kCheck10[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Exchange, 1}, {CheckKind::Exchange, 2}, {CheckKind::Exchange, 3},
    {CheckKind::Exchange, 4}, {CheckKind::Values, 0},   {CheckKind::Values, 1},   {CheckKind::Values, 2},
    {CheckKind::Values, 3},   {CheckKind::Values, 4}};
// 10-01 goes out as its item + 1.
constexpr const char* kFeedbackValues[] = {"1", "2", "3", "4"};
// The Typed rows keep the text their page gave them, since their number of decimals is not fixed.
// Giving such a row a fixed count here would make the sent text differ from the shown one.
constexpr GatherItem kGather10[] = {
    Sel(0, 0, 1002),     {1, 0, GatherForm::Mapped, {1003}, 0, kRowOfPosition, 2, kFeedbackValues},
    Fix(2, 0, 1071, 2),  {3, 0, GatherForm::Digits, {1004, 1005, 1006, 1007}},
    Fix(4, 0, 1072, 2),  Fix(5, 0, 1073, 2),
    Fix(6, 0, 1074, 2),  Fix(7, 0, 1075, 2),
    Fix(8, 0, 1076, 2),  Fix(9, 0, 1077, 1),
    Fix(10, 1, 1071, 2), Sel(11, 1, 1002),
    Whole(12, 1, 1072),  Fix(13, 1, 1073, 1),
    Fix(14, 1, 1074, 1), Sel(15, 1, 1003),
    Whole(16, 1, 1075),  Typed(17, 1, 1076),
    Fix(18, 1, 1077, 1), Typed(19, 1, 1078),
    Fix(20, 2, 1071, 1), Typed(21, 2, 1072),
    Fix(22, 2, 1073, 1), Fix(23, 2, 1074, 1),
    Sel(24, 2, 1002),    Fix(25, 2, 1075, 1),
    Whole(26, 2, 1076),  Fix(27, 2, 1077, 2),
    Sel(28, 2, 1003),    Fix(29, 2, 1078, 1),
    Fix(30, 3, 1071, 1), Sel(31, 3, 1002),
    Whole(32, 3, 1072),  Whole(33, 3, 1073),
    Sel(34, 3, 1003),    Fix(35, 3, 1074, 2),
    Fix(36, 3, 1075, 2), Fix(37, 3, 1076, 2),
    Typed(38, 3, 1077),  Sel(39, 3, 1004),
    Sel(40, 4, 1002),    Fix(41, 4, 1071, 1),
    Whole(42, 4, 1072),  Typed(43, 4, 1073),
};
constexpr GroupFamily kFamily10[] = {{-1, kTabs10, {}, kCheck10, kCheck10, kGather10}};

// The result is true on both sides of a gap: 1409 and 1430 meet it, 1410 and 1429 do not. The
// second half is negated so that 1430 itself belongs to the upper side.
bool FwBelow1410Or1430On(const TransferContext& c) {
    return FwBelow<1410>(c) || !FwBelow<1430>(c);
}

// Which items of 10-00 are refused depends on the variant: item 5 on variant 0 from 1190 and on
// variant 1 at any firmware, item 6 below 1404 on variant 0 and below 822 on variant 1. The
// hundredths rows carry scaled bounds, so 18000 stands for 180.00 and 40000 for 400.00.
constexpr TransmitGate kGates10[] = {
    {V0AtLeast<1190>, GateTest::Equals, 1000, 5},
    {V0Below<1404>, GateTest::Equals, 1000, 6},
    {V0Below<1310>, GateTest::Within, 1035, 22, 23, kStrRangeOfVersion, "0~21"},
    {IsV1, GateTest::Equals, 1000, 5},
    {V1Below<822>, GateTest::Equals, 1000, 6},
    {FwBelow<1421>, GateTest::HundredthsAbove, 1017, 18000, 0, kStrRangeOfVersion, "0.00~180.00"},
    {FwBelow<1421>, GateTest::HundredthsAbove, 1019, 18000, 0, kStrRangeOfVersion, "0.00~180.00"},
    {FwBelow<1430>, GateTest::Above, 1027, 99, 0, kStrRangeOfVersion, "-99.99~99.99"},
    {FwBelow1410Or1430On, GateTest::HundredthsAbove, 1039, 40000, 0, kStrRangeOfVersion, "0.00~400.00"},
};
bool Gates10(GroupCall& call) {
    return RunGates(call, kGates10);
}

// 10-34, the decimals of 10-46, reaches the drive state when the project takes it (not while typed).
void AfterApply10(GroupCall& call) {
    // A negative index means that the project has no entry for 10-34, and the drive setting is
    // then left alone.
    const int entry = call.document.ParamIndex(10, 34);
    if (entry < 0) return;
    const int count = AtoiLike(call.document.Value(10, entry));
    // A count outside 0 to 4 is ignored and the earlier setting stays, so code that formats by
    // this setting, such as Gates24, does not receive the bad count from here.
    if (count >= 0 && count <= 4) call.drive.SetSetting(kSetting1034, count);
}

}  // namespace

// Take0102FromProject stands directly as the beforeWrite step, because the frequency rows are
// scaled by the project's 01-02 when they are written.
const GroupTable kGroup10Table{
    10,
    10,
    kFamily10,
    true,
    {.afterApply = AfterApply10, .gates = Gates10, .beforeWrite = Take0102FromProject}};

}  // namespace q730
