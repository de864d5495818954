// Export and import of the R640 parameter list: a CSV file (model line,
// column titles, date and time, then "parameter text,set value" per entry) or
// a workbook with the sheets Group0 to Group13. Imports go to a copy of the
// project and are committed whole: a refused line or row, or a value the
// project cannot hold (as the group pages check it for the project's model),
// leaves the project as it was; a committed one that changed a value marks it
// modified, one that changed nothing leaves the modified state as it was.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "r640/document/param_types.h"
#include "shared/workbook/workbook.h"

namespace r640 {

class CR640Doc;

inline constexpr int kStrCsvModel = 61454;        // "Model:"
inline constexpr int kStrDatabaseError = 61559;   // "DataBase error:"
inline constexpr int kStrImported = 61560;        // "Import success."
inline constexpr int kStrExported = 61561;        // "Export success."
inline constexpr int kStrFileNotOpened = 61563;   // "Opening the file is fail."
inline constexpr int kStrExportFilter = 61565;    // "Export File(%s)|%s||"
inline constexpr int kStrCsvLineRefused = 61569;  // "Line %d(%s) of the import ffile is error."
inline constexpr int kStrSheetMissing = 64400;    // the workbook has no sheet of a group
inline constexpr int kStrColumnMissing = 64401;   // a sheet lacks a column
inline constexpr int kStrRowRefused = 64402;      // a row names another parameter
inline constexpr int kStrExtraRow = 64403;        // a row past the group's entries
inline constexpr int kStrNotAWorkbook = 64404;
inline constexpr int kStrWorkbookTooLarge = 64405;
inline constexpr int kStrOldWorkbookFormat = 64406;  // .xls cannot be read
inline constexpr int kStrFileNotWritten = 64407;
inline constexpr int kStrImportFilter = 64408;  // the open dialog's filter
inline constexpr int kStrCsvDate = 64409;       // labels of the CSV file's date and time
inline constexpr int kStrCsvTime = 64410;
inline constexpr int kStrCellRefused = 64412;   // a value the project cannot hold
inline constexpr int kStrKeptValues = 64425;    // before values taken back that it cannot hold
inline constexpr int kStrReplaceFile = 64426;   // an export would replace another file
inline constexpr int kStrUnknownModel = 64470;  // "%s": the model line names no model of the list
inline constexpr int kStrNoModelLine = 64471;   // the first line is no model line

// "Group" and the group index: Group0 to Group13.
std::string SheetName(int groupIndex);

Workbook ExportWorkbookOf(const std::vector<ParamGroup>& groups);
// The CSV lines; the model line names the model of the model code.
std::vector<std::string> CsvLinesOf(const std::vector<ParamGroup>& groups, int modelCode, const std::tm& now);

// The commands' work once the file is chosen; each shows its outcome.
bool ExportCsv(const std::vector<ParamGroup>& groups, int modelCode, const std::tm& now,
               const std::string& path);
bool ExportWorkbook(const std::vector<ParamGroup>& groups, const std::string& path);
// The first line names the model: the table is rebuilt for it, the set values
// of the lines from the fourth on go in by position, each line's code checked,
// then the base-frequency factory settings apply.
bool ImportCsv(CR640Doc& document, const std::string& path);
// Factory settings and set values by position, each row's code checked.
bool ImportWorkbook(CR640Doc& document, const std::string& path);
// By the extension: .xlsx, .csv; .xls gets its message; others do nothing.
bool ImportFile(CR640Doc& document, const std::string& path);

}  // namespace r640
