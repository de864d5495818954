// The child frames of a project and the parameter view. A child frame is a
// panel in the main frame's client area that holds one view's window and owns
// the view; at most one exists at a time, and switching between them keeps the
// document (the main frame decides, see main_frame_views.cpp). The ladder view
// is the ladder editor's (q730/ladder/ui/plc_view.h).
#pragma once

#include <wx/docview.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include <vector>

#include "q730/shell/shell_state.h"
#include "q730/ui/view_frame.h"

namespace q730 {

class CQ730WxDoc;

// The frame class named in the document template. The main frame builds the
// frames below itself, so this class only stands in the template.
class CChildFrame : public wxPanel {
    wxDECLARE_DYNAMIC_CLASS(CChildFrame);
};

class CParameterFrame : public CProjectChildFrame {
public:
    using CProjectChildFrame::CProjectChildFrame;
};

class CPlcFrame : public CProjectChildFrame {
public:
    using CProjectChildFrame::CProjectChildFrame;
};

// The parameter view: the groups and their parameters as a list. All groups,
// or the one group the main frame shows (current group shown).
class CParameterView : public wxView {
public:
    void SetContext(ViewContext context) { m_context = std::move(context); }
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    bool OnClose(bool) override { return true; }

    // Rebuilds the list for the main frame's current group shown.
    void FillList();
    // Lists only the rows of one group (group table index).
    void ShowGroup(int groupIndex);
    // Rewrites the name and value columns of a group's rows from the document.
    void UpdateRows(int groupIndex);
    // Rewrites the value columns of a group's rows whose texts changed (after
    // an auto-refresh pass, whose read values are the set values).
    void UpdateGroupRows(int groupIndex);
    void SelectRow(long row);
    void FocusList();
    wxListCtrl* List() const { return m_list; }

private:
    CQ730WxDoc* Doc() const;
    void AppendGroup(int groupIndex);

    ViewContext m_context;
    wxListCtrl* m_list = nullptr;
    // First row of each listed group (its header row); -1 when not listed.
    std::vector<long> m_groupRow;

    wxDECLARE_DYNAMIC_CLASS(CParameterView);
};

}  // namespace q730
