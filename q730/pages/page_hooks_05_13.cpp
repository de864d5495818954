/*
 * Holds row rules whose bounds, decimals or permission follow the firmware, the model or the
 * control mode, and a few hooks that form texts for display. For the frequency rows a refresh hook
 * reads the drive's 01-02 where the firmware calls for it, the range rule then goes by
 * highFrequency, and the convert hook picks its scale by p0102; without the refresh first, both
 * would work from the older value. Row 10-46 depends on the decimal count in 10-34 instead: its
 * step stores that count as a setting, and its conversion reads the setting back.
 */
#include "q730/pages/page_hooks_05_13.h"

#include "q730/link/drive_session.h"
#include "q730/pages/page_profile.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/row_values.h"

namespace q730::page_hooks {

namespace {

// The name of code n is string 61976 + n, so these ids must run without a gap; the last code, 61,
// uses 62037.
constexpr int kFirstFaultName = 61976;
constexpr int kFaultNames = 62;

}  // namespace

std::string FaultRecordText(const PageCall&, const std::string& stored) {
    if (stored == "--") return stored;
    const int code = AtoiLike(stored);
    const bool named = code >= 0 && code < kFaultNames;
    // A code outside the names keeps its number and the colon: 70 gives "70:".
    return stored + ":" + (named ? LoadString(kFirstFaultName + code) : std::string());
}

std::string NothingShown(const PageCall&, const std::string&) {
    return std::string();
}

void FillModeName(PageCall& call) {
    const ParaPageCore& page = call.page;
    for (int row = 0; row < page.RowCount(); ++row) {
        const RowSpec& spec = page.Row(row);
        if (spec.description.staticId == 0) continue;
        const std::string stored = call.document.Value(page.Table().groupIndex, page.EntryOf(row));
        // Values other than 0, 2 and 5 set an empty text, which also clears a name shown earlier.
        const char* name = stored == "0" ? "VF" : stored == "2" ? "SLV" : stored == "5" ? "PM SLV" : "";
        call.page.Values().SetText(spec.description.staticId, name);
    }
}

bool Step1308(RowCall& call) {
    const int selection = call.page.Values().Selection(call.spec->Control());
    if (selection < 0) return call.Refuse(kStrNoSelection, std::string());
    const std::string text = std::to_string(selection);
    const float version = call.Facts().firmware;
    // Below 1.421 selections end at 10, from there up to 1.51 at 16, and from 1.51 on this test
    // sets no upper end. Selection 12 is thus refused at 1.41 and passes at 1.45. Selection 1 is
    // refused at every version.
    const bool beyondVersion =
        (version < 1.421f && selection > 10) || (version >= 1.421f && version < 1.51f && selection > 16);
    if (beyondVersion || selection == 1) return call.Refuse(kStrValueRetained, text);
    if (selection == 0) {
        Ui().ShowMessage(FillText(LoadString(kStrValueNotWritten), {text}), MessageKind::Warning);
        return false;
    }
    call.value = selection;
    call.sent = call.wire = text;
    return true;
}

namespace {

// The range, refresh and convert hooks of 10-17 and 10-39 share this test so that they change over
// at the same version.
bool IsAtLeast1421(const PageFacts& facts) {
    return facts.firmware >= 1.421f;
}

RangeChoice FrequencyRule(const PageCall& call) {
    RangeChoice choice;
    choice.spec = call.Facts().highFrequency != 0 ? Range("0.0", "400.0") : Range("0.00", "300.00");
    return choice;
}

// Reads the drive's 01-02; a failure shows the link's last error.
bool Refresh0102(RowCall& call) {
    return call.page.Refresh0102(call.station);
}

}  // namespace

namespace {

// 0 to 100.00 above firmware 1.13; at 1.13 or older 0 to 10.00, refused with the range named.
RangeChoice UpTo10To113(const PageCall& call) {
    if (call.Facts().firmware > 1.13f) return {RangeChoice::Kind::Check, Range("0.00", "100.00")};
    return {RangeChoice::Kind::Check, Range("0.00", "10.00"), kStrRangeOfVersion, "0.00~10.00"};
}

}  // namespace

RangeChoice Range0708(const PageCall& call, bool) {
    if (call.Facts().firmware >= 1.51f) return {RangeChoice::Kind::Check, Range("0.00", "100.00")};
    return UpTo10To113(call);
}

RangeChoice Range0716(const PageCall& call, bool) {
    return UpTo10To113(call);
}

RangeChoice Range0713(const PageCall& call, bool) {
    const PageFacts facts = call.Facts();
    // A negative class is refused before bounds are chosen. Classes above 0 take twice the bounds
    // of class 0: 150 to 210 becomes 300 to 420.
    const int modelClass = Q730PageProfile().modelClass(facts.modelCode);
    if (modelClass < 0) return {RangeChoice::Kind::Refuse};
    const bool low = modelClass == 0;
    if (facts.firmware > 1.12f)
        return {RangeChoice::Kind::Check, low ? WholeRange("150", "300") : WholeRange("300", "600")};
    return {RangeChoice::Kind::Check, low ? WholeRange("150", "210") : WholeRange("300", "420"),
            kStrRangeOfVersion, low ? "150~210" : "300~420"};
}

RangeChoice Range0801(const PageCall& call, bool) {
    const PageFacts facts = call.Facts();
    if (facts.variant == 0 && facts.firmware >= 1.41f)
        return {RangeChoice::Kind::Check, WholeRange("20", "200")};
    return {RangeChoice::Kind::Check, WholeRange("30", "200"), kStrRangeOfVersion, "30~200"};
}

bool Mode0803(RowCall& call) {
    // Firmware below 1.49 takes the write in every mode; from 1.49 on only mode 0 passes, and the
    // other modes differ just in the message.
    if (call.Facts().firmware < 1.49f || call.mode == 0) return true;
    if (call.mode == 2) return call.Refuse(kStrNotInSlv);
    if (call.mode == 5) return call.Refuse(kStrNotInPmslv);
    return call.Refuse(kStrReservedMode, std::to_string(call.mode));
}

bool RunningRule1002(RowCall& call) {
    const PageFacts facts = call.Facts();
    const bool refused = facts.variant == 1 || (facts.variant == 0 && facts.firmware < 1.15f);
    // A stopped drive always passes. A running one passes on variant 0 from 1.15 on, but is
    // refused on variant 1.
    return !(call.running && refused) || call.Refuse(kStrDriveRunning);
}

RangeChoice Range1017(const PageCall& call, bool rowWrite) {
    // These older bounds do not depend on 01-02, which is why Refresh0102From1421 reads nothing
    // for that firmware.
    if (rowWrite && !IsAtLeast1421(call.Facts())) return {RangeChoice::Kind::Check, Range("0.00", "180.00")};
    return FrequencyRule(call);
}

bool Refresh0102From1421(RowCall& call) {
    return !IsAtLeast1421(call.Facts()) || Refresh0102(call);
}

std::optional<int64_t> Convert1017(const PageCall& call, const std::string& text) {
    const PageFacts facts = call.Facts();
    // Older firmware stays at two decimals whatever 01-02 holds. From 1.421 on, a p0102 of 3000
    // still gives two and 3001 gives one.
    const int decimals = IsAtLeast1421(facts) && facts.p0102 > 3000 ? 1 : 2;
    return FrequencyRegisterValue(text, decimals, 4);
}

bool Refresh0102Always(RowCall& call) {
    return Refresh0102(call);
}

RangeChoice Range1039(const PageCall& call, bool rowWrite) {
    const PageFacts facts = call.Facts();
    if (!rowWrite) return FrequencyRule(call);
    const RangeChoice upTo180{RangeChoice::Kind::Check, Range("0.00", "180.00"), kStrRangeOfVersion,
                              "0.00~180.00"};
    if (facts.variant == 1) return facts.firmware < 0.06f ? upTo180 : FrequencyRule(call);
    // The limits below are tested in rising order: 1.30 is refused, 1.32 gets 180.00, 1.40 gets
    // 400.00, and from 1.421 on highFrequency decides.
    if (facts.firmware < 1.31f) return {RangeChoice::Kind::Refuse, {}, kStrRetained};
    if (facts.firmware < 1.34f) return upTo180;
    if (!IsAtLeast1421(facts)) return {RangeChoice::Kind::Check, Range("0.00", "400.00")};
    return FrequencyRule(call);
}

bool Refresh0102For1039(RowCall& call) {
    const PageFacts facts = call.Facts();
    return !(facts.variant == 0 && IsAtLeast1421(facts)) || Refresh0102(call);
}

std::optional<int64_t> Convert1039(const PageCall& call, const std::string& text) {
    const PageFacts facts = call.Facts();
    const int decimals = facts.variant == 0 && IsAtLeast1421(facts) && facts.p0102 > 3000 ? 1 : 2;
    return FrequencyRegisterValue(text, decimals, 4);
}

bool Gate1041(RowCall& call) {
    const PageFacts facts = call.Facts();
    const float v = facts.firmware;
    // Two separate windows, each with its lower end included and its upper end not: 1.404 opens
    // the row, 1.421 closes it, and 1.45 lies between them and is refused.
    const bool open = facts.variant == 0 && ((v >= 1.404f && v < 1.421f) || (v >= 1.493f && v < 1.496f));
    return open || call.Refuse(kStrRetained);
}

namespace {

// Indexed by the decimal count. Each upper bound is 10000 with the point moved, so the register
// span stays 0 to 10000 at every count. DecimalCount keeps the index within these five entries.
constexpr RangeSpec kRanges1046[] = {
    WholeRange("0", "10000"), Range("0.0", "1000.0"),    Range("0.00", "100.00"),
    Range("0.000", "10.000"), Range("0.0000", "1.0000"),
};

// The count of decimals of 10-46: 0 to 4, else nothing.
std::optional<int> DecimalCount(int count) {
    if (count < 0 || count > 4) return std::nullopt;
    return count;
}

std::optional<int> LiveCount(const PageCall& call) {
    // The text the page gives for 10-34 goes before the setting, which serves when there is none.
    const std::optional<std::string> text = call.page.LiveText(1034);
    if (text) return DecimalCount(AtoiLike(*text));
    return DecimalCount(call.drive.Setting(kSetting1034));
}

// Register value of 10-46 at d decimals: the epsilon stays below one unit at four.
std::optional<int64_t> Scaled1046(const std::string& text, int count) {
    return ScaledRegisterValue(text, count, count == 4 ? 6 : 4, false);
}

}  // namespace

int Decimals1046(const PageCall& call) {
    return LiveCount(call).value_or(0);
}

RangeChoice Range1046(const PageCall& call, bool) {
    const std::optional<int> count = LiveCount(call);
    // A count outside 0 to 4 has no bounds, so the check is skipped here, while Step1046 refuses
    // the write.
    if (!count) return {RangeChoice::Kind::Skip};
    return {RangeChoice::Kind::Check, kRanges1046[*count]};
}

bool Step1046(RowCall& call) {
    // The drive's 10-34, read just now, decides bounds, text and scale.
    const std::optional<int> count = DecimalCount(call.companionValue);
    if (!count) return call.Refuse(kStrValueRetained, std::to_string(call.companionValue));
    // Stored before the range test, so the setting follows the drive even when the typed value is
    // then refused.
    call.drive.SetSetting(kSetting1034, *count);
    const int control = call.spec->Control();
    const std::string typed = call.page.Values().Text(control);
    if (TestRange(typed, kRanges1046[*count]) != RangeResult::Inside) return call.RefuseRange(0);
    // With a count of 2, a typed 12.5 becomes "12.50", which Convert1046 scales to 1250.
    const std::string text = *count == 0 ? FormatWholeText(typed) : FormatNumberText(typed, *count);
    call.page.Values().SetText(control, text);
    call.value = 0;
    call.sent = call.wire = text;
    return true;
}

std::optional<int64_t> Convert1046(const PageCall& call, const std::string& text) {
    // Takes the setting and not the live 10-34 text, so the scale matches the decimals Step1046
    // has just formed.
    const std::optional<int> count = DecimalCount(call.drive.Setting(kSetting1034));
    return count ? Scaled1046(text, *count) : std::nullopt;
}

}  // namespace q730::page_hooks
