/*
 * Shows a document's parameter groups in a four-column list inside a child panel. The list control
 * draws from m_rows as its model, so an update call repaints rows and copies no values. FillList
 * changes which groups are listed, while the Update methods redraw rows already there. Double
 * clicks go from the list through OnDoubleClick to the function given to SetGroupOpener.
 */
#include "r640/shell/ui/r640_view.h"

#include <wx/sizer.h>

#include "r640/shell/shell_strings.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

// Column 0 takes no room: the R640 list has no fold glyphs.
// The name column narrows down to its minimum when the window cannot show
// all of it, so that the values stay in sight.
constexpr int kNameWidth = 650;
constexpr int kMinNameWidth = 240;
constexpr int kDefaultWidth = 110;
constexpr int kSetWidth = 150;

ParamListStyle R640ListStyle() {
    ParamListStyle style;
    style.foldGlyphs = false;
    style.selectionFromColumn = 0;
    style.framePen = wxColour(0, 0, 0);
    return style;
}

}  // namespace

CR640View::CR640View(wxWindow* parent, CR640Doc& document)
    : wxPanel(parent, wxID_ANY), m_doc(&document), m_rows(document) {
    m_pList = new CParameterListCtrl(this, 1, R640ListStyle());
    m_pList->SetColumns({{"", 0},
                         {BundleText(kStrColumnName), kNameWidth},
                         {BundleText(kStrColumnDefault), kDefaultWidth},
                         {BundleText(kStrColumnSet), kSetWidth}});
    m_pList->SetGivingColumn(1, kMinNameWidth);
    m_pList->SetModel(&m_rows);
    m_pList->SetDoubleClickHandler([this](int row, int column) { OnDoubleClick(row, column); });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pList, 1, wxEXPAND);
    SetSizer(sizer);
}

void CR640View::FillList(int shownGroup) {
    // The row model must change before the list reads its rows again.
    m_rows.SetShownGroup(shownGroup);
    m_pList->RefreshRows();
}

void CR640View::RedrawGroup(int group, int column) {
    const int heading = m_rows.HeadingRow(group);
    // A negative heading row means the group is not listed, which lets UpdateSetValues go through
    // all groups without checking.
    if (heading < 0) return;
    const int count = static_cast<int>(m_doc->Groups()[static_cast<size_t>(group)].m_entries.size());
    // With the heading at row 10 and 4 entries, rows 11 to 14 are redrawn and the heading is left
    // alone.
    m_pList->RedrawRows(heading + 1, heading + count, column);
}

void CR640View::UpdateGroupRows(int group) {
    // Column 3 is the set value, by the order given to SetColumns.
    RedrawGroup(group, 3);
}

void CR640View::UpdateSetValues() {
    for (int group = 0; group < kGroupCount; ++group) UpdateGroupRows(group);
}

void CR640View::UpdateRows(int group) {
    RedrawGroup(group, -1);
}

void CR640View::SelectRow(int row) {
    if (row < 0 || row >= m_pList->GetItemCount()) return;
    m_pList->SelectItem(row);
}

void CR640View::OnDoubleClick(int row, int column) {
    if (column == 0) return;
    const auto place = m_rows.PlaceOf(row);
    // A row without a place opens nothing, nor does a double click before an opener is set.
    if (place && m_open) m_open(place->group, place->entry);
}

CChildFrame::CChildFrame(wxWindow* parent, CR640Doc& document) : wxPanel(parent, wxID_ANY) {
    m_view = new CR640View(this, document);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
}

}  // namespace r640
