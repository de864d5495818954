// What the parameter list control shows, as the control asks for it while it
// paints: rows of group headers and parameters, and the texts of their cells.
// Each program's document answers for its own table, so the control reads the
// project's current texts and holds no copy of them.
#pragma once

#include <string>
#include <vector>

class ParamListModel {
public:
    virtual ~ParamListModel() = default;

    virtual int RowCount() const = 0;
    // The group table index whose header row this is; -1 for a parameter row
    // and for a row past the list.
    virtual int HeaderGroup(int row) const = 0;
    // The group shows its header row only.
    virtual bool IsGroupCollapsed(int group) const = 0;
    // The text of a cell; empty for a row or column past the list.
    virtual std::string CellText(int row, int column) const = 0;
    // The parameter on the row was edited and not yet written or read.
    virtual bool IsRowChanged(int row) const = 0;
};

// What a screen reader reads of a row of cells: each cell's text without the
// blanks around it, empty cells left out, the others separated by ", ".
inline std::string RowToRead(const std::vector<std::string>& cells) {
    std::string row;
    for (const std::string& cell : cells) {
        const size_t first = cell.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        if (!row.empty()) row += ", ";
        row += cell.substr(first, cell.find_last_not_of(' ') - first + 1);
    }
    return row;
}

// A row of the list, its `columns` cells, as a screen reader reads it; empty
// for no row.
inline std::string RowToRead(const ParamListModel& model, int row, int columns) {
    if (row < 0 || row >= model.RowCount()) return {};
    std::vector<std::string> cells;
    for (int column = 0; column < columns; ++column) cells.push_back(model.CellText(row, column));
    return RowToRead(cells);
}
