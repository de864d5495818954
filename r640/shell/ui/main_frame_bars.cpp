// The main frame's window set-up: menus, toolbar, status bar and the docking
// project bar, from the bundle and the command table.
#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "r640/shell/shell_strings.h"
#include "r640/shell/ui/command_controller.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/shell_commands.h"
#include "shared/ui/project_bar.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

constexpr int kButtonWidth = 33;
constexpr const char* kProjectBarPane = "ProjectBar";

}  // namespace

bool CMainFrame::OnCreate() {
    if (!CreateMenus()) return false;
    m_aui.SetManagedWindow(this);
    m_clientArea = new wxPanel(this, wxID_ANY);
    m_clientArea->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_aui.AddPane(m_clientArea, wxAuiPaneInfo().Name("Client").CenterPane().PaneBorder(false));
    CreateToolbar();
    CreateStatusPanes();
    CreateProjectBar();
    BindCommands();
    m_aui.Update();
    return true;
}

bool CMainFrame::CreateMenus() {
    wxMenuBar* menus = wxXmlResource::Get()->LoadMenuBar("IDR_MAINFRAME");
    if (!menus) return false;
    SetMenuBar(menus);
    for (const ShellCommand& command : ShellCommands()) {
        if (wxMenuItem* item = menus->FindItem(CommandWindowId(command.id)))
            item->SetHelp(Wx(CommandPrompt(command.id)));
    }
    return true;
}

void CMainFrame::CreateToolbar() {
    const std::vector<wxBitmap> pictures = LoadBitmapStrip("194.png", kButtonWidth);
    const std::vector<wxBitmap> greyed = LoadBitmapStrip("195.png", kButtonWidth);
    const std::vector<wxBitmap> lit = LoadBitmapStrip("196.png", kButtonWidth);
    m_toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER | wxAUI_TB_HORZ_LAYOUT);
    std::vector<ShellCommand> commands;
    for (const ShellCommand& command : ShellCommands()) {
        if (command.image >= 0) commands.push_back(command);
    }
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.image < b.image; });
    for (const ShellCommand& command : commands) {
        const auto image = static_cast<size_t>(command.image);
        const wxBitmap picture =
            image < pictures.size() ? pictures[image] : wxArtProvider::GetBitmap(wxART_MISSING_IMAGE);
        if (command.separatorBefore) m_toolbar->AddSeparator();
        wxAuiToolBarItem* tool =
            m_toolbar->AddTool(CommandWindowId(command.id), Wx(CommandTip(command.id)), picture,
                               image < greyed.size() ? greyed[image] : wxNullBitmap, wxITEM_NORMAL,
                               Wx(CommandTip(command.id)), Wx(CommandPrompt(command.id)), nullptr);
        if (image < lit.size()) tool->SetHoverBitmap(lit[image]);
    }
    m_toolbar->Realize();
    m_aui.AddPane(m_toolbar, wxAuiPaneInfo().Name("Toolbar128").ToolbarPane().Top().Row(0));
}

void CMainFrame::CreateStatusPanes() {
    wxStatusBar* bar = CreateStatusBar(kStatusPaneCount);
    // Pane 0 takes 3/14 of the width, pane 2 two sevenths, the others a seventh each.
    const auto fitPanes = [bar](int width) {
        const int widths[kStatusPaneCount] = {width * 3 / 14, width / 7, 2 * width / 7, width / 7, width / 7};
        bar->SetStatusWidths(kStatusPaneCount, widths);
    };
    fitPanes(bar->GetSize().GetWidth());
    bar->Bind(wxEVT_SIZE, [fitPanes](wxSizeEvent& event) {
        fitPanes(event.GetSize().GetWidth());
        event.Skip();
    });
    for (int pane = 0; pane < kStatusPaneCount; ++pane) SetStatusText(BundleText(kStrPaneFile + pane), pane);
    SetStatusBarPane(0);
}

void CMainFrame::CreateProjectBar() {
    auto* bar = new CCoolBar(this);
    m_projectBar = bar;
    m_tree = new CCJTreeCtrl(bar->TabCtrl(), [this] { OnTreeSelect(); });
    bar->TabCtrl()->AddPage(m_tree, BundleText(kStrProject));
    m_aui.AddPane(bar, wxAuiPaneInfo()
                           .Name(kProjectBarPane)
                           .Caption(BundleText(kStrDockWindows))
                           .Left()
                           .Layer(1)
                           .BestSize(200, 260)
                           .MinSize(120, 120)
                           .CloseButton(true)
                           .Gripper(true));
}

void CMainFrame::BindCommands() {
    m_projectCommands = std::make_unique<ProjectCommands>(*this);
    m_linkCommands = std::make_unique<LinkCommands>(*this);
    m_viewCommands = std::make_unique<ViewCommands>(*this);
    m_extraControllers = MakeExtraControllers(*this);
    for (const ShellCommand& command : ShellCommands()) {
        if (!command.built)
            Bind(
                wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); },
                CommandWindowId(command.id));
    }
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
}

bool CMainFrame::IsProjectBarShown() {
    return m_aui.GetPane(kProjectBarPane).IsShown();
}

void CMainFrame::ToggleProjectBar() {
    wxAuiPaneInfo& pane = m_aui.GetPane(kProjectBarPane);
    pane.Show(!pane.IsShown());
    m_aui.Update();
}

void CMainFrame::RefreshRecentMenu() {
    wxMenuBar* menus = GetMenuBar();
    wxMenu* file = menus ? menus->GetMenu(0) : nullptr;
    if (!file || !m_services.recentFiles) return;
    for (wxMenuItem* item : m_recentItems) file->Destroy(item);
    m_recentItems.clear();
    size_t exitPos = 0;
    if (!file->FindChildItem(CommandWindowId(cmd::Exit), &exitPos)) return;
    const auto& entries = m_services.recentFiles->Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        m_recentItems.push_back(file->Insert(exitPos + i,
                                             CommandWindowId(cmd::FirstRecentFile) + static_cast<int>(i),
                                             Wx(RecentMenuLabel(i, entries[i])), Wx(entries[i])));
    }
    if (!entries.empty()) m_recentItems.push_back(file->InsertSeparator(exitPos + entries.size()));
}

}  // namespace r640
