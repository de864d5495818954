// The R640 keypad without a window: its poll tick, the nine monitor items
// with their display and line texts, the picture of keypad, lamps and
// display, the knob's geometry (pointer and frequency), the key areas, what
// RUN and STOP/RESET do, and the FREQ.SET field's filter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "r640/monitor/live_port.h"
#include "shared/monitor/led_layout.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/picture_frame.h"

namespace r640 {

inline constexpr int kKeypadItems = 9;
inline constexpr int kKeypadWidth = 300;
inline constexpr int kKeypadHeight = 400;

// The drawn keys: the commands of the hidden buttons.
inline constexpr int kKeyRun = 1005;
inline constexpr int kKeyUp = 1006;
inline constexpr int kKeyStop = 1007;
inline constexpr int kKeyDown = 1008;

// What the keypad holds from its polls.
struct KeypadState {
    uint16_t status = 0;                 // 0x2520
    uint16_t runSource = 0;              // 00-02
    uint16_t freqSource = 0;             // 00-05
    bool commRun = false;                // 00-02 is 2
    bool commFrequency = false;          // 00-05 is 5
    uint16_t upper = 0;                  // 00-12, 0.01 Hz
    uint16_t lower = 0;                  // 00-13, 0.01 Hz
    std::array<uint16_t, 11> monitor{};  // 0x2523 to 0x252D
    bool dataReady = false;              // a whole tick has been read
};

// One tick: 0x2520, 00-02 to 00-06, the limits and the monitor block, in that
// order. The judgement of the first failed exchange, or ok; `state` changes
// only on a whole tick.
LiveReply KeypadTick(RegisterPort& port, int station, KeypadState& state);

// The texts of the five item lists, in order.
const std::array<const char*, kKeypadItems>& KeypadItemNames();
// The item's value as a monitor line ("%.2f Гц") and on the display ("%.2f").
// Empty for an item outside the list.
std::string KeypadLineText(int item, const KeypadState& state);
std::string KeypadLedText(int item, const KeypadState& state);

const LedSlotTable& KeypadLedSlots();
// The picture: keypad, source lamps, status and unit lamps, and the display
// once data is ready.
PictureFrame KeypadFrame(const KeypadState& state, int displayItem);
// RUN, STOP/RESET, UP and DOWN.
const KeyAreaMap& KeypadKeyAreas();
inline constexpr DisplayPaging kDisplayPaging{kKeyUp, kKeyDown, kKeypadItems};
// UP and DOWN: the next display item, wrapping.
int StepDisplayItem(int item, int key);

// ---- The knob. ----
struct KnobPoint {
    int x = 0;
    int y = 0;
    bool operator==(const KnobPoint&) const = default;
};
using KnobPointer = std::array<KnobPoint, 3>;  // tip first
inline constexpr KnobPointer kInitialPointer{{{216, 208}, {219, 198}, {225, 206}}};

// A press inside the knob's ellipse grabs it.
bool InsideKnob(int x, int y);

struct KnobDrag {
    KnobPointer pointer{};
    // The frequency the point stands for, in 0.01 Hz; nothing where the
    // pointer points straight up (the frequency stays as it was).
    std::optional<double> hundredths;
};
// The pointer and frequency for the mouse at (x, y) while dragging with
// limits `lower` and `upper` (0.01 Hz); nothing where the point moves nothing
// (straight below the centre, or far below the knob).
std::optional<KnobDrag> DragKnob(int x, int y, int lower, int upper);
// "%.2f" of a knob frequency in hertz.
std::string KnobFrequencyText(double hundredths);
// Where the pointer goes for a frequency (0.01 Hz) within the limits: on its
// arc from 45 degrees below the left horizontal (lower limit) to 45 degrees
// below the right (upper limit). A frequency outside the limits, or limits
// that are equal, put it at the nearer end of the arc.
KnobPointer PlaceKnob(int hundredths, int lower, int upper);

// ---- Keys and fields. ----
// RUN or STOP/RESET on the word as read now; nothing is written when the run
// bit already holds. Refused (61516) while 00-02 is not 2, sending nothing.
KeyOutcome RunKeypadKey(RegisterPort& port, int station, int key, const KeypadState& state);
// The knob's frequency written at its release; 61514 while 00-05 is not 5.
KeyOutcome WriteKnobFrequency(RegisterPort& port, int station, std::string_view text,
                              const KeypadState& state);
// FREQ.SET's value in hundredths to the frequency command, through the paced
// send: "" when the drive took it, else the message to show.
std::string WriteFrequencyField(CTransportHolder& transport, int station, uint16_t value);
// FREQ.SET: digits and one point, two decimals, not above the upper limit.
std::string FilterKeypadFrequency(std::string_view oldText, std::string_view newText, uint16_t upper);

}  // namespace r640
