// The monitor status window (dialog 189) and its two lamp panels on a
// notebook: the status panel (dialog 145: status word lamps, running values,
// fault) and the terminal panel (dialog 187: input and output terminal lamps).
// Start makes each panel poll its own station every 400 ms on a poller of its
// own, so a failing panel stops alone after one message and the other goes on.
#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <atomic>
#include <functional>

#include "q730/monitor/status_panels.h"
#include "q730/monitor/ui/live_dialog.h"
#include "shared/monitor/ui/picture_panel.h"

namespace q730 {

class CMonitorControlDlg;

// What both panels share: the picture, the station choice and the poller.
class CLampPanel : public CPicturePanel {
public:
    CLampPanel(wxWindow* parent, const char* resource, LiveContext& context, int stationIndex);
    ~CLampPanel() override;

    void StartPolling() { m_poller.Restart(); }
    void StopPolling() { m_poller.Stop(); }
    bool IsPolling() const { return m_poller.IsRunning() && !m_poller.Failed(); }
    void SetStationIndex(int index);
    int StationIndex() const { return m_nStationIndex; }
    // Runs when the user chose another station (the owner keeps the index).
    void SetStationHandler(std::function<void(int)> handler) { m_onStation = std::move(handler); }

protected:
    // One poll on the panel's link; its result is drawn on the user-interface thread.
    virtual PollOutcome PollTick() = 0;
    PollOutcome Failure();

    LiveContext& m_context;
    LiveLink m_link;
    std::atomic<int> m_nStation{1};

private:
    void OnStationChosen(int selection) override;

    int m_nStationIndex = 0;
    std::function<void(int)> m_onStation;
    LivePoller m_poller;
};

class CStatusPanelDlg : public CLampPanel {
public:
    static constexpr const char* kResource = "IDD_STATUS_PANEL";
    CStatusPanelDlg(wxWindow* parent, LiveContext& context, int stationIndex);
    ~CStatusPanelDlg() override { StopPolling(); }
    // Lamps show only while polling runs.
    void SetRunning(bool running);

private:
    PollOutcome PollTick() override;
    void Redraw();

    StatusPanelValues m_values;  // user-interface thread
    int m_p0102 = 0;
    bool m_bRunning = false;
};

class CTerminalPanelDlg : public CLampPanel {
public:
    static constexpr const char* kResource = "IDD_TERMINAL_PANEL";
    CTerminalPanelDlg(wxWindow* parent, LiveContext& context, int stationIndex);
    ~CTerminalPanelDlg() override { StopPolling(); }

private:
    PollOutcome PollTick() override;
};

class CMonitorStatusDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_MONITOR_STATUS";
    static constexpr const char* kPanelsControl = "IDC_PANELS";
    static constexpr const char* kStartButton = "IDC_START";
    static constexpr const char* kStopButton = "IDC_STOP";
    static constexpr const char* kShowControlButton = "IDC_SHOW_CONTROL";

    CMonitorStatusDlg(wxWindow* parent, LiveContext context, int stationIndex);
    ~CMonitorStatusDlg() override;

    void SetStationIndex(int index) { m_nStationIndex = index; }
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
    void OnCancel(wxCommandEvent& event);
    void CloseControlDialog();
    void StopPanels();

    LiveContext m_context;
    int m_nStationIndex = 0;
    bool m_bRunning = false;
    wxNotebook* m_tabs = nullptr;
    CStatusPanelDlg* m_status = nullptr;
    CTerminalPanelDlg* m_terminal = nullptr;
    wxButton* m_showControl = nullptr;
    CMonitorControlDlg* m_pControlDlg = nullptr;  // a child window: destroyed with this one
};

}  // namespace q730
