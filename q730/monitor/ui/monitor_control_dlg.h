// The monitor control window (dialog 171): runs, stops, reverses, trips and
// resets one drive, forces its terminals and drive mode, and sets its
// frequency command and outputs. Its poller reads the control word every
// 100 ms and captions the terminal buttons; every button is a job of that
// poller, so no command interleaves with a poll and no press waits on the wire.
#pragma once

#include <array>
#include <string>

#include "q730/monitor/monitor_control.h"
#include "q730/monitor/session_port.h"
#include "q730/monitor/ui/live_dialog.h"
#include "shared/monitor/ui/monitor_control_base.h"

namespace q730 {

class CMonitorStatusDlg;

class CMonitorControlDlg : public CMonitorControlBase {
public:
    static constexpr const char* kCommandButtons[] = {"IDC_RUN",     "IDC_STOP",  "IDC_FORWARD",
                                                      "IDC_REVERSE", "IDC_FAULT", "IDC_FAULT_RESET"};
    static constexpr const char* kToggleButtonNames[] = {
        "IDC_S1", "IDC_S2", "IDC_S3", "IDC_S4", "IDC_S5", "IDC_S6", "IDC_S7", "IDC_S8", "IDC_DRIVE_MODE"};
    static constexpr const char* kEdits[] = {"IDC_FREQUENCY", "IDC_AO1", "IDC_AO2", "IDC_DO"};
    static constexpr const char* kSetButtons[] = {"IDC_SET_FREQUENCY", "IDC_SET_AO1", "IDC_SET_AO2",
                                                  "IDC_SET_DO"};

    CMonitorControlDlg(wxWindow* parent, LiveContext context, int station);
    ~CMonitorControlDlg() override;

    CMonitorStatusDlg* StatusDialog() const;

private:
    void BindControls();
    // The station choice and the drive mode button on a row at the top, the
    // terminal buttons in two columns: narrow enough to stand beside a whole
    // monitor status window on a screen 1024 pixels wide, short enough for a
    // graph monitor below its fields.
    void LayOutNarrow();
    PollOutcome PollTick() override;
    std::string LineFailureText(const ExchangeResult& lost) const override { return LiveFailureText(lost); }
    CLiveDialog* NewStatusDialog(wxWindow* parent, int station) override;
    void ShowCaptions(uint16_t word);
    std::string RunSet(size_t edit, const std::string& text);
    std::string Filter(size_t edit, const std::string& kept, const std::string& typed) const;

    LiveContext m_context;
    LiveLink m_link;
    MonitorControlCore m_core{m_link.Port()};
    std::array<wxButton*, kToggleButtons.size()> m_toggles{};
    std::array<wxTextCtrl*, 4> m_edits{};
    std::array<std::string, 4> m_kept;
};

}  // namespace q730
