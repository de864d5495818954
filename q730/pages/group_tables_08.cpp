// The group table of group 08 (protection): the bit fields go out as the
// numbers their digits spell, and the transmit refuses a control mode the
// group writer has nothing for instead of reporting a write that never was.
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

// The last tab is open upwards, so a position past 31 would still land on it. Titles count
// parameter numbers and the spans count positions: the tab titled 08-23 begins at position 20.
constexpr TabSpec kTabs08[] = {
    {"-> 08-00 - 08-12 ", &kPara08Page1, INT_MIN, 9},
    {"    08-13 - 08-22    ", &kPara08Page2, 10, 19},
    {"    08-23 - 08-42    ", &kPara08Page3, 20, 29},
    {"    08-43 - 08-45    ", &kPara08Page4, 30, INT_MAX},
};
constexpr ValidationStep kCheck08[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Exchange, 1}, {CheckKind::Exchange, 2}, {CheckKind::Exchange, 3},
    {CheckKind::Values, 0},   {CheckKind::Values, 1},   {CheckKind::Values, 2},   {CheckKind::Values, 3}};
// Control numbers start again on each page and do not follow the row order: position 6 reads 1028
// on the first page and position 10 reads 1028 on the second, while position 20 uses 1007 ahead of
// 1002. A row is therefore identified by its tab and control together.
constexpr GatherItem kGather08[] = {
    Bits(0, 0, {1002, 1003, 1004, 1005}),
    Whole(1, 0, 1071),
    Whole(2, 0, 1072),
    Whole(3, 0, 1073),
    Bits(4, 0, {1006, 1007, 1009, 1023}),
    Sel(5, 0, 1024),
    Sel(6, 0, 1028),
    Sel(7, 0, 1025),
    Sel(8, 0, 1026),
    Sel(9, 0, 1027),
    Sel(10, 1, 1028),
    Sel(11, 1, 1002),
    Whole(12, 1, 1071),
    Fix(13, 1, 1072, 1),
    Sel(14, 1, 1003),
    Sel(15, 1, 1004),
    Whole(16, 1, 1073),
    Fix(17, 1, 1074, 1),
    Whole(18, 1, 1075),
    Whole(19, 1, 1076),
    Sel(20, 2, 1007),
    Sel(21, 2, 1002),
    Sel(22, 2, 1003),
    Sel(23, 2, 1004),
    Sel(24, 2, 1005),
    Fix(25, 2, 1071, 2),
    Sel(26, 2, 1006),
    Whole(27, 2, 1072),
    Whole(28, 2, 1073),
    Fix(29, 2, 1074, 1),
    Fix(30, 3, 1071, 1),
    Sel(31, 3, 1002),
};
constexpr GroupFamily kFamily08[] = {{-1, kTabs08, {}, kCheck08, kCheck08, kGather08}};

// Variant 1 meets both rows. Variant 0 meets exactly one of them: below 1410 the test is on 08-01,
// where 29 is refused and 30 passes, and from 1410 on it is on 08-21, where 0 is refused and 1
// passes.
constexpr TransmitGate kGates08[] = {
    {Either<V0Below<1410>, IsV1>, GateTest::Below, 801, 30, 0, kStrRangeOfVersion, "30~200"},
    {Either<V0AtLeast<1410>, IsV1>, GateTest::Below, 821, 1, 0, kStrRangeOfVersion, "1~100"},
};
bool Gates08(GroupCall& call) {
    return RunGates(call, kGates08);
}
// Returning false ends the transmit before anything of the group is sent.
bool BeforeWrite08(GroupCall& call) {
    return HasWritePlanForMode(call, Group08Transfer());
}

}  // namespace

const GroupTable kGroup08Table{8, 8, kFamily08, true, {.gates = Gates08, .beforeWrite = BeforeWrite08}};

}  // namespace q730
