/*
 * Decides for the entries of a parameter group whether the text the document holds for them can
 * stand, and words the reason when it cannot. GivenValueFaults writes its values into a scratch
 * document and passes it to the program-wide StoredValueFaults, which builds one GroupCore a group
 * and hands it to the group version. That one fills the pages and walks their rows. A row's raw
 * text goes through StoredFormFault first, and only a text without a fault there goes on to
 * StoredCheckFault, which judges the value the page was filled with. The pages must therefore be
 * filled before their rows are checked.
 */
#include "shared/pages/stored_values.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/pages/clock_fields.h"
#include "shared/pages/group_core.h"
#include "shared/pages/para_page_core.h"
#include "shared/pages/row_values.h"

namespace {

// Strips spaces and tabs only, so a line break stays and counts as content. The result is a view
// into the caller's text and holds only as long as that text does.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// An empty text needs its own test, since all_of is true for an empty range. The cast matters
// because isdigit is undefined for a negative char, which a byte above 127 can be.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A whole number written as one: an optional minus and at most twelve digits.
std::optional<int64_t> PlainWhole(std::string_view text) {
    text = Trimmed(text);
    // A lone "-" leaves no digits and is refused, as are "+5" and "1.0". Leading zeros count
    // toward the twelve digits, so thirteen zeros are refused too.
    const std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    if (!AllDigits(digits) || digits.size() > 12) return std::nullopt;
    return ParseWholeNumber(text);
}

StoredFault Fault(ValueFault fault, std::string detail = {}) {
    return {fault, std::move(detail)};
}

// The item a stored value selects in a list row; -1 for none.
int ListItemOf(const RowSpec& row, int64_t value) {
    // Signed, so that the comparisons below also work for a negative value or position.
    const auto count = static_cast<int64_t>(row.items.size());
    switch (row.form) {
        case TextForm::Stepped: {
            // With offset 10 and step 5, the value 20 gives item 2, while 12 leaves a remainder
            // and gives -1. Division truncates toward zero, so 8 also yields k = 0 and only the
            // remainder test refuses it. The step must not be 0.
            const int64_t k = (value - row.offset) / row.step;
            return (value - row.offset) % row.step == 0 && k >= 0 && k < count ? static_cast<int>(k) : -1;
        }
        case TextForm::Mapped:
            // Tested ahead of the map: a value above mapAbove gets mapAboveItem even if the map
            // lists it.
            if (value > row.mapAbove) return row.mapAboveItem;
            for (size_t k = 0; k < row.valueMap.size(); ++k)
                if (row.valueMap[k] == value) return static_cast<int>(k);
            return -1;
        default:
            // Here the value is itself the item's position: a list of eight items takes 0 to 7,
            // and an empty list takes nothing.
            return value >= 0 && value < count ? static_cast<int>(value) : -1;
    }
}

// The values a list row takes, for the message.
std::string ListValues(const RowSpec& row) {
    // Eight items give "0~7". The max keeps an empty list from wrapping the unsigned size around
    // when 1 is taken off.
    if (row.form == TextForm::Selection)
        return "0~" + std::to_string(std::max<size_t>(row.items.size(), 1) - 1);
    std::string values;
    const size_t count = row.form == TextForm::Mapped ? row.valueMap.size() : row.items.size();
    for (size_t k = 0; k < count; ++k) {
        // The reverse of the Stepped case in ListItemOf: step 5, offset 10 and three items give
        // "10,15,20".
        const int value =
            row.form == TextForm::Mapped ? row.valueMap[k] : row.step * static_cast<int>(k) + row.offset;
        values += (values.empty() ? "" : ",") + std::to_string(value);
    }
    return values;
}

// The text is the row's prefix followed by up to DigitCount digits, compared as it stands: a blank
// is not trimmed and counts as a wrong character.
std::optional<StoredFault> DigitsFault(const RowSpec& row, std::string_view text) {
    const std::string_view prefix = row.digitPrefix;
    const size_t count = static_cast<size_t>(row.DigitCount());
    const StoredFault fault = Fault(ValueFault::NotDigits, std::to_string(count));
    // Characters left out at the end read as 0, as the page reads them ("0" is "00000" after "00").
    if (text.size() > prefix.size() + count) return fault;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (at < prefix.size()) {
            // A text that ends inside the prefix passes as long as what it has matches. With
            // prefix "00" and three digits, "0012" matches the prefix and then gives digits 1 and
            // 2; the third is left out.
            if (c != prefix[at]) return fault;
            continue;
        }
        const size_t d = at - prefix.size();
        if (!std::isdigit(static_cast<unsigned char>(c))) return fault;
        const int digit = c - '0';
        const bool fixed = static_cast<int>(d) < row.fixedDigits;
        // A fixed digit can only be 0, the single item its disabled list offers on the page. The
        // others are positions in the row's items, so with four items 0 to 3 pass and 4 is
        // refused.
        if (fixed ? digit != 0 : digit >= static_cast<int>(row.items.size())) return fault;
    }
    return std::nullopt;
}

// "hh:mm" or "yy.mm.dd": two digits a field, each within its bounds.
std::optional<StoredFault> ClockFault(const RowSpec& row, std::string_view text) {
    const ClockKind kind = ClockKindOf(row);
    const StoredFault fault = Fault(kind == ClockKind::Time ? ValueFault::NotATime : ValueFault::NotADate);
    const int count = ClockFieldCount(kind);
    const char separator = kind == ClockKind::Time ? ':' : '.';
    // Two digits a field and a separator between fields: 2 * 3 - 1 = 5 characters for a time, 3 *
    // 3 - 1 = 8 for a date. The exact length also keeps the reads below inside the text.
    if (text.size() != static_cast<size_t>(count * 3 - 1)) return fault;
    for (int f = 0; f < count; ++f) {
        // Field f starts at 3f and its separator stands at 3f + 2, so the minutes of "12:30" start
        // at 3. The last field has no separator to test.
        const std::string_view field = text.substr(static_cast<size_t>(f * 3), 2);
        if (!AllDigits(field) || (f + 1 < count && text[static_cast<size_t>(f * 3 + 2)] != separator))
            return fault;
        const int value = (field[0] - '0') * 10 + (field[1] - '0');
        const FieldBounds bounds = ClockFieldBounds(kind, f);
        // Bounds whose max lies below their min set no upper limit; only the min is tested then.
        if (value < bounds.min || (bounds.max >= bounds.min && value > bounds.max)) return fault;
    }
    // The day is held against its month only after the loop has accepted each field by itself, so
    // DaysInMonth gets a month within its bounds. Day 31 in month 04 is refused here.
    if (kind == ClockKind::Date) {
        const ClockFields fields = ReadClockText(kind, text);
        if (fields.values[2] > DaysInMonth(fields.values[1], fields.values[0])) return fault;
    }
    return std::nullopt;
}

// The form of a number edit whose text a hook shows or commits in its own way,
// or that the table keeps as stored: a number, whole when its filter types only whole numbers.
std::optional<StoredFault> NumberFault(const RowSpec& row, FilterKind filter, std::string_view text) {
    // A row that is not a number edit has no form to test here and passes; StoredCheckFault may
    // still refuse it.
    if (row.kind != ControlKind::Edit && row.kind != ControlKind::IntEdit) return std::nullopt;
    const bool whole = filter == FilterKind::Integer || filter == FilterKind::IntegerRange ||
                       filter == FilterKind::IntegerText || row.kind == ControlKind::IntEdit;
    // The condition asks whether a number was read, not what it is, so a stored 0 passes.
    if (whole) return PlainWhole(text) ? std::nullopt : std::optional(Fault(ValueFault::NotWhole));
    return ParseDecimal(text) ? std::nullopt : std::optional(Fault(ValueFault::NotANumber));
}

}  // namespace

std::optional<StoredFault> ParaPageCore::StoredFormFault(const RowSpec& row, const std::string& text) {
    // A blank text is reported as empty whatever the row's form, so the cases below deal only with
    // a text that has content.
    if (Trimmed(text).empty()) return Fault(ValueFault::Empty);
    // A row with one of these hooks never reaches the switch; its form in the table is not
    // consulted.
    if (row.hooks.shown || row.hooks.commitText) return NumberFault(row, FilterOf(row), text);
    switch (row.form) {
        case TextForm::Selection:
        case TextForm::Stepped:
        case TextForm::Mapped: {
            // A whole number also in a decimal's form ("1.0"), as the data files hold some.
            const std::optional<int64_t> value = ParseWholeNumber(text);
            // A text that is no whole number and a number the list lacks get the same fault, with
            // the values the list takes as its detail.
            if (!value || ListItemOf(row, *value) < 0)
                return Fault(ValueFault::NotAListItem, ListValues(row));
            return std::nullopt;
        }
        case TextForm::Fixed:
        case TextForm::Frequency: {
            const std::optional<DecimalNumber> number = ParseDecimal(text);
            if (!number) return Fault(ValueFault::NotANumber);
            // The active range serves only to find how many decimals the row shows. Whether the
            // number lies within the limits is left to StoredCheckFault.
            const RangeChoice choice = ActiveRange(row.Limits(), false);
            const int decimals = ShownDecimals(row, &choice);
            if (DecimalsNeeded(*number) > decimals)
                return Fault(ValueFault::TooManyDecimals, std::to_string(decimals));
            return std::nullopt;
        }
        case TextForm::Integer:
            return PlainWhole(text) ? std::nullopt : std::optional(Fault(ValueFault::NotWhole));
        case TextForm::AsStored:
            return NumberFault(row, FilterOf(row), text);
        case TextForm::Code: {
            // Splits at the first dash and wants digits on both sides: "01-05" passes, while "1-"
            // and "1-2-3" fail. How many digits each side has is not tested here.
            const size_t dash = text.find('-');
            const bool shaped = dash != std::string::npos &&
                                AllDigits(std::string_view(text).substr(0, dash)) &&
                                AllDigits(std::string_view(text).substr(dash + 1));
            if (!shaped) return Fault(ValueFault::NotACode);
            return std::nullopt;
        }
        case TextForm::Hex: {
            // One or two hex digits without a prefix: "F" and "1F" pass, "0x1F" does not.
            const std::string_view digits = Trimmed(text);
            const bool plain = !digits.empty() && digits.size() <= 2 &&
                               digits.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
            return plain ? std::nullopt : std::optional(Fault(ValueFault::NotHex));
        }
        case TextForm::Digits:
            return DigitsFault(row, text);
        case TextForm::Clock:
            return ClockFault(row, text);
    }
    return std::nullopt;
}

// The checks the group's OK runs on the row, on the value the page filled in.
std::optional<StoredFault> ParaPageCore::StoredCheckFault(int index, bool values, bool exchange) {
    // The two flags say which kinds of check the group's OK runs on this tab; with both false the
    // row has no fault here. The exchange checks come first, so their fault is the one reported
    // when both kinds would refuse the value.
    const RowSpec& row = Row(index);
    if (exchange && row.IsClock() && BadClockField(row) >= 0)
        return Fault(row.kind == ControlKind::Time ? ValueFault::NotATime : ValueFault::NotADate);
    // Reads the text the page was filled with, not the document's, so the page's Fill must have
    // run.
    if (exchange && row.kind == ControlKind::IntEdit && !ExchangeValid(row, m_values.Text(row.Control())))
        return Fault(ValueFault::OutOfRange, ExchangeRangeText(row));
    if (!values || CheckRow(index)) return std::nullopt;
    // CheckRow says only that the value fails, so the control's kind picks the reason. Kinds not
    // named here are reported as out of range.
    switch (row.kind) {
        case ControlKind::CodeEdit:
            return Fault(ValueFault::NotACode);
        case ControlKind::HexEdit:
            return Fault(ValueFault::NotHex);
        case ControlKind::Date:
            return Fault(ValueFault::NotADate);
        default:
            break;
    }
    const RangeChoice choice = ActiveRange(row.check, false);
    // A range text the row's check supplies goes before one made from the limits.
    return Fault(ValueFault::OutOfRange,
                 choice.rangeText ? std::string(choice.rangeText) : RangeText(choice.spec));
}

std::optional<StoredFault> ParaPageCore::StoredValueFault(int index, bool values, bool exchange) {
    const RowSpec& row = Row(index);
    // The index is a row of the page, and EntryOf turns it into the entry's position in the group.
    // A malformed text is reported for its form, before the check on the filled-in value can give
    // another reason.
    const std::string text = m_document.Value(m_table.groupIndex, EntryOf(index));
    if (std::optional<StoredFault> fault = StoredFormFault(row, text)) return fault;
    return StoredCheckFault(index, values, exchange);
}

std::string StoredFaultText(int firstText, const std::string& code, const std::string& value,
                            const StoredFault& fault) {
    // The pattern stands at firstText and the reasons follow in the order of ValueFault: Empty (0)
    // is at firstText + 1, OutOfRange (10) at firstText + 11. A fault added or moved in the enum
    // needs its text moved alike.
    const int why = firstText + 1 + static_cast<int>(fault.fault);
    return FillText(LoadString(firstText), {code, value, FillText(LoadString(why), {fault.detail})});
}

namespace {

// True when the steps the family's OK runs include one of this kind for exactly this tab.
bool Checks(const GroupFamily& family, CheckKind kind, int tab) {
    return std::any_of(family.apply.begin(), family.apply.end(),
                       [&](const ValidationStep& step) { return step.check == kind && step.tab == tab; });
}

}  // namespace

std::map<int, std::string> StoredValueFaults(GroupCore& group, const PageProfile& profile) {
    PageDocument& document = group.Document();
    const int groupIndex = group.Table().groupIndex;
    const int count = document.EntryCount(groupIndex);
    const auto codeOf = [&](int entry) { return document.Code(groupIndex, entry).substr(0, 5); };
    std::map<int, std::string> faults;
    // A group that lacks an entry its pages show cannot be checked (nor
    // opened): every value given for it is refused with the reason.
    if (std::string missing; group.MissingEntry(&missing) >= 0) {
        for (int entry = 0; entry < count; ++entry) faults[entry] = missing;
        return faults;
    }
    // Collects each entry with a committed row, faulty or not; the last loop tests the rest for
    // being empty.
    std::set<int> shown;
    // A loop of its own, so that every tab holds its values before the first row is checked.
    for (int tab = 0; tab < group.TabCount(); ++tab) group.Page(tab).Fill();
    for (int tab = 0; tab < group.TabCount(); ++tab) {
        ParaPageCore& page = group.Page(tab);
        const bool values = Checks(group.Family(), CheckKind::Values, tab);
        const bool exchange = Checks(group.Family(), CheckKind::Exchange, tab);
        for (int row = 0; row < page.RowCount(); ++row) {
            const int entry = page.EntryOf(row);
            // A row that is not committed does not count as showing its entry, which then gets
            // only the test for being empty unless another row commits it.
            if (!page.Row(row).Committed() || entry < 0 || entry >= count) continue;
            shown.insert(entry);
            // An entry can stand on several rows: each is checked until one finds a fault, and
            // that first fault is kept.
            if (faults.contains(entry)) continue;
            if (const std::optional<StoredFault> fault = page.StoredValueFault(row, values, exchange))
                faults[entry] = StoredFaultText(profile.valueFaultTexts, codeOf(entry),
                                                document.Value(groupIndex, entry), *fault);
        }
    }
    for (int entry = 0; entry < count; ++entry) {
        const std::string value = document.Value(groupIndex, entry);
        if (!shown.contains(entry) && Trimmed(value).empty())
            faults[entry] =
                StoredFaultText(profile.valueFaultTexts, codeOf(entry), value, Fault(ValueFault::Empty));
    }
    return faults;
}

std::map<std::pair<size_t, size_t>, std::string> StoredValueFaults(const ProgramPages& program,
                                                                   size_t groupCount, PageDocument& document,
                                                                   PageDrive& drive) {
    std::map<std::pair<size_t, size_t>, std::string> faults;
    for (size_t g = 0; g < groupCount; ++g) {
        // Stands in for a group without a table: it carries only the group's index, so that the
        // document's entries can still be found.
        GroupTable none;
        none.groupIndex = static_cast<int>(g);
        const GroupTable* table = program.tableOf(static_cast<int>(g));
        GroupCore group(table ? *table : none, program.groupProfile, program.pageProfile, document, drive,
                        program.family);
        // Bound by reference so that the texts can be moved out of the temporary map, which lives
        // until the loop ends.
        for (auto& [entry, why] : StoredValueFaults(group, program.pageProfile))
            faults.emplace(std::pair(g, static_cast<size_t>(entry)), std::move(why));
    }
    return faults;
}

std::map<std::pair<size_t, size_t>, std::string> GivenValueFaults(const ProgramPages& program,
                                                                  const GivenValues& values,
                                                                  PageDocument& scratch, PageDrive& drive) {
    // All groups are written before any is checked, so the checks run on the complete set of given
    // values.
    for (size_t g = 0; g < values.size(); ++g) {
        const int group = static_cast<int>(g);
        // Values beyond the group's entries are ignored. Entries without a given value keep what
        // the scratch document holds and are checked with it.
        const size_t count = std::min(values[g].size(), static_cast<size_t>(scratch.EntryCount(group)));
        for (size_t k = 0; k < count; ++k) scratch.SetValue(group, static_cast<int>(k), values[g][k]);
    }
    return StoredValueFaults(program, values.size(), scratch, drive);
}
