// The pages of group 11 (auxiliary functions): carrier and run direction,
// rows written only in some control modes, 11-30 to 11-32 only while the
// drive's 11-01 is 0, ranges by firmware and model code, and 11-37, whose
// scale follows the firmware and the drive's 01-02.
#include <climits>

#include "q730/pages/page_hooks_11.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/page_tables_05_13.h"

namespace q730 {

using namespace q730_rows;

namespace {

// Builds the pages of auxiliary functions from rows that are narrowed by small nested wrappers.
// Each wrapper takes a row by value and returns the changed copy: one adds the V/F gate, another
// puts a single range on both the row write and OK, and page 3 stacks several of them. Hooks
// supply the bounds and scales that depend on firmware, model or the drive's 01-02. The finished
// tables go through Page11, which adds the group number and the control mode read. Pages depend on
// each other through the drive: 11-01 on page 1 must be 0 before 11-30 to 11-32 on page 3 can be
// written.
constexpr RowSpec Vf(RowSpec row) {
    return row.Mode(kModeVf);
}
// A decimal row sent with the epsilon 0.0001.
constexpr RowSpec Dec4(int code, int control, const char* low, const char* high) {
    return Decimal(code, control, low, high, 4);
}
// A whole number that the exchange takes as it is; `range` is checked by the row write and OK.
constexpr RowSpec Checked(RowSpec row, RowRange range) {
    // The rows passed in are built with the bounds 0 and -1, a maximum below the minimum, which
    // leaves the exchange without limits; this range is then the only one. A later Write or Check
    // on the same row replaces its half.
    return row.Write(range).Check(range).Filter(FilterKind::IntegerText);
}
// Variant 0 only, from `version`.
constexpr FirmwareGate V0From(float version) {
    // The second condition matches no version, so rows with this gate stay closed on model variant
    // 1 whatever its firmware.
    return {FwFrom(version), kNoVersionAtAll, kStrRetained};
}
// Puts the same limit on both variants, unlike V0From. 11-36 to 11-40 use it.
constexpr FirmwareGate kOver142{FwOver(1.42f), FwOver(1.42f), kStrRetained};

// ---- Page 1: 11-00 to 11-09 ----

constexpr const char* kDirections1100[] = {"0: 允许正反转", "1: 只允许正转", "2: 只允许反转"};
// The position is the value, so the reserved item 1 must keep its place: without it 2 KHz would be
// sent as 1 and 16 KHz as 15. Item 0 is also the setting that 11-30 to 11-32 require.
constexpr const char* kCarriers[] = {"0: 载波随输出频率调整",
                                     "1: 保留",
                                     "2: 2 KHz",
                                     "3: 3 KHz",
                                     "4: 4 KHz",
                                     "5: 5 KHz",
                                     "6: 6 KHz",
                                     "7: 7 KHz",
                                     "8: 8 KHz",
                                     "9: 9 KHz",
                                     "10: 10 KHz",
                                     "11: 11 KHz",
                                     "12: 12 KHz",
                                     "13: 13 KHz",
                                     "14: 14 KHz",
                                     "15: 15 KHz",
                                     "16: 16 KHz"};
// Firmware 1.49 takes 0 and 1 and answers 2 with the range 0~1; from 1.5 this gate no longer
// applies.
constexpr RowValueGate kGates1102[] = {
    {2, INT_MAX, FwUnder(1.5f), FwUnder(1.5f), kStrRangeOfVersion, "0~1"},
};
// 11-01 under PMSLV from firmware 1.37 (model variant 1: 0.08).
constexpr ModeGate kMode1101 = kModeVfSlv.AlsoFrom({5}, FwFrom(1.37f), FwFrom(0.08f));

// Every row is Late, so nothing on this page is written while the drive runs. Only 11-01 and 11-03
// also depend on the control mode.
constexpr RowSpec kRows1101[] = {
    Late(ComboRow(1100, 1002, kDirections1100)),
    Late(ComboRow(1101, 1003, kCarriers)).Mode(kMode1101),
    Late(ComboRow(1102, 1004, kOffOn)).Gates(kGates1102),
    Late(Vf(ComboRow(1103, 1005, kOffOn))),
    Late(Dec4(1104, 1071, "0.00", "2.50")),
    Late(Dec4(1105, 1072, "0.00", "2.50")),
    Late(Dec4(1106, 1073, "0.00", "2.50")),
    Late(Dec4(1107, 1074, "0.00", "2.50")),
    Late(Dec4(1108, 1075, "0.0", "400.0")),
    Late(Dec4(1109, 1076, "0.0", "400.0")),
};

// ---- Page 2: 11-10 to 11-13, 11-18 to 11-23 ----

constexpr const char* kEnergySaving[] = {"0: 自动省能无效", "1: 自动省能有效"};

// 11-21 is the one row here that is not Late and can be changed during a run. 11-10, 11-11 and
// 11-13 are open in every control mode.
constexpr RowSpec kRows1102[] = {
    Late(Dec4(1110, 1071, "0.0", "400.0")),
    Late(Dec4(1111, 1072, "0.0", "25.5")),
    Late(Vf(IntRow(1112, 1073, 0, 100))).Caption("0~100"),
    Late(IntRow(1113, 1074, 0, 120)).Fw({FwFrom(1.35f), FwFrom(0.06f), kStrRetained}).Caption("0~120"),
    Late(Vf(Dec4(1118, 1075, "0.0", "400.0"))),
    Late(Vf(ComboRow(1119, 1002, kEnergySaving))),
    Late(Vf(IntRow(1120, 1076, 0, 200))).Caption("0~200"),
    Vf(IntRow(1121, 1077, 0, 100)).Caption("0~100"),
    Late(Vf(IntRow(1122, 1078, 0, 5000))).Caption("0~5000"),
    Late(Vf(IntRow(1123, 1079, 0, 100))).Caption("0~100"),
};

// ---- Page 3: 11-24, 11-28 to 11-36 ----

// 11-30 to 11-32: the drive's 11-01 is read after the mode gate and must be 0.
constexpr CompanionRead kNeeds1101Zero{
    .reg = 0x0B01, .required = 0, .message = kStrNeeds1101Zero, .afterGates = true};

// Every row of the page reads the drive's 01-02 first (a failure stops the
// write), refuses while the drive runs and is written under V/F only.
constexpr RowSpec Row3(RowSpec row) {
    return Late(Vf(row)).Refresh0102();
}
constexpr RowSpec CarrierRow(RowSpec row) {
    // The companion register 0x0B01 is group 11, number 1. Because it is read after the gates, a
    // row refused for its control mode never reaches this read.
    return Row3(row).Reads(kNeeds1101Zero);
}

// For 11-31 the row write asks Range1131 while OK accepts 1 to 16, so a value can pass OK and
// still be refused on its own write. 11-36 is given 5 instead of 4 because it has three decimals
// and needs a smaller epsilon.
constexpr RowSpec kRows1103[] = {
    Row3(DecimalRow(1124, 1071, Range("0.00", "655.34", 4), 4)),
    Row3(IntRow(1128, 1072, 1, 200)).Fw(From(1.51f)).Caption("1~200"),
    Row3(ComboRow(1129, 1002, kDisableEnable)),
    CarrierRow(Checked(IntRow(1130, 1073, 0, -1), FixedRange(WholeRange("2", "16")))).Caption("2~16"),
    CarrierRow(IntRow(1131, 1074, 1, 16))
        .Write(HookRange(page_hooks::Range1131))
        .Check(FixedRange(WholeRange("1", "16")))
        .Caption("1~16"),
    CarrierRow(IntRow(1132, 1075, 0, 99)).Caption("0~99"),
    Row3(Decimal(1133, 1076, "0.1", "10.0")).Fw(From(1.51f)),
    Row3(Decimal(1134, 1077, "0.1", "10.0")).Fw(From(1.51f)),
    Row3(Decimal(1135, 1078, "0.0", "99.0")).Fw(From(1.51f)),
    Row3(Decimal(1136, 1079, "0.000", "1.000", 5)).Fw(kOver142),
};

// ---- Page 4: 11-37 to 11-46 ----

constexpr const char* kBrakeModes[] = {"0: Отключен", "1: Режим 1", "2: Режим 2", "3: Режим 3"};
// Item 1 refers to 11-42, the next row of the page, but nothing ties the two together: 11-42 can
// be written whichever item is chosen.
constexpr const char* kStopModes1141[] = {"0: Инерционный останов ",
                                      "1: Работа в соответствии с уставкой параметра 11-42"};

// Write and OK share Range1137, so they accept the same values. The scale depends on 01-02, hence
// the hook that refreshes it after the checks; without it the value would rest on an older
// reading.
constexpr RowSpec Frequency1137() {
    return Vf(Frequency(1137, 1071))
        .Eps(4)
        .Fw(kOver142)
        .Write(HookRange(page_hooks::Range1137))
        .Check(HookRange(page_hooks::Range1137))
        .Hooks({.convert = page_hooks::Convert1137, .afterChecks = page_hooks::Refresh0102For1137})
        .Caption(nullptr, 1019);
}

// 11-37, 11-40 and 11-43 are not Late, the other rows are. The V/F gate covers 11-37 to 11-40 and
// 11-46 only.
constexpr RowSpec kRows1104[] = {
    Frequency1137(),
    Late(Vf(Checked(IntRow(1138, 1072, 0, -1), HookRange(page_hooks::Range1138))))
        .Fw(kOver142)
        .Caption("200~400", 1020),
    Late(Vf(Checked(IntRow(1139, 1073, 0, -1), HookRange(page_hooks::Range1139))))
        .Fw(kOver142)
        .Caption("300~400", 1021),
    Vf(ComboRow(1140, 1002, kBrakeModes)).Fw(kOver142),
    Late(ComboRow(1141, 1003, kStopModes1141)),
    Late(Dec4(1142, 1074, "0.0", "100.0")),
    Dec4(1143, 1075, "0.0", "400.0"),
    Late(Dec4(1144, 1076, "0.0", "10.0")),
    Late(Dec4(1145, 1077, "0.0", "400.0")),
    Late(Vf(Dec4(1146, 1078, "0.0", "10.0"))),
};

// ---- Page 5: 11-47, 11-48, 11-51, 11-54 to 11-56, 11-58 to 11-61 ----

constexpr const char* kForbidAllow[] = {"0: Запрещено", "1: Разрешено"};
constexpr const char* kCounterReset[] = {"0: Нет сброса", "1: Сброс счетчика"};
constexpr const char* kKeypadScope[] = {"0: Действует только при управлении с пульта (местном)",
                                        "1: Действует при любом способе управления"};
constexpr const char* kEnterKey[] = {"0: После изменения частоты требуется нажать кнопку ВВОД",
                                     "1: Нажатия кнопки ВВОД не требуется"};

// Both ranges come from one ClassRange, so the limits cannot drift apart: 400 fits the second
// class (380 to 420) and fails in the first (190 to 210). Only the case of neither class differs,
// and that is why Check is set again after Checked: the row write refuses, while OK lets the value
// through.
constexpr RowSpec Voltage1148() {
    const RowRange range =
        ClassRange(WholeRange("190", "210"), WholeRange("380", "420"), NeitherClass::Refuse);
    RowSpec row = Checked(IntRow(1148, 1072, 0, -1), range);
    return Vf(row.Check(ClassRange(range.a, range.b, NeitherClass::Unchecked))).Caption("190~210", 1019);
}

// No row is Late, so a running drive is no obstacle here. 11-59 is held to 0.00 to 2.50 by OK, but
// its row write uses the bounds of Range1159.
constexpr RowSpec kRows1105[] = {
    Vf(Dec4(1147, 1071, "0.0", "25.5")),
    Voltage1148(),
    Vf(ComboRow(1151, 1002, kForbidAllow)),
    ComboRow(1154, 1003, kCounterReset),
    ComboRow(1155, 1004, kKeypadScope),
    ComboRow(1156, 1005, kEnterKey),
    ComboRow(1158, 1006, kForbidAllow),
    Vf(Dec4(1159, 1073, "0.00", "2.50"))
        .Write(HookRange(page_hooks::Range1159))
        .Check(FixedRange(Range("0.00", "2.50")))
        .Fw(From(1.31f)),
    Vf(IntRow(1160, 1074, 1, 100)).Fw(From(1.31f)).Caption("1~100"),
    Vf(IntRow(1161, 1075, 0, 100)).Fw(From(1.31f)).Caption("0~100"),
};

// ---- Page 6: 11-62 to 11-71 ----

constexpr const char* kModes1162[] = {"0: Режим 1", "1: Режим 2", "2: Режим 3"};
constexpr const char* kOffOn1163[] = {"0: Отключена", "1: Включена"};
// With the row's own gate this gives three steps: under 1.31 nothing is written, from 1.31 the
// values 0 and 1, and from 1.421 also 2.
constexpr RowValueGate kGates1162[] = {
    {2, INT_MAX, FwUnder(1.421f), FwUnder(1.421f), kStrRangeOfVersion, "0~1", true},
};
// A mode gate lists the modes it allows, so an exclusion has to name all the others: mode 5 is
// left out here and mode 0 in kNotVf. A new mode number would have to be added to both by hand.
constexpr ModeGate kNotPmslv = Modes({0, 1, 2, 3, 4});
constexpr ModeGate kNotVf = Modes({1, 2, 3, 4, 5});

// 11-64 to 11-71 use V0From and so exist for variant 0 alone. 11-66 and 11-68 have equal bounds
// but differ in version (1.493 and 1.494) and in the excluded mode.
constexpr RowSpec kRows1106[] = {
    Vf(ComboRow(1162, 1002, kModes1162)).Fw(From(1.31f)).Gates(kGates1162),
    ComboRow(1163, 1003, kOffOn1163).Fw(From(1.404f)).Mode(kModeSlv),
    Vf(Dec4(1164, 1071, "0.1", "10.0")).Fw(V0From(1.494f)),
    Vf(Checked(IntRow(1165, 1072, 0, -1), HookRange(page_hooks::Range1165)))
        .Fw(V0From(1.494f))
        .Caption(nullptr, 1019),
    Dec4(1166, 1073, "6.00", "60.00").Fw(V0From(1.493f)).Mode(kNotPmslv),
    IntRow(1167, 1074, 0, 12000).Fw(V0From(1.494f)).Mode(kNotVf).Caption("0~12000"),
    Dec4(1168, 1075, "6.00", "60.00").Fw(V0From(1.494f)).Mode(kNotVf),
    Vf(Dec4(1169, 1076, "0.00", "200.00")).Fw(V0From(1.421f)),
    Vf(Dec4(1170, 1077, "0.01", "100.00")).Fw(V0From(1.421f)),
    Vf(IntRow(1171, 1078, 0, 30000)).Fw(V0From(1.421f)).Caption("0~30000"),
};

// ---- Page 7: 11-72, 11-73 ----

constexpr RowSpec kRows1107[] = {
    Vf(Dec4(1172, 1071, "0.01", "300.00")).Fw(From(1.51f)),
    Vf(Dec4(1173, 1072, "0.01", "300.00")).Fw(From(1.51f)),
};

// Every page of the group reads the control mode.
constexpr PageTable Page11(const char* name, int dialogId, int firstRow, std::span<const RowSpec> rows) {
    // The span only points at the row array. The tables at namespace scope last for the whole
    // program; an array local to a function would not.
    return ReadsControlMode(PageOf(name, dialogId, 11, firstRow, rows));
}

}  // namespace

const PageTable kPara11Page1 = Page11("CPara11Page1", 5808, 0, kRows1101);
const PageTable kPara11Page2 = Page11("CPara11Page2", 5809, 10, kRows1102);
const PageTable kPara11Page3 = Page11("CPara11Page3", 5810, 20, kRows1103);
const PageTable kPara11Page4 = ByNumber(Page11("CPara11Page4", 5811, 30, kRows1104));
const PageTable kPara11Page5 = ByNumber(Page11("CPara11Page5", 30725, 40, kRows1105));
const PageTable kPara11Page6 = ByNumber(Page11("CPara11Page6", 30730, 50, kRows1106));
// The row offset counts pages in tens, so it is 60 here although the first parameter is 11-72.
const PageTable kPara11Page7 = ByNumber(Page11("CPara11Page7", 30737, 60, kRows1107));

}  // namespace q730
