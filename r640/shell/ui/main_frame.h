// The R640 configurator's main window: menus and toolbar from the command
// table, the docking project bar with the project tree, five status panes,
// and the one child frame that shows the project. It owns the link state
// (LinkFields, the drive session, the transfer object), the project session,
// the link watchdog and the auto-refresh poller; the command controllers
// (project, link, view commands and those of other parts) bind their rows.
#pragma once

#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "r640/link/param_transfer.h"
#include "r640/shell/drive_commands.h"
#include "r640/shell/r640_project.h"
#include "r640/shell/ui/command_controller.h"
#include "r640/shell/ui/frame_hooks.h"
#include "shared/base/project_session.h"
#include "shared/base/recent_files.h"
#include "shared/monitor/live_group.h"

class CCJTreeCtrl;
class CProgressDlg;
class LiveGroup;
class MonitorPoller;
class wxAuiToolBar;

namespace r640 {

class CChildFrame;
class CR640View;
class LinkCommands;
class ProjectCommands;
class ViewCommands;

// What the application hands the frame.
struct FrameServices {
    CTransportHolder* transport = nullptr;
    PortSettings* linkSettings = nullptr;
    RecentFileList* recentFiles = nullptr;
    std::function<void()> savePortSettings;
    std::function<void()> frameDestroyed;
    std::string programFolder;  // with its closing '/'
};

class CMainFrame : public wxFrame {
public:
    inline static constexpr int kStatusPaneCount = 5;

    CMainFrame(FrameServices services, FrameHooks hooks);
    ~CMainFrame() override;

    // The window set-up after creation; false when a step fails.
    bool OnCreate();
    // A first show keeps the menu bar hidden until the frame is on screen
    // (shared/ui/frame_show.h), however the frame is shown.
    bool Show(bool show = true) override;

    LinkFields& Fields() { return m_fields; }
    ShellLink& Link() { return m_link; }
    CTransportHolder& Transport() { return *m_services.transport; }
    const FrameServices& Services() const { return m_services; }
    FrameHooks& Hooks() { return m_hooks; }
    ProjectSession& Session() { return m_project; }
    CProgressDlg& Progress() { return *m_pProgress; }
    CCJTreeCtrl* ProjectTree() const { return m_tree; }
    // The frame's project values: program folder, base frequency, model.
    ProjectValues& Values() { return m_values; }
    // What a window of another part gets.
    HookContext MakeHookContext();

    // ---- The shown project ----
    R640Project* Project() const { return static_cast<R640Project*>(m_project.Project()); }
    CR640Doc* Document() const { return Project() ? &Project()->Doc() : nullptr; }
    CChildFrame* Child() const { return m_child; }
    CR640View* View() const;
    // The group parameter dialog of a group at an entry (-1 none), the link
    // held by each of its commands; true when OK applied its values.
    bool OpenParaGroup(int group, int startRow);
    // A new project of the frame's model; the old child goes once the new stands.
    bool NewProject();
    // Reads a project file; the shown project stays when it cannot be read (message shown).
    bool OpenProjectFile(const std::string& path);
    bool SaveProjectTo(const std::string& path);
    // Save to the project's path, asking for one when it has none.
    bool SaveProject();
    // The save question of a modified project: wxYES (saved), wxNO or wxCANCEL.
    int AskSaveChanges();
    // Drops the shown project: child, tree, path, model panes.
    void CloseProject();
    const std::string& ProjectPath() const { return m_project.Path(); }

    // ---- Status panes, tree, list ----
    // Pane 0 to 3 show their label and the text, pane 4 the text alone; any
    // other pane nothing.
    void UpdateStatusPanes(int pane, const std::string& text);
    wxString StatusPaneText(int pane) const;
    void BuildProjectTree();
    void OnTreeSelect();
    int ShownGroup() const { return m_nShownGroup; }
    void ShowGroupInList(int group);
    // Every group's rows, or the shown group's, show the document again.
    void RefreshListRows();
    bool IsProjectBarShown();
    void ToggleProjectBar();
    void RefreshRecentMenu();
    void ScheduleRecentMenu() { CallAfter(&CMainFrame::RefreshRecentMenu); }

    // ---- Link ----
    // Starts the 10 s watchdog (a link stands).
    void StartWatchdog();
    bool WatchdogRunning() const { return m_watchdog.IsRunning(); }
    // One watchdog tick, as the timer runs it: the linked stations are asked
    // on a worker, and the stations that did not answer are dropped once the
    // result is back on the window's thread.
    void OnWatchdogTick();
    // A check of the stations (a tick's, or one after a failed refresh pass)
    // is under way on the worker.
    bool IsCheckingStations() const { return m_checkUnderWay; }
    // Auto-refresh of one station; stops any running one first.
    void StartPolling(int station);
    void StopPolling();
    bool IsPolling() const;
    bool IsPollingHeld() const;
    // Auto-refresh periods done since its start (MonitorPoller::PeriodsDone).
    uint64_t PollPeriodsDone() const;
    // While a link command runs, its questions, file dialogs and messages
    // included, neither the watchdog nor an auto-refresh pass touches the
    // link: a pass under way ends first, and a tick that falls due runs once
    // the last hold has ended. Holds nest.
    class LinkHold {
    public:
        explicit LinkHold(CMainFrame& frame) : m_frame(frame) { m_frame.BeginLinkHold(); }
        ~LinkHold() { m_frame.EndLinkHold(); }
        LinkHold(const LinkHold&) = delete;
        LinkHold& operator=(const LinkHold&) = delete;

    private:
        CMainFrame& m_frame;
    };
    bool IsLinkHeld() const { return m_linkHolds > 0; }
    // Whether a refresh pass under way is asked to give the link up before
    // its next exchange: a hold, or the refresh stopping. Any thread.
    bool IsPassAskedToStop() const { return m_linkHeld.load(); }
    // A group for monitoring windows opened together: a failure of the line
    // that one meets is reported once (ReportLineFailure), and they show the
    // stations that the link keeps after a check.
    std::shared_ptr<LiveGroup> NewLiveGroup();
    // A failure of the line met outside a command (a refresh pass, a
    // monitoring window): the linked stations are checked off the window's
    // thread, and one message names the failure and the stations dropped.
    // A group's failure stays untold (`untold` kept) until that message has
    // been shown and closed.
    void ReportLineFailure(const std::string& failure, LiveGroup::Untold untold = {});
    // The panes and commands of no link.
    void ShowUnlinked();

private:
    bool CreateMenus();
    void CreateToolbar();
    void CreateStatusPanes();
    void CreateProjectBar();
    void BindCommands();
    void OnClose(wxCloseEvent& event);
    // Closes the frame once the last hold has ended (with its save question
    // unless `force`).
    void DeferClose(bool force);
    void ShowChildFor(R640Project& project);
    void CommitProject(R640Project& project);
    void ShowProjectTitle();
    void OnPollFailed(const std::string& error);
    void HoldPolling(bool hold);
    void BeginLinkHold();
    void EndLinkHold();
    void WaitForPassToYield();
    // Checks every linked station; false when none was dropped.
    bool CheckStations(std::string& message);
    // The panes, the refresh and the timer after a check; false when it
    // dropped no station, else `message` names those it dropped.
    bool TakeCheck(const WatchdogTick& tick, std::string& message);
    // Asks the linked stations on the watchdog's worker, unless a check is
    // under way already.
    void CheckStationsOffThread();
    void OnStationsChecked(const std::vector<int>& silent, uint64_t holdsBegun, bool stopped);

    FrameServices m_services;
    FrameHooks m_hooks;
    LinkFields m_fields;
    DriveSession m_session;
    CParamTransfer m_transfer;
    ShellLink m_link;
    ProjectValues m_values;
    ProjectSession m_project;
    int m_nShownGroup = -1;

    wxAuiManager m_aui;
    wxWindow* m_clientArea = nullptr;
    CCJTreeCtrl* m_tree = nullptr;
    wxAuiToolBar* m_toolbar = nullptr;
    CChildFrame* m_child = nullptr;
    CProgressDlg* m_pProgress = nullptr;
    std::vector<wxMenuItem*> m_recentItems;
    wxTimer m_watchdog;
    int m_linkHolds = 0;
    bool m_tickMissed = false;
    std::vector<std::function<void()>> m_afterHold;
    // Link holds begun so far: a check whose result comes back after another
    // hold began is dropped, so that it never undoes what a command did to the
    // link meanwhile; it runs again once the link is free.
    uint64_t m_holdsBegun = 0;
    bool m_checkUnderWay = false;
    // What the one message of the check under way starts with: the failure
    // that asked for it (empty for a tick).
    std::string m_checkLead;
    // The live group's failures that the check under way tells.
    std::vector<LiveGroup::Untold> m_checkUntold;
    // The monitoring windows open now (they are modal: one group at a time).
    std::weak_ptr<LiveGroup> m_liveGroup;
    bool m_closeDeferred = false;
    bool m_closing = false;
    // Set while the link is held or the refresh stops; an auto-refresh pass
    // runs under m_pollPass and only while it is clear: set mid-pass, the
    // pass stops before its next exchange.
    std::atomic<bool> m_linkHeld{false};
    std::timed_mutex m_pollPass;

    // Auto-refresh runs on a session of its own over the same transport, so
    // its worker never shares the frame's last-error text or read target.
    LinkFields m_pollFields;
    std::unique_ptr<DriveSession> m_pollSession;
    std::unique_ptr<CParamTransfer> m_pollTransfer;
    std::unique_ptr<MonitorPoller> m_poller;

    // The watchdog's exchanges run on a worker of their own over a session of
    // their own, which gives the link up between two exchanges when a command
    // holds it.
    LinkFields m_watchFields;
    std::unique_ptr<DriveSession> m_watchSession;
    std::unique_ptr<MonitorPoller> m_watchWorker;

    std::unique_ptr<ProjectCommands> m_projectCommands;
    std::unique_ptr<LinkCommands> m_linkCommands;
    std::unique_ptr<ViewCommands> m_viewCommands;
    std::vector<std::unique_ptr<CommandController>> m_extraControllers;
};

}  // namespace r640
