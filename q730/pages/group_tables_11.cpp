// The group table of group 11 (auxiliary functions): seven pages, every one
// exchanged and checked before the transmit, the frequency row 11-37 gathered
// in the form its page shows, firmware gates on the gathered values, and a
// refusal naming the control mode when the writer has nothing for it.
#include <climits>

#include "q730/link/group_tables.h"
#include "q730/pages/gather_items.h"
#include "q730/pages/group_tables_05_13.h"
#include "q730/pages/page_tables_05_13.h"
#include "q730/pages/transmit_gates.h"
#include "shared/pages/group_core.h"

namespace q730 {

namespace {

using namespace gather;

// Ten positions go to each tab whatever its title spans: the second covers 11-10 to 11-23 but
// holds positions 10 to 19. The seventh holds just 60 and 61 and is left open upwards.
constexpr TabSpec kTabs11[] = {
    {"-> 11-00 - 11-09 ", &kPara11Page1, INT_MIN, 9},      {"    11-10 - 11-23    ", &kPara11Page2, 10, 19},
    {"    11-24 - 11-36    ", &kPara11Page3, 20, 29},      {"    11-37 - 11-46    ", &kPara11Page4, 30, 39},
    {"    11-47 - 11-61    ", &kPara11Page5, 40, 49},      {"    11-62 - 11-71    ", &kPara11Page6, 50, 59},
    {"    11-72 - 11-73    ", &kPara11Page7, 60, INT_MAX},
};
// The seven exchanges must stay ahead of the seven value checks. A new page needs one step in each
// half, otherwise its rows would be gathered without having been exchanged or checked.
constexpr ValidationStep kCheck11[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Exchange, 1}, {CheckKind::Exchange, 2}, {CheckKind::Exchange, 3},
    {CheckKind::Exchange, 4}, {CheckKind::Exchange, 5}, {CheckKind::Exchange, 6}, {CheckKind::Values, 0},
    {CheckKind::Values, 1},   {CheckKind::Values, 2},   {CheckKind::Values, 3},   {CheckKind::Values, 4},
    {CheckKind::Values, 5},   {CheckKind::Values, 6}};
// Position 30 is the first row of the fourth page, 11-37, and the one Typed entry, as its decimals
// vary. The Fix rows name their decimals last: position 29 has three, the others one or two. These
// counts have to agree with the form in which the pages show the rows.
constexpr GatherItem kGather11[] = {
    Sel(0, 0, 1002),     Sel(1, 0, 1003),     Sel(2, 0, 1004),     Sel(3, 0, 1005),     Fix(4, 0, 1071, 2),
    Fix(5, 0, 1072, 2),  Fix(6, 0, 1073, 2),  Fix(7, 0, 1074, 2),  Fix(8, 0, 1075, 1),  Fix(9, 0, 1076, 1),
    Fix(10, 1, 1071, 1), Fix(11, 1, 1072, 1), Whole(12, 1, 1073),  Whole(13, 1, 1074),  Fix(14, 1, 1075, 1),
    Sel(15, 1, 1002),    Whole(16, 1, 1076),  Whole(17, 1, 1077),  Whole(18, 1, 1078),  Whole(19, 1, 1079),
    Fix(20, 2, 1071, 2), Whole(21, 2, 1072),  Sel(22, 2, 1002),    Whole(23, 2, 1073),  Whole(24, 2, 1074),
    Whole(25, 2, 1075),  Fix(26, 2, 1076, 1), Fix(27, 2, 1077, 1), Fix(28, 2, 1078, 1), Fix(29, 2, 1079, 3),
    Typed(30, 3, 1071),  Whole(31, 3, 1072),  Whole(32, 3, 1073),  Sel(33, 3, 1002),    Sel(34, 3, 1003),
    Fix(35, 3, 1074, 1), Fix(36, 3, 1075, 1), Fix(37, 3, 1076, 1), Fix(38, 3, 1077, 1), Fix(39, 3, 1078, 1),
    Fix(40, 4, 1071, 1), Whole(41, 4, 1072),  Sel(42, 4, 1002),    Sel(43, 4, 1003),    Sel(44, 4, 1004),
    Sel(45, 4, 1005),    Sel(46, 4, 1006),    Fix(47, 4, 1073, 2), Whole(48, 4, 1074),  Whole(49, 4, 1075),
    Sel(50, 5, 1002),    Sel(51, 5, 1003),    Fix(52, 5, 1071, 1), Whole(53, 5, 1072),  Fix(54, 5, 1073, 2),
    Whole(55, 5, 1074),  Fix(56, 5, 1075, 2), Fix(57, 5, 1076, 2), Fix(58, 5, 1077, 2), Whole(59, 5, 1078),
    Fix(60, 6, 1071, 2), Fix(61, 6, 1072, 2),
};
// The same step list stands twice, once for OK and once for the transmit, so both refuse the same
// values at the page level; the firmware limits of kGates11 come on top for the transmit.
constexpr GroupFamily kFamily11[] = {{-1, kTabs11, {}, kCheck11, kCheck11, kGather11}};

constexpr TransmitGate kGates11[] = {
    {FwBelow<1500>, GateTest::Above, 1102, 1, 0, kStrRangeOfVersion, "0~1"},
    {FwBelow<1410>, GateTest::Below, 1131, 2, 0, kStrRangeOfVersion, "2~16"},
    {FwBelow<1410>, GateTest::Above, 1140, 2, 0, kStrRangeOfVersion, "0~2"},
    {FwBelow<1430>, GateTest::HundredthsBelow, 1159, 1, 0, kStrRangeOfVersion, "0.01~2.50"},
    {FwBelow<1430>, GateTest::Above, 1162, 1, 0, kStrRangeOfVersion, "0~1"},
};
bool Gates11(GroupCall& call) {
    return RunGates(call, kGates11);
}
// The control mode is tested here and not among the gates, so a refused value is reported before a
// refused mode.
bool BeforeWrite11(GroupCall& call) {
    return HasWritePlanForMode(call, Group11Transfer());
}

}  // namespace

const GroupTable kGroup11Table{11, 11, kFamily11, true, {.gates = Gates11, .beforeWrite = BeforeWrite11}};

}  // namespace q730
