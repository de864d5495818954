#include "r640/monitor/ui/monitor_control_dlg.h"

#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "r640/monitor/live_texts.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/wx_text.h"

namespace r640 {

CMonitorControlDlg::CMonitorControlDlg(wxWindow* parent, const LiveContext& context, int stationIndex)
    : CMonitorControlBase(parent, context.stations, StationEntries, context.showGraph, context.group),
      m_context(context),
      m_port(*context.transport) {
    m_context.group = Group();
    BindControls();
    SetStationIndex(stationIndex);
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    m_poller.Start();
}

CMonitorControlDlg::~CMonitorControlDlg() {
    // The worker uses this window's port and core: it ends before they go.
    m_poller.Stop();
}

void CMonitorControlDlg::BindControls() {
    for (size_t n = 0; n < std::size(kBitButtons); ++n) {
        const auto button = static_cast<ControlButton>(n);
        BindJob(kBitButtons[n], [this, button] { return m_core.Press(m_nStation, button); });
    }
    for (size_t n = 0; n < m_jogs.size(); ++n) {
        m_jogs[n] = XRCCTRL(*this, kJogButtons[n], wxButton);
        const JogButton jog = n == 0 ? JogButton::Forward : JogButton::Reverse;
        if (m_jogs[n]) m_jogs[n]->Disable();  // until a word was polled
        BindJob(kJogButtons[n], [this, jog] { return m_core.Jog(m_nStation, jog); });
    }
    ShowJogLabels(m_core.JogLabel(JogButton::Forward), m_core.JogLabel(JogButton::Reverse));
    m_frequency = XRCCTRL(*this, kFrequencyControl, wxTextCtrl);
    if (m_frequency) m_frequency->ChangeValue(Wx(m_strFrequency));
    BindFilter(m_frequency, m_strFrequency, FilterControlFrequency);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Post([this, text = m_strFrequency] { return m_core.SetFrequency(m_nStation, text); });
        },
        XRCID(kSetButton));
    // The status window and the graph monitor opened from here go with it.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            CloseChildren();
            event.Skip();
        },
        wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        CloseChildren();
        event.Skip();
    });
}

CLiveDialog* CMonitorControlDlg::NewStatusDialog(wxWindow* parent, int stationIndex) {
    LiveContext context = m_context;
    context.stations = Stations();
    return new CMonitorStatusDlg(parent, context, stationIndex);
}

std::string CMonitorControlDlg::UnlinkedText() const {
    return LoadString(kStrNotLinked);
}

CMonitorStatusDlg* CMonitorControlDlg::StatusDialog() const {
    return static_cast<CMonitorStatusDlg*>(StatusWindow());
}

PollOutcome CMonitorControlDlg::PollTick() {
    std::string message;
    if (!m_core.Poll(m_nStation, message)) {
        // A transport result passed over: the next tick polls again.
        if (message.empty()) return {};
        return PollFailure(message);
    }
    const int forward = m_core.JogLabel(JogButton::Forward);
    const int reverse = m_core.JogLabel(JogButton::Reverse);
    return {true, [this, forward, reverse] {
                ShowJogLabels(forward, reverse);
                for (wxButton* jog : m_jogs) {
                    if (jog) jog->Enable();
                }
            }};
}

void CMonitorControlDlg::ShowJogLabels(int forward, int reverse) {
    // Set only on a change: each poll brings the labels again.
    ChangeLabel(m_jogs[0], Wx(LoadString(forward)));
    ChangeLabel(m_jogs[1], Wx(LoadString(reverse)));
}

}  // namespace r640
