// The R640 keypad window (dialog 146): a picture of the drive's keypad whose
// RUN and STOP/RESET keys run and stop the drive and whose UP and DOWN keys
// page its display, a knob that sets the frequency command when released,
// four monitor lines and the FREQ.SET field (the page engine's range edit in
// hundredths of a hertz). Its poller ticks every 100 ms; keys, the knob's
// write and the field's write are jobs of that poller.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <array>
#include <atomic>

#include "r640/monitor/keypad_core.h"
#include "r640/monitor/ui/live_context.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/ui/keypad_choices.h"
#include "shared/monitor/ui/picture_widget.h"
#include "shared/pages/ui/range_edit.h"

namespace r640 {

class CKeyPadDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_KEYPAD";
    static constexpr const char* kPictureControl = "IDC_KEYPAD_PICTURE";
    static constexpr const char* kStationControl = "IDC_STATION";
    static constexpr const char* kDisplayControl = KeypadChoices::kDisplayControl;
    static constexpr const char* kFrequencyControl = "IDC_FREQ_SET";
    static constexpr const auto& kLineItemControls = KeypadChoices::kLineItemControls;
    static constexpr const auto& kLineControls = KeypadChoices::kLineControls;
    // The picture's width: the keypad and, right of it, the two source lamps with their labels.
    static constexpr int kPictureWidth = 520;

    CKeyPadDlg(wxWindow* parent, const LiveContext& context);
    ~CKeyPadDlg() override;

    // A key of the picture, as a click in its area runs it.
    void PressKey(int key);
    CPictureWidget* Picture() const { return m_picture; }
    CRangeEdit* FrequencyEdit() const { return m_frequency; }
    wxChoice* DisplayChoice() const { return m_display; }
    const KeypadState& State() const { return m_state; }
    const KnobPointer& Pointer() const { return m_pointer; }
    bool PollFailed() const { return m_poller.Failed(); }

private:
    void BindControls();
    void BindKnob();
    PollOutcome PollTick();
    void ShowTick(const KeypadState& state);
    void PlacePointer();
    void Redraw();
    void PaintPointer(wxDC& dc);
    void OnFrequencyText(wxCommandEvent& event);
    void OnKnobDown(wxMouseEvent& event);
    void OnKnobMove(wxMouseEvent& event);
    void OnKnobUp(wxMouseEvent& event);
    void PostKeyOutcome(std::function<KeyOutcome()> job);

    LiveContext m_context;
    PacedRegisterPort m_port;
    std::atomic<int> m_nStation{1};
    KeypadState m_tickState;  // the worker's
    KeypadState m_state;      // the user-interface thread's copy of the last tick
    int m_nDisplayItem = 0;
    std::array<int, 4> m_anLineItem{1, 2, 3, 4};
    std::string m_strFrequency = "0.00";
    bool m_bPlacePending = true;
    bool m_bKnobGrabbed = false;
    KnobPointer m_pointer = kInitialPointer;
    RangeEditHost m_host;
    CPictureWidget* m_picture = nullptr;
    CRangeEdit* m_frequency = nullptr;
    wxChoice* m_station = nullptr;
    wxChoice* m_display = nullptr;
    std::array<wxStaticText*, 4> m_lines{};
    LivePoller m_poller{std::chrono::milliseconds(100)};
};

}  // namespace r640
