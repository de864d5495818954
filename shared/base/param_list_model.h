// What the parameter list control shows, as the control asks for it while it
// paints: rows of group headers and parameters, and the texts of their cells.
// Each program's document answers for its own table, so the control reads the
// project's current texts and holds no copy of them.
#pragma once

#include <string>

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
