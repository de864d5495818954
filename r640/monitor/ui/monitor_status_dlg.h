// The R640 monitor status window (dialog 189) and its two panels on a
// notebook: the status panel (dialog 145: status lamps, running values,
// fault) and the terminal panel (dialog 187: input terminal and relay lamps).
// Start makes each panel poll its own station every 400 ms on a poller of its
// own. A reply of the wrong kind stops the panel that got it with one
// message; a transport failure stops both panels and the other windows of
// the group with one message.
#pragma once

#include "r640/monitor/live_port.h"
#include "r640/monitor/status_panels.h"
#include "r640/monitor/ui/live_context.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "shared/monitor/ui/monitor_status_base.h"

namespace r640 {

// What both panels share: the picture, the station choice and the poller.
// The lamps show once polling was started, and stay after Stop.
class CLivePanel : public CLivePanelBase {
public:
    CLivePanel(wxWindow* parent, const char* resource, const LiveContext& context, int station);

protected:
    // One poll on the panel's port, on the poller's worker, into the tick's values.
    virtual RegisterResult Exchange() = 0;
    // Takes the tick's values on the user-interface thread (the worker waits
    // for the result to be shown before its next tick).
    virtual void Accept() = 0;
    virtual void Redraw() = 0;
    bool LampsShown() const { return m_bLampsShown; }

    PacedRegisterPort m_port;

private:
    PollOutcome PollTick() override;
    void OnRunning(bool running) override;

    bool m_bLampsShown = false;
};

class CStatusPanelDlg : public CLivePanel {
public:
    static constexpr const char* kResource = "IDD_STATUS_PANEL";
    CStatusPanelDlg(wxWindow* parent, const LiveContext& context, int station);
    ~CStatusPanelDlg() override { StopPolling(); }
    const StatusValues& Values() const { return m_values; }

private:
    RegisterResult Exchange() override;
    void Accept() override { m_values = m_tickValues; }
    void Redraw() override;

    StatusValues m_values;      // user-interface thread
    StatusValues m_tickValues;  // the worker's
};

class CTerminalPanelDlg : public CLivePanel {
public:
    static constexpr const char* kResource = "IDD_TERMINAL_PANEL";
    CTerminalPanelDlg(wxWindow* parent, const LiveContext& context, int station);
    ~CTerminalPanelDlg() override { StopPolling(); }
    uint16_t Terminals() const { return m_wTerminals; }

private:
    RegisterResult Exchange() override;
    void Accept() override { m_wTerminals = m_tickTerminals; }
    void Redraw() override;

    uint16_t m_wTerminals = 0;
    uint16_t m_tickTerminals = 0;
};

class CMonitorStatusDlg
    : public CTwoPanelStatusDlg<LiveContext, CStatusPanelDlg, CTerminalPanelDlg, CMonitorControlDlg> {
public:
    CMonitorStatusDlg(wxWindow* parent, const LiveContext& context, int station);

private:
    std::string UnlinkedText() const override;
};

}  // namespace r640
