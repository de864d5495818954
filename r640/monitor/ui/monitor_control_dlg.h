// The R640 monitor control window (dialog 171): runs, stops, reverses, trips,
// resets and jogs one drive through its control word and sets its frequency
// command. Its poller reads the control word every 100 ms and labels the jog
// buttons, which stay disabled until the first good poll; every button is a
// job of that poller, so no command interleaves with a poll. The monitor
// status window and the graph monitor open beside it and go with it.
#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <array>
#include <atomic>

#include "r640/monitor/control_core.h"
#include "r640/monitor/live_port.h"
#include "r640/monitor/ui/live_context.h"
#include "shared/monitor/live_helpers.h"

namespace r640 {

class CMonitorStatusDlg;

class CMonitorControlDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_MONITOR_CONTROL";
    // RUN, STOP, FWD, REV, Abnormal and Fault Reset, in ControlButton order.
    static constexpr const char* kBitButtons[] = {"IDC_RUN",     "IDC_STOP",     "IDC_FORWARD",
                                                  "IDC_REVERSE", "IDC_ABNORMAL", "IDC_FAULT_RESET"};
    static constexpr const char* kJogButtons[] = {"IDC_JOG_FORWARD", "IDC_JOG_REVERSE"};
    static constexpr const char* kStationControl = "IDC_STATION";
    static constexpr const char* kFrequencyControl = "IDC_FREQUENCY";
    static constexpr const char* kSetButton = "IDC_SET_FREQUENCY";
    static constexpr const char* kShowStatusButton = "IDC_SHOW_STATUS";
    static constexpr const char* kGraphButton = "IDC_GRAPH";

    CMonitorControlDlg(wxWindow* parent, const LiveContext& context, int stationIndex);
    ~CMonitorControlDlg() override;

    // The station entry; a modeless owner sets it before showing the window again.
    void SetStationIndex(int index);
    int StationIndex() const { return m_nStationSel; }
    wxButton* ShowStatusButton() const { return m_showStatus; }
    CMonitorStatusDlg* StatusDialog() const { return m_pStatusDlg; }
    bool PollFailed() const { return m_poller.Failed(); }

private:
    void BindControls();
    PollOutcome PollTick();
    void ShowJogLabels(int forward, int reverse);
    void Post(std::function<std::string()> command);
    void OnFrequencyText(wxCommandEvent& event);
    void OnShowStatus(wxCommandEvent& event);
    void OnShow(wxShowEvent& event);
    void CloseChildren();

    LiveContext m_context;
    PacedRegisterPort m_port;
    MonitorControlCore m_core{m_port};  // the poller's worker only
    int m_nStationSel = 0;
    std::atomic<int> m_nStation{1};
    std::string m_strFrequency = "50.00";
    std::array<wxButton*, 2> m_jogs{};
    wxTextCtrl* m_frequency = nullptr;
    wxChoice* m_station = nullptr;
    wxButton* m_showStatus = nullptr;
    CMonitorStatusDlg* m_pStatusDlg = nullptr;  // destroyed with this window
    LivePoller m_poller{std::chrono::milliseconds(100)};
};

}  // namespace r640
