// The pages of group 11 (auxiliary drive settings), group 12 (display
// settings) and group 13 (drive information, lock and factory reset).
#include "r640/pages/page_hooks.h"
#include "r640/pages/page_strings.h"
#include "r640/pages/page_tables.h"

namespace r640 {

using namespace r640_rows;

namespace {

// ---- Group 11 ----

constexpr const char* kEnabled11[] = {"0: Enabled", "1: Disabled"};
constexpr const char* kPwm11[] = {"0: Mode 0 3-phase PWM modulation ", "1: Mode 1 2-phase PWM modulation ",
                                  "2: Mode 2 2-phase randomized PWM modulation "};
constexpr const char* kDisabled11[] = {"0: Disabled", "1: Enabled "};
constexpr const char* kRegeneration11[] = {"0: 再生回避功能无效 ", "1: 再生回避功能始终有效 ",
                                           "2: 仅在恒速运行时，再生回避功能有效"};

constexpr RowSpec Tenths11(int code, int control) {
    return Stop(Dec(code, control, "0.0", "4.0"));
}

// 11-00 to 11-07 are refused while the drive runs.
constexpr RowSpec kRows11_1[] = {
    Stop(ComboRow(1100, 1025, kEnabled11)),
    Stop(IntRow(1101, 1034, 1, 16)).Caption("1~16"),
    Stop(ComboRow(1102, 1026, kPwm11)),
    Stop(ComboRow(1103, 1027, kDisabled11)),
    Tenths11(1104, 1035),
    Tenths11(1105, 1036),
    Tenths11(1106, 1037),
    Tenths11(1107, 1038),
    Dec(1108, 1039, "0.00", "599.00"),
    Dec(1109, 1040, "0.00", "599.00"),
};
constexpr int kKeypad11_1[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040};

// The typing of 11-16 to 11-20 is not filtered; their exchange holds the range.
constexpr RowSpec Unfiltered(int code, int control, int max, const char* caption) {
    return IntRow(code, control, 0, max).Filter(FilterKind::None).Caption(caption);
}

// The second tab writes every row whatever the drive does. 11-12 is on no
// page: the rows of 11-13 on write registers 0x0B0D on.
constexpr RowSpec kRows11_2[] = {
    Dec(1110, 1034, "0.00", "599.00"),
    Dec(1111, 1035, "0.00", "30.00"),
    ComboRow(1113, 1025, kRegeneration11),
    Dec(1114, 1036, "300.0", "800.0")
        .Write(HookRange(page_hooks::Range1114))
        .Check(HookRange(page_hooks::Range1114))
        .Caption(nullptr, 1099),
    Dec(1115, 1037, "0.00", "15.00"),
    Unfiltered(1116, 1038, 200, "0~200"),
    Unfiltered(1117, 1039, 200, "0~200"),
    Unfiltered(1118, 1040, 65535, "0~65535"),
    Unfiltered(1119, 1041, 65535, "0~65535"),
    Unfiltered(1120, 1042, 65535, "0~65535"),
};
constexpr int kKeypad11_2[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042};

// ---- Group 12 ----

constexpr const char* kOctal[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
constexpr const char* kFormat12[] = {"0: Displayed in Integer(xxx) ",
                                     "1: Displayed with one decimal place(xx.x) ",
                                     "2: Displayed with one decimal place(x.xx) "};
constexpr const char* kUnit12[] = {"0: xxx__", "1: xxxpb(pressure) ", "2: xxxfl(flow) "};
constexpr const char* kShown12[] = {"0: Drive output frequency is displayed ",
                                    "1: Line speed is displayed in integer(xxxxx) ",
                                    "2: Line speed is displayed with one decimal place(xxxx.x) ",
                                    "3: Line speed is displayed with two decimal place(xxx.xx) ",
                                    "4: Line speed is displayed with three decimal place(xx.xxx) "};
// What a display digit shows, for the last digit list changed.
constexpr int kDisplayItems[] = {61601, 61602, 61603, 61604, 61605, 61606, 61607, 61608};

// 12-00: five octal digits, the register the number they spell in base 8.
constexpr RowSpec DisplayDigits() {
    return DigitsRow(1200, {1025, 1029, 1030, 1031, 1032}, kOctal, 0, 8).Describe(1102, kDisplayItems, 0);
}

// An edit that shows the stored text as it is.
constexpr RowSpec TextRow(int code, int control) {
    RowSpec row;
    row.code = code;
    row.kind = ControlKind::Edit;
    row.controls = {control};
    row.form = TextForm::AsStored;
    return row;
}

// The run state is read but refuses no row; 12-05 is shown as "----" and never written.
constexpr RowSpec kRows12[] = {
    DisplayDigits(),
    ComboRow(1201, 1026, kFormat12),
    ComboRow(1202, 1027, kUnit12),
    IntRow(1203, 1034, 0, 65535).Caption("0~65535"),
    ComboRow(1204, 1028, kShown12),
    TextRow(1205, 1035).DisplayOnly(kStrReadOnly).Hooks({.shown = page_hooks::Dashes}),
};
constexpr int kKeypad12[] = {1034};

// ---- Group 13 ----

constexpr const char* kTimeMode13[] = {"0: time under power ", "1: time only run mode"};
constexpr const char* kLock13[] = {"0: Enalbe all Functions", "1: 5-01~5-08 can't be changed",
                                   "2: only 5-01~5-08 can be changed", "3: only 13- 06 can be changed"};
constexpr const char* kReset13[] = {"0000: None", "1150: Reset to the factory setting(50hz)        ",
                                    "1160: Reset to the factory setting(60hz) "};
constexpr int kResetValues13[] = {0, 1150, 1160};
constexpr const char* kFaults13[] = {"0: The inverter is normal",
                                     "1: Inverter over heat",
                                     "2: Over current at stop",
                                     "3: Under voltage at stop",
                                     "4: Over voltage at stop",
                                     "6: External bb",
                                     "8: PID feedback loss detect",
                                     "9: EEPROM problem",
                                     "12: Inverter overload",
                                     "13: Motor overload",
                                     "14: EFO",
                                     "15: External Rapid stop",
                                     "16: Parameter locked",
                                     "18: Over-current at fixed speed",
                                     "19: Over-current at acceleration",
                                     "20: Over-current at deceleration",
                                     "21: Over-current at start",
                                     "23: Voltage too low during operation",
                                     "24: Excessive voltage during operation/deceleration",
                                     "26: Zero speed at stop",
                                     "27: Fail to start directly on power up",
                                     "28: Keypad emergency stop operated",
                                     "29: Keypad operation error",
                                     "30: Parameter setting error",
                                     "32: Parameter modified in communication",
                                     "33: Communication failed",
                                     "34: Parameter confilict"};
// The fault code each item names: a code selects the item that begins with it.
constexpr int kFaultCodes13[] = {0,  1,  2,  3,  4,  6,  8,  9,  12, 13, 14, 15, 16, 18,
                                 19, 20, 21, 23, 24, 26, 27, 28, 29, 30, 32, 33, 34};

constexpr RowSpec Shown13(RowSpec row) {
    return row.DisplayOnly(kStrReadOnly);
}

// 13-00, 13-01, 13-02 and 13-07 are only shown; the others are refused while the drive runs.
// 13-08's list offers the codes it names; a stored code without an item keeps its text.
constexpr RowSpec kRows13[] = {
    Shown13(TextRow(1300, 1034)),
    Shown13(TextRow(1301, 1035)),
    Shown13(ComboRow(1302, 1028, kFaults13).Map(kFaultCodes13)),
    Stop(IntRow(1303, 1037, 0, 23)).Caption("0~23"),
    Stop(IntRow(1304, 1038, 0, 65535)).Caption("0~65535"),
    Stop(ComboRow(1305, 1025, kTimeMode13)),
    Stop(ComboRow(1306, 1026, kLock13)),
    Shown13(TextRow(1307, 1039)).MaskText().Caption("00000~65535"),
    Stop(ComboRow(1308, 1027, kReset13).Map(kResetValues13))
        .Hooks({.step = page_hooks::Step1308, .commitText = page_hooks::Commit1308}),
};
constexpr int kKeypad13[] = {1037, 1038};

}  // namespace

const PageTable kPara11Page1 = R640Page("CPara11Page1", 275, 11, 0, kRows11_1, kKeypad11_1);
const PageTable kPara11Page2A = R640Page("CPara11Page2A", 276, 11, 10, std::span(kRows11_2).first(2),
                                         std::span(kKeypad11_2).first(2), {.readsRunState = false});
const PageTable kPara11Page2B =
    R640Page("CPara11Page2B", 5789, 11, 10, kRows11_2, kKeypad11_2, {.readsRunState = false});

const PageTable kPara12Page1 = R640Page("CPara12Page1", 277, 12, 0, kRows12, kKeypad12);
const PageTable kPara13Page1 = R640Page("CPara13Page1", 278, 13, 0, kRows13, kKeypad13);

}  // namespace r640
