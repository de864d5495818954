// The pages of group 08 (protection) for both software sets of the drive.
#include "r640/pages/page_hooks.h"
#include "r640/pages/page_strings.h"
#include "r640/pages/page_tables.h"

namespace r640 {

using namespace r640_rows;

namespace {

// The description of each 08-00 list by its selection, in list order: the
// fixed leading list (never changed), then the lists of bits 3, 2, 1 and 0.
constexpr int kPreventionTexts[] = {61599, 61599, 61599, 61600, 61597, 61598, 61595, 61596, 61593, 61594};
// The lists of 08-05 (newer set): bits 2, 1 and 0.
constexpr int kOverloadTexts[] = {61618, 61619, 61616, 61617, 61614, 61615};

// 08-00: a fixed 0, then four bits weighing 8, 4, 2 and 1.
constexpr RowSpec Prevention() {
    // The 1 counts the fixed leading list; the four lists after it are the bits. With bits 3 and 0
    // at 1 the digits are 01001, so the value is 9. The texts hold two per list, found at twice
    // the list's place plus its selection: bit 2 is list 2, so its 1 takes index 5, 61598. A list
    // added or moved needs its pair moved too.
    return Stop(DigitsRow(800, {1025, 1031, 1032, 1033, 1077}, kBit, 1, 2)).Describe(1102, kPreventionTexts);
}
constexpr RowSpec Level(int code, int control) {
    // Used for 08-01 to 08-03 in both sets, so a new bound here changes both first pages.
    return Stop(Whole(code, control, "50", "200"));
}
// 08-04 follows the voltage class and may be written while the drive runs.
constexpr RowSpec Voltage0804() {
    // Write and check take their range from Range0804, so 350.0 and 780.0 do not bound those two
    // steps. Leaving out Stop is what lets the row be written while the drive runs.
    return Dec(804, 1037, "350.0", "780.0")
        .Write(HookRange(page_hooks::Range0804))
        .Check(HookRange(page_hooks::Range0804))
        .Caption(nullptr, 1075);
}

// For the older set, where 08-05 is a plain list; the newer set spells the same register as bits
// in Overload.
constexpr const char* kOverloadA[] = {"0: Disable Electronic Motor Overload Protection",
                                      "1: Enable Electronic Motor Overload Protection"};
// Shared by both sets, like kSwitch08; the fan and AVR lists have a version for each set.
constexpr const char* kTrip08[] = {"0: Coast-to-Stop After Overload Protection is Activated",
                                   "1: Drive will not Trip when Overload Protection is Activated(OL1)"};
constexpr const char* kFanA[] = {"0: Auto(depends on temp.)", "1: Operate while in RUN mode", "2: Always Run",
                                 "3: Disabled"};
constexpr const char* kAvrA[] = {"0: Enable",
                                 "1: Disable",
                                 "2: Disable for stop",
                                 "3: Disable for deceleration",
                                 "4: Disable stop and deceleration",
                                 "5: Disable stop and deceleration(when VDC>360V/740V) "};
constexpr const char* kSwitch08[] = {"0: Disabled", "1: Enabled"};

// Prevention takes control 1025 for its fixed list, so the plain lists begin at 1026 with 08-05.
constexpr RowSpec kRows08_1A[] = {
    Prevention(),
    Level(801, 1034),
    Level(802, 1035),
    Level(803, 1036),
    Voltage0804(),
    Stop(ComboRow(805, 1026, kOverloadA)),
    Stop(ComboRow(806, 1027, kTrip08)),
    Stop(ComboRow(807, 1028, kFanA)),
    Stop(ComboRow(808, 1029, kAvrA)),
    Stop(ComboRow(809, 1030, kSwitch08)),
};
// Serves both first pages, since 08-01 to 08-04 use the same four controls in each set.
constexpr int kKeypad08_1[] = {1034, 1035, 1036, 1037};

// Applies to both rows of the second page, so with firmware below 1.4 neither is written.
constexpr FirmwareGate kFrom14{FwFrom(1.4f), FwFrom(1.4f), kStrRetained};
// Registers 08-10 and 08-11 differ between the sets: here 08-10 is a decimal edit, in kRows08_2B
// it is a list, and 08-11 has other bounds. The two tables cannot be merged.
constexpr RowSpec kRows08_2A[] = {
    Stop(Dec(810, 1034, "0.0", "25.0")).Fw(kFrom14),
    Stop(Dec(811, 1035, "0.0", "10.0")).Fw(kFrom14),
};
constexpr int kKeypad08_2A[] = {1034, 1035};

// ---- Newer set ----

constexpr const char* kFanB[] = {"0: Auto(depends on temp.)", "1: Operate while in RUN mode", "2: Always Run",
                                 "3: Disable"};
// The same six positions as kAvrA with other texts, so a value keeps its place in both sets.
constexpr const char* kAvrB[] = {
    "0: AVR function enable",
    "1: AVR function disable",
    "2: AVR function disable for stop",
    "3: AVR function disable for deceleration",
    "4: AVR function disable stop and deceleration",
    "5:  When VDC>(360V/740V), AVR function disable for stop and deceleration. "};
constexpr const char* kStop08[] = {"0: Disable", "1: Decelerate to stop", "2: Coast to stop",
                                   "3: Continue running, when warning level is reached. "};

// 08-05: "00" and three bits weighing 4, 2 and 1.
constexpr RowSpec Overload() {
    // Three lists weighing 4, 2 and 1, with no fixed leading list. Selections 1, 0 and 1 give
    // 00101 with the prefix, so the value is 5; the two zeros add nothing to it.
    RowSpec row = DigitsRow(805, {1038, 1039, 1099}, kBit, 0, 2);
    // The texts are paired as for 08-00: the first list, bit 2, takes 61618 for 0 and 61619 for 1.
    return Stop(row.Prefix("00")).Describe(1103, kOverloadTexts);
}

// Differs from the older set in 08-05 and in the fan and AVR texts; control 1026 has no row here.
constexpr RowSpec kRows08_1B[] = {
    Prevention(),
    Level(801, 1034),
    Level(802, 1035),
    Level(803, 1036),
    Voltage0804(),
    Overload(),
    Stop(ComboRow(806, 1027, kTrip08)),
    Stop(ComboRow(807, 1028, kFanB)),
    Stop(ComboRow(808, 1029, kAvrB)),
    Stop(ComboRow(809, 1030, kSwitch08)),
};

// The bound is 1.04, not the 1.4 of kFrom14. It gates 08-17 and 08-18, and the rows before them
// are open to older firmware.
constexpr FirmwareGate kFrom104{FwFrom(1.04f), FwFrom(1.04f), kStrRetained};
// 08-14 may be written while the drive runs.
constexpr RowSpec kRows08_2B[] = {
    Stop(ComboRow(810, 1025, kStop08)),
    Stop(Dec(811, 1034, "0.01", "10.00")),
    Stop(IntRow(812, 1035, 1, 300)).Caption("1~300"),
    Stop(Dec(813, 1036, "0.1", "10.0")),
    Dec(814, 1037, "0.1", "10.0"),
    Stop(Dec(815, 1038, "0.1", "10.0")),
    Stop(Dec(816, 1039, "10.0", "50.0")),
    Stop(Dec(817, 1040, "0.0", "60.0")).Fw(kFrom104),
    Stop(Dec(818, 1041, "0.0", "1500.0")).Fw(kFrom104),
};
// The eight edits, 08-11 to 08-18; the list of 08-10 is left out.
constexpr int kKeypad08_2B[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041};

}  // namespace

// Each press reads the firmware version into the document.
const PageTable kPara08Page1A =
    R640Page("CPara08Page1A", 270, 8, 0, kRows08_1A, kKeypad08_1, {.readsFirmware = true});
const PageTable kPara08Page2A =
    R640Page("CPara08Page2A", 5793, 8, 10, kRows08_2A, kKeypad08_2A, {.readsFirmware = true});
const PageTable kPara08Page1B =
    R640Page("CPara08Page1B", 5790, 8, 0, kRows08_1B, kKeypad08_1, {.readsFirmware = true});
// The firmware version is needed here for the gates of 08-17 and 08-18, and the run state for each
// row but 08-14.
const PageTable kPara08Page2B =
    R640Page("CPara08Page2B", 5787, 8, 10, kRows08_2B, kKeypad08_2B, {.readsFirmware = true});

}  // namespace r640
