// The child frames of a project and their views. A child frame is a panel in
// the main frame's client area that holds one view's window and owns the
// view; at most one exists at a time, and switching between them keeps the
// document (the main frame decides, see main_frame_views.cpp).
#pragma once

#include <wx/docview.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include <functional>
#include <optional>
#include <vector>

#include "q730/shell/help_topics.h"
#include "q730/shell/shell_state.h"

namespace q730 {

class CQ730WxDoc;
class CProjectChildFrame;

// What a view is given by the main frame that makes it: the maker of its child
// frame in the client area, and the shell state it shows.
struct ViewContext {
    std::function<CProjectChildFrame*(wxView*, int)> makeFrame;
    const ShellState* shell = nullptr;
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
