/*
 * Maps list row numbers to groups and entries and back, reading the document on each call and
 * caching nothing. Each group takes one heading row plus one row per entry, and the row walks here
 * must all keep to that count. A shown group of 0 or more reduces the list to that group, with its
 * heading at row 0. CellText asks PlaceOf first and HeaderGroup only for the rows that hold no
 * parameter.
 */
#include "r640/shell/list_rows.h"

namespace r640 {

namespace {

int EntryCount(const ParamGroup& group) {
    return static_cast<int>(group.m_entries.size());
}

}  // namespace

int R640ListRows::RowCount() const {
    const auto& groups = m_doc->Groups();
    if (m_shown >= 0) {
        return m_shown < static_cast<int>(groups.size())
                   ? EntryCount(groups[static_cast<size_t>(m_shown)]) + 1
                   : 0;
    }
    int rows = 0;
    for (const ParamGroup& group : groups) rows += EntryCount(group) + 1;
    return rows;
}

int R640ListRows::HeadingRow(int group) const {
    const auto& groups = m_doc->Groups();
    if (group < 0 || group >= static_cast<int>(groups.size())) return -1;
    if (m_shown >= 0) return m_shown == group ? 0 : -1;
    int row = 0;
    for (int g = 0; g < group; ++g) row += EntryCount(groups[static_cast<size_t>(g)]) + 1;
    return row;
}

std::optional<R640ListRows::Place> R640ListRows::PlaceOf(int row) const {
    const auto& groups = m_doc->Groups();
    if (row < 0) return std::nullopt;
    if (m_shown >= 0) {
        if (m_shown >= static_cast<int>(groups.size()) || row == 0 ||
            row > EntryCount(groups[static_cast<size_t>(m_shown)]))
            return std::nullopt;
        return Place{m_shown, row - 1};
    }
    // With groups of 3 and 2 entries the headings sit at rows 0 and 4. Row 5 is past 0 + 3, so
    // heading moves on to 4 and the result is group 1, entry 5 - 4 - 1 = 0.
    int heading = 0;
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        const int n = EntryCount(groups[static_cast<size_t>(g)]);
        if (row == heading) return std::nullopt;
        if (row <= heading + n) return Place{g, row - heading - 1};
        heading += n + 1;
    }
    return std::nullopt;
}

int R640ListRows::HeaderGroup(int row) const {
    // PlaceOf gives nothing both for a heading and for a row past the end; the RowCount test tells
    // the two apart. A parameter row gives -1.
    if (row < 0 || row >= RowCount() || PlaceOf(row)) return -1;
    if (m_shown >= 0) return m_shown;
    const auto& groups = m_doc->Groups();
    int heading = 0;
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        if (row == heading) return g;
        heading += EntryCount(groups[static_cast<size_t>(g)]) + 1;
    }
    return -1;
}

std::string R640ListRows::CellText(int row, int column) const {
    if (column == 0) return {};
    if (const auto place = PlaceOf(row)) {
        const ParamEntry& entry =
            m_doc->Groups()[static_cast<size_t>(place->group)].m_entries[static_cast<size_t>(place->entry)];
        switch (column) {
            case 1:
                return "    " + entry.m_strText;
            case 2:
                return "  " + entry.m_strFactory;
            case 3:
                return "  " + entry.m_strSet;
            default:
                return {};
        }
    }
    const int group = HeaderGroup(row);
    if (group < 0 || column != 1) return {};
    return "  " + m_doc->Groups()[static_cast<size_t>(group)].m_strName;
}

bool R640ListRows::IsRowChanged(int row) const {
    return m_doc->IsParamChanged(row, m_shown) != 0;
}

}  // namespace r640
