// The pages of group 01 (V/F curve) and group 02 (motor).
#include "q730/pages/page_hooks.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"

namespace q730 {

using namespace q730_rows;

namespace {

// ---- Group 01, page 1: 01-00, 01-02 to 01-10 ----

constexpr RangeSpec kVoltageLow = Range("0.0", "255.0");
constexpr RangeSpec kVoltageHigh = Range("0.0", "510.0");

// Set field by field as a hex row without a write or check range: the hex filter and the
// two-character limit bound the typed text, so FF, or 255, is the largest that fits. The step
// itself is left to Step0100.
constexpr RowSpec Curve0100() {
    RowSpec row;
    row.code = 100;
    row.kind = ControlKind::HexEdit;
    row.controls = {1071};
    row.form = TextForm::Hex;
    row.filter = FilterKind::Hex;
    row.send = SendForm::Hex;
    row.textLimit = 2;
    return row.Hooks({.step = page_hooks::Step0100}).Caption("0~FF");
}

// For 01-02 the later Write replaces only the range of the row write, which Range0102 then
// chooses; OK still checks 4.8 to 400.0. 01-02 and 01-08 have no Mode, so they are not held to
// V/F. Each voltage row has its own caption control, because its range follows the voltage class.
constexpr RowSpec kRows0101[] = {
    Late(Curve0100()).Mode(kModeVf),
    Late(Decimal(102, 1072, "4.8", "400.0")).Write(HookRange(page_hooks::Range0102)).Caption("40.0~400.0"),
    Late(ClassDecimal(103, 1073, Range("0.1", "255.0"), Range("0.2", "510.0"), 1019)).Mode(kModeVf),
    Late(Decimal(104, 1074, "0.0", "400.0")).Mode(kModeVf),
    Late(ClassDecimal(105, 1075, kVoltageLow, kVoltageHigh, 1020)).Mode(kModeVf),
    Late(Decimal(106, 1076, "0.0", "400.0")).Mode(kModeVf),
    Late(ClassDecimal(107, 1077, kVoltageLow, kVoltageHigh, 1021)).Mode(kModeVf),
    Late(Decimal(108, 1078, "0.0", "400.0")),
    Late(ClassDecimal(109, 1079, kVoltageLow, kVoltageHigh, 1022)).Mode(kModeVf),
    Late(Decimal(110, 1080, "0.0", "2.0")).Mode(kModeVf),
};

// ---- Group 01, page 2: 01-11 to 01-15 ----

constexpr const char* kVfModes[] = {"0:模式0", "1:模式1"};

constexpr RowSpec kRows0102[] = {
    Late(ComboRow(111, 1002, kVfModes)).Fw({FwFrom(1.404f), FwFrom(0.822f), kStrRetained}),
    Late(Decimal(112, 1071, "4.8", "400.0"))
        .Write(HookRange(page_hooks::Range0112))
        .Hooks({.afterChecks = page_hooks::NeedUserCurve})
        .Caption("10.0~400.0"),
    Late(ClassDecimal(113, 1072, kVoltageLow, kVoltageHigh, 1019))
        .Mode(kModeVf)
        .Hooks({.afterChecks = page_hooks::NeedUserCurve}),
    Late(ClassDecimal(114, 1073, Range("155.0", "255.0"), Range("310.0", "510.0"), 1020)),
    Late(IntRow(115, 1074, 0, 10000))
        .Write(FixedRange(WholeRange("0", "10000")))
        .Mode(kModeVf)
        .Caption("1~10000"),
};

// ---- Group 02, page 1: 02-00, 02-01, 02-03 to 02-07, 02-09 to 02-11 ----

constexpr RowValueGate kGates0207[] = {{10, 16, FwUnder(1.3f), kNoVersionAtAll, kStrValueRetained}};
// From firmware 1.404 (0.824 on variant 1) 02-10 and 02-11 take 1 to 100.
constexpr RowValueGate kGatesCore[] = {
    {0, 0, FwFrom(1.404f), FwFrom(0.824f), kStrRangeOfVersion, "1~100", true}};

// The flag goes on both class ranges, for the row write and for OK. Leaving one out would have the
// same value judged differently by the two checks or by the two voltage classes.
constexpr RowSpec RatedVoltage() {
    RowSpec row = ClassDecimal(204, 1074, Range("50.0", "240.0"), Range("100.0", "480.0"), 1019);
    row.write.a.single = row.write.b.single = true;
    row.check.a.single = row.check.b.single = true;
    return row;
}

// The value is the list position times step plus offset: position 0 gives 2 and position 3 gives 3
// * 2 + 2 = 8, in line with the texts of kPoles. A change to the list has to keep this even
// spacing.
constexpr RowSpec Poles() {
    RowSpec row = ComboRow(207, 1002, kPoles);
    row.form = TextForm::Stepped;
    row.step = 2;
    row.offset = 2;
    return row.Gates(kGates0207);
}

// 02-09 replaces both of its ranges with Range0209, so the 0.01 to 600.00 given to Decimal no
// longer bounds the row write or OK. 02-10 is the one row here outside Late, so unlike 02-11 it is
// given no running refusal.
constexpr RowSpec kRows0201[] = {
    Late(Decimal(200, 1071, "0.01", "600.00")).Mode(kModeVf),
    Late(Decimal(201, 1072, "0.1", "999.9"))
        .Check(FixedRange({"0.1", "999.9", 6, 4}))
        .Mode(Modes({0, 2}, kStrNotInPmslv)),
    Late(IntRow(203, 1073, 0, 60000)).Mode(kModeVfSlv).Caption("0~60000"),
    Late(RatedVoltage()).Mode(kModeVfSlv),
    Late(Decimal(205, 1075, "0.01", "600.00")).Mode(kModeVfSlv),
    Late(Decimal(206, 1076, "4.8", "400.0"))
        .Write(HookRange(page_hooks::Range0206))
        .Mode(kModeVfSlv)
        .Caption("0.0~400.0"),
    Late(Poles()).Mode(kModeVfSlv),
    Late(Decimal(209, 1077, "0.01", "600.00"))
        .Write(HookRange(page_hooks::Range0209))
        .Check(HookRange(page_hooks::Range0209))
        .Hooks({.convert = page_hooks::Convert0209, .commitText = page_hooks::Commit0209})
        .Mode(kModeSlv)
        .Caption("10.0~100.0"),
    IntRow(210, 1078, 0, 100).Mode(kModeSlv).Gates(kGatesCore).Caption("0~100"),
    Late(IntRow(211, 1079, 0, 100)).Mode(kModeSlv).Gates(kGatesCore).Caption("0~100"),
};

// ---- Group 02, page 2: 02-12, 02-13, 02-15 to 02-19, 02-33, 02-34 ----

// Refused from firmware 1.404 (0.824 on variant 1).
constexpr FirmwareGate kGateA{FwUnder(1.404f), FwUnder(0.824f), kStrRetained};
// Refused up to firmware 1.13 on variant 0.
constexpr FirmwareGate kGateB{FwOver(1.13f), kAnyVersion, kStrRetained};

// The bounds 0 and -1 leave the exchange without a limit, so the one range passed in governs both
// the row write and OK. A caller can give a fixed range or one that follows the voltage class.
// Unlike Bounded, it adds no running rule.
constexpr RowSpec WholeRow(int code, int control, RowRange range) {
    return IntRow(code, control, 0, -1).Filter(FilterKind::Integer).Write(range).Check(range);
}

// A project of neither voltage class gets 50 to 240 for 02-19, whereas a ClassDecimal row refuses
// the write. The two firmware gates overlap: on variant 0, firmware 1.2 opens 02-16 to 02-18 as
// well as 02-33 and 02-34, while 1.404 keeps only the last two of these open.
constexpr RowSpec kRows0202[] = {
    Late(WholeRow(212, 1071, FixedRange(WholeRange("80", "300")))).Mode(kModeSlv),
    Late(Decimal(213, 1072, "0.0", "15.0")).Mode(kModeVf),
    Late(Decimal(215, 1073, "0.001", "60.000", 4)).Mode(Modes({0, 2}, kStrNotInPmslv)),
    Late(Decimal(216, 1074, "0.001", "60.000", 4)).Fw(kGateA).Mode(kModeSlv),
    Late(Decimal(217, 1075, "0.01", "200.00")).Fw(kGateA).Mode(kModeSlv),
    Late(Decimal(218, 1076, "0.1", "6553.5")).Fw(kGateA).Mode(kModeSlv),
    Late(WholeRow(219, 1077,
                  ClassRange(WholeRange("50", "240"), WholeRange("100", "480"), NeitherClass::UseLow)))
        .Mode(kModeSlv)
        .Caption("50~240", 1019),
    Late(Decimal(233, 1078, "0.1", "15.0")).Fw(kGateB).Mode(kModeSlv),
    Late(Decimal(234, 1079, "0.10", "20.00", 4)).Fw(kGateB).Mode(kModeSlv),
};

}  // namespace

// The Mode gates of the rows depend on the drive's present control mode, so a page with such rows
// has to read it at each row write. Both pages of group 01 also read register 0x0100 after it.
constexpr PageTable kPara01Page1 = ReadsControlMode(PageOf("CPara01Page1", 5780, 1, 0, kRows0101), 0x0100);
constexpr PageTable kPara01Page2 = ReadsControlMode(PageOf("CPara01Page2", 5781, 1, 10, kRows0102), 0x0100);
// No second register is read here: extraRead keeps its default of -1.
constexpr PageTable kPara02Page1 = ReadsControlMode(PageOf("CPara02Page1", 5782, 2, 0, kRows0201));
constexpr PageTable kPara02Page2 = ReadsControlMode(PageOf("CPara02Page2", 5783, 2, 10, kRows0202));

}  // namespace q730
