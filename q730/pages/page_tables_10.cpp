// The PID pages of group 10: source selections gated by firmware and model
// variant, the bits of 10-03 with their meanings, frequency rows that follow
// the resolution flag and the drive's 01-02, and 10-46, whose decimals are
// 10-34's.
#include <climits>

#include "q730/pages/page_hooks_05_13.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/page_tables_05_13.h"

namespace q730 {

using namespace q730_rows;

namespace {

// A decimal row sent with the epsilon 0.0001.
constexpr RowSpec Pid(int code, int control, const char* low, const char* high) {
    // Adds no Late, so a row built with Pid alone is not refused while the drive runs; rows that
    // must wait for a stop are wrapped in Late where they are listed.
    return Decimal(code, control, low, high, 4);
}

// The first span is for model variant 0 and the second for variant 1, so this gate never opens on
// variant 1. 10-08, 10-15 and 10-16 share it.
constexpr FirmwareGate kWindow1493{FwSpan(1.493f, 1.496f), kNoVersionAtAll, kStrRetained};
// Variant 0 needs 1.19, while variant 1 passes with any version.
constexpr FirmwareGate kFrom119{FwFrom(1.19f), kAnyVersion, kStrRetained};
constexpr FirmwareGate kFrom1495 = From(1.495f);

// ---- Page 1: 10-00 to 10-09 ----

constexpr const char* kSources[] = {"0: Keypad给定", "1: AI1 给定", "2: AI2 给定",      "3: 保留",
                                    "4: 10-02 给定", "5: RTC给定",  "6:频率指令(00-05)"};
// The texts start at 1, so positions 0 to 3 stand for the values 1 to 4; FeedbackSource makes up
// the difference.
constexpr const char* kFeedbacks[] = {"1: AI1 给定", "2: AI2 给定", "3: 保留", "4: AI1 - AI2給定"};
// The meaning of each bit of 10-03, its lists from bit 3 to bit 0.
constexpr int kBitTexts[] = {61946, 61947, 61944, 61945, 61942, 61943, 61940, 61941};

// Value 6 is turned down under 1.404 on variant 0 and under 0.822 on variant 1, the same versions
// from which 10-40 opens.
constexpr RowValueGate kGates1000[] = {
    {5, 5, FwFrom(1.19f), kAnyVersion, kStrValueRetained},
    {6, 6, FwUnder(1.404f), FwUnder(0.822f), kStrValueRetained},
};
// 10-01 (the item + 1): 4 needs firmware 1.421.
constexpr RowValueGate kGates1001[] = {
    {4, INT_MAX, FwUnder(1.421f), FwUnder(1.421f), kStrRangeOfVersion, "1~3", true},
};

// The form and offset are set on the finished row: with an offset of 1, item 3 of the list stands
// for value 4. The gate counts in values, not items, which is why kGates1001 begins at 4. On
// firmware 1.42 the last item is therefore refused with the range 1~3.
constexpr RowSpec FeedbackSource() {
    RowSpec row = Late(ComboRow(1001, 1003, kFeedbacks)).Gates(kGates1001);
    row.form = TextForm::Stepped;
    row.offset = 1;
    return row;
}

// 10-02 is not Late but has a hook that runs after the checks, so its full condition is not
// visible in the table. 10-04 to 10-08 have neither and stay writable during a run.
constexpr RowSpec kRows1001[] = {
    Late(ComboRow(1000, 1002, kSources)).Gates(kGates1000),
    FeedbackSource(),
    Pid(1002, 1071, "0.00", "100.00").Hooks({.afterChecks = page_hooks::RunningRule1002}),
    Late(DigitsRow(1003, {1004, 1005, 1006, 1007}, kBits, 0)).Describe(1059, kBitTexts),
    Pid(1004, 1072, "0.01", "10.00"),
    Pid(1005, 1073, "0.00", "10.00"),
    Pid(1006, 1074, "0.00", "100.00"),
    Pid(1007, 1075, "0.00", "10.00"),
    Pid(1008, 1076, "0.00", "400.00").Fw(kWindow1493),
    Signed(1009, 1077, 4, MinusRule::Leading),
};

// ---- Page 2: 10-10 to 10-19 ----

constexpr const char* kFeedbackLoss[] = {"0: 无效", "1: 警告", "2: 故障"};
constexpr const char* kSleepModes[] = {"0", "1"};

// 10-17, 10-19: frequencies whose bounds and scale follow the firmware.
constexpr RowSpec SleepFrequency(int code, int control, int captionId) {
    // Both rows go through the same three hooks, so a change to Range1017 or Convert1017 also
    // changes 10-19. The caption gets a control but no text, because no constant text could fit
    // bounds that vary.
    return Late(Frequency(code, control))
        .Eps(4)
        .Write(HookRange(page_hooks::Range1017))
        .Hooks({.convert = page_hooks::Convert1017, .afterChecks = page_hooks::Refresh0102From1421})
        .Caption(nullptr, captionId);
}

constexpr RowSpec kRows1002[] = {
    Late(Pid(1010, 1071, "0.00", "10.00")),
    Late(ComboRow(1011, 1002, kFeedbackLoss)),
    Late(IntRow(1012, 1072, 0, 100)).Caption("0~100"),
    Pid(1013, 1073, "0.0", "10.0"),
    Late(Pid(1014, 1074, "0.0", "100.0")),
    Late(ComboRow(1015, 1003, kSleepModes)).Fw(kWindow1493),
    Late(IntRow(1016, 1075, 0, 100)).Fw(kWindow1493).Caption("0~100"),
    SleepFrequency(1017, 1076, 1019),
    Pid(1018, 1077, "0.0", "255.5"),
    SleepFrequency(1019, 1078, 1020),
};

// ---- Page 3: 10-20, 10-22 to 10-30 ----

constexpr const char* kReverseOutput[] = {"0: 不允许反向输出", "1: 允许反向输出 "};
constexpr const char* kOffOnDi[] = {"0: 无效", "1: 有效", "2: DI 设定"};
// Under 1.43 the value 99 is taken and 100 is refused; from 1.43 the row's own limit of 9999 is
// the one that counts.
constexpr RowValueGate kGates1027[] = {
    {100, INT_MAX, FwUnder(1.43f), FwUnder(1.43f), kStrRangeOfVersion, "-99.99~99.99"},
};

// 10-22 opens from 1.421 and 10-28 closes there, so no firmware accepts both.
constexpr RowSpec kRows1003[] = {
    Late(Pid(1020, 1071, "0.0", "255.5")),
    Late(Frequency(1022, 1072))
        .Eps(4)
        .Fw(From(1.421f))
        .Hooks({.afterChecks = page_hooks::Refresh0102Always})
        .Caption(nullptr, 1019),
    Late(Pid(1023, 1073, "0.0", "100.0")),
    Late(Pid(1024, 1074, "0.0", "25.0")),
    Late(ComboRow(1025, 1002, kReverseOutput)),
    Late(Pid(1026, 1075, "0.0", "25.5")),
    Late(IntRow(1027, 1076, 0, 9999)).Gates(kGates1027).Caption("0~9999"),
    Late(Pid(1028, 1077, "0.00", "100.00")).Fw({FwUnder(1.421f), FwUnder(1.421f), kStrRetained}),
    Late(ComboRow(1029, 1003, kOffOnDi)),
    Late(Pid(1030, 1078, "0.0", "100.0")),
};

// ---- Page 4: 10-31 to 10-40 ----

constexpr const char* kPidSelections[] = {"0: PID 1", "1: PID2", "2: 有DI设定",
                                          "3: RTC计数器动作时,切换至PID2"};
// The position is the value and the number in each text is typed by hand. A unit inserted in the
// middle would shift all later ones: Pa would move from 23 to 24 while its text still said 23.
constexpr const char* kUnits1035[] = {"0: %",    "1: FPM", "2: CFM",       "3: PSI",  "4: GPH",  "5: GPM",
                                  "6: IN",   "7: FT",  "8: /s",        "9: /m",   "10: /h",  "11: degree F",
                                  "12: inW", "13: HP", "14: m/s",      "15: MPM", "16: CMM", "17: W",
                                  "18: KW",  "19: m",  "20: degree C", "21: RPM", "22: Bar", "23: Pa"};
constexpr const char* kOffOn1040[] = {"0:无效", "1:有效"};

// Has hooks of its own rather than those of SleepFrequency, and is not Late, so 10-39 can be
// written during a run while 10-17 and 10-19 cannot.
constexpr RowSpec MaximumFeedback() {
    return Frequency(1039, 1077)
        .Eps(4)
        .Write(HookRange(page_hooks::Range1039))
        .Hooks({.convert = page_hooks::Convert1039, .afterChecks = page_hooks::Refresh0102For1039})
        .Caption(nullptr, 1065);
}

// 10-34 also matters to page 5, where it sets the decimals of 10-46.
constexpr RowSpec kRows1004[] = {
    Pid(1031, 1071, "0.0", "100.0"),
    Late(ComboRow(1032, 1002, kPidSelections)),
    IntRow(1033, 1072, 1, 10000).Fw(kFrom119).Caption("1~10000"),
    IntRow(1034, 1073, 0, 4).Fw(kFrom119).Caption("0~4"),
    ComboRow(1035, 1003, kUnits1035).Fw(kFrom119),
    Pid(1036, 1074, "0.00", "10.00"),
    Pid(1037, 1075, "0.00", "100.00"),
    Pid(1038, 1076, "0.00", "10.00"),
    MaximumFeedback(),
    ComboRow(1040, 1004, kOffOn1040).Fw({FwFrom(1.404f), FwFrom(0.822f), kStrRetained}),
};

// ---- Page 5: 10-41, 10-44 to 10-46 ----

constexpr const char* kPidTypes[] = {"0: 一般PID", "1:D型PID"};

// The register 0x0A22 is 10-34: 0x0A is group 10 and 0x22 is 34. It is read only after the gates,
// so a write that the firmware gate refuses costs no exchange with the drive.
constexpr RowSpec FeedbackDisplay() {
    RowSpec row = DecimalRow(1046, 1073, Range("0.0", "100.0"), 4);
    // The empty Write leaves the row write without a range of its own; the bounds come from
    // Range1046, since a fixed pair could not follow changing decimals.
    return row.Write({})
        .Check(HookRange(page_hooks::Range1046))
        .Fw(kFrom1495)
        .Reads({.reg = 0x0A22, .afterGates = true})
        .Hooks({.step = page_hooks::Step1046,
                .convert = page_hooks::Convert1046,
                .decimals = page_hooks::Decimals1046})
        .Caption(nullptr, 1019);
}

// 10-41 has no Fw gate like its neighbours; its extra condition is in Gate1041 and runs after the
// checks, so it is easily missed when versions are changed here.
constexpr RowSpec kRows1005[] = {
    ComboRow(1041, 1002, kPidTypes).Hooks({.afterChecks = page_hooks::Gate1041}),
    Pid(1044, 1071, "0.0", "120.0").Fw(kFrom1495),
    IntRow(1045, 1072, 0, 250).Fw(kFrom1495).Caption("0~250"),
    FeedbackDisplay(),
};

// Works on a copy and returns it, so it can be nested with the other page wrappers; the period is
// 100 ms.
constexpr PageTable Refreshed(PageTable page) {
    page.refreshMs = 100;
    return page;
}

}  // namespace

// No row of the group has a Mode gate, so no page asks for the control mode. Each page does hold a
// row with a version condition, so none may drop the firmware read.
const PageTable kPara10Page1 = PageOf("CPara10Page1", 5804, 10, 0, kRows1001);
const PageTable kPara10Page2 = PageOf("CPara10Page2", 5805, 10, 10, kRows1002);
const PageTable kPara10Page3 = PageOf("CPara10Page3", 5806, 10, 20, kRows1003);
const PageTable kPara10Page4 = ByNumber(PageOf("CPara10Page4", 5807, 10, 30, kRows1004));
const PageTable kPara10Page5 = Refreshed(ByNumber(PageOf("CPara10Page5", 30736, 10, 40, kRows1005)));

}  // namespace q730
