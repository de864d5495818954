// The monitor status window (dialog 189) and its two lamp panels on a
// notebook: the status panel (dialog 145: status word lamps, running values,
// fault) and the terminal panel (dialog 187: input and output terminal lamps).
// Start makes each panel poll its own station every 400 ms on a poller of its
// own; a failed poll stops both panels and the other windows of the group
// with one message.
#pragma once

#include "q730/monitor/status_panels.h"
#include "q730/monitor/ui/live_dialog.h"
#include "q730/monitor/ui/monitor_control_dlg.h"
#include "shared/monitor/ui/monitor_status_base.h"

namespace q730 {

// What both panels share: the picture, the station choice and the poller.
class CLampPanel : public CLivePanelBase {
public:
    CLampPanel(wxWindow* parent, const char* resource, LiveContext& context, int station);

protected:
    PollOutcome Failure();

    LiveContext& m_context;
    LiveLink m_link;
};

class CStatusPanelDlg : public CLampPanel {
public:
    static constexpr const char* kResource = "IDD_STATUS_PANEL";
    CStatusPanelDlg(wxWindow* parent, LiveContext& context, int station);
    ~CStatusPanelDlg() override { StopPolling(); }
    // Lamps show only while polling runs.
    void SetRunning(bool running);

private:
    PollOutcome PollTick() override;
    void OnRunning(bool running) override { SetRunning(running); }
    void Redraw();

    StatusPanelValues m_values;  // user-interface thread
    int m_p0102 = 0;
    bool m_bRunning = false;
};

class CTerminalPanelDlg : public CLampPanel {
public:
    static constexpr const char* kResource = "IDD_TERMINAL_PANEL";
    CTerminalPanelDlg(wxWindow* parent, LiveContext& context, int station);
    ~CTerminalPanelDlg() override { StopPolling(); }

private:
    PollOutcome PollTick() override;
};

class CMonitorStatusDlg
    : public CTwoPanelStatusDlg<LiveContext, CStatusPanelDlg, CTerminalPanelDlg, CMonitorControlDlg> {
public:
    CMonitorStatusDlg(wxWindow* parent, LiveContext context, int station);
};

}  // namespace q730
