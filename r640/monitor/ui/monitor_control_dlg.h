// The R640 monitor control window (dialog 171): runs, stops, reverses, trips,
// resets and jogs one drive through its control word and sets its frequency
// command. Its poller reads the control word every 100 ms and labels the jog
// buttons, which stay disabled until the first good poll; every button is a
// job of that poller, so no command interleaves with a poll. The monitor
// status window and the graph monitor open beside it and go with it.
#pragma once

#include <array>
#include <string>

#include "r640/monitor/control_core.h"
#include "r640/monitor/live_port.h"
#include "r640/monitor/ui/live_context.h"
#include "shared/monitor/ui/monitor_control_base.h"

namespace r640 {

class CMonitorStatusDlg;

class CMonitorControlDlg : public CMonitorControlBase {
public:
    // RUN, STOP, FWD, REV, Abnormal and Fault Reset, in ControlButton order.
    static constexpr const char* kBitButtons[] = {"IDC_RUN",     "IDC_STOP",     "IDC_FORWARD",
                                                  "IDC_REVERSE", "IDC_ABNORMAL", "IDC_FAULT_RESET"};
    static constexpr const char* kJogButtons[] = {"IDC_JOG_FORWARD", "IDC_JOG_REVERSE"};
    static constexpr const char* kFrequencyControl = "IDC_FREQUENCY";
    static constexpr const char* kSetButton = "IDC_SET_FREQUENCY";

    CMonitorControlDlg(wxWindow* parent, const LiveContext& context, int station);
    ~CMonitorControlDlg() override;

    CMonitorStatusDlg* StatusDialog() const;

private:
    void BindControls();
    // The jog buttons on a row each, the frequency field's caption on a row
    // of its own above it, the window buttons as wide as their labels: narrow
    // enough to stand beside a whole monitor status window on a screen 1024
    // pixels wide.
    void LayOutNarrow();
    PollOutcome PollTick() override;
    std::string LineFailureText(const ExchangeResult& lost) const override { return LiveFailureText(lost); }
    std::string UnlinkedText() const override;
    CLiveDialog* NewStatusDialog(wxWindow* parent, int station) override;
    void ShowJogLabels(int forward, int reverse);

    LiveContext m_context;
    PacedRegisterPort m_port;
    MonitorControlCore m_core{m_port};  // the poller's worker only
    std::string m_strFrequency = "50.00";
    std::array<wxButton*, 2> m_jogs{};
    wxTextCtrl* m_frequency = nullptr;
};

}  // namespace r640
