#include "shared/ui/command_bars.h"

#include <wx/artprov.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "shared/base/recent_files.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/wx_text.h"

wxAuiToolBar* MakeCommandToolbar(wxWindow* parent, std::vector<ToolbarButton> buttons,
                                 const std::string& normal, const std::string& disabled,
                                 const std::string& hot, int buttonWidth) {
    const std::vector<wxBitmap> pictures = LoadBitmapStrip(normal, buttonWidth);
    const std::vector<wxBitmap> greyed =
        disabled.empty() ? std::vector<wxBitmap>{} : LoadBitmapStrip(disabled, buttonWidth);
    const std::vector<wxBitmap> lit =
        hot.empty() ? std::vector<wxBitmap>{} : LoadBitmapStrip(hot, buttonWidth);
    auto* bar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER | wxAUI_TB_HORZ_LAYOUT);
    std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.image < b.image; });
    for (const ToolbarButton& button : buttons) {
        const auto image = static_cast<size_t>(button.image);
        const wxBitmap picture =
            image < pictures.size() ? pictures[image] : wxArtProvider::GetBitmap(wxART_MISSING_IMAGE);
        if (button.separatorBefore) bar->AddSeparator();
        wxAuiToolBarItem* tool = bar->AddTool(CommandWindowId(button.command), Wx(button.tip), picture,
                                              image < greyed.size() ? greyed[image] : wxNullBitmap,
                                              wxITEM_NORMAL, Wx(button.tip), Wx(button.prompt), nullptr);
        if (image < lit.size()) tool->SetHoverBitmap(lit[image]);
    }
    bar->Realize();
    return bar;
}

void FillRecentMenu(wxMenu* file, int exitCommand, int firstCommand, const std::vector<std::string>& entries,
                    std::vector<wxMenuItem*>& items) {
    for (wxMenuItem* item : items) file->Destroy(item);
    items.clear();
    size_t exitPos = 0;
    if (!file->FindChildItem(CommandWindowId(exitCommand), &exitPos)) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        items.push_back(file->Insert(exitPos + i, CommandWindowId(firstCommand) + static_cast<int>(i),
                                     Wx(RecentMenuLabel(i, entries[i])), Wx(entries[i])));
    }
    if (!entries.empty()) items.push_back(file->InsertSeparator(exitPos + entries.size()));
}

wxMenuBar* LoadCommandMenus(const char* name, const std::vector<int>& commands) {
    wxMenuBar* menus = wxXmlResource::Get()->LoadMenuBar(name);
    if (!menus) return nullptr;
    for (int command : commands) {
        if (wxMenuItem* item = menus->FindItem(CommandWindowId(command)))
            item->SetHelp(Wx(CommandPrompt(command)));
    }
    return menus;
}

wxWindow* AddClientArea(wxAuiManager& manager, wxWindow* frame) {
    manager.SetManagedWindow(frame);
    auto* area = new wxPanel(frame, wxID_ANY);
    area->SetSizer(new wxBoxSizer(wxVERTICAL));
    manager.AddPane(area, wxAuiPaneInfo().Name("Client").CenterPane().PaneBorder(false));
    return area;
}
