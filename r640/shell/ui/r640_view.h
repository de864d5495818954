// The R640 project's child frame and its one view: the parameter list of the
// project's groups, every group with its heading or the one group the frame
// shows. The list paints the document's current texts, so refreshing a
// group's rows is a repaint.
#pragma once

#include <wx/panel.h>

#include <functional>
#include <memory>

#include "r640/document/r640_doc.h"
#include "r640/shell/list_rows.h"
#include "shared/ui/parameter_list_ctrl.h"

namespace r640 {

class CR640View : public wxPanel {
public:
    CR640View(wxWindow* parent, CR640Doc& document);

    CR640Doc& Document() { return *m_doc; }
    CParameterListCtrl* List() const { return m_pList; }
    const R640ListRows& Rows() const { return m_rows; }

    // Lists every group (-1) or one group alone, from the document.
    void FillList(int shownGroup);
    void ShowGroup(int group) { FillList(group); }
    // The set values of a group's rows are shown again; nothing when the
    // group is not listed.
    void UpdateGroupRows(int group);
    // The set values of every listed group's rows are shown again (an
    // auto-refresh pass changes nothing else).
    void UpdateSetValues();
    // The factory settings and set values of a group's rows.
    void UpdateRows(int group);
    void RefreshGroupRows(int group) { UpdateRows(group); }
    void SelectRow(int row);

    // A double click on a parameter row: the group and its entry.
    void SetGroupOpener(std::function<void(int group, int startRow)> opener) { m_open = std::move(opener); }

    // The print title block (the print part fills it).
    std::string m_strDepartment;
    std::string m_strName;
    std::string m_strTitle;

private:
    void OnDoubleClick(int row, int column);
    void RedrawGroup(int group, int column);

    CR640Doc* m_doc;
    R640ListRows m_rows;
    CParameterListCtrl* m_pList = nullptr;
    std::function<void(int, int)> m_open;
};

// The child frame: a panel of the main frame's client area holding the view.
// Its title follows the project's file name.
class CChildFrame : public wxPanel {
public:
    CChildFrame(wxWindow* parent, CR640Doc& document);
    CR640View* View() const { return m_view; }
    void SetTitle(const wxString& title) { m_title = title; }
    wxString GetTitle() const { return m_title; }

private:
    CR640View* m_view;
    wxString m_title;
};

}  // namespace r640
