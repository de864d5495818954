// The R640 keypad window (dialog 146): a picture of the drive's keypad whose
// RUN and STOP/RESET keys run and stop the drive and whose UP and DOWN keys
// page its display, a knob that sets the frequency command when released,
// four monitor lines and the FREQ.SET field (the page engine's range edit in
// hundredths of a hertz). Its poller ticks every 100 ms; keys, the knob's
// write and the field's write are jobs of that poller.
#pragma once

#include <functional>
#include <string>

#include "r640/monitor/keypad_core.h"
#include "r640/monitor/live_port.h"
#include "r640/monitor/ui/live_context.h"
#include "shared/monitor/ui/keypad_base.h"

namespace r640 {

class CKeyPadDlg : public CKeyPadBase {
public:
    // The picture's width: the keypad and, right of it, the two source lamps with their labels.
    static constexpr int kPictureWidth = 520;

    CKeyPadDlg(wxWindow* parent, const LiveContext& context);
    ~CKeyPadDlg() override;

    const KeypadState& State() const { return m_state; }
    const KnobPointer& Pointer() const { return m_pointer; }

private:
    void BindKnob();
    PollOutcome PollTick() override;
    std::string LineFailureText(const ExchangeResult& lost) const override { return LiveFailureText(lost); }
    void ShowTick(const KeypadState& state);
    void PlacePointer();
    void Redraw() override;
    void RunKey(int key) override;
    std::string FilterFrequency(const std::string& kept, const std::string& typed) const override;
    void PaintPointer(wxDC& dc);
    void OnKnobDown(wxMouseEvent& event);
    void OnKnobMove(wxMouseEvent& event);
    void OnKnobUp(wxMouseEvent& event);
    // The pointer and the frequency for the knob turned toward `at`.
    void TurnKnobTo(wxPoint at);
    // The knob's frequency written, as the knob's release writes it.
    void PostKnobWrite();
    // Once the link has ended, a key, the knob and FREQ.SET send nothing and say so.
    std::string UnlinkedText() const override;

    LiveContext m_context;
    PacedRegisterPort m_port;
    KeypadState m_tickState;  // the worker's
    KeypadState m_state;      // the user-interface thread's copy of the last tick
    bool m_bPlacePending = true;
    bool m_bKnobGrabbed = false;
    KnobPointer m_pointer = kInitialPointer;
};

}  // namespace r640
