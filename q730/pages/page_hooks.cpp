/*
 * Holds row rules that depend on firmware, model variant or values read from the drive. Range
 * functions pick the bounds and the refusal text; step functions check the typed text themselves
 * and set what is kept or sent; convert functions turn a text into its register value. The
 * decimals of a kept text and the scale of its conversion follow the same firmware limits, so a
 * change to one needs the same change in the other. The 03-30 setting is shared state: the fill
 * and select hooks write it and the 03-31 range reads it.
 */
#include "q730/pages/page_hooks.h"

#include <cctype>
#include <cstdio>

#include "q730/link/drive_session.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/row_values.h"

namespace q730::page_hooks {

namespace {

using Kind = RangeChoice::Kind;

RangeChoice Check(RangeSpec spec, int message = 0, const char* rangeText = nullptr) {
    return {Kind::Check, spec, message, rangeText};
}

// The firmware window of 02-09: model variant 0, above 1.13 and below 1.16.
bool In0209Window(const PageFacts& facts) {
    // Both ends are excluded. The f suffixes matter: the float 1.16 lies slightly below the double
    // 1.16, so a double literal would let firmware 1.16 into the window.
    return facts.variant == 0 && facts.firmware > 1.13f && facts.firmware < 1.16f;
}

// The row's text checked against a range and formatted into its member.
bool CheckAndForm(RowCall& call, const RangeSpec& range, int message, const char* rangeText) {
    const int control = call.spec->Control();
    const std::string typed = call.page.Values().Text(control);
    if (TestRange(typed, range) != RangeResult::Inside) return call.RefuseRange(message, rangeText);
    // The decimals come from the upper bound as it is written: "20.00" keeps two, "400.0" one.
    // Rewriting a bound therefore also changes the format of the kept value.
    return call.Keep(FormatNumberText(typed, DecimalsOf(range.high)));
}

}  // namespace

void StoreControlMode(RowCall& call, int64_t value) {
    Q730DriveOf(call.drive).Session().State().controlMode = static_cast<int>(value);
}

// The register address has the group in its high byte and the entry in its low byte, so 11-00 is
// 0x0B00. A failed read ends the write without a message from here; a nonzero value refuses with
// the condition named.
bool Check0001(RowCall& call) {
    int source = 0;
    int reverse = 0;
    if (!call.drive.ReadRegister(call.station, 0x0002, source)) return false;
    if (!call.drive.ReadRegister(call.station, 0x0B00, reverse)) return false;
    return (source == 0 && reverse == 0) || call.Refuse(kStrCondition0001);
}

bool Step0100(RowCall& call) {
    const std::string text = call.page.Values().Text(call.spec->Control());
    const bool hexDigits =
        !text.empty() && text.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
    if (!hexDigits) return call.RefuseRange(0);
    const int64_t value = ParseHexNumber(text).value_or(0);
    // Both ends are reserved: 0F and FF pass, 10 and FE are stopped with a warning that shows the
    // number.
    if (value >= 0x10 && value <= 0xFE) {
        call.page.View().FocusControl(call.spec->Control());
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(value));
        std::string message = LoadString(kStrReserved0100);
        const size_t at = message.find("%.X");
        if (at != std::string::npos) message.replace(at, 3, hex);
        Ui().ShowMessage(message, MessageKind::Warning);
        return false;
    }
    call.value = value;
    // The text goes out as typed, so "0f" keeps its lower case while the value is 15.
    call.sent = call.wire = text;
    return true;
}

// Nothing is read here, so the drive's 01-00 must already be in extra when this runs.
bool NeedUserCurve(RowCall& call) {
    return call.extra == 0x0F || call.extra == 0xFF || call.Refuse(kStrOnlyUserCurve);
}

// The limits are tested from the oldest firmware up, so their order matters: 1.42 fails the first
// test and passes the second, which gives 20.0 to 400.0. Variant 1 is answered before them because
// its range does not follow the firmware.
RangeChoice Range0102(const PageCall& call, bool) {
    const PageFacts facts = call.Facts();
    const float fw = facts.firmware;
    if (facts.variant == 1) return Check(Range("20.0", "400.0"), kStrRangeOfVersion, "20.0~400.0");
    if (fw < 1.31f) return Check(Range("40.0", "400.0"), kStrRangeOfVersion, "40.0~400.0");
    if (fw < 1.43f) return Check(Range("20.0", "400.0"), kStrRangeOfVersion, "20.0~400.0");
    if (fw < 1.493f) return Check(Range("10.0", "400.0"), kStrRangeOfVersion, "10.0~400.0");
    return Check(Range("4.8", "400.0"), kStrRangeOfVersion, "4.8~400.0");
}

RangeChoice Range0112(const PageCall& call, bool) {
    if (call.Facts().firmware < 1.5f) return Check(Range("10.0", "400.0"), kStrRangeOfVersion, "10.0~400.0");
    return Check(Range("4.8", "400.0"));
}

RangeChoice Range0206(const PageCall& call, bool) {
    const PageFacts facts = call.Facts();
    if (facts.variant == 0 && facts.firmware < 1.0f)
        return Check(Range("0.0", "400.0"), kStrRangeOfVersion, "0.0~400.0");
    if (facts.variant == 0 && facts.firmware >= 1.493f)
        return Check(Range("4.8", "400.0"), kStrRangeOfVersion, "4.8~400.0");
    // Reached by variant 0 from 1.0 up to but not including 1.493, and by other variants at
    // whatever firmware.
    return Check(Range("10.0", "400.0"), kStrRangeOfVersion, "10.0~400.0");
}

RangeChoice Range0209(const PageCall& call, bool rowWrite) {
    const PageFacts facts = call.Facts();
    if (rowWrite) {
        if (In0209Window(facts)) return Check(Range("0.01", "600.00"));
        if (facts.variant == 0) return Check(Range("15.0", "70.0"), kStrRangeOfVersion, "15.0~70.0");
        return Check(Range("10.0", "100.0"), kStrRangeOfVersion, "10.0~100.0");
    }
    // Outside a row write the narrow bounds need a connected variant 0 drive beyond the window;
    // otherwise the wide range holds.
    if (facts.connected && facts.variant == 0 && !In0209Window(facts)) return Check(Range("15.0", "70.0"));
    return Check(Range("0.01", "600.00"));
}

std::optional<std::string> Commit0209(const PageCall& call, int row) {
    const PageFacts facts = call.Facts();
    const int decimals = facts.connected && In0209Window(facts) ? 2 : 1;
    return FormatNumberText(call.page.Values().Text(call.page.Row(row).Control()), decimals);
}

std::optional<int64_t> Convert0209(const PageCall& call, const std::string& text) {
    // The register counts hundredths inside the window and tenths outside it: 15.0 becomes 1500 or
    // 150.
    if (In0209Window(call.Facts())) return ScaledRegisterValue(text, 2, 4, false);
    return ScaledRegisterValue(text, 1, 3, false);
}

bool Step0317(RowCall& call) {
    const PageFacts facts = call.Facts();
    // The code is group times 100 plus entry, so 317 leaves 17 and 318 leaves 18.
    const bool is0317 = call.spec->code % 100 == 17;
    const float fw = facts.firmware;
    if (facts.variant == 1 || fw < 1.41f) return call.Refuse(kStrRetained);
    if (fw < 1.43f) return CheckAndForm(call, Range("0.00", "20.00", 5), kStrRangeOfVersion, "0.00~20.00");
    if (fw < 1.49f && is0317)
        return CheckAndForm(call, Range("0.00", "400.00", 5), kStrRangeOfVersion, "0.00~400.00");
    // From 1.43 up to 1.49 03-18 is forced to zero whatever was typed, and from 1.49 up to 1.5
    // both rows are. The zeros carry two decimals and then one, as Convert0317 scales them.
    if (fw < 1.49f) return call.Keep("0.00");
    if (fw < 1.5f) return call.Keep("0.0");
    // The read comes before the facts are fetched again; the copy taken at the top would still
    // hold the earlier highFrequency.
    if (!call.page.Refresh0102(call.station)) return false;
    if (call.Facts().highFrequency != 0) return CheckAndForm(call, Range("0.0", "400.0", 5), 0, nullptr);
    return CheckAndForm(call, Range("0.00", "300.00", 5), 0, nullptr);
}

std::optional<int64_t> Convert0317(const PageCall& call, const std::string& text) {
    const PageFacts facts = call.Facts();
    if (facts.firmware < 1.49f) return FrequencyRegisterValue(text, 2, 4);
    if (facts.firmware < 1.5f) return FrequencyRegisterValue(text, 1, 4);
    return FrequencyRegisterValue(text, facts.p0102 > 3000 ? 1 : 2, 4);
}

// Goes by the setting, not by a drive read, so a new 03-30 selection changes these bounds before
// it is written.
RangeChoice Range0331(const PageCall& call, bool) {
    if (call.drive.Setting(kSetting0330) == 0) return Check(WholeRange("50", "32000"));
    return Check(WholeRange("10", "1000"));
}

RangeChoice Range0341(const PageCall& call, bool) {
    const PageFacts facts = call.Facts();
    if (facts.variant == 0 && facts.firmware < 1.493f)
        return Check(WholeRange("0", "150"), kStrRangeOfVersion, "0~150");
    return Check(WholeRange("0", "300"), kStrRangeOfVersion, "0~300");
}

namespace {

// The row of 03-30 on its page.
int Row0330(const ParaPageCore& page) {
    for (int row = 0; row < page.RowCount(); ++row) {
        if (page.Row(row).code == 330) return row;
    }
    // Both callers test for this, so a page without 03-30 leaves the setting as it was.
    return -1;
}

}  // namespace

void Fill0330(PageCall& call) {
    const int row = Row0330(call.page);
    if (row < 0) return;
    const std::string text = call.document.Value(call.page.Table().groupIndex, call.page.EntryOf(row));
    call.drive.SetSetting(kSetting0330, AtoiLike(text));
}

void Select0330(PageCall& call, int control) {
    const int row = Row0330(call.page);
    if (row < 0 || call.page.Row(row).Control() != control) return;
    call.drive.SetSetting(kSetting0330, call.page.Values().Selection(control));
}

}  // namespace q730::page_hooks
