// The rows of the parameter list: one header row per group and, below it, one
// row per parameter unless the group is collapsed. Every mapping between list
// rows and (group, entry) goes through here: the list control's painting, the
// double click, printing and the modified-flag question of a row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "q730/document/param_types.h"
#include "shared/base/param_list_model.h"

namespace q730 {

class CQ730Doc;

// Columns of the parameter list: the fold glyphs, the code and name, the
// factory value and the set value.
enum ListColumn { kGlyphColumn = 0, kCodeColumn = 1, kFactoryColumn = 2, kSetColumn = 3 };
inline constexpr int kListColumnCount = 4;

// What a row shows: a group's header row (entry -1) or one of its entries;
// group -1 for a row past the list.
struct ListRow {
    int group = -1;
    int entry = -1;

    bool IsHeader() const { return group >= 0 && entry < 0; }
    bool IsParameter() const { return group >= 0 && entry >= 0; }
    bool operator==(const ListRow&) const = default;
};

// Rows of a group when every group is listed: its header, then its entries unless collapsed.
int RowsOfGroup(const ParamGroup& group);

// The layout rule. `shownGroup` -1 lists every group in table order; a group
// table index lists that group alone, row 0 its header. Any other value lists nothing.
int ListRowCount(const std::vector<ParamGroup>& groups, int shownGroup);
// The header row of a group, or -1 when the list does not show the group.
int GroupHeaderRow(const std::vector<ParamGroup>& groups, int shownGroup, int groupIndex);
ListRow RowAt(const std::vector<ParamGroup>& groups, int shownGroup, int row);

// The text of a cell: a header row shows two blanks and the group's name in
// column 1; a parameter row four blanks and the code text in column 1, two
// blanks and the factory value in column 2, two blanks and the set value in
// column 3. Everything else is empty.
std::string CellText(const std::vector<ParamGroup>& groups, const ListRow& row, int column);

// The longest text, in characters, of a column's cells over every parameter
// of every group (folded or not).
std::string LongestCellText(const std::vector<ParamGroup>& groups, int column);

// Where a double click opens the group parameter dialog: the group table
// index and the entry position within the group.
struct GroupPageTarget {
    int group = 0;
    int startRow = 0;
    bool operator==(const GroupPageTarget&) const = default;
};
// Nothing for column 0 (the fold glyphs), a header row or a row past the list.
std::optional<GroupPageTarget> DoubleClickTarget(const std::vector<ParamGroup>& groups, int shownGroup,
                                                 int row, int column);

// The modified flag of the parameter on a row; false for header rows and rows past the list.
bool IsRowChanged(const CQ730Doc& document, int shownGroup, int row);

// Whether parameter GG-NN (the number GG x 100 + NN) exists on the Q730 drive:
// a fixed table, whatever the model, firmware or definition file. Every number
// of a group above 24 counts as present.
int IsParameterPresent(int number);

// The project's rows as the list control reads them.
class ParamListRows : public ParamListModel {
public:
    explicit ParamListRows(const CQ730Doc& document) : m_document(&document) {}

    // The group the list shows alone, or -1 for every group.
    void SetShownGroup(int shownGroup) { m_shownGroup = shownGroup; }
    int ShownGroup() const { return m_shownGroup; }
    const CQ730Doc& Document() const { return *m_document; }
    ListRow At(int row) const;

    int RowCount() const override;
    int HeaderGroup(int row) const override;
    bool IsGroupCollapsed(int group) const override;
    std::string CellText(int row, int column) const override;
    bool IsRowChanged(int row) const override;

private:
    const std::vector<ParamGroup>& Groups() const;

    const CQ730Doc* m_document;
    int m_shownGroup = -1;
};

}  // namespace q730
