// The pages of group 05 (frequency and time table), group 06 (auto-run
// program) and group 07 (restart and stop).
#include "r640/pages/page_hooks.h"
#include "r640/pages/page_strings.h"
#include "r640/pages/page_tables.h"

namespace r640 {

using namespace r640_rows;

namespace {

// A frequency of the tables: 0.00 to 599.00, shown with the bounds in force.
constexpr RowSpec Hz(int code, int control) {
    // Shared by groups 05 and 06. It sets no Stop, so the frequencies of both groups may be
    // written while the drive runs.
    return Dec(code, control, "0.00", "599.00");
}

// ---- Group 05 ----

constexpr const char* kMode05[] = {"0: common", "1: special"};

constexpr RowSpec Time05(int code, int control) {
    // The lower bound is 0.1, so a time of 0.0 falls outside; the times of group 06 allow it.
    return Dec(code, control, "0.1", "3600.0");
}

// Only 05-00 is refused while the drive runs.
constexpr RowSpec kRows05_1[] = {
    Stop(ComboRow(500, 1025, kMode05)),
    Hz(501, 1034),
    Hz(502, 1035),
    Hz(503, 1036),
    Hz(504, 1037),
    Hz(505, 1038),
    Hz(506, 1039),
    Hz(507, 1040),
    Hz(508, 1041),
    Time05(517, 1042),
};
// The nine edits of the page; 1025 is the list of 05-00 and stays out. The rows themselves jump
// from 05-08 to 05-17, which stands at entry 9.
constexpr int kKeypad05_1[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042};
// Goes on where the first page ends: 05-18 is entry 10 and 05-27 is entry 19.
constexpr RowSpec kRows05_2[] = {
    Time05(518, 1034), Time05(519, 1035), Time05(520, 1036), Time05(521, 1037), Time05(522, 1038),
    Time05(523, 1039), Time05(524, 1040), Time05(525, 1041), Time05(526, 1042), Time05(527, 1043),
};
constexpr int kKeypad05_2[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043};
// The last five times, 05-28 to 05-32, at entries 20 to 24.
constexpr RowSpec kRows05_3[] = {
    Time05(528, 1034), Time05(529, 1035), Time05(530, 1036), Time05(531, 1037), Time05(532, 1038),
};
constexpr int kKeypad05_3[] = {1034, 1035, 1036, 1037, 1038};

// ---- Group 06 ----

constexpr const char* kCycle06[] = {
    "0: Disabled",
    "1: Single cycle(continues to run from the unfinished step if restarted) ",
    "2: Periodic cycle(continues to run from the unfinished step if restarted)",
    "3: Single cycle,then holds the speed of final step to run(continues to run from the unfinished step if "
    "restarted)",
    "4: Single cycle(Starts a new cycle if restarted)",
    "5: Periodic cycle(Starts a new cycle if restarted)",
    "6: Single cycle,then hold the speed of final step to run(Starts a new cycle if restarted)",
};
// Used by the eight direction rows, 06-32 to 06-39, spread over the second and third pages.
constexpr const char* kDirection06[] = {"0: stop", "1: forward   ", "2: reverse"};

constexpr RowSpec Time06(int code, int control) {
    // The lower bound 0.0 lets a step have no time, unlike Time05.
    return Dec(code, control, "0.0", "3600.0");
}
// The direction lists are refused while the drive runs.
constexpr RowSpec Direction(int code, int control) {
    // Stop is set here so that no direction row can be added without it.
    return Stop(ComboRow(code, control, kDirection06));
}

// Codes 608 to 615 have no row. The ten rows fill entries 0 to 9, so 06-16 stands at entry 8 and
// 06-17 at entry 9.
constexpr RowSpec kRows06_1[] = {
    Stop(ComboRow(600, 1025, kCycle06)),
    Hz(601, 1034),
    Hz(602, 1035),
    Hz(603, 1036),
    Hz(604, 1037),
    Hz(605, 1038),
    Hz(606, 1039),
    Hz(607, 1040),
    Time06(616, 1041),
    Time06(617, 1042),
};
constexpr int kKeypad06_1[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042};
// Six times that may be written while the drive runs, then four directions that may not. The codes
// jump from 623 to 632 while the entries run on, so 06-32 is entry 16.
constexpr RowSpec kRows06_2[] = {
    Time06(618, 1034), Time06(619, 1035),    Time06(620, 1036),    Time06(621, 1037),    Time06(622, 1038),
    Time06(623, 1039), Direction(632, 1025), Direction(633, 1026), Direction(634, 1027), Direction(635, 1028),
};
// Holds the six time edits; the four direction lists of the page are left out.
constexpr int kKeypad06_2[] = {1034, 1035, 1036, 1037, 1038, 1039};
// Four lists and no edit, so the page passes an empty keypad list.
constexpr RowSpec kRows06_3[] = {
    Direction(636, 1025),
    Direction(637, 1026),
    Direction(638, 1027),
    Direction(639, 1028),
};

// ---- Group 07 ----

constexpr const char* kRestart07[] = {"0: Momentary power loss and restart disable",
                                      "1: Momentary power loss and restart enable"};
constexpr const char* kReset07[] = {"0: Enable reset only when run command is off ",
                                    "1: Enable reset when run command is on or off"};
// Mind the sense: 0 enables here, while in kRestart07 0 disables.
constexpr const char* kPowerUp07[] = {"0: Enable direct running after power up",
                                      "1: Disable direct running after power up"};
constexpr const char* kStop07[] = {"0: Deceleration to stop", "1: Coast to stop"};

// Gates 07-09: firmware below 0.4 gets the retained message instead of a write. The same bound is
// given for both conditions of the gate.
constexpr FirmwareGate kFrom04{FwFrom(0.4f), FwFrom(0.4f), kStrRetained};

// Every row is refused while the drive runs.
constexpr RowSpec kRows07[] = {
    Stop(ComboRow(700, 1025, kRestart07)),
    Stop(Dec(701, 1034, "0.0", "800.0")),
    Stop(IntRow(702, 1035, 0, 10)).Caption("0~10"),
    Stop(ComboRow(703, 1026, kReset07)),
    Stop(ComboRow(704, 1027, kPowerUp07)),
    Stop(Dec(705, 1036, "1.0", "300.0")),
    Stop(Dec(706, 1037, "0.10", "10.00")),
    Stop(Whole(707, 1038, "0", "100")).Check(HookRange(page_hooks::Range0707)).Caption(nullptr, 1099),
    Stop(Dec(708, 1039, "0.0", "25.5")),
    Stop(ComboRow(709, 1028, kStop07)).Fw(kFrom04),
};
// The six edits in row order: 07-01, 07-02, then 07-05 to 07-08.
constexpr int kKeypad07[] = {1034, 1035, 1036, 1037, 1038, 1039};

}  // namespace

// The run state is read for the sake of 05-00 alone; the other nine rows have no Stop.
const PageTable kPara05Page1 = R640Page("CPara05Page1", 262, 5, 0, kRows05_1, kKeypad05_1);
// Pages 2 and 3 write every row whatever the drive does.
const PageTable kPara05Page2 =
    R640Page("CPara05Page2", 264, 5, 10, kRows05_2, kKeypad05_2, {.readsRunState = false});
// Both this page and the second have rows without Stop, so the run state would decide nothing.
const PageTable kPara05Page3 =
    R640Page("CPara05Page3", 265, 5, 20, kRows05_3, kKeypad05_3, {.readsRunState = false});
const PageTable kPara06Page1 = R640Page("CPara06Page1", 266, 6, 0, kRows06_1, kKeypad06_1);
// Must read the run state because of its four direction rows, though the times do not need it.
const PageTable kPara06Page2 = R640Page("CPara06Page2", 267, 6, 10, kRows06_2, kKeypad06_2);
// Each row has Stop, so the default read of the run state must stay.
const PageTable kPara06Page3 = R640Page("CPara06Page3", 268, 6, 20, kRows06_3, {});
// Each press reads the firmware version into the document.
const PageTable kPara07Page1 =
    R640Page("CPara07Page1", 269, 7, 0, kRows07, kKeypad07, {.readsFirmware = true});

}  // namespace r640
