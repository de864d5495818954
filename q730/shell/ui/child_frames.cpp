/*
 * Builds the parameter view's window and keeps its list in step with the document. OnCreate gets a
 * frame from the context, wraps the document's core in m_rows and hands those rows to the list
 * control. After that, a change of the shown group goes through m_rows, and a group index is
 * turned into a list row with GroupHeaderRow before a repaint or a fold. The context has to be set
 * before OnCreate, since the frame comes from it.
 */
#include "q730/shell/ui/child_frames.h"

#include <wx/sizer.h>

#include <algorithm>

#include "q730/document/list_print.h"
#include "q730/document/list_strings.h"
#include "q730/document/param_types.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/ui/parameter_list_ctrl.h"
#include "shared/ui/sheet_printout.h"
#include "shared/ui/wx_text.h"

namespace q730 {

wxIMPLEMENT_DYNAMIC_CLASS(CChildFrame, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(CParameterView, wxView);

namespace {

// Column widths of the list; the name column narrows down to its minimum
// when the window cannot show all of it.
constexpr int kGlyphColumnWidth = 20;
constexpr int kCodeColumnWidth = 720;
constexpr int kMinCodeColumnWidth = 240;
constexpr int kFactoryColumnWidth = 110;
constexpr int kSetColumnWidth = 200;
// The list's printout is laid out in 0.1 mm.
constexpr int kListUnitsPerInch = 254;

}  // namespace

CParameterView::~CParameterView() {
    if (m_compare) m_compare->Destroy();
}

CQ730WxDoc* CParameterView::Doc() const {
    return static_cast<CQ730WxDoc*>(GetDocument());
}

bool CParameterView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags)) return false;
    CProjectChildFrame* frame = m_context.makeFrame ? m_context.makeFrame(this, kParamViewKind) : nullptr;
    if (!frame) return false;
    m_rows = std::make_unique<ParamListRows>(Doc()->Core());
    ParamListStyle style;
    style.collapsedGlyph = BundleText(kStrGlyphCollapsed);
    style.expandedGlyph = BundleText(kStrGlyphExpanded);
    m_list = new CParameterListCtrl(frame, wxID_ANY, style);
    m_list->SetColumns({{"", kGlyphColumnWidth},
                        {BundleText(kStrColumnParameter), kCodeColumnWidth},
                        {BundleText(kStrColumnFactory), kFactoryColumnWidth},
                        {BundleText(kStrColumnSet), kSetColumnWidth}});
    // The list gets a bare pointer, so m_rows has to stay alive as long as the list asks for rows.
    m_list->SetModel(m_rows.get());
    m_list->SetDoubleClickHandler([this](int row, int column) { OnDoubleClick(row, column); });
    // A fold button's id is kFoldCommandBase plus its group index, and the range bound here is
    // inclusive, hence the - 1. Group 3 arrives as kFoldCommandBase + 3.
    m_list->Bind(wxEVT_BUTTON, &CParameterView::OnFoldCommand, this, kFoldCommandBase,
                 kFoldCommandBase + kMaxFoldGroups - 1);
    m_list->SetGivingColumn(kCodeColumn, kMinCodeColumnWidth);
    frame->SetView(this, m_list);
    FillList();
    return true;
}

void CParameterView::FillList() {
    // The factory settings whole (12-50's bit fields are the longest).
    const std::string factory = LongestCellText(Doc()->Core().Groups(), kFactoryColumn);
    // 110 is the least width: a longest text needing 150 widens the column to 150, one needing 80
    // leaves it at 110.
    m_list->SetColumnWidth(kFactoryColumn, std::max(kFactoryColumnWidth, m_list->CellWidthFor(Wx(factory))));
    m_rows->SetShownGroup(m_context.shell ? m_context.shell->groupShown : kAllGroups);
    m_list->RefreshRows();
}

void CParameterView::ShowGroup(int groupIndex) {
    m_rows->SetShownGroup(groupIndex);
    m_list->RefreshRows();
}

void CParameterView::RedrawGroup(int groupIndex, int column) {
    const auto& groups = Doc()->Core().Groups();
    if (groupIndex < 0 || static_cast<size_t>(groupIndex) >= groups.size()) return;
    const ParamGroup& group = groups[static_cast<size_t>(groupIndex)];
    const int header = GroupHeaderRow(groups, m_rows->ShownGroup(), groupIndex);
    // A group that is not listed has no header row, and a folded one has no parameter rows, so
    // neither needs a repaint.
    if (header < 0 || group.collapsed != 0) return;
    // With the header at row 5 and four entries, rows 6 to 9 are repainted.
    m_list->RedrawRows(header + 1, header + static_cast<int>(group.entries.size()), column);
}

void CParameterView::UpdateGroupRows(int groupIndex) {
    RedrawGroup(groupIndex, kSetColumn);
}

void CParameterView::UpdateRows(int groupIndex) {
    RedrawGroup(groupIndex, -1);
}

void CParameterView::ToggleGroup(int groupIndex) {
    auto& groups = Doc()->Core().Groups();
    if (groupIndex < 0 || static_cast<size_t>(groupIndex) >= groups.size()) return;
    const int shown = m_rows->ShownGroup();
    const int header = GroupHeaderRow(groups, shown, groupIndex);
    if (header < 0) return;
    ParamGroup& group = groups[static_cast<size_t>(groupIndex)];
    group.collapsed = group.collapsed != 0 ? 0 : 1;
    m_list->RefreshRows();
    m_list->SetFocus();
    if (shown >= 0) {
        m_list->SelectItem(0);
        return;
    }
    // The rows below the header were built again: a selection among them
    // moves to the group's last row (its header when folded).
    const int selected = m_list->GetFirstSelectedItem();
    // RowsOfGroup counts the header too, so a folded group gives header + 0. With the header at
    // row 5 and four entries, unfolding selects row 9. A selection at or above the header stays,
    // and no selection (-1) also moves to the last row.
    if (selected < 0 || selected > header) m_list->SelectItem(header + RowsOfGroup(group) - 1);
}

void CParameterView::OnFoldCommand(wxCommandEvent& event) {
    ToggleGroup(event.GetId() - kFoldCommandBase);
}

void CParameterView::OnDoubleClick(int row, int column) {
    const auto target = DoubleClickTarget(Doc()->Core().Groups(), m_rows->ShownGroup(), row, column);
    if (!target || !m_context.openGroupPage) return;
    // The document is marked as modified only when the opener returns true.
    if (m_context.openGroupPage(target->group, target->startRow)) Doc()->Modify(true);
}

void CParameterView::SelectRow(long row) {
    if (row < 0 || row >= m_list->GetItemCount()) return;
    m_list->SelectItem(static_cast<int>(row));
}

void CParameterView::FocusList() {
    m_list->SetFocus();
}

wxPrintout* CParameterView::OnCreatePrintout() {
    const CQ730Doc& core = Doc()->Core();
    const int shown = m_rows->ShownGroup();
    // The core is captured by reference, so the document has to outlive the printout. The shown
    // group is copied, so a later switch of groups does not change what is printed.
    return new CSheetPrintout(
        Doc()->GetUserReadableName(), kListUnitsPerInch,
        [&core, shown](PrintArea area) { return ListPrintout(core.Groups(), shown, area); });
}

}  // namespace q730
