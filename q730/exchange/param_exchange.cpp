/*
 * Moves parameter values between the project's groups and the shared workbook and CSV exchange
 * code. TableOf copies the groups into a plain ExchangeTable, the shared functions read or change
 * that table, and TakeValues copies the values back by position. The file imports read the whole
 * file first, then go through ApplyAndCommit, which touches the project only after the import was
 * accepted. ApplyWorkbook and ApplyCsvLines work on bare groups, without messages or flags.
 */
#include "q730/exchange/param_exchange.h"

#include "q730/document/list_strings.h"
#include "q730/document/q730_doc.h"
#include "q730/pages/import_checks.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace q730 {

namespace {

// In the order of ExchangeTexts' members.
constexpr ExchangeTexts kTexts{
    kStrColumnParameter, kStrColumnFactory,    kStrColumnSet,           kStrCsvModel,
    kStrCsvDate,         kStrCsvTime,          kStrCsvLineRefused,      kStrWorkbookUnreadable,
    kStrSheetMissing,    kStrColumnMissing,    kStrWorkbookRowRefused,  kStrWorkbookExtraRow,
    kStrNotAWorkbook,    kStrWorkbookTooLarge, kStrOldWorkbookFormat,   kStrFileNotOpened,
    kStrFileNotWritten,  kStrExported,         kStrWorkbookCellRefused, kStrKeptValues};

// Groups and entries keep their order, since TakeValues later matches them by index and not by
// code.
ExchangeTable TableOf(const std::vector<ParamGroup>& groups) {
    ExchangeTable table;
    for (const ParamGroup& group : groups) {
        std::vector<ExchangeRow>& rows = table.emplace_back();
        for (const ParamEntry& entry : group.entries)
            rows.push_back({entry.code, entry.factory, entry.setValue});
    }
    return table;
}

// The table must have the shape TableOf gave it for these same groups: its indexes are not
// checked. Codes are not copied back, so an import cannot rename an entry.
void TakeValues(const ExchangeTable& table, std::vector<ParamGroup>& groups) {
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t k = 0; k < groups[g].entries.size(); ++k) {
            groups[g].entries[k].factory = table[g][k].factory;
            groups[g].entries[k].setValue = table[g][k].set;
        }
    }
}

// Applies an import to a copy of the project's table; only when all of it
// went in does the copy replace the table (flags cleared, the project
// modified when a value changed). A refusal is shown and changes nothing.
template <class Apply>
bool ApplyAndCommit(CQ730Doc& document, Apply apply, int doneText) {
    ExchangeTable table = TableOf(document.Groups());
    if (auto refused = apply(table)) {
        Ui().ShowMessage(*refused, MessageKind::Error);
        return false;
    }
    // The comparison has to come before TakeValues; afterwards both sides would be equal and no
    // change would be seen.
    const bool changed = ExchangeValuesDiffer(TableOf(document.Groups()), table);
    TakeValues(table, document.Groups());
    document.ClearModifiedFlags();
    // Set only, never cleared, so a project that already had unsaved changes stays modified after
    // an import that changed nothing.
    if (changed) document.SetModifiedFlag(true);
    Ui().ShowMessage(ImportedText(doneText, table, kTexts), MessageKind::Information);
    return true;
}

}  // namespace

// Group number 19 does not exist, so indexes above 18 are one behind the number: 18 gives Group18,
// 19 gives Group20 and 23 gives Group24.
std::string SheetName(int groupIndex) {
    return "Group" + std::to_string(groupIndex <= 18 ? groupIndex : groupIndex + 1);
}

Workbook ExportWorkbookOf(const std::vector<ParamGroup>& groups) {
    return ExchangeWorkbookOf(TableOf(groups), SheetName, kTexts);
}

std::vector<std::string> CsvLinesOf(const std::vector<ParamGroup>& groups, const std::string& modelName,
                                    const std::tm& now) {
    return ExchangeCsvLines(TableOf(groups), modelName, now, kTexts);
}

// The check holds references to the document and the drive state, so it must not outlive either of
// them.
ExchangeCheck ValueCheckOf(const CQ730Doc& document, const DriveState& state) {
    return ColumnCheck([&document, &state](const ExchangeValues& values) {
        return ProjectValueFaults(document, values, state);
    });
}

std::optional<std::string> ApplyWorkbook(std::vector<ParamGroup>& groups, const Workbook& workbook,
                                         const ExchangeCheck& check) {
    ExchangeTable table = TableOf(groups);
    auto refused = ApplyExchangeWorkbook(table, workbook, SheetName, kTexts, check);
    // The table is copied back after a refusal too, so what the groups then hold depends on how
    // ApplyExchangeWorkbook left it; ApplyAndCommit returns before this step instead.
    TakeValues(table, groups);
    return refused;
}

std::optional<std::string> ApplyCsvLines(std::vector<ParamGroup>& groups,
                                         const std::vector<std::string>& lines, const ExchangeCheck& check) {
    ExchangeTable table = TableOf(groups);
    auto refused = ApplyExchangeCsv(table, lines, kTexts, check);
    TakeValues(table, groups);
    return refused;
}

bool ExportCsv(const CQ730Doc& document, const std::string& modelName, const std::tm& now,
               const std::string& path) {
    return WriteExchangeCsv(CsvLinesOf(document.Groups(), modelName, now), path, kTexts);
}

bool ExportWorkbook(const CQ730Doc& document, const std::string& path) {
    return WriteExchangeWorkbook(ExportWorkbookOf(document.Groups()), path, kTexts);
}

bool ImportCsv(CQ730Doc& document, const std::string& path, const DriveState& state) {
    std::vector<std::string> lines;
    if (!ReadExchangeCsv(path, lines, kTexts)) return false;
    const ExchangeCheck check = ValueCheckOf(document, state);
    // While the lines are applied, the check still sees the project's old values, because the new
    // ones are in the separate table until ApplyAndCommit takes them over.
    return ApplyAndCommit(
        document, [&](ExchangeTable& table) { return ApplyExchangeCsv(table, lines, kTexts, check); },
        kStrCsvImported);
}

bool ImportWorkbook(CQ730Doc& document, const std::string& path, const DriveState& state) {
    Workbook workbook;
    if (!ReadExchangeWorkbook(path, workbook, kTexts)) return false;
    const ExchangeCheck check = ValueCheckOf(document, state);
    return ApplyAndCommit(
        document,
        [&](ExchangeTable& table) {
            return ApplyExchangeWorkbook(table, workbook, SheetName, kTexts, check);
        },
        kStrWorkbookImported);
}

// Both imports are passed as callbacks, so the project is not touched unless ImportExchangeFile
// runs one of them.
bool ImportFile(CQ730Doc& document, const std::string& path, const DriveState& state) {
    return ImportExchangeFile(
        path, [&] { return ImportWorkbook(document, path, state); },
        [&] { return ImportCsv(document, path, state); }, kTexts);
}

}  // namespace q730
