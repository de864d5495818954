// The group table of group 23 (seven pages): its tabs, the checks of its OK
// and transmit, the 65 gathered texts, the gates of older firmware, and the
// 23-20 choice that reaches the drive state with the dialog's OK.
#include <climits>
#include <string>

#include "q730/link/drive_session.h"
#include "q730/pages/gather_items.h"
#include "q730/pages/group_tables.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/transmit_gates.h"
#include "shared/base/param_codes.h"
#include "shared/pages/group_core.h"
#include "shared/pages/para_page_core.h"
#include "shared/pages/row_values.h"

namespace q730 {

namespace {

using namespace gather;

constexpr TabSpec kTabs23[] = {
    {"-> 23-00 - 23-09 ", &kPara23Page1, INT_MIN, 9},      {"    23-10 - 23-19    ", &kPara23Page2, 10, 19},
    {"    23-20 - 23-30    ", &kPara23Page3, 20, 29},      {"    23-31 - 23-43    ", &kPara23Page4, 30, 39},
    {"    23-44 - 23-53    ", &kPara23Page5, 40, 49},      {"    23-54 - 23-68    ", &kPara23Page6, 50, 59},
    {"    23-69 - 23-73    ", &kPara23Page7, 60, INT_MAX},
};

constexpr ValidationStep kCheck23[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Exchange, 1}, {CheckKind::Exchange, 2}, {CheckKind::Exchange, 3},
    {CheckKind::Exchange, 4}, {CheckKind::Exchange, 5}, {CheckKind::Exchange, 6}, {CheckKind::Values, 0},
    {CheckKind::Values, 1},   {CheckKind::Values, 2},   {CheckKind::Values, 3},   {CheckKind::Values, 4},
    {CheckKind::Values, 5},   {CheckKind::Values, 6},
};

// The pressure-or-percentage rows and the frequencies go as their pages
// hold them after the checks; the percentages take their sent form below.
constexpr GatherItem kGather23[] = {
    Sel(0, 0, 1002),     Sel(1, 0, 1003),     Fix(2, 0, 1071, 2),  Fix(3, 0, 1072, 2),  Sel(4, 0, 1004),
    Sel(5, 0, 1005),     Fix(6, 0, 1073, 2),  Fix(7, 0, 1074, 2),  Fix(8, 0, 1075, 2),  Typed(9, 0, 1076),
    Typed(10, 1, 1071),  Fix(11, 1, 1072, 1), Typed(12, 1, 1073),  Fix(13, 1, 1074, 1), Fix(14, 1, 1075, 1),
    Typed(15, 1, 1076),  Fix(16, 1, 1077, 1), Fix(17, 1, 1078, 1), Fix(18, 1, 1079, 1), Whole(19, 1, 1080),
    Sel(20, 2, 1002),    Typed(21, 2, 1071),  Sel(22, 2, 1003),    Typed(23, 2, 1072),  Fix(24, 2, 1073, 1),
    Fix(25, 2, 1074, 1), Fix(26, 2, 1075, 1), Typed(27, 2, 1076),  Whole(28, 2, 1077),  Fix(29, 2, 1078, 1),
    Sel(30, 3, 1002),    Typed(31, 3, 1071),  Sel(32, 3, 1003),    Sel(33, 3, 1004),    Fix(34, 3, 1072, 1),
    Typed(35, 3, 1073),  Typed(36, 3, 1074),  Sel(37, 3, 1005),    Sel(38, 3, 1006),    Fix(39, 3, 1075, 3),
    Sel(40, 4, 1002),    Sel(41, 4, 1003),    Whole(42, 4, 1071),  Whole(43, 4, 1072),  Fix(44, 4, 1073, 2),
    Fix(45, 4, 1074, 1), Fix(46, 4, 1075, 1), Fix(47, 4, 1076, 2), Fix(48, 4, 1077, 1), Fix(49, 4, 1078, 1),
    Sel(50, 5, 1002),    Fix(51, 5, 1071, 1), Whole(52, 5, 1072),  Whole(53, 5, 1073),  Sel(54, 5, 1003),
    Sel(55, 5, 1004),    Sel(56, 5, 1005),    Whole(57, 5, 1074),  Fix(58, 5, 1075, 1), Whole(59, 5, 1076),
    Whole(60, 6, 1071),  Fix(61, 6, 1072, 1), Fix(62, 6, 1073, 2), Sel(63, 6, 1002),    Sel(64, 6, 1003),
};

// The percentage rows: (entry position, tab, page row).
struct PercentPlace {
    int position;
    int tab;
    int row;
};
constexpr PercentPlace kPercentPlaces[] = {{9, 0, 9},  {12, 1, 2}, {15, 1, 5}, {23, 2, 3},
                                           {31, 3, 1}, {35, 3, 5}, {36, 3, 6}};

// As the writer reads them: whole percentages with 23-20 = 1 from firmware
// 1.503 on, else pressures with two decimals. The pages remember the same texts.
void FormPercentTexts(GroupCall& call) {
    const bool whole = AtoiLike(call.texts[20]) != 0 && call.Facts().firmware >= 1.503f;
    for (const PercentPlace& place : kPercentPlaces) {
        std::string& text = call.texts[size_t(place.position)];
        text = whole ? FormatWholeText(text) : FormatNumberText(text, 2);
        call.pendingSent.emplace_back(place.tab, place.row, text);
    }
}

// Older firmware of model variant 0 drives: the values it does not hold.
constexpr TransmitGate kGates23[] = {
    {V0Below<1310>, GateTest::Equals, 2300, 3},
    {V0Below<1320>, GateTest::HundredthsAbove, 2302, 2550, 0, kStrRangeOfVersion, "0.10~25.50"},
    {V0Below<1320>, GateTest::HundredthsAbove, 2303, 2550, 0, kStrRangeOfVersion, "0.10~25.50"},
    {V0Below<1320>, GateTest::HundredthsAbove, 2309, 2550, 0, kStrRangeOfVersion, "0.10~25.50"},
    {V0Below<1320>, GateTest::HundredthsAbove, 2312, 2550, 0, kStrRangeOfVersion, "0.10~25.50"},
    {V0Below<1320>, GateTest::HundredthsAbove, 2315, 2550, 0, kStrRangeOfVersion, "0.10~25.50"},
    {V0Below<1320>, GateTest::TenthsAbove, 2324, 250, 0, kStrRangeOfVersion, "0.0~25.0"},
    {Both<IsV0, FwWithin<1320, 1404>>, GateTest::HundredthsBelow, 2309, 10, 0, kStrRangeOfVersion,
     "0.10~650.00"},
    {V0Below<1430>, GateTest::HundredthsAbove, 2310, 18000, 0, kStrRangeOfVersion, "0.00~180.00"},
    {V0Below<1500>, GateTest::HundredthsAbove, 2328, 20000, 0, kStrRangeOfVersion, "0.00~200.00"},
    {Both<IsV0, FwWithin<1430, 1490>>, GateTest::Above, 2335, 3, 0, kStrRangeOfVersion, "0~3"},
};

bool Gates23(GroupCall& call) {
    FormPercentTexts(call);
    return RunGates(call, kGates23) && HasWriteForMode(call);
}

// The dialog's OK: the 23-20 choice becomes the drive state's.
void Store2320OfGroup(GroupCall& call) {
    const int selection = call.group.Page(2).Values().Selection(1002);
    if (selection >= 0) call.drive.SetSetting(kSetting2320, selection);
}

constexpr GroupFamily kFamily23[] = {{-1, kTabs23, {}, kCheck23, kCheck23, kGather23}};

}  // namespace

// The group writer scales the frequencies by the drive's 01-02, which it reads itself.
const GroupTable kGroup23Table{22, 23, kFamily23, true, {.afterApply = Store2320OfGroup, .gates = Gates23}};

}  // namespace q730
