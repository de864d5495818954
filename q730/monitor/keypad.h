// The drive keypad without a window: its poll tick, the eleven monitor items
// with their display and line texts, the picture of display, LEDs and lamps,
// the key areas and what the keys do, and the FREQ.SET field's filter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "q730/monitor/session_port.h"
#include "shared/monitor/led_layout.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/picture_frame.h"

namespace q730 {

inline constexpr int kKeypadItems = 11;

// Key commands of the drawn keys (the hidden buttons' ids).
inline constexpr int kKeyRun = 1092;
inline constexpr int kKeyStop = 1007;
inline constexpr int kKeyUp = 1093;
inline constexpr int kKeyDown = 1008;
inline constexpr int kKeyForwardReverse = 1345;
inline constexpr int kKeyReset = 1347;

// What the keypad holds from its polls.
struct KeypadState {
    int param0002 = 0;
    int param0005 = 0;
    bool commRun = false;        // 00-02 is 2
    bool commFrequency = false;  // 00-05 is 3
    bool seedFrequency = true;   // FREQ.SET not yet filled from the drive
    uint16_t lowerLimit = 0;     // hundredths of a hertz
    uint16_t upperLimit = 0;
    std::array<uint16_t, 14> block{};  // 0x2520 to 0x252D
    std::array<uint16_t, 4> extras{};  // 0x0C13, 0x0C1B, 0x0C24, 0x0C27
    uint16_t StatusWord() const { return block[0]; }
};

// One tick: 01-02, 00-02 to 00-06, 0x2523 (seeding FREQ.SET once), the
// limits, the monitor block and the four extra registers, in that order.
// False at the first failed step, with the session's last-error text set and
// `state` as it was: the state changes only with a whole tick.
// `seed` receives the FREQ.SET text when this tick took it from the drive.
bool KeypadTick(SessionRegisterPort& port, int station, KeypadState& state, std::optional<std::string>& seed);

// The value of item `item` as the display shows it, and as a monitor line.
std::string KeypadDisplayText(int item, const KeypadState& state, int p0102);
std::string KeypadLineText(int item, const KeypadState& state, int p0102);
// The item texts of the five item lists.
const std::array<const char*, kKeypadItems>& KeypadItemNames();

// The keypad's display slots and bitmaps.
const LedSlotTable& KeypadLedSlots();
// The picture: keypad, communication lamps, source LEDs, display, status LEDs.
PictureFrame KeypadFrame(const KeypadState& state, int displayItem, int p0102);
// The drawn keys (RUN and STOP are areas even when refused).
const KeyAreaMap& KeypadKeyAreas();

inline constexpr DisplayPaging kDisplayPaging{kKeyUp, kKeyDown, kKeypadItems};
// UP and DOWN: the next display item, wrapping.
int StepDisplayItem(int item, int key);
// The FREQ.SET field may be used: item 0 on the display and 00-05 is 3.
bool FrequencyFieldEnabled(const KeypadState& state, int displayItem);
std::string FilterKeypadFrequency(std::string_view oldText, std::string_view newText, int p0102);

// A control key (RUN, STOP, FWD/REV, RESET) on the word as read now. RUN
// and STOP are refused (61809) while 00-02 is not 2, sending nothing.
KeyOutcome RunKeypadKey(RegisterPort& port, int station, int key, const KeypadState& state);

// FREQ.SET's value to its register (the frequency command): "" when the
// drive took it, else the message to show.
std::string WriteKeypadFrequency(RegisterPort& port, int station, uint16_t reg, uint16_t value);

}  // namespace q730
