// The project bar on the main frame's left edge: a docking pane (the main
// frame's wxAuiManager gives it its caption, gripper, close box, docking and
// floating) holding a tab control whose one page is the project tree.
#pragma once

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include <functional>

// The project tree: each item carries the number that says what it stands
// for (q730/shell/project_tree.h). A left click selects the item under the
// pointer and then tells the main frame, also when no item was hit.
class CCJTreeCtrl : public wxTreeCtrl {
public:
    CCJTreeCtrl(wxWindow* parent, std::function<void()> onClick);

    wxTreeItemId AppendItemWithData(const wxTreeItemId& parent, const wxString& text, int data);
    // The first item, in pre-order from the first root, whose data is the value.
    wxTreeItemId FindItemByData(int data) const;
    // The data of an item; -1 for none.
    int ItemData(const wxTreeItemId& item) const;

private:
    void OnLeftDown(wxMouseEvent& event);
    wxTreeItemId FindFrom(const wxTreeItemId& item, int data) const;

    std::function<void()> m_onClick;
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
