// The ladder view's run commands as the main frame serves them: status panes,
// the station chooser, the reads before a watch starts, the end of a watch.
#include "q730/document/q730_doc.h"
#include "q730/ladder/ui/plc_canvas.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/link/read_all.h"
#include "q730/shell/ui/ladder_commands.h"
#include "q730/shell/ui/link_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/program_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/message_dialogs.h"

namespace q730 {

namespace {

constexpr int kStrSaveBeforeRead = 61584;

}  // namespace

void LadderCommands::AddRunHooks(PlcViewContext& context) {
    context.setStatus = [this](int pane, const std::string& text) { m_frame.UpdateStatusPanes(pane, text); };
    context.askStation = [this] { return m_frame.Link().AskStation() ? m_frame.Drive().station : -1; };
    context.readBeforeMonitor = [this](int station) { return ReadBeforeMonitor(station); };
    // The frame ends the watch after the event that reported it has run.
    context.monitorEnded = [this] { m_frame.CallAfter([this] { m_frame.OnRefreshStatus(); }); };
    context.frameBusy = [this] { return m_frame.Shell().readBusy || m_frame.Shell().writeBusy; };
}

void LadderCommands::OnToggleLadderBars(wxCommandEvent&) {
    bool& shown = m_frame.Shell().ladderToolbars;
    shown = !shown;
    m_frame.ShowLadderToolbars(shown);
    if (shown) m_frame.EnableLadderToolbars(true);
    if (CPlcView* view = m_frame.GetPlcView(); view && view->Canvas()) view->Canvas()->Refresh();
}

void LadderCommands::OnUpdateLadderBars(wxUpdateUIEvent& event) {
    event.Enable(true);
    event.Check(m_frame.Shell().ladderToolbars);
}

bool LadderCommands::ReadBeforeMonitor(int station) {
    CQ730WxDoc* document = m_frame.Document();
    if (!document) return false;
    CProgramSelectDlg dlg(&m_frame, &document->Core());
    dlg.m_bProgram = true;
    dlg.m_bParameters = false;
    // Cancel reads nothing and the watch still starts.
    if (dlg.DoModal() != wxID_OK || (!dlg.m_bProgram && !dlg.m_bParameters)) return true;
    // A save that fails or is cancelled ends the read, and the watch with it:
    // the read would replace the edits that were to be saved.
    if (document->Core().IsModified() && Ui().AskYesNo(LoadString(kStrSaveBeforeRead), true) &&
        !m_frame.SaveProject())
        return false;
    ReadRequest request;
    request.station = station;
    request.program = dlg.m_bProgram;
    request.parameters = dlg.m_bParameters;
    m_frame.Progress().PlaceIn(m_frame.GetClientSize());
    DriveSession& session = m_frame.Session();
    session.SetCurrentDocument(&document->Core());
    m_frame.Shell().readBusy = true;
    const bool read = ReadFromDrive(session, m_frame.Link().Transfer(), request, ReadFromDriveHook());
    m_frame.Shell().readBusy = false;
    session.SetCurrentDocument(nullptr);
    Ui().ReportProgress(std::string(), -1, 0);
    m_frame.RefreshProjectViews();
    return read;
}

}  // namespace q730
