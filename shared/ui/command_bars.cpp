/*
 * Builds the parts of a frame that issue commands, and the area they surround: a tool bar from
 * picture strips, the menu bar from XRC resources with its help texts, and the recent files in a
 * menu. Tools and menu items take their ids from CommandWindowId, so a tool and a menu item of the
 * same command send the same wxEVT_MENU id. The tool bar is also described to screen readers,
 * whose presses are turned into that same event.
 */
#include "shared/ui/command_bars.h"

#include <wx/artprov.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "shared/base/recent_files.h"
#include "shared/ui/accessible_windows.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/wx_text.h"

namespace {

// The bar paints its tools itself: a screen reader finds each as a button
// named by its tip, greyed as the tool is, whose action is a click on the
// tool.
void ReadToolsAsButtons(wxAuiToolBar& bar) {
    SetAccessibleName(bar, wxString(), wxString(), AccessibleRole::ToolBar);
    // Separators are of another kind and left out, so a part's place counts tools only: with tool,
    // separator, tool, the second tool is part 1 although its index in the bar is 2. Both
    // callbacks below use this list, which keeps their places in step.
    const auto tools = [&bar] {
        std::vector<wxAuiToolBarItem*> found;
        for (size_t i = 0; i < bar.GetToolCount(); ++i) {
            wxAuiToolBarItem* tool = bar.FindToolByIndex(static_cast<int>(i));
            if (tool && tool->GetKind() == wxITEM_NORMAL) found.push_back(tool);
        }
        return found;
    };
    SetAccessibleParts(
        bar,
        [&bar, tools] {
            std::vector<AccessiblePart> parts;
            for (wxAuiToolBarItem* tool : tools())
                parts.push_back({tool->GetShortHelp(), bar.GetToolRect(tool->GetId()),
                                 bar.GetToolEnabled(tool->GetId())});
            return parts;
        },
        [&bar, tools](size_t part) {
            const std::vector<wxAuiToolBarItem*> now = tools();
            // The list is gathered anew at the press, so a place may lie past its end; nothing is
            // sent then.
            if (part >= now.size()) return;
            // As the bar sends a click on a tool.
            wxCommandEvent click(wxEVT_MENU, now[part]->GetId());
            click.SetEventObject(&bar);
            bar.ProcessWindowEvent(click);
        });
}

}  // namespace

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
    // The tools stand in the order of their pictures in the strip, not in the order the caller
    // lists them.
    std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.image < b.image; });
    for (const ToolbarButton& button : buttons) {
        // A negative image turns into a huge index here, so it gets the missing-image picture like
        // one past the strip's end.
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
    ReadToolsAsButtons(*bar);
    return bar;
}

// `items` carries the state between calls: it must hold just what the last call inserted into this
// same menu, as each item is destroyed before the new ones go in. Without an exit item the menu is
// left with no recent entries.
void FillRecentMenu(wxMenu* file, int exitCommand, int firstCommand, const std::vector<std::string>& entries,
                    std::vector<wxMenuItem*>& items) {
    for (wxMenuItem* item : items) file->Destroy(item);
    items.clear();
    size_t exitPos = 0;
    if (!file->FindChildItem(CommandWindowId(exitCommand), &exitPos)) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entries go in just before the exit item. With exit at position 5 and two entries, they
        // land at 5 and 6, the separator at 7, and exit moves to 8. The ids run on from the first
        // command's, so a handler can find the entry by subtracting.
        items.push_back(file->Insert(exitPos + i, CommandWindowId(firstCommand) + static_cast<int>(i),
                                     Wx(RecentMenuLabel(i, entries[i])), Wx(entries[i])));
    }
    if (!entries.empty()) items.push_back(file->InsertSeparator(exitPos + entries.size()));
}

// Gives null when the resources hold no menu bar of that name; commands without an item in it are
// skipped.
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
    // The manager needs its frame before it takes panes. The layout shows only after the manager's
    // Update, which is left to the caller, as is filling the area's empty sizer.
    manager.SetManagedWindow(frame);
    auto* area = new wxPanel(frame, wxID_ANY);
    area->SetSizer(new wxBoxSizer(wxVERTICAL));
    manager.AddPane(area, wxAuiPaneInfo().Name("Client").CenterPane().PaneBorder(false));
    return area;
}
