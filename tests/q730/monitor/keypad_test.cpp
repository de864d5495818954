// The drive keypad: its tick against the simulated drive, its keys, its
// picture, its item texts and its frequency field's filter.
#include "q730/monitor/keypad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "monitor_test_support.h"
#include "q730/link/link_strings.h"
#include "q730/monitor/monitor_control.h"
#include "q730/monitor/monitor_strings.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"

namespace {

using drivesim::FaultKind;
using Frames = std::vector<std::string>;

// The requests the drive has taken, however late a busy machine let it take
// those the link gave up on: with the faults cleared, one read more is
// answered, and the drive takes it after every request before it on the line.
Frames RequestsTaken(MonitorDrive& drive) {
    drive.link.sim.ClearFaults();
    uint16_t word = 0;
    EXPECT_TRUE(drive.port.Read(1, kRegFrequencyCommand, std::span(&word, 1)).Ok(kFnReadRegisters));
    Frames requests = drive.link.Requests();
    if (requests.empty() || requests.back() != "R 2502 1") {
        ADD_FAILURE() << "the read after them is not the drive's last request";
        return requests;
    }
    requests.pop_back();
    return requests;
}

TEST(Keypad, TickSendsTenRequestsInOrderAndSeedsTheFieldOnce) {
    MonitorDrive drive;
    drive.link.sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    drive.link.sim.SetRegister(0x2523, 5050);
    drive.link.sim.SetRegister(0x0C27, 123);
    KeypadState state;
    std::optional<std::string> seed;
    ASSERT_TRUE(KeypadTick(drive.port, 1, state, seed));
    EXPECT_EQ(drive.link.Requests(), (Frames{"R 0102 1", "R 0002 5", "R 2523 1", "R 000C 2", "R 0102 1",
                                             "R 2520 14", "R 0C13 1", "R 0C1B 1", "R 0C24 1", "R 0C27 1"}));
    EXPECT_EQ(drive.link.Frames()[1], "01 03 00 02 00 05 24 09");
    EXPECT_EQ(drive.link.Frames()[5], "01 03 25 20 00 0E CE C8");
    EXPECT_TRUE(state.commRun);
    EXPECT_TRUE(state.commFrequency);
    EXPECT_EQ(state.extras[3], 123);
    ASSERT_TRUE(seed);
    EXPECT_EQ(*seed, drive.link.state.p0102 > 3000 ? "505.0" : "50.50");
    ASSERT_TRUE(KeypadTick(drive.port, 1, state, seed));
    EXPECT_FALSE(seed) << "the field is filled from the drive once";
}

TEST(Keypad, TickStopsAtTheFirstFailedStep) {
    MonitorDrive drive;
    KeypadState state;
    std::optional<std::string> seed;
    drive.link.ExpectTimeoutsOnlyAtFaults();
    drive.link.sim.InjectFault({.kind = FaultKind::Silence, .skip = 2});
    EXPECT_FALSE(KeypadTick(drive.port, 1, state, seed));
    EXPECT_EQ(drive.link.state.lastError, LoadString(kStrTimeout));
    EXPECT_EQ(RequestsTaken(drive).size(), 3u);
}

TEST(Keypad, ControlKeysOnTheWordAsRead) {
    const struct {
        int key;
        uint16_t before;
        Frames requests;
        uint16_t after;
    } cases[] = {
        {kKeyRun, 0x0000, {"R 2501 1", "R 2501 2", "S 2501"}, 0x0001},
        {kKeyRun, 0x0001, {"R 2501 1"}, 0x0001},  // already running: no write
        {kKeyStop, 0x0000, {"R 2501 1"}, 0x0000},
        // STOP reads the word once more after its write, to see the drive hold it.
        {kKeyStop, 0x0043, {"R 2501 1", "R 2501 2", "S 2501", "R 2501 1"}, 0x0042},
        {kKeyForwardReverse, 0x0002, {"R 2501 1", "R 2501 2", "S 2501"}, 0x0000},
        {kKeyForwardReverse, 0x0000, {"R 2501 1", "R 2501 2", "S 2501"}, 0x0002},
        {kKeyReset, 0x0008, {"R 2501 1", "R 2501 2", "S 2501"}, 0x0008},
    };
    MonitorDrive drive;
    drive.KnowThePromptDrive(0x2501);
    KeypadState state;
    state.commRun = true;
    for (const auto& c : cases) {
        drive.link.sim.SetRegister(0x2501, c.before);
        drive.link.ClearLog();
        const KeyOutcome outcome = RunKeypadKey(drive.port, 1, c.key, state);
        EXPECT_EQ(outcome.message, "");
        EXPECT_EQ(drive.link.Requests(), c.requests) << c.key << " " << c.before;
        EXPECT_EQ(drive.link.sim.GetRegister(0x2501), c.after) << c.key << " " << c.before;
    }
}

TEST(Keypad, KeyRefusalsAndFailures) {
    MonitorDrive drive;
    KeypadState state;  // before the first poll 00-02 is not 2
    for (int key : {kKeyRun, kKeyStop}) {
        EXPECT_EQ(RunKeypadKey(drive.port, 1, key, state).message, LoadString(kStrRunNeedsComm));
    }
    EXPECT_TRUE(drive.link.Frames().empty());
    state.commRun = true;
    const struct {
        drivesim::Fault fault;
        int key;
        int message;
        bool stopPolling;
    } cases[] = {
        {{.kind = FaultKind::Silence}, kKeyRun, kStrTimeout, true},
        {{.kind = FaultKind::BadCrc}, kKeyReset, kStrCrcError, true},
        {{.kind = FaultKind::Exception, .exceptionCode = 2}, kKeyRun, kStrWrongReply, false},
        // The word's read, its closing read, then the write.
        {{.kind = FaultKind::Exception, .exceptionCode = 4, .skip = 2}, kKeyRun, kStrKeyWriteFailed, false},
        {{.kind = FaultKind::Silence, .skip = 2}, kKeyForwardReverse, kStrDirectionWriteFailed, false},
        // The closing read unanswered: the write, refused, fails as one timed out.
        {{.kind = FaultKind::Silence, .skip = 1}, kKeyForwardReverse, kStrDirectionWriteFailed, false},
    };
    for (const auto& c : cases) {
        drive.link.sim.SetRegister(0x2501, 0);
        drive.link.ExpectTimeoutsOnlyAtFaults();
        drive.link.sim.InjectFault(c.fault);
        const KeyOutcome outcome = RunKeypadKey(drive.port, 1, c.key, state);
        EXPECT_EQ(outcome.message, LoadString(c.message)) << c.message;
        EXPECT_EQ(outcome.stopPolling, c.stopPolling) << c.message;
    }
}

// STOP's read, and FREQ.SET's write, failing on the line say what the link
// found there (FREQ.SET below its own text), nothing reaches the drive and
// STOP's failure stops polling: a line another device keeps busy after a
// time-out, a link the drive's end closed. Over TCP and over a pseudo
// terminal; a run in which the machine held the talker back for a lull
// tells nothing of a busy line and is made again.
TEST(Keypad, AStopOrFrequencyFailedOnTheLineSaysWhatTheLinkFound) {
    struct Told {
        std::string message;
        bool stopPolling;  // FREQ.SET: its window decides
    };
    const struct {
        const char* name;
        uint16_t reg;
        uint16_t held;
        std::function<Told(MonitorDrive&)> press;
        std::function<std::string(const std::string&)> message;  // of the failure told `told`
    } keys[] = {
        {"STOP", 0x2501, 0x0001,
         [](MonitorDrive& drive) {
             KeypadState state;
             state.commRun = true;
             const KeyOutcome outcome = RunKeypadKey(drive.port, 1, kKeyStop, state);
             return Told{outcome.message, outcome.stopPolling};
         },
         [](const std::string& told) { return told; }},
        {"FREQ.SET", kRegFrequencyCommand, 0,
         [](MonitorDrive& drive) {
             return Told{WriteKeypadFrequency(drive.port, 1, kRegFrequencyCommand, 2000), false};
         },
         [](const std::string& told) { return LoadString(kStrFrequencyWriteFailed) + "\n" + told; }},
    };
    constexpr int kRuns = 8;
    for (const auto& key : keys) {
        for (const bool pty : {false, true}) {
            for (const BadLine& line : BadLines()) {
                SCOPED_TRACE(std::string(key.name) + (pty ? " pty " : " tcp ") + line.name);
                for (int run = 0;; ++run) {
                    MonitorDrive drive(DriveSetup{.pty = pty});
                    drive.link.sim.SetRegister(key.reg, key.held);
                    ASSERT_NO_FATAL_FAILURE(line.make(drive.link));
                    const Told told = key.press(drive);
                    drive.link.sim.StopChatter();
                    if (line.talker && TalkerLeftALull(drive.link)) {
                        ASSERT_LT(run + 1, kRuns) << "the machine held the talker back for a lull in every run";
                        continue;
                    }
                    EXPECT_EQ(told.message, key.message(LoadString(line.told)));
                    EXPECT_EQ(told.stopPolling, key.reg == 0x2501) << "STOP's failure stops polling";
                    EXPECT_EQ(drive.link.Requests(), Frames{});
                    EXPECT_EQ(drive.link.sim.GetRegister(key.reg), key.held);
                    break;
                }
            }
        }
    }
}

// The line repeats the reply to the last read before a write (the control
// word's for a key, the tick's last for FREQ.SET): the link cannot prove what
// was read, so it refuses the write, and the keypad says nothing was written.
TEST(Keypad, AWriteOnReadsInDoubtIsRefusedAndSaysNothingWasWritten) {
    MonitorDrive drive;
    KeypadState state;
    state.commRun = true;
    drive.link.sim.InjectFault({.kind = FaultKind::RepeatReply});
    EXPECT_EQ(RunKeypadKey(drive.port, 1, kKeyRun, state).message, LoadString(kStrWriteUnproven));
    EXPECT_EQ(drive.link.sim.GetRegister(0x2501), 0);

    std::optional<std::string> seed;
    drive.link.sim.InjectFault({.kind = FaultKind::RepeatReply, .skip = 9});
    ASSERT_TRUE(KeypadTick(drive.port, 1, state, seed));
    EXPECT_EQ(WriteKeypadFrequency(drive.port, 1, kRegFrequencyCommand, 2000), LoadString(kStrWriteUnproven));
    EXPECT_EQ(drive.link.sim.GetRegister(kRegFrequencyCommand), 0);
    // After a tick beyond doubt the same write goes through.
    ASSERT_TRUE(KeypadTick(drive.port, 1, state, seed));
    EXPECT_EQ(WriteKeypadFrequency(drive.port, 1, kRegFrequencyCommand, 2000), "");
    EXPECT_EQ(drive.link.sim.GetRegister(kRegFrequencyCommand), 2000);
}

// The drive falls silent during a tick: FREQ.SET's closing read gets no
// answer either, and the keypad tells a write that failed, not values in
// doubt; nothing was written.
TEST(Keypad, AFrequencyWriteAfterATimeOutTellsTheFailureNotDoubt) {
    MonitorDrive drive;
    KeypadState state;
    std::optional<std::string> seed;
    drive.link.ExpectTimeoutsOnlyAtFaults();
    drive.link.sim.InjectFault({.kind = FaultKind::Silence, .skip = 5, .times = -1});
    EXPECT_FALSE(KeypadTick(drive.port, 1, state, seed));
    EXPECT_EQ(drive.link.state.lastError, LoadString(kStrTimeout));
    // The tick's unanswered request goes out of the log once the drive has it.
    ASSERT_TRUE(drive.link.sim.WaitForRequests(6, kReplyPatienceMs));
    drive.link.ClearLog();
    EXPECT_EQ(WriteKeypadFrequency(drive.port, 1, kRegFrequencyCommand, 2000),
              LoadString(kStrFrequencyWriteFailed));
    EXPECT_EQ(RequestsTaken(drive).size(), 1u) << "the closing read, and no write";
    EXPECT_EQ(drive.link.sim.GetRegister(kRegFrequencyCommand), 0);
}

TEST(Keypad, PictureShowsDisplayLedsAndLamps) {
    KeypadState state;
    state.block[3] = 1234;  // frequency command 12.34 Hz
    PictureFrame frame = KeypadFrame(state, 0, 600);
    EXPECT_EQ(frame.BitmapAt(193, 104), 311);  // "4"
    EXPECT_EQ(frame.BitmapAt(167, 104), 310);
    EXPECT_EQ(frame.BitmapAt(141, 104), 309);
    EXPECT_EQ(frame.BitmapAt(115, 104), 308);
    EXPECT_EQ(frame.BitmapAt(89, 104), std::nullopt);
    EXPECT_EQ(frame.BitmapAt(160, 123), 321) << "the point right of slot 3";
    // Before the first poll: STOP and forward LEDs lit, communication lamps off.
    EXPECT_EQ(frame.BitmapAt(58, 384), 184);
    EXPECT_EQ(frame.BitmapAt(174, 384), 187);
    EXPECT_EQ(frame.BitmapAt(100, 31), 320);
    EXPECT_EQ(frame.BitmapAt(338, 102), 318);
    EXPECT_EQ(frame.BitmapAt(194, 31), std::nullopt);

    state.block[0] = 0x000B;  // running, reverse, reset
    state.block[9] = 0x0005;  // DO bits 0 and 2
    state.commRun = true;
    state.param0005 = 3;
    frame = KeypadFrame(state, 4, 600);
    EXPECT_EQ(frame.BitmapAt(58, 384), 185);
    EXPECT_EQ(frame.BitmapAt(146, 31), 320);
    EXPECT_EQ(frame.BitmapAt(54, 31), 320);
    EXPECT_EQ(frame.BitmapAt(338, 102), 319);
    EXPECT_EQ(frame.BitmapAt(240, 31), 320);
    EXPECT_EQ(frame.BitmapAt(89, 104), 208);
    EXPECT_EQ(frame.BitmapAt(115, 104), std::nullopt);
    EXPECT_EQ(frame.BitmapAt(142, 104), 208);
}

TEST(Keypad, ItemTextsKeyAreasAndWrap) {
    KeypadState state;
    state.block[3] = 5050;
    state.block[7] = 123;
    state.block[9] = 6;
    state.extras[2] = 4567;
    const struct {
        int item;
        int p0102;
        const char* display;
        const char* line;
    } cases[] = {
        {0, 600, "50.50", "50.50 Гц"},
        {0, 4000, "505.0", "505.0 Гц"},
        {3, 600, "12.3", "12.3 A"},
        {4, 600, "011", "011"},
        {9, 600, "45.67", "45.67 %"},
        {7, 600, "0.0", "0.0 В"},
        {11, 600, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeypadDisplayText(c.item, state, c.p0102), c.display) << c.item;
        EXPECT_EQ(KeypadLineText(c.item, state, c.p0102), c.line) << c.item;
    }
    const KeyAreaMap& areas = KeypadKeyAreas();
    EXPECT_EQ(areas.KeyAt(44, 376), kKeyRun);
    EXPECT_EQ(areas.KeyAt(43, 376), std::nullopt);
    EXPECT_EQ(areas.KeyAt(266, 422), kKeyStop);
    EXPECT_EQ(areas.KeyAt(150, 400), std::nullopt);
    EXPECT_EQ(areas.KeyAt(282, 364), kKeyDown);
    EXPECT_EQ(areas.KeyAt(40, 241), kKeyForwardReverse);

    int item = 3;
    for (int n = 0; n < kKeypadItems; ++n) item = StepDisplayItem(item, kKeyUp);
    EXPECT_EQ(item, 3);
    EXPECT_EQ(StepDisplayItem(0, kKeyDown), 10);
    EXPECT_EQ(StepDisplayItem(10, kKeyUp), 0);
}

TEST(Keypad, FrequencyFieldFilterAndEnabling) {
    const struct {
        int p0102;
        const char* before;
        const char* typed;
        const char* kept;
    } cases[] = {
        {4000, "400", "400.1", "400"}, {4000, "12.3", "12.34", "12.3"},   {4000, "40", "400", "400"},
        {600, "300", "300.01", "300"}, {600, "12.34", "12.345", "12.34"}, {600, "30", "301", "30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterKeypadFrequency(c.before, c.typed, c.p0102), c.kept) << c.typed;
    KeypadState state;
    EXPECT_FALSE(FrequencyFieldEnabled(state, 0));
    state.commFrequency = true;
    EXPECT_TRUE(FrequencyFieldEnabled(state, 0));
    EXPECT_FALSE(FrequencyFieldEnabled(state, 1));
}

}  // namespace
