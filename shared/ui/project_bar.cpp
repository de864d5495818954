#include "shared/ui/project_bar.h"

#include <wx/aui/aui.h>
#include <wx/sizer.h>

#include "shared/ui/accessible_windows.h"

namespace {

class TreeItemNumber : public wxTreeItemData {
public:
    explicit TreeItemNumber(int value) : m_value(value) {}
    int Value() const { return m_value; }

private:
    int m_value;
};

}  // namespace

CCJTreeCtrl::CCJTreeCtrl(wxWindow* parent, std::function<void()> onClick)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN),
      m_onClick(std::move(onClick)) {
    Bind(wxEVT_LEFT_DOWN, &CCJTreeCtrl::OnLeftDown, this);
    // A screen reader reads the item the user moves to.
    Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
        event.Skip();
        SetAccessibleCurrent(*this, event.GetItem().IsOk() ? GetItemText(event.GetItem()) : wxString());
    });
}

wxTreeItemId CCJTreeCtrl::AppendItemWithData(const wxTreeItemId& parent, const wxString& text, int data) {
    if (!parent.IsOk()) return AddRoot(text, -1, -1, new TreeItemNumber(data));
    return AppendItem(parent, text, -1, -1, new TreeItemNumber(data));
}

int CCJTreeCtrl::ItemData(const wxTreeItemId& item) const {
    if (!item.IsOk()) return -1;
    const auto* number = dynamic_cast<const TreeItemNumber*>(GetItemData(item));
    return number ? number->Value() : -1;
}

wxTreeItemId CCJTreeCtrl::FindItemByData(int data) const {
    const wxTreeItemId root = GetRootItem();
    return root.IsOk() ? FindFrom(root, data) : wxTreeItemId();
}

wxTreeItemId CCJTreeCtrl::FindFrom(const wxTreeItemId& item, int data) const {
    if (ItemData(item) == data) return item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        const wxTreeItemId found = FindFrom(child, data);
        if (found.IsOk()) return found;
    }
    return wxTreeItemId();
}

void CCJTreeCtrl::OnLeftDown(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId hit = HitTest(event.GetPosition(), flags);
    if (hit.IsOk() && (flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON))) SelectItem(hit);
    event.Skip();
    // Tell the frame once the tree has handled the click itself.
    if (m_onClick) CallAfter([this] { m_onClick(); });
}

CCoolTabCtrl::CCoolTabCtrl(wxWindow* parent)
    : wxNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM) {}

void CCoolTabCtrl::AddPage(wxWindow* page, const wxString& text) {
    wxNotebook::AddPage(page, text, GetPageCount() == 0);
}

void CCoolTabCtrl::SetActivePage(int index) {
    if (index >= 0 && static_cast<size_t>(index) < GetPageCount()) SetSelection(static_cast<size_t>(index));
}

CCoolBar::CCoolBar(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    m_tabs = new CCoolTabCtrl(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxEXPAND);
    SetSizer(sizer);
}

CCJTreeCtrl* AddProjectBar(wxAuiManager& manager, wxWindow* frame, const wxString& paneName,
                           const wxString& caption, const wxString& tabText, std::function<void()> onClick) {
    auto* bar = new CCoolBar(frame);
    auto* tree = new CCJTreeCtrl(bar->TabCtrl(), std::move(onClick));
    bar->TabCtrl()->AddPage(tree, tabText);
    manager.AddPane(bar, wxAuiPaneInfo()
                             .Name(paneName)
                             .Caption(caption)
                             .Left()
                             .Layer(1)
                             .BestSize(200, 260)
                             .MinSize(120, 120)
                             .CloseButton(true)
                             .Gripper(true));
    return tree;
}

bool IsPaneShown(wxAuiManager& manager, const wxString& paneName) {
    return manager.GetPane(paneName).IsShown();
}

void TogglePane(wxAuiManager& manager, const wxString& paneName) {
    wxAuiPaneInfo& pane = manager.GetPane(paneName);
    pane.Show(!pane.IsShown());
    manager.Update();
}
