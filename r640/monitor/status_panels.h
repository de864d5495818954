// The two panels of the R640 monitor status window as data: what each poll
// reads and keeps, and the picture each draws from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shared/monitor/picture_frame.h"
#include "shared/monitor/register_port.h"

namespace r640 {

inline constexpr int kBmpLampGreen = 183;
inline constexpr int kBmpLampOrange = 184;
inline constexpr int kBmpLampRed = 185;
inline constexpr int kBmpStatusPanel = 186;
inline constexpr int kBmpTerminalPanel = 188;

inline constexpr uint32_t kValueColour = 0x0000FF;
inline constexpr uint32_t kFaultColour = 0xFF0000;

// What the status panel keeps of its read of 0x2520 to 0x2527 (0x2522 is
// the terminal panel's).
struct StatusValues {
    uint16_t status = 0;        // 0x2520
    uint16_t faultCode = 0;     // 0x2521
    uint16_t setFrequency = 0;  // 0x2523, 0.01 Hz
    uint16_t outFrequency = 0;  // 0x2524, 0.01 Hz
    uint16_t outVoltage = 0;    // 0x2525, 0.1 V
    uint16_t dcVoltage = 0;     // 0x2526, 1 V
    uint16_t outCurrent = 0;    // 0x2527, 0.1 A
};

StatusValues DecodeStatusBlock(const std::array<uint16_t, 8>& registers);

// The status panel's picture: the lamps of the status word once polling was
// started or stopped (`lamps`); the five values in blue and the fault's short
// code and description in red always.
PictureFrame StatusPanelFrame(const StatusValues& values, bool lamps);
// The terminal panel's picture: a green lamp for S1 to S5 and relay R1 once
// polling was started or stopped.
PictureFrame TerminalPanelFrame(uint16_t terminals, bool lamps);

// One poll of each panel: function 0x03 of 8 registers from 0x2520, and of
// 0x2522. The exchange's result comes back; values are changed only on a
// good reply.
RegisterResult PollStatusPanel(RegisterPort& port, int station, StatusValues& values);
RegisterResult PollTerminalPanel(RegisterPort& port, int station, uint16_t& terminals);

}  // namespace r640
