// The main frame: its life, closing with the save question, help and the
// smaller commands.
#include "q730/shell/ui/main_frame.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/command_table.h"
#include "q730/shell/help_topics.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/help_commands.h"
#include "q730/shell/ui/ladder_commands.h"
#include "q730/shell/ui/link_commands.h"
#include "q730/shell/ui/list_commands.h"
#include "q730/shell/ui/live_commands.h"
#include "q730/shell/ui/monitor_commands.h"
#include "q730/shell/ui/project_commands.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "q730/shell/ui/view_commands.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"

namespace q730 {

// The project factory reads the drive's frame when it is called, not now, so each new project gets
// the frame of that moment. The command controllers are still null here; OnCreate makes them, so
// it must succeed before any method that uses them.
CMainFrame::CMainFrame(wxDocManager* manager, CSerial& transport, ShellServices services)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, BundleText(kStrMainTitle), wxDefaultPosition,
                       wxSize(1024, 720)),
      m_services(std::move(services)),
      m_session(transport, m_drive),
      m_project([this] { return std::make_unique<CQ730Doc>(m_drive.frame); }) {
    // 10-34 and 23-20 start at 1 until a project or the drive gives them.
    m_drive.value1034 = 1;
    m_drive.value2320 = 1;
    m_pProgress = new CProgressDlg(this);
    InitTrendSettings();
}

CMainFrame::~CMainFrame() {
    // wxAuiManager has to let go of the frame it manages before that frame is gone.
    m_aui.UnInit();
    if (m_services.frameDestroyed) m_services.frameDestroyed();
}

void CMainFrame::InitTrendSettings() {
    m_drive.frame.InitTrendSettings();
}

void CMainFrame::StopPolling() {
    // Null until the commands are bound; the flag is cleared either way.
    if (m_linkCommands) m_linkCommands->StopPolling();
    m_shell.autoRefresh = false;
}

bool CMainFrame::SaveChangesFirst() {
    return m_projectCommands->SaveChangesFirst();
}

void CMainFrame::StopLadderActivity() {
    if (CPlcView* view = GetPlcView()) {
        if (view->IsSimulating()) view->StopSimulation();
        if (view->IsMonitoring()) view->StopMonitoring();
    }
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // Asked while a command waits on the line: the command still uses the
    // project and the frame, and the close comes once it has ended.
    if (PutOffCloseDuringLineWait(*this, event)) return;
    if (!m_shell.printing) {
        // Ladder activity and polling end before the save question is put; a veto does not start
        // them again.
        StopLadderActivity();
        if (m_pParamFrame && m_shell.autoRefresh) StopPolling();
        if (m_pDocument && m_pDocument->IsModified()) {
            // A close that cannot be vetoed skips the question, and unsaved changes are dropped.
            if (event.CanVeto() && !SaveChangesFirst()) {
                event.Veto();
                return;
            }
            // With the mark cleared, the document framework has no reason to ask about saving
            // again during the teardown.
            m_pDocument->Modify(false);
        }
    }
    DestroyProject();
    Destroy();
}

// The order matters: the views go before the document they show, and the session's project is
// closed last.
void CMainFrame::DestroyProject() {
    // A running pass fills the project that goes now.
    StopPolling();
    CloseChildFrame(kLadderViewKind);
    CloseChildFrame(kParamViewKind);
    DeleteDocument(m_pDocument);
    m_project.Close();
}

bool CMainFrame::OpenProjectFile(const std::string& path) {
    return m_projectCommands->OpenProjectFile(path);
}

bool CMainFrame::SaveProject() {
    return m_projectCommands->SaveProject();
}

CQ730WxDoc* CMainFrame::MakeDocument(std::shared_ptr<SessionProject> project) {
    auto* document =
        static_cast<CQ730WxDoc*>(m_services.projectTemplate->CreateDocument(wxEmptyString, wxDOC_SILENT));
    // The session's projects are the program's own CQ730Doc, made by its factory.
    if (document) document->SetCore(std::static_pointer_cast<CQ730Doc>(std::move(project)));
    return document;
}

// The pointer comes by value, so clearing m_pDocument does not lose the object to delete. For the
// shown document, the session is detached first and keeps no pointer to a deleted core.
void CMainFrame::DeleteDocument(CQ730WxDoc* document) {
    if (!document) return;
    if (document == m_pDocument) {
        m_pDocument = nullptr;
        m_session.SetDocument(nullptr);
    }
    delete document;
}

// Unlike OpenProject, this drops the shown project before the new one exists, and it leaves
// setting m_pDocument to the caller. Null means that the project or its document could not be
// made.
CQ730WxDoc* CMainFrame::NewProject() {
    DropShownProject();
    if (!m_project.New()) return nullptr;
    return MakeDocument(m_project.Shared());
}

CQ730WxDoc* CMainFrame::ProjectDocument() {
    // A document without a child frame is not reused.
    if (m_pDocument && (m_pPlcFrame || m_pParamFrame)) return m_pDocument;
    return NewProject();
}

bool CMainFrame::OpenProject(const std::string& path, std::string* message) {
    // Read before anything is dropped, so a failed read returns with the old views still up.
    if (!m_project.Open(path, message)) return false;
    DropShownProject();
    m_pDocument = MakeDocument(m_project.Shared());
    if (m_pDocument) m_session.SetDocument(&m_pDocument->Core());
    m_shell.projectPath = path;
    return m_pDocument != nullptr;
}

bool CMainFrame::SaveProjectTo(const std::string& path) {
    if (!m_project.SaveTo(path)) return false;
    m_shell.projectPath = path;
    return true;
}

void CMainFrame::ShowProjectTitle() {
    // When both frames exist, the parameter frame gets the title.
    CProjectChildFrame* child = m_pParamFrame ? static_cast<CProjectChildFrame*>(m_pParamFrame) : m_pPlcFrame;
    if (!child) return;
    child->SetTitle(Wx(ProjectFileTitle()));
    UpdateStatusPanes(0, ProjectFileTitle());
    UpdateTitle();
}

void CMainFrame::OnRefreshStatus() {
    CPlcView* view = GetPlcView();
    if (!view || !view->IsMonitoring()) return;
    // Stopped first, then pane 3 goes back from the monitoring state to the plain link state.
    view->StopMonitoring();
    UpdateStatusPanes(3, LoadString(m_drive.connected ? kStrConnected : kStrNotConnected));
    m_aui.Update();
    if (m_pPlcFrame) m_pPlcFrame->Refresh();
}

void CMainFrame::RefreshProjectViews() {
    if (m_pParamFrame) m_pParamFrame->Refresh();
    if (m_pPlcFrame) m_pPlcFrame->Refresh();
}

void CMainFrame::OnExit(wxCommandEvent&) {
    // Close sends a close event, so Exit passes through OnClose and its save question.
    Close();
}

}  // namespace q730
