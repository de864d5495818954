#include "r640/shell/exchange_list.h"

#include "r640/document/model_table.h"
#include "r640/document/r640_doc.h"
#include "r640/pages/import_checks.h"
#include "r640/shell/print_layout.h"
#include "shared/base/csv_file.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/base/utf8_text.h"
#include "shared/exchange/list_exchange.h"

namespace r640 {

namespace {

// In the order of ExchangeTexts' members.
constexpr ExchangeTexts kTexts{
    kStrListParameter, kStrListDefault,    kStrListSet,       kStrCsvModel,         kStrCsvDate,
    kStrCsvTime,       kStrCsvLineRefused, kStrDatabaseError, kStrSheetMissing,     kStrColumnMissing,
    kStrRowRefused,    kStrExtraRow,       kStrNotAWorkbook,  kStrWorkbookTooLarge, kStrOldWorkbookFormat,
    kStrFileNotOpened, kStrFileNotWritten, kStrExported,      kStrCellRefused,      kStrKeptValues};

ExchangeTable TableOf(const std::vector<ParamGroup>& groups) {
    ExchangeTable table;
    for (const ParamGroup& group : groups) {
        auto& rows = table.emplace_back();
        for (const ParamEntry& e : group.m_entries) rows.push_back({e.m_strText, e.m_strFactory, e.m_strSet});
    }
    return table;
}

void TakeValues(const ExchangeTable& table, std::vector<ParamGroup>& groups) {
    for (size_t g = 0; g < groups.size(); ++g) {
        auto& entries = groups[g].m_entries;
        for (size_t k = 0; k < entries.size(); ++k) {
            entries[k].m_strFactory = table[g][k].factory;
            entries[k].m_strSet = table[g][k].set;
        }
    }
}

// 10-00's parameter text holds a comma, so its exported line splits into
// three fields: the first comma becomes a blank again.
void RepairCommaLines(std::vector<std::string>& lines) {
    for (size_t n = 3; n < lines.size(); ++n) {
        std::vector<std::string> fields;
        CCsvFile::SplitLine(lines[n], fields);
        if (fields.size() == 2 || !lines[n].starts_with("10-00")) continue;
        lines[n][lines[n].find(',')] = ' ';
    }
}

// The document takes a table that went in whole: changed flags cleared,
// the project modified when a value (or, with `modelChanged`, the model)
// changed; an import that changed nothing leaves that as it was. The message
// names the values the import took back though they cannot be held.
void Commit(CR640Doc& document, std::vector<ParamGroup> groups, bool modelChanged,
            const ExchangeTable& table) {
    const bool changed = modelChanged || ExchangeValuesDiffer(TableOf(document.Groups()), TableOf(groups));
    document.Groups() = std::move(groups);
    document.m_paramChanged.fill(0);
    if (changed) document.SetModifiedFlag(true);
    Ui().ShowMessage(ImportedText(kStrImported, table, kTexts), MessageKind::Information);
}

// The pages' check of values, on the table of `document`'s model.
ExchangeCheck ValueCheckOf(const CR640Doc& document) {
    return ColumnCheck(
        [&document](const ExchangeValues& values) { return ProjectValueFaults(document, values); });
}

bool Refuse(const std::string& message) {
    Ui().ShowMessage(message, MessageKind::Error);
    return false;
}

}  // namespace

std::string SheetName(int groupIndex) {
    return "Group" + std::to_string(groupIndex);
}

Workbook ExportWorkbookOf(const std::vector<ParamGroup>& groups) {
    return ExchangeWorkbookOf(TableOf(groups), SheetName, kTexts);
}

std::vector<std::string> CsvLinesOf(const std::vector<ParamGroup>& groups, int modelCode,
                                    const std::tm& now) {
    std::string capacity;
    return ExchangeCsvLines(TableOf(groups), LookupModelName(modelCode, capacity), now, kTexts);
}

bool ExportCsv(const std::vector<ParamGroup>& groups, int modelCode, const std::tm& now,
               const std::string& path) {
    return WriteExchangeCsv(CsvLinesOf(groups, modelCode, now), path, kTexts);
}

bool ExportWorkbook(const std::vector<ParamGroup>& groups, const std::string& path) {
    return WriteExchangeWorkbook(ExportWorkbookOf(groups), path, kTexts);
}

bool ImportCsv(CR640Doc& document, const std::string& path) {
    std::vector<std::string> lines;
    if (!ReadExchangeCsv(path, lines, kTexts)) return false;
    if (lines.empty()) return Refuse(FormatExchangeText(kStrCsvLineRefused, {"1", ""}));
    // The model's rebuild happens on a copy of the project and its document.
    ProjectValues project = document.Project();
    CR640Doc scratch(project);
    scratch.m_bInitSetValues = document.m_bInitSetValues;
    // A model the list does not hold would keep the project's tables under
    // another model's name: the file is refused, the project stays as it was.
    // The model line is one field; a first line of several (the column
    // headings, a parameter's line) says that the model line is missing.
    if (lines[0].find(',') != std::string::npos) return Refuse(LoadString(kStrNoModelLine));
    const std::string model = ModelOfLine(lines[0]);
    int code = 0;
    std::string capacity;
    if (!LookupModelCode(model, code, capacity))
        return Refuse(FormatExchangeText(kStrUnknownModel, {QuotableLine(model, 60)}));
    if (!scratch.ChangeModel(lines[0])) return Refuse(scratch.LastError());
    RepairCommaLines(lines);
    ExchangeTable table = TableOf(scratch.Groups());
    if (auto refused = ApplyExchangeCsv(table, lines, kTexts, ValueCheckOf(scratch))) return Refuse(*refused);
    TakeValues(table, scratch.Groups());
    scratch.ApplyBaseDefaults();
    const bool modelChanged = document.Project().m_nModelCode != project.m_nModelCode ||
                              document.Project().m_strModel != project.m_strModel;
    document.Project().m_strModel = project.m_strModel;
    document.Project().m_nModelCode = project.m_nModelCode;
    document.m_initialRecords = scratch.m_initialRecords;
    Commit(document, std::move(scratch.Groups()), modelChanged, table);
    return true;
}

bool ImportWorkbook(CR640Doc& document, const std::string& path) {
    Workbook workbook;
    if (!ReadExchangeWorkbook(path, workbook, kTexts)) return false;
    ExchangeTable table = TableOf(document.Groups());
    if (auto refused = ApplyExchangeWorkbook(table, workbook, SheetName, kTexts, ValueCheckOf(document)))
        return Refuse(*refused);
    std::vector<ParamGroup> groups = document.Groups();
    TakeValues(table, groups);
    Commit(document, std::move(groups), false, table);
    return true;
}

bool ImportFile(CR640Doc& document, const std::string& path) {
    return ImportExchangeFile(
        path, [&] { return ImportWorkbook(document, path); }, [&] { return ImportCsv(document, path); },
        kTexts);
}

}  // namespace r640
