// The R640 monitor status window (dialog 189) and its two panels on a
// notebook: the status panel (dialog 145: status lamps, running values,
// fault) and the terminal panel (dialog 187: input terminal and relay lamps).
// Start makes each panel poll its own station every 400 ms on a poller of its
// own. A reply of the wrong kind stops the panel that got it with one
// message; a transport failure stops both panels with one message.
#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <atomic>
#include <functional>

#include "r640/monitor/live_port.h"
#include "r640/monitor/status_panels.h"
#include "r640/monitor/ui/live_context.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/ui/picture_panel.h"

namespace r640 {

class CMonitorControlDlg;

// What both panels share: the picture, the station choice and the poller.
class CLivePanel : public CPicturePanel {
public:
    CLivePanel(wxWindow* parent, const char* resource, const LiveContext& context, int stationIndex);
    ~CLivePanel() override;

    // Polling starts (again) and the lamps show from now on.
    void StartPolling();
    // Polling ends; the lamps of the last values stay.
    void StopPolling();
    bool IsPolling() const { return m_poller.IsRunning() && !m_poller.Failed(); }
    void SetStationIndex(int index);
    int StationIndex() const { return m_nStationSel; }
    int Station() const { return m_nStation; }
    // Runs when the user chose another station (the owner keeps the index).
    void SetStationHandler(std::function<void(int)> handler) { m_onStation = std::move(handler); }
    // Runs on the user-interface thread after a transport failure stopped this panel.
    void SetTransportFailureHandler(std::function<void()> handler) {
        m_onTransportFailure = std::move(handler);
    }

protected:
    // One poll on the panel's port, on the poller's worker, into the tick's values.
    virtual RegisterResult Exchange() = 0;
    // Takes the tick's values on the user-interface thread (the worker waits
    // for the result to be shown before its next tick).
    virtual void Accept() = 0;
    virtual void Redraw() = 0;
    bool LampsShown() const { return m_bStarted || m_bStopped; }

    const LiveContext& m_context;
    PacedRegisterPort m_port;
    std::atomic<int> m_nStation{1};

private:
    PollOutcome PollTick();
    void OnStationChosen(int selection) override;

    int m_nStationSel = 0;
    bool m_bStarted = false;
    bool m_bStopped = false;
    std::function<void(int)> m_onStation;
    std::function<void()> m_onTransportFailure;
    LivePoller m_poller{std::chrono::milliseconds(400)};
};

class CStatusPanelDlg : public CLivePanel {
public:
    static constexpr const char* kResource = "IDD_STATUS_PANEL";
    CStatusPanelDlg(wxWindow* parent, const LiveContext& context, int stationIndex);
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
    CTerminalPanelDlg(wxWindow* parent, const LiveContext& context, int stationIndex);
    ~CTerminalPanelDlg() override { StopPolling(); }
    uint16_t Terminals() const { return m_wTerminals; }

private:
    RegisterResult Exchange() override;
    void Accept() override { m_wTerminals = m_tickTerminals; }
    void Redraw() override;

    uint16_t m_wTerminals = 0;
    uint16_t m_tickTerminals = 0;
};

class CMonitorStatusDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_MONITOR_STATUS";
    static constexpr const char* kPanelsControl = "IDC_PANELS";
    static constexpr const char* kStartButton = "IDC_START";
    static constexpr const char* kStopButton = "IDC_STOP";
    static constexpr const char* kShowControlButton = "IDC_SHOW_CONTROL";

    CMonitorStatusDlg(wxWindow* parent, const LiveContext& context, int stationIndex);
    ~CMonitorStatusDlg() override;

    void SetStationIndex(int index) { m_nStationSel = ClampStationIndex(m_context.stations, index); }
    int StationIndex() const { return m_nStationSel; }
    wxButton* ShowControlButton() const { return m_showControl; }
    CStatusPanelDlg* StatusPanel() const { return m_status; }
    CTerminalPanelDlg* TerminalPanel() const { return m_terminal; }
    CMonitorControlDlg* ControlDialog() const { return m_pControlDlg; }

private:
    void OnStart(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnShowControl(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnShow(wxShowEvent& event);
    void CloseControlDialog();

    LiveContext m_context;
    int m_nStationSel = 0;
    wxNotebook* m_tabs = nullptr;
    CStatusPanelDlg* m_status = nullptr;
    CTerminalPanelDlg* m_terminal = nullptr;
    wxButton* m_showControl = nullptr;
    CMonitorControlDlg* m_pControlDlg = nullptr;  // destroyed with this window
};

}  // namespace r640
