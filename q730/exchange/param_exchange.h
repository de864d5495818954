// Export and import of the project's parameter list: a workbook (.xlsx) with
// one sheet per group, or a CSV file with one line per parameter. Export
// writes every parameter of every group; import changes values of existing
// parameters only, all or nothing: a refused line or row, or a value the
// project cannot hold (as the group pages check it), leaves the project as it was.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "q730/document/param_types.h"
#include "shared/exchange/list_exchange.h"
#include "shared/workbook/workbook.h"

namespace q730 {

class CQ730Doc;
struct DriveState;

// The sheet of a group table index: "Group" and the group number (Group0 to
// Group18, Group20 to Group24).
std::string SheetName(int groupIndex);

// Column names in a sheet's first row; the second row holds the column titles.
inline constexpr const char* kCodeColumnName = kExchangeCodeColumn;
inline constexpr const char* kFactoryColumnName = kExchangeFactoryColumn;
inline constexpr const char* kSetColumnName = kExchangeSetColumn;

// The workbook of a table: per group a sheet with the column names, the titles
// and, from the third row, each entry's code text, factory and set value.
Workbook ExportWorkbookOf(const std::vector<ParamGroup>& groups);
// The CSV lines: the model line, the column titles, the date and time of the
// export, then "code text,set value" for every entry of every group.
std::vector<std::string> CsvLinesOf(const std::vector<ParamGroup>& groups, const std::string& modelName,
                                    const std::tm& now);

// The check of values of an import into the project: the group pages' checks
// for the project's model, with the drive facts of `state`.
ExchangeCheck ValueCheckOf(const CQ730Doc& document, const DriveState& state);

// Values of a workbook, or set values of CSV lines from the fourth line on,
// into a table as the imports take them: the first refusal, as the message to
// show; nothing when all went in.
std::optional<std::string> ApplyWorkbook(std::vector<ParamGroup>& groups, const Workbook& workbook,
                                         const ExchangeCheck& check);
std::optional<std::string> ApplyCsvLines(std::vector<ParamGroup>& groups,
                                         const std::vector<std::string>& lines, const ExchangeCheck& check);

// The commands' work once the file is chosen; each shows its outcome. A
// committed import clears the modified flags and marks the project modified
// when it changed a value; one that changed nothing leaves that as it was.
// Values the file gives as the project holds them are taken back even when
// they cannot be held (a read from a drive of another model brings such
// values), and named once in the closing message; a value the file changes
// must pass the check.
// `state`: the drive facts the pages check the values with.
bool ExportCsv(const CQ730Doc& document, const std::string& modelName, const std::tm& now,
               const std::string& path);
bool ExportWorkbook(const CQ730Doc& document, const std::string& path);
bool ImportCsv(CQ730Doc& document, const std::string& path, const DriveState& state);
bool ImportWorkbook(CQ730Doc& document, const std::string& path, const DriveState& state);

// Runs the import of that format; an .xls file gets its message, an unknown
// extension does nothing. False when nothing was imported.
bool ImportFile(CQ730Doc& document, const std::string& path, const DriveState& state);

}  // namespace q730
