#include "q730/monitor/ui/monitor_control_dlg.h"

#include <wx/xrc/xmlres.h>

#include "q730/monitor/ui/monitor_status_dlg.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

constexpr ControlCommand kCommands[] = {ControlCommand::Run,     ControlCommand::Stop,
                                        ControlCommand::Forward, ControlCommand::Reverse,
                                        ControlCommand::Fault,   ControlCommand::FaultReset};

}  // namespace

CMonitorControlDlg::CMonitorControlDlg(wxWindow* parent, LiveContext context, int stationIndex)
    : m_context(std::move(context)), m_link(*m_context.session) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    BindControls();
    SetStationIndex(stationIndex);
    KeepEnterFromClosing(*this);
    m_poller.AddTick([this] { return PollTick(); });
    Bind(wxEVT_SHOW, &CMonitorControlDlg::OnShow, this);
    Fit();
    CentreOnParent();
}

CMonitorControlDlg::~CMonitorControlDlg() {
    // The worker uses this window's link and core: it ends before they go.
    m_poller.Stop();
}

void CMonitorControlDlg::BindControls() {
    for (size_t i = 0; i < std::size(kCommandButtons); ++i) {
        if (wxButton* button = XRCCTRL(*this, kCommandButtons[i], wxButton)) {
            button->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { OnCommand(kCommands[i]); });
        }
    }
    for (size_t i = 0; i < m_toggles.size(); ++i) {
        m_toggles[i] = XRCCTRL(*this, kToggleButtonNames[i], wxButton);
        if (m_toggles[i]) m_toggles[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { OnToggle(i); });
    }
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = XRCCTRL(*this, kEdits[i], wxTextCtrl);
        if (m_edits[i]) m_edits[i]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnFilter(i); });
        if (wxButton* set = XRCCTRL(*this, kSetButtons[i], wxButton)) {
            set->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { OnSet(i); });
        }
    }
    m_station = XRCCTRL(*this, kStationControl, wxChoice);
    if (m_station) m_station->Bind(wxEVT_CHOICE, &CMonitorControlDlg::OnStation, this);
    m_showStatus = XRCCTRL(*this, kShowStatusButton, wxButton);
    if (m_showStatus) m_showStatus->Bind(wxEVT_BUTTON, &CMonitorControlDlg::OnShowStatus, this);
    if (wxButton* graph = XRCCTRL(*this, kGraphButton, wxButton)) {
        graph->Enable(static_cast<bool>(m_context.showGraph));
        graph->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (m_context.showGraph) m_context.showGraph(this);
        });
    }
}

void CMonitorControlDlg::SetStationIndex(int index) {
    m_nStationIndex = ClampStationIndex(m_context.stations, index);
    m_nStation = StationAt(m_context.stations, m_nStationIndex);
    FillStationChoice(m_station, m_context.stations, m_nStationIndex);
}

void CMonitorControlDlg::OnStation(wxCommandEvent&) {
    m_nStationIndex = ClampStationIndex(m_context.stations, m_station->GetSelection());
    m_nStation = StationAt(m_context.stations, m_nStationIndex);
}

PollOutcome CMonitorControlDlg::PollTick() {
    if (!m_core.Poll(m_nStation)) {
        return {false, [message = m_link.Session().State().lastError] {
                    Ui().ShowMessage(message, MessageKind::Error);
                }};
    }
    const uint16_t word = *m_core.LastWord();
    const int p0102 = m_link.P0102();
    return {true, [this, word, p0102] {
                m_context.session->State().p0102 = p0102;
                ShowCaptions(word);
            }};
}

void CMonitorControlDlg::ShowCaptions(uint16_t word) {
    bool changed = false;
    for (size_t i = 0; i < m_toggles.size(); ++i) {
        const wxString caption = Wx(LoadString(ToggleCaption(i, word)));
        // Set only on a change: a new label lays the button out again.
        if (m_toggles[i] && m_toggles[i]->GetLabel() != caption) {
            m_toggles[i]->SetLabel(caption);
            changed = true;
        }
    }
    if (changed) Layout();
}

void CMonitorControlDlg::OnCommand(ControlCommand command) {
    m_poller.Post([this, command] { return ShowMessageOutcome(m_core.Command(m_nStation, command)); });
}

void CMonitorControlDlg::OnToggle(size_t index) {
    m_poller.Post([this, index] { return ShowMessageOutcome(m_core.Toggle(m_nStation, index)); });
}

void CMonitorControlDlg::OnSet(size_t edit) {
    const std::string text = m_edits[edit] ? Std(m_edits[edit]->GetValue()) : std::string();
    m_poller.Post([this, edit, text] {
        switch (edit) {
            case 0:
                return ShowMessageOutcome(m_core.SetFrequency(m_nStation, text));
            case 1:
            case 2:
                return ShowMessageOutcome(m_core.SetAnalogOutput(m_nStation, static_cast<int>(edit), text));
            default:
                return ShowMessageOutcome(m_core.SetDigitalOutputs(m_nStation, text));
        }
    });
}

void CMonitorControlDlg::OnFilter(size_t edit) {
    wxTextCtrl* control = m_edits[edit];
    const std::string typed = Std(control->GetValue());
    std::string kept;
    if (edit == 0) {
        kept = FilterFrequencyText(m_kept[edit], typed);
    } else if (edit == 3) {
        kept = FilterDigitalOutputText(m_kept[edit], typed);
    } else {
        kept = FilterAnalogText(m_kept[edit], typed);
    }
    if (kept != typed) {
        control->ChangeValue(Wx(kept));
        control->SetInsertionPointEnd();
    }
    m_kept[edit] = kept;
}

void CMonitorControlDlg::OnShowStatus(wxCommandEvent&) {
    if (m_pStatusDlg == nullptr) {
        m_pStatusDlg = new CMonitorStatusDlg(this, m_context, m_nStationIndex);
    } else {
        m_pStatusDlg->SetStationIndex(m_nStationIndex);
    }
    m_pStatusDlg->Show();
    if (wxButton* showControl = m_pStatusDlg->ShowControlButton()) showControl->Disable();
    PlaceBeside(*m_pStatusDlg, *this);
}

void CMonitorControlDlg::OnShow(wxShowEvent& event) {
    event.Skip();
    // A hidden window polls nothing; shown again, it goes on where it was.
    if (event.IsShown() && !m_poller.IsRunning()) {
        m_poller.Start();
    } else if (!event.IsShown()) {
        m_poller.Stop();
    }
}

}  // namespace q730
