/*
 * Runs the keypad window on a poller whose jobs talk to the drive while the window shows copies of
 * what they read. A tick updates the worker's state and hands a snapshot to ShowTick, which
 * refreshes fields, limits and picture. Keys and frequency writes are posted to the same poller
 * instead of using the link directly.
 */
#include "q730/monitor/ui/keypad_dlg.h"

#include "q730/monitor/monitor_strings.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

KeypadLook Look() {
    return {wxSize(500, 471),
            &KeypadKeyAreas(),
            kDisplayPaging,
            {kStrFrequencyOutOfLimits, kStrFrequencyNotNow, kStrFrequencyWriteFailed},
            StationChoices,
            kKeyStop};
}

}  // namespace

// The base takes its parts of the context before it is moved. m_link is built from m_context, so
// their declaration order matters, and polling starts last, when the write hook is in place.
CKeyPadDlg::CKeyPadDlg(wxWindow* parent, LiveContext context)
    : CKeyPadBase(parent, context.stations, Look(), context.group),
      m_context(std::move(context)),
      m_link(*m_context.session) {
    m_host.write = [this](int station, uint16_t reg, uint16_t value) {
        return PostFrequencyWrite(station, reg, value);
    };
    UpdateFieldEnabling();
    StartPolling();
}

CKeyPadDlg::~CKeyPadDlg() {
    // The worker uses this window's link: it ends before the link goes.
    m_poller.Stop();
}

PollOutcome CKeyPadDlg::PollTick() {
    std::optional<std::string> seed;
    if (!KeypadTick(m_link.Port(), m_nStation, m_tickState, seed)) {
        return PollFailure(m_link.Session().State().lastError);
    }
    // The state is captured by value, so the next tick can change m_tickState while this one is
    // being shown.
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
    // The entry field is overwritten just when the tick brings a seed; otherwise text being typed
    // stays.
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

void CKeyPadDlg::OnItemsChanged() {
    UpdateFieldEnabling();
    Redraw();
}

void CKeyPadDlg::UpdateFieldEnabling() {
    m_frequency->Enable(FrequencyFieldEnabled(m_state, m_nDisplayItem));
}

void CKeyPadDlg::RunKey(int key) {
    // Run and stop are refused on the last shown state, before a job is posted; other keys go
    // through.
    if ((key == kKeyRun || key == kKeyStop) && !m_state.commRun) {
        Ui().ShowMessage(LoadString(kStrRunNeedsComm), MessageKind::Warning);
        return;
    }
    // The job gets the state as it was when the key was pressed, not as it is when the job runs.
    PostKeyJob([this, key, state = m_state] { return RunKeypadKey(m_link.Port(), m_nStation, key, state); },
               KindOfKey(key), key);
}

bool CKeyPadDlg::PostFrequencyWrite(int station, uint16_t reg, uint16_t value) {
    m_poller.Post([this, station, reg, value] {
        return ShowMessageOutcome(WriteKeypadFrequency(m_link.Port(), station, reg, value));
    });
    // Posted: a failed write shows its own message when it has run; one
    // posted while a command is under way is dropped, unseen.
    return true;
}

std::string CKeyPadDlg::FilterFrequency(const std::string& kept, const std::string& typed) const {
    // Typed text is judged in the scale of the last tick shown.
    return FilterKeypadFrequency(kept, typed, m_p0102);
}

}  // namespace q730
