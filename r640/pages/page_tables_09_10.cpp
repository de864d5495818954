// The pages of group 09 (communication settings) and group 10 (PID control).
#include "r640/pages/page_hooks.h"
#include "r640/pages/page_strings.h"
#include "r640/pages/page_tables.h"

namespace r640 {

using namespace r640_rows;

namespace {

// ---- Group 09 ----

constexpr const char* kProtocol09[] = {"0: RTU code", "1: ASCII code"};
// A text's leading number is its position in the list (9600 is item 1), and the lists of this
// group are given no value map. An item inserted in the middle would put the later texts out of
// step with their numbers.
constexpr const char* kBaud09[] = {"0: 4800 ", "1: 9600 ", "2: 19200", "3: 38400"};
constexpr const char* kStopBits09[] = {"0: 1 stop bit", "1: 2 stop bits"};
constexpr const char* kParity09[] = {"0: Without parity", "1: Even Parity ", "2: Odd parity"};
constexpr const char* kDataBits09[] = {"0: 8 bits Data", "1: 7 bits Data"};
constexpr const char* kTimeout09[] = {
    "0: Stop in decelerating time 1 and show COT ", "1: Stop in free run mode and show COT",
    "2: Stop in decelerating time 2 and showCOT ", "3:  Keep running and show COT "};

// A row shown and never written: its button answers before the link test.
constexpr RowSpec Shown(RowSpec row) {
    // The row comes in and goes out by value, so the wrapper fits around any row builder and
    // further calls can be chained on the result, as 09-00 does with its caption.
    return row.DisplayOnly(kStrReadOnly);
}

// The station settings are read-only here; the writable rows are refused while the drive runs.
constexpr RowSpec kRows09_1[] = {
    Shown(IntRow(900, 1034, 1, 32)).Caption("1~32"),
    Shown(ComboRow(901, 1025, kProtocol09)),
    Shown(ComboRow(902, 1026, kBaud09)),
    Shown(ComboRow(903, 1027, kStopBits09)),
    Shown(ComboRow(904, 1028, kParity09)),
    Shown(ComboRow(905, 1029, kDataBits09)),
    Stop(Dec(906, 1035, "0.0", "25.5")),
    Stop(ComboRow(907, 1030, kTimeout09)),
    Stop(Whole(908, 1036, "0", "20")).Check(HookRange(page_hooks::Range0908)).Caption(nullptr, 1075),
    // 09-09's typing knows no lower bound; the page check holds it to 5.
    Stop(IntRow(909, 1037, 0, 65).Filter(FilterKind::IntegerRange).Check(FixedRange(WholeRange("5", "65")))),
};
// The controls of the number edits 09-00, 09-06, 09-08 and 09-09; combo boxes are left out. The
// small keyboard types into listed edits only, so a new edit row needs its control here as well.
constexpr int kKeypad09_1[] = {1034, 1035, 1036, 1037};
// Control 1034 also belongs to 09-00 on the first page; a control number has to be unique only
// within its own page.
constexpr RowSpec kRows09_2[] = {Shown(IntRow(910, 1034, 1, 254)).Caption("1~254")};
constexpr int kKeypad09_2[] = {1034};

// ---- Group 10 ----

constexpr const char* kSourceA[] = {"0: Potentiometer on Keypad ", "1: External AVI Analog Signal Input",
                                    "2: External ACI Analog Signal Input", "3: Communication Setting ",
                                    "4: By 10-02 Setting "};
constexpr const char* kDControlA[] = {"0: Disabled", "1: Bias D Control", "2: Feedback D Control",
                                      "3: Bias D Reversed Characteristics Control",
                                      "4: Feedback D Reversed Characteristics Control"};
// Six items against the five of kSourceA, so value 5 exists for 10-00 in this family only. 10-01
// has its own list below that ends at 3, whereas kSourceA serves both entries in the other family.
constexpr const char* kSourceB[] = {
    "0: Potentiometer on Keypad",          "1: Analog Signal Input. (AVI)",
    "2: Analog Signal Input. (ACI)",       "3: Frequency set by communication",
    "4: KeyPad Frequency parameter 10-02", "5: Preset Speed PID Source"};
constexpr const char* kFeedbackB[] = {"0: Potentiometer on Keypad ", "1: Analog Signal Input. (AVI)",
                                      "2: Analog Signal Input. (ACI)", "3: Communication Setting Frequency"};
// As long as kDControlA, so 10-03 runs from 0 to 4 in both families and only the wording differs.
constexpr const char* kDControlB[] = {
    "0: Disabled", "1: Deviation D Control FWD Characteristic", "2: Feedback D Control FWD Characteristic",
    "3: Deviation D Control Reverse Characteristic", "4: Feedback D Control Reverse Characteristic"};
constexpr const char* kSign10[] = {"0: Positive", "1: Negative"};
constexpr const char* kFeedbackLoss10[] = {"0: Disable", "1: Enable-Drive Continues to Operate ",
                                           "2: Enable-Drive \"STOP\""};

using Items = std::span<const char* const>;

// 10-00 and 10-01 may not hold the value the drive holds in the other one.
constexpr RowSpec Source(int code, int control, std::span<const char* const> items, bool firstFamily) {
    // The family alone picks the hook, so 10-00 and 10-01 of one page share it.
    return ComboRow(code, control, items)
        .Hooks({.step = firstFamily ? page_hooks::Step1000A : page_hooks::Step1000B});
}

// 10-00, 10-01 and 10-02 may be written while the drive runs.
constexpr RowSpec Page1Row(int index, bool firstFamily) {
    // The index is the entry's number within the group: index 4 gives code 1004, which is 10-04.
    // Index 9 has no case of its own, so any index outside 0 to 8 also yields 10-09 instead of
    // failing.
    switch (index) {
        case 0:
            // Both branches are turned into spans first because the arrays differ in length (5 and
            // 6). As bare arrays they would decay to pointers in the conditional and lose their
            // item counts.
            return Source(1000, 1025, firstFamily ? Items(kSourceA) : Items(kSourceB), firstFamily);
        case 1:
            return Source(1001, 1026, firstFamily ? Items(kSourceA) : Items(kFeedbackB), firstFamily);
        case 2:
            return Dec(1002, 1034, "0.0", "100.0");
        case 3:
            return Stop(ComboRow(1003, 1027, firstFamily ? Items(kDControlA) : Items(kDControlB)));
        case 4:
            return Stop(Dec(1004, 1035, "0.00", "10.00"));
        case 5:
            return Stop(Dec(1005, 1036, "0.0", "10.0"));
        case 6:
            return Stop(Dec(1006, 1037, "0.0", "100.0"));
        case 7:
            return Stop(Dec(1007, 1038, "0.00", "10.00"));
        case 8:
            return Stop(ComboRow(1008, 1028, kSign10));
        default:
            return Stop(Whole(1009, 1039, "0", "109"));
    }
}
// Both families' tables come from one builder, so codes, controls and ranges stay equal. They
// differ in the list texts of 10-00, 10-01 and 10-03 and in the step hook of the first two.
constexpr RowSpec kRows10_1A[] = {Page1Row(0, true), Page1Row(1, true), Page1Row(2, true), Page1Row(3, true),
                                  Page1Row(4, true), Page1Row(5, true), Page1Row(6, true), Page1Row(7, true),
                                  Page1Row(8, true), Page1Row(9, true)};
constexpr RowSpec kRows10_1B[] = {
    Page1Row(0, false), Page1Row(1, false), Page1Row(2, false), Page1Row(3, false), Page1Row(4, false),
    Page1Row(5, false), Page1Row(6, false), Page1Row(7, false), Page1Row(8, false), Page1Row(9, false)};
// One list serves both families' pages, since Page1Row gives an entry the same control in each.
constexpr int kKeypad10_1[] = {1034, 1035, 1036, 1037, 1038, 1039};

// 10-10 and 10-14 may be written while the drive runs.
constexpr RowSpec kRows10_2[] = {
    Dec(1010, 1034, "0.0", "2.5"),        Stop(ComboRow(1011, 1025, kFeedbackLoss10)),
    Stop(Whole(1012, 1035, "0", "100")),  Stop(Dec(1013, 1036, "0.0", "25.5")),
    Whole(1014, 1037, "0", "109"),        Stop(IntRow(1015, 1042, 0, 30)).Caption("0~30"),
    Stop(Whole(1016, 1038, "0", "100")),  Stop(Dec(1017, 1039, "0.00", "599.00")),
    Stop(Dec(1018, 1040, "0.0", "25.5")), Stop(Dec(1019, 1041, "0.00", "599.00")),
};
// Listed by control number, not by row: 1042 comes last here but belongs to 10-15, which stands
// between 10-14 (1037) and 10-16 (1038).
constexpr int kKeypad10_2[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042};

// 10-21 and 10-22 may be written while the drive runs.
constexpr RowSpec kRows10_3[] = {
    Stop(Dec(1020, 1034, "0.0", "25.5")),
    Whole(1021, 1035, "0", "999"),
    Whole(1022, 1036, "0", "999"),
};
constexpr int kKeypad10_3[] = {1034, 1035, 1036};

}  // namespace

// MakeR640Page recognises a page by the address of this object, so a copy of it would not be
// matched. The two numbers before the rows are the group and the page's first entry, here 9 and 0
// for 09-00.
const PageTable kPara09Page1 = R640Page("CPara09Page1", 271, 9, 0, kRows09_1, kKeypad09_1);
// The run state serves to refuse writes to Stop rows; the only row here is never written, so it
// need not be read.
const PageTable kPara09Page2B =
    R640Page("CPara09Page2B", 5788, 9, 10, kRows09_2, kKeypad09_2, {.readsRunState = false});
const PageTable kPara10Page1A = R640Page("CPara10Page1A", 272, 10, 0, kRows10_1A, kKeypad10_1);
const PageTable kPara10Page1B = R640Page("CPara10Page1B", 5792, 10, 0, kRows10_1B, kKeypad10_1);
const PageTable kPara10Page2 = R640Page("CPara10Page2", 273, 10, 10, kRows10_2, kKeypad10_2);
// First entry 20 has to agree with code 1020 of the first row, as 10 does with 1010 on the page
// before.
const PageTable kPara10Page3 = R640Page("CPara10Page3", 274, 10, 20, kRows10_3, kKeypad10_3);

}  // namespace r640
