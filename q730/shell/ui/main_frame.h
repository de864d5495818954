// The Q730 configurator's main window: menus, toolbars, the docking project bar
// with the project tree, the status bar, and the one child frame that shows
// the project. It holds the drive state, the project session and the shown
// project, and owns the command controllers (project, view, help commands),
// which bind their rows of the command table; the view switching lives in
// main_frame_views.cpp, the window set-up in main_frame_bars.cpp.
#pragma once

#include <wx/aui/aui.h>
#include <wx/docview.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "q730/link/drive_session.h"
#include "q730/link/drive_state.h"
#include "q730/shell/shell_state.h"
#include "q730/shell/ui/shell_services.h"
#include "shared/base/project_session.h"

class CCJTreeCtrl;
class CCoolBar;
class CProgressDlg;
class wxAuiToolBar;

namespace q730 {

class CParameterFrame;
class CParameterView;
class CPlcFrame;
class CPlcView;
class CProjectChildFrame;
class CQ730WxDoc;
class HelpCommands;
class LadderCommands;
class LinkCommands;
class ListCommands;
class MonitorCommands;
class LiveCommands;
class ProjectCommands;
class ViewCommands;

class CMainFrame : public wxDocParentFrame {
public:
    CMainFrame(wxDocManager* manager, CSerial& transport, ShellServices services);
    ~CMainFrame() override;

    // The window set-up after creation; false when a step fails.
    bool OnCreate();

    DriveState& Drive() { return m_drive; }
    DriveSession& Session() { return m_session; }
    ShellState& Shell() { return m_shell; }
    ProjectSession& Project() { return m_project; }
    const ShellServices& Services() const { return m_services; }
    CQ730WxDoc* Document() const { return m_pDocument; }
    CProgressDlg& Progress() { return *m_pProgress; }
    CCJTreeCtrl* ProjectTree() const { return m_tree; }

    // ---- Status bar ----
    // Shows a value in pane 0 to 5 with the pane's label; other panes nothing.
    void UpdateStatusPanes(int pane, const std::string& text);
    // Shows the pane's text as at start (the bundle's default).
    void ResetStatusPane(int pane);
    void InitTrendSettings();
    // The link state changed behind the frame's back (the ladder monitor failed):
    // stops monitoring and shows the link state.
    void OnRefreshStatus();
    // Has the child frames in the client area (the values a transfer changed)
    // painted again, not the bars, the project tree and the status bar, which
    // their own setters keep: painting the whole frame keeps the window thread
    // from the user for tens of milliseconds in one go.
    void RefreshProjectViews();

    // ---- Child frames and view switching ----
    CPlcFrame* GetPlcFrame() const { return m_pPlcFrame; }
    CParameterFrame* GetParamFrame() const { return m_pParamFrame; }
    CPlcView* GetPlcView() const;
    CParameterView* GetParamView() const;
    void ClearPlcFrame() { m_pPlcFrame = nullptr; }
    void ClearParamFrame() { m_pParamFrame = nullptr; }
    // Makes the child frame of a view in the client area (the application's factory comes here).
    CProjectChildFrame* MakeChildFrame(wxView* view, int kind);
    bool ShowView(int kind);
    bool SwitchMode(int mode);
    bool AttachDocument(CQ730WxDoc* document, int kind);
    void CloseChildFrame(int kind);
    void CloseProject();
    int SelectViewKind(int kind);
    // The project tree was clicked: shows what the selected item stands for.
    int OnTreeSelect();
    void BuildProjectTree();
    void SelectTreeItemForView();
    std::string ProjectFileTitle() const;

    // ---- The shown project ----
    // Opens a project file by path (command line, recent list, desktop).
    bool OpenProjectFile(const std::string& path);
    bool SaveProject();
    // A new project in the session and its wx document, not shown yet.
    CQ730WxDoc* NewProject();
    // The document of the active child frame, or else a new project's.
    CQ730WxDoc* ProjectDocument();
    // Reads a project file into the session; on success its document replaces
    // the shown one (views closed, path set). False, with *message, and
    // nothing changed otherwise.
    bool OpenProject(const std::string& path, std::string* message);
    // Writes the project; on success the path is the one written.
    bool SaveProjectTo(const std::string& path);
    // The project file's name in the child frame's title, pane 0 and the main title.
    void ShowProjectTitle();
    void StopLadderActivity();
    // Reads the recent projects into the File menu.
    void RefreshRecentMenu();
    // The same once the current command is done: a recent project's own menu
    // item may be the one that runs it.
    void ScheduleRecentMenu() { CallAfter(&CMainFrame::RefreshRecentMenu); }

    // ---- Ladder toolbars (the ladder editor shows, hides and enables them) ----
    void ShowLadderToolbars(bool show);
    void EnableLadderToolbars(bool enable);
    bool IsProjectBarShown();
    void ToggleProjectBar();

    // Stops auto-refresh when it runs.
    void StopPolling();
    // The save question of the project, saved on Yes: false when the
    // question or the save was cancelled or the save failed.
    bool SaveChangesFirst();
    // The drive commands (Connect, Read, Write, passwords, auto-refresh).
    LinkCommands& Link() { return *m_linkCommands; }

    // The ladder program's commands: its clipboard, element editor and the
    // ladder steps of Write and Read.
    LadderCommands& Ladder() { return *m_ladderCommands; }

    // The parameter list's commands (comparison, exchange, printing).
    ListCommands& ParameterListCommands() { return *m_listCommands; }

    // The live drive windows: monitor control, monitor status, keypad.
    LiveCommands& Live() { return *m_liveCommands; }

private:
    // Set-up (main_frame_bars.cpp).
    bool CreateMenus();
    void CreateToolbars();
    wxAuiToolBar* MakeToolbar(int number, const std::string& normal, const std::string& disabled,
                              const std::string& hot);
    void CreateStatusPanes();
    void CreateProjectBar();
    void CreateAccelerators();
    void BindCommands();

    // Closing (main_frame.cpp).
    void OnClose(wxCloseEvent& event);
    void DestroyProject();
    void OnExit(wxCommandEvent& event);

    // The shown project (main_frame.cpp).
    CQ730WxDoc* MakeDocument(std::shared_ptr<SessionProject> project);
    void DeleteDocument(CQ730WxDoc* document);
    // Closes the views and the shown document; the session keeps its project.
    void DropShownProject();

    // Views (main_frame_views.cpp).
    bool ShowLadderView();
    bool ShowParamView();
    struct ViewContext MakeViewContext();
    // The group parameter dialog of a double click in the list; true when it applied its values.
    bool OpenGroupPage(int group, int startRow);
    bool LoadChildFrame(wxView* view);
    void SetChildTitle(CProjectChildFrame* frame, int untitledString);
    void UpdateTitle();
    void PlaceChildFrame(CProjectChildFrame* frame);

    ShellServices m_services;
    DriveState m_drive;
    DriveSession m_session;
    ShellState m_shell;
    ProjectSession m_project;
    CQ730WxDoc* m_pDocument = nullptr;

    wxAuiManager m_aui;
    wxWindow* m_clientArea = nullptr;
    CCJTreeCtrl* m_tree = nullptr;
    wxAuiToolBar* m_mainToolbar = nullptr;
    std::array<wxAuiToolBar*, 3> m_ladderToolbars{};
    CPlcFrame* m_pPlcFrame = nullptr;
    CParameterFrame* m_pParamFrame = nullptr;
    CProgressDlg* m_pProgress = nullptr;
    std::vector<wxMenuItem*> m_recentItems;

    std::unique_ptr<ProjectCommands> m_projectCommands;
    std::unique_ptr<ViewCommands> m_viewCommands;
    std::unique_ptr<HelpCommands> m_helpCommands;
    std::unique_ptr<LadderCommands> m_ladderCommands;
    std::unique_ptr<LinkCommands> m_linkCommands;
    std::unique_ptr<ListCommands> m_listCommands;
    std::unique_ptr<MonitorCommands> m_monitorCommands;
    std::unique_ptr<LiveCommands> m_liveCommands;
};

}  // namespace q730
