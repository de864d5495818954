// What the monitor control window does with the drive, without a window: the
// control word commands and the terminal toggles (each on a fresh read of the
// word), the frequency command, the analog and digital outputs with their
// conversions and input filters, and the poll that captions the toggles.
// Each command returns the message to show, empty when there is none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "q730/monitor/session_port.h"
#include "shared/monitor/control_word.h"

namespace q730 {

inline constexpr uint16_t kRegControlWord = 0x2501;
inline constexpr uint16_t kRegFrequencyCommand = 0x2502;
inline constexpr uint16_t kRegAnalogOutput1 = 0x2505;
inline constexpr uint16_t kRegAnalogOutput2 = 0x2506;
inline constexpr uint16_t kRegDigitalOutputs = 0x2507;

enum class ControlCommand { Run, Stop, Forward, Reverse, Fault, FaultReset };

// The change of the control word a command makes; written even when the bit
// already holds.
ControlWordStep ControlCommandStep(ControlCommand command);

// The terminal S1 to S8 and drive-mode toggles: button, bit, and the captions
// for the bit set and clear.
struct ToggleButton {
    int button;
    int bit;
    int onString;
    int offString;
};
inline constexpr std::array<ToggleButton, 9> kToggleButtons{{
    {1036, 6, 61684, 61685},
    {1037, 7, 61686, 61687},
    {1038, 8, 61688, 61689},
    {1039, 9, 61690, 61691},
    {1040, 10, 61692, 61693},
    {1041, 11, 61694, 61695},
    {1042, 12, 61722, 61723},
    {1043, 13, 61724, 61725},
    {1044, 14, 61726, 61727},
}};
// The caption string of toggle `index` for the control word.
int ToggleCaption(size_t index, uint16_t word);

// The frequency text in register units by 01-02 (x 10 above 3000, else x 100),
// truncated, low 16 bits; an empty text is 0. Nothing for a text that is no number.
std::optional<uint16_t> FrequencyRegisterValue(std::string_view text, int p0102);
// The frequency text lies within the limits (hundredths of a hertz, both included).
bool FrequencyWithinLimits(std::string_view text, int lower, int upper);
// AO1 and AO2: the text x 100, truncated, low 16 bits. Nothing for an empty text.
std::optional<uint16_t> AnalogOutputValue(std::string_view text);
// The digital outputs: up to three digits 0 and 1, the first being bit 0.
uint16_t DigitalOutputValue(std::string_view text);

// The input filters: the text the edit keeps after a change from oldText.
std::string FilterFrequencyText(std::string_view oldText, std::string_view newText);
std::string FilterAnalogText(std::string_view oldText, std::string_view newText);
std::string FilterDigitalOutputText(std::string_view oldText, std::string_view newText);

class MonitorControlCore {
public:
    explicit MonitorControlCore(SessionRegisterPort& port) : m_port(port) {}

    // One poll: 01-02, then the control word. False, with the error text
    // kept in the session's last error, when either failed.
    bool Poll(int station);
    // The control word of the last good poll, if any.
    std::optional<uint16_t> LastWord() const { return m_word; }

    std::string Command(int station, ControlCommand command);
    // Toggles one bit of the word as it is in the drive now (index into kToggleButtons).
    std::string Toggle(int station, size_t index);
    std::string SetFrequency(int station, std::string_view text);
    std::string SetAnalogOutput(int station, int output, std::string_view text);
    std::string SetDigitalOutputs(int station, std::string_view text);

private:
    // A STOP's step is made until the drive holds it or the line is lost (RunStopStep).
    std::string RunStep(int station, const ControlWordStep& step, bool stop = false);
    std::string WriteChecked(int station, uint16_t reg, uint16_t value);
    std::string LastError() const;

    SessionRegisterPort& m_port;
    std::optional<uint16_t> m_word;
};

}  // namespace q730
