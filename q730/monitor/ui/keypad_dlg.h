// The drive keypad window (dialog 146): a picture of the drive's keypad whose
// keys run, stop, reverse and reset the drive and page its display, with four
// monitor lines and the FREQ.SET field. Its poller ticks every 100 ms; keys
// and the field's write are jobs of that poller.
#pragma once

#include <optional>
#include <string>

#include "q730/monitor/keypad.h"
#include "q730/monitor/session_port.h"
#include "q730/monitor/ui/live_dialog.h"
#include "shared/monitor/ui/keypad_base.h"

namespace q730 {

class CKeyPadDlg : public CKeyPadBase {
public:
    CKeyPadDlg(wxWindow* parent, LiveContext context);
    ~CKeyPadDlg() override;

    const KeypadState& State() const { return m_state; }

private:
    PollOutcome PollTick() override;
    std::string LineFailureText(const ExchangeResult& lost) const override { return LiveFailureText(lost); }
    void ShowTick(const KeypadState& state, const std::optional<std::string>& seed, int p0102);
    void Redraw() override;
    void OnItemsChanged() override;
    void RunKey(int key) override;
    std::string FilterFrequency(const std::string& kept, const std::string& typed) const override;
    void UpdateFieldEnabling();
    bool PostFrequencyWrite(int station, uint16_t reg, uint16_t value);

    LiveContext m_context;
    LiveLink m_link;
    KeypadState m_tickState;  // the worker's
    KeypadState m_state;      // the user-interface thread's copy of the last tick
    int m_p0102 = 0;
};

}  // namespace q730
