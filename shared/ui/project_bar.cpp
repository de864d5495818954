/*
 * Builds the docking pane from the inside out: a CCJTreeCtrl is the page of a CCoolTabCtrl, which
 * fills a CCoolBar handed to the wxAuiManager. Mouse clicks and a screen reader's selection both
 * end in the tree's `m_onClick`. For screen readers the tree is flattened by ReadItems, whose
 * order gives the indexes that ReadParts reports and SelectReadItem takes back. Changes to the
 * tree pass through ItemsChanged, which gathers them into one deferred notice.
 */
#include "shared/ui/project_bar.h"

#include <wx/aui/aui.h>
#include <wx/sizer.h>

#include <algorithm>

#include "shared/ui/accessible_windows.h"

namespace {

// Wraps the number of an item as wxTreeItemData, which the tree control owns and deletes together
// with the item.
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
        // The event can carry no item, when nothing is selected any more; the current text is then
        // empty.
        SetAccessibleCurrent(*this, event.GetItem().IsOk() ? GetItemText(event.GetItem()) : wxString());
        ItemsChanged();
    });
    SetAccessibleParts(
        *this, [this] { return ReadParts(); }, [this](size_t index) { SelectReadItem(index); },
        PartsKind::TreeItems);
    // These events change which items ReadItems returns. Appending an item sends no such event, so
    // AppendItemWithData calls ItemsChanged itself.
    const auto changed = [this](wxTreeEvent& event) {
        event.Skip();
        ItemsChanged();
    };
    Bind(wxEVT_TREE_ITEM_EXPANDED, changed);
    Bind(wxEVT_TREE_ITEM_COLLAPSED, changed);
    Bind(wxEVT_TREE_DELETE_ITEM, changed);
}

// Filling the tree with 50 items calls this 50 times, but only the first call queues a notice; the
// others return at the flag until that notice has run.
void CCJTreeCtrl::ItemsChanged() {
    if (m_tellPending) return;
    m_tellPending = true;
    CallAfter([this] {
        // Cleared before the notice goes out, so that a change made while it is handled queues a
        // new one.
        m_tellPending = false;
        AccessiblePartsChanged(*this);
    });
}

// Adds the item, then its children if it is expanded. A root holding A (expanded, with child A1)
// and B gives root, A, A1, B; with A collapsed, A1 is left out.
void CCJTreeCtrl::AddReadItems(const wxTreeItemId& item, std::vector<wxTreeItemId>& items) const {
    items.push_back(item);
    if (!IsExpanded(item)) return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
        AddReadItems(child, items);
}

std::vector<wxTreeItemId> CCJTreeCtrl::ReadItems() const {
    std::vector<wxTreeItemId> items;
    if (GetRootItem().IsOk()) AddReadItems(GetRootItem(), items);
    return items;
}

std::vector<AccessiblePart> CCJTreeCtrl::ReadParts() const {
    const std::vector<wxTreeItemId> items = ReadItems();
    const wxRect visible(GetClientSize());
    std::vector<AccessiblePart> parts;
    for (const wxTreeItemId& item : items) {
        AccessiblePart part;
        part.name = GetItemText(item);
        // The last argument asks for the label's rectangle alone, in client coordinates, so an
        // item scrolled out of view does not meet `visible`.
        GetBoundingRect(item, part.area, true);
        part.shown = visible.Intersects(part.area);
        // The parent is given as its position in this same list. For root, A, A1, B the values are
        // -1, 0, 1, 0; the root's parent is an invalid id, which is not found.
        const auto parent = std::find(items.begin(), items.end(), GetItemParent(item));
        part.parent = parent == items.end() ? -1 : static_cast<int>(parent - items.begin());
        part.selected = IsSelected(item);
        part.expandable = ItemHasChildren(item);
        part.expanded = part.expandable && IsExpanded(item);
        parts.push_back(part);
    }
    return parts;
}

void CCJTreeCtrl::SelectReadItem(size_t index) {
    const std::vector<wxTreeItemId> items = ReadItems();
    // The tree may have changed since the reader was given its indexes, so one past the end is
    // ignored.
    if (index >= items.size()) return;
    // As a click on the item's label selects it and tells the frame.
    SelectItem(items[index]);
    if (m_onClick) m_onClick();
}

// An invalid parent makes the root. A wxTreeCtrl holds a single root, so only the first item of an
// empty tree may be added that way.
wxTreeItemId CCJTreeCtrl::AppendItemWithData(const wxTreeItemId& parent, const wxString& text, int data) {
    ItemsChanged();
    if (!parent.IsOk()) return AddRoot(text, -1, -1, new TreeItemNumber(data));
    return AppendItem(parent, text, -1, -1, new TreeItemNumber(data));
}

// An item without a number also gives -1, so -1 cannot serve as a number of its own.
int CCJTreeCtrl::ItemData(const wxTreeItemId& item) const {
    if (!item.IsOk()) return -1;
    const auto* number = dynamic_cast<const TreeItemNumber*>(GetItemData(item));
    return number ? number->Value() : -1;
}

wxTreeItemId CCJTreeCtrl::FindItemByData(int data) const {
    const wxTreeItemId root = GetRootItem();
    return root.IsOk() ? FindFrom(root, data) : wxTreeItemId();
}

// Searches collapsed branches too, unlike AddReadItems. Each level of the recursion needs its own
// cookie, as the cookie holds the place in one item's children.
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
    // Without Skip the tree would not get the click, and its expand buttons and focus would stop
    // working.
    event.Skip();
    // Tell the frame once the tree has handled the click itself.
    if (m_onClick) CallAfter([this] { m_onClick(); });
}

CCoolTabCtrl::CCoolTabCtrl(wxWindow* parent)
    : wxNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM) {}

void CCoolTabCtrl::AddPage(wxWindow* page, const wxString& text) {
    // The first page is selected as it is added; later pages leave the selection alone.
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

// Each window is the child of the one around it (frame, bar, tabs, tree), so the frame destroys
// them all and the caller must not delete the returned tree. The pane is laid out at the manager's
// next Update, which is not called here.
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
    // Must be a reference: Show only sets a flag in the manager's own record, and Update then
    // applies it to the windows.
    wxAuiPaneInfo& pane = manager.GetPane(paneName);
    pane.Show(!pane.IsShown());
    manager.Update();
}
