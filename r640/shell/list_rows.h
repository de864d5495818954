// The rows of the R640 parameter list: every group with a heading row, or one
// group alone, read from the document while the list paints. Column 0 is
// always empty, column 1 the heading or the parameter text, column 2 the
// factory setting, column 3 the set value, each with its leading blanks.
#pragma once

#include <optional>
#include <vector>

#include "r640/document/r640_doc.h"
#include "shared/base/param_list_model.h"

namespace r640 {

inline constexpr int kAllGroups = -1;

class R640ListRows : public ParamListModel {
public:
    explicit R640ListRows(const CR640Doc& document) : m_doc(&document) {}

    void SetShownGroup(int group) { m_shown = group; }
    int ShownGroup() const { return m_shown; }

    int RowCount() const override;
    int HeaderGroup(int row) const override;
    bool IsGroupCollapsed(int) const override { return false; }
    std::string CellText(int row, int column) const override;
    bool IsRowChanged(int row) const override;

    // The row of a group's heading; -1 when the group is not listed.
    int HeadingRow(int group) const;

    // Where a row's parameter lives: group and entry index; nothing for a
    // heading row or a row past the list.
    struct Place {
        int group;
        int entry;
    };
    std::optional<Place> PlaceOf(int row) const;

private:
    const CR640Doc* m_doc;
    int m_shown = kAllGroups;
};

}  // namespace r640
