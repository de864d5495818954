/*
 * Switches the main frame between ladder mode 0 and parameter mode 1, and shows or hides the
 * project bar. Each mode handler first stops what the mode being left has running, then goes
 * through EnterMode, and sets the ladder toolbars last. The current mode is kept in the frame's
 * ShellState, where the update handlers read it to enable only the command for the other mode.
 */
#include "q730/shell/ui/view_commands.h"

#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"

namespace q730 {

ViewCommands::ViewCommands(CMainFrame& frame) : CommandController(frame), m_frame(frame) {
    OnCommand(cmd::PlcMode, &ViewCommands::OnPlcMode);
    OnCommand(cmd::InvMode, &ViewCommands::OnInvMode);
    OnCommand(cmd::ProjectBar, &ViewCommands::OnToggleProjectBar);
    OnUpdate(cmd::PlcMode, &ViewCommands::OnUpdatePlcMode);
    OnUpdate(cmd::InvMode, &ViewCommands::OnUpdateInvMode);
    OnUpdate(cmd::ProjectBar, &ViewCommands::OnUpdateProjectBar);
}

void ViewCommands::OnPlcMode(wxCommandEvent&) {
    // Already in this mode: returning here also keeps the project from being marked as changed.
    if (m_frame.GetPlcFrame()) return;
    if (m_frame.Shell().autoRefresh) m_frame.StopPolling();
    EnterMode(0, kLadderProgramShown);
    m_frame.ShowLadderToolbars(true);
    m_frame.EnableLadderToolbars(true);
}

void ViewCommands::OnInvMode(wxCommandEvent&) {
    if (m_frame.GetParamFrame()) return;
    m_frame.StopLadderActivity();
    EnterMode(1, kAllGroups);
    m_frame.EnableLadderToolbars(false);
}

void ViewCommands::EnterMode(int mode, int groupShown) {
    ShellState& shell = m_frame.Shell();
    // A mode switch counts as a change of the project.
    if (m_frame.Document()) m_frame.Document()->Modify(true);
    // Set before the switch so that code run by SwitchMode sees the new group; mode and viewKind
    // are assigned only after it returns.
    shell.groupShown = groupShown;
    m_frame.SwitchMode(mode);
    shell.mode = shell.viewKind = mode;
    m_frame.SelectTreeItemForView();
    shell.ladderToolbars = mode == 0;
}

void ViewCommands::OnToggleProjectBar(wxCommandEvent&) {
    m_frame.ToggleProjectBar();
}

void ViewCommands::OnUpdatePlcMode(wxUpdateUIEvent& event) {
    event.Enable(m_frame.Shell().mode == 1);
}

void ViewCommands::OnUpdateInvMode(wxUpdateUIEvent& event) {
    event.Enable(m_frame.Shell().mode == 0);
}

void ViewCommands::OnUpdateProjectBar(wxUpdateUIEvent& event) {
    event.Check(m_frame.IsProjectBarShown());
}

}  // namespace q730
