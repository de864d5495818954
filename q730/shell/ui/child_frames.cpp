#include "q730/shell/ui/child_frames.h"

#include <wx/sizer.h>

#include "q730/document/param_types.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/ui/wx_text.h"

namespace q730 {

wxIMPLEMENT_DYNAMIC_CLASS(CChildFrame, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(CParameterView, wxView);

namespace {

constexpr int kStrColumnParameter = 62400;
constexpr int kStrColumnSetValue = 62401;
constexpr int kStrColumnReadValue = 62402;

enum Column { kCodeColumn, kSetColumn, kReadColumn };

}  // namespace

CQ730WxDoc* CParameterView::Doc() const {
    return static_cast<CQ730WxDoc*>(GetDocument());
}

bool CParameterView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags)) return false;
    CProjectChildFrame* frame = m_context.makeFrame ? m_context.makeFrame(this, kParamViewKind) : nullptr;
    if (!frame) return false;
    m_list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_list->AppendColumn(BundleText(kStrColumnParameter), wxLIST_FORMAT_LEFT, 360);
    m_list->AppendColumn(BundleText(kStrColumnSetValue), wxLIST_FORMAT_LEFT, 140);
    m_list->AppendColumn(BundleText(kStrColumnReadValue), wxLIST_FORMAT_LEFT, 140);
    frame->SetView(this, m_list);
    return true;
}

void CParameterView::AppendGroup(int groupIndex) {
    const auto& groups = Doc()->Core().Groups();
    const ParamGroup& group = groups[static_cast<size_t>(groupIndex)];
    const long header = m_list->InsertItem(m_list->GetItemCount(), Wx(group.name));
    m_list->SetItemFont(header, m_list->GetFont().Bold());
    m_groupRow[static_cast<size_t>(groupIndex)] = header;
    for (const ParamEntry& entry : group.entries) {
        const long row = m_list->InsertItem(m_list->GetItemCount(), "    " + Wx(entry.code));
        m_list->SetItem(row, kSetColumn, Wx(entry.setValue));
        m_list->SetItem(row, kReadColumn, Wx(entry.readValue));
    }
}

void CParameterView::FillList() {
    const int shown = m_context.shell ? m_context.shell->groupShown : kAllGroups;
    if (shown >= 0) {
        ShowGroup(shown);
        return;
    }
    m_list->Freeze();
    m_list->DeleteAllItems();
    const int count = static_cast<int>(Doc()->Core().Groups().size());
    m_groupRow.assign(static_cast<size_t>(count), -1);
    for (int g = 0; g < count; ++g) AppendGroup(g);
    m_list->Thaw();
}

void CParameterView::ShowGroup(int groupIndex) {
    m_list->Freeze();
    m_list->DeleteAllItems();
    const int count = static_cast<int>(Doc()->Core().Groups().size());
    m_groupRow.assign(static_cast<size_t>(count), -1);
    if (groupIndex >= 0 && groupIndex < count) AppendGroup(groupIndex);
    m_list->Thaw();
}

void CParameterView::UpdateRows(int groupIndex) {
    if (groupIndex < 0 || static_cast<size_t>(groupIndex) >= m_groupRow.size()) return;
    const long header = m_groupRow[static_cast<size_t>(groupIndex)];
    if (header < 0) return;
    const ParamGroup& group = Doc()->Core().Groups()[static_cast<size_t>(groupIndex)];
    m_list->SetItem(header, kCodeColumn, Wx(group.name));
    long row = header + 1;
    for (const ParamEntry& entry : group.entries) {
        if (row >= m_list->GetItemCount()) break;
        m_list->SetItem(row, kCodeColumn, "    " + Wx(entry.code));
        m_list->SetItem(row, kSetColumn, Wx(entry.setValue));
        m_list->SetItem(row++, kReadColumn, Wx(entry.readValue));
    }
}

void CParameterView::UpdateGroupRows(int groupIndex) {
    if (groupIndex < 0 || static_cast<size_t>(groupIndex) >= m_groupRow.size()) return;
    const long header = m_groupRow[static_cast<size_t>(groupIndex)];
    if (header < 0) return;
    long row = header + 1;
    // Rewriting a cell redraws its line; most values of a pass are unchanged.
    auto update = [this](long line, int column, const std::string& value) {
        const wxString text = Wx(value);
        if (m_list->GetItemText(line, column) != text) m_list->SetItem(line, column, text);
    };
    for (const ParamEntry& entry : Doc()->Core().Groups()[static_cast<size_t>(groupIndex)].entries) {
        if (row >= m_list->GetItemCount()) break;
        update(row, kSetColumn, entry.setValue);
        update(row++, kReadColumn, entry.readValue);
    }
}

void CParameterView::SelectRow(long row) {
    if (row < 0 || row >= m_list->GetItemCount()) return;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
}

void CParameterView::FocusList() {
    m_list->SetFocus();
}

}  // namespace q730
