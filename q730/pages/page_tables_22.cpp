// The pages of group 22: the permanent-magnet motor. Its rows are written
// under PMSLV only; many bounds follow the drive's firmware and model
// variant, and the same bands serve the group's transmit.
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "q730/pages/page_profile.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/pages/para_page_core.h"
#include "shared/pages/row_values.h"

namespace q730 {

using namespace q730_rows;

namespace page_hooks {

namespace {

// Pairs a range with the version-specific refusal text. The text is separate from the bounds, so a
// change to one must be repeated in the other.
RangeChoice Versioned(const RangeSpec& spec, const char* text) {
    return {RangeChoice::Kind::Check, spec, kStrRangeOfVersion, text};
}

}  // namespace

// Bounds for a press of 22-04. The tests run from newest to oldest and the first match wins, so
// their order matters: firmware 1.50 gets 6~65535 and 1.45 gets 1~30000. The last test is
// exclusive, so 1.41 itself falls through to 1~60000.
RangeChoice Range2204(const PageCall& call, bool) {
    const float v = call.Facts().firmware;
    if (v >= 1.51f) return Versioned(WholeRange("6", "60000"), "6~60000");
    if (v >= 1.493f) return Versioned(WholeRange("6", "65535"), "6~65535");
    if (v >= 1.49f) return Versioned(WholeRange("6", "30000"), "6~30000");
    if (v > 1.41f) return Versioned(WholeRange("1", "30000"), "1~30000");
    return Versioned(WholeRange("1", "60000"), "1~60000");
}

// Same scheme as 22-04, but with no 1~30000 band: firmware from 1.49 to below 1.493 takes 6~60000,
// and everything older takes 1~60000.
RangeChoice Range2205(const PageCall& call, bool) {
    const float v = call.Facts().firmware;
    if (v >= 1.51f) return Versioned(WholeRange("6", "60000"), "6~60000");
    if (v >= 1.493f) return Versioned(WholeRange("6", "65535"), "6~65535");
    if (v >= 1.49f) return Versioned(WholeRange("6", "60000"), "6~60000");
    return Versioned(WholeRange("1", "60000"), "1~60000");
}

// Variant 1 is settled before any firmware comparison, because the version limits below apply to
// the other drives only. There the minimum moves with the version: 1.49 gives 0.8, 1.2 gives 0.1,
// and 1.13 itself still gives 0.0.
RangeChoice Range2206(const PageCall& call, bool) {
    const PageFacts facts = call.Facts();
    if (facts.variant == 1) return Versioned(Range("0.1", "400.0"), "0.1~400.0");
    if (facts.firmware >= 1.493f) return Versioned(Range("4.8", "400.0"), "4.8~400.0");
    if (facts.firmware >= 1.49f) return Versioned(Range("0.8", "400.0"), "0.8~400.0");
    if (facts.firmware > 1.13f) return Versioned(Range("0.1", "400.0"), "0.1~400.0");
    return Versioned(Range("0.0", "400.0"), "0.0~400.0");
}

// Below firmware 1.43 the choice is Skip and carries no bounds; 1.43 itself already gets 20~120.
RangeChoice Range2210(const PageCall& call, bool) {
    if (call.Facts().firmware < 1.43f) return {RangeChoice::Kind::Skip};
    return Versioned(WholeRange("20", "120"), "20~120");
}

// The limit is exclusive here, unlike the one for 22-10: firmware 1.42 itself still yields Skip.
RangeChoice Range2211(const PageCall& call, bool) {
    if (!(call.Facts().firmware > 1.42f)) return {RangeChoice::Kind::Skip};
    return Versioned(RangeSpec{"1.0", "20.0", 6, -1, false, true}, "1.0~20.0");
}

// The scale comes from the text itself, so one row can serve drives that differ in decimals.
// "12.5" has length 4 and its point at index 2, giving 4 - 2 - 1 = 1 decimal; "12" gives 0. Text
// that reaches this hook must therefore already carry the decimals the drive expects. The
// percentage rows of group 23 use it too.
std::optional<int64_t> ConvertByText(const PageCall&, const std::string& text) {
    const size_t point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    return ScaledRegisterValue(text, decimals, decimals == 1 ? 3 : 4, false);
}

}  // namespace page_hooks

namespace {

constexpr RowSpec Pm(RowSpec row) {
    return row.Run(Running::RefusedLate).Mode(Modes({5}));
}
constexpr RowSpec DecPm(int code, int control, const char* low, const char* high) {
    return Pm(Decimal(code, control, low, high, 4));
}
// A whole number edit bounded by its check (and its filter by the check's maximum).
constexpr RowSpec WholeChecked(int code, int control, RangeSpec check, const char* caption) {
    // The 0, -1 pair is a placeholder, since the bounds come from the check. One range serves both
    // the dialog's OK and the row press; a row whose press depends on firmware calls Write again
    // afterwards.
    return Pm(IntRow(code, control, 0, -1))
        .Filter(FilterKind::Integer)
        .Check(FixedRange(check))
        .Write(FixedRange(check))
        .Caption(caption);
}

constexpr const char* kMotorTypes[] = {"0: (IPM)", "1: (SPM)"};
constexpr const char* kStarts[] = {"0: 强迫启动", "1: 静止启动"};
constexpr const char* kInductances[] = {"0: 无", "1: 自感"};
constexpr const char* kMethods[] = {"0:Disable", "1:method 1", "2:method 2", "3:method 3"};

// The float just above 1.404: "later than 1.404" refuses, 1.404 itself passes.
constexpr float kAbove1404 = std::bit_cast<float>(std::bit_cast<uint32_t>(1.404f) + 1);

// 22-03: an even number of poles.
bool EvenPoles(RowCall& call) {
    // An even value returns true without touching the refusal; an odd one, such as 7, returns what
    // RefuseRange gives. Zero is even too, so it is the row's 2~96 range that keeps it out.
    return call.value % 2 == 0 || call.RefuseRange(0);
}

RangeChoice RangeStatorFlux(const PageCall& call, bool) {
    const PageFacts facts = call.Facts();
    // Only variant 0 drives from 1.404 on get the lower maximum; variant 1 takes 32.767 at any
    // firmware.
    if (facts.variant == 0 && facts.firmware >= 1.404f)
        return {RangeChoice::Kind::Check, Range("0.001", "30.000"), kStrRangeOfVersion, "0.001~30.000"};
    return {RangeChoice::Kind::Check, Range("0.001", "32.767")};
}
// 22-15 and 22-16: two decimals from firmware 1.404 on variant 0 drives, else three.
RangeChoice RangeInductance(const PageCall& call, bool) {
    const PageFacts facts = call.Facts();
    if (facts.variant == 0 && facts.firmware >= 1.404f)
        return {RangeChoice::Kind::Check, Range("0.01", "300.00")};
    return {RangeChoice::Kind::Check, Range("0.001", "32.767"), kStrRangeOfVersion, "0.001~32.767"};
}
// 22-17: one decimal from firmware 1.15 on, else three.
RangeChoice RangeBackEmf(const PageCall& call, bool) {
    // No variant test is needed: the gate of 22-17 admits no variant 1 firmware, and variant 0
    // only below 1.32. The one-decimal range thus serves 1.15 up to 1.32.
    if (call.Facts().firmware >= 1.15f)
        return {RangeChoice::Kind::Check, Range("0.1", "3276.7"), kStrRangeOfVersion, "0.1~3276.7"};
    return {RangeChoice::Kind::Check, Range("0.001", "32.767"), kStrRangeOfVersion, "0.001~32.767"};
}

// 22-22 shows the drive's tuning result; the static beside it names it.
void FillTuningResult(PageCall& call) {
    const int result = AtoiLike(call.page.Values().Text(1079));
    // The result is an offset into consecutive string ids, so the 13 texts for 0 to 12 must stay
    // in order. Any other number clears the static, leaving no stale name.
    const bool named = result >= 0 && result <= 12;
    call.page.Values().SetText(1062, named ? LoadString(kStrTuningResults + result) : std::string());
}

// The press follows the hook's range, while the dialog's OK checks one fixed range from 0.001 to
// `checked`. Conversion goes by the text because the number of decimals varies with the drive.
constexpr RowSpec Versioned(RowSpec row, RangeHook hook, const char* checked) {
    return row.Write(HookRange(hook))
        .Check(FixedRange(Range("0.001", checked)))
        .Hooks({.convert = page_hooks::ConvertByText});
}

constexpr RowSpec PoleRatio() {
    // The second class's range is twice the first. If the drive fits neither class, the press
    // refuses but the OK leaves the value unchecked. The gate is strict: 1.404 itself is refused,
    // unlike under kUpTo1404.
    return Pm(DecimalRow(2201, 1072, Range("50.0", "240.0"), 4))
        .Write(ClassRange(Range("50.0", "240.0"), Range("100.0", "480.0"), NeitherClass::Refuse))
        .Check(ClassRange(Range("50.0", "240.0"), Range("100.0", "480.0"), NeitherClass::Unchecked))
        .Fw({FwUnder(1.404f), FwUnder(1.404f), kStrRetained})
        .Caption(nullptr, 1019);
}

constexpr FirmwareGate kUpTo1404{FwUnder(kAbove1404), kAnyVersion, kStrRetained};

// For 22-04 and 22-05 the 6~65535 range remains the OK's check, while the later Write gives the
// press its firmware band.
constexpr RowSpec kRows2201[] = {
    DecPm(2200, 1071, "0.00", "600.00"),
    PoleRatio(),
    DecPm(2202, 1073, "0.1", "999.9"),
    WholeChecked(2203, 1074, WholeRange("2", "96"), "2~96").Hooks({.afterChecks = EvenPoles}),
    WholeChecked(2204, 1075, WholeRange("6", "65535"), "0~60000").Write(HookRange(page_hooks::Range2204)),
    WholeChecked(2205, 1076, WholeRange("6", "65535"), "0~60000").Write(HookRange(page_hooks::Range2205)),
    DecPm(2206, 1077, "4.8", "400.0").Write(HookRange(page_hooks::Range2206)).Caption("0.0~400.0"),
    Pm(ComboRow(2207, 1002, kMotorTypes)).Fw(kUpTo1404),
    Pm(ComboRow(2209, 1003, kStarts)).Fw(kUpTo1404),
    Pm(IntRow(2210, 1078, 0, 120))
        .Check(FixedRange(WholeRange("20", "120")))
        .Write(HookRange(page_hooks::Range2210))
        .Caption("0~120"),
};

// 22-18 is built without Pm, so it has the late running refusal but no mode gate. The empty Check
// on 22-11 removes the fixed range that DecPm set, leaving the bounds to its hook.
constexpr RowSpec kRows2202[] = {
    DecPm(2211, 1071, "0.0", "100.0").Write(HookRange(page_hooks::Range2211)).Check({}).Caption("0~100"),
    Pm(IntRow(2212, 1072, 1, 10000)).Fw({FwFrom(1.35f), FwFrom(0.07f), kStrRetained}).Caption("1~10000"),
    Pm(IntRow(2213, 1073, 1, 1024)).Filter(FilterKind::IntegerRange).Caption("1~1024(4~16)"),
    Versioned(DecPm(2214, 1074, "0.001", "32.767"), RangeStatorFlux, "30.000").Caption("0.001~32.767"),
    Versioned(DecPm(2215, 1075, "0.001", "300.000"), RangeInductance, "300.000").Caption("0.001~32.767"),
    Versioned(DecPm(2216, 1076, "0.001", "300.000"), RangeInductance, "300.000").Caption("0.001~32.767"),
    Versioned(DecPm(2217, 1077, "0.001", "3276.700"), RangeBackEmf, "3276.700")
        .Fw({FwUnder(1.32f), kNoVersionAtAll, kStrRetained})
        .Caption("0.1~3276.7(0.001~32.767)"),
    IntRow(2218, 1078, 0, 100)
        .Run(Running::RefusedLate)
        .Fw({FwFrom(1.404f), FwFrom(0.822f), kStrRetained})
        .Caption("0~100"),
    ComboRow(2221, 1002, kInductances).DisplayOnly(kStrNotWrittenHere),
    IntRow(2222, 1079, 0, -1).DisplayOnly(kStrNotWrittenHere).Filter(FilterKind::None).Describe(1062, {}, 0),
};


constexpr RowSpec kRows2203[] = {
    DecPm(2223, 1071, "0.1", "10.0").Fw({FwFrom(1.421f), FwFrom(1.421f), kStrRetained}),
    Pm(ComboRow(2225, 1002, kMethods)).Fw(kFrom151),
    WholeChecked(2227, 1072, WholeRange("5", "100"), "5~100").Fw(kFrom151),
    Pm(IntRow(2228, 1073, 0, 4)).Fw(kFrom151).Caption("0~4"),
    WholeChecked(2229, 1074, WholeRange("80", "100"), "80~100").Fw(kFrom151),
};

constexpr PageTable Group22Page(const char* name, int dialogId, int firstRow, std::span<const RowSpec> rows) {
    PageTable page = ReadsControlMode(PageOf(name, dialogId, 22, firstRow, rows));
    // Groups above 19 sit one place lower than their number, so group 22 has index 21.
    page.groupIndex = 21;
    return page;
}

}  // namespace

// The first-row arguments 0, 10 and 20 follow from the ten rows on each of the first two pages;
// adding or removing a row there shifts the later starts.
constexpr PageTable kPara22Page1 = Group22Page("CPara22Page1", 5831, 0, kRows2201);
constexpr PageTable kPara22Page2 = [] {
    PageTable page = Group22Page("CPara22Page2", 5832, 10, kRows2202);
    // Only this page holds 22-22 and its static 1062, so only it needs the hook that names the
    // result after a fill.
    page.hooks.afterFill = FillTuningResult;
    return page;
}();
constexpr PageTable kPara22Page3 = Group22Page("CPara22Page3", 30731, 20, kRows2203);

}  // namespace q730
