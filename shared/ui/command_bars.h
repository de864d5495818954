// What both programs' main frames build from their command tables: the
// controllers that bind a table's rows to their handlers, the toolbars cut
// from a picture strip, and the recent projects in the File menu.
#pragma once

#include <wx/aui/aui.h>
#include <wx/aui/auibar.h>
#include <wx/event.h>
#include <wx/menu.h>

#include <string>
#include <vector>

#include "shared/base/command_texts.h"

// A command controller of a main frame: binds its rows of the command table
// to its own handlers on the frame.
class CommandController {
public:
    explicit CommandController(wxEvtHandler& frame) : m_frame(frame) {}
    virtual ~CommandController() = default;
    CommandController(const CommandController&) = delete;
    CommandController& operator=(const CommandController&) = delete;

protected:
    // The command's menu item, toolbar button and accelerator run handler.
    template <class Controller>
    void OnCommand(int command, void (Controller::*handler)(wxCommandEvent&)) {
        m_frame.Bind(wxEVT_MENU, handler, static_cast<Controller*>(this), CommandWindowId(command));
    }
    // The command is enabled and checked as handler says.
    template <class Controller>
    void OnUpdate(int command, void (Controller::*handler)(wxUpdateUIEvent&)) {
        m_frame.Bind(wxEVT_UPDATE_UI, handler, static_cast<Controller*>(this), CommandWindowId(command));
    }

private:
    wxEvtHandler& m_frame;
};

// One button of a toolbar: its command, texts and picture index in the strip.
struct ToolbarButton {
    int command;
    std::string tip;
    std::string prompt;
    int image;
    bool separatorBefore = false;
};

// A toolbar of the buttons in picture order, cut from the bundle's strips
// (normal, disabled, hot; the last two may be empty names). A missing picture
// leaves the stock one: the command still works.
wxAuiToolBar* MakeCommandToolbar(wxWindow* parent, std::vector<ToolbarButton> buttons,
                                 const std::string& normal, const std::string& disabled,
                                 const std::string& hot, int buttonWidth);

// Puts the recent projects into the File menu before its Exit item, each
// under command firstCommand + its index; `items` holds what was put there
// the last time, which goes first.
void FillRecentMenu(wxMenu* file, int exitCommand, int firstCommand, const std::vector<std::string>& entries,
                    std::vector<wxMenuItem*>& items);

// The bundle's menu bar `name`, each command of the table showing its prompt
// in the status bar while its item is highlighted; null when the bundle has
// no such menu bar.
wxMenuBar* LoadCommandMenus(const char* name, const std::vector<int>& commands);

// The frame's client area: the centre pane of its docking manager, a panel
// whose sizer holds the child frame.
wxWindow* AddClientArea(wxAuiManager& manager, wxWindow* frame);
