// The group tables of group 05 (multi-speed) and group 06 (automatic
// program): five tabs each, every page exchanged then checked, the whole
// group gathered, and before the write the drive's frequency limits, an
// empty list of unwritten frequencies and the project's 01-02; after it the
// frequencies the limits kept back are named.
#include <array>
#include <climits>
#include <cstddef>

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

// The gathered texts of a group of step frequencies, step times and step
// directions (positions 0 to N - 1, position p on tab p / 10): position 0 the
// list 1002; then `frequencies` frequencies in the form the page's check gave
// them (by the high-frequency flag); then `times` times in tenths; then the
// directions, in the lists of their page rows. The first page's edits start
// at 1071 with its second row, the others' with their first.
template <size_t N>
constexpr std::array<GatherItem, N> StepGather(int frequencies, int times) {
    std::array<GatherItem, N> items{};
    for (int p = 0; p < int(N); ++p) {
        const int tab = p / 10;
        const int edit = (tab == 0 ? 1070 : 1071) + p % 10;
        GatherItem& item = items[size_t(p)];
        if (p == 0) {
            item = {p, tab, GatherForm::Selection, {1002}};
        } else if (p <= frequencies) {
            item = {p, tab, GatherForm::Typed, {edit}};
        } else if (p <= frequencies + times) {
            item = {p, tab, GatherForm::Fixed, {edit}, 1};
        } else {
            const int direction = (p - frequencies - times - 1) % 8;
            item = {p, tab, GatherForm::Selection, {kDirectionLists[direction]}};
        }
    }
    return items;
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
constexpr auto kGather05 = StepGather<49>(16, 32);
constexpr GroupFamily kFamily05[] = {{-1, kTabs05, {}, kCheckFivePages, kCheckFivePages, kGather05}};

// ---- Group 06 ----

constexpr TabSpec kTabs06[] = {
    {"-> 06-00 - 06-09 ", &kPara06Page1, INT_MIN, 9}, {"    06-10 - 06-19    ", &kPara06Page2, 10, 19},
    {"    06-20 - 06-29    ", &kPara06Page3, 20, 29}, {"    06-30 - 06-39    ", &kPara06Page4, 30, 39},
    {"    06-40 - 06-47    ", &kPara06Page5, 40, 49},
};
constexpr auto kGather06 = StepGather<48>(15, 16);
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
