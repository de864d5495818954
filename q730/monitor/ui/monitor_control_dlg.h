// The monitor control window (dialog 171): runs, stops, reverses, trips and
// resets one drive, forces its terminals and drive mode, and sets its
// frequency command and outputs. Its poller reads the control word every
// 100 ms and captions the terminal buttons; every button is a job of that
// poller, so no command interleaves with a poll and no press waits on the wire.
#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <array>
#include <atomic>
#include <memory>

#include "q730/monitor/monitor_control.h"
#include "q730/monitor/ui/live_dialog.h"

namespace q730 {

class CMonitorStatusDlg;

class CMonitorControlDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_MONITOR_CONTROL";
    static constexpr const char* kCommandButtons[] = {"IDC_RUN",     "IDC_STOP",  "IDC_FORWARD",
                                                      "IDC_REVERSE", "IDC_FAULT", "IDC_FAULT_RESET"};
    static constexpr const char* kToggleButtonNames[] = {
        "IDC_S1", "IDC_S2", "IDC_S3", "IDC_S4", "IDC_S5", "IDC_S6", "IDC_S7", "IDC_S8", "IDC_DRIVE_MODE"};
    static constexpr const char* kEdits[] = {"IDC_FREQUENCY", "IDC_AO1", "IDC_AO2", "IDC_DO"};
    static constexpr const char* kSetButtons[] = {"IDC_SET_FREQUENCY", "IDC_SET_AO1", "IDC_SET_AO2",
                                                  "IDC_SET_DO"};
    static constexpr const char* kStationControl = "IDC_STATION";
    static constexpr const char* kShowStatusButton = "IDC_SHOW_STATUS";
    static constexpr const char* kGraphButton = "IDC_GRAPH";

    CMonitorControlDlg(wxWindow* parent, LiveContext context, int stationIndex);
    ~CMonitorControlDlg() override;

    // The station entry; a modeless owner sets it before showing the window again.
    void SetStationIndex(int index);
    int StationIndex() const { return m_nStationIndex; }
    wxButton* ShowStatusButton() const { return m_showStatus; }
    CMonitorStatusDlg* StatusDialog() const { return m_pStatusDlg; }
    bool PollFailed() const { return m_poller.Failed(); }

private:
    void BindControls();
    PollOutcome PollTick();
    void ShowCaptions(uint16_t word);
    void OnCommand(ControlCommand command);
    void OnToggle(size_t index);
    void OnSet(size_t edit);
    void OnFilter(size_t edit);
    void OnStation(wxCommandEvent& event);
    void OnShowStatus(wxCommandEvent& event);
    void OnShow(wxShowEvent& event);

    LiveContext m_context;
    LiveLink m_link;
    MonitorControlCore m_core{m_link.Port()};
    int m_nStationIndex = 0;
    std::atomic<int> m_nStation{1};
    std::array<wxButton*, kToggleButtons.size()> m_toggles{};
    std::array<wxTextCtrl*, 4> m_edits{};
    std::array<std::string, 4> m_kept;
    wxChoice* m_station = nullptr;
    wxButton* m_showStatus = nullptr;
    CMonitorStatusDlg* m_pStatusDlg = nullptr;  // a child window: destroyed with this one
    LivePoller m_poller{std::chrono::milliseconds(100)};
};

}  // namespace q730
