#include "q730/monitor/ui/keypad_dlg.h"

#include <wx/xrc/xmlres.h>

#include "q730/monitor/monitor_strings.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/wx_text.h"

namespace q730 {

CKeyPadDlg::CKeyPadDlg(wxWindow* parent, LiveContext context)
    : m_context(std::move(context)), m_link(*m_context.session) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_host.write = [this](int station, uint16_t reg, uint16_t value) {
        return PostFrequencyWrite(station, reg, value);
    };
    BindControls();
    KeepEnterFromClosing(*this, m_frequency);
    m_poller.AddTick([this] { return PollTick(); });
    Redraw();
    UpdateFieldEnabling();
    Fit();
    CentreOnParent();
    m_poller.Start();
}

CKeyPadDlg::~CKeyPadDlg() {
    m_poller.Stop();
}

void CKeyPadDlg::BindControls() {
    m_picture = new CPictureWidget(this, wxID_ANY, wxDefaultPosition, wxSize(500, 471));
    wxXmlResource::Get()->AttachUnknownControl(kPictureControl, m_picture, this);
    m_picture->SetKeyAreas(KeypadKeyAreas());
    m_picture->SetKeyHandler([this](int key) { PressKey(key); });
    m_frequency = new CRangeEdit(this, wxID_ANY, m_host,
                                 {kStrFrequencyOutOfLimits, kStrFrequencyNotNow, kStrFrequencyWriteFailed});
    wxXmlResource::Get()->AttachUnknownControl(kFrequencyControl, m_frequency, this);
    m_frequency->ChangeValue(Wx(m_strFrequency));
    m_frequency->Bind(wxEVT_TEXT, &CKeyPadDlg::OnFrequencyText, this);

    m_station = XRCCTRL(*this, kStationControl, wxChoice);
    FillStationChoice(m_station, m_context.stations, 0);
    m_nStation = StationAt(m_context.stations, 0);
    m_host.station = m_nStation;
    if (m_station) {
        m_station->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            m_nStation = StationAt(m_context.stations, m_station->GetSelection());
            m_host.station = m_nStation;
        });
    }
    const KeypadChoices choices = BindKeypadChoices(*this, m_nDisplayItem, m_anLineItem, [this] {
        UpdateFieldEnabling();
        Redraw();
    });
    m_display = choices.display;
    m_lines = choices.lines;
}

PollOutcome CKeyPadDlg::PollTick() {
    std::optional<std::string> seed;
    if (!KeypadTick(m_link.Port(), m_nStation, m_tickState, seed)) {
        return {false, [message = m_link.Session().State().lastError] {
                    Ui().ShowMessage(message, MessageKind::Error);
                }};
    }
    return {true,
            [this, state = m_tickState, seed, p0102 = m_link.P0102()] { ShowTick(state, seed, p0102); }};
}

void CKeyPadDlg::ShowTick(const KeypadState& state, const std::optional<std::string>& seed, int p0102) {
    m_state = state;
    m_p0102 = p0102;
    m_context.session->State().p0102 = p0102;
    m_host.frequencyEntry = state.commFrequency;
    m_host.lower = state.lowerLimit;
    m_host.upper = state.upperLimit;
    m_host.p0102 = p0102;
    if (seed) {
        m_strFrequency = *seed;
        m_frequency->ChangeValue(Wx(*seed));
    }
    UpdateFieldEnabling();
    Redraw();
}

void CKeyPadDlg::Redraw() {
    for (size_t n = 0; n < m_lines.size(); ++n) {
        if (m_lines[n]) m_lines[n]->SetLabel(Wx(KeypadLineText(m_anLineItem[n], m_state, m_p0102)));
    }
    m_picture->SetFrame(KeypadFrame(m_state, m_nDisplayItem, m_p0102));
}

void CKeyPadDlg::UpdateFieldEnabling() {
    m_frequency->Enable(FrequencyFieldEnabled(m_state, m_nDisplayItem));
}

void CKeyPadDlg::PressKey(int key) {
    if (key == kKeyUp || key == kKeyDown) {
        m_nDisplayItem = StepDisplayItem(m_nDisplayItem, key);
        if (m_display) m_display->SetSelection(m_nDisplayItem);
        UpdateFieldEnabling();
        Redraw();
        return;
    }
    if ((key == kKeyRun || key == kKeyStop) && !m_state.commRun) {
        Ui().ShowMessage(LoadString(kStrRunNeedsComm), MessageKind::Warning);
        return;
    }
    const KeypadState state = m_state;
    m_poller.Post([this, key, state] {
        const KeyOutcome outcome = RunKeypadKey(m_link.Port(), m_nStation, key, state);
        PollOutcome result = ShowMessageOutcome(outcome.message);
        // Only a transport failure of the key's read ends the polling.
        result.ok = !outcome.stopPolling;
        return result;
    });
}

bool CKeyPadDlg::PostFrequencyWrite(int station, uint16_t reg, uint16_t value) {
    m_poller.Post([this, station, reg, value] {
        const RegisterResult reply = m_link.Port().Write(station, reg, value);
        return ShowMessageOutcome(reply.Ok(0x06) ? std::string() : LoadString(kStrFrequencyWriteFailed));
    });
    // Queued: a failed write shows its own message when it has run.
    return true;
}

void CKeyPadDlg::OnFrequencyText(wxCommandEvent&) {
    const std::string typed = Std(m_frequency->GetValue());
    const std::string kept = FilterKeypadFrequency(m_strFrequency, typed, m_p0102);
    if (kept != typed) {
        m_frequency->ChangeValue(Wx(kept));
        m_frequency->SetInsertionPointEnd();
    }
    m_strFrequency = kept;
}

}  // namespace q730
