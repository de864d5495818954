#include "q730/exchange/param_exchange.h"

#include <algorithm>
#include <cstdio>

#include "q730/document/list_strings.h"
#include "q730/document/q730_doc.h"
#include "shared/base/csv_file.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace q730 {

namespace {

// A text of the bundle with its "%d" and "%s" places filled in order; never
// through printf, since the text comes from a file.
std::string Formatted(int id, std::initializer_list<std::string> arguments) {
    std::string pattern = LoadString(id);
    for (size_t at = pattern.find("%d"); at != std::string::npos; at = pattern.find("%d", at))
        pattern.replace(at, 2, "%s");
    return FillText(pattern, arguments);
}

std::string TwoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

bool SameCode(const std::string& given, const std::string& expected) {
    return given.size() >= 5 && expected.size() >= 5 && given.compare(0, 5, expected, 0, 5) == 0;
}

std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 128 ? std::tolower(c) : c); });
    return text;
}

// The column of the first row whose name is `name` (in any case); -1 when none.
int ColumnNamed(const WorkbookSheet& sheet, const std::string& name) {
    for (const auto& [place, text] : sheet.cells) {
        if (place.first == 0 && LowerAscii(text) == LowerAscii(name)) return place.second;
        if (place.first > 0) break;
    }
    return -1;
}

std::optional<std::string> ApplySheet(ParamGroup& group, const WorkbookSheet& sheet) {
    const int factory = ColumnNamed(sheet, kFactoryColumnName);
    const int set = ColumnNamed(sheet, kSetColumnName);
    if (factory < 0 || set < 0)
        return Formatted(kStrColumnMissing, {sheet.name, factory < 0 ? kFactoryColumnName : kSetColumnName});
    const int last = sheet.LastRow();
    for (int row = 2; row <= last; ++row) {
        const auto k = static_cast<size_t>(row - 2);
        const std::string& code = sheet.Cell(row, 0);
        if (k >= group.entries.size())
            return Formatted(kStrWorkbookExtraRow, {sheet.name, std::to_string(row + 1), code});
        ParamEntry& entry = group.entries[k];
        if (!SameCode(code, entry.code))
            return Formatted(kStrWorkbookRowRefused,
                             {sheet.name, std::to_string(row + 1), entry.code.substr(0, 5), code});
        entry.factory = sheet.Cell(row, factory);
        entry.setValue = sheet.Cell(row, set);
    }
    return std::nullopt;
}

// Shows the error of a file that cannot be read or written, with its path and the reason.
void ShowFileError(int id, const std::string& path, const std::string& reason) {
    Ui().ShowMessage(LoadString(id) + "\n" + path + (reason.empty() ? "" : "\n" + reason),
                     MessageKind::Error);
}

std::string WorkbookErrorText(WorkbookError error, const std::string& detail) {
    switch (error) {
        case WorkbookError::TooLarge:
            return LoadString(kStrWorkbookTooLarge);
        case WorkbookError::CannotRead:
            return detail;
        default:
            return LoadString(kStrNotAWorkbook);
    }
}

// Applies an import to a copy of the project's table; only when all of it
// went in does the copy replace the table (flags cleared, the project
// modified). A refusal is shown and changes nothing.
template <class Apply>
bool ApplyAndCommit(CQ730Doc& document, Apply apply, int doneText) {
    std::vector<ParamGroup> groups = document.Groups();
    if (auto refused = apply(groups)) {
        Ui().ShowMessage(*refused, MessageKind::Error);
        return false;
    }
    document.Groups() = std::move(groups);
    document.ClearModifiedFlags();
    document.SetModifiedFlag(true);
    Ui().ShowMessage(LoadString(doneText), MessageKind::Information);
    return true;
}

}  // namespace

std::string SheetName(int groupIndex) {
    return "Group" + std::to_string(groupIndex <= 18 ? groupIndex : groupIndex + 1);
}

Workbook ExportWorkbookOf(const std::vector<ParamGroup>& groups) {
    Workbook workbook;
    const std::string titles[] = {LoadString(kStrColumnParameter), LoadString(kStrColumnFactory),
                                  LoadString(kStrColumnSet)};
    for (size_t g = 0; g < groups.size(); ++g) {
        WorkbookSheet& sheet = workbook.AddSheet(SheetName(static_cast<int>(g)));
        sheet.SetCell(0, 0, kCodeColumnName);
        sheet.SetCell(0, 1, kFactoryColumnName);
        sheet.SetCell(0, 2, kSetColumnName);
        for (int c = 0; c < 3; ++c) sheet.SetCell(1, c, titles[c]);
        int row = 2;
        for (const ParamEntry& entry : groups[g].entries) {
            sheet.SetCell(row, 0, entry.code);
            sheet.SetCell(row, 1, entry.factory);
            sheet.SetCell(row++, 2, entry.setValue);
        }
    }
    return workbook;
}

std::vector<std::string> CsvLinesOf(const std::vector<ParamGroup>& groups, const std::string& modelName,
                                    const std::tm& now) {
    std::vector<std::string> lines;
    lines.push_back(LoadString(kStrCsvModel) + modelName);
    lines.push_back(CCsvFile::JoinFields({LoadString(kStrColumnParameter), LoadString(kStrColumnSet)}));
    const std::string date = LoadString(kStrCsvDate) + ": " + TwoDigits(now.tm_mon + 1) + "-" +
                             TwoDigits(now.tm_mday) + "-" + std::to_string(now.tm_year + 1900);
    const std::string time = LoadString(kStrCsvTime) + ": " + TwoDigits(now.tm_hour) + ":" +
                             TwoDigits(now.tm_min) + ":" + TwoDigits(now.tm_sec);
    lines.push_back(CCsvFile::JoinFields({date, time}));
    for (const ParamGroup& group : groups) {
        for (const ParamEntry& entry : group.entries)
            lines.push_back(CCsvFile::JoinFields({entry.code, entry.setValue}));
    }
    return lines;
}

std::optional<std::string> ApplyWorkbook(std::vector<ParamGroup>& groups, const Workbook& workbook) {
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::string name = SheetName(static_cast<int>(g));
        const WorkbookSheet* sheet = workbook.FindSheet(name);
        if (!sheet) return LoadString(kStrWorkbookUnreadable) + Formatted(kStrSheetMissing, {name});
        if (auto refused = ApplySheet(groups[g], *sheet))
            return LoadString(kStrWorkbookUnreadable) + *refused;
    }
    return std::nullopt;
}

std::optional<std::string> ApplyCsvLines(std::vector<ParamGroup>& groups,
                                         const std::vector<std::string>& lines) {
    size_t g = 0;
    size_t k = 0;
    for (size_t n = 3; n < lines.size(); ++n) {
        while (g < groups.size() && k >= groups[g].entries.size()) {
            ++g;
            k = 0;
        }
        std::vector<std::string> fields;
        CCsvFile::SplitLine(lines[n], fields);
        if (g >= groups.size() || fields.size() != 2 || !SameCode(fields[0], groups[g].entries[k].code))
            return Formatted(kStrCsvLineRefused, {std::to_string(n), lines[n]});
        groups[g].entries[k++].setValue = fields[1];
    }
    return std::nullopt;
}

bool ExportCsv(const CQ730Doc& document, const std::string& modelName, const std::tm& now,
               const std::string& path) {
    CCsvFile file;
    file.OpenForWriting(path);
    file.WriteLines(CsvLinesOf(document.Groups(), modelName, now));
    std::string reason;
    if (!file.Close(&reason)) {
        ShowFileError(kStrFileNotOpened, path, reason);
        return false;
    }
    Ui().ShowMessage(LoadString(kStrExported), MessageKind::Information);
    return true;
}

bool ExportWorkbook(const CQ730Doc& document, const std::string& path) {
    std::string reason;
    if (!WriteWorkbook(path, ExportWorkbookOf(document.Groups()), &reason)) {
        ShowFileError(kStrFileNotWritten, path, reason);
        return false;
    }
    Ui().ShowMessage(LoadString(kStrExported), MessageKind::Information);
    return true;
}

bool ImportCsv(CQ730Doc& document, const std::string& path) {
    CCsvFile file;
    std::string reason;
    if (!file.OpenForReading(path, &reason)) {
        ShowFileError(kStrFileNotOpened, path, reason);
        return false;
    }
    std::vector<std::string> lines;
    file.ReadLines(lines);
    return ApplyAndCommit(
        document, [&lines](std::vector<ParamGroup>& groups) { return ApplyCsvLines(groups, lines); },
        kStrCsvImported);
}

bool ImportWorkbook(CQ730Doc& document, const std::string& path) {
    Workbook workbook;
    std::string detail;
    const WorkbookError error = ReadWorkbook(path, workbook, &detail);
    if (error == WorkbookError::OldFormat) {
        Ui().ShowMessage(LoadString(kStrOldWorkbookFormat), MessageKind::Error);
        return false;
    }
    if (error != WorkbookError::None) {
        Ui().ShowMessage(LoadString(kStrWorkbookUnreadable) + WorkbookErrorText(error, detail) + "\n" + path,
                         MessageKind::Error);
        return false;
    }
    return ApplyAndCommit(
        document, [&workbook](std::vector<ParamGroup>& groups) { return ApplyWorkbook(groups, workbook); },
        kStrWorkbookImported);
}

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

bool ImportFile(CQ730Doc& document, const std::string& path) {
    switch (ImportFormatOf(path)) {
        case ImportFormat::Workbook:
            return ImportWorkbook(document, path);
        case ImportFormat::OldWorkbook:
            Ui().ShowMessage(LoadString(kStrOldWorkbookFormat), MessageKind::Error);
            return false;
        case ImportFormat::Csv:
            return ImportCsv(document, path);
        case ImportFormat::Unknown:
            break;
    }
    return false;
}

}  // namespace q730
