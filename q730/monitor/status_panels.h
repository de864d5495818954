// The two lamp panels of the monitor status window as data: what each poll
// reads and keeps, and the picture each draws from it (shared/monitor).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "q730/monitor/session_port.h"
#include "shared/monitor/picture_frame.h"

namespace q730 {

inline constexpr int kBmpStatusPanel = 325;
inline constexpr int kBmpTerminalPanel = 326;
inline constexpr int kBmpLampGreen = 322;
inline constexpr int kBmpLampOrange = 323;
inline constexpr int kBmpLampRed = 324;

// What the status panel keeps of its poll of 0x2520 to 0x252D.
struct StatusPanelValues {
    uint16_t statusWord = 0;  // 0x2520
    uint16_t faultCode = 0;   // 0x2521
    // 0x2523, 0x2524, 0x2526, 0x2527, 0x2528, 0x2529, 0x252C, 0x252D
    std::array<uint16_t, 8> values{};
};

struct TerminalPanelValues {
    uint16_t inputs = 0;   // 0x2522
    uint16_t outputs = 0;  // 0x2529
};

// The status panel's values from the fourteen registers 0x2520 to 0x252D.
StatusPanelValues DecodeStatusRegisters(const std::array<uint16_t, 14>& registers);
// The terminal panel's words from the eight registers 0x2522 to 0x2529.
TerminalPanelValues DecodeTerminalRegisters(const std::array<uint16_t, 8>& registers);

// The status panel's picture: lamps only while polling runs; the eight
// values in blue in the 01-02 scale where they are frequencies; the fault
// name in green for no fault, red for a fault, nothing for a code without one.
PictureFrame StatusPanelFrame(const StatusPanelValues& values, bool running, int p0102);
PictureFrame TerminalPanelFrame(const TerminalPanelValues& values);

// A frequency register in the 01-02 scale: x 0.01 with two decimals up to
// 3000, else x 0.1 with one.
std::string FrequencyText(uint16_t value, int p0102);

// One poll of each panel; false with the session's last-error text set.
bool PollStatusPanel(SessionRegisterPort& port, int station, StatusPanelValues& values);
bool PollTerminalPanel(SessionRegisterPort& port, int station, TerminalPanelValues& values);

}  // namespace q730
