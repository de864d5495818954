// The main frame's window set-up: menus, accelerators, toolbars, the status
// bar and the docking project bar, all from the bundle and the command table.
#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <array>
#include <vector>

#include "q730/shell/command_table.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/status_panes.h"
#include "q730/shell/ui/help_commands.h"
#include "q730/shell/ui/ladder_commands.h"
#include "q730/shell/ui/link_commands.h"
#include "q730/shell/ui/list_commands.h"
#include "q730/shell/ui/live_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/monitor_commands.h"
#include "q730/shell/ui/project_commands.h"
#include "q730/shell/ui/view_commands.h"
#include "shared/base/string_table.h"
#include "shared/ui/command_bars.h"
#include "shared/ui/project_bar.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/status_bar.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

constexpr int kButtonWidth = 33;
constexpr const char* kProjectBarPane = "ProjectBar";

wxString ToolbarPaneName(int number) {
    return wxString::Format("Toolbar%d", number);
}

// The room each pane needs for its texts in the bar's font, with the
// toolkit's margins around a pane's text: every pane its first text and the
// text it shows now (a model's name is longer than the first one), the link
// pane either state. The first pane, where menu prompts pass, only its first
// text. None before the bar exists.
std::array<int, kStatusPaneCount> LeastPaneWidths(const wxStatusBar* bar) {
    std::array<int, kStatusPaneCount> least{};
    if (!bar) return least;
    const int margins = 2 * bar->GetCharWidth();
    const auto widthOf = [&](const std::string& text) { return bar->GetTextExtent(Wx(text)).x + margins; };
    for (int pane = 0; pane < kStatusPaneCount; ++pane) {
        int& room = least[static_cast<size_t>(pane)];
        room = widthOf(LoadString(kStrPaneProject + pane));
        if (pane > 0) room = std::max(room, bar->GetTextExtent(bar->GetStatusText(pane)).x + margins);
    }
    int& link = least[static_cast<size_t>(kLinkPane)];
    for (int state : {kStrConnected, kStrNotConnected})
        link = std::max(link, widthOf(PaneText(kLinkPane, LoadString(state), "").value_or("")));
    return least;
}

}  // namespace

bool CMainFrame::OnCreate() {
    if (!CreateMenus()) return false;
    m_clientArea = AddClientArea(m_aui, this);
    CreateToolbars();
    CreateStatusPanes();
    CreateProjectBar();
    CreateAccelerators();
    BindCommands();
    m_aui.Update();
    return true;
}

bool CMainFrame::CreateMenus() {
    // The status bar shows each command's prompt while its menu item is highlighted.
    std::vector<int> commands;
    for (const ShellCommand& command : ShellCommands()) commands.push_back(command.id);
    wxMenuBar* menus = LoadCommandMenus("IDR_MAINFRAME", commands);
    if (!menus) return false;
    SetMenuBar(menus);
    return true;
}

wxAuiToolBar* CMainFrame::MakeToolbar(int number, const std::string& normal, const std::string& disabled,
                                      const std::string& hot) {
    std::vector<ToolbarButton> buttons;
    for (const ShellCommand& command : ShellCommands()) {
        if (command.toolbar == number)
            buttons.push_back({command.id, CommandTip(command.id), CommandPrompt(command.id), command.image,
                               command.separatorBefore});
    }
    return MakeCommandToolbar(this, std::move(buttons), normal, disabled, hot, kButtonWidth);
}

void CMainFrame::CreateToolbars() {
    m_mainToolbar = MakeToolbar(kMainToolbar, "190.png", "191.png", "192.png");
    m_aui.AddPane(m_mainToolbar,
                  wxAuiPaneInfo().Name(ToolbarPaneName(kMainToolbar)).ToolbarPane().Top().Row(0));
    // The ladder editor's toolbars dock side by side at the bottom only; floating,
    // they have no close box, so only the editor hides them.
    const int numbers[] = {kLadderRunToolbar, kLadderElementToolbar, kLadderLineToolbar};
    for (size_t i = 0; i < m_ladderToolbars.size(); ++i) {
        m_ladderToolbars[i] = MakeToolbar(numbers[i], std::to_string(numbers[i]) + ".png", "", "");
        m_aui.AddPane(m_ladderToolbars[i], wxAuiPaneInfo()
                                               .Name(ToolbarPaneName(numbers[i]))
                                               .ToolbarPane()
                                               .Bottom()
                                               .Row(0)
                                               .Position(static_cast<int>(i))
                                               .TopDockable(false)
                                               .LeftDockable(false)
                                               .RightDockable(false)
                                               .CloseButton(false));
    }
}

void CMainFrame::CreateStatusPanes() {
    // The panes share the bar's width as they share the screen's in a
    // maximised window; widths from the screen's would push the last panes
    // out of a window narrower than the screen.
    CreateSharedWidthStatusBar(this, [this](int width) {
        const auto widths = PaneWidths(width, LeastPaneWidths(GetStatusBar()));
        return std::vector<int>(widths.begin(), widths.end());
    });
    for (int pane = 0; pane < kStatusPaneCount; ++pane)
        SetStatusText(BundleText(kStrPaneProject + pane), pane);
    // Menu prompts go to the first pane, as the framework's prompts do.
    SetStatusBarPane(0);
}

void CMainFrame::CreateProjectBar() {
    m_tree = AddProjectBar(m_aui, this, kProjectBarPane, BundleText(kStrProjectBar),
                           BundleText(kStrProjectTab), [this] { OnTreeSelect(); });
}

void CMainFrame::CreateAccelerators() {
    // Keys that a menu item shows are the menu's own; the others go in the table.
    std::vector<wxAcceleratorEntry> entries;
    for (const ShellAccelerator& accelerator : ShellAccelerators()) {
        wxAcceleratorEntry entry;
        if (!entry.FromString(accelerator.keys)) continue;
        const wxMenuItem* item = GetMenuBar()->FindItem(CommandWindowId(accelerator.command));
        const wxAcceleratorEntry* shown = item ? item->GetAccel() : nullptr;
        const bool onMenu =
            shown && shown->GetFlags() == entry.GetFlags() && shown->GetKeyCode() == entry.GetKeyCode();
        delete shown;
        if (!onMenu)
            entries.emplace_back(entry.GetFlags(), entry.GetKeyCode(), CommandWindowId(accelerator.command));
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void CMainFrame::BindCommands() {
    // Each subsystem's controller binds its own rows of the command table.
    m_projectCommands = std::make_unique<ProjectCommands>(*this);
    m_viewCommands = std::make_unique<ViewCommands>(*this);
    m_helpCommands = std::make_unique<HelpCommands>(*this);
    m_ladderCommands = std::make_unique<LadderCommands>(*this);
    m_linkCommands = std::make_unique<LinkCommands>(*this);
    m_listCommands = std::make_unique<ListCommands>(*this);
    m_monitorCommands = std::make_unique<MonitorCommands>(*this);
    m_liveCommands = std::make_unique<LiveCommands>(*this);
    m_liveCommands->SetGraphOpener([this](wxWindow* opener, std::shared_ptr<LiveGroup> group) {
        m_monitorCommands->ShowGraphBeside(opener, std::move(group));
    });
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, CommandWindowId(cmd::Exit));
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
}

void CMainFrame::UpdateStatusPanes(int pane, const std::string& text) {
    const auto shown = PaneText(pane, text, LoadString(kStrPaneProject + pane));
    if (!shown || !GetStatusBar()) return;
    SetStatusText(Wx(*shown), pane);
    RefitStatusPanes(GetStatusBar());
}

void CMainFrame::ResetStatusPane(int pane) {
    if (!GetStatusBar()) return;
    SetStatusText(BundleText(kStrPaneProject + pane), pane);
    RefitStatusPanes(GetStatusBar());
}

void CMainFrame::RefreshRecentMenu() {
    wxMenuBar* menus = GetMenuBar();
    wxMenu* file = menus ? menus->GetMenu(0) : nullptr;
    if (!file) return;
    FillRecentMenu(file, cmd::Exit, cmd::FirstRecentFile, m_services.recentFiles->Entries(), m_recentItems);
}

bool CMainFrame::IsProjectBarShown() {
    return IsPaneShown(m_aui, kProjectBarPane);
}

void CMainFrame::ToggleProjectBar() {
    TogglePane(m_aui, kProjectBarPane);
}

void CMainFrame::ShowLadderToolbars(bool show) {
    for (wxAuiToolBar* bar : m_ladderToolbars) m_aui.GetPane(bar).Show(show);
    m_aui.Update();
}

void CMainFrame::EnableLadderToolbars(bool enable) {
    for (wxAuiToolBar* bar : m_ladderToolbars) {
        bar->Enable(enable);
        bar->Refresh();
    }
}

}  // namespace q730
