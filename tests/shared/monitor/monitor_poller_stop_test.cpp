// A stop on a link to the simulated drive over TCP on 127.0.0.1: it goes
// ahead within one exchange of the poll in flight, of this poller's and of
// every other poller of the line; the command it cuts or replaces is told;
// a tick that fails while it waits does not drop it. The order is judged by
// the drive's log of requests, never by a clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "drivesim/drive_sim.h"
#include "poller_line.h"
#include "portwire/line_turns.h"
#include "portwire/line_wait.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "shared/link/write_fate.h"
#include "shared/monitor/control_word.h"
#include "shared/monitor/live_group.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/monitor_poller.h"
#include "support/loopback.h"
#include "support/queued_ui.h"
#include "support/reply_timeouts.h"

using namespace std::chrono_literals;

namespace {

// A tick reads these one by one, as the keypad's tick reads its registers.
constexpr uint16_t kTickFirst = 0x0C10;
constexpr int kTickReads = 8;
// Another poller of the line reads here.
constexpr uint16_t kOtherTick = 0x0C30;

// A write whose lost answer is judged by reading the drive back, as the
// programs' sessions write.
bool WriteJudged(CSerial& link, uint16_t reg, uint16_t value) {
    uint8_t request[8];
    uint8_t reply[8] = {};
    BuildWriteRegisterFrame(1, reg, value, request);
    ExchangeResult result;
    WriteFate fate = WriteFate::Answered;
    return SendWriteJudged(link, request, 8, reply, 8, result, fate) == 0 && reply[1] == 0x06;
}

bool IsOneWordReadOf(const std::vector<uint8_t>& request, uint16_t reg) {
    return request.size() == 8 && request[1] == 0x03 && (request[2] << 8 | request[3]) == reg &&
           request[4] == 0 && request[5] == 1;
}

uint16_t RegisterOf(const drivesim::LoggedRequest& request) {
    return static_cast<uint16_t>(request.bytes[2] << 8 | request.bytes[3]);
}

bool IsWrite(const drivesim::LoggedRequest& request, uint16_t reg, uint16_t value) {
    return request.bytes.size() == 8 && request.bytes[1] == 0x06 && RegisterOf(request) == reg &&
           (request.bytes[4] << 8 | request.bytes[5]) == value;
}

// A read of one register among the tick's (a closing read reads more).
bool IsTickRead(const drivesim::LoggedRequest& request, uint16_t first, int count) {
    return request.bytes[1] == 0x03 && request.bytes[4] == 0 && request.bytes[5] == 1 &&
           RegisterOf(request) >= first && RegisterOf(request) < first + count;
}

class PollerStop : public ::testing::Test {
protected:
    void SetUp() override {
        InstallUiServices(&ui);
        link.SetReplyTimeout(kReplyPatienceMs);
        link.m_remoteAddress = Loopback(sim.StartTcp());
        ASSERT_NE(0, link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048)) << link.LastOpenError();
        sim.SetRegister(kControlWord, 1);
    }
    void TearDown() override {
        sim.ClearFaults();
        poller.Stop();
        other.Stop();
        link.Close();
        InstallUiServices(nullptr);
    }

    // Ticks of `count` single reads from `first`; a failed read fails the tick.
    void AddReads(MonitorPoller& target, uint16_t first, int count, std::atomic<int>& shown) {
        target.AddTick([this, first, count, &shown] {
            for (int n = 0; n < count; ++n) {
                if (ReadOne(link, static_cast<uint16_t>(first + n)) < 0) return PollOutcome{false, {}};
            }
            return PollOutcome{true, [&shown] { ++shown; }};
        });
    }
    // Ticks of one read of the first ticked register, shown whether it was
    // answered or not: the polls go on whatever the line does to them.
    void AddShownReads(std::atomic<int>& shown) {
        poller.AddTick([this, &shown] {
            ReadOne(link, kTickFirst);
            return PollOutcome{true, [&shown] { ++shown; }};
        });
    }
    // The STOP: the control word's run bit cleared, shown as "stop".
    PollJob Stop() {
        return [this] {
            const bool written = WriteOne(link, kControlWord, 0);
            return PollOutcome{true, [this, written] { events.push_back(written ? "stop" : "stop failed"); }};
        };
    }
    // STOP's step (RunStopStep) on `port`, shown as "stop" when the drive
    // was seen to hold the stop word, else as "stop failed".
    PollJob StopStep(RegisterPort& port) {
        return [this, &port] {
            const ControlWordResult result =
                RunStopStep(port, 1, {kControlWord, 0x0001, BitChange::Clear, false});
            const bool written = result.outcome == StepOutcome::Written;
            return PollOutcome{true, [this, written] { events.push_back(written ? "stop" : "stop failed"); }};
        };
    }
    // RUN: the word read, then written with the run bit; between the two it
    // tells that it has read and waits until `go`.
    PollJob Run(std::atomic<bool>& read, std::atomic<bool>& go) {
        return [this, &read, &go] {
            ReadOne(link, kControlWord);
            read = true;
            while (!go) std::this_thread::sleep_for(1ms);
            WriteOne(link, kControlWord, 1);
            return PollOutcome{true, [this] { events.push_back("run"); }};
        };
    }
    // Every reply late from now on, as on a slow line: an exchange is in
    // flight for that long.
    void SlowLine() { sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = 300, .times = -1}); }
    bool StopWritten() {
        return ui.PumpUntil(
            [&] {
                const auto log = sim.RequestLog();
                return std::any_of(log.begin(), log.end(),
                                   [](const auto& request) { return IsWrite(request, kControlWord, 0); });
            },
            20s);
    }
    // Whether the drive's log comes to hold `count` requests; the results
    // meanwhile are taken, as a worker waits with its next tick until the
    // window has taken the last.
    bool LoggedRequests(size_t count) {
        return ui.PumpUntil([&] { return sim.RequestLog().size() >= count; }, 20s);
    }
    // The requests after the first `from` up to the STOP's write.
    std::vector<drivesim::LoggedRequest> BeforeTheStop(size_t from) {
        const auto log = sim.RequestLog();
        std::vector<drivesim::LoggedRequest> between;
        for (size_t n = from; n < log.size() && !IsWrite(log[n], kControlWord, 0); ++n) {
            between.push_back(log[n]);
        }
        return between;
    }
    // Posts STOP, or an ordinary command that writes the same, on a slow
    // line once the drive has had two requests; the number of reads of
    // `first` to `first + kTickReads` between then and the command's write
    // (the read in flight at most).
    long ReadsBeforeTheStop(uint16_t first, CommandKind kind = CommandKind::Stop) {
        SlowLine();
        sim.ClearLog();
        EXPECT_TRUE(LoggedRequests(2));
        const size_t before = sim.RequestLog().size();
        EXPECT_TRUE(poller.Post(Stop(), kind));
        EXPECT_TRUE(StopWritten());
        const auto between = BeforeTheStop(before);
        sim.ClearFaults();
        return std::count_if(between.begin(), between.end(),
                             [first](const auto& request) { return IsTickRead(request, first, kTickReads); });
    }

    QueuedUi ui;
    drivesim::DriveSim sim;
    CTransportHolder link;
    MonitorPoller poller{1ms};
    MonitorPoller other{1ms};
    std::vector<std::string> events;
};

// STOP, or any other command, pressed on a slow line while a tick of eight
// reads is under way: at most the read in flight goes before the command's
// exchanges (its closing read proving the tick's reads, then the write),
// none of the tick's reads left; the tick so cut shows nothing and runs
// again after the command.
TEST_F(PollerStop, ACommandGoesAheadOfTheRestOfTheTickInFlight) {
    std::atomic<int> shown{0};
    AddReads(poller, kTickFirst, kTickReads, shown);
    poller.Start();
    for (const CommandKind kind : {CommandKind::Stop, CommandKind::Ordinary}) {
        SCOPED_TRACE(kind == CommandKind::Stop ? "STOP" : "another command");
        events.clear();
        sim.SetRegister(kControlWord, 1);
        ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 1; }, 20s));
        EXPECT_LE(ReadsBeforeTheStop(kTickFirst, kind), 1) << "the tick went on after the read in flight";
        // A tick that ended before the command may show while it goes: the
        // ticks go on once a tick shows after the command was told.
        ASSERT_TRUE(ui.PumpUntil([&] { return !events.empty(); }, 20s)) << "the command told";
        const int shownBefore = shown;
        ASSERT_TRUE(ui.PumpUntil([&] { return shown >= shownBefore + 1; }, 20s)) << "the ticks go on";
        EXPECT_EQ(events, std::vector<std::string>{"stop"});
        EXPECT_EQ(sim.GetRegister(kControlWord), 0);
    }
}

// The drive holds the reply to a tick's read (busy) when STOP is pressed,
// and the test waits for that on its own thread: once the reply comes, the
// read in flight ends well (no time-out, no failure) and the STOP's write
// goes next, ahead of the tick's remaining reads.
TEST_F(PollerStop, AStopPressedWhileTheDriveHoldsAReplyGoesOnceItComes) {
    std::atomic<int> shown{0};
    int stopped = 0;
    AddReads(poller, kTickFirst, kTickReads, shown);
    poller.SetStoppedHandler([&] { ++stopped; });
    poller.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 1; }, 20s));
    sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
    ASSERT_TRUE(ui.PumpUntil([&] { return sim.HoldsAReply(); }, 20s));
    sim.ClearLog();
    ASSERT_TRUE(poller.Post(Stop(), CommandKind::Stop));
    sim.ReleaseReply();
    ASSERT_TRUE(StopWritten());
    ASSERT_TRUE(ui.PumpUntil([&] { return !events.empty(); }, 20s));
    EXPECT_EQ(events, std::vector<std::string>{"stop"});
    EXPECT_EQ(stopped, 0) << "the held read failed";
    EXPECT_TRUE(poller.IsRunning());
    const auto between = BeforeTheStop(0);
    EXPECT_EQ(std::count_if(between.begin(), between.end(),
                            [](const auto& request) { return IsTickRead(request, kTickFirst, kTickReads); }),
              0)
        << "a tick's read went before the STOP";
}

// Another poller of the line (another window) is in its ticks on a slow line
// when STOP, or any other command, is pressed in this one: at most its read
// in flight goes before the command; its ticks wait at their next exchange.
TEST_F(PollerStop, ACommandGoesAheadOfEveryPollerOfTheLine) {
    std::atomic<int> shown{0};
    std::atomic<int> otherShown{0};
    AddReads(poller, kTickFirst, 1, shown);
    AddReads(other, kOtherTick, kTickReads, otherShown);
    poller.Start();
    other.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 1 && otherShown >= 1; }, 20s));
    // This poller waits while the other one's reads go on.
    poller.SetHold(true);
    for (const CommandKind kind : {CommandKind::Stop, CommandKind::Ordinary}) {
        SCOPED_TRACE(kind == CommandKind::Stop ? "STOP" : "another command");
        sim.SetRegister(kControlWord, 1);
        EXPECT_LE(ReadsBeforeTheStop(kOtherTick, kind), 1)
            << "the other poller went on after its read in flight";
        const int otherBefore = otherShown;
        EXPECT_TRUE(ui.PumpUntil([&] { return otherShown > otherBefore; }, 20s))
            << "the other poller goes on";
    }
}

// A command that a STOP goes ahead of does not go out, and is told once,
// after the STOP's result: RUN pressed just before STOP on a slow line (it
// waits behind the tick in flight, or has begun: either way not sent), and
// RUN that has read the word (cut before its write).
TEST_F(PollerStop, ACommandThatAStopWentAheadOfIsTold) {
    const struct {
        const char* what;
        bool running;
    } cases[] = {{"RUN waiting behind a tick", false}, {"RUN between its read and its write", true}};
    std::atomic<int> shown{0};
    AddReads(poller, kTickFirst, 2, shown);
    poller.SetSupersededHandler([this](CutCommand) { events.push_back("told"); });
    poller.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.SetRegister(kControlWord, 0);
        ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 1; }, 20s));
        events.clear();
        sim.ClearLog();
        std::atomic<bool> read{false};
        std::atomic<bool> go{c.running ? false : true};
        if (c.running) {
            ASSERT_TRUE(poller.Post(Run(read, go)));
            ASSERT_TRUE(ui.PumpUntil([&] { return read.load(); }, 20s));
        } else {
            SlowLine();
            ASSERT_TRUE(LoggedRequests(1));
            ASSERT_TRUE(poller.Post(Run(read, go)));
        }
        ASSERT_TRUE(poller.Post(Stop(), CommandKind::Stop));
        go = true;
        ASSERT_TRUE(StopWritten());
        ASSERT_TRUE(ui.PumpUntil([&] { return events.size() >= 2; }, 20s));
        EXPECT_EQ(events, (std::vector<std::string>{"stop", "told"}));
        for (const auto& request : sim.RequestLog()) {
            EXPECT_FALSE(IsWrite(request, kControlWord, 1)) << "RUN went out";
        }
        sim.ClearFaults();
        shown = 0;
    }
}

// STOP pressed while a tick is in flight, and that tick fails: the run ends,
// and the STOP still goes out (the owner's stop, or the end of the failure,
// runs it); nothing is told dropped.
TEST_F(PollerStop, AStopIsNotDroppedWhenTheTickInFlightFails) {
    std::atomic<bool> posted{false};
    int stopped = 0;
    int dropped = 0;
    poller.AddTick([&] {
        ReadOne(link, kTickFirst);
        // The tick fails once the STOP waits, with no exchange left to end it at.
        while (!posted) std::this_thread::sleep_for(1ms);
        return PollOutcome{false, {}};
    });
    poller.SetStoppedHandler([&] { ++stopped; });
    poller.SetDroppedHandler([&] { ++dropped; });
    poller.Start();
    ASSERT_TRUE(LoggedRequests(1));
    ASSERT_TRUE(poller.Post(Stop(), CommandKind::Stop));
    posted = true;
    ASSERT_TRUE(ui.PumpUntil([&] { return stopped == 1 && !events.empty(); }, 20s));
    EXPECT_TRUE(StopWritten());
    EXPECT_EQ(events, std::vector<std::string>{"stop"});
    EXPECT_EQ(dropped, 0);
    EXPECT_FALSE(poller.IsRunning());
}

// The same, with the drive silent from then on: the failure's handler ends
// the run for a failure of the line that it tells itself. The STOP still
// runs, meets the silent drive and shows nothing of its own: the handler
// learns that it failed, for the failure's one message to say so.
TEST_F(PollerStop, AStopThatTheFailureOfTheLineLeftUnsentShowsNothingOfItsOwn) {
    std::atomic<bool> posted{false};
    bool unsent = false;
    poller.AddTick([&] {
        ReadOne(link, kTickFirst);
        while (!posted) std::this_thread::sleep_for(1ms);
        return PollOutcome{false, [&] { unsent = poller.StopForLineFailure(); }};
    });
    poller.Start();
    ASSERT_TRUE(LoggedRequests(1));
    ASSERT_TRUE(poller.Post(Stop(), CommandKind::Stop));
    link.SetReplyTimeout(kSilentDriveTimeoutMs);
    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    posted = true;
    ASSERT_TRUE(ui.PumpUntil([&] { return !poller.IsRunning() && unsent; }, 20s));
    ui.PumpFor(50ms);
    EXPECT_TRUE(events.empty()) << events.front();
}

// A command running on the calling thread (the poller does not run) when
// STOP is pressed during its wait on the line (the wait's hook posts it): it
// ends at its next exchange boundary, nothing of that exchange sent, the STOP
// goes next, and the command is told after the STOP's result. STOP pressed
// while RUN waits for its read's reply (cut before its write), and while RUN
// waits for the line that another poller holds (cut before its read).
TEST_F(PollerStop, AStopPressedInAWaitCutsTheCommandRunningHere) {
    const struct {
        const char* what;
        bool otherHoldsTheLine;
    } cases[] = {{"RUN waiting for its read's reply", false}, {"RUN waiting for the line", true}};
    std::atomic<int> otherShown{0};
    AddReads(other, kOtherTick, 1, otherShown);
    poller.SetSupersededHandler([this](CutCommand) { events.push_back("told"); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        sim.SetRegister(kControlWord, 0);
        if (c.otherHoldsTheLine) {
            other.Start();
            ASSERT_TRUE(ui.PumpUntil([&] { return otherShown >= 1; }, 20s));
        }
        sim.ClearLog();
        // The next reply waits until STOP has been pressed.
        sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
        if (c.otherHoldsTheLine) {
            ASSERT_TRUE(ui.PumpUntil([&] { return sim.HoldsAReply(); }, 20s));
        }
        bool pressed = false;
        SetLineWaitHook([&] {
            if (pressed || !sim.HoldsAReply()) return;
            pressed = true;
            EXPECT_TRUE(poller.Post(Stop(), CommandKind::Stop));
            sim.ReleaseReply();
        });
        EXPECT_TRUE(poller.Post([this] {
            ReadOne(link, kControlWord);
            WriteOne(link, kControlWord, 1);
            return PollOutcome{true, [this] { events.push_back("run"); }};
        }));
        SetLineWaitHook({});
        other.Stop();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(events, (std::vector<std::string>{"stop", "told"}));
        const auto log = sim.RequestLog();
        EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const auto& request) {
            return IsWrite(request, kControlWord, 1);
        })) << "RUN went out";
        const auto ahead = BeforeTheStop(0);
        EXPECT_EQ(std::count_if(ahead.begin(), ahead.end(),
                                [](const auto& request) { return IsTickRead(request, kControlWord, 1); }),
                  c.otherHoldsTheLine ? 0 : 1)
            << "RUN's reads ahead of the STOP";
        EXPECT_EQ(sim.GetRegister(kControlWord), 0);
        sim.ClearFaults();
    }
}

// STOP under way on the worker (its write sent) when another window of the
// line meets a failure and ends the run: the STOP's result is not dropped.
// Ended for the failure of the line, the run tells its owner whether the
// STOP failed (for the failure's one message to say so) and shows nothing of
// it; ended by its owner (the window closes), it shows the STOP's failure.
// The other window's failure is handed over ahead of the STOP's result.
TEST_F(PollerStop, AStopUnderWayWhenTheRunEndsIsAccountedFor) {
    const struct {
        const char* what;
        bool silent;
        bool lineFailed;
        bool failed;
        std::vector<std::string> shown;
        uint16_t word;
    } cases[] = {
        {"answered, the line failed", false, true, false, {}, 0},
        {"silent, the line failed", true, true, true, {}, 1},
        {"answered, the window stopped", false, false, false, {}, 0},
        {"silent, the window stopped", true, false, true, {"stop failed"}, 1},
    };
    std::atomic<bool> failNow{false};
    // However the test ends, the other window's tick does not wait forever.
    struct Release {
        std::atomic<bool>& flag;
        ~Release() { flag = true; }
    } release{failNow};
    bool lineFailed = false;
    bool held = false;
    bool ended = false;
    bool failed = false;
    other.AddTick([&] {
        while (!failNow) std::this_thread::sleep_for(1ms);
        return PollOutcome{false, [&] {
                               if (held) sim.ReleaseReply();
                               failed = lineFailed ? poller.StopForLineFailure() : poller.Stop();
                               ended = true;
                           }};
    });
    // As the windows' STOP: nothing shown once written.
    const auto stop = [this] {
        if (WriteOne(link, kControlWord, 0)) return PollOutcome{};
        return PollOutcome{true, [this] { events.push_back("stop failed"); }};
    };
    const auto waitWithoutTakingResults = [](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
        return done();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        ended = false;
        failNow = false;
        lineFailed = c.lineFailed;
        held = !c.silent;
        sim.SetRegister(kControlWord, 1);
        sim.ClearLog();
        poller.Start();
        other.Start();
        if (c.silent) {
            link.SetReplyTimeout(kSilentDriveTimeoutMs);
            sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        } else {
            sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
        }
        failNow = true;
        ASSERT_TRUE(ui.WaitForWork(20s)) << "the other window's failure";
        ASSERT_TRUE(poller.Post(stop, CommandKind::Stop));
        ASSERT_TRUE(waitWithoutTakingResults([&] {
            const auto log = sim.RequestLog();
            return std::any_of(log.begin(), log.end(),
                               [](const auto& request) { return IsWrite(request, kControlWord, 0); });
        })) << "STOP's write";
        ASSERT_TRUE(ui.PumpUntil([&] { return ended; }, 20s));
        ui.PumpFor(50ms);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(events, c.shown);
        EXPECT_EQ(sim.GetRegister(kControlWord), c.word);
        EXPECT_FALSE(poller.IsRunning());
        other.Stop();
        sim.ClearFaults();
        link.SetReplyTimeout(kReplyPatienceMs);
    }
}

// A command that a STOP cuts is told by what of it went out, judged by the
// drive's log: RUN cut before its write (not sent), cut after its write was
// answered (sent), and cut after its write's answer was lost and could not
// be read back (the drive may hold it). The drive holds back the reply to a
// read of RUN's until STOP has been pressed; the cut comes at RUN's next
// exchange.
TEST_F(PollerStop, ACutCommandIsToldByWhatWentOut) {
    constexpr uint16_t kHeld = 0x0C20;
    using Fault = drivesim::Fault;
    const auto readOf = [](uint16_t reg) {
        return [reg](const std::vector<uint8_t>& request) { return IsOneWordReadOf(request, reg); };
    };
    const auto writeOfRun = [](const std::vector<uint8_t>& request) {
        return request.size() == 8 && request[1] == 0x06 && request[5] == 1;
    };
    const struct {
        const char* what;
        std::function<void()> run;
        std::vector<Fault> faults;
        CutCommand told;
    } cases[] = {
        {"cut before its write",
         [&] {
             ReadOne(link, kHeld);
             WriteOne(link, kControlWord, 1);
         },
         {{.kind = drivesim::FaultKind::HoldReply, .when = readOf(kHeld)}},
         CutCommand::NotSent},
        {"cut after its write was answered",
         [&] {
             WriteOne(link, kControlWord, 1);
             ReadOne(link, kHeld);
             ReadOne(link, kTickFirst);
         },
         {{.kind = drivesim::FaultKind::HoldReply, .when = readOf(kHeld)}},
         CutCommand::Sent},
        {"cut after its write's answer was lost and not read back",
         [&] {
             WriteJudged(link, kControlWord, 1);
             ReadOne(link, kHeld);
             ReadOne(link, kTickFirst);
         },
         {{.kind = drivesim::FaultKind::BadCrc, .when = writeOfRun},
          {.kind = drivesim::FaultKind::BadCrc, .when = readOf(kControlWord)},
          {.kind = drivesim::FaultKind::HoldReply, .when = readOf(kHeld)}},
         CutCommand::MaybeSent},
    };
    std::atomic<int> shown{0};
    AddReads(poller, kTickFirst, 2, shown);
    std::vector<CutCommand> told;
    poller.SetSupersededHandler([&](CutCommand cut) { told.push_back(cut); });
    poller.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.SetRegister(kControlWord, 0);
        ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 1; }, 20s));
        told.clear();
        events.clear();
        sim.ClearLog();
        for (const Fault& fault : c.faults) sim.InjectFault(fault);
        ASSERT_TRUE(poller.Post([&] {
            c.run();
            return PollOutcome{true, [this] { events.push_back("run"); }};
        }));
        ASSERT_TRUE(ui.PumpUntil([&] { return sim.HoldsAReply(); }, 20s));
        ASSERT_TRUE(poller.Post(Stop(), CommandKind::Stop));
        sim.ReleaseReply();
        ASSERT_TRUE(StopWritten());
        ASSERT_TRUE(ui.PumpUntil([&] { return !told.empty(); }, 20s));
        EXPECT_EQ(events, std::vector<std::string>{"stop"});
        EXPECT_EQ(told, std::vector<CutCommand>{c.told});
        const auto log = sim.RequestLog();
        EXPECT_EQ(std::any_of(log.begin(), log.end(),
                              [](const auto& request) { return IsWrite(request, kControlWord, 1); }),
                  c.told != CutCommand::NotSent)
            << "whether RUN's write went out";
        EXPECT_EQ(sim.GetRegister(kControlWord), 0);
        sim.ClearFaults();
        shown = 0;
    }
}

// STOP's step (RunStopStep) on a line whose exchange fails, or whose drive
// answers the write and keeps running, or leaves the write unanswered while
// it answers the reads: made again while the drive still answers anything,
// until a read after the write shows the drive holds the stop word;
// given up, with nothing more sent, once the drive is silent, and told as
// failed when the drive never held it. Each case also on a slow line (every
// reply 300 ms late); the unanswered writes also over a pseudo terminal. The
// time-out is the programs' 1 s throughout, more than three times a slow
// reply. Judged by the drive's register and its log of STOP's requests.
TEST_F(PollerStop, AStopGoesOnUntilTheDriveHoldsItOrTheLineIsLost) {
    using Fault = drivesim::Fault;
    const auto readOfWord = [](const std::vector<uint8_t>& request) {
        return IsOneWordReadOf(request, kControlWord);
    };
    const auto writeOfWord = [](const std::vector<uint8_t>& request) {
        return request.size() == 8 && request[1] == 0x06 && (request[2] << 8 | request[3]) == kControlWord;
    };
    const struct {
        const char* what;
        // A reply later than the link's time-out (0: none; 1: while the
        // line settles after it; 2: past the settle, inside the wait of the
        // read that STOP makes next), and the faults after it.
        int late;
        std::vector<Fault> faults;
        uint16_t word;      // the drive's afterwards
        size_t stopsReads;  // STOP's reads of the word, at least
        size_t stopsWrites;
        const char* shown;
    } cases[] = {
        {"its read answered late, within the settle", 1, {}, 0, 2, 1, "stop"},
        {"its read answered late, within the next read's wait", 2, {}, 0, 2, 1, "stop"},
        {"its read's reply spoilt",
         0,
         {{.kind = drivesim::FaultKind::BadCrc, .when = readOfWord}},
         0,
         2,
         1,
         "stop"},
        {"its read's reply cut short",
         0,
         {{.kind = drivesim::FaultKind::ShortReply, .dropBytes = 2, .when = readOfWord}},
         0,
         2,
         1,
         "stop"},
        {"its write answered and not held",
         0,
         {{.kind = drivesim::FaultKind::WriteNotHeld, .when = writeOfWord}},
         0,
         3,
         2,
         "stop"},
        {"its writes answered and never held",
         0,
         {{.kind = drivesim::FaultKind::WriteNotHeld, .times = -1, .when = writeOfWord}},
         1,
         2 * kStopAttempts,
         kStopAttempts,
         "stop failed"},
        {"its writes unanswered twice, its reads answered",
         0,
         {{.kind = drivesim::FaultKind::Silence, .times = 2, .when = writeOfWord}},
         0,
         3,
         3,
         "stop"},
        {"its writes unanswered three times, its reads answered",
         0,
         {{.kind = drivesim::FaultKind::Silence, .times = 3, .when = writeOfWord}},
         0,
         4,
         4,
         "stop"},
        {"the drive silent",
         0,
         {{.kind = drivesim::FaultKind::Silence, .times = -1}},
         1,
         1,
         0,
         "stop failed"},
    };
    LinkPort port(link);
    const PollJob stop = StopStep(port);
    const auto count = [this](const std::function<bool(const std::vector<uint8_t>&)>& pick) {
        const auto log = sim.RequestLog();
        return static_cast<size_t>(
            std::count_if(log.begin(), log.end(), [&](const auto& request) { return pick(request.bytes); }));
    };
    const auto unanswered = [](const auto& c) {
        return std::string(c.what).find("unanswered") != std::string::npos;
    };
    constexpr int timeoutMs = 1000;
    for (const int slowMs : {0, 300, -1}) {
        // How late every reply comes; -1: a prompt line over a pseudo terminal.
        const bool pty = slowMs < 0;
        if (pty) {
            link.Close();
            sim.Stop();
            const std::string path = sim.StartPty();
            ASSERT_NE(0, link.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048)) << link.LastOpenError();
        }
        link.SetReplyTimeout(static_cast<uint32_t>(timeoutMs));
        sim.SetReplyDelay(std::chrono::milliseconds(std::max(slowMs, 0)));
        for (const auto& c : cases) {
            if (pty && !unanswered(c)) continue;
            SCOPED_TRACE(std::string(c.what) + (pty           ? ", over a pseudo terminal"
                                                : slowMs == 0 ? ""
                                                              : ", on a slow line"));
            events.clear();
            sim.SetRegister(kControlWord, 1);
            sim.ClearLog();
            // The time-out ends the read; the line then settles for as long
            // again, and the next read waits as long for its reply.
            if (c.late != 0) {
                sim.InjectFault({.kind = drivesim::FaultKind::Delay,
                                 .delayMs = timeoutMs * (c.late == 1 ? 3 : 5) / 2 - std::max(slowMs, 0),
                                 .when = readOfWord});
            }
            for (const Fault& fault : c.faults) sim.InjectFault(fault);
            EXPECT_TRUE(poller.Post(stop, CommandKind::Stop));
            EXPECT_EQ(events, std::vector<std::string>{c.shown});
            EXPECT_EQ(sim.GetRegister(kControlWord), c.word);
            EXPECT_GE(count(readOfWord), c.stopsReads);
            EXPECT_EQ(count(writeOfWord), c.stopsWrites);
            sim.ClearFaults();
        }
    }
    sim.SetReplyDelay(0ms);
}

// STOP pressed while the window polls on a line that never falls quiet
// (another talker's byte every 15 ms): STOP's write goes nowhere into that
// traffic while the drive is silent, and STOP's failure is told within two
// time-outs of the press, whether the talker began as the drive fell silent
// (a poll's time-out just before), has talked for a while, or began while
// the drive still answered, STOP then pressed in a pause of the polls (its
// bytes, 0x01, may each begin a frame) as the drive falls silent. A drive
// that still answers in the lulls between the talker's bytes is stopped
// within the same time and the drive's own delay over each of its requests.
// On a prompt and on a slow line (every reply 300 ms late), the time-out the
// programs' 1 s. Judged by the drive's log and
// register and by when the result is shown; the bound is generous (two
// time-outs and 3 s), a line held back for settles of their own would take
// many time-outs.
TEST_F(PollerStop, AStopOnALineThatNeverFallsQuietIsToldWithinTwoTimeouts) {
    std::atomic<int> shown{0};
    AddShownReads(shown);
    LinkPort port(link);
    const PollJob stop = StopStep(port);
    enum class Talker { AsTheDriveFellSilent, AWhileSince, WhileTheDriveAnswered };
    const struct {
        const char* what;
        Talker began;
        bool silent;  // the drive is silent when STOP is pressed
    } cases[] = {
        {"the talker began as the drive fell silent", Talker::AsTheDriveFellSilent, true},
        {"the talker has talked a while", Talker::AWhileSince, true},
        {"the talker began while the drive answered, which fell silent", Talker::WhileTheDriveAnswered, true},
        {"the talker began while the drive answered, which still answers", Talker::WhileTheDriveAnswered,
         false},
    };
    constexpr int timeoutMs = 1000;
    for (const int slowMs : {0, 300}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (slowMs == 0 ? "" : ", on a slow line"));
            events.clear();
            shown = 0;
            sim.SetRegister(kControlWord, 1);
            sim.SetReplyDelay(std::chrono::milliseconds(slowMs));
            link.SetReplyTimeout(static_cast<uint32_t>(timeoutMs));
            poller.Start();
            ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 1; }, 20s));
            sim.ClearLog();
            if (c.began == Talker::WhileTheDriveAnswered) {
                sim.StartChatter({.bytes = {0x01}, .every = 15ms});
                ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 3; }, 20s));
                // A pause of the polls, long enough for the talker's bytes
                // to wait on the line.
                poller.SetHold(true);
                const uint64_t periods = poller.PeriodsDone();
                ASSERT_TRUE(ui.PumpUntil([&] { return poller.PeriodsDone() >= periods + 2; }, 20s));
                ui.PumpFor(200ms);
                if (c.silent) sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
            } else {
                sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
                // The poll the drive leaves unanswered.
                ASSERT_TRUE(LoggedRequests(1));
                sim.StartChatter({.randomBytes = 1, .every = 15ms});
                if (c.began == Talker::AWhileSince) ui.PumpFor(std::chrono::milliseconds(2 * timeoutMs));
            }
            const size_t requestsBefore = sim.RequestLog().size();
            const auto pressed = std::chrono::steady_clock::now();
            ASSERT_TRUE(poller.Post(stop, CommandKind::Stop));
            ASSERT_TRUE(ui.PumpUntil([&] { return !events.empty(); }, 60s));
            const auto told = std::chrono::steady_clock::now() - pressed;
            // A drive that answers takes its own time over each of STOP's
            // requests on a slow line: that time is the drive's, not the
            // link's, and is added to the bound.
            const size_t answered = c.silent ? 0 : sim.RequestLog().size() - requestsBefore;
            sim.StopChatter();
            poller.Stop();
            poller.SetHold(false);
            // Two time-outs and 3 s for a busy machine (two loaded cores
            // took 4.4 s); a line held back by settles takes 13 s and more.
            EXPECT_LT(told, std::chrono::milliseconds(2 * timeoutMs) + 3000ms +
                                std::chrono::milliseconds(slowMs) * static_cast<int>(answered))
                << std::chrono::duration_cast<std::chrono::milliseconds>(told).count() << " ms, " << answered
                << " of STOP's requests answered";
            if (!c.silent) {
                // STOP goes on until the drive holds it: its requests go out
                // in a lull between the talker's bytes, which the drive hears.
                EXPECT_EQ(events, std::vector<std::string>{"stop"});
                EXPECT_EQ(sim.GetRegister(kControlWord), 0);
            } else {
                EXPECT_EQ(events, std::vector<std::string>{"stop failed"});
                EXPECT_EQ(sim.GetRegister(kControlWord), 1);
                for (const auto& request : sim.RequestLog()) {
                    EXPECT_FALSE(IsWrite(request, kControlWord, 0)) << "STOP's write went into the traffic";
                }
            }
            sim.ClearFaults();
        }
    }
    sim.SetReplyDelay(0ms);
    link.SetReplyTimeout(kReplyPatienceMs);
}

// STOP pressed as a poll times out, on a line that carries another
// talker's stray byte (0x01, which may begin a frame) every 700 ms while the
// drive answers every request: STOP's read goes out in the first lull after
// the late reply's time, and the drive is stopped; the polls after it go out
// and are answered as well. Over TCP and over a pseudo terminal, with the
// programs' time-out of 1 s. Judged by the drive's register and its log.
TEST_F(PollerStop, AStopAfterATimeOutOnALineWithStrayBytesStopsTheDrive) {
    constexpr size_t kPollsAfter = 10;
    std::atomic<int> shown{0};
    AddShownReads(shown);
    LinkPort port(link);
    const PollJob stop = StopStep(port);
    link.SetReplyTimeout(kProgramsTimeoutMs);
    for (const bool pty : {false, true}) {
        SCOPED_TRACE(pty ? "over a pseudo terminal" : "over TCP");
        if (pty) {
            link.Close();
            sim.Stop();
            const std::string path = sim.StartPty();
            ASSERT_NE(0, link.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048)) << link.LastOpenError();
        }
        events.clear();
        sim.SetRegister(kControlWord, 1);
        poller.Start();
        ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 1; }, 20s));
        sim.ClearLog();
        sim.InjectFault({.kind = drivesim::FaultKind::Silence});
        // The poll the drive leaves unanswered.
        ASSERT_TRUE(LoggedRequests(1));
        sim.StartChatter({.bytes = {0x01}, .every = 700ms});
        const auto pressed = std::chrono::steady_clock::now();
        ASSERT_TRUE(poller.Post(stop, CommandKind::Stop));
        ASSERT_TRUE(ui.PumpUntil([&] { return !events.empty(); }, 30s));
        const auto told = std::chrono::steady_clock::now() - pressed;
        EXPECT_EQ(events, std::vector<std::string>{"stop"});
        EXPECT_EQ(sim.GetRegister(kControlWord), 0);
        // The poll in flight, the late reply's time after it, STOP's own exchanges.
        EXPECT_LT(told, std::chrono::milliseconds(2 * kProgramsTimeoutMs) + 1500ms)
            << std::chrono::duration_cast<std::chrono::milliseconds>(told).count() << " ms";
        const auto pollsAfterTheStop = [this] {
            const auto log = sim.RequestLog();
            const auto written = std::find_if(log.begin(), log.end(), [](const auto& request) {
                return IsWrite(request, kControlWord, 0);
            });
            return static_cast<size_t>(std::count_if(
                written, log.end(), [](const auto& request) { return IsTickRead(request, kTickFirst, 1); }));
        };
        EXPECT_TRUE(ui.PumpUntil([&] { return pollsAfterTheStop() >= kPollsAfter; }, 30s))
            << pollsAfterTheStop() << " polls reached the drive after STOP";
        sim.StopChatter();
        poller.Stop();
    }
    link.SetReplyTimeout(kReplyPatienceMs);
}

// STOP finds the drive silent while another poller of the line polls: its
// claim on the line stands until its failure has been shown, so that no
// other poller's request meets the lost drive before the user is told.
TEST_F(PollerStop, AStopThatFoundTheDriveSilentHoldsTheLineUntilItIsTold) {
    std::atomic<int> shown{0};
    std::atomic<int> otherShown{0};
    // Both windows' reads go on however they end: only STOP's failure ends a run.
    const auto readOn = [this](uint16_t reg, std::atomic<int>& count) {
        return [this, reg, &count] {
            ReadOne(link, reg);
            return PollOutcome{true, [&count] { ++count; }};
        };
    };
    poller.AddTick(readOn(kTickFirst, shown));
    other.AddTick(readOn(kOtherTick, otherShown));
    size_t loggedAtTheBox = 0;
    bool claimedAtTheBox = false;
    poller.SetLineLostHandler([&](const LostLine&) {
        return PollOutcome{false, [&] {
                               loggedAtTheBox = sim.RequestLog().size();
                               claimedAtTheBox = ClaimedByOther(&link, &other);
                               events.push_back("lost");
                               other.Stop();
                           }};
    });
    poller.Start();
    other.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 1 && otherShown >= 1; }, 20s));
    LinkPort port(link);
    link.SetReplyTimeout(kSilentDriveTimeoutMs);
    sim.ClearLog();
    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    ASSERT_TRUE(poller.Post(
        [&] {
            RunStopStep(port, 1, {kControlWord, 0x0001, BitChange::Clear, false});
            return PollOutcome{};
        },
        CommandKind::Stop));
    // The STOP's failure waits for the window thread, which takes its time.
    ASSERT_TRUE(ui.WaitForWork(20s));
    ASSERT_TRUE(ui.PumpUntil([&] { return !events.empty(); }, 20s));
    EXPECT_TRUE(claimedAtTheBox) << "STOP's claim ended before its failure was told";
    const auto log = sim.RequestLog();
    const auto stopsRead = std::find_if(log.begin(), log.end(), [](const auto& request) {
        return IsOneWordReadOf(request.bytes, kControlWord);
    });
    ASSERT_NE(stopsRead, log.end());
    EXPECT_EQ(std::count_if(stopsRead, log.begin() + static_cast<std::ptrdiff_t>(loggedAtTheBox),
                            [](const auto& request) { return IsOneWordReadOf(request.bytes, kOtherTick); }),
              0)
        << "another poller met the silent drive before the failure was told";
    EXPECT_FALSE(ClaimedByOther(&link, &other)) << "the claim outlived the failure";
}

// STOP waits while a tick of its window meets the failure of the line: the
// end of the run keeps it, and the group's stop of the window runs it on the
// window thread, where it finds the drive silent. Its claim on the line
// stands until the group has told the failure: no other poller of the line
// meets the lost drive before the user is told.
TEST_F(PollerStop, AKeptStopThatFoundTheDriveSilentHoldsTheLineUntilItsFailureIsTold) {
    std::atomic<bool> tickRead{false};
    std::atomic<bool> posted{false};
    std::atomic<int> otherShown{0};
    size_t loggedAtTheTell = 0;
    bool claimedAtTheTell = false;
    const auto group = std::make_shared<LiveGroup>([&](const std::string&, const LiveGroup::Untold&) {
        loggedAtTheTell = sim.RequestLog().size();
        claimedAtTheTell = ClaimedByOther(&link, &other);
        events.push_back("told");
    });
    const int member =
        group->Join({[&] { return poller.StopForLineFailure(); }, {}, [&] { poller.FailureTold(); }});
    poller.AddTick([&] {
        ReadOne(link, kTickFirst);
        tickRead = true;
        while (!posted) std::this_thread::sleep_for(1ms);
        return GroupFailureOutcome(group, "lost");
    });
    // The other window's reads go on however they end.
    other.AddTick([&] {
        ReadOne(link, kOtherTick);
        return PollOutcome{true, [&otherShown] { ++otherShown; }};
    });
    other.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return otherShown >= 1; }, 20s));
    poller.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return tickRead.load(); }, 20s));
    ASSERT_TRUE(poller.Post(Stop(), CommandKind::Stop));
    link.SetReplyTimeout(kSilentDriveTimeoutMs);
    sim.ClearLog();
    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    posted = true;
    ASSERT_TRUE(ui.PumpUntil([&] { return !events.empty(); }, 20s));
    EXPECT_EQ(events, std::vector<std::string>{"told"}) << "STOP's failure has its own message";
    EXPECT_TRUE(claimedAtTheTell) << "STOP's claim ended before its failure was told";
    // STOP's first request (the closing read of the tick's read, ahead of its
    // write) found the drive silent; from there on the other window waits.
    const auto log = sim.RequestLog();
    const auto stopsFirst = std::find_if(log.begin(), log.end(), [](const auto& request) {
        return !IsOneWordReadOf(request.bytes, kOtherTick);
    });
    ASSERT_NE(stopsFirst, log.end()) << "STOP sent nothing";
    EXPECT_EQ(std::count_if(stopsFirst, log.begin() + static_cast<std::ptrdiff_t>(loggedAtTheTell),
                            [](const auto& request) { return IsOneWordReadOf(request.bytes, kOtherTick); }),
              0)
        << "another poller met the silent drive before the failure was told";
    EXPECT_FALSE(ClaimedByOther(&link, &other)) << "the claim outlived the told failure";
    group->Leave(member);
}

// RUN's write, on a slow line (every reply 300 ms late, the time-out 2 s),
// draws no answer and is applied: the link would read the word back at once.
// A STOP posted while RUN's write still waits for its answer goes right
// after that wait, ahead of the read-back; one posted while the drive holds
// the reply to the read-back goes right after it. Either way the drive's log
// shows, after the exchange in flight, only STOP's read of the word and the
// read that proves it before STOP's write (no read-back or read proving it,
// no settle after RUN's time-out), and RUN is told as having perhaps reached
// the drive. Judged by the drive's log and register.
TEST_F(PollerStop, AStopGoesAheadOfTheRestOfTheReadBackOfAWriteWhoseAnswerWasLost) {
    std::atomic<int> shown{0};
    AddReads(poller, kTickFirst, 2, shown);
    std::vector<CutCommand> told;
    poller.SetSupersededHandler([&](CutCommand cut) { told.push_back(cut); });
    LinkPort port(link);
    link.SetReplyTimeout(2000);
    sim.SetReplyDelay(300ms);
    poller.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 1; }, 20s));
    const auto isRun = [](const auto& request) {
        return request.size() == 8 && request[1] == 0x06 && request[5] == 1;
    };
    enum class Posted { WhileTheWriteWaits, WhileTheReadBackWaits };
    const struct {
        const char* what;
        Posted when;
    } cases[] = {{"STOP posted while RUN's write waits for its answer", Posted::WhileTheWriteWaits},
                 {"STOP posted while the drive holds the read-back's reply", Posted::WhileTheReadBackWaits}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        told.clear();
        sim.SetRegister(kControlWord, 0);
        ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 1; }, 20s));
        sim.ClearLog();
        // RUN's write applied, its whole reply dropped; then, in the second
        // case, the reply to the next read of the word (the read-back) held.
        sim.InjectFault({.kind = drivesim::FaultKind::ShortReply, .dropBytes = 8, .when = isRun});
        if (c.when == Posted::WhileTheReadBackWaits)
            sim.InjectFault({.kind = drivesim::FaultKind::HoldReply, .when = [](const auto& request) {
                                 return IsOneWordReadOf(request, kControlWord);
                             }});
        ASSERT_TRUE(poller.Post([&] {
            RunControlWordStep(port, 1, {kControlWord, 0x0001, BitChange::Set, false});
            return PollOutcome{true, [this] { events.push_back("run"); }};
        }));
        size_t inFlight = 0;
        if (c.when == Posted::WhileTheWriteWaits) {
            // The drive has RUN's write; the link waits for an answer that
            // does not come.
            ASSERT_TRUE(ui.PumpUntil(
                [&] {
                    const auto log = sim.RequestLog();
                    return !log.empty() && isRun(log.back().bytes);
                },
                20s));
            inFlight = sim.RequestLog().size() - 1;
        } else {
            ASSERT_TRUE(ui.PumpUntil([&] { return sim.HoldsAReply(); }, 20s));
            inFlight = sim.RequestLog().size() - 1;
            ASSERT_TRUE(IsOneWordReadOf(sim.RequestLog()[inFlight].bytes, kControlWord))
                << "the read-back holds the line";
        }
        ASSERT_TRUE(poller.Post(
            [&] {
                const ControlWordResult result =
                    RunStopStep(port, 1, {kControlWord, 0x0001, BitChange::Clear, false});
                const bool held = result.outcome == StepOutcome::Written;
                return PollOutcome{true, [this, held] { events.push_back(held ? "stop" : "stop failed"); }};
            },
            CommandKind::Stop));
        if (c.when == Posted::WhileTheReadBackWaits) sim.ReleaseReply();
        ASSERT_TRUE(StopWritten());
        const std::vector<drivesim::LoggedRequest> ahead = BeforeTheStop(inFlight + 1);
        ASSERT_EQ(ahead.size(), 2u) << "between the exchange in flight and STOP's write";
        EXPECT_TRUE(IsOneWordReadOf(ahead[0].bytes, kControlWord)) << "STOP's read of the word";
        EXPECT_TRUE(ui.PumpUntil([&] { return !told.empty(); }, 20s)) << "RUN told after STOP";
        EXPECT_EQ(events, std::vector<std::string>{"stop"});
        EXPECT_EQ(told, std::vector<CutCommand>{CutCommand::MaybeSent});
        EXPECT_EQ(sim.GetRegister(kControlWord), 0);
        sim.ClearFaults();
    }
    sim.SetReplyDelay(0ms);
    link.SetReplyTimeout(kReplyPatienceMs);
}

// RUN, posted by its name, on a window's poller whose ticks run: its write
// goes in and its whole answer is lost, and the link reads the word back.
// Read back in time, the drive holds RUN and RUN shows its own result. With
// the read-back's reply 1.8 s late, past the programs' time-out, the line is
// found lost: the window group's one message gives the time-out and then
// that whether the drive took RUN is not known; a command posted without a
// name is told by the time-out alone. A RUN posted once the window's polling
// had ended (an earlier failure) is told by its own message, and then so too.
// Over TCP and over a pseudo terminal; judged by the drive's word, its one
// write of RUN, and the messages.
TEST_F(PollerStop, ARunWhoseAnswerWasLostAndNotReadBackIsToldAsPerhapsTaken) {
    ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/shared/strings-writes.txt"));
    const std::string timedOut = ExchangeReasonText(ExchangeReason::Timeout);
    const std::string perhapsTaken = timedOut + "\n" + FillText(LoadString(kStrTakenNotKnown), {"RUN"});
    // What RUN itself says when it failed.
    const std::string runFailed = "RUN failed";
    const struct {
        const char* what;
        int readBackLateMs;  // 0: answered at once
        const char* name;
        bool pollingEnded;              // an earlier failure ended the window's polling
        std::vector<std::string> told;  // the group's messages
        std::vector<std::string> own;   // RUN's own messages
    } cases[] = {
        {"read back", 0, "RUN", false, {}, {}},
        {"not read back", 1800, "RUN", false, {perhapsTaken}, {}},
        {"not read back, posted without a name", 1800, "", false, {timedOut}, {}},
        {"not read back, after the polling ended",
         1800,
         "RUN",
         true,
         {},
         {runFailed + "\n" + FillText(LoadString(kStrTakenNotKnown), {"RUN"})}},
        {"not read back, after the polling ended, posted without a name", 1800, "", true, {}, {runFailed}},
    };
    const auto isRun = [](const std::vector<uint8_t>& request) {
        return request.size() == 8 && request[1] == 0x06 && request[5] == 1;
    };
    LinkPort port(link);
    for (const bool pty : {false, true}) {
        if (pty) {
            link.Close();
            sim.Stop();
            const std::string path = sim.StartPty();
            ASSERT_NE(0, link.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048)) << link.LastOpenError();
        }
        link.SetReplyTimeout(kProgramsTimeoutMs);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (pty ? ", over a pseudo terminal" : ", over TCP"));
            std::vector<std::string> told;
            const auto group = std::make_shared<LiveGroup>(
                [&](const std::string& text, const LiveGroup::Untold&) { told.push_back(text); });
            LivePoller live(1ms);
            const int member = group->Join({[&] { return live.EndTicks(); },
                                            {},
                                            [&] { live.FailureTold(); },
                                            [&] { return live.Ticks(); }});
            std::atomic<int> shown{0};
            live.AddTick([&] {
                ReadOne(link, kTickFirst);
                return PollOutcome{true, [&shown] { ++shown; }};
            });
            live.TellLostLineTo(group,
                                [](const ExchangeResult& lost) { return ExchangeReasonText(lost.reason); });
            events.clear();
            sim.SetRegister(kControlWord, 0);
            live.Start();
            ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 1; }, 20s));
            if (c.pollingEnded) live.EndTicks();
            ui.messages.clear();
            sim.ClearLog();
            sim.InjectFault({.kind = drivesim::FaultKind::ShortReply, .dropBytes = 8, .when = isRun});
            if (c.readBackLateMs > 0)
                sim.InjectFault(
                    {.kind = drivesim::FaultKind::Delay,
                     .delayMs = c.readBackLateMs,
                     .when = [](const auto& request) { return IsOneWordReadOf(request, kControlWord); }});
            ASSERT_TRUE(live.Post(
                [&] {
                    const ControlWordResult result =
                        RunControlWordStep(port, 1, {kControlWord, 0x0001, BitChange::Set, false});
                    if (result.outcome != StepOutcome::Written) return ShowMessageOutcome(runFailed);
                    return PollOutcome{true, [this] { events.push_back("run"); }};
                },
                CommandKind::Ordinary, c.name));
            ASSERT_TRUE(
                ui.PumpUntil([&] { return !told.empty() || !events.empty() || !ui.messages.empty(); }, 20s));
            EXPECT_EQ(told, c.told);
            EXPECT_EQ(ui.messages, c.own);
            const bool runTold = c.told.empty() && c.own.empty();
            EXPECT_EQ(events, runTold ? std::vector<std::string>{"run"} : std::vector<std::string>{});
            EXPECT_EQ(sim.GetRegister(kControlWord) & 1, 1) << "RUN reached the drive";
            const auto log = sim.RequestLog();
            EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const auto& r) { return isRun(r.bytes); }),
                      1);
            live.Stop();
            group->Leave(member);
            sim.ClearFaults();
        }
    }
    link.SetReplyTimeout(kReplyPatienceMs);
}

}  // namespace
