#include "q730/document/list_print.h"

#include <algorithm>

#include "q730/document/list_rows.h"
#include "q730/document/list_strings.h"
#include "shared/base/string_table.h"

namespace q730 {

namespace {

enum ListFont { kTitleFont, kHeadingFont, kRowFont };

constexpr int kMaxLinesPerPage = 49;
constexpr int kFirstRowY = 300;
constexpr int kRowPitch = 50;
// The page line starts this far below the place of the row after the last
// one a page holds, and needs this much room for itself.
constexpr int kPageLineGap = 10;
constexpr int kPageLineRoom = 30;

std::string WithoutLeadingBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

void AddPageHead(PrintPage& page, int W) {
    page.items.push_back(
        PrintText(W / 2 + 150, 80, LoadString(kStrPrintTitle), kTitleFont, PrintAlign::Centre));
    page.items.push_back(
        PrintText(300, 200, LoadString(kStrColumnParameter), kHeadingFont, PrintAlign::Centre));
    page.items.push_back(
        PrintText(W * 7 / 10, 200, LoadString(kStrColumnFactory), kHeadingFont, PrintAlign::Centre));
    page.items.push_back(
        PrintText(W * 10 / 11 + 80, 200, LoadString(kStrColumnSet), kHeadingFont, PrintAlign::Centre));
    page.items.push_back(PrintLine(50, 250, W + 50, 250, 2));
}

void AddRow(PrintPage& page, const std::vector<ParamGroup>& groups, const ListRow& row, int y, int W) {
    const std::string code = WithoutLeadingBlanks(CellText(groups, row, kCodeColumn));
    if (row.IsHeader()) {
        page.items.push_back(PrintText(30, y, "[" + code + "]", kRowFont));
        return;
    }
    page.items.push_back(PrintText(50, y, code, kRowFont));
    page.items.push_back(PrintText(W * 7 / 10 + 150, y, CellText(groups, row, kFactoryColumn), kRowFont));
    page.items.push_back(PrintText(W * 10 / 11 + 70, y, CellText(groups, row, kSetColumn), kRowFont));
}

// The source of a comparison: the project's table.
class GroupsSource : public CompareSource {
public:
    explicit GroupsSource(const std::vector<ParamGroup>& groups) : m_groups(groups) {}
    size_t GroupCount() const override { return m_groups.size(); }
    std::string_view GroupName(size_t group) const override { return m_groups[group].name; }
    size_t EntryCount(size_t group) const override { return m_groups[group].entries.size(); }
    ComparedValues Entry(size_t group, size_t entry) const override {
        const ParamEntry& e = m_groups[group].entries[entry];
        return {e.code, e.factory, e.setValue, e.readValue};
    }

private:
    const std::vector<ParamGroup>& m_groups;
};

}  // namespace

int ListLinesPerPage(int printableHeight) {
    const int fit = (printableHeight - kFirstRowY - kPageLineGap - kPageLineRoom) / kRowPitch;
    return std::clamp(fit, 1, kMaxLinesPerPage);
}

PrintSheet ListPrintout(const std::vector<ParamGroup>& groups, int shownGroup, PrintArea area) {
    PrintSheet sheet;
    sheet.unitsPerInch = 254;
    sheet.fonts = {{50, 700, true}, {35, 900, true}, {30, 400, true}};
    const int W = area.width - 100;
    const int lines = ListLinesPerPage(area.height);
    const int rows = ListRowCount(groups, shownGroup);
    const int pageLineY = kFirstRowY + kRowPitch * lines + kPageLineGap;
    for (int first = 0; first < rows; first += lines) {
        PrintPage page;
        AddPageHead(page, W);
        for (int j = 0; j < lines && first + j < rows; ++j)
            AddRow(page, groups, RowAt(groups, shownGroup, first + j), kFirstRowY + kRowPitch * j, W);
        const int number = static_cast<int>(sheet.pages.size()) + 1;
        page.items.push_back(
            PrintText(W * 6 / 7 + 150, pageLineY, FormatString(kStrPageLine, number), kRowFont));
        sheet.pages.push_back(std::move(page));
    }
    return sheet;
}

DifferenceList CompareDocument(const std::vector<ParamGroup>& groups, CompareKind kind) {
    return BuildDifferences(GroupsSource(groups), kind);
}

}  // namespace q730
