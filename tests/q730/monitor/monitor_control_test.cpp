// The monitor control commands against the simulated drive: what goes on the
// wire for each command, the conversions, the refusals and the failures.
#include "q730/monitor/monitor_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monitor_test_support.h"
#include "q730/link/link_strings.h"
#include "q730/monitor/live_link.h"
#include "q730/monitor/monitor_strings.h"
#include "shared/base/field_value.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "shared/monitor/live_helpers.h"
#include "support/refused_write.h"

namespace {

using drivesim::Fault;
using drivesim::FaultKind;
using Frames = std::vector<std::string>;

// Toggle 0 works on bit 6 of control word 0x2501 and toggle 8 on bit 14. The word is read from the
// drive at the press, so no earlier Poll is needed and bits that others set are kept. It runs over
// TCP and over a pseudo terminal, with the same frames expected on both.
TEST(MonitorControl, TerminalToggleReadsTheWordFreshEvenBeforeThePoll) {
    for (bool pty : {false, true}) {
        MonitorDrive drive(DriveSetup{.pty = pty});
        MonitorControlCore core(drive.port);
        drive.KnowThePromptDrive(0x2501);
        EXPECT_EQ(core.Toggle(1, 0), "");
        // One word read at 0x2501, then the closing read of two words from the same address, then
        // function 06 writing 0x0040. The two reads differ in length, and so do their replies.
        EXPECT_EQ(drive.link.Frames(),
                  (Frames{"01 03 25 01 00 01 DE C6", "01 03 25 01 00 02 9E C7", "01 06 25 01 00 40 D2 F6"}));
        EXPECT_EQ(drive.link.sim.GetRegister(0x2522), 0x01) << "the drive sees S1";

        // A Run from elsewhere after the last poll is kept by the next toggle.
        ASSERT_TRUE(core.Poll(1));
        // The poll saw 0x0040 and the drive now holds 0x0041. A toggle built on the polled word
        // would write 0x4040 and drop bit 0, stopping the drive; built on a fresh read it writes
        // 0x4041.
        drive.link.sim.SetRegister(0x2501, 0x0041);
        EXPECT_EQ(core.Toggle(1, 8), "");
        EXPECT_EQ(drive.link.sim.GetRegister(0x2501), 0x4041) << (pty ? "pty" : "tcp");
    }
}

// An index past the end gives the last station and a negative one the first: with {3, 7}, 9 gives
// 7 and -1 gives 3. An empty list gives station 1, so a caller gets a station number even before
// any is listed.
TEST(MonitorControl, StationIndexIsClampedIntoTheList) {
    const StationList stations{3, 7};
    const struct {
        int index;
        int station;
    } cases[] = {{0, 3}, {1, 7}, {2, 7}, {9, 7}, {-1, 3}};
    for (const auto& c : cases) EXPECT_EQ(StationAt(stations, c.index), c.station) << c.index;
    EXPECT_EQ(StationAt({}, 0), 1);
}

TEST(MonitorControl, PollCaptionsTheTogglesByTheirBits) {
    MonitorDrive drive;
    MonitorControlCore core(drive.port);
    // Until a poll has succeeded there is no word at all, which is kept apart from a word of 0.
    EXPECT_FALSE(core.LastWord());
    drive.link.sim.SetRegister(0x2501, 0x4040);
    ASSERT_TRUE(core.Poll(1));
    // The poll reads 01-02 before the control word, and the failure test below relies on this
    // order when it skips one request to hit the word's read.
    EXPECT_EQ(drive.link.Requests(), (Frames{"R 0102 1", "R 2501 1"}));
    const uint16_t word = *core.LastWord();
    // 0x4040 has bits 6 and 14 set, those of toggles 0 and 8, so the first and last numbers here
    // are captions for a set bit and the seven between them captions for a clear one.
    const int expected[] = {61684, 61687, 61689, 61691, 61693, 61695, 61723, 61725, 61726};
    for (size_t i = 0; i < kToggleButtons.size(); ++i) EXPECT_EQ(ToggleCaption(i, word), expected[i]) << i;
}

// Each command changes its own bit and leaves the others: Stop turns 0x800D into 0x800C, Fault
// sets bit 2 beside bit 3, FaultReset sets bit 3 beside bit 2. Unlike the keypad's RUN, which
// sends no write when the drive already runs, these write even when the word does not change, as
// Run on 0x0001 shows.
TEST(MonitorControl, ControlCommandsWriteTheirBitEvenWhenItHolds) {
    const struct {
        ControlCommand command;
        uint16_t before;
        uint16_t after;
    } cases[] = {
        {ControlCommand::Run, 0x0001, 0x0001},        {ControlCommand::Run, 0x0030, 0x0031},
        {ControlCommand::Stop, 0x800D, 0x800C},       {ControlCommand::Forward, 0x0000, 0x0000},
        {ControlCommand::Reverse, 0x0002, 0x0002},    {ControlCommand::Fault, 0x0008, 0x000C},
        {ControlCommand::FaultReset, 0x0004, 0x000C},
    };
    MonitorDrive drive;
    MonitorControlCore core(drive.port);
    drive.KnowThePromptDrive(0x2501);
    for (const auto& c : cases) {
        drive.link.sim.SetRegister(0x2501, c.before);
        // The log is emptied for each case, so the comparison below sees this command's requests
        // alone.
        drive.link.ClearLog();
        EXPECT_EQ(core.Command(1, c.command), "");
        // STOP reads the word once more after its write, to see the drive hold it.
        Frames requests{"R 2501 1", "R 2501 2", "S 2501"};
        if (c.command == ControlCommand::Stop) requests.push_back("R 2501 1");
        EXPECT_EQ(drive.link.Requests(), requests);
        EXPECT_EQ(drive.link.sim.GetRegister(0x2501), c.after) << std::hex << c.before;
    }
}

// The limits 1000 and 10 act as tenths of a percent of 01-02, itself in tenths of a hertz. At 600
// (60.0 Hz) they allow 0.60 to 60.00 Hz, so 60.01 compares as 6001 against 6000 and is refused.
// The unit written follows 01-02 too: 50.5 Hz goes out as 505 (0x01F9) at 4000 but as 5050
// (0x13BA) at 600.
TEST(MonitorControl, FrequencyIsComparedInHundredthsAndWrittenIn0102Units) {
    const struct {
        uint16_t p0102;
        const char* text;
        const char* frame;  // nullptr: refused
    } cases[] = {
        {4000, "50.5", "01 06 25 02 01 F9 E2 D4"},
        {600, "50.5", "01 06 25 02 13 BA AF 85"},
        {4000, "450", nullptr},  // above 400.00 Hz
        {4000, "400", "01 06 25 02 0F A0 26 8E"},
        {600, "60", "01 06 25 02 17 70 2D 12"},
        {600, "60.01", nullptr},
        {600, "0.59", nullptr},  // below the lower limit of 0.60 Hz
        {600, "0.6", "01 06 25 02 00 3C 23 17"},
    };
    MonitorDrive drive;
    MonitorControlCore core(drive.port);
    drive.KnowThePromptDrive(0x000C);
    drive.link.sim.SetRegisters(0x000C, {1000, 10});  // 00-12 and 00-13
    for (const auto& c : cases) {
        drive.link.sim.SetRegister(0x0102, c.p0102);
        // The drive's register and the link's own copy of 01-02 are changed together, so both
        // sides hold the same maximum in each case.
        drive.link.state.p0102 = c.p0102;
        drive.link.ClearLog();
        const std::string message = core.SetFrequency(1, c.text);
        const Frames frames = drive.link.Frames();
        if (c.frame == nullptr) {
            EXPECT_EQ(message, LoadString(kStrFrequencyOutOfLimits)) << c.text;
            // A refusal comes after the limits and 01-02 are read but before the closing read,
            // which is made only when a write is to follow.
            EXPECT_EQ(frames.size(), 2u) << "only the limits are read";
        } else {
            EXPECT_EQ(message, "") << c.text;
            // The limits, 01-02, their closing read, the write.
            ASSERT_EQ(frames.size(), 4u);
            EXPECT_EQ(frames.back(), c.frame) << c.text << " at " << c.p0102;
        }
    }
}

// A digital output text is filled with zeros on the left to three digits, and the leftmost digit
// is bit 0. So "1" counts as "001" and gives 4, "10" as "010" gives 2, and "110" gives 3. In "1.1"
// the part after the point does not count, which leaves "1" and again 4.
TEST(MonitorControl, OutputsConvertTheirTexts) {
    const struct {
        const char* text;
        uint16_t value;
    } digital[] = {{"1", 4},   {"01", 4},  {"001", 4}, {"10", 2},  {"110", 3},
                   {"1.1", 4}, {"100", 1}, {"010", 2}, {"111", 7}, {"0", 0}};
    for (const auto& c : digital) EXPECT_EQ(DigitalOutputValue(c.text), c.value) << c.text;
    // In binary floating point 0.29 * 100 falls just below 29, so a conversion that cut off the
    // fraction would give 28.
    EXPECT_EQ(AnalogOutputValue("0.29"), 29);
    EXPECT_EQ(AnalogOutputValue("10"), 1000);
    EXPECT_EQ(AnalogOutputValue(""), std::nullopt);

    MonitorDrive drive;
    MonitorControlCore core(drive.port);
    EXPECT_EQ(core.SetDigitalOutputs(1, "110"), "");
    EXPECT_EQ(core.SetAnalogOutput(1, 2, "2.5"), "");
    // The very first frame is already the write: an output's value depends on nothing read from
    // the drive, so no reads go before it.
    EXPECT_EQ(drive.link.Frames().front(), "01 06 25 07 00 03 73 06");
    EXPECT_EQ(drive.link.sim.GetRegister(0x2506), 250);
    drive.link.ClearLog();
    for (int output : {1, 2}) EXPECT_EQ(core.SetAnalogOutput(1, output, ""), LoadString(kStrFieldEmpty));
    EXPECT_EQ(core.SetDigitalOutputs(1, ""), LoadString(kStrFieldEmpty));
    EXPECT_TRUE(drive.link.Frames().empty());
}

// A field left empty, or holding blanks only, is no value: Set sends
// nothing and says that the field is empty, the outputs as the frequency.
TEST(MonitorControl, AnEmptyFieldSendsNothing) {
    MonitorDrive drive;
    MonitorControlCore core(drive.port);
    for (const char* text : {"", " "}) {
        SCOPED_TRACE('"' + std::string(text) + '"');
        EXPECT_EQ(core.SetFrequency(1, text), LoadString(kStrFieldEmpty));
        EXPECT_EQ(core.SetAnalogOutput(1, 1, text), LoadString(kStrFieldEmpty));
        EXPECT_EQ(core.SetDigitalOutputs(1, text), LoadString(kStrFieldEmpty));
    }
    // Checked once after the loop, so one frame from any of the six calls fails the test.
    EXPECT_TRUE(drive.link.Frames().empty());
}

// A filter gets the field's text before and after a keystroke and returns the one to keep. These
// take no 01-02, unlike the keypad's filter, so their bounds are the same for every drive. The
// analog field takes 10 but not 11; the digital one takes up to three digits of 0 and 1, and lets
// a point through.
TEST(MonitorControl, FiltersKeepTheOldTextOnABadKeystroke) {
    const struct {
        std::string (*filter)(std::string_view, std::string_view);
        const char* before;
        const char* typed;
        const char* kept;
    } cases[] = {
        {FilterFrequencyText, "65", "651", "65"},
        {FilterFrequencyText, "50.2", "50.25", "50.25"},
        {FilterFrequencyText, "50.25", "50.251", "50.25"},
        {FilterFrequencyText, "", ".", ""},
        {FilterAnalogText, "1", "11", "1"},
        {FilterAnalogText, "1", "10", "10"},
        {FilterDigitalOutputText, "11", "112", "11"},
        {FilterDigitalOutputText, "111", "1110", "111"},
        {FilterDigitalOutputText, "1", "1.", "1."},
        {FilterDigitalOutputText, "10", "101", "101"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.filter(c.before, c.typed), c.kept) << c.typed;
}

TEST(MonitorControl, FailuresGiveTheTransportMessageAndWriteNothing) {
    MonitorDrive drive;
    MonitorControlCore core(drive.port);
    drive.link.ExpectTimeoutsOnlyAtFaults();
    drive.link.sim.InjectFault({FaultKind::Silence});
    EXPECT_EQ(core.Command(1, ControlCommand::Run), LoadString(kStrTimeout));
    drive.link.sim.InjectFault({FaultKind::Exception, 2});
    EXPECT_EQ(core.Toggle(1, 0), LoadString(kStrCommError));
    // One request for each command: the failed first read ends it, with no closing read and no
    // write.
    EXPECT_EQ(drive.link.Requests(), (Frames{"R 2501 1", "R 2501 1"}));

    drive.link.ExpectTimeoutsOnlyAtFaults();
    // The skipped request is the poll's read of 01-02, which is answered.
    drive.link.sim.InjectFault({.kind = FaultKind::Silence, .skip = 1});  // the 0x2501 read of the poll
    EXPECT_FALSE(core.Poll(1));
    EXPECT_EQ(drive.link.state.lastError, LoadString(kStrTimeout));
    // Neither the failed commands nor the half-done poll leaves a word behind that captions could
    // be drawn from.
    EXPECT_FALSE(core.LastWord());
}

// STOP's write answered, then the drive silent: the read that checks that
// the drive holds the stop word fails, and so does the one STOP makes next;
// the message tells the failure and that STOP was sent. A drive silent from
// STOP's write never answered it: its message does not say so. Judged by
// the drive's log and the message.
TEST(MonitorControl, AStopWhoseCheckFailsSaysThatItWasSent) {
    // Both cases leave the same log, since the drive records a request it does not answer. Only
    // the message tells them apart: with three answers the write was confirmed, with two it was
    // not.
    const struct {
        const char* what;
        int answered;  // requests the drive answers before it falls silent
        Frames requests;
        bool sent;
    } cases[] = {
        {"silent from the check", 3, {"R 2501 1", "R 2501 2", "S 2501", "R 2501 1", "R 2501 1"}, true},
        {"silent from the write", 2, {"R 2501 1", "R 2501 2", "S 2501", "R 2501 1", "R 2501 1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MonitorDrive drive;
        MonitorControlCore core(drive.port);
        drive.link.sim.SetRegister(0x2501, 1);
        drive.KnowThePromptDrive(0x2501);
        drive.link.ExpectTimeoutsOnlyAtFaults();
        // A count of -1 keeps the drive silent for good, so the second check read fails like the
        // first.
        drive.link.sim.InjectFault({.kind = FaultKind::Silence, .skip = c.answered, .times = -1});
        const std::string told = core.Command(1, ControlCommand::Stop);
        // A match at position 0 means that the message begins with the time-out text; the note
        // that STOP was sent may only follow it.
        EXPECT_EQ(told.rfind(LoadString(kStrTimeout), 0), 0u) << told;
        EXPECT_EQ(told.find(LoadString(kStrStopSentNotChecked)) != std::string::npos, c.sent) << told;
        EXPECT_EQ(drive.link.Requests(), c.requests);
    }
}

// The drive refuses a command's write or a value's: its refusal is told, as
// a refused parameter write's is, and the drive holds what it held.
TEST(MonitorControl, AWriteTheDriveRefusesIsToldByItsRefusal) {
    MonitorDrive drive;
    MonitorControlCore core(drive.port);
    // Only the frequency case needs these: with 01-02 at 500.0 Hz they allow 5.00 to 500.00 Hz, so
    // 20.00 passes the limits and its write reaches the drive to be refused.
    drive.link.sim.SetRegisters(0x000C, {1000, 10});
    drive.link.sim.SetRegister(0x0102, 5000);
    drive.link.state.p0102 = 5000;
    const RefusedPress cases[] = {
        {"RUN", [&] { return core.Command(1, ControlCommand::Run); }, kRegControlWord, 4,
         "Station Num 1 \nDATA Over Range"},
        {"STOP", [&] { return core.Command(1, ControlCommand::Stop); }, kRegControlWord, 2,
         "Station Num 1 \nAddress Error "},
        {"terminal", [&] { return core.Toggle(1, 0); }, kRegControlWord, 1,
         "Station Num 1 \nFunction Code Error "},
        {"frequency", [&] { return core.SetFrequency(1, "20.00"); }, kRegFrequencyCommand, 4,
         "Station Num 1 \nDATA Over Range"},
        {"analog output", [&] { return core.SetAnalogOutput(1, 1, "5"); }, kRegAnalogOutput1, 3,
         "Station Num 1 \nData Amount Error"},
        {"digital outputs", [&] { return core.SetDigitalOutputs(1, "1"); }, kRegDigitalOutputs, 4,
         "Station Num 1 \nDATA Over Range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from 0x0001, a STOP that got through would leave 0x0000 and a terminal toggle
        // 0x0041, so either would differ from the value held.
        drive.link.sim.SetRegister(kRegControlWord, 0x0001);
        const uint16_t held = drive.link.sim.GetRegister(c.reg);
        drive.link.sim.InjectFault(RefusedWriteOf(c.reg, c.code));
        EXPECT_EQ(c.press(), c.told);
        EXPECT_EQ(drive.link.sim.GetRegister(c.reg), held) << "the drive holds what it held";
        // No fault may stay armed for the next case, which expects a refusal of its own.
        drive.link.sim.ClearFaults();
    }
}

}  // namespace

namespace {

// The limits and 01-02 decide the frequency write: a reply repeated at
// either read, or held back at it, leaves the drive with the frequency a
// clean line writes, or without it and a message that says so.
TEST(MonitorControl, AFrequencyWriteBehindARelayWritesWhatIsSaidOrNothing) {
    // Each run has a new drive whose frequency command starts at 0, so a 0 in the result means
    // that nothing was written.
    const auto run = [](const Fault& fault) {
        MonitorDrive drive;
        MonitorControlCore core(drive.port);
        drive.link.sim.SetRegisters(0x000C, {1000, 10});
        drive.link.sim.SetRegister(0x0102, 5000);
        drive.link.state.p0102 = 5000;
        if (fault.kind == FaultKind::HoldUntilNext) drive.link.ExpectTimeouts();
        if (fault.kind != FaultKind::None) drive.link.sim.InjectFault(fault);
        const std::string message = core.SetFrequency(1, "20.00");
        return std::pair{message, drive.link.sim.GetRegister(kRegFrequencyCommand)};
    };
    const auto [cleanMessage, written] = run({});
    ASSERT_EQ(cleanMessage, "");
    // The clean value must not be 0, or a completed write could not be told from none.
    ASSERT_NE(written, 0);
    // Read 0 fetches the limits and read 1 fetches 01-02; the fault skips that many requests
    // before it strikes.
    for (int read : {0, 1}) {
        for (FaultKind kind : {FaultKind::RepeatReply, FaultKind::HoldUntilNext}) {
            SCOPED_TRACE(std::string(kind == FaultKind::RepeatReply ? "repeated" : "held") + " at read " +
                         std::to_string(read));
            const auto [message, held] = run({.kind = kind, .skip = read});
            // Either outcome passes, but message and register must agree: an empty message needs
            // the clean run's value, any other needs an untouched register.
            if (message.empty()) {
                EXPECT_EQ(held, written);
            } else {
                EXPECT_EQ(held, 0) << "nothing written";
                EXPECT_TRUE(message == LoadString(kStrWriteUnproven) || message == LoadString(kStrTimeout))
                    << message;
            }
        }
    }
}

}  // namespace
