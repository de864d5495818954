// The group table of group 09 (communication). The group write carries
// 09-06 to 09-10 only: the link settings 09-00 to 09-05 are never sent.
#include <climits>

#include "q730/pages/gather_items.h"
#include "q730/pages/group_tables_05_13.h"
#include "q730/pages/page_tables_05_13.h"
#include "q730/pages/transmit_gates.h"
#include "shared/pages/group_core.h"

namespace q730 {

namespace {

constexpr TabSpec kTabs09[] = {{"-> 09-00 - 09-09 ", &kPara09Page1, INT_MIN, 9},
                               {"       09-10     ", &kPara09Page2, 10, 19}};
constexpr GatherItem kGather09[] = {
    {6, 0, GatherForm::Fixed, {1072}, 1}, {7, 0, GatherForm::Selection, {1007}},
    {8, 0, GatherForm::Whole, {1073}},    {9, 0, GatherForm::Whole, {1074}},
    {10, 1, GatherForm::Whole, {1071}},
};
// Both pages hold values of the transmit: both are exchanged and checked.
constexpr GroupFamily kFamily09[] = {{-1, kTabs09, {}, kCheckTwoPages, kCheckTwoPages, kGather09}};

constexpr TransmitGate kGates09[] = {
    {FwBelow<1430>, GateTest::Above, 907, 3, 0, kStrRangeOfVersion, "0~3"},
};
bool Gates09(GroupCall& call) {
    return RunGates(call, kGates09);
}

}  // namespace

const GroupTable kGroup09Table{9, 9, kFamily09, true, {.gates = Gates09}};

}  // namespace q730
