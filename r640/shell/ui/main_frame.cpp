// The main frame: its life, the shown project, the status panes, the project
// tree, the link watchdog and auto-refresh.
#include "r640/shell/ui/main_frame.h"

#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <utility>

#include "r640/document/model_table.h"
#include "r640/shell/shell_strings.h"
#include "r640/shell/ui/command_controller.h"
#include "r640/shell/ui/r640_view.h"
#include "r640/shell/ui/shell_commands.h"
#include "shared/base/ui_services.h"
#include "shared/monitor/live_group.h"
#include "shared/monitor/monitor_poller.h"
#include "shared/ui/file_dialog.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/project_bar.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

constexpr int kWatchdogTimer = 1;
constexpr int kWatchdogPeriodMs = 10000;
constexpr auto kPollPeriod = std::chrono::milliseconds(100);
// How often the window repaints while a command waits for a refresh pass to
// give up the link.
constexpr auto kPaintSlice = std::chrono::milliseconds(15);
// Tree item data: "Parameter" and the groups 2002 + 2 x group.
constexpr int kTreeParameter = 2000;
constexpr int kTreeFirstGroup = 2002;

}  // namespace

CMainFrame::CMainFrame(FrameServices services, FrameHooks hooks)
    : wxFrame(nullptr, wxID_ANY, BundleText(kStrMainTitle), wxDefaultPosition, wxSize(1024, 720)),
      m_services(std::move(services)),
      m_hooks(std::move(hooks)),
      m_session(*m_services.transport, m_fields),
      m_transfer(m_session),
      m_link{m_session, m_transfer, *m_services.transport},
      m_project([this] {
          return std::make_unique<R640Project>(m_values,
                                               [this](R640Project& project) { CommitProject(project); });
      }),
      m_watchdog(this, kWatchdogTimer) {
    m_values.m_strProgramFolder = m_services.programFolder;
    m_values.m_nModelCode = m_fields.m_nModelCode;
    InitTrendSettings(m_values);
    m_pProgress = new CProgressDlg(this);
    // A command that stopped on a time-out checks the stations at once and
    // names those it dropped in its own message.
    m_link.checkStations = [this] {
        std::string dropped;
        if (m_fields.m_bLinked) CheckStations(dropped);
        return dropped;
    };
    m_watchSession = std::make_unique<DriveSession>(*m_services.transport, m_watchFields);
    m_watchSession->SetStopFlag(&m_linkHeld);
    m_watchWorker = std::make_unique<MonitorPoller>(std::chrono::milliseconds(kWatchdogPeriodMs));
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnWatchdogTick(); }, kWatchdogTimer);
}

CMainFrame::~CMainFrame() {
    m_watchdog.Stop();
    m_linkHeld.store(true);
    m_watchWorker->Stop();
    if (m_poller) m_poller->Stop();
    m_aui.UnInit();
    if (m_services.frameDestroyed) m_services.frameDestroyed();
}

HookContext CMainFrame::MakeHookContext() {
    HookContext context;
    context.parent = this;
    context.link = &m_link;
    context.document = Document();
    context.projectFolder = ProjectFolder(ProjectPath(), Services().recentFiles);
    context.values = Project() ? &Project()->Values() : nullptr;
    context.newLiveGroup = [this] { return NewLiveGroup(); };
    context.holdLink = [this] { return std::make_shared<LinkHold>(*this); };
    return context;
}

CR640View* CMainFrame::View() const {
    return m_child ? m_child->View() : nullptr;
}

// ---------------------------------------------------------------- Project

void CMainFrame::CommitProject(R640Project& project) {
    // The old child shows the old project, which goes now.
    if (m_child) {
        m_child->Destroy();
        m_child = nullptr;
    }
    const std::string folder = m_values.m_strProgramFolder;
    m_values = project.Values();
    m_values.m_strProgramFolder = folder;
    m_fields.m_nModelCode = project.Values().m_nModelCode;
    m_fields.m_strModelName = project.Values().m_strModel;
    m_session.SetReadTarget(&project.Doc().Groups());
    m_session.SetFirmware(project.Doc().m_fFirmwareVersion);
}

void CMainFrame::ShowChildFor(R640Project& project) {
    m_nShownGroup = kAllGroups;
    m_child = new CChildFrame(m_clientArea, project.Doc());
    m_child->View()->SetGroupOpener([this](int group, int row) {
        if (OpenParaGroup(group, row)) Document()->SetModifiedFlag(true);
        if (CR640View* view = View()) view->UpdateGroupRows(group);
    });
    m_clientArea->GetSizer()->Add(m_child, 1, wxEXPAND);
    m_clientArea->Layout();
    m_child->View()->FillList(m_nShownGroup);
    m_child->View()->SelectRow(0);
    BuildProjectTree();
    ShowProjectTitle();
    UpdateStatusPanes(3, m_fields.m_strModelName);
}

bool CMainFrame::OpenParaGroup(int group, int startRow) {
    if (!m_hooks.openParaGroup || !Document()) return false;
    // The dialog stays open between its commands, while the watchdog goes on
    // checking the link and the status bar follows it; each of its commands
    // holds the link (HookContext::holdLink) while it writes, with its questions.
    return m_hooks.openParaGroup(MakeHookContext(), group, startRow);
}

bool CMainFrame::NewProject() {
    if (m_child) {
        m_child->Destroy();
        m_child = nullptr;
    }
    if (m_values.m_strModel.empty()) {
        std::string capacity;
        m_values.m_strModel = LookupModelName(m_values.m_nModelCode, capacity);
    }
    if (!m_project.New()) return false;
    if (!Project()->Doc().OnNewDocument()) Ui().ShowMessage(Project()->LastError(), MessageKind::Error);
    Project()->SetModified(false);
    ShowChildFor(*Project());
    return true;
}

bool CMainFrame::OpenProjectFile(const std::string& path) {
    if (m_fields.m_bAutoRefresh) {
        Ui().ShowMessage(LoadString(kStrUnderRefresh), MessageKind::Information);
        return false;
    }
    std::string message;
    if (!m_project.Open(path, &message)) {
        // The message names the file, whichever reading step refused it.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        if (message.find(name) == std::string::npos) message = name + ":\n" + message;
        Ui().ShowMessage(message, MessageKind::Error);
        return false;
    }
    ShowChildFor(*Project());
    if (m_services.recentFiles) m_services.recentFiles->Add(path);
    ScheduleRecentMenu();
    return true;
}

bool CMainFrame::SaveProjectTo(const std::string& path) {
    if (!Project()) return false;
    if (!m_project.SaveTo(path)) {
        Ui().ShowMessage(Project()->LastError(), MessageKind::Error);
        return false;
    }
    if (m_services.recentFiles) m_services.recentFiles->Add(path);
    ScheduleRecentMenu();
    ShowProjectTitle();
    return true;
}

void CMainFrame::ShowProjectTitle() {
    const std::string name = ProjectFileName(m_project.Path());
    const wxString title = name.empty() ? BundleText(kStrNewProject) : Wx(name);
    if (m_child) m_child->SetTitle(title);
    UpdateStatusPanes(0, name);
    SetTitle(BundleText(kStrMainTitle) + (m_child ? " - [" + title + "]" : wxString()));
}

void CMainFrame::CloseProject() {
    if (m_child) {
        m_child->Destroy();
        m_child = nullptr;
    }
    m_tree->DeleteAllItems();
    m_project.Close();
    m_fields.m_strModelName.clear();
    m_values.m_strModel.clear();
    m_session.SetReadTarget(nullptr);
    UpdateStatusPanes(3, "");
    UpdateStatusPanes(0, "");
    SetTitle(BundleText(kStrMainTitle));
}

// ---------------------------------------------------------------- Panes, tree, list

void CMainFrame::UpdateStatusPanes(int pane, const std::string& text) {
    if (pane < 0 || pane >= kStatusPaneCount || !GetStatusBar()) {
        Refresh();
        return;
    }
    const wxString label = pane < 4 ? BundleText(kStrPaneFile + pane) : wxString();
    SetStatusText(label + Wx(text), pane);
}

wxString CMainFrame::StatusPaneText(int pane) const {
    return GetStatusBar() ? GetStatusBar()->GetStatusText(pane) : wxString();
}

void CMainFrame::BuildProjectTree() {
    m_tree->DeleteAllItems();
    const wxTreeItemId root = m_tree->AddRoot(BundleText(kStrProject));
    const wxTreeItemId parameter =
        m_tree->AppendItemWithData(root, BundleText(kStrParameter), kTreeParameter);
    for (int g = 0; g < kGroupCount; ++g)
        m_tree->AppendItemWithData(parameter, wxString::Format("%02d-XX", g), kTreeFirstGroup + 2 * g);
    m_tree->Expand(root);
    m_tree->Expand(parameter);
}

void CMainFrame::OnTreeSelect() {
    if (!View()) return;
    const int data = m_tree->ItemData(m_tree->GetSelection());
    if (data <= 0) return;
    const int group = data == kTreeParameter ? kAllGroups : (data - kTreeFirstGroup) / 2;
    if (group == m_nShownGroup || group >= kGroupCount) return;
    ShowGroupInList(group);
}

void CMainFrame::ShowGroupInList(int group) {
    m_nShownGroup = group;
    if (!View()) return;
    View()->FillList(group);
    View()->List()->SetFocus();
    View()->SelectRow(0);
}

void CMainFrame::RefreshListRows() {
    if (!View()) return;
    if (m_nShownGroup >= 0) {
        View()->UpdateRows(m_nShownGroup);
        return;
    }
    for (int g = 0; g < kGroupCount; ++g) View()->UpdateRows(g);
}

// ---------------------------------------------------------------- Watchdog

void CMainFrame::StartWatchdog() {
    m_watchdog.Start(kWatchdogPeriodMs);
}

void CMainFrame::OnWatchdogTick() {
    if (!m_fields.m_bLinked) return;
    // Inside a link command, or a message of the last tick, the tick waits for its end.
    if (IsLinkHeld()) {
        if (!m_tickMissed) m_afterHold.push_back([this] { OnWatchdogTick(); });
        m_tickMissed = true;
        return;
    }
    m_tickMissed = false;
    CheckStationsOffThread();
}

// A silent station costs the worker a reply time-out; the window goes on
// painting and taking input meanwhile. The exchanges meet the refresh pass's
// and the commands' on the transport's lock.
void CMainFrame::CheckStationsOffThread() {
    if (m_checkUnderWay || m_closing) return;
    m_checkUnderWay = true;
    if (!m_watchWorker->IsRunning()) m_watchWorker->Start();
    const uint64_t holdsBegun = m_holdsBegun;
    m_watchWorker->Post([this, stations = m_fields.m_stations, holdsBegun]() -> PollOutcome {
        std::vector<int> silent = SilentStations(*m_watchSession, stations);
        // Asked to stop (the refresh stopping, a hold beginning), the session
        // refused the rest of the exchanges: those stations were not asked.
        const bool stopped = m_watchSession->TakeStopped();
        return {true, [this, silent = std::move(silent), holdsBegun, stopped] {
                    OnStationsChecked(silent, holdsBegun, stopped);
                }};
    });
}

void CMainFrame::OnStationsChecked(const std::vector<int>& silent, uint64_t holdsBegun, bool stopped) {
    m_checkUnderWay = false;
    if (stopped || holdsBegun != m_holdsBegun || IsLinkHeld()) {
        // A command took the link meanwhile, and may have dropped or linked
        // stations: what it did stands, and the check runs again after it.
        // So does a check that was stopped before it asked every station.
        if (IsLinkHeld())
            m_afterHold.push_back([this] { CheckStationsOffThread(); });
        else
            CallAfter(&CMainFrame::CheckStationsOffThread);
        return;
    }
    std::string message = std::exchange(m_checkLead, std::string());
    // The failures it tells are told once its message has been closed.
    const std::vector<LiveGroup::Untold> untold = std::exchange(m_checkUntold, {});
    std::string dropped;
    if (TakeCheck(DropStations(m_link, silent), dropped)) message += (message.empty() ? "" : "\n") + dropped;
    if (message.empty()) return;
    LinkHold hold(*this);
    Ui().ShowMessage(message, MessageKind::Error);
}

bool CMainFrame::CheckStations(std::string& message) {
    return TakeCheck(RunWatchdogTick(m_link), message);
}

bool CMainFrame::TakeCheck(const WatchdogTick& tick, std::string& message) {
    if (tick.stopRefresh) StopPolling();
    if (tick.unlinked) {
        m_watchdog.Stop();
        StopPolling();
        ShowUnlinked();
    } else if (!tick.dropped.empty()) {
        UpdateStatusPanes(2, StationsText(m_fields.m_stations));
    }
    if (tick.dropped.empty()) return false;
    if (const auto group = m_liveGroup.lock()) group->TakeStations(m_fields.m_stations);
    message = DroppedStationsText(tick.dropped);
    return true;
}

// ---------------------------------------------------------------- Link holds

void CMainFrame::BeginLinkHold() {
    if (m_linkHolds++ > 0) return;
    ++m_holdsBegun;
    m_linkHeld.store(true);
    HoldPolling(true);
    WaitForPassToYield();
}

// A pass under way gives the link up before its next exchange, so the command
// waits at most for the exchange in progress. Meanwhile the window keeps
// painting: the window system's events other than input are handled (paint,
// layout, but also the window manager's close request), and timers fire, while
// keys and clicks made meanwhile are dropped, so no command starts in between
// and none runs after. A close or a watchdog tick that comes meanwhile waits
// for the hold's end.
void CMainFrame::WaitForPassToYield() {
    std::unique_lock<std::timed_mutex> pass(m_pollPass, std::try_to_lock);
    while (!pass.owns_lock()) {
        RepaintWithoutInput();
        pass.try_lock_for(kPaintSlice);
    }
}

void CMainFrame::EndLinkHold() {
    if (--m_linkHolds > 0) return;
    m_linkHeld.store(false);
    HoldPolling(false);
    // What fell due meanwhile runs after the command has returned.
    for (auto& work : m_afterHold) CallAfter(std::move(work));
    m_afterHold.clear();
}

void CMainFrame::ShowUnlinked() {
    UpdateStatusPanes(1, "");
    UpdateStatusPanes(2, "");
    UpdateStatusPanes(4, LoadString(kStrUnlink));
}

// ---------------------------------------------------------------- Auto-refresh

void CMainFrame::StartPolling(int station) {
    StopPolling();
    if (!Document()) return;
    m_fields.m_nRefreshStation = station;
    m_fields.m_bAutoRefresh = 1;
    m_pollFields = m_fields;
    m_pollSession = std::make_unique<DriveSession>(Transport(), m_pollFields);
    m_pollSession->SetFirmware(Document()->m_fFirmwareVersion);
    m_pollSession->SetStopFlag(&m_linkHeld);
    m_pollTransfer = std::make_unique<CParamTransfer>(*m_pollSession);
    m_poller = std::make_unique<MonitorPoller>(kPollPeriod);
    const auto shape = std::make_shared<const std::vector<ParamGroup>>(ShapeOf(Document()->Groups()));
    m_poller->AddTick([this, shape, station]() -> PollOutcome {
        std::vector<ParamGroup> table = *shape;
        {
            const std::lock_guard<std::timed_mutex> pass(m_pollPass);
            if (m_linkHeld.load()) return {true, {}};
            const bool read = PollPass(*m_pollTransfer, *m_pollSession, table, station);
            // A command took the link between two exchanges: the pass is
            // dropped, and a later one reads again.
            if (m_pollSession->TakeStopped()) return {true, {}};
            if (!read) {
                const std::string error = m_pollFields.m_strLastError;
                return {false, [this, error] { OnPollFailed(error); }};
            }
        }
        return {true, [this, table = std::move(table)] {
                    if (!IsLinkHeld() && Document() && CommitPoll(*Document(), table) && View())
                        View()->UpdateSetValues();
                }};
    });
    m_poller->Start();
}

void CMainFrame::OnPollFailed(const std::string& error) {
    m_fields.m_bAutoRefresh = 0;
    ReportLineFailure(error);
}

std::shared_ptr<LiveGroup> CMainFrame::NewLiveGroup() {
    auto group = std::make_shared<LiveGroup>([this](const std::string& failure, LiveGroup::Untold untold) {
        ReportLineFailure(failure, std::move(untold));
    });
    m_liveGroup = group;
    return group;
}

// The stations are checked at once, so that a drive that went away is told
// in one message with the stations that no longer answer.
void CMainFrame::ReportLineFailure(const std::string& error, LiveGroup::Untold untold) {
    if (IsLinkHeld()) {
        m_afterHold.push_back(
            [this, error, untold = std::move(untold)] { ReportLineFailure(error, untold); });
        return;
    }
    if (!m_fields.m_bLinked) {
        LinkHold hold(*this);
        Ui().ShowMessage(error, MessageKind::Error);
        return;
    }
    // A check under way (a tick's) ends with this failure's message.
    m_checkLead = error;
    if (untold) m_checkUntold.push_back(std::move(untold));
    CheckStationsOffThread();
}

void CMainFrame::StopPolling() {
    // A pass under way gives the link up before its next exchange, so the
    // window waits for the exchange in progress, not for the rest of the pass.
    m_linkHeld.store(true);
    if (m_poller) m_poller->Stop();
    m_linkHeld.store(IsLinkHeld());
    m_fields.m_bAutoRefresh = 0;
}

bool CMainFrame::IsPolling() const {
    return m_poller && m_poller->IsRunning() && m_fields.m_bAutoRefresh;
}

void CMainFrame::HoldPolling(bool hold) {
    if (m_poller) m_poller->SetHold(hold);
}

bool CMainFrame::IsPollingHeld() const {
    return m_poller && m_poller->IsHeld();
}

uint64_t CMainFrame::PollPeriodsDone() const {
    return m_poller ? m_poller->PeriodsDone() : 0;
}

// ---------------------------------------------------------------- Closing

void CMainFrame::OnClose(wxCloseEvent& event) {
    // A close asked while a command holds the link (the window manager's
    // close handled while the command waits for a refresh pass) comes once the
    // command has ended: the command still uses the project and the frame.
    if (IsLinkHeld()) {
        DeferClose(!event.CanVeto());
        if (event.CanVeto()) event.Veto();
        return;
    }
    // So does one asked while a command without a hold waits on the line.
    if (PutOffCloseDuringLineWait(*this, event)) return;
    // The worker stops before the save question is shown.
    StopPolling();
    if (Project() && Project()->IsModified() && event.CanVeto()) {
        if (AskSaveChanges() == wxCANCEL) {
            event.Veto();
            return;
        }
    }
    // Work queued behind a hold may still come after the close: it starts no
    // new check on a frame about to go.
    m_closing = true;
    m_watchdog.Stop();
    // A check under way gives the link up before its next exchange, as for a
    // hold: the close waits for the exchange in progress, not for the rest of
    // the stations.
    m_linkHeld.store(true);
    m_watchWorker->Stop();
    if (m_child) {
        m_child->Destroy();
        m_child = nullptr;
    }
    m_project.Close();
    Destroy();
}

void CMainFrame::DeferClose(bool force) {
    if (m_closeDeferred) return;
    m_closeDeferred = true;
    m_afterHold.push_back([this, force] {
        m_closeDeferred = false;
        Close(force);
    });
}

}  // namespace r640

namespace r640 {

int CMainFrame::AskSaveChanges() {
    return m_projectCommands->AskSaveChanges();
}

bool CMainFrame::SaveProject() {
    return m_projectCommands->SaveProject();
}

}  // namespace r640
