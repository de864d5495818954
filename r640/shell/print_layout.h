// The printout of the R640 parameter list: every group with all its entries,
// whatever the list on screen shows. Page 1 holds the title block and 30
// rows, every further page 35; each page has the column heading block and a
// footer with the date, the time and the page number. Positions are in
// 0.1 mm from the top-left corner of the printable area, y downwards.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "r640/document/param_types.h"
#include "r640/document/project_values.h"
#include "shared/base/print_sheet.h"

namespace r640 {

inline constexpr int kStrPrintTitleTooLong = 61524;  // "Title or name can't be more than 20 bytes!"
inline constexpr int kStrPrintDepartment = 61525;    // "Department:"
inline constexpr int kStrPrintName = 61526;          // "Name:"
inline constexpr int kStrPrintDate = 61527;          // takes the year
inline constexpr int kStrPrintTime = 61528;          // "Time:"
inline constexpr int kStrNoPrinter = 61529;          // "Please install printer before printing!"
inline constexpr int kStrPrintPage = 61530;          // "Page:"
inline constexpr int kStrListParameter = 61542;      // "Parameter Name"
inline constexpr int kStrListDefault = 61447;        // "Default"
inline constexpr int kStrListSet = 61448;            // "Set Value"

enum PrintFontIndex { kPrintTitleFont, kPrintHeadingFont, kPrintRowFont };

// The rows of the all-groups list: a heading row per group and its entries.
int PrintRowCount(const std::vector<ParamGroup>& groups);
// 1 below 31 rows, then one more page per 35 rows or part of them.
int PrintPageCount(int rows);
// The page (from 1) that holds a print row.
int PrintPageOfRow(int row);

// The footer's date and time lines, made once per print job.
struct PrintStamp {
    std::string date;
    std::string time;
};
PrintStamp PrintStampOf(const std::tm& now);

// A parameter text as printed: 10-15 loses the 7 characters from position 73
// (as many of them as the text has).
std::string PrintedText(const std::string& text);

// The whole printout on a printable area of W x H (0.1 mm), titled with the
// project's title, department and name.
PrintSheet ListPrintout(const std::vector<ParamGroup>& groups, const ProjectValues& project,
                        const PrintStamp& stamp, PrintArea area);

}  // namespace r640
