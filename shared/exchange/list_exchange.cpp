/*
 * Carries parameter values between a program's table and a spreadsheet, either as a workbook or as
 * CSV lines. Export first builds the whole content in memory, then a write function puts it on
 * disk; import reads the file back into the same form and applies it to the table, matching rows
 * by position and by code. Each row applied notes where it came from and whether it changed a
 * value. The program's check runs only once all rows are in, and those notes decide which faults
 * refuse the file and which are merely reported. The table is altered while rows are read, so
 * after a refusal it already holds some or all of the file's values.
 */
#include "shared/exchange/list_exchange.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "shared/base/csv_file.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/base/utf8_text.h"

namespace {

// Pads with a zero on the left, so 7 gives "07"; a longer number is not cut, and 16 bytes hold any
// int.
std::string TwoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Compares just the five characters of the code, so the name after it may differ, for instance in
// another language. A text shorter than five characters matches nothing, not even an equal one,
// which is how an empty code cell gets refused.
bool SameCode(const std::string& given, const std::string& expected) {
    return given.size() >= 5 && expected.size() >= 5 && given.compare(0, 5, expected, 0, 5) == 0;
}

// Bytes from 128 up stay as they are, so UTF-8 sequences survive. Taking the character as unsigned
// matters because tolower is undefined for negative values other than EOF.
std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 128 ? std::tolower(c) : c); });
    return text;
}

// The column of the first row whose name is `name` (in any case); -1 when none.
int ColumnNamed(const WorkbookSheet& sheet, const std::string& name) {
    for (const auto& [place, text] : sheet.cells) {
        if (place.first == 0 && LowerAscii(text) == LowerAscii(name)) return place.second;
        // Stopping at the first cell below row 0 relies on the cells being visited in row order.
        if (place.first > 0) break;
    }
    return -1;
}

// Takes one group's sheet into its rows and returns the refusal, or nothing when every row was
// accepted. Rows taken before a refusal stay changed. A sheet that ends early is accepted: the
// entries past its last row keep their values and their source.
std::optional<std::string> ApplySheet(std::vector<ExchangeRow>& rows, const WorkbookSheet& sheet,
                                      const ExchangeTexts& texts) {
    const int factory = ColumnNamed(sheet, kExchangeFactoryColumn);
    const int set = ColumnNamed(sheet, kExchangeSetColumn);
    if (factory < 0 || set < 0)
        return FormatExchangeText(texts.columnMissing,
                                  {sheet.name, factory < 0 ? kExchangeFactoryColumn : kExchangeSetColumn});
    const int last = sheet.LastRow();
    // Rows 0 and 1 hold the column names and the titles, so sheet row 2 lands on entry 0. Messages
    // give row + 1, the number a spreadsheet shows: entry 0 is reported as row 3.
    for (int row = 2; row <= last; ++row) {
        const auto k = static_cast<size_t>(row - 2);
        const std::string& code = sheet.Cell(row, 0);
        if (k >= rows.size())
            return FormatExchangeText(texts.extraRow, {sheet.name, std::to_string(row + 1), code});
        ExchangeRow& entry = rows[k];
        if (!SameCode(code, entry.text))
            return FormatExchangeText(texts.rowRefused,
                                      {sheet.name, std::to_string(row + 1), entry.text.substr(0, 5), code});
        // Both comparisons must come before the assignments below, while the entry still holds the
        // project's values.
        entry.factoryChanged = sheet.Cell(row, factory) != entry.factory;
        entry.setChanged = sheet.Cell(row, set) != entry.set;
        entry.factory = sheet.Cell(row, factory);
        entry.set = sheet.Cell(row, set);
        entry.source = row;
    }
    return std::nullopt;
}

// A cell's name as spreadsheets show it: column letters, then the row from 1.
std::string CellName(int row, int column) {
    std::string letters;
    // Column letters have no zero digit, hence the c - 1 in both places. Column 27 starts with c =
    // 28: 27 % 26 = 1 gives B, then c = 27 / 26 = 1 gives A in front of it, so the name is "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

// The first fault, in table order, of an entry the file gave a value.
template <class Taken>
std::optional<std::pair<std::pair<size_t, size_t>, std::string>> FirstFault(const ExchangeFaults& faults,
                                                                            const ExchangeTable& table,
                                                                            Taken taken) {
    // The map is sorted by group, then entry, so the first match is the earliest in the table.
    // Places outside the table are passed over before they are used as indexes, since the faults
    // come from a check supplied by the program.
    for (const auto& [place, why] : faults) {
        if (place.first < table.size() && place.second < table[place.first].size() &&
            taken(table[place.first][place.second]))
            return std::pair(place, why);
    }
    return std::nullopt;
}

// The set values' faults: the first of a value the file changed, to refuse
// the file; those of values it gave as the project held them kept in their rows.
std::optional<std::pair<std::pair<size_t, size_t>, std::string>> SetValueFault(ExchangeTable& table,
                                                                               const ExchangeCheck& check) {
    // The check sees the complete table, so it must run after the whole file has been applied. The
    // marks it is combined with are never cleared here: entries the file does not reach are
    // expected to arrive with source -1 and no change flags.
    const ExchangeFaults faults = check(table, false);
    const auto changed = FirstFault(faults, table, [](const ExchangeRow& e) { return e.setChanged; });
    if (changed) return changed;
    for (const auto& [place, why] : faults) {
        if (place.first >= table.size() || place.second >= table[place.first].size()) continue;
        ExchangeRow& row = table[place.first][place.second];
        // No changed value is at fault once this loop runs, so a faulty row with a source was
        // given again with the value it already had. Faults of entries the file left out are
        // dropped.
        if (row.source >= 0) row.keptFault = why;
    }
    return std::nullopt;
}

// Shows the error of a file that cannot be read or written, with its path and the reason.
void ShowFileError(int id, const std::string& path, const std::string& reason) {
    Ui().ShowMessage(LoadString(id) + "\n" + path + (reason.empty() ? "" : "\n" + reason),
                     MessageKind::Error);
}

// Only CannotRead passes on the reader's own detail. OldFormat would end in the default text,
// which is why ReadExchangeWorkbook deals with it before calling this.
std::string WorkbookErrorText(WorkbookError error, const std::string& detail, const ExchangeTexts& texts) {
    switch (error) {
        case WorkbookError::TooLarge:
            return LoadString(texts.workbookTooLarge);
        case WorkbookError::CannotRead:
            return detail;
        default:
            return LoadString(texts.notAWorkbook);
    }
}

}  // namespace

ExchangeCheck ColumnCheck(std::function<ExchangeFaults(const ExchangeValues& values)> check) {
    return [check = std::move(check)](const ExchangeTable& table, bool factory) {
        ExchangeValues values;
        for (const std::vector<ExchangeRow>& rows : table) {
            // A group without entries still gets its empty column; otherwise the (group, entry)
            // places in the returned faults would point at the wrong group.
            std::vector<std::string>& column = values.emplace_back();
            for (const ExchangeRow& row : rows) column.push_back(factory ? row.factory : row.set);
        }
        return check(values);
    };
}

// Leaves out source, the change flags and keptFault, which describe an import and not the
// project's values. The four-iterator form of std::equal also compares lengths, so an added or
// missing entry or group counts as a difference.
bool ExchangeValuesDiffer(const ExchangeTable& before, const ExchangeTable& after) {
    const auto same = [](const ExchangeRow& a, const ExchangeRow& b) {
        return a.text == b.text && a.factory == b.factory && a.set == b.set;
    };
    return !std::equal(before.begin(), before.end(), after.begin(), after.end(),
                       [&](const std::vector<ExchangeRow>& a, const std::vector<ExchangeRow>& b) {
                           return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
                       });
}

// Every argument is already text, numbers included, so each "%d" is first turned into "%s" and one
// kind of place remains to fill. With "4" and "abc", "%d(%s)" becomes "%s(%s)" and then "4(abc)".
std::string FormatExchangeText(int id, std::initializer_list<std::string> arguments) {
    std::string pattern = LoadString(id);
    for (size_t at = pattern.find("%d"); at != std::string::npos; at = pattern.find("%d", at))
        pattern.replace(at, 2, "%s");
    return FillText(pattern, arguments);
}

Workbook ExchangeWorkbookOf(const ExchangeTable& table, SheetNamer sheetName, const ExchangeTexts& texts) {
    Workbook workbook;
    const std::string titles[] = {LoadString(texts.columnParameter), LoadString(texts.columnFactory),
                                  LoadString(texts.columnSet)};
    for (size_t g = 0; g < table.size(); ++g) {
        WorkbookSheet& sheet = workbook.AddSheet(sheetName(static_cast<int>(g)));
        // The names in row 0 are constants because ColumnNamed looks for them on import; the
        // titles in row 1 come from the program's texts and are not read back. Sheet names must
        // come from the same namer that the import uses to find them.
        sheet.SetCell(0, 0, kExchangeCodeColumn);
        sheet.SetCell(0, 1, kExchangeFactoryColumn);
        sheet.SetCell(0, 2, kExchangeSetColumn);
        for (int c = 0; c < 3; ++c) sheet.SetCell(1, c, titles[c]);
        int row = 2;
        for (const ExchangeRow& entry : table[g]) {
            sheet.SetCell(row, 0, entry.text);
            sheet.SetCell(row, 1, entry.factory);
            sheet.SetCell(row++, 2, entry.set);
        }
    }
    return workbook;
}

// Produces three heading lines before the entries, the number that ApplyExchangeCsv skips; change
// one and the other must follow. Factory settings are not written, so a CSV import cannot alter
// them.
std::vector<std::string> ExchangeCsvLines(const ExchangeTable& table, const std::string& modelName,
                                          const std::tm& now, const ExchangeTexts& texts) {
    std::vector<std::string> lines;
    lines.push_back(LoadString(texts.csvModel) + modelName);
    lines.push_back(CCsvFile::JoinFields({LoadString(texts.columnParameter), LoadString(texts.columnSet)}));
    // In std::tm the month counts from 0 and the year from 1900, so tm_mon 0 is written as 01 and
    // tm_year 100 as 2000.
    const std::string date = LoadString(texts.csvDate) + ": " + TwoDigits(now.tm_mon + 1) + "-" +
                             TwoDigits(now.tm_mday) + "-" + std::to_string(now.tm_year + 1900);
    const std::string time = LoadString(texts.csvTime) + ": " + TwoDigits(now.tm_hour) + ":" +
                             TwoDigits(now.tm_min) + ":" + TwoDigits(now.tm_sec);
    lines.push_back(CCsvFile::JoinFields({date, time}));
    for (const std::vector<ExchangeRow>& rows : table) {
        for (const ExchangeRow& entry : rows) lines.push_back(CCsvFile::JoinFields({entry.text, entry.set}));
    }
    return lines;
}

// Works in two passes: every sheet is applied first, then the set values and the factory settings
// are checked over the whole table. A missing sheet, column or wrong row is therefore reported
// before any faulty value, even one in an earlier sheet.
std::optional<std::string> ApplyExchangeWorkbook(ExchangeTable& table, const Workbook& workbook,
                                                 SheetNamer sheetName, const ExchangeTexts& texts,
                                                 const ExchangeCheck& check) {
    std::vector<std::pair<int, int>> columns;  // per group: the factory and the set column
    for (size_t g = 0; g < table.size(); ++g) {
        const std::string name = sheetName(static_cast<int>(g));
        const WorkbookSheet* sheet = workbook.FindSheet(name);
        if (!sheet)
            return LoadString(texts.workbookUnreadable) + FormatExchangeText(texts.sheetMissing, {name});
        if (auto refused = ApplySheet(table[g], *sheet, texts))
            return LoadString(texts.workbookUnreadable) + *refused;
        // Kept so that a faulty value can be traced to its cell later. Both are found here, since
        // ApplySheet refuses a sheet that lacks either, and one pair is added per group so the
        // group number indexes the list.
        columns.emplace_back(ColumnNamed(*sheet, kExchangeFactoryColumn),
                             ColumnNamed(*sheet, kExchangeSetColumn));
    }
    // Needs an entry that the file gave, as its source is the sheet row. Source 2 with the set
    // value in column 2 names cell C3.
    const auto refuse = [&](const std::pair<size_t, size_t>& place, const std::string& why, bool factory) {
        const ExchangeRow& entry = table[place.first][place.second];
        const int column = factory ? columns[place.first].first : columns[place.first].second;
        return LoadString(texts.workbookUnreadable) +
               FormatExchangeText(texts.cellRefused, {sheetName(static_cast<int>(place.first)),
                                                      CellName(entry.source, column), why});
    };
    const auto set = SetValueFault(table, check);
    // Unlike set values, a factory setting at fault that the file did not change is passed over
    // without being noted for the closing message. When both values of one entry are refused, the
    // set value is the one named.
    const auto factory =
        FirstFault(check(table, true), table, [](const ExchangeRow& e) { return e.factoryChanged; });
    // The cell that comes first in the workbook is named.
    if (set && (!factory || set->first <= factory->first)) return refuse(set->first, set->second, false);
    if (factory) return refuse(factory->first, factory->second, true);
    return std::nullopt;
}

namespace {

// A refused line is named by its number and, when it is text, by its first characters.
constexpr size_t kQuotedLineChars = 100;

std::string LineRefused(const ExchangeTexts& texts, const std::vector<std::string>& lines, size_t n) {
    const std::string quoted = QuotableLine(lines[n], kQuotedLineChars);
    std::string text = FormatExchangeText(texts.csvLineRefused, {std::to_string(n + 1), quoted});
    // An empty quotation means that the line could not be shown as text.
    if (!quoted.empty()) return text;
    // Named by its number alone, the sentence ends where the text would
    // have followed, not on a colon that introduces nothing.
    while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
    if (!text.empty() && text.back() != '.' && text.back() != ')') text.push_back('.');
    return text;
}

}  // namespace

// Walks the lines and the table side by side, g and k marking the next entry expected, so lines
// must follow the table's order without gaps. A file that ends early is accepted and the remaining
// entries keep their values.
std::optional<std::string> ApplyExchangeCsv(ExchangeTable& table, const std::vector<std::string>& lines,
                                            const ExchangeTexts& texts, const ExchangeCheck& check) {
    size_t g = 0;
    size_t k = 0;
    for (size_t n = 3; n < lines.size(); ++n) {
        // A loop and not a single step, because several groups in a row may be empty.
        while (g < table.size() && k >= table[g].size()) {
            ++g;
            k = 0;
        }
        std::vector<std::string> fields;
        CCsvFile::SplitLine(lines[n], fields);
        // A line that ends in its comma holds an empty value, which the check names.
        if (fields.size() == 1 && lines[n].ends_with(',')) fields.emplace_back();
        // The order of the tests matters: the group and the number of fields must be known to be
        // valid before the code is compared. Running out of groups means that the file has more
        // lines than the table has entries.
        if (g >= table.size() || fields.size() != 2 || !SameCode(fields[0], table[g][k].text))
            return LineRefused(texts, lines, n);
        table[g][k].source = static_cast<int>(n);
        // Compared before the next statement overwrites the old value and moves on to the next
        // entry.
        table[g][k].setChanged = fields[1] != table[g][k].set;
        table[g][k++].set = fields[1];
    }
    const auto fault = SetValueFault(table, check);
    if (!fault) return std::nullopt;
    // The fault names an entry; its source leads back to the line it came from. It is set for
    // certain, as only entries marked changed by a line are returned.
    const size_t n = static_cast<size_t>(table[fault->first.first][fault->first.second].source);
    return LineRefused(texts, lines, n) + "\n" + fault->second;
}

// The heading and the blank line before it appear only if at least one fault was kept; each fault
// brings its own line break in front.
std::string ImportedText(int done, const ExchangeTable& table, const ExchangeTexts& texts) {
    std::string kept;
    for (const std::vector<ExchangeRow>& rows : table)
        for (const ExchangeRow& row : rows)
            if (!row.keptFault.empty()) kept += "\n" + row.keptFault;
    return LoadString(done) + (kept.empty() ? "" : "\n\n" + LoadString(texts.keptValues) + kept);
}

bool WriteExchangeCsv(const std::vector<std::string>& lines, const std::string& path,
                      const ExchangeTexts& texts) {
    CCsvFile file;
    file.OpenForWriting(path);
    file.WriteLines(lines);
    std::string reason;
    // The result of Close alone decides whether the export is reported as done or as failed, so
    // the success message must come after it.
    if (!file.Close(&reason)) {
        ShowFileError(texts.fileNotOpened, path, reason);
        return false;
    }
    Ui().ShowMessage(LoadString(texts.exported), MessageKind::Information);
    return true;
}

bool WriteExchangeWorkbook(const Workbook& workbook, const std::string& path, const ExchangeTexts& texts) {
    std::string reason;
    if (!WriteWorkbook(path, workbook, &reason)) {
        ShowFileError(texts.fileNotWritten, path, reason);
        return false;
    }
    Ui().ShowMessage(LoadString(texts.exported), MessageKind::Information);
    return true;
}

// On failure the caller's lines stay untouched. Success shows no message, since the values still
// have to be applied and checked.
bool ReadExchangeCsv(const std::string& path, std::vector<std::string>& lines, const ExchangeTexts& texts) {
    CCsvFile file;
    std::string reason;
    if (!file.OpenForReading(path, &reason)) {
        ShowFileError(texts.fileNotOpened, path, reason);
        return false;
    }
    file.ReadLines(lines);
    return true;
}

bool ReadExchangeWorkbook(const std::string& path, Workbook& workbook, const ExchangeTexts& texts) {
    std::string detail;
    const WorkbookError error = ReadWorkbook(path, workbook, &detail);
    // Tested ahead of the other errors to show its own text alone, without the general
    // introduction and the path.
    if (error == WorkbookError::OldFormat) {
        Ui().ShowMessage(LoadString(texts.oldWorkbookFormat), MessageKind::Error);
        return false;
    }
    if (error != WorkbookError::None) {
        Ui().ShowMessage(
            LoadString(texts.workbookUnreadable) + WorkbookErrorText(error, detail, texts) + "\n" + path,
            MessageKind::Error);
        return false;
    }
    return true;
}

// A dot before the last '/' belongs to a folder: in "a.b/list" the dot at 1 comes before the slash
// at 3, so the format is Unknown. A name ending in a dot has an empty extension and is Unknown
// too.
ImportFormat ImportFormatOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return ImportFormat::Unknown;
    const std::string extension = LowerAscii(path.substr(dot + 1));
    if (extension == "xlsx") return ImportFormat::Workbook;
    if (extension == "xls") return ImportFormat::OldWorkbook;
    if (extension == "csv") return ImportFormat::Csv;
    return ImportFormat::Unknown;
}

// For a workbook, "list.csv" and "list.xls" both become "list.xlsx", while "list.v2" becomes
// "list.v2.xlsx", because an ending that is no exchange format counts as part of the name.
// "list.XLSX" is returned as typed.
std::string ExportPathOf(const std::string& chosen, ImportFormat format) {
    const char* extension = format == ImportFormat::Csv ? "csv" : "xlsx";
    const ImportFormat given = ImportFormatOf(chosen);
    if (given == format) return chosen;
    // A name that ends in another exchange format's extension takes this one in its place.
    if (given != ImportFormat::Unknown) return chosen.substr(0, chosen.rfind('.') + 1) + extension;
    return chosen + "." + extension;
}

std::optional<std::string> ConfirmedExportPath(const std::string& chosen, ImportFormat format,
                                               int replaceText) {
    std::string path = ExportPathOf(chosen, format);
    std::error_code error;
    // The question is asked only if the path differs from the name chosen, which the dialog has
    // already asked about. Passing an error code keeps is_regular_file from throwing; a path that
    // cannot be examined counts as no file, and no question is asked.
    if (path != chosen && std::filesystem::is_regular_file(path, error) &&
        !Ui().AskYesNo(FillText(LoadString(replaceText), {path}), false))
        return std::nullopt;
    return path;
}

// The callbacks do the reading and applying, and their result is passed on unchanged. Only the old
// workbook format shows a message here.
bool ImportExchangeFile(const std::string& path, const std::function<bool()>& importWorkbook,
                        const std::function<bool()>& importCsv, const ExchangeTexts& texts) {
    switch (ImportFormatOf(path)) {
        case ImportFormat::Workbook:
            return importWorkbook();
        case ImportFormat::OldWorkbook:
            Ui().ShowMessage(LoadString(texts.oldWorkbookFormat), MessageKind::Error);
            return false;
        case ImportFormat::Csv:
            return importCsv();
        case ImportFormat::Unknown:
            break;
    }
    return false;
}
