// The logic of the keypad's frequency field (CRangeEdit): the range test
// against the keypad's limits, the register value, and what Enter and a focus
// change do. The wx edit passes its events in; the keypad hosts it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shared/base/ui_services.h"

// What the field reads of the keypad that holds it.
struct RangeEditHost {
    int station = 0;
    bool frequencyEntry = false;  // the drive's 00-05 is 3: the frequency may be set
    uint16_t lower = 0;           // limits in hundredths of a hertz
    uint16_t upper = 0;
    int p0102 = 0;  // the drive's 01-02 in tenths
    // The drive takes its frequency command in hundredths whatever its
    // settings (the R640): p0102 is not looked at.
    bool hundredthsOnly = false;
    // Writes the value to the frequency command register; true on success.
    std::function<bool(int station, uint16_t reg, uint16_t value)> write;
    // Asked first at every Enter and focus change: true when the keypad has
    // already told the user that the press cannot go anywhere (the link has
    // ended), so the field says nothing more and sends nothing.
    std::function<bool()> toldRefused;
};

struct RangeEditTexts {
    int outOfRange = 0;   // the value lies outside the limits
    int notNow = 0;       // the frequency cannot be set now
    int writeFailed = 0;  // the write did not go through
};

class RangeEditCore {
public:
    static constexpr uint16_t kFrequencyRegister = 0x2502;

    RangeEditCore(RangeEditHost& host, RangeEditTexts texts) : m_host(host), m_texts(texts) {}

    // The value (rounded to single precision) lies within the limits with a
    // slack of 0.000001; otherwise the out-of-range message and false.
    bool CheckRange(const std::string& text);
    // (value + 0.00001) x 10 when the drive's 01-02 is above 3000, else x 100,
    // truncated; always x 100 for a host in hundredths only.
    std::optional<int64_t> RegisterValue(const std::string& text) const;

    // Enter in the field.
    void OnEnter(const std::string& text);
    // The focus left the field; `toSibling` when it went to another control of the keypad.
    void OnKillFocus(const std::string& text, bool toSibling);

    const std::string& Value() const { return m_strValue; }
    // Set each time a write is started; the keypad reads and clears it.
    bool Sent() const { return m_bSent; }
    void ClearSent() { m_bSent = false; }

private:
    // Enter and a focus change alike: the keypad's refusal, the frequency
    // source, an empty field, the range, then the write. The message box of
    // a refusal takes the focus: `skipFocusLoss` keeps that focus loss from
    // asking again.
    void Press(const std::string& text, bool skipFocusLoss);
    bool Write();
    void Tell(int message, MessageKind kind, bool skipFocusLoss);

    RangeEditHost& m_host;
    RangeEditTexts m_texts;
    std::string m_strValue;
    bool m_bSkipKillFocus = false;
    bool m_bSent = false;
};
