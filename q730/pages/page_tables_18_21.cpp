// The pages of group 18 (slip compensation), group 20 (speed control) and
// group 21 (torque limits). Every row write reads the drive's control mode
// and is refused in the modes whose control does not use the parameter.
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"

namespace q730 {

using namespace q730_rows;

namespace {

// Decimal rows of these groups are sent with an epsilon of 0.0001.
constexpr RowSpec Dec(int code, int control, const char* low, const char* high) {
    return Decimal(code, control, low, high, 4);
}

// A signed decimal edit whose minus sign may only lead.
constexpr RowSpec SignedDec(int code, int control, const char* low, const char* high) {
    RowSpec row = Dec(code, control, low, high).Minus(MinusRule::Leading);
    row.send = SendForm::Signed;
    return row;
}

// A signed whole number of min..max: typed with an optional leading minus,
// committed as "%d", sent in two's complement, not range-checked by the press.
constexpr RowSpec SignedWhole(int code, int control, int min, int max, const char* caption) {
    RowSpec row;
    row.code = code;
    row.kind = ControlKind::Edit;
    row.controls = {control};
    row.form = TextForm::Integer;
    row.filter = FilterKind::IntegerRange;
    row.exchangeMin = min;
    row.exchangeMax = max;
    row.send = SendForm::Signed;
    return row.Caption(caption);
}


inline constexpr ModeGate kModeSlvPm = Modes({2, 5});

// ---- Group 18: 18-00 to 18-06 ----

constexpr RowSpec kRows1801[] = {
    Dec(1800, 1071, "0.00", "2.50").Mode(kModeVfSlv),
    SignedDec(1801, 1072, "-1.00", "1.00").Mode(kModeVfSlv),
    Late(IntRow(1802, 1073, 0, 250)).Mode(kModeVf).Caption("0~250"),
    Late(Dec(1803, 1074, "0.0", "10.0")).Mode(kModeVf),
    Late(ComboRow(1804, 1002, kOffOn)).Mode(kModeVf),
    Late(IntRow(1805, 1075, 0, 1000)).Mode(kModeSlv).Caption("0~1000"),
    Late(Dec(1806, 1076, "0.00", "2.00")).Mode(kModeSlv),
};

// ---- Group 20, page 1: 20-00 to 20-04, 20-07 to 20-11 ----

// 20-08 is used under PMSLV from firmware 1.51 on.
constexpr ModeGate kMode2008 = kModeSlv.AlsoFrom({5}, FwFrom(1.51f), FwFrom(1.51f));

constexpr RowSpec kRows2001[] = {
    Dec(2000, 1071, "0.00", "250.00").Mode(kModeSlvPm),
    Dec(2001, 1072, "0.001", "10.000").Mode(kModeSlvPm),
    Dec(2002, 1073, "0.00", "250.00").Mode(kModeSlvPm),
    Dec(2003, 1074, "0.001", "10.000").Mode(kModeSlvPm),
    Late(IntRow(2004, 1075, 0, 300)).Mode(kModeSlvPm).Caption("0~300"),
    Late(ComboRow(2007, 1002, kOffOn)).Mode(kModeSlv),
    Late(Dec(2008, 1076, "0.000", "0.500")).Mode(kMode2008),
    Dec(2009, 1077, "0.00", "2.55").Mode(kModeSlv),
    Dec(2010, 1078, "0.01", "10.00").Mode(kModeSlv),
    Dec(2011, 1079, "0.00", "2.55").Mode(kModeSlv),
};

// ---- Group 20, page 2: 20-12 to 20-18, 20-33 to 20-35 ----

// 20-15 and 20-16 are used under PMSLV from firmware 1.404 (variant 0) or 0.822 (variant 1) on.
constexpr ModeGate kMode2015 = kModeSlv.AlsoFrom({5}, FwFrom(1.404f), FwFrom(0.822f));
// 20-33 to 20-35 exist on variant 0 drives from firmware 1.31 on.

constexpr RowSpec kRows2002[] = {
    Dec(2012, 1071, "0.01", "10.00").Mode(kModeSlv),
    Late(IntRow(2013, 1072, 1, 1000)).Mode(kModeSlv).Caption("1~1000"),
    Late(IntRow(2014, 1073, 1, 1000)).Filter(FilterKind::IntegerRange).Mode(kModeSlv).Caption("1~1000"),
    Late(Dec(2015, 1074, "0.0", "400.0")).Mode(kMode2015),
    Late(Dec(2016, 1075, "0.0", "400.0")).Mode(kMode2015),
    Dec(2017, 1076, "0.00", "2.50").Mode(kModeSlv),
    SignedWhole(2018, 1077, -10, 10, "-10~10").Mode(kModeSlv),
    Late(Dec(2033, 1078, "0.1", "5.0")).Fw(kFrom131).Mode(kModeSlvPm),
    Late(IntRow(2034, 1079, 0, 25600)).Fw(kFrom131).Mode(kModeSlvPm).Caption("0~25600"),
    Late(IntRow(2035, 1080, 0, 30000)).Fw(kFrom131).Mode(kModeSlv).Caption("0~30000"),
};

// ---- Group 21: 21-05 to 21-08 ----

constexpr RowSpec Torque(int code, int control) {
    return Late(IntRow(code, control, 0, 160)).Mode(kModeSlvPm).Caption("0~160");
}
constexpr RowSpec kRows2101[] = {Torque(2105, 1071), Torque(2106, 1072), Torque(2107, 1073),
                                 Torque(2108, 1074)};

// A page of a group above 19, whose place in the document is one less than its number.
constexpr PageTable Above19(const char* name, int dialogId, int group, int firstRow,
                            std::span<const RowSpec> rows) {
    PageTable page = PageOf(name, dialogId, group, firstRow, rows);
    page.groupIndex = group - 1;
    return page;
}

}  // namespace

constexpr PageTable kPara18Page1 =
    NoFirmwareRead(ReadsControlMode(PageOf("CPara18Page1", 5826, 18, 0, kRows1801)));
constexpr PageTable kPara20Page1 = ReadsControlMode(Above19("CPara20Page1", 5827, 20, 0, kRows2001));
constexpr PageTable kPara20Page2 = ReadsControlMode(Above19("CPara20Page2", 5828, 20, 10, kRows2002));
constexpr PageTable kPara21Page1 =
    NoFirmwareRead(ReadsControlMode(Above19("CPara21Page1", 5829, 21, 0, kRows2101)));

}  // namespace q730
