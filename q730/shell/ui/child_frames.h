// The child frames of a project and their views. A child frame is a panel in
// the main frame's client area that holds one view's window and owns the
// view; at most one exists at a time, and switching between them keeps the
// document (the main frame decides, see main_frame_views.cpp).
#pragma once

#include <wx/docview.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "q730/document/list_rows.h"
#include "q730/shell/help_topics.h"
#include "q730/shell/shell_state.h"
#include "shared/ui/parameter_list_ctrl.h"

namespace q730 {

class CQ730WxDoc;
class CProjectChildFrame;

// Opens the group parameter dialog at a group table index and an entry
// position; true when the dialog applied its values (it ended with OK).
using GroupPageOpener = std::function<bool(int group, int startRow)>;

// What a view is given by the main frame that makes it: the maker of its child
// frame in the client area, the shell state it shows, and the group parameter
// dialog that a double click opens (none until the parameter pages exist).
struct ViewContext {
    std::function<CProjectChildFrame*(wxView*, int)> makeFrame;
    const ShellState* shell = nullptr;
    GroupPageOpener openGroupPage;
};

// View kinds: the ladder view and the parameter view.
inline constexpr int kLadderViewKind = 0;
inline constexpr int kParamViewKind = 1;

// The frame class named in the document template. The main frame builds the
// frames below itself, so this class only stands in the template.
class CChildFrame : public wxPanel {
    wxDECLARE_DYNAMIC_CLASS(CChildFrame);
};

class CProjectChildFrame : public wxPanel {
public:
    // onDestroyed runs when the frame goes, so that the main frame forgets it.
    CProjectChildFrame(wxWindow* parent, std::function<void()> onDestroyed);
    ~CProjectChildFrame() override;

    // The frame owns its view from now on; content is the view's window.
    void SetView(wxView* view, wxWindow* content);
    wxView* GetView() const { return m_view; }
    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }

private:
    wxView* m_view = nullptr;
    wxString m_title;
    std::function<void()> m_onDestroyed;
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
    void OnListSize(wxSizeEvent& event);
    // Repaints column `column` (-1 every column) of a group's parameter rows.
    void RedrawGroup(int groupIndex, int column);

    ViewContext m_context;
    std::unique_ptr<ParamListRows> m_rows;
    CParameterListCtrl* m_list = nullptr;
    // Cleared by itself should the dialog go before the view.
    wxWeakRef<wxWindow> m_compare;

    wxDECLARE_DYNAMIC_CLASS(CParameterView);
};

// The ladder view. The ladder editor builds the real view in its place; until
// then the ladder frame shows an empty diagram area, and the view answers the
// main frame's questions as an idle editor would.
class CPlcView : public wxView {
public:
    void SetContext(ViewContext context) { m_context = std::move(context); }
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    bool OnClose(bool) override { return true; }

    virtual bool IsSimulating() const { return false; }
    virtual bool IsMonitoring() const { return false; }
    virtual void StopSimulation() {}
    virtual void StopMonitoring() {}
    virtual void RecountFreeCells() {}
    virtual void SaveUndoSnapshot() {}
    // The first selected cell, column by column, line by line; none without a selection.
    virtual std::optional<LadderCell> FirstSelectedCell() const { return std::nullopt; }

protected:
    ViewContext m_context;

private:
    wxDECLARE_DYNAMIC_CLASS(CPlcView);
};

}  // namespace q730
