// The Q730 configurator's main window: menus, toolbars, the docking project bar
// with the project tree, the status bar, and the one child frame that shows
// the project. It holds the drive state and the shown project; the project
// commands and the view switching live in main_frame_project.cpp and
// main_frame_views.cpp, the window set-up in main_frame_bars.cpp.
#pragma once

#include <wx/aui/aui.h>
#include <wx/docview.h>

#include <array>
#include <string>
#include <vector>

#include "q730/link/drive_session.h"
#include "q730/link/drive_state.h"
#include "q730/shell/shell_state.h"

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

class CMainFrame : public wxDocParentFrame {
public:
    CMainFrame(wxDocManager* manager, CSerial& transport);
    ~CMainFrame() override;

    // The window set-up after creation; false when a step fails.
    bool OnCreate();

    DriveState& Drive() { return m_drive; }
    DriveSession& Session() { return m_session; }
    ShellState& Shell() { return m_shell; }
    CQ730WxDoc* Document() const { return m_pDocument; }
    CProgressDlg& Progress() { return *m_pProgress; }
    CCJTreeCtrl* ProjectTree() const { return m_tree; }

    // ---- Status bar ----
    // Shows a value in pane 0 to 5 with the pane's label; other panes nothing.
    void UpdateStatusPanes(int pane, const std::string& text);
    void InitTrendSettings();
    // The link state changed behind the frame's back (the ladder monitor failed):
    // stops monitoring and shows the link state.
    void OnRefreshStatus();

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

    // ---- Project commands ----
    bool OpenProjectFile(const std::string& path);
    bool SaveProject();
    // The document of the active child frame, or else a new one.
    CQ730WxDoc* ProjectDocument();
    // Reads the recent projects into the File menu.
    void RefreshRecentMenu();
    // The same once the current command is done: a recent project's own menu
    // item may be the one that runs it.
    void ScheduleRecentMenu() { CallAfter(&CMainFrame::RefreshRecentMenu); }

    // ---- Commands (public so that they can be run without a menu) ----
    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);
    void OnPlcMode(wxCommandEvent& event);
    void OnInvMode(wxCommandEvent& event);
    void OnContextHelp(wxCommandEvent& event);
    void OnToggleProjectBar(wxCommandEvent& event);

    // ---- Ladder toolbars (the ladder editor shows, hides and enables them) ----
    void ShowLadderToolbars(bool show);
    void EnableLadderToolbars(bool enable);
    bool IsProjectBarShown();

    // Stops auto-refresh when it runs.
    void StopPolling();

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
    void DisableUnbuiltCommands(wxUpdateUIEvent& event);

    // Closing and help (main_frame.cpp).
    void OnClose(wxCloseEvent& event);
    void DestroyProject();
    void StopLadderActivity();
    bool OpenHelp(const std::string& topic);
    void OnExit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnUpdateFileSave(wxUpdateUIEvent& event);
    void OnUpdatePlcMode(wxUpdateUIEvent& event);
    void OnUpdateInvMode(wxUpdateUIEvent& event);
    void OnUpdateProjectBar(wxUpdateUIEvent& event);

    // Project commands (main_frame_project.cpp).
    bool RefuseWhileAutoRefresh();
    // The save question: wxYES, wxNO or wxCANCEL; wxNO when nothing is to be saved.
    int AskSaveChanges();
    bool ChooseOpenPath(std::string& path);
    bool ChooseSavePath(std::string& path);
    bool WriteProject(const std::string& path);
    void AfterProjectRead(bool openCommand);
    void ApplyProjectValues(bool withHighFrequency, int use);
    bool CheckLadderProgram();
    CQ730WxDoc* NewProjectDocument();
    void DeleteDocument(CQ730WxDoc* document);

    // Views (main_frame_views.cpp).
    bool ShowLadderView();
    bool ShowParamView();
    bool LoadChildFrame(wxView* view);
    void SetChildTitle(CProjectChildFrame* frame, int untitledString);
    void UpdateTitle();
    void PlaceChildFrame(CProjectChildFrame* frame);

    DriveState m_drive;
    DriveSession m_session;
    ShellState m_shell;
    CQ730WxDoc* m_pDocument = nullptr;

    wxAuiManager m_aui;
    wxWindow* m_clientArea = nullptr;
    CCoolBar* m_projectBar = nullptr;
    CCJTreeCtrl* m_tree = nullptr;
    wxAuiToolBar* m_mainToolbar = nullptr;
    std::array<wxAuiToolBar*, 3> m_ladderToolbars{};
    CPlcFrame* m_pPlcFrame = nullptr;
    CParameterFrame* m_pParamFrame = nullptr;
    CProgressDlg* m_pProgress = nullptr;
    std::vector<wxMenuItem*> m_recentItems;
};

}  // namespace q730
