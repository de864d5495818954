// The main frame: its life, closing with the save question, help and the
// smaller commands.
#include "q730/shell/ui/main_frame.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "q730/shell/command_table.h"
#include "q730/shell/help_topics.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/ui/about_dlg.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/help_opener.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"

namespace q730 {

CMainFrame::CMainFrame(wxDocManager* manager, CSerial& transport)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, BundleText(kStrMainTitle), wxDefaultPosition,
                       wxSize(1024, 720)),
      m_session(transport, m_drive) {
    // 10-34 and 23-20 start at 1 until a project or the drive gives them.
    m_drive.value1034 = 1;
    m_drive.value2320 = 1;
    m_pProgress = new CProgressDlg(this);
    InitTrendSettings();
}

CMainFrame::~CMainFrame() {
    m_aui.UnInit();
    CConfiguratorApp::Get().ForgetMainFrame();
}

void CMainFrame::InitTrendSettings() {
    m_drive.frame.InitTrendSettings();
}

void CMainFrame::StopPolling() {
    // Auto-refresh starts from the parameter list view; until a worker runs
    // there is nothing to wait for.
    m_shell.autoRefresh = false;
}

void CMainFrame::StopLadderActivity() {
    if (CPlcView* view = GetPlcView()) {
        if (view->IsSimulating()) view->StopSimulation();
        if (view->IsMonitoring()) view->StopMonitoring();
    }
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    if (!m_shell.printing) {
        StopLadderActivity();
        if (m_pParamFrame && m_shell.autoRefresh) StopPolling();
        if (m_pDocument && m_pDocument->IsModified()) {
            const int answer = event.CanVeto() ? AskSaveChanges() : wxNO;
            if (answer == wxCANCEL || (answer == wxYES && !SaveProject())) {
                event.Veto();
                return;
            }
            m_pDocument->Modify(false);
        }
    }
    DestroyProject();
    Destroy();
}

void CMainFrame::DestroyProject() {
    CloseChildFrame(kLadderViewKind);
    CloseChildFrame(kParamViewKind);
    DeleteDocument(m_pDocument);
    m_pDocument = nullptr;
    m_session.SetDocument(nullptr);
}

void CMainFrame::OnRefreshStatus() {
    CPlcView* view = GetPlcView();
    if (!view || !view->IsMonitoring()) return;
    view->StopMonitoring();
    UpdateStatusPanes(3, LoadString(m_drive.connected ? kStrConnected : kStrNotConnected));
    m_aui.Update();
    if (m_pPlcFrame) m_pPlcFrame->Refresh();
}

bool CMainFrame::OpenHelp(const std::string& topic) {
    return OpenHelpTopic(topic);
}

void CMainFrame::OnContextHelp(wxCommandEvent&) {
    std::string topic;
    CPlcView* view = GetPlcView();
    const bool ladderShown = view && m_shell.viewKind == kLadderViewKind && m_pDocument;
    if (ladderShown) {
        if (const auto cell = view->FirstSelectedCell())
            topic = HelpTopicForElement(HelpElementAt(m_pDocument->Core().Ladder(), *cell));
    }
    OpenHelp(topic);
}

void CMainFrame::OnExit(wxCommandEvent&) {
    Close();
}

void CMainFrame::OnAbout(wxCommandEvent&) {
    CAboutDlg dlg(this);
    dlg.ShowModal();
}

void CMainFrame::OnRecentFile(wxCommandEvent& event) {
    CConfiguratorApp::Get().OnMruFile(event.GetId() - CommandWindowId(cmd::FirstRecentFile));
}

void CMainFrame::OnUpdateFileSave(wxUpdateUIEvent& event) {
    event.Enable(m_pDocument != nullptr);
}

void CMainFrame::OnUpdatePlcMode(wxUpdateUIEvent& event) {
    event.Enable(m_shell.mode == 1);
}

void CMainFrame::OnUpdateInvMode(wxUpdateUIEvent& event) {
    event.Enable(m_shell.mode == 0);
}

}  // namespace q730
