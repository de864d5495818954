/*
 * Lays the parameter list out as pages of positioned texts and lines. Rows are numbered through
 * the whole list, one heading plus one per entry for each group, and PrintPageCount alone decides
 * which page a row falls on. ListPrintout walks the groups once per page; AddGroupRows keeps the
 * rows of that page and places them with the spacing from FrameOf. Page 1 holds fewer rows because
 * the title block stands above them.
 */
#include "r640/shell/print_layout.h"

#include <algorithm>
#include <cstdio>

#include "shared/base/string_table.h"

namespace r640 {

namespace {

constexpr int kFirstPageRows = 30;
constexpr int kPageRows = 35;

// The layout values of a page: its first row, line height, heading block
// offset and the top of its first row.
struct PageFrame {
    int first;
    int L;
    int o;
    int t;
};

// The footer's first line, and the room a row's text keeps above it.
constexpr int kFooterTop = 200;
constexpr int kRowRoom = 40;

// The first row is 0, 30 and 65 on pages 1, 2 and 3. The 40 equals 2 * kPageRows - kFirstPageRows,
// so it has to change with either constant, or the rows no longer start at the top of their page.
PageFrame FrameOf(int page, int H) {
    PageFrame frame = page == 1 ? PageFrame{0, (H - 50) / 40, 400, 550}
                                : PageFrame{kPageRows * page - 40, (H - 50) / 42, 150, 300};
    // A short page (landscape) closes the rows up so that the last one stays
    // above the footer; a tall page keeps its spacing.
    const int rows = page == 1 ? kFirstPageRows : kPageRows;
    // The divisor is the number of gaps between the rows. On page 1 with H = 2100, (H - 50) / 40
    // gives 51, but (2100 - 200 - 40 - 550) / 29 gives 45, so the last row starts at 550 + 29 * 45
    // = 1855, above the footer at 1900. With H = 2970 the limit is 75 and the spacing stays 73.
    // The lower bound of 1 keeps the spacing positive on a very low page.
    frame.L = std::max(1, std::min(frame.L, (H - kFooterTop - kRowRoom - frame.t) / (rows - 1)));
    return frame;
}

void AddTitleBlock(PrintPage& page, const ProjectValues& project, int W) {
    page.items.push_back(PrintLine(0, 200, W, 200, 1));
    page.items.push_back(PrintText(W / 2, 120, project.m_strTitle, kPrintTitleFont, PrintAlign::Centre));
    page.items.push_back(
        PrintText(50, 280, LoadString(kStrPrintDepartment) + project.m_strDepartment, kPrintHeadingFont));
    page.items.push_back(
        PrintText(W / 5 * 3, 280, LoadString(kStrPrintName) + project.m_strName, kPrintHeadingFont));
}

void AddColumnHeadings(PrintPage& page, const PageFrame& frame, int W) {
    // The line moves with the row spacing, while the first row's top is fixed at frame.t: with L =
    // 45 on page 1 it lies at 445, above the first row at 550.
    const int line = frame.L + frame.o;
    page.items.push_back(PrintLine(0, line, W, line, 1));
    page.items.push_back(PrintText(50, line - 70, LoadString(kStrListParameter), kPrintHeadingFont));
    page.items.push_back(
        PrintText(W / 10 * 6 + 25, line - 70, LoadString(kStrListDefault), kPrintHeadingFont));
    page.items.push_back(PrintText(W / 20 * 16, line - 70, LoadString(kStrListSet), kPrintHeadingFont));
}

void AddFooter(PrintPage& page, const PrintStamp& stamp, int number, int W, int H) {
    page.items.push_back(PrintText(50, H - kFooterTop, stamp.date, kPrintHeadingFont));
    page.items.push_back(PrintText(50, H - 140, stamp.time, kPrintHeadingFont));
    page.items.push_back(PrintText(W - 500, H - 140, LoadString(kStrPrintPage), kPrintHeadingFont));
    page.items.push_back(PrintText(W - 200, H - 140, std::to_string(number), kPrintHeadingFont));
}

// The rows of a group that fall on the page; `row` is the group's heading row.
void AddGroupRows(PrintPage& page, const ParamGroup& group, int row, int number, const PageFrame& frame,
                  int W) {
    // k = -1 stands for the heading, so k and row advance together, also past the rows that belong
    // to other pages.
    for (int k = -1; k < static_cast<int>(group.m_entries.size()); ++k, ++row) {
        if (PrintPageOfRow(row) != number) continue;
        const int y = frame.L * (row - frame.first) + frame.t;
        if (k < 0) {
            page.items.push_back(PrintText(50, y, "[" + group.m_strName + "]", kPrintRowFont));
            continue;
        }
        const ParamEntry& entry = group.m_entries[static_cast<size_t>(k)];
        page.items.push_back(PrintText(100, y, PrintedText(entry.m_strText), kPrintRowFont));
        page.items.push_back(PrintText(W / 10 * 7, y, entry.m_strFactory, kPrintRowFont));
        page.items.push_back(PrintText(W / 20 * 17 + 20, y, entry.m_strSet, kPrintRowFont));
    }
}

}  // namespace

int PrintRowCount(const std::vector<ParamGroup>& groups) {
    int rows = 0;
    for (const ParamGroup& group : groups) rows += static_cast<int>(group.m_entries.size()) + 1;
    return rows;
}

int PrintPageCount(int rows) {
    if (rows <= kFirstPageRows) return 1;
    // Rounds up to whole pages: 31 to 65 rows give 2 pages, 66 give 3. An empty list still gets
    // one page.
    return 1 + (rows - kFirstPageRows + kPageRows - 1) / kPageRows;
}

int PrintPageOfRow(int row) {
    // A row lies on the last page of a list that ends with it: row 29 gives page 1, row 30 gives
    // page 2.
    return PrintPageCount(row + 1);
}

PrintStamp PrintStampOf(const std::tm& now) {
    char day[32];
    char time[32];
    std::snprintf(day, sizeof day, "%02d-%02d", now.tm_mon + 1, now.tm_mday);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    return {FormatString(kStrPrintDate, now.tm_year + 1900) + day, LoadString(kStrPrintTime) + time};
}

std::string PrintedText(const std::string& text) {
    constexpr size_t kCutAt = 73;
    constexpr size_t kCut = 7;
    std::string printed = text;
    // erase stops at the end of the text, so fewer than 7 remaining bytes are no error. Both
    // numbers count bytes, not characters.
    if (printed.starts_with("10-15") && printed.size() > kCutAt) printed.erase(kCutAt, kCut);
    return printed;
}

PrintSheet ListPrintout(const std::vector<ParamGroup>& groups, const ProjectValues& project,
                        const PrintStamp& stamp, PrintArea area) {
    PrintSheet sheet;
    sheet.unitsPerInch = 254;
    sheet.fonts = {{48, 700, false}, {36, 500, false}, {30, 400, false}};
    const int W = area.width;
    const int H = area.height;
    const int pages = PrintPageCount(PrintRowCount(groups));
    for (int number = 1; number <= pages; ++number) {
        PrintPage& page = sheet.pages.emplace_back();
        const PageFrame frame = FrameOf(number, H);
        if (number == 1) AddTitleBlock(page, project, W);
        int row = 0;
        for (size_t g = 0; g < groups.size() && g < kGroupCount; ++g) {
            AddGroupRows(page, groups[g], row, number, frame, W);
            // AddGroupRows advances only its own copy of row, so the count moves on here, also for
            // groups that put nothing on this page.
            row += static_cast<int>(groups[g].m_entries.size()) + 1;
        }
        AddColumnHeadings(page, frame, W);
        AddFooter(page, stamp, number, W, H);
    }
    return sheet;
}

}  // namespace r640
