// What every command controller of the R640 main frame shares: binding its
// rows of the command table to its own handlers on the frame. Controllers of
// other parts join the frame through MakeExtraControllers (frame_controllers.cpp).
#pragma once

#include <wx/event.h>

#include <memory>
#include <vector>

#include "r640/shell/command_table.h"

namespace r640 {

class CMainFrame;

class CommandController {
public:
    explicit CommandController(wxEvtHandler& frame) : m_handler(frame) {}
    virtual ~CommandController() = default;
    CommandController(const CommandController&) = delete;
    CommandController& operator=(const CommandController&) = delete;

protected:
    template <class Controller>
    void OnCommand(int command, void (Controller::*handler)(wxCommandEvent&)) {
        m_handler.Bind(wxEVT_MENU, handler, static_cast<Controller*>(this), CommandWindowId(command));
    }
    template <class Controller>
    void OnUpdate(int command, void (Controller::*handler)(wxUpdateUIEvent&)) {
        m_handler.Bind(wxEVT_UPDATE_UI, handler, static_cast<Controller*>(this), CommandWindowId(command));
    }

private:
    wxEvtHandler& m_handler;
};

// The controllers of other parts of the program (printing, exchange ...):
// each binds its own rows of the command table on the frame.
std::vector<std::unique_ptr<CommandController>> MakeExtraControllers(CMainFrame& frame);

}  // namespace r640
