/*
 * Runs the commands that talk to the drive: connecting, reading, writing, passwords and periodic
 * refreshing of the parameter list. Read and Write first ask their questions, then hand the
 * session and a request to a transfer function, and last refresh the views. The shell state's busy
 * and auto-refresh flags tie the commands together, because the update handlers read them. A lost
 * link comes in through the session's closed handler, which resets the panes and ends polling and
 * any ladder watch.
 */
#include "q730/shell/ui/link_commands.h"

#include <wx/msgdlg.h>

#include "portwire/port_list.h"
#include "q730/document/model_table.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/link/connect_probe.h"
#include "q730/link/drive_command_strings.h"
#include "q730/link/read_all.h"
#include "q730/link/write_all.h"
#include "q730/shell/drive_commands.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/startup_link.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/connect_dlg.h"
#include "q730/shell/ui/ladder_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/program_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/ui_services.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/password_dlgs.h"
#include "shared/ui/station_select_dlg.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

// The ladder program is simulated: stop it?; it is monitored: stop that first.
constexpr int kStrStopSimulation = 61612;

// The serial ports of the machine, without the "TCPIP" entry the dialog adds.
std::vector<std::string> SerialPorts() {
    std::vector<std::string> ports = ListPortNames();
    // Only a last entry is dropped: COM1, COM2, TCPIP becomes COM1, COM2. The empty test must come
    // first, since back() on an empty vector is undefined.
    if (!ports.empty() && ports.back() == "TCPIP") ports.pop_back();
    return ports;
}

}  // namespace

LinkCommands::LinkCommands(CMainFrame& frame)
    : CommandController(frame),
      m_frame(frame),
      m_transfer(frame.Session()),
      m_refresh(frame.Session()),
      m_timer(&frame) {
    OnCommand(cmd::Connect, &LinkCommands::OnConnect);
    OnCommand(cmd::ReadFromDrive, &LinkCommands::OnReadFromDrive);
    OnCommand(cmd::WriteToDrive, &LinkCommands::OnWriteToDrive);
    OnCommand(cmd::ParamPassword, &LinkCommands::OnParamPassword);
    OnCommand(cmd::ParamPasswordClear, &LinkCommands::OnParamPasswordClear);
    OnCommand(cmd::PlcLock, &LinkCommands::OnPlcLock);
    OnCommand(cmd::PlcUnlock, &LinkCommands::OnPlcUnlock);
    OnCommand(cmd::AutoRefresh, &LinkCommands::OnAutoRefresh);
    OnUpdate(cmd::Connect, &LinkCommands::OnUpdateLink);
    for (int command : {cmd::ReadFromDrive, cmd::WriteToDrive, cmd::ParamPassword, cmd::ParamPasswordClear,
                        cmd::PlcLock, cmd::PlcUnlock})
        OnUpdate(command, &LinkCommands::OnUpdateReadWrite);
    OnUpdate(cmd::AutoRefresh, &LinkCommands::OnUpdateAutoRefresh);
    // The timer belongs to the frame, so its events arrive there; binding by the timer's id keeps
    // the events of other timers out of OnTimer.
    frame.Bind(wxEVT_TIMER, &LinkCommands::OnTimer, this, m_timer.GetId());
    frame.Session().SetLinkClosedHandler([this] { ShowDisconnected(); });
}

LinkCommands::~LinkCommands() {
    // The handler captures this controller, so it is removed before anything else; a link closed
    // later must not call into a destroyed object.
    m_frame.Session().SetLinkClosedHandler({});
    m_timer.Stop();
    m_refresh.Stop();
}

// ---- Connect ----

void LinkCommands::OnConnect(wxCommandEvent&) {
    CPlcView* ladder = m_frame.GetPlcView();
    if (ladder && ladder->IsSimulating()) {
        if (!Ui().AskYesNo(LoadString(kStrStopSimulation), true)) return;
        ladder->StopSimulation();
    }
    if (m_connectDlg.IsOpen()) return;
    ShellState& shell = m_frame.Shell();
    // ShowConnected takes the first version word, so the words of an earlier connection are
    // cleared before the new probe.
    shell.versionWords.clear();
    const ShellServices& services = m_frame.Services();
    CConnectDlg& dlg = m_connectDlg.Get([&] {
        return new CConnectDlg(&m_frame, ConnectContext{services.transport,
                                                        &m_frame.Session(),
                                                        &shell,
                                                        services.linkSettings,
                                                        {},
                                                        [this] { StopPolling(); },
                                                        [this] { ShowDisconnected(); }});
    });
    dlg.OfferSerialPorts(SerialPorts());
    // OK alone is not enough: the dialog must also have opened the link, and a drive already
    // marked connected is not probed again.
    if (dlg.DoModal() != wxID_OK || !dlg.m_bOpened || m_frame.Drive().connected) return;
    // A failed probe returns before the connected flag is set, so the commands that depend on it
    // see no connected drive.
    if (!ProbeStations(m_frame.Session(), shell.stations, shell.versionWords)) return;
    DriveState& drive = m_frame.Drive();
    drive.connected = true;
    drive.tcpLink = dlg.m_bTcp;
    m_frame.UpdateStatusPanes(5, dlg.m_strStation);
    ShowConnected();
    if (services.savePortSettings) services.savePortSettings();
    m_frame.Layout();
}

void LinkCommands::ShowConnected() {
    const ShellState& shell = m_frame.Shell();
    DriveState& drive = m_frame.Drive();
    // The first station's firmware word, read with the variant the last station set.
    const int variant = m_frame.Document() ? m_frame.Document()->Core().ModelVariant() : 0;
    // front() needs at least one version word, so this method may run only after a probe has
    // filled the list.
    const std::string version = ConnectVersionText(shell.versionWords.front(), variant);
    drive.firmware = FirmwareFromText(version);
    m_frame.UpdateStatusPanes(1, version);
    m_frame.UpdateStatusPanes(3, LoadString(kStrConnected));
    const std::string model = ModelNameFromCode(drive.frame.modelCode);
    if (m_frame.Services().setDriveModel) m_frame.Services().setDriveModel(model);
    m_frame.UpdateStatusPanes(4, model);
    Ui().ShowMessage(LoadString(kStrLinked), MessageKind::Information);
}

void LinkCommands::ShowDisconnected() {
    // Either sign is enough, as the refresh object and the shell's flag are kept separately;
    // StopPolling switches both off.
    if (m_refresh.IsOn() || m_frame.Shell().autoRefresh) StopPolling();
    // The firmware and the PLC's state are the drive's: without one, as at start.
    m_frame.ResetStatusPane(1);
    m_frame.ResetStatusPane(2);
    m_frame.UpdateStatusPanes(3, LoadString(kStrNotConnected));
    m_frame.UpdateStatusPanes(5, "");
    // A watch of the ladder program reads nothing more without a link.
    if (CPlcView* ladder = m_frame.GetPlcView()) ladder->EndWatchForLostLink();
}

void LinkCommands::OnUpdateLink(wxUpdateUIEvent& event) {
    event.Enable(m_frame.Shell().mode == 0 || m_frame.Shell().mode == 1);
}

// ---- Read and Write ----

bool LinkCommands::AskStation() {
    CStationSelectDlg dlg(&m_frame, m_frame.Shell().stations, kStrChooseStation);
    // Cancelling leaves the previous command's station in the drive state, so callers must use it
    // only after a true result.
    if (dlg.DoModal() != wxID_OK) return false;
    m_frame.Drive().station = dlg.m_nStation;
    return true;
}

bool LinkCommands::ChooseWhatToTransfer(bool& program, bool& parameters) {
    CQ730WxDoc* document = m_frame.Document();
    CProgramSelectDlg dlg(&m_frame, document ? &document->Core() : nullptr);
    const bool ladder = m_frame.GetPlcFrame() != nullptr;
    const bool list = m_frame.GetParamFrame() != nullptr;
    // The open windows set the starting choice. With a ladder window, alone or beside the list,
    // only the program is ticked; with the list alone, only the parameters; with neither, both.
    dlg.m_bProgram = ladder || !list;
    dlg.m_bParameters = !ladder;
    dlg.m_bProgramAvailable = true;
    if (dlg.DoModal() != wxID_OK) return false;
    program = dlg.m_bProgram;
    parameters = dlg.m_bParameters;
    // OK with both boxes cleared counts as nothing to do, like Cancel.
    return program || parameters;
}

void LinkCommands::RefreshParameterRows(bool allColumns) {
    CParameterView* view = m_frame.GetParamView();
    if (!view || !m_frame.Document()) return;
    const int shown = m_frame.Shell().groupShown;
    const int groups = static_cast<int>(m_frame.Document()->Core().Groups().size());
    for (int g = 0; g < groups; ++g) {
        // With group 2 shown out of five, the loop updates group 2 alone; with kAllGroups it
        // updates all five. A shown number past the last group matches nothing.
        if (shown != kAllGroups && shown != g) continue;
        if (allColumns) {
            view->UpdateRows(g);
        } else {
            view->UpdateGroupRows(g);
        }
    }
}

void LinkCommands::OnReadFromDrive(wxCommandEvent&) {
    CQ730WxDoc* document = m_frame.Document();
    if (!document) return;
    if (CPlcView* ladder = m_frame.GetPlcView()) {
        // A running simulation or watch ends before the questions are asked, so cancelling one of
        // them does not bring it back.
        if (ladder->IsSimulating()) ladder->StopSimulation();
        if (ladder->IsMonitoring()) ladder->StopMonitoring();
    }
    ReadRequest request;
    // Each step runs only if the one before succeeded, so the save step is reached only for a read
    // that is otherwise settled. It comes before the transfer because the read replaces project
    // data.
    if (!AskStation() || !ChooseWhatToTransfer(request.program, request.parameters) ||
        !m_frame.SaveChangesFirst())
        return;
    request.station = m_frame.Drive().station;
    m_frame.Progress().PlaceIn(m_frame.GetClientSize());
    DriveSession& session = m_frame.Session();
    // The session is given the project only for the length of the read; the pointer is cleared
    // below so that it does not outlast the command.
    session.SetCurrentDocument(&document->Core());
    // Set just around the transfer: while it is on, the update handlers for Read, Write, passwords
    // and auto-refresh see a busy link, and the ladder view's frameBusy hook answers true.
    m_frame.Shell().readBusy = true;
    // The result is not looked at, since the clean-up and the refresh below are due after a failed
    // read as well.
    ReadFromDrive(session, m_transfer, request, m_frame.Ladder().ReadFromDriveHook(),
                  [this] { RefreshParameterRows(true); });
    m_frame.Shell().readBusy = false;
    session.SetCurrentDocument(nullptr);
    Ui().ReportProgress(std::string(), -1, 0);
    m_frame.RefreshProjectViews();
}

void LinkCommands::OnWriteToDrive(wxCommandEvent&) {
    CQ730WxDoc* document = m_frame.Document();
    m_frame.Drive().unwrittenFrequencies.clear();
    if (!document) return;
    // Read stops a watch by itself; Write instead gives up when this check fails.
    if (CPlcView* ladder = m_frame.GetPlcView(); ladder && !ladder->CheckNotMonitoring()) return;
    WriteRequest request;
    if (!AskStation() || !ChooseWhatToTransfer(request.program, request.parameters)) return;
    request.station = m_frame.Drive().station;
    m_frame.Progress().PlaceIn(m_frame.GetClientSize());
    m_frame.Shell().writeBusy = true;
    WriteToDrive(m_frame.Session(), m_transfer, request, m_frame.Ladder().WriteToDriveHooks());
    m_frame.Shell().writeBusy = false;
    Ui().ReportProgress(std::string(), -1, 0);
    // The modified flags of what reached the drive are cleared.
    if (CParameterView* view = m_frame.GetParamView()) view->List()->Refresh();
    m_frame.RefreshProjectViews();
}

void LinkCommands::OnUpdateReadWrite(wxUpdateUIEvent& event) {
    const CPlcView* ladder = m_frame.GetPlcView();
    // The six commands bound to this handler share one answer, computed by DriveCommandEnabled
    // from these facts alone.
    DriveCommandContext context;
    context.ladderFrame = m_frame.GetPlcFrame() != nullptr;
    context.parameterFrame = m_frame.GetParamFrame() != nullptr;
    context.ladderMonitoring = ladder && ladder->IsMonitoring();
    context.connected = m_frame.Drive().connected;
    context.readBusy = m_frame.Shell().readBusy;
    context.writeBusy = m_frame.Shell().writeBusy;
    event.Enable(DriveCommandEnabled(context));
}

// ---- Passwords ----

PasswordPrompts LinkCommands::Prompts() {
    // The dialogs are built only when a prompt is called. No value means cancelled, so a command
    // can tell that from an empty password that was confirmed.
    PasswordPrompts prompts;
    prompts.input = [this]() -> std::optional<std::string> {
        CPasswordInputDlg dlg(&m_frame, kPasswordTexts);
        if (dlg.DoModal() != wxID_OK) return std::nullopt;
        return dlg.m_strPassword;
    };
    prompts.set = [this]() -> std::optional<std::string> {
        CPasswordSetDlg dlg(&m_frame, kPasswordTexts);
        if (dlg.DoModal() != wxID_OK) return std::nullopt;
        return dlg.m_strPassword;
    };
    prompts.change = [this]() -> std::optional<PasswordChange> {
        CPasswordChangeDlg dlg(&m_frame, kPasswordTexts);
        if (dlg.DoModal() != wxID_OK) return std::nullopt;
        return PasswordChange{dlg.m_strOld, dlg.m_strNew};
    };
    return prompts;
}

PasswordFrames LinkCommands::Frames() const {
    return {m_frame.GetPlcFrame() != nullptr, m_frame.GetParamFrame() != nullptr};
}

bool LinkCommands::UnlockParameters(int station) {
    return q730::UnlockParameters(m_frame.Session(), station, Prompts());
}

void LinkCommands::OnParamPassword(wxCommandEvent&) {
    if (AskStation()) ParamPasswordCommand(m_frame.Session(), m_frame.Drive().station, Frames(), Prompts());
}

void LinkCommands::OnParamPasswordClear(wxCommandEvent&) {
    if (AskStation())
        ParamPasswordClearCommand(m_frame.Session(), m_frame.Drive().station, Frames(), Prompts());
}

void LinkCommands::OnPlcLock(wxCommandEvent&) {
    if (AskStation()) PlcLockCommand(m_frame.Session(), m_frame.Drive().station, Prompts());
}

void LinkCommands::OnPlcUnlock(wxCommandEvent&) {
    if (AskStation()) PlcUnlockCommand(m_frame.Session(), m_frame.Drive().station, Prompts());
}

// ---- Auto-refresh ----

void LinkCommands::OnAutoRefresh(wxCommandEvent&) {
    ShellState& shell = m_frame.Shell();
    if (shell.autoRefresh) {
        StopPolling();
        return;
    }
    // This asks with its own dialog instead of AskStation, so the polled station does not replace
    // the one in the drive state.
    CStationSelectDlg dlg(&m_frame, shell.stations, kStrChooseStation);
    if (dlg.DoModal() != wxID_OK) return;
    StartPolling(dlg.m_nStation);
}

void LinkCommands::StartPolling(int station) {
    CQ730WxDoc* document = m_frame.Document();
    if (!document) return;
    AutoRefreshView view;
    // The window is looked up at each call, because the parameter list may be closed or opened
    // again while polling goes on.
    view.hasParameterList = [this] { return m_frame.GetParamFrame() != nullptr; };
    view.refreshParameterList = [this] { OnPollingData(); };
    // A failed pass switched auto-refresh off and has shown why.
    view.stopped = [this] {
        m_timer.Stop();
        m_frame.Shell().autoRefresh = false;
    };
    m_frame.Shell().autoRefresh = true;
    m_refresh.Start(station, document->Core(), std::move(view));
    m_timer.Start(kPollingPeriodMs);
}

void LinkCommands::StopPolling() {
    // The timer stops first, so no tick asks for a new pass once the refresh is being shut down.
    m_timer.Stop();
    m_refresh.Stop();
    m_frame.Shell().autoRefresh = false;
}

void LinkCommands::OnTimer(wxTimerEvent&) {
    m_refresh.OnTimer();
}

void LinkCommands::OnPollingData() {
    RefreshParameterRows(false);
}

void LinkCommands::OnUpdateAutoRefresh(wxUpdateUIEvent& event) {
    const ShellState& shell = m_frame.Shell();
    // The check mark below follows the flag even when the item is disabled for want of a parameter
    // window.
    event.Enable(m_frame.GetParamFrame() != nullptr &&
                 AutoRefreshEnabled(m_frame.Drive().connected, shell.readBusy, shell.writeBusy));
    event.Check(shell.autoRefresh);
}

}  // namespace q730
