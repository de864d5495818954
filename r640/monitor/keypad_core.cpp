/*
 * Supplies the keypad's logic: polling, texts, picture, knob geometry and key commands. KeypadTick
 * fills a KeypadState, from which the text and picture functions draw and the key and knob writes
 * check whether the drive takes its commands from the link. The knob works both ways: DragKnob
 * turns a mouse position into pointer and frequency, while PlaceKnob turns a frequency into a
 * point on the arc and lets DragKnob draw the pointer. A tick must succeed before RUN, STOP or a
 * knob write sends anything, because both source flags start false.
 */
#include "r640/monitor/keypad_core.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "portwire/framing.h"
#include "r640/link/frequency_entry.h"
#include "r640/monitor/control_core.h"
#include "r640/monitor/live_texts.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "shared/monitor/control_word.h"
#include "shared/monitor/decimal_filter.h"
#include "shared/monitor/live_helpers.h"

namespace r640 {

namespace {


constexpr int kBmpKeypad = 155;
constexpr int kBmpPoint = 168;
constexpr int kBmpLampLit = 170;
constexpr int kBmpSourceOff = 190;
constexpr int kBmpSourceOn = 191;

// The pivot of the pointer, in picture pixels. The upright triangle in DragKnob, the ellipse in
// InsideKnob and kInitialPointer hold their own fixed coordinates and must be moved along with it.
constexpr double kCentreX = 232;
constexpr double kCentreY = 193;

// An item of the five lists: where its register lies in the monitor block,
// its scale, its decimals (a scale of 1 shows the word as an integer) and
// the unit of its monitor line.
struct KeypadItem {
    const char* name;
    int offset;
    double scale;
    int decimals;
    const char* unit;
};
// Offsets count words from 0x2523. The row order matters beyond the names: KeypadFrame lights the
// unit lamp for rows 0 and 1, the two frequencies.
constexpr std::array<KeypadItem, kKeypadItems> kItems{{
    {"1: Set Frequency", 0, 0.01, 2, "Гц"},
    {"2: Output Frequency", 1, 0.01, 2, "Гц"},
    {"3: Output Voltage", 2, 0.1, 1, "В"},
    {"4: DC Voltage", 3, 1, 0, "В"},
    {"5: Output Current", 4, 0.1, 1, "A"},
    {"6: PID Feedback", 7, 1, 0, "%"},
    {"7: PID Input", 8, 0.1, 1, "%"},
    {"8: AVI Input", 9, 0.01, 2, "В"},
    {"9: ACI Input", 10, 0.02, 2, "мA"},
}};

// A word of 5000 under item 0 gives "50.00", or "50.00 Гц" as a line.
std::string ItemText(int item, const KeypadState& state, bool line) {
    if (item < 0 || item >= kKeypadItems) return {};
    const KeypadItem& row = kItems[static_cast<size_t>(item)];
    const uint16_t word = state.monitor[static_cast<size_t>(row.offset)];
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", row.decimals, word * row.scale);
    return line ? std::string(text) + " " + row.unit : std::string(text);
}

// (ux, uy) is a unit vector in picture coordinates, where y grows downward. For straight up, (0,
// -1), the tip lands on (232, 171) and the base corners on (227, 180) and (237, 180).
KnobPointer PointerToward(double ux, double uy) {
    // An equilateral triangle of side 10, its tip 22 from the centre.
    const double tipX = kCentreX + 22 * ux;
    const double tipY = kCentreY + 22 * uy;
    // The base lies one triangle height, 5 times the root of 3 or about 8.66, back from the tip;
    // the corners are then 5 to either side of it.
    const double baseX = tipX - ux * 5 * std::numbers::sqrt3;
    const double baseY = tipY - uy * 5 * std::numbers::sqrt3;
    auto at = [](double x, double y) {
        return KnobPoint{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    };
    return {at(tipX, tipY), at(baseX - uy * 5, baseY + ux * 5), at(baseX + uy * 5, baseY - ux * 5)};
}

}  // namespace

LiveReply KeypadTick(RegisterPort& port, int station, KeypadState& state) {
    // The reads fill a copy, so a failure halfway can't leave new words beside old ones in
    // `state`. The spans below point into this copy and the local arrays.
    KeypadState next = state;
    std::array<uint16_t, 5> sources{};
    std::array<uint16_t, 2> limits{};
    struct Read {
        uint16_t first;
        std::span<uint16_t> values;
    };
    const std::array<Read, 4> reads{
        {{0x2520, {&next.status, 1}}, {0x0002, sources}, {kRegLimits, limits}, {0x2523, next.monitor}}};
    for (const Read& read : reads) {
        const LiveReply reply = JudgeLiveReply(port.Read(station, read.first, read.values), kFnReadRegisters);
        if (!reply.ok) return reply;
    }
    // The block starts at 00-02, so index 0 is 00-02 and index 3 is 00-05.
    next.runSource = sources[0];
    next.freqSource = sources[3];
    next.commRun = next.runSource == 2;
    next.commFrequency = next.freqSource == 5;
    next.upper = limits[0];
    next.lower = limits[1];
    next.dataReady = true;
    state = next;
    return {true, {}};
}

const std::array<const char*, kKeypadItems>& KeypadItemNames() {
    static const std::array<const char*, kKeypadItems> names = [] {
        std::array<const char*, kKeypadItems> out{};
        std::transform(kItems.begin(), kItems.end(), out.begin(),
                       [](const KeypadItem& item) { return item.name; });
        return out;
    }();
    return names;
}

std::string KeypadLineText(int item, const KeypadState& state) {
    return ItemText(item, state, true);
}

std::string KeypadLedText(int item, const KeypadState& state) {
    return ItemText(item, state, false);
}

const LedSlotTable& KeypadLedSlots() {
    static const LedSlotTable table = [] {
        LedSlotTable t;
        // Positions count from the right: 205, 170, 135, 100, 65.
        for (int p = 1; p <= 5; ++p) t.digitX.push_back(205 - 35 * (p - 1));
        t.digitY = 59;
        t.pointX = {-1, 195, 160, 125, 90};
        t.pointY = 85;
        t.minusX = -1;
        // The bitmap numbers skip 157, so they can't be computed by adding the digit to 156.
        const int digits[10] = {156, 158, 159, 160, 161, 162, 163, 164, 165, 166};
        std::copy(std::begin(digits), std::end(digits), t.digitBitmaps);
        t.minusBitmap = 0;
        t.pointBitmap = kBmpPoint;
        return t;
    }();
    return table;
}

// Bitmaps are appended after the keypad background. The status lamp is always lit, and bit 0x0002
// only chooses its place, x 166 or 123.
PictureFrame KeypadFrame(const KeypadState& state, int displayItem) {
    PictureFrame frame{kBmpKeypad, kKeypadWidth, kKeypadHeight, {}, {}};
    frame.bitmaps.push_back({state.commRun ? kBmpSourceOn : kBmpSourceOff, 338, 80});
    frame.bitmaps.push_back({state.commFrequency ? kBmpSourceOn : kBmpSourceOff, 338, 100});
    frame.bitmaps.push_back({kBmpLampLit, (state.status & 0x0002) != 0 ? 166 : 123, 100});
    if (displayItem == 0 || displayItem == 1) frame.bitmaps.push_back({kBmpLampLit, 79, 100});
    if (state.dataReady) {
        for (const PictureBitmap& bitmap :
             LayOutLedText(KeypadLedText(displayItem, state), KeypadLedSlots())) {
            // Number 0 stands for no bitmap, as with the minus sign in KeypadLedSlots.
            if (bitmap.id != 0) frame.bitmaps.push_back(bitmap);
        }
    }
    return frame;
}

const KeyAreaMap& KeypadKeyAreas() {
    static const KeyAreaMap areas({{43, 137, 110, 184, kKeyUp, "UP"},
                                   {43, 196, 110, 242, kKeyDown, "DOWN"},
                                   {43, 253, 110, 295, kKeyRun, "RUN"},
                                   {112, 253, 179, 295, kKeyStop, "STOP"}});
    return areas;
}

int StepDisplayItem(int item, int key) {
    // The leading :: selects the shared three-argument function rather than this one.
    return ::StepDisplayItem(item, key, kDisplayPaging);
}

// The ellipse is centred on (230.5, 190.5), slightly off the pointer's pivot, and its edge counts
// as inside.
bool InsideKnob(int x, int y) {
    // The ellipse inside (206, 168)-(255, 213).
    const double rx = (255 - 206) / 2.0;
    const double ry = (213 - 168) / 2.0;
    const double dx = (x - (206 + rx)) / rx;
    const double dy = (y - (168 + ry)) / ry;
    return dx * dx + dy * dy <= 1.0;
}

std::optional<KnobDrag> DragKnob(int x, int y, int lower, int upper) {
    const int dx = x - static_cast<int>(kCentreX);
    const int dy = y - static_cast<int>(kCentreY);
    // Straight up is handled apart because the slope below divides by dx.
    if (dx == 0 && dy < 0) return KnobDrag{{{{232, 171}, {227, 180}, {237, 180}}}, std::nullopt};
    if (dx == 0 || dy > 72) return std::nullopt;
    double slope = std::abs(static_cast<double>(dy) / dx);
    const double rightLimit = std::numbers::sqrt2 / 2;
    // Below the horizontal the angle is held at 45 degrees on the left and about 35 on the right,
    // so that the value stops exactly at the lower or upper limit.
    if (dy > 0) slope = std::min(slope, dx < 0 ? 1.0 : rightLimit);
    const double a = std::atan(slope);
    const double ux = (dx < 0 ? -1 : 1) * std::cos(a);
    const double uy = (dy < 0 ? -1 : 1) * std::sin(a);
    const double span = upper - lower;
    // The full range spans 270 degrees, or 3π/2, hence the factor 2 / (3π). With limits 0 and
    // 6000, pointing level left gives 1000, and 45 degrees above that gives 2000.
    const double turn = span * a * 2 / (3 * std::numbers::pi);
    double value = 0;
    if (dx < 0) {
        value = lower + span / 6 + (dy < 0 ? turn : -turn);
    } else if (dy < 0) {
        value = lower + 5 * span / 6 - turn;
    } else {
        // The last sixth of the range is spread over the shorter angle allowed here, so the value
        // reaches `upper` at the clamp.
        value = lower + 5 * span / 6 + span * a / (6 * std::atan(rightLimit));
    }
    return KnobDrag{PointerToward(ux, uy), value};
}

std::string KnobFrequencyText(double hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", hundredths * 0.01);
    return text;
}

KnobPointer PlaceKnob(int hundredths, int lower, int upper) {
    // With equal limits this start value stands, which avoids dividing by zero.
    double ratio = hundredths <= lower ? 0.0 : 1.0;
    if (upper != lower)
        ratio = std::clamp(static_cast<double>(hundredths - lower) / (upper - lower), 0.0, 1.0);
    // The arc runs 270 degrees from 45 degrees below the left horizontal.
    const double a = std::atan(std::abs(std::tan(ratio * 4.712389 + 0.7853982)));
    const bool right = ratio > 0.5;
    const bool below = ratio <= 1.0 / 6 || ratio > 5.0 / 6;
    const double px = kCentreX + (right ? 30 : -30) * std::sin(a);
    const double py = kCentreY + (below ? 30 : -30) * std::cos(a);
    const int x = static_cast<int>(std::lround(px));
    const int y = static_cast<int>(std::lround(py));
    // Only the pointer is used; the frequency DragKnob works out from the rounded point is
    // dropped.
    if (const std::optional<KnobDrag> drag = DragKnob(x, y, lower, upper)) return drag->pointer;
    return kInitialPointer;
}

namespace {

// What RUN's or STOP's step that ended so tells (a STOP's failure with why).
KeyOutcome KeyStepOutcome(const ControlWordResult& result, bool run) {
    if (result.outcome == StepOutcome::ReadFailed) {
        return {StopStepFailure(JudgeLiveReply(result.reply, kFnReadRegisters).message, result),
                result.reply.TransportFailed()};
    }
    if (result.outcome == StepOutcome::WriteFailed) {
        return {StopStepFailure(
                    LoadString(WriteFailureText(result.reply.kind, run ? kStrWriteRunError : kStrWriteStopError)),
                    result),
                false};
    }
    return {StopStepFailure({}, result), false};
}

}  // namespace

KeyOutcome RunKeypadKey(RegisterPort& port, int station, int key, const KeypadState& state) {
    // The flag dates from the last good tick; the drive isn't asked again here.
    if (!state.commRun) return {LoadString(kStrRunSourceError), false};
    // Any key other than kKeyRun is treated as STOP, so callers must pass only these two.
    const bool run = key == kKeyRun;
    const ControlWordStep step{kRegControlWord, 0x0001, run ? BitChange::Set : BitChange::Clear, true};
    if (run) return KeyStepOutcome(RunControlWordStep(port, station, step), true);
    const auto message = [](const ControlWordResult& result) { return KeyStepOutcome(result, false).message; };
    return KeyStepOutcome(RunStopStep(port, station, step, TellStopOverdue(message)), false);
}

KeyOutcome WriteKnobFrequency(RegisterPort& port, int station, std::string_view text,
                              const KeypadState& state) {
    if (!state.commFrequency) return {LoadString(kStrFrequencySourceError), false};
    const uint16_t value = FrequencyCommandValue(text).value_or(0);
    const RegisterResult written = port.Write(station, kRegFrequencyCommand, value);
    // A refusal is told and the polling goes on; only a transport failure ends it.
    return {JudgeLiveWrite(written, station).message, written.TransportFailed()};
}

std::string WriteFrequencyField(CTransportHolder& transport, int station, uint16_t value) {
    const int kind = SendFrequencyCommand(transport, station, value);
    // ErrTypeReply means that the drive answered; every other kind becomes a message.
    return kind == ErrTypeReply ? std::string() : LoadString(WriteFailureText(kind, kStrSetFrequencyError));
}

std::string FilterKeypadFrequency(std::string_view oldText, std::string_view newText, uint16_t upper) {
    // The upper limit with a slack of 0.001 Hz.
    const std::string maximum = FormatFixed(static_cast<int64_t>(upper) * 10 + 1, 3);
    return FilterMonitorDecimal(oldText, newText, maximum.c_str(), 2);
}

}  // namespace r640
