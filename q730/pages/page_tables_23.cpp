// The pages of group 23, the pump and HVAC application: pages 1 to 4
// (23-00 to 23-43). Several values are a pressure with two decimals or a
// whole percentage, as the 23-20 list on the third page chooses. While the
// dialog is open the pages follow that list as it stands: every 100 ms their
// captions and percentage texts take the form it chooses; the drive state
// takes the choice only when the dialog's OK commits it (or a row write of
// 23-20 succeeds), so a cancelled dialog leaves the transfers' scaling alone.
#include <algorithm>
#include <optional>
#include <string>

#include "q730/link/drive_session.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "shared/base/param_codes.h"
#include "shared/pages/para_page_core.h"
#include "shared/pages/row_values.h"

namespace q730 {

using namespace q730_rows;

namespace {

using Kind = RangeChoice::Kind;

RangeChoice Check(RangeSpec spec, int message = 0, const char* rangeText = nullptr) {
    return {Kind::Check, spec, message, rangeText};
}

// A value shown as a pressure (the first range) or a whole percentage (the
// second); the row press sends the percentage as it stands only from
// firmware 1.503, and for some rows only on model variant 0 drives.
struct PercentRow {
    int code;
    RangeSpec pressure;
    RangeSpec percent;
    bool integerNeedsV0;
};

constexpr PercentRow kPercentRows[] = {
    {2309, Range("0.01", "650.00"), WholeRange("1", "100"), false},
    {2312, Range("0.00", "650.00"), WholeRange("0", "100"), false},
    {2315, Range("0.00", "650.00"), WholeRange("0", "100"), false},
    {2324, Range("0.00", "65.00"), WholeRange("0", "10"), false},
    {2334, Range("0.01", "650.00"), WholeRange("1", "100"), false},
    {2338, Range("0.01", "65.00"), WholeRange("1", "10"), true},
    {2339, Range("0.01", "650.00"), WholeRange("1", "100"), true},
};

constexpr const PercentRow* PercentRowOf(int code) {
    for (const PercentRow& row : kPercentRows) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

// The register value of a frequency row: by the drive's 01-02 from firmware
// 1.421 on (one decimal above 300.0 Hz), else hundredths.
std::optional<int64_t> ConvertFrequency(const PageCall& call, const std::string& text) {
    const PageFacts facts = call.Facts();
    const bool tenths = facts.firmware >= 1.421f && facts.p0102 > 3000;
    return FrequencyRegisterValue(text, tenths ? 1 : 2, 4);
}

// The row's text within `range`, kept with `decimals`; else the range's refusal.
bool CheckAndKeep(RowCall& call, const RangeChoice& range, int decimals) {
    const std::string typed = call.page.Values().Text(call.spec->Control());
    if (TestRange(typed, range.spec) != RangeResult::Inside)
        return call.RefuseRange(range.message, range.rangeText);
    return call.Keep(FormatNumberText(typed, decimals));
}

// 23-10, 23-22 and 23-28: the frequency range of the high-frequency flag once
// the drive's 01-02 is read again (from 1.421, 23-28 from 1.5); older drives
// take hundredths up to 180.00 (23-28: 200.00, named as this version's range).
bool CheckStepFrequency(RowCall& call) {
    const bool is2328 = call.spec->code == 2328;
    if (call.Facts().firmware < (is2328 ? 1.5f : 1.421f)) {
        if (is2328)
            return CheckAndKeep(call, Check(Range("0.00", "200.00"), kStrRangeOfVersion, "0.00~200.00"), 2);
        return CheckAndKeep(call, Check(Range("0.00", "180.00")), 2);
    }
    if (!call.page.Refresh0102(call.station)) return false;
    const bool high = call.Facts().highFrequency != 0;
    return CheckAndKeep(call, Check(high ? Range("0.0", "400.0") : Range("0.00", "300.00")), high ? 1 : 2);
}

// 23-02 and 23-03 take at most 25.50 below firmware 1.32.
RangeChoice Range2302(const PageCall& call, bool) {
    if (call.Facts().firmware < 1.32f) return Check(Range("0.10", "25.50"), kStrRangeOfVersion, "0.10~25.50");
    return Check(Range("0.10", "650.00"));
}

}  // namespace

namespace page_hooks {

bool PercentMode(const PageCall& call) {
    const std::optional<std::string> text = call.page.LiveText(2320);
    if (text && !text->empty()) return AtoiLike(*text) != 0;
    return call.drive.Setting(kSetting2320) != 0;
}

}  // namespace page_hooks

namespace {

using page_hooks::PercentMode;

template <int Code>
RangeChoice CheckPercent(const PageCall& call, bool) {
    const PercentRow& row = *PercentRowOf(Code);
    return Check(PercentMode(call) ? row.percent : row.pressure);
}

bool IntegerForm(const PageCall& call, const PercentRow& row) {
    const PageFacts facts = call.Facts();
    return PercentMode(call) && facts.firmware >= 1.503f && (!row.integerNeedsV0 || facts.variant == 0);
}

// The pressure range of a row press, by firmware and model variant.
RangeChoice PressureWrite(const PageCall& call, const PercentRow& row) {
    const PageFacts facts = call.Facts();
    if (row.code == 2309 && facts.firmware < 1.41f)
        return Check(Range("0.10", "650.00"), kStrRangeOfVersion, "0.10~650.00");
    if (row.code == 2339 && (facts.variant != 0 || facts.firmware < 1.503f))
        return Check(Range("0.01", "65.00"));
    return Check(row.pressure);
}

// A percentage row's press: the whole percentage as typed (the edit keeps
// its text), else the pressure with two decimals.
bool StepPercent(RowCall& call) {
    const PercentRow& row = *PercentRowOf(call.spec->code);
    if (!IntegerForm(call, row)) return CheckAndKeep(call, PressureWrite(call, row), 2);
    const std::string whole = FormatWholeText(call.page.Values().Text(call.spec->Control()));
    if (TestRange(whole, row.percent) != RangeResult::Inside) return call.RefuseRange(0);
    call.value = AtoiLike(whole);
    call.sent = call.wire = whole;
    return true;
}

std::string PercentText(const PageCall& call, const std::string& text) {
    return PercentMode(call) ? FormatWholeText(text) : FormatNumberText(text, 2);
}

std::optional<std::string> CommitPercent(const PageCall& call, int row) {
    return PercentText(call, call.page.Values().Text(call.page.Row(row).Control()));
}

int DecimalsPercent(const PageCall& call) {
    return PercentMode(call) ? 0 : 2;
}

FilterKind FilterPercent(const PageCall& call) {
    return PercentMode(call) ? FilterKind::IntegerText : FilterKind::Decimal;
}

// In percentage mode the texts become whole numbers within their percentage ranges.
void TickPercent(PageCall& call) {
    if (!PercentMode(call)) return;
    for (int index = 0; index < call.page.RowCount(); ++index) {
        const RowSpec& spec = call.page.Row(index);
        const PercentRow* row = PercentRowOf(spec.code);
        if (!row) continue;
        const int value = std::clamp(AtoiLike(call.page.Values().Text(spec.Control())),
                                     AtoiLike(row->percent.low), AtoiLike(row->percent.high));
        call.page.Values().SetText(spec.Control(), std::to_string(value));
    }
}

// A successful write of 23-20 is what the drive holds now.
void Store2320(RowCall& call, int64_t value) {
    call.drive.SetSetting(kSetting2320, static_cast<int>(value));
}

template <int Code>
constexpr RowSpec Percent(int control, int captionId) {
    return Late(DecimalRow(Code, control, PercentRowOf(Code)->pressure, 4))
        .Write({})
        .Check(HookRange(CheckPercent<Code>))
        .Hooks({.step = StepPercent,
                .convert = page_hooks::ConvertByText,
                .commitText = CommitPercent,
                .decimals = DecimalsPercent,
                .shown = PercentText,
                .filter = FilterPercent})
        .Caption(nullptr, captionId);
}

constexpr RowSpec FrequencyEdit(int code, int control, int captionId) {
    return Late(Frequency(code, control))
        .Hooks({.step = CheckStepFrequency, .convert = ConvertFrequency})
        .Caption(nullptr, captionId);
}

// Below firmware 1.41 only V/F takes the row (SLV and PMSLV are named).
constexpr ModeGate kGateM = ModesBelow(1.41f, {0});
// 23-00: model variant 1 drives refuse SLV and PMSLV, variant 0 drives take any mode.
constexpr ModeGate kGate2300 = Modes({0, 1, 3, 4}).AlsoFrom({2, 5}, kAnyVersion, kNoVersionAtAll);
// Page 4's firmware gate: 1.34 on variant 0 drives, 0.06 on variant 1.
constexpr FirmwareGate kGateV{FwFrom(1.34f), FwFrom(0.06f), kStrRetained};
// Variant 1 drives take only V/F; variant 0 drives any mode.
constexpr ModeGate kGateW = Modes({0}).AlsoFrom({1, 2, 3, 4, 5}, kAnyVersion, kNoVersionAtAll);

constexpr RowSpec M(RowSpec row) {
    return Late(row).Mode(kGateM);
}
constexpr RowSpec DecM(int code, int control, const char* low, const char* high) {
    return M(Decimal(code, control, low, high, 4));
}

constexpr const char* kApplications[] = {"0: 无效", "1: 泵浦选择", "2: HVAC选择"};
constexpr const char* kRoles[] = {"0: 单pump", "1: 主机", "2: 辅机1", "3: 辅机2", "4: 辅机3"};
constexpr const char* kSetPoints[] = {"0: 由23-02参数设定", "1: 由AI设定"};
constexpr const char* kDisplays[] = {"0: 显示目标电压和回授电压", "1: 仅显示目标电压", "2: 仅显示回授电压"};

constexpr RowSpec kRows2301[] = {
    Late(ComboRow(2300, 1002, kApplications)).Mode(kGate2300),
    M(ComboRow(2301, 1003, kRoles)),
    DecM(2302, 1071, "0.10", "650.00").Write(HookRange(Range2302)),
    DecM(2303, 1072, "0.10", "650.00").Write(HookRange(Range2302)),
    M(ComboRow(2304, 1004, kSetPoints)),
    M(ComboRow(2305, 1005, kDisplays)),
    DecM(2306, 1073, "0.00", "10.00"),
    DecM(2307, 1074, "0.00", "100.00"),
    DecM(2308, 1075, "0.00", "10.00"),
    M(Percent<2309>(1076, 1019)),
};

constexpr RowSpec kRows2302[] = {
    M(FrequencyEdit(2310, 1071, 1019)), DecM(2311, 1072, "0.0", "255.5"),
    M(Percent<2312>(1073, 1020)),       DecM(2313, 1074, "0.0", "600.0"),
    DecM(2314, 1075, "0.0", "600.0"),    M(Percent<2315>(1076, 1021)),
    DecM(2316, 1077, "0.0", "600.0"),    DecM(2317, 1078, "0.0", "600.0"),
    DecM(2318, 1079, "0.0", "600.0"),    M(IntRow(2319, 1080, 0, 100)).Caption("0~100"),
};

constexpr const char* kUnits2320[] = {"0:压力", "1:百分比"};
constexpr const char* kDirections2323[] = {"0: 向上检测", "1: 向下检测"};

constexpr RowSpec kRows2303[] = {
    Late(ComboRow(2320, 1002, kUnits2320)).Hooks({.afterWrite = Store2320}),
    FrequencyEdit(2322, 1071, 1019).Fw(From(1.421f)),
    M(ComboRow(2323, 1003, kDirections2323)),
    M(Percent<2324>(1072, 1020)).Run(Running::Allowed),
    DecM(2325, 1073, "0.0", "200.0").Run(Running::Allowed),
    DecM(2326, 1074, "0.1", "6000.0"),
    DecM(2327, 1075, "0.1", "6000.0"),
    M(FrequencyEdit(2328, 1076, 1021)),
    M(IntRow(2329, 1077, 0, 240)).Caption("0~240"),
    DecM(2330, 1078, "0.0", "30.0"),
};

constexpr const char* kSynchronisations[] = {"0: 关闭", "1: 压力设定及run/stop同步", "2: 压力设定同步",
                                             "3: run/stop设定同步"};
constexpr const char* kAlternations[] = {"0:不进行功能", "1:计时器交替选择", "2:休眠停止交替选择",
                                         "3:计时器与休眠停止交替选择", "4:多台并联测试模式"};
constexpr const char* kPressureUnits[] = {"0:PSI", "1:inW", "2:Bar", "3:PA"};
constexpr const char* kLocalRemote[] = {"0: 本区/远端无效", "1: 本区/远端有效"};

// 23-34 and 23-35: variant 0 drives from firmware 1.421 only.
constexpr FirmwareGate kV0From1421{FwFrom(1.421f), kNoVersionAtAll, kStrRetained};
// 23-35: the fifth alternation needs firmware 1.49.
constexpr RowValueGate kGates2335[] = {{4, 4, FwUnder(1.49f), FwUnder(1.49f), kStrRangeOfVersion, "0~3"}};

constexpr RowSpec kRows2304[] = {
    M(ComboRow(2331, 1002, kSynchronisations)),
    Percent<2334>(1071, 1019).Fw(kV0From1421),
    Late(ComboRow(2335, 1003, kAlternations)).Fw(kV0From1421).Gates(kGates2335),
    Late(ComboRow(2336, 1004, kPressureUnits)).Fw({FwFrom(1.51f), kAnyVersion, kStrRetained}).Mode(kGateW),
    Late(Decimal(2337, 1072, "0.0", "100.0", 4)).Fw(kGateV),
    Percent<2338>(1073, 1020).Fw(kGateV),
    Percent<2339>(1074, 1021).Fw(kGateV),
    Late(ComboRow(2341, 1005, kLocalRemote)),
    Late(ComboRow(2342, 1006, kOffOn)),
    Late(Decimal(2343, 1075, "0.000", "5.000", 4)),
};

constexpr PageTable Group23Page(const char* name, int dialogId, int firstRow, std::span<const RowSpec> rows) {
    PageTable page = ReadsControlMode(PageOf(name, dialogId, 23, firstRow, rows));
    page.groupIndex = 22;
    return page;
}

// Pages 1 to 4 renew their captions and percentage texts every 100 ms.
constexpr PageTable Following(PageTable page) {
    page.refreshMs = 100;
    page.hooks.tick = TickPercent;
    return page;
}

}  // namespace

constexpr PageTable kPara23Page1 = Following(Group23Page("CPara23Page1", 5833, 0, kRows2301));
constexpr PageTable kPara23Page2 = Following(Group23Page("CPara23Page2", 5834, 10, kRows2302));
constexpr PageTable kPara23Page3 = Following(Group23Page("CPara23Page3", 5835, 20, kRows2303));
constexpr PageTable kPara23Page4 = Following(Group23Page("CPara23Page4", 5836, 30, kRows2304));

// ---- Pages 5 to 7: 23-44 to 23-73, gated by model variant, firmware and mode ----

namespace {

constexpr RowSpec W(RowSpec row) {
    return Late(row).Mode(kGateW);
}

constexpr const char* kEnergyPulses[] = {"0: 累计电能脉波输出无效", "1: 以0.1KWh为单位",
                                         "2: 以1KWh为单位",         "3: 以10KWh为单位",
                                         "4: 以100KWh为单位",       "5: 以1000KWh为单位"};
constexpr const char* kFlowInputs[] = {"0: 无效", "1: AI模拟输入", "2: 脉波输入"};

constexpr RowSpec kRows2305[] = {
    Late(ComboRow(2344, 1002, kEnergyPulses)),
    W(ComboRow(2345, 1003, kFlowInputs)),
    W(IntRow(2346, 1071, 1, 50000)).Caption("1~50000"),
    W(IntRow(2347, 1072, 1, 50000)).Caption("1~50000"),
    // The row press stops at 90.00; the dialog's OK takes up to 99.00.
    W(Decimal(2348, 1073, "0.01", "99.00", 4)).Write(FixedRange(Range("0.01", "90.00"))),
    W(Decimal(2349, 1074, "0.0", "255.0", 4)),
    W(Decimal(2350, 1075, "0.0", "255.0", 4)),
    W(Decimal(2351, 1076, "0.01", "99.00", 4)),
    W(Decimal(2352, 1077, "0.0", "255.0", 4)),
    W(Decimal(2353, 1078, "0.0", "255.0", 4)),
};

constexpr const char* kSuctionDetections[] = {"0: 无效", "1: PID误差值", "2: 电流", "3: 电流及PID误差值"};
constexpr const char* kSuctionActions[] = {"0: 无效", "1: 警告", "2: 故障", "3: 故障及重新启动"};
constexpr const char* kFlowSources[] = {"0: 由23-47参数设定", "1: 由AI设定"};
constexpr const char* kFlowUnits[] = {"0:GPM", "1:FPM", "2:CFM", "3:GPH"};
constexpr const char* kTimeUnits[] = {"0: Часы", "1: Минуты"};
constexpr const char* kDisableEnable2373[] = {"0: Disable", "1:Enable"};

// 23-66 to 23-69: firmware 1.31 on variant 0 drives, which take SLV and
// PMSLV below firmware 1.33; variant 1 drives take only V/F.
constexpr RowSpec Late131(RowSpec row) {
    return Late(row)
        .Fw({FwFrom(1.31f), kAnyVersion, kStrRetained})
        .Mode(Modes({0}).AlsoFrom({2, 5}, FwUnder(1.33f), kNoVersionAtAll));
}
// A whole number typed as digits, checked low..high.
constexpr RowSpec WholeEdit(int code, int control, const char* low, const char* high, const char* caption) {
    return IntRow(code, control, 0, -1)
        .Filter(FilterKind::IntegerText)
        .Write(FixedRange(WholeRange(low, high)))
        .Check(FixedRange(WholeRange(low, high)))
        .Caption(caption);
}

constexpr RowSpec kRows2306[] = {
    W(ComboRow(2354, 1002, kSuctionDetections)),
    W(Decimal(2355, 1071, "0.0", "30.0", 4)),
    W(IntRow(2356, 1072, 0, 30)).Caption("0~30"),
    W(IntRow(2357, 1073, 0, 100)).Caption("0~100"),
    W(ComboRow(2358, 1003, kSuctionActions)),
    W(ComboRow(2359, 1004, kFlowSources)).Fw({FwFrom(1.31f), kAnyVersion, kStrRetained}),
    W(ComboRow(2360, 1005, kFlowUnits)).Fw({FwFrom(1.51f), kAnyVersion, kStrRetained}),
    Late131(WholeEdit(2366, 1074, "10", "200", "10~200")),
    Late131(Decimal(2367, 1075, "1.0", "20.0", 4)),
    Late131(IntRow(2368, 1076, 1, 100)).Caption("1~100"),
};

constexpr RowSpec kRows2307[] = {
    Late131(WholeEdit(2369, 1071, "10", "200", "10~200")),
    Late(Decimal(2370, 1072, "0.0", "20.0", 4)).Fw(kGateV).Mode(Modes({0})),
    Late(Decimal(2371, 1073, "0.10", "650.00", 4)).Fw(From(1.433f)),
    Late(ComboRow(2372, 1002, kTimeUnits)).Fw({FwFrom(1.502f), kNoVersionAtAll, kStrRetained}),
    Late(ComboRow(2373, 1003, kDisableEnable2373)).Fw({FwFrom(1.51f), kNoVersionAtAll, kStrRetained}),
};

}  // namespace

constexpr PageTable kPara23Page5 = Group23Page("CPara23Page5", 5837, 40, kRows2305);
constexpr PageTable kPara23Page6 = Group23Page("CPara23Page6", 30726, 50, kRows2306);
constexpr PageTable kPara23Page7 = Group23Page("CPara23Page7", 30729, 60, kRows2307);

}  // namespace q730
