// The vocabulary of parameter page tables. A page is data: per row the
// parameter, its value control, how the value is shown, checked, filtered and
// sent, the gates of a single-row write and the rule while the drive runs;
// hooks only where a page has a rule of its own. One engine (para_page_core.h)
// runs every page of both configurators.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>

class ParaPageCore;
struct PageCall;
struct RowCall;

inline constexpr float kNoVersion = std::numeric_limits<float>::infinity();

// Firmware versions, compared in single precision: a version lies in the
// window when from <= v (from < v when strictFrom) and v < below.
struct FwWindow {
    float from = -kNoVersion;
    float below = kNoVersion;
    bool strictFrom = false;
    constexpr bool Holds(float version) const {
        return (strictFrom ? version > from : version >= from) && version < below;
    }
};
inline constexpr FwWindow kAnyVersion{};
inline constexpr FwWindow kNoVersionAtAll{kNoVersion, kNoVersion};
constexpr FwWindow FwFrom(float version) {
    return {version, kNoVersion, false};
}
constexpr FwWindow FwOver(float version) {
    return {version, kNoVersion, true};
}
constexpr FwWindow FwUnder(float version) {
    return {-kNoVersion, version, false};
}
constexpr FwWindow FwSpan(float from, float below) {
    return {from, below, false};
}

// A row write passes when the firmware lies in the window of the document's
// model variant; otherwise `message` (no gate while it is 0).
struct FirmwareGate {
    FwWindow v0 = kAnyVersion;
    FwWindow v1 = kAnyVersion;
    int message = 0;
};

// The control modes (the drive's 00-00, read at the press) under which a row
// is written: bit m for mode m. A refused mode gets the profile's message
// for it, or `otherMessage` (else the profile's reserved-mode message).
// Some rows take further modes only from a firmware on (`laterModes` while
// the firmware lies in the window of the model variant); from firmware
// `openFrom` on the gate no longer applies at all.
struct ModeGate {
    uint8_t allowed = 0xFF;
    int otherMessage = 0;
    float openFrom = kNoVersion;
    uint8_t laterModes = 0;
    FwWindow laterV0 = kNoVersionAtAll;
    FwWindow laterV1 = kNoVersionAtAll;
    static constexpr bool Has(uint8_t set, int mode) {
        return mode >= 0 && mode < 8 && ((set >> mode) & 1) != 0;
    }
    constexpr bool Allows(int mode) const { return Has(allowed, mode); }
    constexpr bool Allows(int mode, int variant, float firmware) const {
        const FwWindow& later = variant == 1 ? laterV1 : laterV0;
        return Allows(mode) || (Has(laterModes, mode) && later.Holds(firmware));
    }
    // The same gate taking `modes` as well while the firmware lies in the windows.
    constexpr ModeGate AlsoFrom(std::initializer_list<int> modes, FwWindow v0, FwWindow v1) const {
        ModeGate gate = *this;
        for (int mode : modes) gate.laterModes = static_cast<uint8_t>(gate.laterModes | (1 << mode));
        gate.laterV0 = v0;
        gate.laterV1 = v1;
        return gate;
    }
};
constexpr ModeGate Modes(std::initializer_list<int> modes, int otherMessage = 0) {
    ModeGate gate{0, otherMessage};
    for (int mode : modes) gate.allowed = static_cast<uint8_t>(gate.allowed | (1 << mode));
    return gate;
}
// The same gate applying only below firmware `version`.
constexpr ModeGate ModesBelow(float version, std::initializer_list<int> modes, int otherMessage = 0) {
    ModeGate gate = Modes(modes, otherMessage);
    gate.openFrom = version;
    return gate;
}

// Refuses the values from..to of a row (its selection or number) while the
// firmware lies in the window of the model variant. The message takes the
// parameter code and the value text, or the code and `rangeText` when one is
// given. `focus`: the row's control is focused and selected as for a range failure.
struct RowValueGate {
    int from = 0;
    int to = 0;
    FwWindow v0 = kNoVersionAtAll;
    FwWindow v1 = kNoVersionAtAll;
    int message = 0;
    const char* rangeText = nullptr;
    bool focus = false;
};

// A register read from the drive at the start of the row step (the helper
// reports its failure). With `otherCode`, a selection equal to the value
// read is refused (two parameters that may not hold the same value).
// With `required`, a value read other than it is refused with `message`;
// `reg2` is a further register read only so that its failure stops the
// write. `afterGates`: the reads run after the firmware and mode gates.
struct CompanionRead {
    int reg = -1;
    const char* otherCode = nullptr;
    int reg2 = -1;
    int required = std::numeric_limits<int>::min();
    int message = 0;
    bool afterGates = false;
};

// When a row that the page shows but never writes answers its message.
enum class ReadOnlyAt : uint8_t { Never, BeforeLinkTest, AfterLinkTest, RowStep };
struct ReadOnly {
    ReadOnlyAt at = ReadOnlyAt::Never;
    int message = 0;
};

enum class Running : uint8_t { Allowed, RefusedEarly, RefusedLate };

enum class ControlKind : uint8_t {
    Combo,     // a drop-down list; the value is the item index
    Edit,      // a text edit holding a decimal number
    IntEdit,   // an edit bound to a whole number (the exchange checks it)
    CodeEdit,  // a parameter code GG-NN typed into a masked edit
    HexEdit,   // a hexadecimal number of at most two digits
    Digits,    // one digit per drop-down list, joined into the row's text
    Time,      // an hour and a minute edit: "hh:mm", sent as the minute of the day
    Date,      // a year, a month and a day edit: "yy.mm.dd", sent as year x 512 + month x 32 + day
};

// How the document's text is shown and committed.
enum class TextForm : uint8_t {
    Selection,  // "%d" of the item index
    Fixed,      // "%.<decimals>f"
    Frequency,  // "%.1f" with the high-frequency flag set, "%.2f" without
    Integer,    // "%d"
    AsStored,   // the text unchanged
    Code,       // "%.2d-%.2d" of the code
    Hex,        // upper-case hexadecimal digits
    Digits,     // the digits of the lists joined
    Stepped,    // item k stands for the value step x k + offset
    Clock,      // the fields of a time or date row (clock_fields.h)
    Mapped,     // item k stands for the value valueMap[k]
};

// How the row's text becomes its register value.
enum class SendForm : uint8_t {
    Integer,    // the text read as a whole number
    Scaled,     // (value + epsilon) x 10^decimals, truncated
    Signed,     // the same with the epsilon taking the value's sign, two's complement
    Frequency,  // Scaled with 1 decimal when the drive's 01-02 exceeds 3000, else 2
    Code,       // GG x 256 + NN of the code text
    Hex,        // the text read as a hexadecimal number
};

enum class FilterKind : uint8_t {
    None,
    Decimal,       // digits and one point, at most the range's decimals, not above its maximum
    Integer,       // a whole number 0..maximum, else the exchange's message and the old text
    IntegerRange,  // a whole number min..maximum; an empty text stays; no message
    Code,          // a parameter code not above the profile's highest code
    Hex,           // hexadecimal digits; two characters only as "FF"
    IntegerText,   // digits only, not above the range's maximum; an empty text stays
};
enum class MinusRule : uint8_t { None, Leading, Anywhere };

// A range of decimal texts. A value passes when it is above low - slack and
// below high + slack (exact decimal arithmetic on the text); whole ranges
// compare the number itself, both bounds included. `single`: the value is
// rounded to single precision first.
struct RangeSpec {
    const char* low = nullptr;
    const char* high = nullptr;
    int8_t slackDigits = 6;
    int8_t upperSlackDigits = -1;  // -1: as slackDigits
    bool whole = false;
    bool single = false;
    constexpr bool Valid() const { return low != nullptr && high != nullptr; }
};
constexpr RangeSpec Range(const char* low, const char* high, int8_t slackDigits = 6) {
    return {low, high, slackDigits};
}
constexpr RangeSpec WholeRange(const char* low, const char* high) {
    return {low, high, 6, -1, true};
}

// What a range hook decides for the current drive facts.
struct RangeChoice {
    enum class Kind : uint8_t { Check, Skip, Refuse };
    Kind kind = Kind::Check;
    RangeSpec spec{};
    int message = 0;                  // 0: the profile's out-of-range message
    const char* rangeText = nullptr;  // the second argument of a message that names the range
};
using RangeHook = RangeChoice (*)(const PageCall& call, bool rowWrite);

// Which range applies: a fixed one, one per voltage class of the project's
// model (a: low class, b: high class), one per high-frequency flag (a: clear,
// b: set), or a hook's.
enum class RangeBasis : uint8_t { None, Fixed, ByClass, ByFlag, Hook };
// A model code of neither class: the row is not checked, refused, or takes range a.
enum class NeitherClass : uint8_t { Unchecked, Refuse, UseLow };
struct RowRange {
    RangeBasis basis = RangeBasis::None;
    RangeSpec a{};
    RangeSpec b{};
    NeitherClass neither = NeitherClass::Unchecked;
    RangeHook hook = nullptr;
    int message = 0;
    const char* rangeText = nullptr;
};
constexpr RowRange FixedRange(RangeSpec spec) {
    return {RangeBasis::Fixed, spec};
}
constexpr RowRange ClassRange(RangeSpec low, RangeSpec high, NeitherClass neither) {
    return {RangeBasis::ByClass, low, high, neither};
}
constexpr RowRange FlagRange(RangeSpec clear, RangeSpec set) {
    return {RangeBasis::ByFlag, clear, set};
}
constexpr RowRange HookRange(RangeHook hook) {
    return {RangeBasis::Hook, {}, {}, NeitherClass::Unchecked, hook};
}

// Rules of a row that are not data.
struct RowHooks {
    // Forms the row's text in place of the engine's check (after the firmware
    // and mode gates); false stops the write (it has shown why).
    bool (*step)(RowCall& call) = nullptr;
    // The register value of a text, in place of the send form; nothing refuses it.
    std::optional<int64_t> (*convert)(const PageCall& call, const std::string& text) = nullptr;
    // Runs after the value gates; false stops the write.
    bool (*afterChecks)(RowCall& call) = nullptr;
    // Runs after the model question; false stops the write.
    bool (*afterQuestion)(RowCall& call) = nullptr;
    // Runs after a successful write.
    void (*afterWrite)(RowCall& call, int64_t value) = nullptr;
    // The committed text in place of the text form; nothing keeps the old text.
    std::optional<std::string> (*commitText)(const PageCall& call, int row) = nullptr;
    // The decimals the row shows, filters and commits now (a live value of
    // another row or page), in place of its range's.
    int (*decimals)(const PageCall& call) = nullptr;
    // The text an edit shows of the stored text, in place of the text form.
    std::string (*shown)(const PageCall& call, const std::string& stored) = nullptr;
    // The filter of the edit now (a form that follows another page's value), in place of its table's.
    FilterKind (*filter)(const PageCall& call) = nullptr;
};

// A static beside a list row that says what the list last changed to means.
// The texts (string numbers) come in blocks of `perList`, one block per list
// of the row (its only list, or each digit list in digit order); perList 0:
// one block shared by every list. Selection s shows text s of its block; a
// selection past the block's end, or none, shows the block's last text.
struct ListDescription {
    int staticId = 0;
    std::span<const int> texts{};
    int perList = 2;
};

// How far a row takes part in the page: shown and written; shown only
// (never committed, checked or written); or written but never committed
// (a secret such as a password, shown masked).
enum class RowUse : uint8_t { Normal, DisplayOnly, Masked };

struct RowSpec {
    int code = 0;  // GG x 100 + NN
    ControlKind kind = ControlKind::Combo;
    std::array<int, 5> controls{};         // value controls; a digit row lists its lists in digit order
    std::span<const char* const> items{};  // list items (of each list of a digit row)
    int fixedDigits = 0;  // leading lists of a digit row that offer only "0" and are disabled
    std::span<const char* const> digitCaptions{};  // a caption before each list of a digit row
    const char* digitPrefix =
        "";  // a digit row's text begins with these fixed characters, then its lists' digits
    TextForm form = TextForm::Selection;
    int decimals = 0;  // Fixed form
    int step = 1;      // Stepped form: item k stands for step x k + offset
    int offset = 0;
    RowRange write{};     // checked by the row write
    RowRange check{};     // checked by CheckValues
    int exchangeMin = 0;  // IntEdit: the exchange takes exchangeMin..exchangeMax (max < min: any)
    int exchangeMax = -1;
    FilterKind filter = FilterKind::None;
    MinusRule minus = MinusRule::None;
    SendForm send = SendForm::Integer;
    int sendDecimals = 0;
    int epsilonDigits = 0;  // epsilon 10^-epsilonDigits, 0 for none
    int base = 2;           // Digits: the value is the digits read in this base
    int reg = -1;           // -1: GG x 256 + NN
    FirmwareGate firmware{};
    ModeGate mode{};
    std::span<const RowValueGate> valueGates{};
    CompanionRead companion{};
    std::span<const int> valueMap{};                 // Mapped form: item k stands for valueMap[k]
    int mapAbove = std::numeric_limits<int>::max();  // a stored value above it selects mapAboveItem
    int mapAboveItem = -1;
    ListDescription description{};
    bool pairWrite = false;  // a 32-bit value to reg (high word) and reg + 1 in one function 0x10 request
    RowUse use = RowUse::Normal;
    bool refresh0102 = false;  // the drive's 01-02 is refreshed first in the row step
    Running running = Running::Allowed;
    ReadOnly readOnly{};
    bool disabled = false;
    bool maskedText = false;  // the edit shows its text masked (a shown-only secret)
    int textLimit = 0;
    const char* caption = nullptr;  // the range text right of the control
    int captionId = -1;             // >= 0: set at run time from the row's range
    const char* note = nullptr;     // a further text right of the caption
    bool captionFromWrite = false;  // the run-time caption shows the row write's bounds
    RowHooks hooks{};

    int Control() const { return controls[0]; }
    bool IsClock() const { return kind == ControlKind::Time || kind == ControlKind::Date; }
    int DigitCount() const {
        int count = 0;
        while (count < static_cast<int>(controls.size()) && controls[static_cast<size_t>(count)] != 0)
            ++count;
        return count;
    }
    // The range that limits typing and run-time captions: the check's, else the write's.
    const RowRange& Limits() const { return check.basis != RangeBasis::None ? check : write; }

    // A row with one member changed (defined before the builders, for the
    // compilers that evaluate them in constant expressions).
    template <class T>
    constexpr RowSpec With(T RowSpec::*member, T value) const {
        RowSpec row = *this;
        row.*member = value;
        return row;
    }

    // Builders for table lines: a row with one thing changed.
    constexpr RowSpec Run(Running rule) const { return With(&RowSpec::running, rule); }
    constexpr RowSpec Fw(FirmwareGate gate) const { return With(&RowSpec::firmware, gate); }
    constexpr RowSpec Mode(ModeGate gate) const { return With(&RowSpec::mode, gate); }
    constexpr RowSpec Gates(std::span<const RowValueGate> gates) const {
        return With(&RowSpec::valueGates, gates);
    }
    constexpr RowSpec Reads(CompanionRead read) const { return With(&RowSpec::companion, read); }
    constexpr RowSpec Write(RowRange range) const { return With(&RowSpec::write, range); }
    constexpr RowSpec Check(RowRange range) const { return With(&RowSpec::check, range); }
    constexpr RowSpec Answer(ReadOnlyAt at, int message) const {
        return With(&RowSpec::readOnly, {at, message});
    }
    constexpr RowSpec Hooks(RowHooks rowHooks) const { return With(&RowSpec::hooks, rowHooks); }
    constexpr RowSpec Eps(int digits) const { return With(&RowSpec::epsilonDigits, digits); }
    constexpr RowSpec Register(int value) const { return With(&RowSpec::reg, value); }
    constexpr RowSpec Refresh0102() const { return With(&RowSpec::refresh0102, true); }
    constexpr RowSpec Disabled() const { return With(&RowSpec::disabled, true); }
    constexpr RowSpec MaskText() const { return With(&RowSpec::maskedText, true); }
    constexpr RowSpec Prefix(const char* text) const { return With(&RowSpec::digitPrefix, text); }
    constexpr RowSpec Minus(MinusRule rule) const { return With(&RowSpec::minus, rule); }
    constexpr RowSpec Filter(FilterKind filterKind) const { return With(&RowSpec::filter, filterKind); }
    constexpr RowSpec Exchange(int min, int max) const {
        RowSpec row = *this;
        row.exchangeMin = min;
        row.exchangeMax = max;
        return row;
    }
    constexpr RowSpec Caption(const char* text, int id = -1) const {
        RowSpec row = *this;
        row.caption = text;
        row.captionId = id;
        return row;
    }
    constexpr RowSpec Note(const char* text) const { return With(&RowSpec::note, text); }
    constexpr RowSpec Describe(int staticId, std::span<const int> texts, int perList = 2) const {
        return With(&RowSpec::description, ListDescription{staticId, texts, perList});
    }
    constexpr RowSpec Map(std::span<const int> values, int above = std::numeric_limits<int>::max(),
                          int aboveItem = -1) const {
        RowSpec row = *this;
        row.form = TextForm::Mapped;
        row.valueMap = values;
        row.mapAbove = above;
        row.mapAboveItem = aboveItem;
        return row;
    }
    constexpr RowSpec PairWrite(int firstRegister) const {
        RowSpec row = *this;
        row.pairWrite = true;
        row.reg = firstRegister;
        return row;
    }
    constexpr RowSpec Use(RowUse rowUse) const { return With(&RowSpec::use, rowUse); }
    // A row the page shows but never commits, checks or writes: its button answers `message`.
    constexpr RowSpec DisplayOnly(int message) const {
        return ShownOnly(ReadOnlyAt::BeforeLinkTest, message);
    }
    constexpr RowSpec ShownOnly(ReadOnlyAt at, int message) const {
        RowSpec row = With(&RowSpec::use, RowUse::DisplayOnly);
        row.readOnly = {at, message};
        row.disabled = true;
        return row;
    }
    bool Committed() const { return use == RowUse::Normal; }
};

// Digits after the point of a decimal text ("600.00" has 2).
constexpr int DecimalsOf(const char* text) {
    if (text == nullptr) return 0;
    const char* point = text;
    while (*point != '\0' && *point != '.') ++point;
    if (*point == '\0') return 0;
    int count = 0;
    for (const char* c = point + 1; *c != '\0'; ++c) ++count;
    return count;
}

// ---- Builders of the usual rows. ----

// A drop-down list whose item index is shown, committed and sent.
constexpr RowSpec ComboRow(int code, int control, std::span<const char* const> items) {
    RowSpec row;
    row.code = code;
    row.kind = ControlKind::Combo;
    row.controls = {control};
    row.items = items;
    return row;
}

// A decimal edit: shown and committed with the decimals of its range's upper
// bound, checked by the row write and CheckValues alike, filtered as typed,
// sent as (value + 10^-epsilonDigits) x 10^decimals.
constexpr RowSpec DecimalRow(int code, int control, RangeSpec range, int epsilonDigits) {
    RowSpec row;
    row.code = code;
    row.kind = ControlKind::Edit;
    row.controls = {control};
    row.form = TextForm::Fixed;
    row.decimals = DecimalsOf(range.high);
    row.write = FixedRange(range);
    row.check = FixedRange(range);
    row.filter = FilterKind::Decimal;
    row.send = SendForm::Scaled;
    row.sendDecimals = row.decimals;
    row.epsilonDigits = epsilonDigits;
    return row;
}

// A frequency edit: its range and decimals follow the high-frequency flag,
// its register the drive's 01-02.
constexpr RowSpec FrequencyRow(int code, int control, RangeSpec clear, RangeSpec set, int epsilonDigits) {
    RowSpec row;
    row.code = code;
    row.kind = ControlKind::Edit;
    row.controls = {control};
    row.form = TextForm::Frequency;
    row.write = FlagRange(clear, set);
    row.check = FlagRange(clear, set);
    row.filter = FilterKind::Decimal;
    row.send = SendForm::Frequency;
    row.epsilonDigits = epsilonDigits;
    return row;
}

// An edit bound to a whole number that the exchange keeps within min..max.
constexpr RowSpec IntRow(int code, int control, int min, int max) {
    RowSpec row;
    row.code = code;
    row.kind = ControlKind::IntEdit;
    row.controls = {control};
    row.form = TextForm::Integer;
    row.exchangeMin = min;
    row.exchangeMax = max;
    row.filter = max >= min ? FilterKind::Integer : FilterKind::None;
    return row;
}

// A parameter-code field: shown as stored, committed as GG-NN, sent as the
// register address of the parameter it names.
constexpr RowSpec CodeRow(int code, int control) {
    RowSpec row;
    row.code = code;
    row.kind = ControlKind::CodeEdit;
    row.controls = {control};
    row.form = TextForm::Code;
    row.filter = FilterKind::Code;
    row.send = SendForm::Code;
    return row;
}

// One digit per list, joined into the row's text; sent as the number the
// digits spell in `base`.
constexpr RowSpec DigitsRow(int code, std::array<int, 5> controls, std::span<const char* const> items,
                            int fixedDigits, int base = 2) {
    RowSpec row;
    row.code = code;
    row.kind = ControlKind::Digits;
    row.controls = controls;
    row.items = items;
    row.fixedDigits = fixedDigits;
    row.form = TextForm::Digits;
    row.base = base;
    return row;
}

// A time of day in two edits (hour, minute), or a date in three (year,
// month, day); the row's control is its first edit.
constexpr RowSpec ClockRow(int code, ControlKind kind, std::array<int, 5> controls) {
    RowSpec row;
    row.code = code;
    row.kind = kind;
    row.controls = controls;
    row.form = TextForm::Clock;
    return row;
}

// When a page reads the drive's 01-02 before its writes.
enum class PageRefresh : uint8_t { None, BeforeWrite };

struct PageHooks {
    // After the page filled itself from the document.
    void (*afterFill)(PageCall& call) = nullptr;
    // A list changed its selection.
    void (*selectionChanged)(PageCall& call, int control) = nullptr;
    // At each renewal of the run-time captions: texts that follow a value of
    // another page take their form for it.
    void (*tick)(PageCall& call) = nullptr;
};

struct PageTable {
    const char* name = "";  // the page class
    int dialogId = 0;
    int groupIndex = 0;     // the group's place in the document
    int groupNumber = 0;    // GG
    int firstRow = 0;       // group row (entry position) of row 0
    bool byNumber = false;  // value entries found by parameter number, not by group row
    std::span<const RowSpec> rows{};
    bool readsControlMode = false;  // 00-00 is read before the run state
    int extraRead = -1;             // a register read right after the control mode (failure stops)
    bool readsRunState = true;
    bool readsFirmware = true;
    // The model code is read before the firmware version, whose scale
    // follows the model variant that the model code sets.
    bool modelCodeFirst = false;
    PageRefresh refresh0102 = PageRefresh::None;
    int refreshMs = 0;                      // the run-time captions are renewed this often
    std::span<const int> keypadControls{};  // edits that the keypad types into
    PageHooks hooks{};
};
