/*
 * Polls a drive into a KeypadState, draws the keypad picture from that state and turns key presses
 * into changes of the control word. KeypadTick fills a copy and hands it over whole, while the
 * text and picture functions just read the state and need no link. The item table joins the two
 * sides: a row says where in the polled arrays a value lies and how it is scaled, and its index is
 * shared by names, display and monitor lines. Control keys become one bit change each, whose
 * result KeyStepOutcome turns into the message to show.
 */
#include "q730/monitor/keypad.h"

#include "portwire/framing.h"
#include "q730/monitor/monitor_strings.h"
#include "q730/monitor/status_panels.h"
#include "q730/pages/group_tables.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/write_fate.h"
#include "shared/monitor/control_word.h"
#include "shared/monitor/decimal_filter.h"
#include "shared/monitor/live_helpers.h"

namespace q730 {

namespace {

constexpr uint16_t kRegControl = 0x2501;

enum class Scale { Frequency, Tenths, Hundredths, Bits };

struct Item {
    bool extra;   // from the four extra registers, else the monitor block
    size_t slot;  // index into that array
    Scale scale;
    const char* unit;  // of the monitor line, after a blank
};

// Slots of the monitor block count from 0x2520, so slot 3 is 0x2523 and slot 13 is 0x252D, its
// last word. The order must match kItemNames, and FrequencyFieldEnabled relies on the frequency
// command being item 0.
constexpr std::array<Item, kKeypadItems> kItems{{
    {false, 3, Scale::Frequency, "Гц"},
    {false, 4, Scale::Frequency, "Гц"},
    {false, 6, Scale::Tenths, "В"},
    {false, 7, Scale::Tenths, "A"},
    {false, 9, Scale::Bits, nullptr},
    {false, 12, Scale::Tenths, "%"},
    {false, 13, Scale::Tenths, "%"},
    {true, 0, Scale::Tenths, "В"},
    {true, 1, Scale::Tenths, "%"},
    {true, 2, Scale::Hundredths, "%"},
    {true, 3, Scale::Tenths, "%"},
}};

constexpr std::array<const char*, kKeypadItems> kItemNames{
    "1: 频率命令",   "2: 输出频率", "3: 输出直流电压", "4: 输出电流",   "5: DO 状态",    "6: AI1 输入量",
    "7: AI2 输入量", "8: 输出电压", "9: 输出转矩",     "10: PID输入量", "11: PID回授量",
};

// The position here is the slot in `extras` that the extra items refer to, so the order must not
// change alone. The addresses are not adjacent, and KeypadTick reads them one by one.
constexpr std::array<uint16_t, 4> kExtraRegisters{0x0C13, 0x0C1B, 0x0C24, 0x0C27};

// Bitmaps of the keypad picture.
constexpr int kBmpKeypad = 317;
constexpr int kBmpCommOff = 318;
constexpr int kBmpCommOn = 319;
constexpr int kBmpLedOn = 320;
constexpr int kBmpLedOff = 183;
constexpr int kBmpRunLedOff = 184;
constexpr int kBmpRunLedOn = 185;
constexpr int kBmpStopLedOff = 186;
constexpr int kBmpStopLedOn = 187;
constexpr int kBmpSegment = 208;
constexpr int kKeypadPictureWidth = 500;
constexpr int kKeypadPictureHeight = 471;

uint16_t ItemValue(const Item& item, const KeypadState& state) {
    return item.extra ? state.extras[item.slot] : state.block[item.slot];
}

// Only the frequency scale depends on p0102; tenths and hundredths have fixed decimals, and bits
// leave the switch for the return at the end.
std::string ScaledText(const Item& item, uint16_t value, int p0102) {
    switch (item.scale) {
        case Scale::Frequency:
            return FrequencyText(value, p0102);
        case Scale::Tenths:
            return FormatFixed(value, 1);
        case Scale::Hundredths:
            return FormatFixed(value, 2);
        case Scale::Bits:
            break;
    }
    return BitsToText3(value);
}

// `values` may be used only after true: the read fills them, but it is Judge that decides whether
// the reply counts.
bool ReadInto(SessionRegisterPort& port, int station, uint16_t first, std::span<uint16_t> values) {
    return port.Judge(port.Read(station, first, values), kFnReadRegisters);
}

// Bits become lit segments and the other scales become digits. Only bits 0 to 2 are drawn: a value
// of 5 lights the segments at x 89 and 142 and leaves out the one at 115.
void AddDisplay(PictureFrame& frame, const KeypadState& state, int item, int p0102) {
    if (item < 0 || item >= kKeypadItems) return;
    if (kItems[item].scale == Scale::Bits) {
        constexpr std::array<int, 3> kSegmentX{89, 115, 142};
        const uint16_t outputs = ItemValue(kItems[item], state);
        for (size_t bit = 0; bit < kSegmentX.size(); ++bit) {
            if ((outputs >> bit) & 1) frame.bitmaps.push_back({kBmpSegment, kSegmentX[bit], 104});
        }
        return;
    }
    const std::vector<PictureBitmap> digits =
        LayOutLedText(KeypadDisplayText(item, state, p0102), KeypadLedSlots());
    frame.bitmaps.insert(frame.bitmaps.end(), digits.begin(), digits.end());
}

// Both lamps of a pair are drawn each time, one on and one off, so they cannot contradict each
// other. Word 0x0003 lights the run lamp and the LED at x 146, with the stop lamp and the LED at
// 100 off.
void AddStatusLeds(PictureFrame& frame, uint16_t word) {
    const bool running = word & 0x0001;
    frame.bitmaps.push_back({running ? kBmpRunLedOn : kBmpRunLedOff, 58, 384});
    frame.bitmaps.push_back({running ? kBmpStopLedOff : kBmpStopLedOn, 174, 384});
    const bool reverse = word & 0x0002;
    frame.bitmaps.push_back({kBmpLedOn, reverse ? 146 : 100, 31});
    frame.bitmaps.push_back({kBmpLedOff, reverse ? 100 : 146, 31});
    frame.bitmaps.push_back({(word & 0x0008) ? kBmpLedOn : kBmpLedOff, 54, 31});
}

}  // namespace

bool KeypadTick(SessionRegisterPort& port, int station, KeypadState& state,
                std::optional<std::string>& seed) {
    DriveSession& session = port.Session();
    // Cleared first, so a tick that fails cannot hand back the text of an earlier one.
    seed.reset();
    // The state changes only with a whole tick: one left between two
    // exchanges (a STOP going ahead) still seeds FREQ.SET next time.
    KeypadState next = state;
    // The value goes straight into the session's state and not into `next`, so it stays even when
    // a later read of this tick fails.
    if (!session.GetParam0102(station, session.State().p0102)) return false;
    // One exchange covers 0x0002 to 0x0006; only params[0] (0x0002) and params[3] (0x0005) are
    // used.
    std::array<uint16_t, 5> params{};
    if (!ReadInto(port, station, 0x0002, params)) return false;
    next.param0002 = params[0];
    next.param0005 = params[3];
    next.commRun = params[0] == 2;
    next.commFrequency = params[3] == 3;
    uint16_t command = 0;
    if (!ReadInto(port, station, 0x2523, std::span(&command, 1))) return false;
    std::optional<std::string> seeded;
    // The flag drops in the copy only, so a failure further down discards that too and the next
    // tick seeds again. While 00-05 is not 3 the flag stays up, and seeding waits.
    if (next.commFrequency && next.seedFrequency) {
        seeded = FrequencyText(command, session.State().p0102);
        next.seedFrequency = false;
    }
    int upper = 0;
    int lower = 0;
    // Upper comes before lower; both are int, so swapped arguments would compile and exchange the
    // limits.
    if (!session.ReadScaledPair(station, upper, lower)) return false;
    next.lowerLimit = static_cast<uint16_t>(lower);
    next.upperLimit = static_cast<uint16_t>(upper);
    if (!ReadInto(port, station, 0x2520, next.block)) return false;
    for (size_t n = 0; n < kExtraRegisters.size(); ++n) {
        if (!ReadInto(port, station, kExtraRegisters[n], std::span(&next.extras[n], 1))) return false;
    }
    // No read follows, so the state and the seed text reach the caller together.
    state = next;
    seed = seeded;
    return true;
}

std::string KeypadDisplayText(int item, const KeypadState& state, int p0102) {
    if (item < 0 || item >= kKeypadItems) return {};
    return ScaledText(kItems[item], ItemValue(kItems[item], state), p0102);
}

std::string KeypadLineText(int item, const KeypadState& state, int p0102) {
    if (item < 0 || item >= kKeypadItems) return {};
    std::string text = KeypadDisplayText(item, state, p0102);
    // The null check is needed because the bits item has no unit and a string cannot be appended
    // from a null pointer.
    if (kItems[item].unit != nullptr) text += std::string(" ") + kItems[item].unit;
    return text;
}

const std::array<const char*, kKeypadItems>& KeypadItemNames() {
    return kItemNames;
}

const LedSlotTable& KeypadLedSlots() {
    static const LedSlotTable table{
        {193, 167, 141, 115, 89},
        104,
        {-1, 186, 160, 134, 109},
        123,
        89,
        {306, 308, 309, 310, 311, 312, 313, 314, 315, 316},
        207,
        321,
    };
    return table;
}

PictureFrame KeypadFrame(const KeypadState& state, int displayItem, int p0102) {
    PictureFrame frame;
    frame.background = kBmpKeypad;
    frame.width = kKeypadPictureWidth;
    frame.height = kKeypadPictureHeight;
    frame.bitmaps.push_back({state.commRun ? kBmpCommOn : kBmpCommOff, 338, 102});
    frame.bitmaps.push_back({state.commFrequency ? kBmpCommOn : kBmpCommOff, 338, 122});
    // The lamps' labels, right of them.
    frame.texts.push_back({"COMM. SEQ (00-02)", 358, 101, 0x000000});
    frame.texts.push_back({"COMM. REF (00-05)", 358, 121, 0x000000});
    // Any source other than 0 lights its LED, while the lamps above need exactly 2 and 3. With
    // 00-02 at 1, the LED at x 194 is on and the COMM. SEQ lamp is off.
    if (state.param0002 != 0) frame.bitmaps.push_back({kBmpLedOn, 194, 31});
    if (state.param0005 != 0) frame.bitmaps.push_back({kBmpLedOn, 240, 31});
    AddDisplay(frame, state, displayItem, p0102);
    AddStatusLeds(frame, state.StatusWord());
    return frame;
}

const KeyAreaMap& KeypadKeyAreas() {
    // Areas are left, top, right and bottom in pixels of the 500 by 471 picture, so they must move
    // together with the bitmap.
    static const KeyAreaMap areas({
        {44, 376, 149, 422, kKeyRun, "RUN"},
        {161, 376, 266, 422, kKeyStop, "STOP"},
        {121, 241, 282, 292, kKeyUp, "UP"},
        {121, 312, 282, 364, kKeyDown, "DOWN"},
        {40, 241, 115, 292, kKeyForwardReverse, "FWD/REV"},
        {40, 312, 115, 364, kKeyReset, "RESET"},
    });
    return areas;
}

int StepDisplayItem(int item, int key) {
    // The leading :: names the shared function, which this one hides inside the namespace.
    return ::StepDisplayItem(item, key, kDisplayPaging);
}

bool FrequencyFieldEnabled(const KeypadState& state, int displayItem) {
    return state.commFrequency && displayItem == 0;
}

std::string FilterKeypadFrequency(std::string_view oldText, std::string_view newText, int p0102) {
    // The border matches FrequencyRegisterValue: 3000 itself still counts as the two-decimal
    // range, and one decimal starts above it.
    return p0102 > 3000 ? FilterMonitorDecimal(oldText, newText, "400", 1)
                        : FilterMonitorDecimal(oldText, newText, "300", 2);
}

namespace {

// What a control key's step that ended so tells (a STOP's failure with why).
KeyOutcome KeyStepOutcome(const ControlWordResult& result, int key) {
    switch (result.outcome) {
        case StepOutcome::Written:
        case StepOutcome::Unchanged:
        case StepOutcome::NotHeld:
            // These outcomes bring no failure text of their own, so StopStepFailure gets an empty
            // one and decides from the result alone.
            return {StopStepFailure({}, result)};
        case StepOutcome::ReadFailed:
            // A transport failure is told apart from a wrong reply: this is the one branch that
            // sets the outcome's second field to true.
            if (result.reply.TransportFailed())
                return {StopStepFailure(TransportErrorText(result.reply.kind, ExchangeOf(result.reply)), result),
                        true};
            return {StopStepFailure(LoadString(kStrWrongReply), result)};
        case StepOutcome::WriteFailed:
            break;
    }
    // Left for a failed write: FWD/REV has its own text and the other keys share one.
    const int text = key == kKeyForwardReverse ? kStrDirectionWriteFailed : kStrKeyWriteFailed;
    return {StopStepFailure(LoadString(WriteFailureText(result.reply.kind, text)), result)};
}

}  // namespace

KeyOutcome RunKeypadKey(RegisterPort& port, int station, int key, const KeypadState& state) {
    if ((key == kKeyRun || key == kKeyStop) && !state.commRun) return {LoadString(kStrRunNeedsComm)};
    // The starting step is RESET's, so any key not matched below would set bit 3. UP and DOWN
    // change only the display and must not be passed here.
    ControlWordStep step{kRegControl, 0x0008, BitChange::Set};
    if (key == kKeyRun) step = {kRegControl, 0x0001, BitChange::Set, true};
    if (key == kKeyStop) step = {kRegControl, 0x0001, BitChange::Clear, true};
    if (key == kKeyForwardReverse) step = {kRegControl, 0x0002, BitChange::Toggle};
    if (key != kKeyStop) return KeyStepOutcome(RunControlWordStep(port, station, step), key);
    // STOP may need to tell something before its step ends, so RunStopStep gets this callback. It
    // uses KeyStepOutcome like the final result, and both messages read alike.
    const auto message = [key](const ControlWordResult& result) { return KeyStepOutcome(result, key).message; };
    return KeyStepOutcome(RunStopStep(port, station, step, TellStopOverdue(message)), key);
}

// FREQ.SET's write failed: the keypad's text, and on a line of its own the
// cause the link found (a busy line, another device, the connection closed).
std::string WriteKeypadFrequency(RegisterPort& port, int station, uint16_t reg, uint16_t value) {
    const RegisterResult reply = port.Write(station, reg, value);
    if (reply.Ok(kFnWriteRegister)) return {};
    std::string text = LoadString(WriteFailureText(reply.kind, kStrFrequencyWriteFailed));
    // A cause of 0 adds nothing, and the message stays without the second line.
    if (const int cause = LinkCauseText(reply.kind, ExchangeOf(reply))) text += "\n" + LoadString(cause);
    return text;
}

}  // namespace q730
