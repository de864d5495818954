#include "r640/pages/page_hooks.h"

#include <algorithm>

#include "r640/document/param_types.h"
#include "r640/link/drive_session.h"
#include "r640/pages/page_seams.h"
#include "r640/pages/page_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/row_values.h"

namespace r640 {

namespace page_hooks {

namespace {

bool SecondFamily(const PageCall& call) {
    return call.Facts().modelCode > kFirstFamilyLastCode;
}

RangeChoice Check(RangeSpec spec, bool rowWrite, int writeSlack = 6) {
    spec.slackDigits = static_cast<int8_t>(rowWrite ? writeSlack : 6);
    return {RangeChoice::Kind::Check, spec};
}

}  // namespace

// The list's position is its value; a list without one is refused.
bool FormSelection(RowCall& call) {
    const int selection = call.page.Values().Selection(call.spec->Control());
    if (selection < 0) return call.Refuse(kStrNoSelection, std::string());
    call.value = selection;
    call.sent = call.wire = std::to_string(selection);
    return true;
}

namespace {

// The register of 00-NN whose value a row of the first page must differ
// from (05 and 06), or must merely be readable (02 and 03); -1 for none.
int PartnerOf(int code) {
    switch (code) {
        case 2:
            return 3;
        case 3:
            return 2;
        case 5:
            return 6;
        case 6:
            return 5;
        default:
            return -1;
    }
}

std::string Code00(int number) {
    return "00-0" + std::to_string(number);
}

bool Step00(RowCall& call, bool firstFamily) {
    R640PageDrive& drive = R640DriveOf(call.drive);
    if (!drive.ReadRunSource(call.station)) return false;
    const int code = call.spec->code;
    const int selection = call.page.Values().Selection(call.spec->Control());
    const int partner = PartnerOf(code);
    int value = 0;
    if (partner >= 0 && !drive.ReadRegister(call.station, partner, value)) return false;
    if ((code == 5 || code == 6) && value == selection) {
        Ui().ShowMessage(FillText(LoadString(kStrSameValue), {Code00(code), Code00(partner)}),
                         MessageKind::Warning);
        return false;
    }
    if (code == 1 && drive.Setting(kSetting0002) != 0)
        return call.Refuse(firstFamily ? kStrReadOnly : kStrRunSourceNotKeypad);
    return FormSelection(call);
}

bool Recheck00(RowCall& call, bool firstFamily) {
    R640PageDrive& drive = R640DriveOf(call.drive);
    int value = 0;
    const int partner = PartnerOf(call.spec->code);
    if (!drive.ReadParamText(call.station, partner, value, firstFamily)) return false;
    if (std::to_string(value) == call.wire) return call.Refuse(kStrSame0005Write);
    return true;
}

}  // namespace

bool Step00A(RowCall& call) {
    return Step00(call, true);
}

bool Step00B(RowCall& call) {
    return Step00(call, false);
}

bool Recheck00A(RowCall& call) {
    return Recheck00(call, true);
}

bool Recheck00B(RowCall& call) {
    return Recheck00(call, false);
}

void After0002A(RowCall& call, int64_t value) {
    // A broadcast gets no answer: the run source stays as last read.
    if (call.station == 0) return;
    call.drive.SetSetting(kSetting0002, static_cast<int>(value));
    call.page.Values().SetEnabled(1025, value == 0);
    call.page.View().PushValues();
}

void Fill00A(PageCall& call) {
    call.page.Values().SetEnabled(1025, call.drive.Setting(kSetting0002) == 0);
}

// ---- Group 01 ----

RangeChoice Range0101(const PageCall& call, bool rowWrite) {
    const int modelCode = call.Facts().modelCode;
    if (ModelClassOf(modelCode) == 400) return Check(Range("323.0", "528.0"), rowWrite);
    return Check(SecondFamily(call) ? Range("170.0", "264.0") : Range("198.0", "256.0"), rowWrite);
}

namespace {

// Firmware below 1.04 holds the two-decimal curve points to a higher lower bound.
RangeChoice Narrowed(bool older, const char* low, const char* narrowLow, const char* narrowText) {
    if (!older) return Check(Range(low, "599.00"), true);
    RangeChoice choice = Check(Range(narrowLow, "599.00"), true);
    choice.message = kStrNarrowedRange;
    choice.rangeText = narrowText;
    return choice;
}

}  // namespace

RangeChoice Range0102(const PageCall& call, bool rowWrite) {
    if (!rowWrite) return Check(Range("0.20", "599.00"), false);
    return Narrowed(call.Facts().firmware < 1.04f, "0.20", "1.40", "1.40~599.00");
}

RangeChoice RangeCurve(const PageCall& call, bool rowWrite) {
    if (!rowWrite) return Check(Range("0.10", "599.00"), false);
    return Narrowed(call.Facts().firmware < 1.04f, "0.10", "1.30", "1.30~599.00");
}

// 01-06 compares the version in double precision: 1040 x 0.001 lies below 1.04 there.
RangeChoice RangeCurve0106(const PageCall& call, bool rowWrite) {
    if (!rowWrite) return Check(Range("0.10", "599.00"), false);
    return Narrowed(static_cast<double>(call.Facts().firmware) < 1.04, "0.10", "1.30", "1.30~599.00");
}

namespace {

// The curve's neighbours of a point that the drive holds: (register, the
// point must not be below it) in the order they are read, and the message.
struct CurveRule {
    int code;
    int above;  // the point must be <= this neighbour (-1: none)
    int below;  // the point must be >= this neighbour (-1: none)
    int message;
};
constexpr CurveRule kCurveRules[] = {
    {104, -1, 0x0106, kStrCurve0104},     {105, -1, 0x0107, kStrCurve0105},
    {106, 0x0104, 0x0108, kStrCurve0106}, {107, 0x0105, 0x0109, kStrCurve0107},
    {108, 0x0106, -1, kStrCurve0108},     {109, 0x0107, -1, kStrCurve0109},
};

// A failure shows "Communication error!" (naming the station of a broadcast).
bool ReadNeighbour(RowCall& call, int reg, int& value) {
    return R640DriveOf(call.drive).ReadRegister(call.station, reg, value);
}

}  // namespace

bool CurveOrder(RowCall& call) {
    const auto rule = std::find_if(std::begin(kCurveRules), std::end(kCurveRules),
                                   [&](const CurveRule& r) { return r.code == call.spec->code; });
    if (rule == std::end(kCurveRules)) return true;
    const std::optional<int64_t> x = RegisterValueOf(*call.spec, call.wire, call.Facts());
    if (!x) return call.RefuseRange(0);
    int upper = 0;
    int lower = 0;
    if (rule->above >= 0 && !ReadNeighbour(call, rule->above, upper)) return false;
    if (rule->below >= 0 && !ReadNeighbour(call, rule->below, lower)) return false;
    const bool fits = (rule->above < 0 || *x <= upper) && (rule->below < 0 || *x >= lower);
    return fits || call.Refuse(rule->message);
}

// ---- Group 02 ----

namespace {

// The captions (and bounds) of 02-00, 02-01, 02-04 and 02-05 by model code.
struct Bounds {
    const char* low = nullptr;
    const char* high = nullptr;
};
struct MotorRanges {
    int code;  // first family: the model code; second family: the drive code n of 0x1100000 + n
    Bounds r0200;
    Bounds r0201;
    Bounds r0205;
};

constexpr MotorRanges kMotorA[] = {
    {101, {"0.2", "6.7"}, {"0.3", "6.8"}, {}},   {201, {"0.2", "6.7"}, {"0.3", "6.8"}, {}},
    {202, {"0.5", "12.1"}, {"0.6", "12.2"}, {}}, {203, {"0.8", "17.3"}, {"0.9", "17.4"}, {}},
    {401, {"0.1", "3.1"}, {"0.2", "3.2"}, {}},   {402, {"0.2", "5.9"}, {"0.3", "6.0"}, {}},
    {403, {"0.3", "8.5"}, {"0.4", "8.6"}, {}},   {1102, {"0.1", "2.5"}, {"0.2", "2.6"}, {}},
    {1202, {"0.1", "2.5"}, {"0.2", "2.6"}, {}},  {1105, {"0.1", "3.7"}, {"0.2", "3.8"}, {}},
    {1205, {"0.1", "3.7"}, {"0.2", "3.8"}, {}},
};
constexpr MotorRanges kMotorB[] = {
    {101, {"0.0", "6.7"}, {"0.3", "6.8"}, {"0.1", "1.6"}},
    {201, {"0.0", "6.7"}, {"0.3", "6.8"}, {"0.1", "1.6"}},
    {202, {"0.0", "12.1"}, {"0.6", "12.2"}, {"0.2", "3.0"}},
    {203, {"0.0", "17.3"}, {"0.9", "17.4"}, {"0.2", "4.4"}},
    {205, {"1.0", "26.9"}, {"1.4", "27.0"}, {"0.4", "7.4"}},
    {208, {"0.0", "39.9"}, {"2.0", "40.0"}, {"0.6", "11.0"}},
    {210, {"0.0", "51.9"}, {"2.6", "52.0"}, {"0.8", "15.0"}},
    {401, {"0.0", "3.1"}, {"0.2", "3.2"}, {"0.1", "1.6"}},
    {402, {"0.0", "5.9"}, {"0.3", "6.0"}, {"0.2", "3.0"}},
    {403, {"0.0", "8.5"}, {"0.4", "8.6"}, {"0.2", "4.4"}},
    {405, {"0", "13.5"}, {"0.7", "13.6"}, {"0.4", "7.4"}},
    {408, {"0.0", "19.9"}, {"1.0", "20.0"}, {"0.6", "11.0"}},
    {410, {"0.0", "24.9"}, {"1.3", "25.0"}, {"0.8", "15.0"}},
    {415, {"0.0", "36.9"}, {"1.9", "37.0"}, {"1.1", "22.0"}},
    {1102, {"0.0", "2.5"}, {"0.2", "2.6"}, {"0.1", "0.8"}},
    {1202, {"0.0", "2.5"}, {"0.2", "2.6"}, {"0.1", "0.8"}},
    {1105, {"0.0", "3.7"}, {"0.2", "3.8"}, {"0.1", "0.8"}},
    {1205, {"0.0", "3.7"}, {"0.2", "3.8"}, {"0.1", "0.8"}},
    {1207, {"0.0", "6.7"}, {"0.3", "6.8"}, {"0.1", "0.8"}},
};

const MotorRanges* MotorOf(const PageCall& call) {
    const int modelCode = call.Facts().modelCode;
    const bool second = SecondFamily(call);
    const std::span<const MotorRanges> table =
        second ? std::span<const MotorRanges>(kMotorB) : std::span<const MotorRanges>(kMotorA);
    const int code = second ? modelCode - kSecondFamilyOffset : modelCode;
    for (const MotorRanges& ranges : table) {
        if (ranges.code == code) return &ranges;
    }
    return nullptr;
}

// A model the tables do not list keeps the page's own bounds.
RangeChoice MotorRange(const PageCall& call, bool rowWrite, Bounds MotorRanges::*member, RangeSpec second,
                       RangeSpec first) {
    const MotorRanges* ranges = MotorOf(call);
    if (ranges && (ranges->*member).low)
        return Check(Range((ranges->*member).low, (ranges->*member).high), rowWrite, 5);
    return Check(SecondFamily(call) ? second : first, rowWrite, 5);
}

}  // namespace

RangeChoice Range0200(const PageCall& call, bool rowWrite) {
    return MotorRange(call, rowWrite, &MotorRanges::r0200, Range("0.0", "2.5"), Range("0.0", "0.0"));
}

RangeChoice Range0201(const PageCall& call, bool rowWrite) {
    return MotorRange(call, rowWrite, &MotorRanges::r0201, Range("0.2", "2.6"), Range("0.0", "0.0"));
}

RangeChoice Range0205(const PageCall& call, bool rowWrite) {
    return MotorRange(call, rowWrite, &MotorRanges::r0205, Range("0.1", "0.8"), Range("0.1", "0.8"));
}

// 170.0~264.0, or 323.0~528.0 for the second family's drive codes 401 to 415
// and the first family's 401 to 403; the bounds take no wider slack on a write.
RangeChoice Range0204(const PageCall& call, bool rowWrite) {
    const int modelCode = call.Facts().modelCode;
    const int code = SecondFamily(call) ? modelCode - kSecondFamilyOffset : modelCode;
    const bool high = SecondFamily(call) ? code >= 401 && code <= 415 : code >= 401 && code <= 403;
    return Check(high ? Range("323.0", "528.0") : Range("170.0", "264.0"), rowWrite);
}

namespace {

// 02-00 must stay below 02-01 on the drive: the new value x 10, truncated,
// against the other's register value.
bool Order(RowCall& call, int otherReg, bool mustBeBelow) {
    int other = 0;
    if (!R640DriveOf(call.drive).ReadRegister(call.station, otherReg, other)) return false;
    const std::optional<DecimalNumber> number = ParseDecimal(call.wire);
    const int64_t tenths = number ? ScaleAndTruncate(*number, 1).value_or(0) : 0;
    const bool fits = mustBeBelow ? tenths < other : tenths >= other;
    return fits || call.Refuse(kStr0200Below0201);
}

}  // namespace

bool Order0200(RowCall& call) {
    return Order(call, 0x0201, true);
}

bool Order0201(RowCall& call) {
    return Order(call, 0x0200, false);
}

// ---- Groups 03 and 04 ----

RangeChoice Range0308(const PageCall& call, bool rowWrite) {
    RangeChoice choice =
        Check(SecondFamily(call) ? WholeRange("1", "200") : WholeRange("1", "400"), rowWrite);
    return choice;
}

// 500.0~800.0 for the second family's drive codes 401 to 415, else 240.0~400.0.
RangeChoice Range0320(const PageCall& call, bool rowWrite) {
    const int modelCode = call.Facts().modelCode;
    const bool high = modelCode >= 0x1100191 && modelCode <= 0x110019F;
    return Check(high ? Range("500.0", "800.0") : Range("240.0", "400.0"), rowWrite);
}

RangeChoice Range0401(const PageCall& call, bool rowWrite) {
    return Check(SecondFamily(call) ? WholeRange("1", "200") : WholeRange("1", "400"), rowWrite);
}

}  // namespace page_hooks

}  // namespace r640
