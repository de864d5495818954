// The project bar on the main frame's left edge: a docking pane (the main
// frame's wxAuiManager gives it its caption, gripper, close box, docking and
// floating) holding a tab control whose one page is the project tree.
#pragma once

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include <functional>
#include <vector>

struct AccessiblePart;

// The project tree: each item carries the number that says what it stands
// for (q730/shell/project_tree.h). A left click selects the item under the
// pointer and then tells the main frame, also when no item was hit. A screen
// reader reads the tree and its items shown (under expanded items): names,
// the selected one, which are expanded; its selection of an item does what a
// click on the item does.
class CCJTreeCtrl : public wxTreeCtrl {
public:
    CCJTreeCtrl(wxWindow* parent, std::function<void()> onClick);

    wxTreeItemId AppendItemWithData(const wxTreeItemId& parent, const wxString& text, int data);
    // The first item, in pre-order from the first root, whose data is the value.
    wxTreeItemId FindItemByData(int data) const;
    // The data of an item; -1 for none.
    int ItemData(const wxTreeItemId& item) const;

    // The items a screen reader reads: the root and, in order, the items
    // under each expanded item.
    std::vector<wxTreeItemId> ReadItems() const;

private:
    void OnLeftDown(wxMouseEvent& event);
    wxTreeItemId FindFrom(const wxTreeItemId& item, int data) const;
    void AddReadItems(const wxTreeItemId& item, std::vector<wxTreeItemId>& items) const;
    std::vector<AccessiblePart> ReadParts() const;
    // The screen reader's selection of item `index` of ReadItems.
    void SelectReadItem(size_t index);
    // The readers are told once the tree's change is whole.
    void ItemsChanged();

    std::function<void()> m_onClick;
    bool m_tellPending = false;
};

// The tab control of the project bar: tabs along the bottom.
class CCoolTabCtrl : public wxNotebook {
public:
    explicit CCoolTabCtrl(wxWindow* parent);
    void AddPage(wxWindow* page, const wxString& text);
    void SetActivePage(int index);
};

// The content of the docking project bar.
class CCoolBar : public wxPanel {
public:
    explicit CCoolBar(wxWindow* parent);
    CCoolTabCtrl* TabCtrl() const { return m_tabs; }

private:
    CCoolTabCtrl* m_tabs;
};

class wxAuiManager;

// The docking project bar on the frame's left edge, holding the tree on its
// one tab; the tree tells `onClick` of every left click.
CCJTreeCtrl* AddProjectBar(wxAuiManager& manager, wxWindow* frame, const wxString& paneName,
                           const wxString& caption, const wxString& tabText, std::function<void()> onClick);
// Whether the project bar shows, and showing or hiding it.
bool IsPaneShown(wxAuiManager& manager, const wxString& paneName);
void TogglePane(wxAuiManager& manager, const wxString& paneName);
