// What every command controller of the main frame shares: binding its rows of
// the command table to its own handlers on the frame.
#pragma once

#include <wx/event.h>

#include "q730/shell/command_table.h"

namespace q730 {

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

}  // namespace q730
