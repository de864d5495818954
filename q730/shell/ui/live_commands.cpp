/*
 * Opens the three live drive windows from their menu commands. The constructor binds each command
 * to a handler that calls the public method of the same name, and one shared update handler greys
 * all three unless the drive is connected and a parameter view exists. Each method builds its
 * dialog on the stack from the frame's session and stations.
 */
#include "q730/shell/ui/live_commands.h"

#include "q730/monitor/ui/keypad_dlg.h"
#include "q730/monitor/ui/monitor_control_dlg.h"
#include "q730/monitor/ui/monitor_status_dlg.h"
#include "q730/shell/ui/main_frame.h"

namespace q730 {

LiveCommands::LiveCommands(CMainFrame& frame) : CommandController(frame), m_frame(frame) {
    OnCommand(cmd::MonitorControl, &LiveCommands::OnMonitorControl);
    OnCommand(cmd::MonitorStatus, &LiveCommands::OnMonitorStatus);
    OnCommand(cmd::KeyPad, &LiveCommands::OnKeyPad);
    for (int command : {cmd::MonitorControl, cmd::MonitorStatus, cmd::KeyPad})
        OnUpdate(command, &LiveCommands::OnUpdateLive);
}

void LiveCommands::OnUpdateLive(wxUpdateUIEvent& event) {
    event.Enable(m_frame.Drive().connected && m_frame.GetParamView() != nullptr);
}

// Built anew for each window, because the graph opener arrives only after the constructor has run.
LiveContext LiveCommands::Context() const {
    return {&m_frame.Session(), m_frame.Shell().stations, m_showGraph, {}};
}

// Each window is modal and goes when it ends, with the windows it opened.
void LiveCommands::MonitorControl() {
    const StationList& stations = m_frame.Shell().stations;
    CMonitorControlDlg dialog(&m_frame, Context(), FirstStation(StationChoices(stations), stations));
    dialog.ShowModal();
}

void LiveCommands::MonitorStatus() {
    const StationList& stations = m_frame.Shell().stations;
    CMonitorStatusDlg dialog(&m_frame, Context(), FirstStation(StationChoices(stations), stations));
    dialog.ShowModal();
}

void LiveCommands::KeyPad() {
    CKeyPadDlg dialog(&m_frame, Context());
    dialog.ShowModal();
}

}  // namespace q730
