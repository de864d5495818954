// Numbers of the texts of the parameter list, its comparison, printing and
// exchange with workbooks and CSV files (resource bundle strings).
#pragma once

#include "shared/base/param_compare.h"

namespace q730 {

// Fold glyphs of a collapsed and an expanded group.
inline constexpr int kStrGlyphCollapsed = 61626;
inline constexpr int kStrGlyphExpanded = 61627;
// Column titles: code and name, factory value, set value.
inline constexpr int kStrColumnParameter = 61644;
inline constexpr int kStrColumnFactory = 61645;
inline constexpr int kStrColumnSet = 61646;
// Comparison list: code, edited value, read value.
inline constexpr int kStrColumnCode = 61681;
inline constexpr int kStrColumnEdited = 61682;
inline constexpr int kStrColumnRead = 61683;
// Printouts: the title and the page line ("%d").
inline constexpr int kStrPrintTitle = 61777;
inline constexpr int kStrPageLine = 61778;
// Saving the comparison: default name, filter ("%s" twice), failure.
inline constexpr int kStrCompareSaveName = 61918;
inline constexpr int kStrCompareSaveFilter = 61919;
inline constexpr int kStrFileNotWritten = 61630;

// Exchange: default export name, save filter ("%s" twice), import filter
// (five "%s"), the CSV header lines, messages.
inline constexpr int kStrExportName = 61650;
inline constexpr int kStrListSaveFilter = 61746;
inline constexpr int kStrImportFilter = 62046;
inline constexpr int kStrCsvModel = 61747;
inline constexpr int kStrCsvDate = 61550;
inline constexpr int kStrCsvTime = 61748;
inline constexpr int kStrWorkbookImported = 61740;
inline constexpr int kStrWorkbookUnreadable = 61741;
inline constexpr int kStrExported = 61745;
inline constexpr int kStrFileNotOpened = 61749;
inline constexpr int kStrCsvLineRefused = 61751;
inline constexpr int kStrCsvImported = 61752;
inline constexpr int kStrOldWorkbookFormat = 62410;
inline constexpr int kStrNotAWorkbook = 62411;
inline constexpr int kStrSheetMissing = 62412;
inline constexpr int kStrColumnMissing = 62413;
inline constexpr int kStrWorkbookRowRefused = 62414;
inline constexpr int kStrWorkbookTooLarge = 62415;
inline constexpr int kStrWorkbookExtraRow = 62416;
inline constexpr int kStrWorkbookCellRefused = 62417;
// Before the values an import took back as the project held them, outside their range.
inline constexpr int kStrKeptValues = 62430;
// An export whose name took the format's extension would replace another file (its path).
inline constexpr int kStrReplaceFile = 62431;

// Printing: no printer, a command that could not start.
inline constexpr int kStrNoPrinter = 62043;
inline constexpr int kStrCommandFailed = 61705;

// The comparison's texts.
inline constexpr CompareStrings kCompareStrings = {
    kStrColumnCode,      kStrColumnParameter,   kStrColumnFactory,  kStrColumnEdited,
    kStrColumnSet,       kStrColumnRead,        kStrPrintTitle,     kStrPageLine,
    kStrCompareSaveName, kStrCompareSaveFilter, kStrFileNotWritten,
};

}  // namespace q730
