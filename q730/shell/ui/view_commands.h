// The view commands of the main frame: the ladder (PLC) and parameter (INV)
// modes and the project bar.
#pragma once

#include "q730/shell/ui/command_controller.h"

namespace q730 {

class CMainFrame;

class ViewCommands : public CommandController {
public:
    explicit ViewCommands(CMainFrame& frame);

private:
    void OnPlcMode(wxCommandEvent& event);
    void OnInvMode(wxCommandEvent& event);
    void OnToggleProjectBar(wxCommandEvent& event);
    // Shows the ladder (0) or parameter (1) view with the given group shown.
    void EnterMode(int mode, int groupShown);
    void OnUpdatePlcMode(wxUpdateUIEvent& event);
    void OnUpdateInvMode(wxUpdateUIEvent& event);
    void OnUpdateProjectBar(wxUpdateUIEvent& event);

    CMainFrame& m_frame;
};

}  // namespace q730
