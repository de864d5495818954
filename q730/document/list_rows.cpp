/*
 * Turns row numbers of the parameter list into groups and entries and back, and gives the text and
 * state of each row. A row number has no meaning of its own: it follows from the shown group and
 * the collapsed flags, through RowsOfGroup, so it must be worked out again once either changes.
 * RowAt resolves a number to a ListRow, which the cell text, double-click and changed-row queries
 * then use. ParamListRows offers the same answers for one document and its shown group. Apart from
 * the rows, a fixed table tells which parameter numbers exist.
 */
#include "q730/document/list_rows.h"

#include "q730/document/q730_doc.h"

namespace q730 {

namespace {

// The header row of `groupIndex` and the rows before it, walking the groups in
// table order; -1 when the list does not show the group.
int HeaderRowOf(const std::vector<ParamGroup>& groups, int shownGroup, int groupIndex) {
    const int count = static_cast<int>(groups.size());
    if (groupIndex < 0 || groupIndex >= count) return -1;
    // With a single group shown, its header is row 0 and no other group has a row.
    if (shownGroup >= 0) return shownGroup == groupIndex ? 0 : -1;
    if (shownGroup != -1) return -1;
    int header = 0;
    // With three groups, the first open with 3 entries and the second collapsed, the third has its
    // header on row 4 + 1 = 5.
    for (int g = 0; g < groupIndex; ++g) header += RowsOfGroup(groups[static_cast<size_t>(g)]);
    return header;
}

// Row r of a group whose header is on row 0 of its own rows.
ListRow RowWithinGroup(const ParamGroup& group, int groupIndex, int r) {
    // Entry -1 marks the header; it is there even when the group is collapsed or empty.
    if (r == 0) return {groupIndex, -1};
    // The header takes row 0, so r equal to the entry count is still the last entry: with 3
    // entries, rows 1 to 3 give entries 0 to 2 and row 4 gives an empty ListRow.
    if (group.collapsed != 0 || r > static_cast<int>(group.entries.size())) return {};
    return {groupIndex, r - 1};
}

std::string Indented(int blanks, const std::string& text) {
    std::string cell(static_cast<size_t>(blanks), ' ');
    return cell.append(text);
}

// The parameter numbers NN of each group GG that exist on the drive, as ranges.
struct PresentRange {
    int group;
    int from;
    int to;
};

// Both ends of a range belong to it. A group up to 24 without a range here, such as 19, counts as
// wholly absent.
constexpr PresentRange kPresent[] = {
    {0, 0, 9},    {0, 12, 26},  {0, 28, 28},  {0, 32, 33},  {0, 41, 56},  {1, 0, 0},    {1, 2, 10},
    {1, 12, 15},  {2, 0, 1},    {2, 3, 7},    {2, 9, 13},   {2, 15, 19},  {2, 33, 34},  {3, 0, 5},
    {3, 8, 16},   {3, 19, 19},  {3, 27, 27},  {3, 31, 34},  {3, 37, 39},  {4, 0, 3},    {4, 5, 8},
    {4, 11, 13},  {4, 16, 20},  {5, 0, 1},    {5, 17, 48},  {6, 0, 47},   {7, 0, 2},    {7, 4, 9},
    {7, 13, 16},  {7, 18, 28},  {8, 0, 3},    {8, 5, 6},    {8, 8, 10},   {8, 13, 25},  {8, 27, 39},
    {9, 0, 4},    {9, 6, 10},   {10, 0, 7},   {10, 9, 14},  {10, 17, 20}, {10, 23, 38}, {11, 0, 12},
    {11, 18, 24}, {11, 29, 32}, {11, 41, 48}, {11, 51, 51}, {11, 54, 56}, {11, 58, 62}, {12, 0, 5},
    {12, 11, 29}, {12, 36, 39}, {12, 41, 41}, {12, 43, 43}, {12, 45, 64}, {12, 67, 76}, {13, 0, 1},
    {13, 3, 10},  {14, 0, 47},  {15, 0, 32},  {16, 0, 37},  {17, 0, 6},   {17, 8, 13},  {18, 0, 6},
    {20, 0, 4},   {20, 7, 18},  {20, 33, 35}, {21, 5, 8},   {22, 0, 7},   {22, 9, 11},  {22, 13, 17},
    {22, 21, 22}, {23, 0, 19},  {23, 23, 31}, {23, 41, 59}, {23, 66, 70}, {24, 0, 8},
};

}  // namespace

int RowsOfGroup(const ParamGroup& group) {
    return 1 + (group.collapsed != 0 ? 0 : static_cast<int>(group.entries.size()));
}

int ListRowCount(const std::vector<ParamGroup>& groups, int shownGroup) {
    if (shownGroup >= 0) {
        return shownGroup < static_cast<int>(groups.size())
                   ? RowsOfGroup(groups[static_cast<size_t>(shownGroup)])
                   : 0;
    }
    // Only -1 stands for all groups; RowAt and HeaderRowOf treat other negative values the same
    // way, as a list without rows.
    if (shownGroup != -1) return 0;
    int rows = 0;
    for (const ParamGroup& group : groups) rows += RowsOfGroup(group);
    return rows;
}

int GroupHeaderRow(const std::vector<ParamGroup>& groups, int shownGroup, int groupIndex) {
    return HeaderRowOf(groups, shownGroup, groupIndex);
}

ListRow RowAt(const std::vector<ParamGroup>& groups, int shownGroup, int row) {
    if (row < 0) return {};
    if (shownGroup >= 0) {
        if (shownGroup >= static_cast<int>(groups.size())) return {};
        return RowWithinGroup(groups[static_cast<size_t>(shownGroup)], shownGroup, row);
    }
    if (shownGroup != -1) return {};
    // `header` is the row of group g's header. With two open groups of 3 and 2 entries, row 5 lies
    // past the first group's 4 rows, so it becomes row 5 - 4 = 1 of the second group, its entry 0.
    int header = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        const int rows = RowsOfGroup(groups[g]);
        if (row < header + rows) return RowWithinGroup(groups[g], static_cast<int>(g), row - header);
        header += rows;
    }
    return {};
}

std::string CellText(const std::vector<ParamGroup>& groups, const ListRow& row, int column) {
    // Rows that are out of range, or were resolved before the table shrank, give an empty text
    // instead of an access outside the vectors.
    if (row.group < 0 || row.group >= static_cast<int>(groups.size())) return {};
    const ParamGroup& group = groups[static_cast<size_t>(row.group)];
    if (row.IsHeader()) return column == kCodeColumn ? Indented(2, group.name) : std::string();
    if (row.entry >= static_cast<int>(group.entries.size())) return {};
    const ParamEntry& entry = group.entries[static_cast<size_t>(row.entry)];
    switch (column) {
        case kCodeColumn:
            // The blanks set parameters two deeper than their group's header. The printout strips
            // them from this column and places the code itself, but prints the value columns with
            // theirs.
            return Indented(4, entry.code);
        case kFactoryColumn:
            return Indented(2, entry.factory);
        case kSetColumn:
            return Indented(2, entry.setValue);
        default:
            return {};
    }
}

namespace {

// Characters of a UTF-8 text: the bytes that start one.
size_t Utf8Length(const std::string& text) {
    size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are left out, so the two bytes C3 A9 count as
    // one character.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

}  // namespace

// Looks at the entries directly, so collapsed groups count too and headers do not. The indent is
// part of the result, the first of equally long texts wins, and a table without entries gives an
// empty text.
std::string LongestCellText(const std::vector<ParamGroup>& groups, int column) {
    std::string longest;
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t k = 0; k < groups[g].entries.size(); ++k) {
            std::string text = CellText(groups, {static_cast<int>(g), static_cast<int>(k)}, column);
            if (Utf8Length(text) > Utf8Length(longest)) longest = std::move(text);
        }
    }
    return longest;
}

std::optional<GroupPageTarget> DoubleClickTarget(const std::vector<ParamGroup>& groups, int shownGroup,
                                                 int row, int column) {
    // Row 0 is a header whichever group is shown, so it never leads to a parameter.
    if (column == kGlyphColumn || row <= 0) return std::nullopt;
    const ListRow at = RowAt(groups, shownGroup, row);
    if (!at.IsParameter()) return std::nullopt;
    return GroupPageTarget{at.group, at.entry};
}

bool IsRowChanged(const CQ730Doc& document, int shownGroup, int row) {
    const ListRow at = RowAt(document.Groups(), shownGroup, row);
    return at.IsParameter() && document.IsParamChanged(at.group, at.entry);
}

// The number is GG * 100 + NN: 1107 splits into group 11 and 7, which lies in the range 0 to 12,
// so the result is 1.
int IsParameterPresent(int number) {
    if (number < 0) return 0;
    const int group = number / 100;
    const int nn = number % 100;
    // The table ends at group 24; numbers of higher groups are reported as present without a
    // lookup.
    if (group > 24) return 1;
    for (const PresentRange& range : kPresent) {
        if (range.group == group && nn >= range.from && nn <= range.to) return 1;
    }
    return 0;
}

const std::vector<ParamGroup>& ParamListRows::Groups() const {
    return m_document->Groups();
}

ListRow ParamListRows::At(int row) const {
    return RowAt(Groups(), m_shownGroup, row);
}

int ParamListRows::RowCount() const {
    return ListRowCount(Groups(), m_shownGroup);
}

int ParamListRows::HeaderGroup(int row) const {
    const ListRow at = At(row);
    return at.IsHeader() ? at.group : -1;
}

// The range check lets a caller pass on the -1 that HeaderGroup returns for a parameter row; the
// answer is then false.
bool ParamListRows::IsGroupCollapsed(int group) const {
    return group >= 0 && group < static_cast<int>(Groups().size()) &&
           Groups()[static_cast<size_t>(group)].collapsed != 0;
}

std::string ParamListRows::CellText(int row, int column) const {
    // The qualification is needed: inside the class the bare name finds the member, which hides
    // the function of the namespace. The same holds for IsRowChanged below.
    return q730::CellText(Groups(), At(row), column);
}

bool ParamListRows::IsRowChanged(int row) const {
    return q730::IsRowChanged(*m_document, m_shownGroup, row);
}

}  // namespace q730
