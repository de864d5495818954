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
// The least room between the widest factory value and the set column.
constexpr int kColumnGap = 30;

std::string WithoutLeadingBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Where the two value columns print. Their places are fixed, but a value
// wider than what is left of the page at its column's place would run past
// the page's edge and be cut: the column then moves left, just enough for
// its widest value to end with the rule, and the factory column keeps a gap
// before it. Every page keeps the same places, and each column title stays
// over its column.
struct ValueColumns {
    int factory = 0;
    int set = 0;
};

ValueColumns FixedColumns(int W) {
    return {W * 7 / 10 + 150, W * 10 / 11 + 70};
}

ValueColumns PlaceValueColumns(const std::vector<ParamGroup>& groups, int shownGroup, const PrintArea& area,
                               const PrintFont& font, int W) {
    ValueColumns at = FixedColumns(W);
    if (!area.textWidth) return at;
    int factoryWidth = 0;
    int setWidth = 0;
    const int rows = ListRowCount(groups, shownGroup);
    for (int r = 0; r < rows; ++r) {
        const ListRow row = RowAt(groups, shownGroup, r);
        if (row.IsHeader()) continue;
        factoryWidth = std::max(factoryWidth, area.textWidth(CellText(groups, row, kFactoryColumn), font));
        setWidth = std::max(setWidth, area.textWidth(CellText(groups, row, kSetColumn), font));
    }
    at.set = std::min(at.set, W + 50 - setWidth);
    at.factory = std::min(at.factory, at.set - kColumnGap - factoryWidth);
    return at;
}

void AddPageHead(PrintPage& page, int W, const ValueColumns& at) {
    const ValueColumns fixed = FixedColumns(W);
    page.items.push_back(
        PrintText(W / 2 + 150, 80, LoadString(kStrPrintTitle), kTitleFont, PrintAlign::Centre));
    page.items.push_back(
        PrintText(300, 200, LoadString(kStrColumnParameter), kHeadingFont, PrintAlign::Centre));
    page.items.push_back(PrintText(W * 7 / 10 + at.factory - fixed.factory, 200,
                                   LoadString(kStrColumnFactory), kHeadingFont, PrintAlign::Centre));
    page.items.push_back(PrintText(W * 10 / 11 + 80 + at.set - fixed.set, 200, LoadString(kStrColumnSet),
                                   kHeadingFont, PrintAlign::Centre));
    page.items.push_back(PrintLine(50, 250, W + 50, 250, 2));
}

void AddRow(PrintPage& page, const std::vector<ParamGroup>& groups, const ListRow& row, int y,
            const ValueColumns& at) {
    const std::string code = WithoutLeadingBlanks(CellText(groups, row, kCodeColumn));
    if (row.IsHeader()) {
        page.items.push_back(PrintText(30, y, "[" + code + "]", kRowFont));
        return;
    }
    page.items.push_back(PrintText(50, y, code, kRowFont));
    page.items.push_back(PrintText(at.factory, y, CellText(groups, row, kFactoryColumn), kRowFont));
    page.items.push_back(PrintText(at.set, y, CellText(groups, row, kSetColumn), kRowFont));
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
    const ValueColumns at = PlaceValueColumns(groups, shownGroup, area, sheet.fonts[kRowFont], W);
    for (int first = 0; first < rows; first += lines) {
        PrintPage page;
        AddPageHead(page, W, at);
        for (int j = 0; j < lines && first + j < rows; ++j)
            AddRow(page, groups, RowAt(groups, shownGroup, first + j), kFirstRowY + kRowPitch * j, at);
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
