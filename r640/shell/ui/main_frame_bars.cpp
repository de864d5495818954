// The main frame's window set-up: menus, toolbar, status bar and the docking
// project bar, from the bundle and the command table.
#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/xrc/xmlres.h>

#include <vector>

#include "r640/shell/shell_strings.h"
#include "r640/shell/ui/command_controller.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/shell_commands.h"
#include "shared/ui/command_bars.h"
#include "shared/ui/frame_show.h"
#include "shared/ui/project_bar.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/status_bar.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

constexpr int kButtonWidth = 33;
// AddProjectBar registers the pane under this name, and IsPaneShown and TogglePane look it up by
// the same name, so the three calls must share this constant.
constexpr const char* kProjectBarPane = "ProjectBar";

}  // namespace

// Menus come first because theirs is the one step that can fail, so a false return leaves no panes
// or controllers behind. The panes added after it are laid out by the single Update at the end;
// wxAuiManager does not show an added pane before that call.
bool CMainFrame::OnCreate() {
    if (!CreateMenus()) return false;
    m_clientArea = AddClientArea(m_aui, this);
    CreateToolbar();
    CreateStatusPanes();
    CreateProjectBar();
    BindCommands();
    m_aui.Update();
    return true;
}

bool CMainFrame::Show(bool show) {
    if (show) KeepMenusHiddenUntilShown(this);
    return wxFrame::Show(show);
}

bool CMainFrame::CreateMenus() {
    std::vector<int> commands;
    for (const ShellCommand& command : ShellCommands()) commands.push_back(command.id);
    wxMenuBar* menus = LoadCommandMenus("IDR_MAINFRAME", commands);
    if (!menus) return false;
    SetMenuBar(menus);
    return true;
}

void CMainFrame::CreateToolbar() {
    std::vector<ToolbarButton> buttons;
    for (const ShellCommand& command : ShellCommands()) {
        // A negative image marks a command without a toolbar button; its id still goes to the
        // menus through CreateMenus.
        if (command.image >= 0)
            buttons.push_back({command.id, CommandTip(command.id), CommandPrompt(command.id), command.image,
                               command.separatorBefore});
    }
    m_toolbar = MakeCommandToolbar(this, std::move(buttons), "194.png", "195.png", "196.png", kButtonWidth);
    m_aui.AddPane(m_toolbar, wxAuiPaneInfo().Name("Toolbar128").ToolbarPane().Top().Row(0));
}

void CMainFrame::CreateStatusPanes() {
    // Pane 0 takes 3/14 of the width, pane 2 two sevenths, the others a seventh each.
    CreateSharedWidthStatusBar(this, [](int width) {
        // Multiplying before dividing keeps the integer shares from rounding to zero. At 1400 the
        // panes get 300, 200, 400, 200 and 200, together 1300, which leaves one fourteenth
        // unassigned.
        return std::vector<int>{width * 3 / 14, width / 7, 2 * width / 7, width / 7, width / 7};
    });
    // Needs the pane strings' ids to run on from kStrPaneFile in pane order.
    for (int pane = 0; pane < kStatusPaneCount; ++pane) SetStatusText(BundleText(kStrPaneFile + pane), pane);
    SetStatusBarPane(0);
}

void CMainFrame::CreateProjectBar() {
    m_tree = AddProjectBar(m_aui, this, kProjectBarPane, BundleText(kStrDockWindows), BundleText(kStrProject),
                           [this] { OnTreeSelect(); });
}

void CMainFrame::BindCommands() {
    m_projectCommands = std::make_unique<ProjectCommands>(*this);
    m_linkCommands = std::make_unique<LinkCommands>(*this);
    m_viewCommands = std::make_unique<ViewCommands>(*this);
    m_extraControllers = MakeExtraControllers(*this);
    // The Exit command only calls Close, so it arrives at this handler just as the window's own
    // close button does.
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
}

bool CMainFrame::IsProjectBarShown() {
    return IsPaneShown(m_aui, kProjectBarPane);
}

void CMainFrame::ToggleProjectBar() {
    TogglePane(m_aui, kProjectBarPane);
}

void CMainFrame::RefreshRecentMenu() {
    wxMenuBar* menus = GetMenuBar();
    // The recent files go into the first menu of the bar, so that menu must be the one that holds
    // Exit.
    wxMenu* file = menus ? menus->GetMenu(0) : nullptr;
    if (!file || !m_services.recentFiles) return;
    FillRecentMenu(file, cmd::Exit, cmd::FirstRecentFile, m_services.recentFiles->Entries(), m_recentItems);
}

}  // namespace r640
