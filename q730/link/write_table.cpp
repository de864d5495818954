/*
 * Copies the project's set values into a table of texts by group, turns some of them into register
 * numbers, and tests the result against limits that depend on the drive. BuildWriteTable has to
 * fill the table before CheckWriteTable reads it, and both take the project from the session. The
 * check walks the rows of kLimits from the top, and each row says when it applies and which texts
 * it refuses. The first refusal ends the walk, so at most one parameter is reported per attempt.
 * Refusals found here leave their message in the session state's lastError.
 */
#include "q730/link/write_table.h"

#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/drive_texts.h"
#include "q730/link/link_strings.h"
#include "q730/link/range_validator.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"

namespace q730 {

namespace {

// ---- Building the table ----

enum class TextForm { Digits, Date, Time };

// The position counts the group's entries from 0. BuildWriteTable uses it both to find the project
// entry and to pick the slot in the table.
struct Conversion {
    int group;
    int position;
    TextForm form;
};

// Where the project keeps a text that is not the register's number.
constexpr Conversion kConversions[] = {
    {3, 7, TextForm::Digits}, {3, 8, TextForm::Digits},  {3, 17, TextForm::Digits},  {8, 0, TextForm::Digits},
    {8, 4, TextForm::Digits}, {10, 3, TextForm::Digits}, {16, 37, TextForm::Digits}, {16, 11, TextForm::Date},
    {16, 12, TextForm::Time}, {16, 14, TextForm::Time},  {16, 15, TextForm::Time},   {16, 18, TextForm::Time},
    {16, 19, TextForm::Time}, {16, 22, TextForm::Time},  {16, 23, TextForm::Time},   {16, 26, TextForm::Time},
    {16, 27, TextForm::Time}, {16, 31, TextForm::Time},
};

// An empty result means the text could not be read in the given form; BuildWriteTable then refuses
// the whole table.
std::optional<int> NumberOf(TextForm form, const std::string& text) {
    switch (form) {
        case TextForm::Digits:
            return DigitFormValue(text);
        case TextForm::Date:
            return DateValue(text);
        case TextForm::Time:
            return TimeValue(text);
    }
    // The switch has no default, so a compiler that checks enum switches can point out a form
    // added without a case. This return covers a value that matches no case.
    return std::nullopt;
}

// The project's group list has no group 19, so numbers run one ahead of the index from there on:
// index 18 is group 18, index 19 is group 20 and index 23 is group 24.
int GroupNumberOf(size_t index) {
    return index <= 18 ? static_cast<int>(index) : static_cast<int>(index) + 1;
}

// ---- The limits ----

struct LimitContext {
    // Compared with limits that the templates below take in thousandths, so 1410 stands for
    // version 1.41 and 1421 for 1.421.
    float firmware;
    int controlMode;
    int variant;
};

using AppliesTest = bool (*)(const LimitContext&);
using RefusalTest = bool (*)(const std::string& text, const LimitContext&);

// The limit itself is excluded here and included in AtLeast, so the two split the versions without
// gap or overlap.
template <int Milli>
bool Below(const LimitContext& c) {
    return c.firmware < kFirmware<Milli>;
}
template <int Milli>
bool AtLeast(const LimitContext& c) {
    return c.firmware >= kFirmware<Milli>;
}
// Half open: the lower version belongs to the range and the upper does not. Rows such as
// Within<1404, 1430> and Within<1430, 1490> can therefore follow each other without both applying
// to one drive.
template <int From, int Under>
bool Within(const LimitContext& c) {
    return c.firmware >= kFirmware<From> && c.firmware < kFirmware<Under>;
}
// The float version is widened before the comparison and keeps its rounding: 1.41 held as a float
// is about 1.40999997. At the limit itself the answer can therefore differ from that of Below, so
// the two are not interchangeable.
template <int Milli>
bool BelowD(const LimitContext& c) {
    return static_cast<double>(c.firmware) < kFirmwareD<Milli>;
}
bool Always(const LimitContext&) {
    return true;
}
// Unlike Within, this leaves out version 1.41 itself.
bool Above141Below143(const LimitContext& c) {
    return c.firmware > kFirmware<1410> && c.firmware < kFirmware<1430>;
}
bool Below141OrFrom143(const LimitContext& c) {
    return c.firmware < kFirmware<1410> || c.firmware >= kFirmware<1430>;
}
// 02-06 under control modes 0 and 2 on variant 1, or variant 0 from 1.0 below 1.5.
bool MotorFrequencyRule(const LimitContext& c) {
    // The mode is required in both cases. With control mode 2, variant 1 is tested at every
    // version, while variant 0 is tested at 1.45 but no longer at 1.5.
    const bool mode = c.controlMode == 0 || c.controlMode == 2;
    return mode && (c.variant == 1 || (c.variant == 0 && Within<1000, 1500>(c)));
}

// "integer": the leading decimal integer; "number": the decimal value.
int IntegerOf(const std::string& text) {
    return AtoiLike(text);
}
double DecimalOf(const std::string& text) {
    return LeadingNumber(text);
}
// The number x 10^decimals truncated toward zero, exactly where the text is a number.
int64_t ScaledOf(const std::string& text, int decimals) {
    // Scaling the decimal digits avoids binary rounding: 0.29 times 100 in floating point gives
    // 28.999..., which would truncate to 28 instead of 29. The floating-point path below serves
    // only texts that do not parse or do not scale.
    if (const std::optional<DecimalNumber> number = ParseDecimal(text)) {
        if (const std::optional<int64_t> value = ScaleAndTruncate(*number, decimals)) return *value;
    }
    return static_cast<int64_t>(std::trunc(LeadingNumber(text) * std::pow(10.0, decimals)));
}

template <int N>
bool IntIs(const std::string& text, const LimitContext&) {
    return IntegerOf(text) == N;
}
template <int N>
bool IntAbove(const std::string& text, const LimitContext&) {
    return IntegerOf(text) > N;
}
template <int N>
bool IntBelow(const std::string& text, const LimitContext&) {
    return IntegerOf(text) < N;
}
template <int Low, int High>
bool IntOutside(const std::string& text, const LimitContext&) {
    return IntegerOf(text) < Low || IntegerOf(text) > High;
}
// N is in tenths: TenthsBelow<100> refuses "9.99", which truncates to 99, and accepts "10.0",
// which gives 100.
template <int N>
bool TenthsBelow(const std::string& text, const LimitContext&) {
    return ScaledOf(text, 1) < N;
}
// Digits past the second decimal are dropped before the test. With a limit of 2000, "20.009" still
// counts as 2000 and passes, while "20.01" gives 2001 and is refused.
template <int N>
bool HundredthsAbove(const std::string& text, const LimitContext&) {
    return ScaledOf(text, 2) > N;
}
template <int N>
bool HundredthsBelow(const std::string& text, const LimitContext&) {
    return ScaledOf(text, 2) < N;
}
// Milli is the limit in thousandths, so 400000 means 400.0. Nothing is truncated, so any excess is
// refused, even one in the third decimal.
template <int Milli>
bool NumberAbove(const std::string& text, const LimitContext&) {
    return DecimalOf(text) > Milli / 1000.0;
}
template <int Milli>
bool NumberBelow(const std::string& text, const LimitContext&) {
    return DecimalOf(text) < Milli / 1000.0;
}
// Both ends are accepted: with 1000 and 20000, the texts "1.0" and "20.0" pass.
template <int LowMilli, int HighMilli>
bool NumberOutside(const std::string& text, const LimitContext& c) {
    return NumberBelow<LowMilli>(text, c) || NumberAbove<HighMilli>(text, c);
}
// Compares the whole part only: with N = 100, "99.99" truncates to 99 and passes, while "100.00"
// is refused.
template <int N>
bool WholeAtLeast(const std::string& text, const LimitContext&) {
    return std::trunc(DecimalOf(text)) >= N;
}
// 13-08: 1 never; above 10 only from 1.421.
bool FactoryInitRefused(const std::string& text, const LimitContext& c) {
    return IntegerOf(text) == 1 || (IntegerOf(text) > 10 && c.firmware < kFirmware<1421>);
}

// Only Plain rows call the row's refusal test, which is why the other two kinds can leave it null.
// The applies test is called for every kind and must be set.
enum class RowKind {
    Plain,          // the row's test on each of its parameters
    ParamRefs,      // 00-41 to 00-56 name parameters the drive offers
    RangeValidator  // ValidateParamRange of each of its parameters
};

struct LimitRow {
    RowKind kind;
    // Code 1308 is 13-08 and code 4 is 00-04. Unused places are zero-filled by the initializer,
    // and a row may also use all six places, as the one for 03-00 to 03-05 does.
    int codes[6];  // GG x 100 + NN, checked in order; 0 after the last (00-00 is in no row)
    AppliesTest applies;
    RefusalTest refused;
    const char* range;  // the range of the message; nullptr: the message names the value kept
};

// Order decides which message the user gets when several texts break a limit. The range text
// serves the message only; the refusal test decides, and it may look at one end alone: 22-04 below
// 1.41 is tested just for values above 60000. Where a parameter's limit changes with the version,
// it has several rows: at version 1.495 a 22-04 of "5" is refused by the 6~30000 row, while the
// other 22-04 rows do not apply.
constexpr LimitRow kLimits[] = {
    {RowKind::Plain, {4}, BelowD<1410>, IntIs<3>, nullptr},
    {RowKind::Plain, {32}, AtLeast<1500>, IntAbove<5>, nullptr},
    {RowKind::ParamRefs, {41}, Always, nullptr, nullptr},
    {RowKind::Plain, {1308}, Always, FactoryInitRefused, nullptr},
    {RowKind::RangeValidator, {102}, Always, nullptr, nullptr},
    {RowKind::Plain, {112}, Below<1500>, TenthsBelow<100>, "10.0~400.0"},
    {RowKind::Plain, {206}, MotorFrequencyRule, TenthsBelow<100>, "10.0~400.0"},
    {RowKind::Plain, {210, 211}, AtLeast<1404>, IntBelow<1>, "1~100"},
    {RowKind::Plain, {300, 301, 302, 303, 304, 305}, Below<1430>, IntAbove<63>, "0~63"},
    {RowKind::Plain, {311, 312, 339}, Below<1404>, IntAbove<38>, "0~38"},
    {RowKind::Plain, {311, 312, 339}, Within<1404, 1430>, IntAbove<48>, "0~48"},
    {RowKind::Plain, {311, 312, 339}, Within<1430, 1490>, IntAbove<54>, "0~54"},
    {RowKind::Plain, {317, 318}, Above141Below143, HundredthsAbove<2000>, "0.00~20.00"},
    {RowKind::Plain, {339}, Below<1430>, IntAbove<48>, "0~48"},
    {RowKind::Plain, {341}, AtLeast<1500>, IntAbove<150>, "0~150"},
    {RowKind::Plain, {732}, Within<1421, 1500>, IntAbove<1>, "0~1"},
    {RowKind::Plain, {801}, Below<1410>, IntBelow<30>, "30~200"},
    {RowKind::Plain, {821}, AtLeast<1410>, IntBelow<1>, "1~100"},
    {RowKind::Plain, {907}, Below<1430>, IntAbove<3>, "0~3"},
    {RowKind::Plain, {1000}, Below<1410>, IntAbove<4>, "0~4"},
    {RowKind::RangeValidator, {1001, 1017, 1019}, Always, nullptr, nullptr},
    {RowKind::Plain, {1027}, Below<1430>, WholeAtLeast<100>, "-99.99~99.99"},
    {RowKind::Plain, {1039}, Below141OrFrom143, NumberAbove<400000>, "0.00~400.00"},
    {RowKind::Plain, {1102}, Below<1500>, IntAbove<1>, "0~1"},
    {RowKind::Plain, {1131}, Below<1410>, IntBelow<2>, "2~16"},
    {RowKind::Plain, {1140}, Below<1410>, IntAbove<2>, "0~2"},
    {RowKind::Plain, {1159}, Below<1430>, HundredthsBelow<1>, "0.01~2.50"},
    {RowKind::Plain, {1162}, Below<1430>, IntAbove<1>, "0~1"},
    {RowKind::Plain, {1700}, Below<1404>, IntAbove<4>, "0~4"},
    {RowKind::Plain, {1704}, Below<1500>, TenthsBelow<100>, "10.0~400.0"},
    {RowKind::Plain, {2204}, AtLeast<1500>, IntBelow<6>, "6~65535"},
    {RowKind::Plain, {2204}, Within<1490, 1500>, IntOutside<6, 30000>, "6~30000"},
    {RowKind::Plain, {2204}, Within<1410, 1490>, IntAbove<30000>, "1~30000"},
    {RowKind::Plain, {2204}, Below<1410>, IntAbove<60000>, "1~60000"},
    {RowKind::Plain, {2205}, AtLeast<1500>, IntBelow<6>, "6~65535"},
    {RowKind::Plain, {2205}, Within<1490, 1500>, IntOutside<6, 60000>, "6~60000"},
    {RowKind::Plain, {2205}, Below<1490>, IntAbove<60000>, "1~60000"},
    {RowKind::Plain, {2206}, AtLeast<1500>, TenthsBelow<48>, "4.8~400.0"},
    {RowKind::Plain, {2206}, Within<1490, 1500>, TenthsBelow<8>, "0.8~400.0"},
    {RowKind::Plain, {2210}, AtLeast<1430>, IntBelow<20>, "20~120"},
    {RowKind::Plain, {2211}, AtLeast<1430>, NumberOutside<1000, 20000>, "1.0~20.0"},
    {RowKind::Plain, {2214}, AtLeast<1404>, NumberAbove<30000>, "0.001~30.000"},
    {RowKind::Plain, {2215, 2216}, Below<1404>, NumberAbove<32767>, "0.001~32.767"},
    {RowKind::Plain, {2309}, Below<1404>, NumberBelow<100>, "0.10~650.00"},
    {RowKind::Plain, {2310}, Below<1430>, NumberAbove<180000>, "0.00~180.00"},
    {RowKind::Plain, {2328}, Below<1500>, HundredthsAbove<20000>, "0.00~200.00"},
};

// Adding or removing a row means changing this count too, which catches a row lost by accident.
static_assert(std::size(kLimits) == 46);

// Returns false so that a caller can set the message and refuse in one statement.
bool Fail(DriveSession& session, std::string message) {
    session.State().lastError = std::move(message);
    return false;
}

// The table's text of a parameter, or null when the project does not have it.
const std::string* TextOf(const CQ730Doc& document, const WriteTable& table, int code) {
    // The code splits into group and number, 1308 into 13 and 8. The presence test has to come
    // first, because the index of a missing parameter would point at the slot of a later one.
    if (!document.IsPresent(code / 100, code % 100)) return nullptr;
    return &table.At(WriteTableIndex(document, code / 100, code % 100));
}

bool CheckPlain(DriveSession& session, const CQ730Doc& document, const WriteTable& table, const LimitRow& row,
                const LimitContext& context, int code) {
    const std::string* text = TextOf(document, table, code);
    // A parameter the project lacks passes, since there is no text to refuse.
    if (!text || !row.refused(*text, context)) return true;
    const std::string name = FormatParamCode(code);
    if (row.range) return Fail(session, FillText(LoadString(kStrRangeOfVersion), {name, row.range}));
    return Fail(session, FillText(LoadString(kStrValueRetained), {name, *text}));
}

// 00-41 to 00-56: sixteen table entries from 00-41, each naming a parameter.
bool CheckParamRefs(DriveSession& session, const CQ730Doc& document, const WriteTable& table) {
    // The index is looked up once and then counted up, so the sixteen parameters must follow each
    // other without a gap in the project. The message relies on this too: k = 3 is reported as
    // 00-44.
    const int first = WriteTableIndex(document, 0, 41);
    for (int k = 0; k < 16; ++k) {
        const std::string& text = table.At(first + k);
        if (session.IsParamAvailable(ParseParamCode(text))) continue;
        return Fail(session, FillText(LoadString(kStrValueRetained), {FormatParamCode(41 + k), text}));
    }
    return true;
}

bool CheckRange(DriveSession& session, const CQ730Doc& document, const WriteTable& table, int code) {
    const std::string* text = TextOf(document, table, code);
    if (!text) return true;
    // The validator works on copies because the table is read-only here. Whatever it leaves in
    // them is dropped, and only its result counts, where 0 means refused.
    std::string shown = *text;
    std::string toWrite = *text;
    const float value = static_cast<float>(LeadingNumber(*text));
    return ValidateParamRange(session, code / 100, code % 100, nullptr, value, shown, toWrite) != 0;
}

bool CheckRow(DriveSession& session, const CQ730Doc& document, const WriteTable& table, const LimitRow& row,
              const LimitContext& context) {
    // A row that does not fit the drive's version, control mode or variant counts as passed.
    if (!row.applies(context)) return true;
    // The codes of such a row are not read; CheckParamRefs has its own fixed range.
    if (row.kind == RowKind::ParamRefs) return CheckParamRefs(session, document, table);
    for (int code : row.codes) {
        if (code == 0) break;
        const bool passed = row.kind == RowKind::RangeValidator
                                ? CheckRange(session, document, table, code)
                                : CheckPlain(session, document, table, row, context, code);
        if (!passed) return false;
    }
    return true;
}

}  // namespace

const std::string& WriteTable::At(int index) const {
    static const std::string kEmpty;
    // The negative test must come first, since a negative index would also give a negative
    // remainder. With 25 groups the last index inside is 2499. The static empty text lets the
    // function return a reference in every case.
    if (index < 0 || index / 100 >= static_cast<int>(m_groups.size())) return kEmpty;
    return m_groups[static_cast<size_t>(index / 100)][static_cast<size_t>(index % 100)];
}

int WriteTableIndex(const CQ730Doc& document, int group, int number) {
    // The number is replaced by a count of the entries before it, so index and code differ when
    // the project has gaps: without 05-02, parameter 05-03 sits at 502. Use this function, not the
    // code itself, to reach a slot.
    const bool based = (group >= 1 && group <= 18) || (group >= 20 && group <= 24);
    return (based ? group * 100 : 0) + document.ParamIndex(group, number);
}

bool BuildWriteTable(DriveSession& session, WriteTable& table) {
    const CQ730Doc* document = session.Document();
    if (!document) return session.ReportNoProject();
    const std::vector<ParamGroup>& groups = document->Groups();
    // The caps of 24 groups and 100 entries keep the copy inside the table. Slots beyond a group's
    // entries are not touched, so a table that is used again would keep its old texts there.
    for (size_t index = 0; index < groups.size() && index < 24; ++index) {
        const int group = GroupNumberOf(index);
        if (group == 15) continue;
        const std::vector<ParamEntry>& entries = groups[index].entries;
        for (size_t p = 0; p < entries.size() && p < 100; ++p) table.Group(group)[p] = entries[p].setValue;
    }
    for (const Conversion& at : kConversions) {
        // Conversions come after the whole copy because they rewrite the copied text in place; the
        // project's own value stays as it was. A position the project does not have is skipped.
        const size_t index = static_cast<size_t>(GroupIndexOf(at.group));
        if (index >= groups.size() || static_cast<size_t>(at.position) >= groups[index].entries.size())
            continue;
        std::string& text = table.Group(at.group)[static_cast<size_t>(at.position)];
        const std::optional<int> number = NumberOf(at.form, text);
        if (!number) {
            const std::string code =
                groups[index].entries[static_cast<size_t>(at.position)].code.substr(0, 5);
            // The message shows the text as the project holds it, with the first five characters
            // of the entry's code, the length of the GG-NN form. Conversions made before this one
            // stay in the table, so it must not be used after a false result.
            return Fail(session, FillText(LoadString(kStrValueRefused), {text, code}));
        }
        text = std::to_string(*number);
    }
    return true;
}

bool CheckWriteTable(DriveSession& session, const WriteTable& table) {
    const CQ730Doc* document = session.Document();
    if (!document) return session.ReportNoProject();
    const DriveState& state = session.State();
    // Firmware and control mode are taken from the session state once, so both must have been read
    // from the drive before this call. The variant comes from the project, not from the drive.
    const LimitContext context{state.firmware, state.controlMode, document->ModelVariant()};
    for (const LimitRow& row : kLimits) {
        if (!CheckRow(session, *document, table, row, context)) return false;
    }
    return true;
}

}  // namespace q730
