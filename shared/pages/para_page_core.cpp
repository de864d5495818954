/*
 * Drives one parameter page from its table of rows, with m_values holding the text and selection
 * of each control between calls. Fill turns the document's stored texts into control values,
 * Filter and SelectionChanged keep them current while the user edits, and Commit turns them back
 * into document texts. Exchange and CheckValues refuse bad values with a message; Commit tests no
 * ranges itself, so both belong before it. Which range, decimals and filter apply is worked out at
 * each call from the drive facts and the row's hooks, so nothing here caches them.
 */
#include "shared/pages/para_page_core.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/clock_fields.h"
#include "shared/pages/input_filters.h"
#include "shared/pages/row_values.h"

// An unknown control reads as an empty text, so callers can't tell it from one that was cleared.
// The result refers to the stored string and isn't a copy: take what you need from it before
// setting the same control.
const std::string& PageValues::Text(int control) const {
    static const std::string empty;
    const auto found = m_texts.find(control);
    return found == m_texts.end() ? empty : found->second;
}

// No value means that nothing has set the control's state, which is different from a stored false.
std::optional<bool> PageValues::Enabled(int control) const {
    const auto found = m_enabled.find(control);
    return found == m_enabled.end() ? std::nullopt : std::optional<bool>(found->second);
}

// -1 stands both for a control never set and for a list with nothing selected; the commit treats
// the two alike.
int PageValues::Selection(int control) const {
    const auto found = m_selections.find(control);
    return found == m_selections.end() ? -1 : found->second;
}

std::string PageMessage(int message, std::initializer_list<std::string> arguments) {
    return FillText(LoadString(message), arguments);
}

ParaPageCore::ParaPageCore(const PageTable& table, const PageProfile& profile, PageDocument& document,
                           PageDrive& drive)
    : m_table(table), m_profile(profile), m_document(document), m_drive(drive) {}

// ---- Rows and entries ----

int ParaPageCore::EntryOf(int row) const {
    // Rows normally map to entries by position. A byNumber table looks each one up by its code
    // instead: 102 splits into group 1 and number 2.
    if (!m_table.byNumber) return GroupRowOf(row);
    const int code = Row(row).code;
    return m_document.ParamIndex(code / 100, code % 100);
}

// Returns -1 when every row has an entry within the group. For a lookup that found nothing, the
// group row is reported in place of the negative index, which the caller would otherwise read as
// "nothing missing". `row` may be null.
int ParaPageCore::MissingEntry(int* row) const {
    const int count = m_document.EntryCount(m_table.groupIndex);
    for (int i = 0; i < RowCount(); ++i) {
        const int entry = EntryOf(i);
        if (entry < 0 || entry >= count) {
            if (row) *row = i;
            return entry < 0 ? GroupRowOf(i) : entry;
        }
    }
    return -1;
}

// The label comes from the document's own code text, cut to the five characters of "GG-NN"; CodeOf
// formats the table's code instead.
std::string ParaPageCore::LabelOf(int row) const {
    return m_document.Code(m_table.groupIndex, EntryOf(row)).substr(0, 5);
}

std::string ParaPageCore::CodeOf(int row) const {
    return FormatParamCode(Row(row).code);
}

// Meaningful for nonzero ids only: unused slots of `controls` hold 0, so an id of 0 would match
// the first row with a free slot.
int ParaPageCore::RowOfControl(int control) const {
    for (int row = 0; row < RowCount(); ++row) {
        const auto& controls = Row(row).controls;
        if (std::find(controls.begin(), controls.end(), control) != controls.end()) return row;
    }
    return -1;
}

// A negative m_nHighlightRow means that no row is highlighted. The comparison is by group row, so
// a page whose firstRow isn't 0 still marks the right line.
bool ParaPageCore::IsRed(int row) const {
    return m_nHighlightRow >= 0 && m_nHighlightRow == GroupRowOf(row);
}

bool ParaPageCore::IsKeypadControl(int control) const {
    const auto& list = m_table.keypadControls;
    return std::find(list.begin(), list.end(), control) != list.end();
}

// ---- Ranges ----

RangeChoice ParaPageCore::ActiveRange(const RowRange& range, bool rowWrite) {
    // Starts as "check against range a" with the row's own message; each basis below changes only
    // what differs from that.
    RangeChoice choice{RangeChoice::Kind::Check, range.a, range.message, range.rangeText};
    switch (range.basis) {
        case RangeBasis::None:
            choice.kind = RangeChoice::Kind::Skip;
            break;
        case RangeBasis::Fixed:
            break;
        case RangeBasis::ByFlag:
            if (m_drive.Facts().highFrequency != 0) choice.spec = range.b;
            break;
        case RangeBasis::ByClass: {
            // Class 1 takes range b, 0 keeps range a, and a negative class is neither. A profile
            // without a classifier counts as class 0. With UseLow neither test below applies, so
            // range a is still checked.
            const int modelClass = m_profile.modelClass ? m_profile.modelClass(m_drive.Facts().modelCode) : 0;
            if (modelClass == 1) choice.spec = range.b;
            if (modelClass < 0 && range.neither == NeitherClass::Unchecked)
                choice.kind = RangeChoice::Kind::Skip;
            if (modelClass < 0 && range.neither == NeitherClass::Refuse)
                choice.kind = RangeChoice::Kind::Refuse;
            break;
        }
        case RangeBasis::Hook:
            // A table line with this basis must supply the hook. Its answer replaces the whole
            // choice, so the message and range text set in the row are dropped unless the hook
            // gives its own.
            choice = range.hook(Call(), rowWrite);
            break;
    }
    return choice;
}

// The first source that applies wins: the row's hook, the high-frequency flag, the upper bound of
// a hook's range ("600.00" gives 2), then the table's figure. A caller passing no choice gets the
// table's figure for a hook-range row.
int ParaPageCore::ShownDecimals(const RowSpec& row, const RangeChoice* choice) const {
    if (row.hooks.decimals)
        return row.hooks.decimals({const_cast<ParaPageCore&>(*this), m_drive, m_document});
    if (row.form == TextForm::Frequency) return FrequencyDecimals(m_drive.Facts().highFrequency);
    const bool fromHook = row.write.basis == RangeBasis::Hook || row.check.basis == RangeBasis::Hook;
    if (fromHook && choice && choice->spec.Valid()) return DecimalsOf(choice->spec.high);
    return row.decimals;
}

// ---- Values ----

namespace {

// A value without an item becomes -1, so the list shows no selection instead of a wrong one: with
// 3 items, 2 is kept and 3 gives -1.
int ItemIndex(const RowSpec& row, int value) {
    return value >= 0 && value < static_cast<int>(row.items.size()) ? value : -1;
}

// The item of a stored value under a value map; -1 when no item stands for it.
int MappedItem(const RowSpec& row, int value) {
    // Tested before the map, so a value above mapAbove takes mapAboveItem even if the map also
    // lists it. Among duplicates in the map the first item wins.
    if (value > row.mapAbove) return row.mapAboveItem;
    for (size_t k = 0; k < row.valueMap.size(); ++k) {
        if (row.valueMap[k] == value) return static_cast<int>(k);
    }
    return -1;
}

}  // namespace

void ParaPageCore::FillDigits(const RowSpec& row, const std::string& text) {
    // The prefix is skipped by length, not compared. With prefix "00", two lists and the text
    // "0010", the lists read positions 2 and 3 and show 1 and 0. Digits missing from a short text
    // count as 0.
    const size_t first = std::string_view(row.digitPrefix).size();
    for (int d = 0; d < row.DigitCount(); ++d) {
        const size_t at = first + static_cast<size_t>(d);
        const int digit = at < text.size() ? AtoiLike(text.substr(at, 1)) : 0;
        // A fixed list offers only "0": another digit selects nothing.
        const int selection = d < row.fixedDigits ? (digit == 0 ? 0 : -1) : ItemIndex(row, digit);
        m_values.SetSelection(row.controls[size_t(d)], selection);
    }
}

// Uses each row's entry without testing it, so the entries must exist; MissingEntry is the test
// for that. Shown-only and masked rows are filled as well, unlike in Commit.
void ParaPageCore::Fill() {
    for (int i = 0; i < RowCount(); ++i) {
        const RowSpec& row = Row(i);
        const std::string text = m_document.Value(m_table.groupIndex, EntryOf(i));
        const int control = row.Control();
        // This hook takes precedence over the text form and sets the text of the first control
        // only.
        if (row.hooks.shown) {
            m_values.SetText(control, row.hooks.shown(Call(), text));
            continue;
        }
        switch (row.form) {
            case TextForm::Selection:
                m_values.SetSelection(control, ItemIndex(row, AtoiLike(text)));
                break;
            case TextForm::Stepped:
                // Inverse of step x k + offset in whole-number division, so the step can't be 0.
                // With step 5 and offset 10, "25" gives 5 - 2 = item 3; "27" also gives item 3,
                // since the division truncates.
                m_values.SetSelection(control,
                                      ItemIndex(row, AtoiLike(text) / row.step - row.offset / row.step));
                break;
            case TextForm::Mapped:
                m_values.SetSelection(control, MappedItem(row, AtoiLike(text)));
                break;
            case TextForm::Fixed:
            case TextForm::Frequency:
                // No range choice is passed, here or in CommitText, so both use the same decimals
                // as long as the drive facts and hooks answer the same.
                m_values.SetText(control, FormatNumberText(text, ShownDecimals(row, nullptr)));
                break;
            case TextForm::Integer:
                m_values.SetText(control, FormatWholeText(text));
                break;
            case TextForm::AsStored:
            case TextForm::Code:
            case TextForm::Hex:
                // Codes and hexadecimal numbers appear exactly as stored; only the commit brings
                // them into their normal form.
                m_values.SetText(control, text);
                break;
            case TextForm::Digits:
                FillDigits(row, text);
                break;
            case TextForm::Clock: {
                const ClockFields fields = ReadClockText(ClockKindOf(row), text);
                for (int f = 0; f < ClockFieldCount(ClockKindOf(row)); ++f)
                    m_values.SetText(row.controls[size_t(f)], std::to_string(fields.values[size_t(f)]));
                break;
            }
        }
    }
    // Runs last, so the hook finds every row already filled and can override what the table put
    // there.
    if (m_table.hooks.afterFill) {
        PageCall call = Call();
        m_table.hooks.afterFill(call);
    }
}

// Only a fixed range can be captioned here, since the others depend on the drive or a hook. Rows
// without a text or fixed range give an empty caption.
std::string ParaPageCore::StaticCaption(int index) const {
    const RowSpec& row = Row(index);
    if (row.caption) return row.caption;
    return row.Limits().basis == RangeBasis::Fixed ? RangeText(row.Limits().a) : std::string();
}

std::vector<std::pair<int, std::string>> ParaPageCore::Captions() {
    std::vector<std::pair<int, std::string>> captions;
    for (const RowSpec& row : m_table.rows) {
        if (row.captionId < 0) continue;
        // The row write and the page check may hold different ranges; the flag decides whose
        // bounds the user reads. Both are evaluated anew at each call, so the caption follows the
        // model and the frequency flag.
        const RangeChoice choice =
            row.captionFromWrite ? ActiveRange(row.write, true) : ActiveRange(row.Limits(), false);
        const bool ranged = choice.kind == RangeChoice::Kind::Check && choice.spec.Valid();
        // Without a range that applies, the table's text, else the low class's range.
        std::string text = ranged ? RangeText(choice.spec) : std::string(row.caption ? row.caption : "");
        // Applies when the model is of neither class and the table has no text: range a is shown
        // although the value isn't checked against it.
        if (text.empty() && row.Limits().basis == RangeBasis::ByClass) text = RangeText(row.Limits().a);
        captions.emplace_back(row.captionId, text);
    }
    return captions;
}

// Anything but Time is taken for a date, so ask only for rows where IsClock holds.
ClockKind ClockKindOf(const RowSpec& row) {
    return row.kind == ControlKind::Time ? ClockKind::Time : ClockKind::Date;
}

// Converts without validating. BadClockField is the strict test, so run Exchange before relying on
// these numbers.
ClockFields ParaPageCore::ClockFieldsOf(const RowSpec& row) const {
    ClockFields fields;
    for (int f = 0; f < ClockFieldCount(ClockKindOf(row)); ++f)
        fields.values[size_t(f)] = AtoiLike(m_values.Text(row.controls[size_t(f)]));
    return fields;
}

std::string ParaPageCore::ClockMessage(const RowSpec& row, int field) const {
    // Bounds with max below min mean that the field has no upper limit of its own; the message
    // then names 4294967295, the largest unsigned 32-bit number, which BadClockField enforces too.
    const FieldBounds bounds = ClockFieldBounds(ClockKindOf(row), field);
    const std::string range = bounds.max < bounds.min
                                  ? std::to_string(bounds.min) + "~4294967295"
                                  : std::to_string(bounds.min) + "~" + std::to_string(bounds.max);
    return PageMessage(m_profile.msgExchange, {FormatParamCode(row.code), range});
}

// The filter is given the texts of all fields and returns all of them, so typing in one edit may
// change its neighbours. Each is stored again, but only the edited field's text is returned; the
// caller has to refresh the others from m_values.
std::string ParaPageCore::FilterClock(const RowSpec& row, int control, const std::string& newText,
                                      std::string* message) {
    const ClockKind kind = ClockKindOf(row);
    int field = 0;
    std::array<std::string, 3> texts;
    for (int f = 0; f < ClockFieldCount(kind); ++f) {
        texts[size_t(f)] = m_values.Text(row.controls[size_t(f)]);
        if (row.controls[size_t(f)] == control) field = f;
    }
    const ClockEdit edit = FilterClockField(kind, texts, field, newText);
    for (int f = 0; f < ClockFieldCount(kind); ++f)
        m_values.SetText(row.controls[size_t(f)], edit.texts[size_t(f)]);
    if (edit.refused && message) *message = ClockMessage(row, field);
    return edit.texts[size_t(field)];
}

// Returns the text the edit should hold after a keystroke. `message` may be null; it is left
// untouched when there is nothing to report. A control of no row gets its text back unchanged, and
// that text isn't stored.
std::string ParaPageCore::Filter(int control, const std::string& newText, std::string* message) {
    const int index = RowOfControl(control);
    if (index < 0) return newText;
    const RowSpec& row = Row(index);
    if (row.IsClock()) return FilterClock(row, control, newText, message);
    // What m_values still holds is the text before this keystroke, which the filters need to undo
    // a refused one. It is overwritten only at the end.
    const std::string oldText = m_values.Text(control);
    std::string text = newText;
    RangeChoice choice = ActiveRange(row.Limits(), false);
    // Null when the range is skipped or refused, or has no bounds; the filters below then work
    // without the range's limits.
    const RangeSpec* limits =
        choice.kind == RangeChoice::Kind::Check && choice.spec.Valid() ? &choice.spec : nullptr;
    switch (FilterOf(row)) {
        case FilterKind::None:
            break;
        case FilterKind::Decimal:
            text = FilterDecimal(oldText, newText, limits, ShownDecimals(row, &choice), row.minus);
            break;
        case FilterKind::Integer:
        case FilterKind::IntegerRange: {
            // Leaving here keeps newText exactly as typed, with no upper limit.
            if (row.Limits().basis != RangeBasis::None && !limits) break;  // a model of neither class
            // The tighter of the two limits applies: an exchange of 0..100 with a range up to "60"
            // stops typing at 60. An exchange without a maximum starts from the largest signed
            // 32-bit number.
            int max = row.exchangeMax >= row.exchangeMin ? row.exchangeMax : 0x7FFFFFFF;
            if (limits) max = std::min(max, AtoiLike(limits->high));
            const IntegerFilterResult result =
                row.filter == FilterKind::Integer
                    ? FilterInteger(oldText, newText, 0, max)
                    : FilterIntegerRange(oldText, newText, row.exchangeMin, max);
            // A refusal is announced only if the typed text also fails the exchange. With the
            // exchange at 0..100 and the range at 60, a refused 80 stays silent, while 101 brings
            // the message.
            text = result.text;
            // Only an edit bound to a number has an exchange to complain; a signed text edit keeps quiet.
            if (message && result.refused && row.kind == ControlKind::IntEdit && !ExchangeValid(row, newText))
                *message = ExchangeMessage(row);
            break;
        }
        case FilterKind::Code:
            text = FilterCode(oldText, newText, m_profile.highestCode);
            break;
        case FilterKind::Hex:
            text = FilterHex(oldText, newText);
            break;
        case FilterKind::IntegerText:
            text = FilterIntegerText(oldText, newText, limits ? AtoiLike(limits->high) : 0x7FFFFFFF);
            break;
    }
    // Stored even if unchanged, because it is the old text of the next keystroke.
    m_values.SetText(control, text);
    return text;
}

FilterKind ParaPageCore::FilterOf(const RowSpec& row) {
    return row.hooks.filter ? row.hooks.filter(Call()) : row.filter;
}

void ParaPageCore::Tick() {
    if (!m_table.hooks.tick) return;
    PageCall call = Call();
    m_table.hooks.tick(call);
}

// Updates the static that explains the list first and calls the page's hook afterwards, so the
// hook can replace that text. The hook also runs for controls that belong to no row.
void ParaPageCore::SelectionChanged(int control) {
    const int index = RowOfControl(control);
    if (index >= 0 && Row(index).description.staticId != 0) {
        const RowSpec& row = Row(index);
        const auto& controls = row.controls;
        const size_t list =
            static_cast<size_t>(std::find(controls.begin(), controls.end(), control) - controls.begin());
        const ListDescription& description = row.description;
        const int block =
            description.perList > 0 ? description.perList : static_cast<int>(description.texts.size());
        const int selection = m_values.Selection(control);
        // No selection, or one past the block, falls on the block's last text. With perList 2, the
        // second list (index 1) at selection 1 takes text 1 x 2 + 1 = 3, and so does that list
        // with nothing selected.
        const int inBlock = selection < 0 || selection >= block ? block - 1 : selection;
        const size_t text = (description.perList > 0 ? list * size_t(block) : 0) + size_t(inBlock);
        // An empty text list with perList 0 makes the block 0 and inBlock -1, which wraps to a
        // huge index; this test keeps it from being used.
        if (block > 0 && text < description.texts.size())
            m_values.SetText(description.staticId, LoadString(description.texts[text]));
    }
    if (!m_table.hooks.selectionChanged) return;
    PageCall call = Call();
    m_table.hooks.selectionChanged(call, control);
}

// Reads back what was last stored for each static, so a static nobody has set yet yields an empty
// text.
std::vector<std::pair<int, std::string>> ParaPageCore::Descriptions() const {
    std::vector<std::pair<int, std::string>> texts;
    for (const RowSpec& row : m_table.rows) {
        if (row.description.staticId != 0)
            texts.emplace_back(row.description.staticId, m_values.Text(row.description.staticId));
    }
    return texts;
}

// No value means that the page has no such row; an empty text means that it has one with nothing
// entered. LiveText treats both as a reason to look further. Other rows answer the text of their
// first control.
std::optional<std::string> ParaPageCore::OwnText(int code) const {
    for (const RowSpec& row : m_table.rows) {
        if (row.code != code) continue;
        // A list's value is its item index ("" while nothing is selected).
        if (row.kind == ControlKind::Combo && row.form == TextForm::Selection) {
            const int selection = m_values.Selection(row.Control());
            return selection < 0 ? std::string() : std::to_string(selection);
        }
        return m_values.Text(row.Control());
    }
    return std::nullopt;
}

// Looks on this page first, then in the live source if one is set, and last in the project. The
// project is asked only for codes of this page's group, so for another group the result can be
// empty or have no value.
std::optional<std::string> ParaPageCore::LiveText(int code) const {
    std::optional<std::string> text = OwnText(code);
    if ((!text || text->empty()) && m_liveSource) text = m_liveSource(code);
    if (text && !text->empty()) return text;
    // Nothing typed yet (a page not filled yet): the project's value.
    if (code / 100 != m_table.groupNumber) return text;
    const int entry = m_document.ParamIndex(code / 100, code % 100);
    // Without a valid entry the empty or missing text found so far is returned, and the document
    // isn't read.
    if (entry < 0 || entry >= m_document.EntryCount(m_table.groupIndex)) return text;
    return m_document.Value(m_table.groupIndex, entry);
}

// ---- Exchange, checks and commit ----

namespace {

std::optional<long long> WholeText(const std::string& text, bool allowNegative) {
    size_t at = 0;
    if (allowNegative && !text.empty() && text[0] == '-') at = 1;
    // At most 12 characters, sign included, so std::stoll below can't overflow. An empty text, a
    // lone "-", a plus sign, a space or a decimal point is refused too.
    if (at == text.size() || text.size() > 12) return std::nullopt;
    for (size_t i = at; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    }
    return std::stoll(text);
}

}  // namespace

// A maximum below the minimum, as in the defaults 0 and -1, means any unsigned 32-bit number. A
// minus sign is accepted only if the minimum is negative.
bool ParaPageCore::ExchangeValid(const RowSpec& row, const std::string& text) const {
    const std::optional<long long> value = WholeText(text, row.exchangeMin < 0);
    if (!value) return false;
    if (row.exchangeMax < row.exchangeMin) return *value >= 0 && *value <= 0xFFFFFFFFLL;
    return *value >= row.exchangeMin && *value <= row.exchangeMax;
}

std::string ParaPageCore::ExchangeRangeText(const RowSpec& row) {
    return row.exchangeMax < row.exchangeMin
               ? "0~4294967295"
               : std::to_string(row.exchangeMin) + "~" + std::to_string(row.exchangeMax);
}

std::string ParaPageCore::ExchangeMessage(const RowSpec& row) const {
    return PageMessage(m_profile.msgExchange, {FormatParamCode(row.code), ExchangeRangeText(row)});
}

// The first field of a clock row that is no whole number within its bounds (-1: none).
int ParaPageCore::BadClockField(const RowSpec& row) const {
    const ClockKind kind = ClockKindOf(row);
    for (int f = 0; f < ClockFieldCount(kind); ++f) {
        const std::optional<long long> value = WholeText(m_values.Text(row.controls[size_t(f)]), false);
        const FieldBounds bounds = ClockFieldBounds(kind, f);
        // The 32-bit limit holds for every field; the field's own maximum is tested next, and only
        // if it has one.
        if (!value || *value > 0xFFFFFFFFLL || *value < bounds.min) return f;
        if (bounds.max >= bounds.min && *value > bounds.max) return f;
    }
    return -1;
}

// Two passes: a bad clock field is reported before any bad whole number, even one higher up in the
// table. It stops at the first failure, so the user sees one message at a time. The view must be
// attached, since a refusal moves the focus through it.
bool ParaPageCore::Exchange() {
    for (const RowSpec& row : m_table.rows) {
        if (!row.IsClock()) continue;
        const int field = BadClockField(row);
        if (field < 0) continue;
        m_view->FocusControl(row.controls[size_t(field)]);
        Ui().ShowMessage(ClockMessage(row, field), MessageKind::Warning);
        return false;
    }
    for (const RowSpec& row : m_table.rows) {
        if (row.kind != ControlKind::IntEdit || row.use == RowUse::DisplayOnly ||
            ExchangeValid(row, m_values.Text(row.Control())))
            continue;
        m_view->FocusControl(row.Control());
        Ui().ShowMessage(ExchangeMessage(row), MessageKind::Warning);
        return false;
    }
    return true;
}

// Besides testing the row, this rewrites a passing hexadecimal or decimal text in its normal form,
// so a check can change m_values. Kinds without a test here pass.
bool ParaPageCore::CheckRow(int index) {
    const RowSpec& row = Row(index);
    const int control = row.Control();
    const std::string& text = m_values.Text(control);
    if (row.kind == ControlKind::CodeEdit) {
        const int code = ParseParamCode(text);
        return code >= 1 && code <= m_profile.highestCode && m_document.IsParameterPresent(code);
    }
    if (row.kind == ControlKind::HexEdit) {
        // An empty text counts as 0 and is stored as "0"; "0a" becomes "A". The test for plain
        // digits refuses signs, spaces and an "0x" prefix whatever the parser makes of them.
        const std::optional<int64_t> value = text.empty() ? 0 : ParseHexNumber(text);
        const bool plain = text.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
        if (!plain || !value || *value < 0 || *value > 0xFF) return false;
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(*value));
        m_values.SetText(control, hex);
        return true;
    }
    // For dates only the year is tested here. Time rows pass at the next line; the bounds of their
    // fields are Exchange's business.
    if (row.kind == ControlKind::Date) return ClockYearInRange(row);
    if (row.kind != ControlKind::Edit && row.kind != ControlKind::IntEdit) return true;
    if (row.use == RowUse::DisplayOnly) return true;
    const RangeChoice choice = ActiveRange(row.check, false);
    // Skip and Refuse both pass here: only a range that is to be checked can make this function
    // fail.
    if (choice.kind != RangeChoice::Kind::Check) return true;
    // An edit that takes digits only for now is checked, and kept, as its whole number.
    if (row.hooks.filter && FilterOf(row) == FilterKind::IntegerText) {
        const std::string whole = FormatWholeText(text);
        if (TestRange(whole, choice.spec) != RangeResult::Inside) return false;
        m_values.SetText(control, whole);
        return true;
    }
    if (TestRange(text, choice.spec) != RangeResult::Inside) return false;
    // Formats with the decimals of the range just tested, which may be a hook's. Whole-number
    // edits and digits-only texts stay as typed.
    if (row.kind == ControlKind::Edit && row.filter != FilterKind::IntegerText)
        m_values.SetText(control, FormatNumberText(text, ShownDecimals(row, &choice)));
    return true;
}

// Stops at the first bad row and puts the cursor there; rows before it may already have been
// rewritten in normal form.
bool ParaPageCore::CheckValues() {
    for (int row = 0; row < RowCount(); ++row) {
        if (CheckRow(row)) continue;
        // CheckRow tells only pass or fail, so the range is asked for again to name it. A row
        // without one, such as a code field, gets the general message.
        const RangeChoice choice = ActiveRange(Row(row).check, false);
        const bool ranged = choice.kind == RangeChoice::Kind::Check;
        RefuseValue(row, OutOfRangeMessage(row, ranged ? RangeText(choice.spec) : std::string()));
        return false;
    }
    return true;
}

std::string ParaPageCore::OutOfRangeMessage(int index, const std::string& range) const {
    // The message naming the parameter and its range needs both a profile that has one (nonzero)
    // and a range to show.
    if (m_profile.msgOutOfRangeOf == 0 || range.empty()) return LoadString(m_profile.msgOutOfRange);
    return PageMessage(m_profile.msgOutOfRangeOf, {CodeOf(index), range});
}

// The cursor goes into the refused box, on its tab, with its text selected,
// before the message and again once it is answered: closing the message
// box hands the keyboard back to whichever window the toolkit picks.
void ParaPageCore::RefuseValue(int index, const std::string& message) const {
    m_view->FocusControl(Row(index).Control());
    Ui().ShowMessage(message, MessageKind::Warning);
    m_view->FocusControl(Row(index).Control());
}

// No value tells Commit to leave the document's text alone.
std::optional<std::string> ParaPageCore::CommitText(int index) {
    const RowSpec& row = Row(index);
    if (row.hooks.commitText) return row.hooks.commitText(Call(), index);
    const int control = row.Control();
    const std::string& text = m_values.Text(control);
    const int selection = m_values.Selection(control);
    switch (row.form) {
        case TextForm::Selection:
            // This protects a stored value that the list has no item for: Fill selected nothing,
            // so unless the user picks an item the document keeps that value.
            if (selection < 0) return std::nullopt;
            return std::to_string(selection);
        case TextForm::Stepped:
            if (selection < 0) return std::nullopt;
            // Inverse of the division in Fill: with step 5 and offset 10, item 3 gives 25.
            return std::to_string(row.step * selection + row.offset);
        case TextForm::Mapped:
            if (selection < 0 || static_cast<size_t>(selection) >= row.valueMap.size()) return std::nullopt;
            return std::to_string(row.valueMap[size_t(selection)]);
        case TextForm::Fixed:
        case TextForm::Frequency:
            return FormatNumberText(text, ShownDecimals(row, nullptr));
        case TextForm::Integer:
            return FormatWholeText(text);
        case TextForm::AsStored:
            return text;
        case TextForm::Code:
            return ReformatParamCode(text);
        case TextForm::Hex: {
            std::string upper = text;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper;
        }
        case TextForm::Clock:
            return ClockText(ClockKindOf(row), ClockFieldsOf(row));
        case TextForm::Digits: {
            std::string digits = row.digitPrefix;
            for (int d = 0; d < row.DigitCount(); ++d) {
                const int digit = m_values.Selection(row.controls[size_t(d)]);
                // One list without a selection leaves the whole row uncommitted, since a partial
                // text would shift or lose digits. With prefix "00" and selections 1 and 0 the
                // result is "0010".
                if (digit < 0) return std::nullopt;
                digits += std::to_string(digit);
            }
            return digits;
        }
    }
    return std::nullopt;
}

// Writes whatever the controls hold without testing it, and sets the modified mark but never
// clears it.
void ParaPageCore::Commit() {
    for (int row = 0; row < RowCount(); ++row) {
        // Shown-only rows and secrets never reach the document.
        if (!Row(row).Committed()) continue;
        const std::optional<std::string> text = CommitText(row);
        if (!text) continue;
        const int entry = EntryOf(row);
        // A row already sent is compared with the text that was sent, so committing that same text
        // doesn't mark it as modified. Otherwise the document's present value counts, which has to
        // be read before SetValue replaces it.
        const std::string reference = m_bRowSent[size_t(row)] != 0
                                          ? m_strSent[size_t(row)]
                                          : m_document.Value(m_table.groupIndex, entry);
        if (*text != reference) m_document.SetModified(m_table.groupIndex, entry, true);
        m_document.SetValue(m_table.groupIndex, entry, *text);
    }
}
