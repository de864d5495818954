/*
 * Shows the run state of the ladder's inputs and relays as lamp buttons and turns clicks on them
 * into force requests. The constructor looks the buttons up by resource name and keeps them in
 * arrays where the index is the element number less one. State comes in through ShowRunState, and
 * clicks go out through the toggle callback. A click does not repaint its lamp; the picture
 * follows with the next ShowRunState.
 */
#include "q730/ladder/ui/input_status_tool.h"

#include <wx/xrc/xmlres.h>

#include <string>

#include "q730/ladder/ladder_scan.h"
#include "shared/ui/resource_bundle.h"

namespace q730 {

namespace {

constexpr const char* kInputNames[] = {"IDC_INPUT_1", "IDC_INPUT_2", "IDC_INPUT_3", "IDC_INPUT_4",
                                       "IDC_INPUT_5", "IDC_INPUT_6", "IDC_INPUT_7", "IDC_INPUT_8"};
constexpr const char* kRelayNames[] = {"IDC_RELAY_1",  "IDC_RELAY_2",  "IDC_RELAY_3",  "IDC_RELAY_4",
                                       "IDC_RELAY_5",  "IDC_RELAY_6",  "IDC_RELAY_7",  "IDC_RELAY_8",
                                       "IDC_RELAY_9",  "IDC_RELAY_10", "IDC_RELAY_11", "IDC_RELAY_12",
                                       "IDC_RELAY_13", "IDC_RELAY_14", "IDC_RELAY_15"};

}  // namespace

// n counts from 1 and is not checked, so it must stay within 1 to kInputs.
const char* CInputStatusToolDlg::InputControl(int n) {
    return kInputNames[n - 1];
}

const char* CInputStatusToolDlg::RelayControl(int n) {
    return kRelayNames[n - 1];
}

CInputStatusToolDlg::CInputStatusToolDlg(wxWindow* parent, std::function<void(char, int)> toggle)
    : m_toggle(std::move(toggle)), m_on(LoadBundleBitmap("938.png")), m_off(LoadBundleBitmap("939.png")) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    for (int n = 1; n <= kInputs; ++n)
        m_inputs[static_cast<size_t>(n - 1)] = XRCCTRL(*this, InputControl(n), wxButton);
    for (int n = 1; n <= kRelays; ++n)
        m_relays[static_cast<size_t>(n - 1)] = XRCCTRL(*this, RelayControl(n), wxButton);
    for (wxButton* button : m_inputs)
        if (button && m_off.IsOk()) button->SetBitmap(m_off);
    for (wxButton* button : m_relays)
        if (button && m_off.IsOk()) button->SetBitmap(m_off);
    Bind(wxEVT_BUTTON, &CInputStatusToolDlg::OnButton, this);
    Fit();
}

void CInputStatusToolDlg::ShowRunState(const LadderScanEngine& run) {
    const auto show = [this](wxButton* button, bool on) {
        if (button && m_on.IsOk()) button->SetBitmap(on ? m_on : m_off);
    };
    // The engine's arrays set the loop bounds, so they must not be longer than the button arrays.
    for (size_t i = 0; i < run.inputs.size(); ++i) show(m_inputs[i], run.inputs[i] != 0);
    for (size_t i = 0; i < run.relays.size(); ++i) show(m_relays[i], run.relays[i] != 0);
}

void CInputStatusToolDlg::OnButton(wxCommandEvent& event) {
    // The bound is the element count, not kInputs: a lamp beyond it matches in neither loop, and
    // its click does nothing.
    for (int n = 1; n <= ElementCounts::I; ++n) {
        if (m_inputs[static_cast<size_t>(n - 1)] &&
            event.GetId() == m_inputs[static_cast<size_t>(n - 1)]->GetId())
            return m_toggle('I', n);
    }
    for (int n = 1; n <= kRelays; ++n) {
        if (m_relays[static_cast<size_t>(n - 1)] &&
            event.GetId() == m_relays[static_cast<size_t>(n - 1)]->GetId())
            return m_toggle('M', n);
    }
}

}  // namespace q730
