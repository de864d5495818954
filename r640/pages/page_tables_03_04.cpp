// The pages of group 03 (digital inputs and outputs) and group 04 (analog
// signals).
#include "r640/pages/page_hooks.h"
#include "r640/pages/page_strings.h"
#include "r640/pages/page_tables.h"

namespace r640 {

using namespace r640_rows;

namespace {

// ---- Group 03 ----

// A list row's value is the item's position, not the number its text begins with.
constexpr const char* kInputFunctions[] = {"0: Forward/Stop",
                                           "1: Reverse/Stop",
                                           "2: Preset Speed unit 0(5-02)",
                                           "3: Preset Speed unit 1(5-03)",
                                           "4: Preset Speed unit 2(5-05)",
                                           "6: Jog Forward",
                                           "7: Jog Reverse",
                                           "8: Up Command",
                                           "9: Down Command",
                                           "10: Acc/Dec 2",
                                           "11: Acc/Dec Disabled",
                                           "12: Main/ Sub run command select",
                                           "13: Main/Sub Frequency command select",
                                           "14: Emergency Stop(to 0)",
                                           "15: Base Block",
                                           "16: PID Function Disabled",
                                           "17: Reset",
                                           "18: Auto-Run Mode enable"};
// The selection's position is the value of 03-07, so the third text stands for 2.
constexpr const char* kUpDown[] = {"0: the preset freq. is held", "1: the preset freq. is reset to 0Hz",
                                   "2: the preset freq. is held,the Up/Down is available"};
// Same order as the controls in InputSense; swapping two names would label the wrong input.
constexpr const char* kBitColumns[] = {"S5", "S4", "S3", "S2", "S1"};
// The texts skip 12, so position and printed number part ways near the end: "13: output current
// reached" is item 12 and "14: brake control" is item 13. Adding or removing an item changes the
// value of each one after it.
constexpr const char* kOutputFunctions[] = {"0: Run",
                                            "1: Fault",
                                            "2: setting frequency reached",
                                            "3: any frequency reached (03-13±03-14)",
                                            "4: frequency threshold level 1(> 03-13)",
                                            "5: frequency threshold level 2(< 03-13)",
                                            "6: auto restart ",
                                            "7: momentary AC power loss",
                                            "8: emergency stop",
                                            "9: base block stop",
                                            "10: motor overload protection (OL1)",
                                            "11: drive overload protection (OL2)",
                                            "13: output current reached ",
                                            "14: brake control"};
// One list for 03-19 in both families, since both second pages draw on the same rows.
constexpr const char* kContact[] = {"0: A (normal open)", "1: B (normal close)"};

// 03-09: the sense of S5 to S1, one list each, S5 first; sent as the bits they spell.
constexpr RowSpec InputSense() {
    // Five lists of 0 or 1 read as one binary number, the first control weighing 16 and the last
    // 1. With S5 and S2 at 1 the digits are 10010, so the value is 18. The 0 before the base says
    // that no leading list is fixed, unlike 08-00, which passes 1.
    RowSpec row = DigitsRow(309, {1031, 1032, 1033, 1077, 1078}, kBit, 0, 2);
    // The captions match the controls by position: S5 belongs to 1031 and S1 to 1078.
    row.digitCaptions = kBitColumns;
    return Stop(row).Caption("0:NO  1:NC");
}

// Codes 305 and 310 have no row, so entry and code drift apart: 03-06 stands at entry 5 and 03-11
// at entry 9. The next page goes on with entry 10. In the row of 03-08 the typed text is held to 1
// to 400, but the check takes its range from Range0308, and the caption is set at run time in
// control 1101.
constexpr RowSpec kRows03_1[] = {
    Stop(ComboRow(300, 1025, kInputFunctions)),
    Stop(ComboRow(301, 1026, kInputFunctions)),
    Stop(ComboRow(302, 1027, kInputFunctions)),
    Stop(ComboRow(303, 1028, kInputFunctions)),
    Stop(ComboRow(304, 1029, kInputFunctions)),
    Stop(Dec(306, 1034, "0.00", "5.00")),
    Stop(ComboRow(307, 1030, kUpDown)),
    Stop(Whole(308, 1035, "1", "400")).Check(HookRange(page_hooks::Range0308)).Caption(nullptr, 1101),
    InputSense(),
    Stop(ComboRow(311, 1079, kOutputFunctions)),
};
// The page has just two edits, 03-06 and 03-08; its other rows are lists.
constexpr int kKeypad03_1[] = {1034, 1035};

constexpr RowSpec Voltage(int code, int control, int captionId) {
    // Write and check both take their range from Range0320, for 03-20 and 03-21 alike, so changing
    // 240.0 and 400.0 here alone does not move the bounds those two steps apply. The null caption
    // text goes with a caption control that is filled at run time.
    return Stop(Dec(code, control, "240.0", "400.0"))
        .Write(HookRange(page_hooks::Range0320))
        .Check(HookRange(page_hooks::Range0320))
        .Caption(nullptr, captionId);
}

// 03-13 and 03-14 may be written while the drive runs. The first family's
// page shows the first seven rows, the second family's all nine.
constexpr RowSpec kRows03_2[] = {
    Dec(313, 1034, "0.00", "599.00"),
    Dec(314, 1035, "0.00", "30.00"),
    Stop(Dec(315, 1036, "0.1", "15.0")),
    Stop(Dec(316, 1037, "0.1", "10.0")),
    Stop(Dec(317, 1038, "0.00", "20.00")),
    Stop(Dec(318, 1039, "0.00", "20.00")),
    Stop(ComboRow(319, 1025, kContact)),
    Voltage(320, 1040, 1075),
    Voltage(321, 1041, 1076),
};
// The two pages share one keypad list: 03-20 and 03-21 take no keypad input.
constexpr int kKeypad03_2[] = {1034, 1035, 1036, 1037, 1038, 1039};

// ---- Group 04 ----

constexpr const char* kSignalRange[] = {"0: 0~10V  0~20mA", "1: 0~10V  4~20mA", "2: 2~10V  0~20mA",
                                        "3: 2~10V  4~20mA"};
// Serves six rows, three on each page of the group: 04-04, 04-05, 04-09, 04-10, 04-14 and 04-15.
constexpr const char* kSign[] = {"0: Positive", "1: Negative"};
constexpr const char* kOutputSignal[] = {"0: Output Frequency", "1: Frequency Setting", "2: Output Voltage",
                                         "3: DC Bus Voltage", "4: Output Current"};

constexpr RowSpec Gain(int code, int control, int captionId) {
    // Whole filters the typed text to 1 to 400, then the fixed check it sets is replaced by the
    // range of the hook. 04-01 and 04-06 share that hook and differ in control and caption.
    return Stop(Whole(code, control, "1", "400"))
        .Check(HookRange(page_hooks::Range0401))
        .Caption(nullptr, captionId);
}

// 04-00, 04-01 and 04-06 are refused while the drive runs.
constexpr RowSpec kRows04_1[] = {
    Stop(ComboRow(400, 1025, kSignalRange)),
    Gain(401, 1034, 1075),
    Whole(402, 1035, "0", "1000"),
    Whole(403, 1036, "0", "100"),
    ComboRow(404, 1026, kSign),
    ComboRow(405, 1027, kSign),
    Gain(406, 1037, 1078),
    Whole(407, 1038, "0", "1000"),
    Whole(408, 1039, "0", "100"),
    ComboRow(409, 1028, kSign),
};
// The six edits of the page: 04-01 to 04-03, then 04-06 to 04-08.
constexpr int kKeypad04_1[] = {1034, 1035, 1036, 1037, 1038, 1039};

// No row here has Stop, so the page below can do without the run state. Giving one of them Stop
// means turning readsRunState back on for the page.
constexpr RowSpec kRows04_2[] = {
    ComboRow(410, 1025, kSign),   ComboRow(411, 1026, kOutputSignal), Whole(412, 1034, "0", "1000"),
    Whole(413, 1035, "0", "100"), ComboRow(414, 1027, kSign),         ComboRow(415, 1028, kSign),
};
// The edits of 04-12 and 04-13; the other four rows are lists.
constexpr int kKeypad04_2[] = {1034, 1035};

}  // namespace

// The run state is read by default, and it has to be, as each row of this page has Stop.
const PageTable kPara03Page1 = R640Page("CPara03Page1", 174, 3, 0, kRows03_1, kKeypad03_1);
// The first seven rows end with 03-19, which leaves out 03-20 and 03-21. A row added before them
// would move into this page and push 03-19 out, so the count must follow the table.
const PageTable kPara03Page2A =
    R640Page("CPara03Page2A", 175, 3, 10, std::span(kRows03_2).first(7), kKeypad03_2);
// All nine rows, from entry 10 to entry 18, so 03-20 and 03-21 stand at entries 17 and 18.
const PageTable kPara03Page2B =
    R640Page("CPara03Page2B", 5786, 3, 10, kRows03_2, kKeypad03_2, {.readsFirmware = true});
// Code and entry agree in this group: 04-09 is entry 9, and 04-10 opens the second page at entry
// 10.
const PageTable kPara04Page1 = R640Page("CPara04Page1", 176, 4, 0, kRows04_1, kKeypad04_1);
// Every row of the second page is written whatever the drive does.
const PageTable kPara04Page2 =
    R640Page("CPara04Page2", 177, 4, 10, kRows04_2, kKeypad04_2, {.readsRunState = false});

}  // namespace r640
