// The child frames of the main frame and the switching between the ladder view
// and the parameter view. At most one child frame exists at a time: switching
// destroys the other one and keeps the document.
#include <wx/sizer.h>

#include "q730/ladder/ui/plc_view.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "q730/shell/project_tree.h"
#include "q730/shell/project_values.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/ladder_commands.h"
#include "q730/shell/ui/link_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/ui/project_bar.h"
#include "shared/ui/wx_text.h"

namespace q730 {

// The cast is unchecked: it relies on the ladder frame having been made for a CPlcView, as
// ShowLadderView does. Null means that no ladder frame exists, so callers test the result before
// use.
CPlcView* CMainFrame::GetPlcView() const {
    return m_pPlcFrame ? static_cast<CPlcView*>(m_pPlcFrame->GetView()) : nullptr;
}

CParameterView* CMainFrame::GetParamView() const {
    return m_pParamFrame ? static_cast<CParameterView*>(m_pParamFrame->GetView()) : nullptr;
}

// The views reach this through the callback in their context while LoadChildFrame creates them.
// The new frame is kept in its own member, which the show methods check afterwards. An unknown
// kind gives null and leaves the view without a frame.
CProjectChildFrame* CMainFrame::MakeChildFrame(wxView* view, int kind) {
    CProjectChildFrame* frame = nullptr;
    if (kind == kLadderViewKind) {
        // The frame gets a callback that clears this member, so the pointer does not outlive the
        // frame it names.
        m_pPlcFrame = new CPlcFrame(m_clientArea, [this] { ClearPlcFrame(); });
        frame = m_pPlcFrame;
    } else if (kind == kParamViewKind) {
        m_pParamFrame = new CParameterFrame(m_clientArea, [this] { ClearParamFrame(); });
        frame = m_pParamFrame;
    }
    // The views answer commands through the document manager, which the
    // frame asks before its own handlers.
    if (frame) view->SetFrame(this);
    return frame;
}

// Shows the given child and hides its siblings, then makes it the sizer's single item.
void CMainFrame::PlaceChildFrame(CProjectChildFrame* frame) {
    // The newest child frame fills the client area.
    for (wxWindow* child : m_clientArea->GetChildren()) child->Show(child == frame);
    // Clear without an argument drops the sizer items but does not delete their windows, so a
    // hidden sibling stays alive.
    m_clientArea->GetSizer()->Clear();
    m_clientArea->GetSizer()->Add(frame, 1, wxEXPAND);
    // Adding an item does not resize it by itself; Layout gives the frame its area.
    m_clientArea->Layout();
}

// Both callbacks capture this frame and the context points at its shell state, so a view must not
// use its context after the main frame is gone.
ViewContext CMainFrame::MakeViewContext() {
    return {[this](wxView* view, int kind) { return MakeChildFrame(view, kind); }, &m_shell,
            [this](int group, int startRow) { return OpenGroupPage(group, startRow); }};
}

bool CMainFrame::OpenGroupPage(int group, int startRow) {
    if (!m_pDocument) return false;
    PageLinkHooks link;
    // The station argument is written after the question was answered with success; a refusal
    // leaves the caller's value as it was.
    link.selectStation = [this](int& station) {
        if (!m_linkCommands->AskStation()) return false;
        station = m_drive.station;
        return true;
    };
    link.unlockParameters = [this](int station) { return m_linkCommands->UnlockParameters(station); };
    const ParaGroupContext context{m_pDocument->Core(), m_session, link,
                                   [this](int changed) {
                                       // The view is looked up at each call, not captured, because
                                       // the parameter frame may not exist when a page reports a
                                       // changed group, for instance while the ladder view is
                                       // shown.
                                       if (CParameterView* view = GetParamView()) view->UpdateRows(changed);
                                   },
                                   [this](int changed) {
                                       if (CParameterView* view = GetParamView()) view->UpdateRows(changed);
                                   }};
    return OpenParaGroupDialog(this, context, group, startRow);
}

// The document is set first because both OnCreate and Activate work with it. On failure the view
// is deleted here, so the caller must not touch its pointer again.
bool CMainFrame::LoadChildFrame(wxView* view) {
    view->SetDocument(m_pDocument);
    if (!view->OnCreate(m_pDocument, 0)) {
        delete view;
        return false;
    }
    // Activating makes this the document manager's current view, which is how commands find it.
    view->Activate(true);
    return true;
}

// A project without a file name gets the given fallback text. The child title is set first, since
// the status pane and UpdateTitle both read it back from the frame.
void CMainFrame::SetChildTitle(CProjectChildFrame* frame, int untitledString) {
    const std::string title = ProjectFileTitle();
    frame->SetTitle(title.empty() ? BundleText(untitledString) : Wx(title));
    UpdateStatusPanes(0, Std(frame->GetTitle()));
    UpdateTitle();
}

// With a main title "Main" and a child titled "a.qpc" the result is "Main - [a.qpc]"; without a
// child frame it is just "Main".
void CMainFrame::UpdateTitle() {
    // The child frame fills the client area, so its title joins the main title.
    CProjectChildFrame* child = m_pParamFrame ? static_cast<CProjectChildFrame*>(m_pParamFrame) : m_pPlcFrame;
    const wxString main = BundleText(kStrMainTitle);
    SetTitle(child ? main + " - [" + child->GetTitle() + "]" : main);
}

// A kind that is neither view changes nothing and still counts as success.
bool CMainFrame::ShowView(int kind) {
    if (kind == kLadderViewKind) return ShowLadderView();
    if (kind == kParamViewKind) return ShowParamView();
    return true;
}

// A ladder frame that already exists is left untouched, with its undo state. Without a document
// there is nothing to show and the result is false.
bool CMainFrame::ShowLadderView() {
    if (m_pPlcFrame) return true;
    if (!m_pDocument) return false;
    auto* made = new CPlcView;
    // Both contexts must be in place before LoadChildFrame, because creating the view calls back
    // into MakeChildFrame.
    made->SetContext(MakeViewContext());
    made->SetLadderContext(m_ladderCommands->ViewContext());
    // The second test catches a view that reported success without a ladder frame having been
    // made.
    if (!LoadChildFrame(made) || !m_pPlcFrame) return false;
    PlaceChildFrame(m_pPlcFrame);
    SetChildTitle(m_pPlcFrame, kStrLadderTitle);
    if (CPlcView* view = GetPlcView()) {
        view->RecountFreeCells();
        // The snapshot of the freshly loaded program gives undo its starting point.
        view->SaveUndoSnapshot();
    }
    m_pPlcFrame->Refresh();
    return true;
}

// An existing frame is reused: its list is filled again and the first row selected, while the
// loading, the title and the row updates below belong to a new frame.
bool CMainFrame::ShowParamView() {
    const bool existed = m_pParamFrame != nullptr;
    if (!existed) {
        if (!m_pDocument) return false;
        auto* made = new CParameterView;
        made->SetContext(MakeViewContext());
        if (!LoadChildFrame(made) || !m_pParamFrame) return false;
        PlaceChildFrame(m_pParamFrame);
        SetChildTitle(m_pParamFrame, kStrParamTitle);
    }
    CParameterView* view = GetParamView();
    if (!view) return false;
    view->FillList();
    if (!existed) {
        const int groups = static_cast<int>(m_pDocument->Core().Groups().size());
        // The group shown decides which rows are updated: every group in turn for kAllGroups, one
        // group for an index from 0 up, none for other negative values. Callers therefore set
        // groupShown before they ask for this view.
        if (m_shell.groupShown == kAllGroups) {
            for (int g = 0; g < groups; ++g) view->UpdateRows(g);
        } else if (m_shell.groupShown >= 0) {
            view->UpdateRows(m_shell.groupShown);
        }
    }
    // Focus and selection come last because filling the list replaces the rows they refer to.
    view->FocusList();
    view->SelectRow(0);
    return true;
}

// The old frame is closed before the new one is made, which keeps to one child frame at a time.
// From mode 0 to mode 1, for example, the ladder frame goes first and the parameter view follows.
bool CMainFrame::SwitchMode(int mode) {
    if (mode == 0) {
        if (m_shell.mode == 1 && m_pParamFrame) CloseChildFrame(kParamViewKind);
        ShowView(kLadderViewKind);
    } else if (mode == 1) {
        if (m_shell.mode == 0 && m_pPlcFrame) CloseChildFrame(kLadderViewKind);
        ShowView(kParamViewKind);
    }
    // Stored last, since the tests above need the mode being left.
    m_shell.mode = mode;
    return true;
}

// A different earlier document is deleted; attaching the same one again keeps it. Must be given a
// document, as it is used without a test.
bool CMainFrame::AttachDocument(CQ730WxDoc* document, int kind) {
    if (m_pDocument && m_pDocument != document) DeleteDocument(m_pDocument);
    m_pDocument = document;
    // The session keeps the address of the document's core, so it has to be pointed at the new one
    // before anything is shown.
    m_session.SetDocument(&document->Core());
    document->OnNewDocument();
    UpdateStatusPanes(0, LoadString(kStrPaneProject));
    ShowView(kind);
    // Any kind other than 0 is stored as 1, in both fields, so that SelectViewKind and SwitchMode
    // start from the same state.
    m_shell.viewKind = m_shell.mode = kind != 0 ? 1 : 0;
    return true;
}

// Does nothing for an unknown kind or a frame that does not exist, so callers may close both kinds
// without asking first.
void CMainFrame::CloseChildFrame(int kind) {
    CProjectChildFrame* frame = kind == kLadderViewKind  ? static_cast<CProjectChildFrame*>(m_pPlcFrame)
                                : kind == kParamViewKind ? m_pParamFrame
                                                         : nullptr;
    if (!frame) return;
    // Detached first, so the sizer holds no item for a window that is going away.
    m_clientArea->GetSizer()->Detach(frame);
    // The frame deletes its view and forgets itself; the document stays.
    frame->Destroy();
    UpdateTitle();
}

// The frames go before the document because their views still refer to it. The value -1 in both
// fields marks that no project is shown; OnFileNew tests for it.
void CMainFrame::DropShownProject() {
    CloseChildFrame(kLadderViewKind);
    CloseChildFrame(kParamViewKind);
    m_tree->DeleteAllItems();
    m_shell.viewKind = m_shell.mode = -1;
    DeleteDocument(m_pDocument);
    m_shell.projectPath.clear();
}

void CMainFrame::CloseProject() {
    DropShownProject();
    m_project.Close();
    // The panes and the title follow: no project is shown.
    if (GetStatusBar()) SetStatusText(BundleText(kStrPaneProject), 0);
    UpdateTitle();
}

// Asking for the current kind makes sure its view exists and gives 1 or 0 for success. Without a
// document the current kind comes back unchanged. Going from 0 to 1 stores the kind, runs
// SwitchMode(1) and gives 1.
int CMainFrame::SelectViewKind(int kind) {
    if (kind == m_shell.viewKind) return ShowView(m_shell.viewKind == 1 ? 1 : 0) ? 1 : 0;
    if (!m_pDocument) return m_shell.viewKind;
    const bool wasParamView = m_shell.viewKind == 1;
    m_shell.viewKind = kind;
    const bool isParamView = kind == 1;
    if (wasParamView != isParamView) return SwitchMode(isParamView ? 1 : 0) ? 1 : 0;
    return kind;
}

// Gives -1 for no item, the root and the project item, and 0 for the rest, whether or not the view
// changed.
int CMainFrame::OnTreeSelect() {
    const int data = m_tree->ItemData(m_tree->GetSelection());
    if (data < 0 || data == kTreeRootData || data == kTreeProjectData) return -1;
    if (data == kTreeLadderData || data == kTreeParamsData) {
        const int target = data == kTreeLadderData ? kLadderProgramShown : kAllGroups;
        if (m_shell.groupShown == target) return 0;
        m_shell.groupShown = target;
        // Monitoring and simulation run in the ladder view, so they are stopped before the switch
        // can destroy it.
        if (CPlcView* view = GetPlcView()) {
            if (view->IsMonitoring()) view->StopMonitoring();
            if (view->IsSimulating()) view->StopSimulation();
        }
        if (m_pParamFrame && m_shell.autoRefresh) StopPolling();
        SelectViewKind(data == kTreeLadderData ? kLadderViewKind : kParamViewKind);
        return 0;
    }
    // What remains are the items of single parameter groups; a negative index means the item
    // stands for none.
    const int group = GroupIndexOfTreeItem(data);
    if (group < 0) return 0;
    if (!m_pParamFrame) {
        // Set before the view is made, because ShowParamView reads it to choose the rows to
        // update.
        m_shell.groupShown = group;
        SelectViewKind(kParamViewKind);
    } else if (group != m_shell.groupShown) {
        m_shell.groupShown = group;
        // The parameter view is already there, so it changes group in place and no frame is
        // rebuilt.
        GetParamView()->ShowGroup(group);
        GetParamView()->FocusList();
        GetParamView()->SelectRow(0);
    }
    return 0;
}

// Parents are looked up among the items already made, so ProjectTreeItems must list a parent
// before its children. An item whose parent is not found is appended with an invalid parent id.
void CMainFrame::BuildProjectTree() {
    m_tree->DeleteAllItems();
    std::vector<std::pair<int, wxTreeItemId>> made;
    for (const ProjectTreeItem& item : ProjectTreeItems()) {
        wxTreeItemId parent;
        for (const auto& [data, id] : made) {
            if (data == item.parentData) parent = id;
        }
        made.emplace_back(item.data, m_tree->AppendItemWithData(parent, Wx(item.text), item.data));
    }
    // A second pass, because an item can be expanded only once its children have been added.
    for (const auto& [data, id] : made) {
        if (IsExpandedTreeItem(data)) m_tree->Expand(id);
    }
}

void CMainFrame::SelectTreeItemForView() {
    // Relies on the numbering of the tree data: kind 0 finds the ladder item, kind 1 the item
    // whose data is one higher.
    const wxTreeItemId item = m_tree->FindItemByData(kTreeLadderData + m_shell.viewKind);
    if (item.IsOk()) m_tree->SelectItem(item);
}

std::string CMainFrame::ProjectFileTitle() const {
    // The qualifier is needed: inside the class the plain name would find this method, not the
    // free function.
    return q730::ProjectFileTitle(m_shell.projectPath);
}

}  // namespace q730
