// The R640 keypad's drive side and picture: the tick's reads, the item texts,
// the display's digit places, the lamps, the key areas, the knob's geometry,
// RUN and STOP/RESET, and the FREQ.SET filter.
#include <gtest/gtest.h>

#include <algorithm>

#include "live_support.h"
#include "r640/link/frequency_entry.h"
#include "r640/monitor/keypad_core.h"
#include "r640/monitor/live_texts.h"
#include "shared/link/deciding_reads.h"

using namespace r640;

namespace {

// Exercises the keypad in two halves. The plain tests pass hand-built states, points and texts to
// functions that need no drive. The fixture tests run against a simulated drive, where KeypadTick
// fills a KeypadState and the key and knob writes then act on that state, so its source flags
// decide whether anything is sent. Faults are injected before the call they should hit, with
// `skip` counting the requests let through first. StateWith builds a state that counts as read,
// because a frame drawn without dataReady has no display.
KeypadState StateWith(std::array<uint16_t, 11> monitor) {
    KeypadState state;
    state.monitor = monitor;
    state.dataReady = true;
    return state;
}

TEST(KeypadItems, LineAndDisplayTexts) {
    // Items do not map one to one onto the monitor words: items 0 to 4 show words 0 to 4, while
    // items 5 to 8 show words 7 to 10. The 7 and 8 in words 5 and 6 would surface in a text if
    // that jump were lost. Scaling differs by item too: word 9 holds 1000 and reads 10.00, but
    // word 10 holds 250 and reads 5.00, twice its hundredths. Item 9 is past the end and yields
    // empty texts.
    const KeypadState state = StateWith({5000, 4999, 2205, 311, 150, 7, 8, 55, 512, 1000, 250});
    const struct {
        int item;
        const char* line;
        const char* led;
    } cases[] = {
        {0, "50.00 Гц", "50.00"}, {1, "49.99 Гц", "49.99"},
        {2, "220.5 В", "220.5"},  {3, "311 В", "311"},
        {4, "15.0 A", "15.0"},    {5, "55 %", "55"},
        {6, "51.2 %", "51.2"},    {7, "10.00 В", "10.00"},
        {8, "5.00 мA", "5.00"},   {9, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeypadLineText(c.item, state), c.line) << c.item;
        EXPECT_EQ(KeypadLedText(c.item, state), c.led) << c.item;
    }
    // The names count from 1 while the item index counts from 0, so item 0 is named "1: ...".
    EXPECT_EQ(KeypadItemNames().front(), std::string("1: Set Frequency"));
    EXPECT_EQ(KeypadItemNames().back(), std::string("9: ACI Input"));
}

// Digits are laid from the right, starting at x 205 and stepping 35 to the left, and the expected
// order of bitmaps follows that. Bitmap 156 is the digit 0, but 1 to 7 are 158 to 164, so the
// number is not simply 156 plus the digit. The point takes no cell of its own: it sits 10 left of
// the digit after it, as in 7.5, where 205 gives 195. With five cells, 123456 loses its leading 1.
TEST(KeypadDisplay, DigitsAndPointInTheirCells) {
    const struct {
        const char* text;
        std::vector<PictureBitmap> bitmaps;
    } cases[] = {
        {"50.00", {{156, 205, 59}, {156, 170, 59}, {168, 160, 85}, {156, 135, 59}, {162, 100, 59}}},
        {"123.45",
         {{162, 205, 59}, {161, 170, 59}, {168, 160, 85}, {160, 135, 59}, {159, 100, 59}, {158, 65, 59}}},
        {"123456", {{163, 205, 59}, {162, 170, 59}, {161, 135, 59}, {160, 100, 59}, {159, 65, 59}}},
        {"7.5", {{162, 205, 59}, {168, 195, 85}, {164, 170, 59}}},
    };
    for (const auto& c : cases) EXPECT_EQ(LayOutLedText(c.text, KeypadLedSlots()), c.bitmaps) << c.text;
}

TEST(KeypadPicture, LampsFollowSourcesStatusAndItem) {
    KeypadState state;
    state.commRun = true;
    state.status = 0x0002;
    // This state was never marked ready, so the lamps are drawn from its flags while the display
    // stays out.
    const PictureFrame frame = KeypadFrame(state, 1);
    EXPECT_EQ(frame.BitmapAt(338, 80), 191);
    EXPECT_EQ(frame.BitmapAt(338, 100), 190);
    EXPECT_EQ(frame.BitmapAt(166, 100), 170);
    EXPECT_EQ(frame.BitmapAt(123, 100), std::nullopt);
    EXPECT_EQ(frame.BitmapAt(79, 100), 170) << "the unit lamp of a frequency item";
    EXPECT_EQ(frame.bitmaps.size(), 4u) << "no display before data is ready";

    state.status = 0;
    // The one initialiser fills word 0 and leaves the rest zero, so item 2 reads word 2 as 0 and
    // shows 0.0.
    const PictureFrame other = KeypadFrame(StateWith({1}), 2);
    EXPECT_EQ(other.BitmapAt(123, 100), 170);
    EXPECT_EQ(other.BitmapAt(79, 100), std::nullopt);
    EXPECT_EQ(other.BitmapAt(205, 59), 156) << "0.0 on the display";
}

TEST(KeypadKeys, AreasAndDisplaySteps) {
    // The gaps between keys belong to no key: y 190 falls between UP, still hit at 184, and DOWN,
    // hit at 196.
    const struct {
        int x, y;
        std::optional<int> key;
    } cases[] = {
        {43, 137, kKeyUp},    {110, 184, kKeyUp},       {43, 196, kKeyDown},     {60, 253, kKeyRun},
        {179, 295, kKeyStop}, {111, 260, std::nullopt}, {43, 190, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KeypadKeyAreas().KeyAt(c.x, c.y), c.key) << c.x << "," << c.y;
    // Stepping wraps at both ends of the nine items, 0 to 8.
    EXPECT_EQ(StepDisplayItem(8, kKeyUp), 0);
    EXPECT_EQ(StepDisplayItem(0, kKeyDown), 8);
    EXPECT_EQ(StepDisplayItem(3, kKeyUp), 4);
}

// The knob turns about (232, 193) through 270 degrees, from 45 degrees below the left horizontal
// to 45 below the right. The left horizontal is therefore 45/270 of the range, 10.00 of 60.00, and
// the right one 225/270, 50.00. At (231, 100) the angle is about 134.4 degrees, which gives 29.86.
TEST(KeypadKnob, DragsReadTheirFrequency) {
    const struct {
        int x, y;
        const char* text;
    } cases[] = {
        {200, 225, "0.00"},  {200, 193, "10.00"}, {264, 193, "50.00"},
        {264, 225, "60.00"}, {190, 250, "0.00"},  // below the left limit slope: held at the lower limit
        {300, 250, "60.00"},                      // and at the right one
        {231, 100, "29.86"},                      // just beside straight up
    };
    for (const auto& c : cases) {
        const std::optional<KnobDrag> drag = DragKnob(c.x, c.y, 0, 6000);
        ASSERT_TRUE(drag && drag->hundredths) << c.x << "," << c.y;
        EXPECT_EQ(KnobFrequencyText(*drag->hundredths), c.text) << c.x << "," << c.y;
    }
    // Exactly above the centre the pointer moves but no frequency comes back, so a caller must
    // test `hundredths` as well as the drag itself.
    const std::optional<KnobDrag> up = DragKnob(232, 150, 0, 6000);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->hundredths, std::nullopt);
    // The tip lies 22 above the centre although the drag was 43 above it: the mouse gives the
    // direction, not the distance.
    EXPECT_EQ(up->pointer, (KnobPointer{{{232, 171}, {227, 180}, {237, 180}}}));
    EXPECT_EQ(DragKnob(232, 200, 0, 6000), std::nullopt) << "straight below moves nothing";
    EXPECT_EQ(DragKnob(200, 266, 0, 6000), std::nullopt) << "far below moves nothing";
    // The share of the turn applies to the span between the limits, not to the upper limit: 1000 +
    // 5000/6 is 1833.
    EXPECT_EQ(KnobFrequencyText(DragKnob(200, 193, 1000, 6000)->hundredths.value()), "18.33");
}

TEST(KeypadKnob, PointerPlacedOnItsArc) {
    const KnobPointer leftEnd = PlaceKnob(0, 0, 6000);
    const KnobPointer rightEnd = PlaceKnob(6000, 0, 6000);
    EXPECT_LT(leftEnd[0].x, 232);
    EXPECT_GT(leftEnd[0].y, 193);
    EXPECT_GT(rightEnd[0].x, 232);
    EXPECT_GT(rightEnd[0].y, 193);
    EXPECT_EQ(PlaceKnob(1000, 0, 6000)[0].y, 193) << "a sixth on the left horizontal";
    EXPECT_EQ(PlaceKnob(5000, 0, 6000)[0].y, 193) << "five sixths on the right horizontal";
    // Outside the limits, or limits that are equal: the nearer end.
    EXPECT_EQ(PlaceKnob(9000, 0, 6000), rightEnd);
    EXPECT_EQ(PlaceKnob(100, 1000, 6000), PlaceKnob(1000, 1000, 6000));
    // Equal limits leave no span to divide by, so the value's side decides: at the limit the left
    // end, above it the right.
    EXPECT_EQ(PlaceKnob(3000, 3000, 3000), leftEnd);
    EXPECT_EQ(PlaceKnob(3001, 3000, 3000), rightEnd);
}

TEST(KeypadKnob, GrabbedInsideItsEllipse) {
    EXPECT_TRUE(InsideKnob(232, 193));
    EXPECT_TRUE(InsideKnob(207, 190));
    // This point is 24 left and 23 above the centre; 25 to the left is still inside when nearly
    // level with it.
    EXPECT_FALSE(InsideKnob(208, 170)) << "the box's corner lies outside the ellipse";
    EXPECT_FALSE(InsideKnob(260, 193));
}

// A text that fails is replaced by the old one as a whole, not trimmed. Empty text passes so that
// the field can be cleared, and 60.0, exactly the 6000 hundredths given as the limit, is kept.
TEST(KeypadFilter, KeepsOrRestores) {
    const struct {
        const char* old;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"1.23", "1.234", "1.23"}, {"1.", "1..2", "1."}, {"", ".5", ""}, {"60", "60.0", "60.0"},
        {"60", "601", "60"},       {"", "x", ""},        {"6", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterKeypadFrequency(c.old, c.typed, 6000), c.kept) << c.typed;
}

class KeypadDrive : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so these registers are set afresh and one
    // test's writes do not reach the next.
    void SetUp() override {
        drive.sim.SetRegisters(0x0002, {2, 0, 0, 5, 0});
        drive.sim.SetRegisters(0x000C, {6000, 1000});
        drive.sim.SetRegisters(0x2523, {5000, 4000, 2200, 311, 15, 0, 0, 7, 8, 9, 10});
        drive.sim.SetRegister(0x2520, 0x0005);
    }
    LiveDrive drive;
};

TEST_F(KeypadDrive, TickReadsItsFourBlocks) {
    KeypadState state;
    ASSERT_TRUE(KeypadTick(drive.port, 1, state).ok);
    // The order is fixed: status, the command sources, the limits, then the eleven monitor words
    // (count 0x000B).
    EXPECT_EQ(drive.Frames(),
              (std::vector<std::string>{"01 03 25 20 00 01 8E CC", "01 03 00 02 00 05 24 09",
                                        "01 03 00 0C 00 02 04 08", "01 03 25 23 00 0B FE CB"}));
    EXPECT_TRUE(state.commRun);
    EXPECT_TRUE(state.commFrequency);
    EXPECT_EQ(state.upper, 6000);
    // 1000 is 0x03E8; its low byte alone would give 232.
    EXPECT_EQ(state.lower, 1000) << "read from both bytes";
    EXPECT_EQ(state.status, 0x0005);
    EXPECT_EQ(state.monitor[10], 10);

    drive.ExpectTimeouts();
    // Two reads are answered and the third, the limits, stays silent.
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 2});
    KeypadState after = state;
    after.monitor[0] = 1;
    const LiveReply reply = KeypadTick(drive.port, 1, after);
    EXPECT_EQ(reply.message, "TimeOut!");
    EXPECT_EQ(after.monitor[0], 1) << "a broken tick changes nothing";
}

TEST_F(KeypadDrive, RunAndStopKeys) {
    KeypadState state;
    ASSERT_TRUE(KeypadTick(drive.port, 1, state).ok);
    drive.sim.SetRegister(0x2501, 0x0001);
    drive.ClearLog();
    // With the run bit already set, RUN sends no write, unlike the monitor control window's Run,
    // which writes the word back unchanged.
    EXPECT_EQ(RunKeypadKey(drive.port, 1, kKeyRun, state).message, "");
    EXPECT_EQ(drive.Frames().size(), 1u) << "running already: only the read";
    EXPECT_EQ(RunKeypadKey(drive.port, 1, kKeyStop, state).message, "");
    EXPECT_EQ(drive.sim.GetRegister(0x2501), 0x0000);

    // The source flag in the passed state decides before anything is sent, so a refused RUN costs
    // no request.
    state.commRun = false;
    drive.ClearLog();
    EXPECT_EQ(RunKeypadKey(drive.port, 1, kKeyRun, state).message, LoadString(kStrRunSourceError));
    EXPECT_TRUE(drive.Frames().empty());

    state.commRun = true;
    // The write, after the word's read and its closing read.
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x52, .skip = 2});
    // STOP left the word at 0, so RUN has a bit to set and gets as far as its write. An exception
    // is still an answer, so polling may go on; silence, tested next, asks for it to end.
    const KeyOutcome refused = RunKeypadKey(drive.port, 1, kKeyRun, state);
    EXPECT_EQ(refused.message, LoadString(kStrWriteRunError));
    EXPECT_FALSE(refused.stopPolling);
    drive.ExpectTimeouts();
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence});
    const KeyOutcome silent = RunKeypadKey(drive.port, 1, kKeyRun, state);
    EXPECT_EQ(silent.message, "TimeOut!");
    EXPECT_TRUE(silent.stopPolling);
}

// The line repeats the reply to the last read before a write (the control
// word's for a key, the tick's last for FREQ.SET): the link cannot prove what
// was read, so it refuses the write, and the keypad says nothing was written.
TEST_F(KeypadDrive, AWriteOnReadsInDoubtIsRefusedAndSaysNothingWasWritten) {
    KeypadState state;
    ASSERT_TRUE(KeypadTick(drive.port, 1, state).ok);
    drive.sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply});
    EXPECT_EQ(RunKeypadKey(drive.port, 1, kKeyRun, state).message, LoadString(kStrWriteUnproven));
    EXPECT_EQ(drive.sim.GetRegister(0x2501), 0);

    // Three reads pass and the fourth, the tick's last, gets the repeated reply. The tick still
    // returns ok; the doubt shows only when the next write is refused.
    drive.sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = 3});
    ASSERT_TRUE(KeypadTick(drive.port, 1, state).ok);
    EXPECT_EQ(WriteFrequencyField(drive.transport, 1, 2000), LoadString(kStrWriteUnproven));
    EXPECT_EQ(drive.sim.GetRegister(0x2502), 0);
    // After a tick beyond doubt the same write goes through.
    ASSERT_TRUE(KeypadTick(drive.port, 1, state).ok);
    EXPECT_EQ(WriteFrequencyField(drive.transport, 1, 2000), "");
    EXPECT_EQ(drive.sim.GetRegister(0x2502), 2000);
}

TEST_F(KeypadDrive, KnobReleaseWritesTheFrequency) {
    KeypadState state;
    state.commFrequency = true;
    EXPECT_EQ(WriteKnobFrequency(drive.port, 1, "50.01", state).message, "");
    // 50.01 goes out as 5001, 0x1389, in a single write with no read before it.
    EXPECT_EQ(drive.Frames(), std::vector<std::string>{"01 06 25 02 13 89 EF 90"});
    state.commFrequency = false;
    const KeyOutcome refused = WriteKnobFrequency(drive.port, 1, "20", state);
    EXPECT_EQ(refused.message, LoadString(kStrFrequencySourceError));
    EXPECT_FALSE(refused.stopPolling);
    // The log was not cleared, so the one frame is still the first write.
    EXPECT_EQ(drive.Frames().size(), 1u);

    // The drive refuses the write: its refusal is told, as a refused
    // parameter write's is, and the polling goes on; a drive that does not
    // answer ends it.
    state.commFrequency = true;
    const uint16_t held = drive.sim.GetRegister(0x2502);
    const struct {
        uint8_t code;
        const char* told;
    } refusals[] = {{0x52, "Station Num 1\nAddress Error "}, {0x54, "Station Num 1\nDATA Over Range"}};
    for (const auto& refusal : refusals) {
        drive.sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = refusal.code});
        const KeyOutcome answeredNo = WriteKnobFrequency(drive.port, 1, "20", state);
        // The knob passes on the drive's own refusal, where a refused RUN key shows the keypad's
        // write error text.
        EXPECT_EQ(answeredNo.message, refusal.told);
        EXPECT_FALSE(answeredNo.stopPolling);
        EXPECT_EQ(drive.sim.GetRegister(0x2502), held) << "the drive holds what it had";
    }
    drive.ExpectTimeouts();
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence});
    const KeyOutcome silent = WriteKnobFrequency(drive.port, 1, "20", state);
    EXPECT_EQ(silent.message, "TimeOut!");
    EXPECT_TRUE(silent.stopPolling);
}

}  // namespace
