// The poller's commands: one under way at a time, a stop that goes next and
// clears the command that waited, a command dropped by the end of a run told
// to its owner, a stop asked inside a wait on the line that does not wait
// for a worker waiting for that line, and a start or a stop asked inside
// another one's wait for a worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "portwire/line_wait.h"
#include "shared/monitor/monitor_poller.h"
#include "support/queued_ui.h"

using namespace std::chrono_literals;

namespace {

// Holds a job until opened; tells whether a job waits at it.
class Gate {
public:
    void Pass() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_waiting = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        m_waiting = false;
    }
    void Open() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool WaitForJob() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 20s, [this] { return m_waiting; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_waiting = false;
};

class MonitorPollerCommands : public ::testing::Test {
protected:
    void SetUp() override {
        InstallUiServices(&ui);
        // The first tick waits at `tickGate`; every tick is logged.
        poller.AddTick([this] {
            if (Log("tick") == 0) tickGate.Pass();
            return PollOutcome{true, [this] { ++ticksShown; }};
        });
    }
    void TearDown() override {
        tickGate.Open();
        commandGate.Open();
        poller.Stop();
        SetLineWaitHook({});
        InstallUiServices(nullptr);
    }

    // Logs what ran on the worker; the number of ticks before it.
    int Log(const std::string& what) {
        const std::lock_guard<std::mutex> lock(mutex);
        int ticks = 0;
        for (const std::string& ran : log) ticks += ran == "tick";
        log.push_back(what);
        return ticks;
    }
    std::vector<std::string> Ran() {
        const std::lock_guard<std::mutex> lock(mutex);
        return log;
    }
    // A command logged as `name`, shown as `name` once its result is handed over.
    PollJob Command(const std::string& name, Gate* gate = nullptr) {
        return [this, name, gate] {
            Log(name);
            if (gate) gate->Pass();
            return PollOutcome{true, [this, name] { shown.push_back(name); }};
        };
    }
    bool Shown(const std::string& name) {
        return ui.PumpUntil([&] { return std::find(shown.begin(), shown.end(), name) != shown.end(); }, 20s);
    }

    QueuedUi ui;
    MonitorPoller poller{2ms};
    Gate tickGate;
    Gate commandGate;
    std::mutex mutex;
    std::vector<std::string> log;
    std::vector<std::string> shown;
    int ticksShown = 0;
};

// RUN waits behind a tick; more presses come: a second RUN adds nothing, STOP
// takes RUN's place and goes before the next tick, a second STOP adds nothing.
TEST_F(MonitorPollerCommands, AStopTakesThePlaceOfTheCommandThatWaitedAndGoesBeforeAnyTick) {
    poller.Start();
    ASSERT_TRUE(tickGate.WaitForJob());
    EXPECT_TRUE(poller.Post(Command("run")));
    EXPECT_FALSE(poller.Post(Command("run again"))) << "a press while RUN waits";
    EXPECT_TRUE(poller.Post(Command("stop"), CommandKind::Stop));
    EXPECT_FALSE(poller.Post(Command("stop again"), CommandKind::Stop)) << "a second STOP while STOP waits";
    EXPECT_FALSE(poller.Post(Command("run late"))) << "a press while STOP waits";
    tickGate.Open();
    ASSERT_TRUE(Shown("stop"));
    ASSERT_TRUE(ui.PumpUntil([&] { return ticksShown >= 2; }, 20s));
    const std::vector<std::string> ran = Ran();
    ASSERT_GE(ran.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{"tick", "stop", "tick"}),
              std::vector<std::string>(ran.begin(), ran.begin() + 3));
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "run"), 0) << "the RUN that waited went out";
    EXPECT_TRUE(poller.Post(Command("run after"))) << "nothing under way once STOP is shown";
    EXPECT_TRUE(Shown("run after"));
}

// What is posted while a command runs: each case starts that command, posts
// the others in order while it waits at its gate, then lets it go.
TEST_F(MonitorPollerCommands, WhileACommandRunsOnlyAFirstStopIsTaken) {
    struct Case {
        const char* what;
        CommandKind running;
        std::vector<std::pair<CommandKind, bool>> posted;  // kind, taken
        std::vector<std::string> ran;                      // commands after the running one
    } cases[] = {
        {"run runs",
         CommandKind::Ordinary,
         {{CommandKind::Ordinary, false},
          {CommandKind::Stop, true},
          {CommandKind::Stop, false},
          {CommandKind::Ordinary, false}},
         {"posted 2"}},
        {"stop runs", CommandKind::Stop, {{CommandKind::Stop, false}, {CommandKind::Ordinary, false}}, {}},
    };
    poller.Start();
    tickGate.Open();
    ASSERT_TRUE(ui.PumpUntil([&] { return ticksShown >= 1; }, 20s));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gate gate;
        ASSERT_TRUE(poller.Post(Command("running", &gate), c.running));
        ASSERT_TRUE(gate.WaitForJob());
        {
            const std::lock_guard<std::mutex> lock(mutex);
            log.clear();
        }
        shown.clear();
        int n = 0;
        for (const auto& [kind, taken] : c.posted) {
            ++n;
            EXPECT_EQ(taken, poller.Post(Command("posted " + std::to_string(n)), kind)) << "post " << n;
        }
        gate.Open();
        const std::string last = c.ran.empty() ? "running" : c.ran.back();
        ASSERT_TRUE(Shown(last));
        std::vector<std::string> commands;
        for (const std::string& ran : Ran()) {
            if (ran != "tick") commands.push_back(ran);
        }
        EXPECT_EQ(c.ran, commands);
        if (!c.ran.empty()) {
            EXPECT_EQ(Ran().front(), c.ran.front()) << "no tick before the STOP";
        }
        ui.PumpFor(10ms);
    }
}

// The end of a run with a command posted: one that had not started is told
// dropped; one that was running went out and is not.
TEST_F(MonitorPollerCommands, TheEndOfARunTellsACommandThatDidNotGoOut) {
    struct Case {
        const char* what;
        bool running;
        int told;
    } cases[] = {{"waiting behind a tick", false, 1}, {"running", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonitorPoller own{2ms};
        Gate tick;
        Gate command;
        std::atomic<bool> ran{false};
        int told = 0;
        own.SetDroppedHandler([&] { ++told; });
        own.AddTick([&] {
            if (!c.running) tick.Pass();
            return PollOutcome{};
        });
        own.Start();
        if (!c.running) {
            ASSERT_TRUE(tick.WaitForJob());
        }
        own.Post([&] {
            ran = true;
            command.Pass();
            return PollOutcome{};
        });
        if (c.running) {
            ASSERT_TRUE(command.WaitForJob());
        }
        // The stop waits for the worker as a window does, letting the jobs go
        // between its slices.
        SetLineWaitHook([&] {
            tick.Open();
            command.Open();
        });
        own.Stop();
        SetLineWaitHook({});
        EXPECT_EQ(c.running, ran.load());
        EXPECT_EQ(c.told, told);
    }
}

// A window's thread holds the line (in an exchange, inside whose wait its
// events run) while the worker's tick waits for that line; an event stops
// and starts the poller again, as a window group's failure does. The stop
// cannot wait for that worker: it returns, the tick ends once the line is
// free, its result is dropped, and only then does the new run tick. The
// tick gives up when the test's patience ends, so a stop that waits fails
// the test instead of hanging it.
TEST_F(MonitorPollerCommands, AStopInsideAWaitOnTheLineDoesNotWaitForTheWorker) {
    MonitorPoller own{2ms};
    std::mutex line;
    std::atomic<bool> waitingForLine{false};
    std::atomic<bool> giveUp{false};
    std::atomic<int> ticks{0};
    std::atomic<int> active{0};
    std::atomic<bool> overlapped{false};
    std::vector<int> shownTicks;
    own.AddTick([&] {
        const int tick = ++ticks;
        if (active.fetch_add(1) > 0) overlapped = true;
        waitingForLine = true;
        bool got = false;
        while (!giveUp && !(got = line.try_lock())) std::this_thread::sleep_for(1ms);
        if (got) line.unlock();
        active.fetch_sub(1);
        return PollOutcome{true, [&shownTicks, tick] { shownTicks.push_back(tick); }};
    });

    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::thread patience([&] {
        std::unique_lock<std::mutex> lock(doneMutex);
        if (!doneChanged.wait_for(lock, 20s, [&] { return done; })) giveUp = true;
    });

    line.lock();
    own.Start();
    bool restarted = false;
    SetLineWaitHook([&] {
        if (restarted || !waitingForLine) return;
        own.Stop();
        own.Start();
        restarted = true;
    });
    while (!restarted) SleepOnLine(5ms);
    SetLineWaitHook({});
    EXPECT_FALSE(giveUp.load()) << "the stop waited for the worker that waits for the line";
    EXPECT_EQ(ticks.load(), 1) << "the new run ticked while the old one was in its tick";
    line.unlock();
    EXPECT_TRUE(ui.PumpUntil([&] { return !shownTicks.empty(); }, 20s));
    own.Stop();
    {
        const std::lock_guard<std::mutex> lock(doneMutex);
        done = true;
    }
    doneChanged.notify_all();
    patience.join();
    ASSERT_FALSE(shownTicks.empty());
    EXPECT_GE(shownTicks.front(), 2) << "the stopped run's tick was shown";
    EXPECT_FALSE(overlapped.load()) << "two runs ticked at once";
}

// What a Start's or a Stop's wait for a worker dispatches (an owner's timer,
// say) starts or stops the poller again: the outer one's word holds, and the
// poller goes on as one afterwards, its runs ticking and stopping.
TEST_F(MonitorPollerCommands, AStartOrStopInsideAnotherOnesWaitLeavesThePollerWhole) {
    const struct {
        const char* what;
        bool starting;  // the outer one starts, after a stop whose join was put off
        bool startInside;
        bool runsAfter;
    } cases[] = {
        {"a start inside a stop's wait", false, true, false},
        {"a start inside a start's wait for an earlier worker", true, true, true},
        {"a stop inside a start's wait for an earlier worker", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MonitorPoller own{2ms};
        Gate gate;
        std::atomic<int> ticks{0};
        own.AddTick([&] {
            ++ticks;
            gate.Pass();
            return PollOutcome{};
        });
        own.Start();
        ASSERT_TRUE(gate.WaitForJob());
        if (c.starting) {
            // Stopped inside a wait on the line: the join of the worker in
            // its tick is put off until the next start.
            SetLineWaitHook([&] { own.Stop(); });
            RunLineWaitHook();
            ASSERT_FALSE(own.IsRunning());
        }
        bool acted = false;
        SetLineWaitHook([&] {
            gate.Open();
            if (std::exchange(acted, true)) return;
            if (c.startInside) {
                own.Start();
            } else {
                own.Stop();
            }
        });
        if (c.starting) {
            own.Start();
        } else {
            own.Stop();
        }
        SetLineWaitHook({});
        ASSERT_TRUE(acted) << "the worker was not waited for";
        EXPECT_EQ(own.IsRunning(), c.runsAfter);
        if (!own.IsRunning()) own.Start();
        const int before = ticks.load();
        EXPECT_TRUE(ui.PumpUntil([&] { return ticks.load() > before + 1; }, 20s)) << "no run ticks";
        own.Stop();
        EXPECT_FALSE(own.IsRunning());
    }
}

}  // namespace
