// The input status tool: a lamp for each input I1-I6 and relay M1-MF while
// the ladder program runs; a click on one forces it (on the drive while it
// is watched). Modeless; the ladder view owns it and keeps its last place.
#pragma once

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dialog.h>

#include <array>
#include <functional>

namespace q730 {

class LadderScanEngine;

class CInputStatusToolDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_INPUT_STATUS_TOOL";
    static constexpr int kInputs = 8;  // I7 and I8 exist but take no action
    static constexpr int kRelays = 15;
    static const char* InputControl(int n);  // "IDC_INPUT_1" .. 8
    static const char* RelayControl(int n);  // "IDC_RELAY_1" .. 15

    // `toggle` forces an element ('I' or 'M', number from 1).
    CInputStatusToolDlg(wxWindow* parent, std::function<void(char letter, int number)> toggle);

    // Every lamp from the run state.
    void ShowRunState(const LadderScanEngine& run);

    std::array<wxButton*, kInputs> m_inputs{};
    std::array<wxButton*, kRelays> m_relays{};

private:
    void OnButton(wxCommandEvent& event);

    std::function<void(char, int)> m_toggle;
    wxBitmap m_on, m_off;
};

}  // namespace q730
