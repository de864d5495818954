// The group tables of group 05 (multi-speed) and group 06 (automatic
// program): five tabs each, every page exchanged then checked, the whole
// group gathered, and before the write the drive's frequency limits, an
// empty list of unwritten frequencies and the project's 01-02; after it the
// frequencies the limits kept back are named.
#include <climits>

#include "q730/link/drive_session.h"
#include "q730/link/group_tables.h"
#include "q730/pages/group_tables.h"
#include "q730/pages/group_tables_05_13.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables_05_13.h"
#include "q730/pages/transmit_gates.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/group_core.h"

namespace q730 {

namespace {

constexpr GatherItem Sel(int position, int tab, int control) {
    return {position, tab, GatherForm::Selection, {control}};
}
// A frequency in the form the page's check gave it (by the high-frequency flag).
constexpr GatherItem Formed(int position, int tab, int control) {
    return {position, tab, GatherForm::Typed, {control}};
}
constexpr GatherItem Tenths(int position, int tab, int control) {
    return {position, tab, GatherForm::Fixed, {control}, 1};
}

constexpr ValidationStep kCheckFivePages[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Exchange, 1}, {CheckKind::Exchange, 2}, {CheckKind::Exchange, 3},
    {CheckKind::Exchange, 4}, {CheckKind::Values, 0},   {CheckKind::Values, 1},   {CheckKind::Values, 2},
    {CheckKind::Values, 3},   {CheckKind::Values, 4}};

// ---- Group 05 ----

constexpr TabSpec kTabs05[] = {
    {"-> 05-00 - 05-09 ", &kPara05Page1, INT_MIN, 9}, {"    05-10 - 05-19    ", &kPara05Page2, 10, 19},
    {"    05-20 - 05-29    ", &kPara05Page3, 20, 29}, {"    05-30 - 05-39    ", &kPara05Page4, 30, 39},
    {"    05-40 - 05-48    ", &kPara05Page5, 40, 49},
};
constexpr GatherItem kGather05[] = {
    Sel(0, 0, 1002),     Formed(1, 0, 1071),  Formed(2, 0, 1072),  Formed(3, 0, 1073),  Formed(4, 0, 1074),
    Formed(5, 0, 1075),  Formed(6, 0, 1076),  Formed(7, 0, 1077),  Formed(8, 0, 1078),  Formed(9, 0, 1079),
    Formed(10, 1, 1071), Formed(11, 1, 1072), Formed(12, 1, 1073), Formed(13, 1, 1074), Formed(14, 1, 1075),
    Formed(15, 1, 1076), Formed(16, 1, 1077), Tenths(17, 1, 1078), Tenths(18, 1, 1079), Tenths(19, 1, 1080),
    Tenths(20, 2, 1071), Tenths(21, 2, 1072), Tenths(22, 2, 1073), Tenths(23, 2, 1074), Tenths(24, 2, 1075),
    Tenths(25, 2, 1076), Tenths(26, 2, 1077), Tenths(27, 2, 1078), Tenths(28, 2, 1079), Tenths(29, 2, 1080),
    Tenths(30, 3, 1071), Tenths(31, 3, 1072), Tenths(32, 3, 1073), Tenths(33, 3, 1074), Tenths(34, 3, 1075),
    Tenths(35, 3, 1076), Tenths(36, 3, 1077), Tenths(37, 3, 1078), Tenths(38, 3, 1079), Tenths(39, 3, 1080),
    Tenths(40, 4, 1071), Tenths(41, 4, 1072), Tenths(42, 4, 1073), Tenths(43, 4, 1074), Tenths(44, 4, 1075),
    Tenths(45, 4, 1076), Tenths(46, 4, 1077), Tenths(47, 4, 1078), Tenths(48, 4, 1079),
};
constexpr GroupFamily kFamily05[] = {{-1, kTabs05, {}, kCheckFivePages, kCheckFivePages, kGather05}};

// ---- Group 06 ----

constexpr TabSpec kTabs06[] = {
    {"-> 06-00 - 06-09 ", &kPara06Page1, INT_MIN, 9}, {"    06-10 - 06-19    ", &kPara06Page2, 10, 19},
    {"    06-20 - 06-29    ", &kPara06Page3, 20, 29}, {"    06-30 - 06-39    ", &kPara06Page4, 30, 39},
    {"    06-40 - 06-47    ", &kPara06Page5, 40, 49},
};
constexpr GatherItem kGather06[] = {
    Sel(0, 0, 1002),     Formed(1, 0, 1071),  Formed(2, 0, 1072),  Formed(3, 0, 1073),  Formed(4, 0, 1074),
    Formed(5, 0, 1075),  Formed(6, 0, 1076),  Formed(7, 0, 1077),  Formed(8, 0, 1078),  Formed(9, 0, 1079),
    Formed(10, 1, 1071), Formed(11, 1, 1072), Formed(12, 1, 1073), Formed(13, 1, 1074), Formed(14, 1, 1075),
    Formed(15, 1, 1076), Tenths(16, 1, 1077), Tenths(17, 1, 1078), Tenths(18, 1, 1079), Tenths(19, 1, 1080),
    Tenths(20, 2, 1071), Tenths(21, 2, 1072), Tenths(22, 2, 1073), Tenths(23, 2, 1074), Tenths(24, 2, 1075),
    Tenths(25, 2, 1076), Tenths(26, 2, 1077), Tenths(27, 2, 1078), Tenths(28, 2, 1079), Tenths(29, 2, 1080),
    Tenths(30, 3, 1071), Tenths(31, 3, 1072), Sel(32, 3, 1002),    Sel(33, 3, 1003),    Sel(34, 3, 1004),
    Sel(35, 3, 1005),    Sel(36, 3, 1006),    Sel(37, 3, 1007),    Sel(38, 3, 1009),    Sel(39, 3, 1023),
    Sel(40, 4, 1002),    Sel(41, 4, 1003),    Sel(42, 4, 1004),    Sel(43, 4, 1005),    Sel(44, 4, 1006),
    Sel(45, 4, 1007),    Sel(46, 4, 1009),    Sel(47, 4, 1023),
};
constexpr GroupFamily kFamily06[] = {{-1, kTabs06, {}, kCheckFivePages, kCheckFivePages, kGather06}};

// ---- Before and after the write ----

// The drive's frequency limits (00-12 and 00-13 scaled by its 01-02) bound
// the frequencies the writer sends; a failed read ends the transmit with the
// drive's error. The list of frequencies kept back starts empty, and the
// writer scales by the project's 01-02.
bool PrepareFrequencyWrite(GroupCall& call) {
    DriveSession& session = Q730DriveOf(call.drive).Session();
    DriveState& state = session.State();
    int upper = 0;
    int lower = 0;
    if (!session.ReadScaledPair(call.station, upper, lower)) {
        Ui().ShowMessage(state.lastError, MessageKind::Error);
        return false;
    }
    state.upperLimit = upper;
    state.lowerLimit = lower;
    state.unwrittenFrequencies.clear();
    return Take0102FromProject(call);
}

bool BeforeWrite06(GroupCall& call) {
    return HasWritePlanForMode(call, Group06Transfer()) && PrepareFrequencyWrite(call);
}

void AfterFrequencyWrite(GroupCall& call) {
    Ui().ShowMessage(LoadString(kStrWritten), MessageKind::Information);
    ReportUnwrittenFrequencies(call);
}

}  // namespace

const GroupTable kGroup05Table{
    5, 5, kFamily05, true, {.beforeWrite = PrepareFrequencyWrite, .afterWrite = AfterFrequencyWrite}};
const GroupTable kGroup06Table{
    6, 6, kFamily06, true, {.beforeWrite = BeforeWrite06, .afterWrite = AfterFrequencyWrite}};

}  // namespace q730
