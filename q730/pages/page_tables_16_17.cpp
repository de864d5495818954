// The pages of group 16: the keypad and display settings (tab 1), the
// drive's calendar date, times of day and weekdays of its timer (tabs 2 to
// 4) and the run directions of its timed runs; and the pages of group 17,
// the motor data of the auto-tuning.
#include <optional>
#include <string>

#include "q730/pages/page_profile.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "shared/pages/para_page_core.h"

namespace q730 {

using namespace q730_rows;

namespace {

// ---- Lists ----

constexpr const char* kUnits1604[] = {"0: 不使用工程单位",
                                  "1: FPM",
                                  "2: CFM",
                                  "3: PSI",
                                  "4: GPH",
                                  "5: GPM",
                                  "6: IN",
                                  "7: FT",
                                  "8: /s",
                                  "9: /m",
                                  "10: /h",
                                  "11: °F",
                                  "12: inW",
                                  "13: HP",
                                  "14: m/s",
                                  "15: MPM",
                                  "16: CMM",
                                  "17: W",
                                  "18: KW",
                                  "19: m",
                                  "20: °C"};
constexpr const char* kCopyModes[] = {"0: 不进行参数复制", "1: 读取变频器参数,存至操作器  ",
                                      "2: 将操作器参数写入变频器  ", "3: 对比操作器和变频器参数"};
// Values 0 and 1 in list order, used by row 1608.
constexpr const char* kAllowRead[] = {"0: 不允许读取变频器参数,存至操作器",
                                      "1: 允许读取变频器参数,存至操作器"};
constexpr const char* kKeypadLoss[] = {"0: LCD 操作器断线时继续运转", "1: LCD 操作器断线时显示故障"};
constexpr const char* kShowHide[] = {"0: 隐藏", "1: 显示"};
constexpr const char* kOffOnInput[] = {"0: 无效", "1: 有效", "2: 依DI设定"};
// The texts begin at 1 but the items at 0. The offset in Weekday makes up the difference.
constexpr const char* kWeekdays[] = {"1:Mon", "2:Tue", "3:Wed", "4:Thu", "5:Fri", "6:Sat", "7:Sun"};
// The number is a sum of flags: P1 is 1, P2 is 2, P3 is 4, P4 is 8 and Offset is 16. Item 21 is 16
// + 4 + 1, hence "Off+P1+P3". All 32 combinations must stay in numeric order, because the index is
// the value.
constexpr const char* kPeriods[] = {"0: 无",
                                    "1: P1",
                                    "2: P2",
                                    "3: P1+P2",
                                    "4: P3",
                                    "5: P1+P3",
                                    "6: P2+P3",
                                    "7: P1+P2+P3",
                                    "8: P4",
                                    "9: P1+P4",
                                    "10: P2+P4",
                                    "11: P1+P2+P4",
                                    "12: P3+P4",
                                    "13: P1+P3+P4",
                                    "14: P2+P3+P4",
                                    "15: P1+P2+P3+P4",
                                    "16: Offset",
                                    "17: Off+P1",
                                    "18: Off+P2",
                                    "19: Off+P1+P2",
                                    "20: Off+P3",
                                    "21: Off+P1+P3",
                                    "22: Off+P2+P3",
                                    "23: Off+P1+P2+P3",
                                    "24: Off+P4",
                                    "25: Off+P1+P4",
                                    "26: Off+P2+P4",
                                    "27: Off+P1+P2+P4",
                                    "28: Off+P3+P4",
                                    "29: Off+P1+P3+P4",
                                    "30: Off+P2+P3+P4",
                                    "31: Off+P1+P2+P3+P4"};
// Not a sum of flags like kPeriods: 3 is counter 3 alone, and counters 1 and 2 together are 5.
constexpr const char* kCounters[] = {"0: 无",      "1: 计数器1", "2: 计数器2",
                                     "3: 计数器3", "4: 计数器4", "5: 计数器1+计数器2"};
constexpr const char* kDirections1637[] = {"0: 正转", "1: 反转"};
// Listed from run 4 down to run 1, to match the order of the controls in Directions.
constexpr const char* kRunCaptions[] = {"Run 4", "Run 3", "Run 2", "Run 1"};

// ---- Tab 1: 16-00 to 16-09 ----

// The display items of 16-00 to 16-02 that the drive's firmware knows.
RangeChoice RangeDisplayItem(const PageCall& call, bool) {
    // The facts are fetched on each call, so the range follows the drive at hand and not a value
    // fixed when the table was built.
    const PageFacts facts = call.Facts();
    // One step of a firmware table: below is an exclusive upper limit, high the largest item and
    // text the matching caption. Bands must be in rising order, because the first match wins.
    struct Band {
        float below;
        const char* high;
        const char* text;
    };
    // Firmware 1.29 gives 5 to 75. Exactly 1.30 is no longer below the first limit and gives 5 to
    // 76, and 1.33 gives 5 to 77. The last band takes the versions from 1.34 that lie below
    // kNoVersion.
    static constexpr Band kVariant0[] = {
        {1.30f, "75", "5~75"}, {1.32f, "76", "5~76"}, {1.34f, "77", "5~77"}, {kNoVersion, "79", "5~79"}};
    // Variant 1 has its own version numbers and only two steps: below 0.06 the limit is 77, from
    // 0.06 on it is 79.
    static constexpr Band kVariant1[] = {{0.06f, "77", "5~77"}, {kNoVersion, "79", "5~79"}};
    // Any variant other than 1 uses the first table. The explicit span on one side gives both
    // branches a common type, as the two arrays differ in length.
    const std::span<const Band> bands = facts.variant == 1 ? std::span<const Band>(kVariant1) : kVariant0;
    for (const Band& band : bands) {
        if (facts.firmware < band.below)
            return {RangeChoice::Kind::Check, WholeRange("5", band.high), kStrRangeOfVersion, band.text};
    }
    // Reached when the firmware is not below even kNoVersion. It gives the widest range, the same
    // as the typed check in DisplayItem.
    return {RangeChoice::Kind::Check, WholeRange("5", "79"), kStrRangeOfVersion, "5~79"};
}

constexpr RowSpec DisplayItem(int code, int control, int captionId) {
    // The bounds 0 and -1 contain no value, so the limits come from elsewhere: Check holds typing
    // to 5 to 79, and the hook narrows that for the drive when the row is written. An entry of 78
    // can thus pass the check and still be refused on firmware 1.33.
    RowSpec row = IntRow(code, control, 0, -1)
                      .Filter(FilterKind::Integer)
                      .Check(FixedRange(WholeRange("5", "79")))
                      .Write(HookRange(RangeDisplayItem))
                      .Caption("5~79", captionId);
    // Ties the caption to the range of the write hook, so the "5~79" above is not the last word
    // for older firmware.
    row.captionFromWrite = true;
    return row;
}

// Engineering units 21 to 23 need firmware 1.18 and 1.31 on variant 0 drives.
constexpr RowValueGate kUnitGates[] = {
    {21, 21, FwUnder(1.18f), kNoVersionAtAll, kStrValueRetained},
    {22, 23, FwUnder(1.31f), kNoVersionAtAll, kStrValueRetained},
};
// 16-06 exists only on older firmware.
constexpr FirmwareGate kGate1606{FwUnder(1.35f), FwUnder(0.06f), kStrRetained};

// The display items are the only rows here with a caption control of their own, 1019 to 1021,
// since their captions depend on the firmware.
constexpr RowSpec kRows1601[] = {
    DisplayItem(1600, 1071, 1019),
    DisplayItem(1601, 1072, 1020),
    DisplayItem(1602, 1073, 1021),
    Late(IntRow(1603, 1074, 0, 39999)).Caption("0~39999"),
    Late(ComboRow(1604, 1002, kUnits1604)).Gates(kUnitGates),
    IntRow(1605, 1075, 0, 7).Caption("0~7"),
    IntRow(1606, 1076, 0, 120).Fw(kGate1606).Caption("0~120"),
    Late(ComboRow(1607, 1003, kCopyModes)),
    Late(ComboRow(1608, 1004, kAllowRead)),
    ComboRow(1609, 1005, kKeypadLoss),
};

// ---- Tabs 2 to 4: 16-10 to 16-37 ----

constexpr RowSpec Time(int code, int hour, int minute) {
    // One row with two controls, the hour first and the minute second. Row 1612 adds Run to the
    // result, as it sets the clock itself and not a timer.
    return Late(ClockRow(code, ControlKind::Time, {hour, minute})).Caption("00:00~23:59");
}
// A weekday list: item k is day k + 1 (1 Monday to 7 Sunday).
constexpr RowSpec Weekday(int code, int control) {
    RowSpec row = Late(ComboRow(code, control, kWeekdays));
    // The stepped form turns an item into a value, here with offset 1: a stored 7 selects item 6,
    // "7:Sun". Without the offset a stored 1 would show "2:Tue".
    row.form = TextForm::Stepped;
    row.offset = 1;
    return row;
}

// The date takes three controls and each time two, so the ids are used up faster than the rows:
// 1618 has 1080 for its hour and continues with 1033 for its minute.
constexpr RowSpec kRows1602[] = {
    Late(ComboRow(1610, 1002, kShowHide)),
    // The clock itself may be set while the drive runs.
    ClockRow(1611, ControlKind::Date, {1071, 1072, 1073}).Caption("12.01.01~99.12.31"),
    Time(1612, 1074, 1075).Run(Running::Allowed),
    Late(ComboRow(1613, 1003, kOffOnInput)),
    Time(1614, 1076, 1077),
    Time(1615, 1078, 1079),
    Weekday(1616, 1004),
    Weekday(1617, 1005),
    Time(1618, 1080, 1033),
    Time(1619, 1034, 1035),
};

// Two weekdays and then two times, repeated; the last pair of weekdays ends the page.
constexpr RowSpec kRows1603[] = {
    Weekday(1620, 1002), Weekday(1621, 1003), Time(1622, 1071, 1072), Time(1623, 1073, 1074),
    Weekday(1624, 1004), Weekday(1625, 1005), Time(1626, 1075, 1076), Time(1627, 1077, 1078),
    Weekday(1628, 1006), Weekday(1629, 1007),
};

constexpr RowSpec Directions() {
    // Four lists of 0 or 1 that together form the one value of 16-37.
    RowSpec row = Late(DigitsRow(1637, {1009, 1023, 1024, 1025}, kDirections1637, 0));
    // Captions go with the controls by position: 1009 is "Run 4" and 1025 is "Run 1". Both lists
    // need four entries.
    row.digitCaptions = kRunCaptions;
    return row;
}

// Rows 1632 to 1635 share the one list of period combinations, so a change to kPeriods reaches all
// four.
constexpr RowSpec kRows1604[] = {
    Late(ComboRow(1630, 1002, kOffOnInput)), Time(1631, 1071, 1072),
    Late(ComboRow(1632, 1003, kPeriods)),    Late(ComboRow(1633, 1004, kPeriods)),
    Late(ComboRow(1634, 1005, kPeriods)),    Late(ComboRow(1635, 1006, kPeriods)),
    Late(ComboRow(1636, 1007, kCounters)),   Directions(),
};

}  // namespace

// The only page of this group that keeps the firmware read, because the ranges of 1600 to 1602 and
// the gates of 1604 and 1606 depend on the version. A gated row added to another page would need
// the read there too.
constexpr PageTable kPara16Page1 = PageOf("CPara16Page1", 5838, 16, 0, kRows1601);
constexpr PageTable kPara16Page2 = NoFirmwareRead(PageOf("CPara16Page2", 5839, 16, 10, kRows1602));
constexpr PageTable kPara16Page3 = NoFirmwareRead(PageOf("CPara16Page3", 5840, 16, 20, kRows1603));
constexpr PageTable kPara16Page4 = NoFirmwareRead(PageOf("CPara16Page4", 5841, 16, 30, kRows1604));

// ---- Group 17: motor auto-tuning ----

namespace {

constexpr const char* kTuningModes[] = {"0: 旋转自动调节", "1: 静止自动调节", "2: 定子电阻量测", "3: 保留",
                                        "4: 循环调节"};
// The text is the value itself but the index is not: "8" is item 3. Poles1706 converts between
// them.
constexpr const char* kPoles1706[] = {"2", "4", "6", "8", "10", "12", "14", "16"};
constexpr const char* kTuningErrors[] = {
    "0: 无错误",       "1: 马达数据错误", "2: 定子电阻调校错误", "3: 漏感调校错误", "4: 转子电阻调校错误",
    "5: 互感调校错误", "6: DT 错误",      "7: 编码错误",         "8: 马达加速错误", "9: 警告"};
constexpr const char* kTuningControl[] = {"0:VF", "1:SLV"};

// The row write takes the low class's bounds for models 1 to 18 and the
// high class's for every other model.
RangeChoice ByModel(const PageCall& call, RangeSpec low, RangeSpec high) {
    // Class 0 alone counts as low; any other result takes the high bounds. The 0 and nullptr
    // supply no message or caption text, unlike the version-dependent ranges.
    const bool lowClass = VoltageClassOf(call.Facts().modelCode) == 0;
    return {RangeChoice::Kind::Check, lowClass ? low : high, 0, nullptr};
}
RangeChoice RangeMotorVoltage(const PageCall& call, bool) {
    // A motor voltage of 300.0 is accepted for the high class and refused for the low one.
    return ByModel(call, Range("50.0", "240.0"), Range("100.0", "480.0"));
}
RangeChoice RangeNoLoadVoltage(const PageCall& call, bool) {
    // The no-load voltage is a whole number, hence WholeRange and bounds without a decimal.
    return ByModel(call, WholeRange("50", "240"), WholeRange("100", "480"));
}
// The rated frequency goes down to 4.8 Hz from firmware 1.493 on variant 0 drives.
RangeChoice RangeRatedFrequency(const PageCall& call, bool) {
    const PageFacts facts = call.Facts();
    // Both conditions are needed: a variant 1 drive gets the lower limit of 10.0 whatever its
    // firmware. On variant 0, 6.0 Hz is accepted from 1.493 on and refused before.
    if (facts.variant == 0 && facts.firmware >= 1.493f)
        return {RangeChoice::Kind::Check, Range("4.8", "400.0"), kStrRangeOfVersion, "4.8~400.0"};
    return {RangeChoice::Kind::Check, Range("10.0", "400.0"), kStrRangeOfVersion, "10.0~400.0"};
}

// Tuning modes 5 and 6 need firmware 1.404 (variant 0) or 0.822 (variant 1);
// 10 to 16 poles need firmware 1.3 on variant 0 drives.
constexpr RowValueGate kModeGates1700[] = {{5, 6, FwUnder(1.404f), FwUnder(0.822f), kStrValueRetained}};
// The limits are stored values, not item indexes; 10 poles is item 4. In a value gate the version
// test names the firmware that refuses the value, so kNoVersionAtAll means variant 1 never refuses
// it.
constexpr RowValueGate kPoleGates[] = {{10, 16, FwUnder(1.3f), kNoVersionAtAll, kStrValueRetained}};

constexpr RowSpec Motor(RowSpec row) {
    // Used by the motor rows that are open in both control modes. Row 1709 sets kModeSlv itself
    // and so does not come through here.
    return Late(row).Mode(kModeVfSlv);
}

// The bounds are needed twice, once for typing through Check and once for the button through the
// write hook. The low and high arguments must match the ones inside the hook. The paths differ for
// a model in neither class: typing is not checked, while the hook applies the high bounds.
constexpr RowSpec ClassRow(RowSpec row, RangeHook write, RangeSpec low, RangeSpec high, int captionId) {
    row = row.Write(HookRange(write))
              .Check(ClassRange(low, high, NeitherClass::Unchecked))
              .Caption(nullptr, captionId);
    row.captionFromWrite = true;
    return row;
}

constexpr RowSpec TuningSpeed() {
    // The row's own bounds are the widest case, 4.8 to 400.0. The hook raises the lower one to
    // 10.0 where the firmware requires it.
    RowSpec row = Motor(Decimal(1704, 1074, "4.8", "400.0", 4)).Write(HookRange(RangeRatedFrequency));
    // Sets the same flag as ClassRow does, but inside the chain. No fixed caption text is given,
    // since the lower limit varies.
    return row.Caption(nullptr, 1021).With(&RowSpec::captionFromWrite, true);
}

constexpr RowSpec Poles1706() {
    RowSpec row = Motor(ComboRow(1706, 1003, kPoles1706)).Gates(kPoleGates);
    // An item k stands for 2k + 2 poles: item 0 is 2, item 3 is 8 and item 7 is 16. Step and
    // offset must agree with the texts in kPoles1706.
    row.form = TextForm::Stepped;
    row.step = 2;
    row.offset = 2;
    return row;
}

// Row 1703 starts with 50.0 to 480.0, the floor of the low class and the ceiling of the high one,
// and ClassRow then narrows it by model. There is no row 1707.
constexpr RowSpec kRows1701[] = {
    Motor(ComboRow(1700, 1002, kTuningModes)).Gates(kModeGates1700),
    Motor(Decimal(1701, 1071, "0.00", "600.00", 4)),
    Motor(Decimal(1702, 1072, "0.1", "1200.0", 4)),
    ClassRow(Motor(Decimal(1703, 1073, "50.0", "480.0", 4)), RangeMotorVoltage, Range("50.0", "240.0"),
             Range("100.0", "480.0"), 1019),
    TuningSpeed().Check(FixedRange(Range("4.8", "400.0"))),
    Motor(IntRow(1705, 1075, 0, 24000)).Caption("0~24000"),
    Poles1706(),
    ClassRow(Motor(IntRow(1708, 1076, 0, -1)).Filter(FilterKind::Integer), RangeNoLoadVoltage,
             WholeRange("50", "240"), WholeRange("100", "480"), 1020),
    Late(Decimal(1709, 1077, "0.01", "600.00", 4)).Mode(kModeSlv),
    // Starting a tuning run is no value to keep: the row is never written.
    ComboRow(1710, 1004, kOffOn).Answer(ReadOnlyAt::BeforeLinkTest, kStrNotWrittenHere),
};

// 17-12 and 17-13 exist above firmware 1.13, 17-14 from 1.404 on variant 0 drives.
constexpr FirmwareGate kAbove113{FwOver(1.13f), kAnyVersion, kStrRetained};
// In a row gate the test names the firmware that has the row, the reverse of a value gate. Here
// kNoVersionAtAll therefore means that variant 1 drives do not have 17-14.
constexpr FirmwareGate kFrom1404{FwFrom(1.404f), kNoVersionAtAll, kStrRetained};

// The tuning error is displayed only. 1712 and 1713 need the SLV mode, while 1714 accepts both
// modes.
constexpr RowSpec kRows1702[] = {
    ComboRow(1711, 1002, kTuningErrors).DisplayOnly(kStrNotWrittenHere),
    Late(Decimal(1712, 1071, "0.1", "15.0", 4)).Fw(kAbove113).Mode(kModeSlv),
    Late(Decimal(1713, 1072, "0.10", "20.00", 4)).Fw(kAbove113).Mode(kModeSlv),
    Late(ComboRow(1714, 1003, kTuningControl)).Fw(kFrom1404).Mode(kModeVfSlv),
};

}  // namespace

// Rows on both pages are limited by Mode, so the pages have to read the drive's control mode. The
// firmware read stays on as well, because the gates and the frequency range need the version.
constexpr PageTable kPara17Page1 = ReadsControlMode(PageOf("CPara17Page1", 5824, 17, 0, kRows1701));
constexpr PageTable kPara17Page2 = ReadsControlMode(PageOf("CPara17Page2", 5825, 17, 10, kRows1702));

}  // namespace q730
