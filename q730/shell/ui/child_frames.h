// The child frames of a project and the parameter view. A child frame is a
// panel in the main frame's client area that holds one view's window and owns
// the view; at most one exists at a time, and switching between them keeps the
// document (the main frame decides, see main_frame_views.cpp). The ladder view
// is the ladder editor's (q730/ladder/ui/plc_view.h).
#pragma once

#include <wx/docview.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "q730/document/list_rows.h"
#include "q730/shell/shell_state.h"
#include "q730/ui/view_frame.h"
#include "shared/ui/parameter_list_ctrl.h"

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

// The parameter view: the project's groups and their parameters in the
// parameter list, every group or the one group the main frame shows. The list
// paints the document's current texts, so refreshing a group is a repaint.
class CParameterView : public wxView {
public:
    ~CParameterView() override;

    void SetContext(ViewContext context) { m_context = std::move(context); }
    void SetGroupPageOpener(GroupPageOpener opener) { m_context.openGroupPage = std::move(opener); }
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    bool OnClose(bool) override { return true; }

    // Lists what the main frame's current group shown says: every group or one.
    void FillList();
    // Lists one group alone (group table index).
    void ShowGroup(int groupIndex);
    // The set values of a group's rows are shown again.
    void UpdateGroupRows(int groupIndex);
    // The factory and set values of a group's rows are shown again.
    void UpdateRows(int groupIndex);
    // Folds or unfolds a group and keeps a row selected.
    void ToggleGroup(int groupIndex);
    void SelectRow(long row);
    void FocusList();
    CParameterListCtrl* List() const { return m_list; }
    const ParamListRows& Rows() const { return *m_rows; }

    // The printout of the list as it shows now.
    wxPrintout* OnCreatePrintout() override;
    // The view's comparison dialog: made at the first comparison, kept until the view goes.
    wxWindow* CompareDialog() const { return m_compare.get(); }
    void SetCompareDialog(wxWindow* dialog) { m_compare = dialog; }

private:
    CQ730WxDoc* Doc() const;
    void OnDoubleClick(int row, int column);
    void OnFoldCommand(wxCommandEvent& event);
    // Repaints column `column` (-1 every column) of a group's parameter rows.
    void RedrawGroup(int groupIndex, int column);

    ViewContext m_context;
    std::unique_ptr<ParamListRows> m_rows;
    CParameterListCtrl* m_list = nullptr;
    // Cleared by itself should the dialog go before the view.
    wxWeakRef<wxWindow> m_compare;

    wxDECLARE_DYNAMIC_CLASS(CParameterView);
};

}  // namespace q730
