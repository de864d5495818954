// What the R640 monitor control window does with the drive, without a
// window: the control word buttons (each on a fresh read of the word), the
// two jogs, the frequency command within the drive's limits, the frequency
// filter and the poll that labels the jog buttons. Each command returns the
// message to show, empty when there is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/monitor/control_word.h"
#include "shared/monitor/register_port.h"

namespace r640 {

inline constexpr uint16_t kRegControlWord = 0x2501;
inline constexpr uint16_t kRegLimits = 0x000C;  // 00-12 upper, 00-13 lower

enum class ControlButton { Run, Stop, Forward, Reverse, Abnormal, FaultReset };
enum class JogButton { Forward, Reverse };

// The change of the control word a button makes; written even when the bit
// already holds (RUN on a running drive writes the word as read).
ControlWordStep ControlButtonStep(ControlButton button);

// The message of a button's control word step to `station`; empty on
// success (a STOP held after its failure was told says so). A write the
// drive refused is told by its refusal.
std::string ControlStepMessage(const ControlWordResult& result, int station);

// The frequency field's filter: digits and one point, not above 1200, two decimals.
std::string FilterControlFrequency(std::string_view oldText, std::string_view newText);

class MonitorControlCore {
public:
    explicit MonitorControlCore(RegisterPort& port) : m_port(port) {}

    // One poll of the control word; the message of a failure (empty for a
    // silent one) through `message`. False on any failure.
    bool Poll(int station, std::string& message);
    // The control word of the last good poll; nothing before the first.
    std::optional<uint16_t> PolledWord() const { return m_word; }
    // The label string of a jog button for the last polled word.
    int JogLabel(JogButton jog) const;

    std::string Press(int station, ControlButton button);
    // Sets the jog's bit when the last poll saw it clear, clears it when the
    // poll saw it set, on the word as the drive holds it now. Nothing is sent
    // before a good poll.
    std::string Jog(int station, JogButton jog);
    // Reads the limits, refuses a value outside them (61535), writes 0x2502;
    // a write the drive refuses is told by its refusal.
    std::string SetFrequency(int station, std::string_view text);

private:
    RegisterPort& m_port;
    std::optional<uint16_t> m_word;
};

}  // namespace r640
