#include "r640/monitor/ui/monitor_control_dlg.h"

#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "r640/monitor/ui/monitor_status_dlg.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/monitor/ui/live_window.h"
#include "shared/ui/wx_text.h"

namespace r640 {

CMonitorControlDlg::CMonitorControlDlg(wxWindow* parent, const LiveContext& context, int stationIndex)
    : m_context(context), m_port(*context.transport) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    BindControls();
    SetStationIndex(stationIndex);
    KeepEnterFromClosing(*this);
    m_poller.AddTick([this] { return PollTick(); });
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    m_poller.Start();
}

CMonitorControlDlg::~CMonitorControlDlg() {
    m_poller.Stop();
}

void CMonitorControlDlg::BindControls() {
    for (size_t n = 0; n < std::size(kBitButtons); ++n) {
        const auto button = static_cast<ControlButton>(n);
        Bind(
            wxEVT_BUTTON,
            [this, button](wxCommandEvent&) {
                Post([this, button] { return m_core.Press(m_nStation, button); });
            },
            XRCID(kBitButtons[n]));
    }
    for (size_t n = 0; n < m_jogs.size(); ++n) {
        m_jogs[n] = XRCCTRL(*this, kJogButtons[n], wxButton);
        const JogButton jog = n == 0 ? JogButton::Forward : JogButton::Reverse;
        if (m_jogs[n]) m_jogs[n]->Disable();  // until a word was polled
        Bind(
            wxEVT_BUTTON,
            [this, jog](wxCommandEvent&) { Post([this, jog] { return m_core.Jog(m_nStation, jog); }); },
            XRCID(kJogButtons[n]));
    }
    ShowJogLabels(m_core.JogLabel(JogButton::Forward), m_core.JogLabel(JogButton::Reverse));
    m_frequency = XRCCTRL(*this, kFrequencyControl, wxTextCtrl);
    if (m_frequency) {
        m_frequency->ChangeValue(Wx(m_strFrequency));
        m_frequency->Bind(wxEVT_TEXT, &CMonitorControlDlg::OnFrequencyText, this);
    }
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Post([this, text = m_strFrequency] { return m_core.SetFrequency(m_nStation, text); });
        },
        XRCID(kSetButton));
    m_station = XRCCTRL(*this, kStationControl, wxChoice);
    if (m_station) {
        m_station->Bind(wxEVT_CHOICE,
                        [this](wxCommandEvent&) { SetStationIndex(m_station->GetSelection()); });
    }
    m_showStatus = XRCCTRL(*this, kShowStatusButton, wxButton);
    Bind(wxEVT_BUTTON, &CMonitorControlDlg::OnShowStatus, this, XRCID(kShowStatusButton));
    if (wxButton* graph = XRCCTRL(*this, kGraphButton, wxButton)) {
        graph->Enable(static_cast<bool>(m_context.showGraph));
        graph->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (m_context.showGraph) m_context.showGraph(this);
        });
    }
    Bind(wxEVT_SHOW, &CMonitorControlDlg::OnShow, this);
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

void CMonitorControlDlg::SetStationIndex(int index) {
    m_nStationSel = ClampStationIndex(m_context.stations, index);
    m_nStation = StationAt(m_context.stations, m_nStationSel);
    if (m_station && m_station->GetSelection() != m_nStationSel) {
        FillStationChoice(m_station, StationEntries(m_context.stations), m_nStationSel);
    }
}

PollOutcome CMonitorControlDlg::PollTick() {
    std::string message;
    if (!m_core.Poll(m_nStation, message)) {
        // A transport result passed over: the next tick polls again.
        if (message.empty()) return {};
        return {false, [message] { Ui().ShowMessage(message, MessageKind::Error); }};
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
    if (m_jogs[0]) m_jogs[0]->SetLabel(Wx(LoadString(forward)));
    if (m_jogs[1]) m_jogs[1]->SetLabel(Wx(LoadString(reverse)));
}

void CMonitorControlDlg::Post(std::function<std::string()> command) {
    // A button's failure shows its message; the polling goes on.
    m_poller.Post([command = std::move(command)] { return ShowMessageOutcome(command()); });
}

void CMonitorControlDlg::OnFrequencyText(wxCommandEvent&) {
    const std::string typed = Std(m_frequency->GetValue());
    const std::string kept = FilterControlFrequency(m_strFrequency, typed);
    if (kept != typed) {
        m_frequency->ChangeValue(Wx(kept));
        m_frequency->SetInsertionPointEnd();
    }
    m_strFrequency = kept;
}

void CMonitorControlDlg::OnShowStatus(wxCommandEvent&) {
    if (m_pStatusDlg == nullptr) {
        m_pStatusDlg = new CMonitorStatusDlg(this, m_context, m_nStationSel);
    } else {
        m_pStatusDlg->SetStationIndex(m_nStationSel);
    }
    m_pStatusDlg->Show();
    if (wxButton* showControl = m_pStatusDlg->ShowControlButton()) showControl->Disable();
    PlaceBeside(*m_pStatusDlg, *this);
}

void CMonitorControlDlg::OnShow(wxShowEvent& event) {
    event.Skip();
    // A modeless window hidden by its Cancel polls no more until shown again.
    if (!event.IsShown()) {
        m_poller.Stop();
    } else if (!m_poller.IsRunning() && !m_poller.Failed()) {
        m_poller.Start();
    }
}

void CMonitorControlDlg::CloseChildren() {
    // The status window and the graph monitor opened from here go with it.
    if (m_pStatusDlg != nullptr) {
        m_pStatusDlg->Destroy();
        m_pStatusDlg = nullptr;
    }
    for (wxWindow* child : GetChildren()) {
        if (child->IsTopLevel()) child->Destroy();
    }
}

}  // namespace r640
