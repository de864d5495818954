/*
 * Picks the value range of each group 11 setting here from the firmware, the model code or the
 * frequency flag in the call's facts, and the register scale of 11-37 from the firmware and 01-02.
 * The range functions only choose; they neither talk to the drive nor store anything. For 11-37,
 * range, refresh and conversion share the firmware limits 1.49 and 1.5, so a changed limit has to
 * change wherever it is used.
 */
#include "q730/pages/page_hooks_11.h"

#include "q730/pages/page_profile.h"
#include "q730/pages/page_strings.h"
#include "shared/pages/row_values.h"

namespace q730::page_hooks {

namespace {

constexpr RangeChoice Checked(RangeSpec spec) {
    return {RangeChoice::Kind::Check, spec};
}

bool LowClass(const PageCall& call) {
    return Q730PageProfile().modelClass(call.Facts().modelCode) == 0;
}

RangeChoice ByFlag(const PageCall& call) {
    return Checked(call.Facts().highFrequency != 0 ? Range("0.0", "400.0") : Range("0.00", "300.00"));
}

// The number is taken in single precision before it is checked.
RangeChoice Single(RangeChoice choice) {
    choice.spec.single = true;
    return choice;
}

}  // namespace

RangeChoice Range1131(const PageCall& call, bool rowWrite) {
    if (!rowWrite || call.Facts().firmware >= 1.41f) return Checked(WholeRange("1", "16"));
    return {RangeChoice::Kind::Check, WholeRange("2", "16"), kStrRangeOfVersion, "2~16"};
}

RangeChoice Range1137(const PageCall& call, bool rowWrite) {
    const float version = call.Facts().firmware;
    if (!rowWrite || version >= 1.5f) return Single(ByFlag(call));
    return Single(Checked(version < 1.49f ? Range("0.00", "400.00") : Range("0.0", "400.0")));
}

// Below 1.5 the scale does not depend on 01-02, so the step passes without a read. From 1.5 a
// failed read fails the step.
bool Refresh0102For1137(RowCall& call) {
    return call.Facts().firmware < 1.5f || call.page.Refresh0102(call.station);
}

std::optional<int64_t> Convert1137(const PageCall& call, const std::string& text) {
    const PageFacts facts = call.Facts();
    int decimals = 2;
    if (facts.firmware >= 1.5f) {
        // Firmware 1.45 gives two decimals and 1.49 gives one, whatever 01-02 holds. From 1.5,
        // 3000 still gives two and 3001 gives one.
        decimals = facts.p0102 > 3000 ? 1 : 2;
    } else if (facts.firmware >= 1.49f) {
        decimals = 1;
    }
    return FrequencyRegisterValue(text, decimals, 4);
}

RangeChoice Range1138(const PageCall& call, bool) {
    return Checked(LowClass(call) ? WholeRange("200", "400") : WholeRange("400", "800"));
}

RangeChoice Range1139(const PageCall& call, bool) {
    return Checked(LowClass(call) ? WholeRange("300", "400") : WholeRange("600", "800"));
}

RangeChoice Range1159(const PageCall& call, bool rowWrite) {
    if (!rowWrite || call.Facts().firmware >= 1.421f) return Checked(Range("0.00", "2.50"));
    return {RangeChoice::Kind::Check, Range("0.01", "2.50"), kStrRangeOfVersion, "0.01~2.50"};
}

RangeChoice Range1165(const PageCall& call, bool) {
    return Checked(call.Facts().modelCode < 33 ? WholeRange("200", "400") : WholeRange("400", "800"));
}

}  // namespace q730::page_hooks
