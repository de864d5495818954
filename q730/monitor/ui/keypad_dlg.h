// The drive keypad window (dialog 146): a picture of the drive's keypad whose
// keys run, stop, reverse and reset the drive and page its display, with four
// monitor lines and the FREQ.SET field. Its poller ticks every 100 ms; keys
// and the field's write are jobs of that poller.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <array>
#include <atomic>
#include <memory>

#include "q730/monitor/keypad.h"
#include "q730/monitor/ui/live_dialog.h"
#include "shared/monitor/ui/keypad_choices.h"
#include "shared/monitor/ui/picture_widget.h"
#include "shared/pages/ui/range_edit.h"

namespace q730 {

class CKeyPadDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_KEYPAD";
    static constexpr const char* kPictureControl = "IDC_KEYPAD_PICTURE";
    static constexpr const char* kStationControl = "IDC_STATION";
    static constexpr const char* kDisplayControl = KeypadChoices::kDisplayControl;
    static constexpr const char* kFrequencyControl = "IDC_FREQ_SET";
    static constexpr const auto& kLineItemControls = KeypadChoices::kLineItemControls;
    static constexpr const auto& kLineControls = KeypadChoices::kLineControls;

    CKeyPadDlg(wxWindow* parent, LiveContext context);
    ~CKeyPadDlg() override;

    // A key of the picture, as a click in its area runs it.
    void PressKey(int key);
    CPictureWidget* Picture() const { return m_picture; }
    CRangeEdit* FrequencyEdit() const { return m_frequency; }
    wxChoice* DisplayChoice() const { return m_display; }
    const KeypadState& State() const { return m_state; }
    bool PollFailed() const { return m_poller.Failed(); }

private:
    void BindControls();
    PollOutcome PollTick();
    void ShowTick(const KeypadState& state, const std::optional<std::string>& seed, int p0102);
    void Redraw();
    void UpdateFieldEnabling();
    void OnFrequencyText(wxCommandEvent& event);
    bool PostFrequencyWrite(int station, uint16_t reg, uint16_t value);

    LiveContext m_context;
    LiveLink m_link;
    std::atomic<int> m_nStation{1};
    KeypadState m_tickState;  // the worker's
    KeypadState m_state;      // the user-interface thread's copy of the last tick
    int m_p0102 = 0;
    int m_nDisplayItem = 0;
    std::array<int, 4> m_anLineItem{1, 2, 3, 4};
    std::string m_strFrequency = "0.00";
    RangeEditHost m_host;
    CPictureWidget* m_picture = nullptr;
    CRangeEdit* m_frequency = nullptr;
    wxChoice* m_station = nullptr;
    wxChoice* m_display = nullptr;
    std::array<wxStaticText*, 4> m_lines{};
    LivePoller m_poller{std::chrono::milliseconds(100)};
};

}  // namespace q730
