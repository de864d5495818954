// The monitoring poller: ticks on a worker, results on the test's thread (the
// user-interface thread here), commands between ticks, the hold, the stop at
// the first failure and nothing delivered from a stopped run.
#include "shared/monitor/monitor_poller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/queued_ui.h"

using namespace std::chrono_literals;

namespace {

class MonitorPollerTest : public ::testing::Test {
protected:
    void SetUp() override { InstallUiServices(&ui); }
    void TearDown() override {
        poller.Stop();
        InstallUiServices(nullptr);
    }

    // A tick that counts its runs and shows "<name><n>" on the user-interface
    // thread; the run numbered `failAt` fails.
    PollJob CountingTick(std::string name, std::atomic<int>& runs, int failAt = 0) {
        return [this, name, &runs, failAt] {
            const int n = ++runs;
            inJob.store(true);
            std::this_thread::yield();
            inJob.store(false);
            return PollOutcome{n != failAt, [this, name, n] { Show(name + std::to_string(n)); }};
        };
    }

    void Show(const std::string& text) {
        EXPECT_EQ(std::this_thread::get_id(), uiThread) << "shown off the user-interface thread";
        shown.push_back(text);
    }

    QueuedUi ui;
    MonitorPoller poller{5ms};
    std::thread::id uiThread = std::this_thread::get_id();
    std::vector<std::string> shown;
    std::atomic<bool> inJob{false};
};

TEST_F(MonitorPollerTest, TicksRunInOrderAndShowOnTheUserInterfaceThread) {
    std::atomic<int> a{0}, b{0};
    poller.AddTick(CountingTick("a", a));
    poller.AddTick(CountingTick("b", b));
    poller.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return shown.size() >= 6; }, 20s));
    poller.Stop();
    EXPECT_EQ((std::vector<std::string>{"a1", "b1", "a2", "b2", "a3", "b3"}),
              std::vector<std::string>(shown.begin(), shown.begin() + 6));
}

// Two panels on one poller: the first failure ends both, with one message,
// and the stopped handler runs after it.
TEST_F(MonitorPollerTest, FirstFailureStopsEveryTickWithOneMessage) {
    std::atomic<int> a{0}, b{0};
    int stoppedCalls = 0;
    poller.AddTick(CountingTick("a", a, 2));
    poller.AddTick(CountingTick("b", b));
    poller.SetStoppedHandler([&] {
        EXPECT_FALSE(poller.IsRunning());
        ++stoppedCalls;
    });
    poller.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return stoppedCalls > 0; }, 20s));
    ui.PumpFor(30ms);
    EXPECT_EQ((std::vector<std::string>{"a1", "b1", "a2"}), shown);
    EXPECT_EQ(1, stoppedCalls);
    EXPECT_EQ(2, a.load());
    EXPECT_EQ(1, b.load()) << "the panel after the failed one ran in the failed period";
}

TEST_F(MonitorPollerTest, StoppedRunShowsNothingMore) {
    std::atomic<int> a{0};
    poller.AddTick(CountingTick("a", a));
    poller.Start();
    ASSERT_TRUE(ui.WaitForWork(20s));
    poller.Stop();
    EXPECT_FALSE(inJob.load()) << "Stop returned while a job ran";
    ui.PumpFor(20ms);
    EXPECT_TRUE(shown.empty());
    // A new start delivers again.
    poller.Start();
    EXPECT_TRUE(ui.PumpUntil([&] { return !shown.empty(); }, 20s));
}

// A result that waits for the user-interface thread holds the next tick back,
// so a busy user interface never faces a pile of results.
TEST_F(MonitorPollerTest, NoTickWhileAResultWaits) {
    std::atomic<int> a{0};
    poller.AddTick(CountingTick("a", a));
    poller.Start();
    ASSERT_TRUE(ui.WaitForWork(20s));
    std::this_thread::sleep_for(50ms);  // ten periods without running the queue
    EXPECT_EQ(1, a.load());
    EXPECT_EQ(1u, ui.Queued());
    EXPECT_TRUE(ui.PumpUntil([&] { return a.load() >= 3; }, 20s));
}

TEST_F(MonitorPollerTest, CommandsRunBetweenTicksAndDuringAHold) {
    std::atomic<int> a{0};
    std::atomic<bool> overlapped{false};
    poller.AddTick(CountingTick("a", a));
    poller.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return !shown.empty(); }, 20s));
    poller.SetHold(true);
    // A command runs between ticks: once one has run, a tick that had begun
    // before the hold has ended.
    bool between = false;
    poller.Post([&] { return PollOutcome{true, [&] { between = true; }}; });
    ASSERT_TRUE(ui.PumpUntil([&] { return between; }, 20s));
    const int heldAt = a.load();
    int commandsShown = 0;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(poller.Post([&] {
            if (inJob.load()) overlapped = true;
            return PollOutcome{true, [&] { ++commandsShown; }};
        }));
        ASSERT_TRUE(ui.PumpUntil([&] { return commandsShown == i; }, 20s));
    }
    ui.PumpFor(30ms);
    EXPECT_EQ(heldAt, a.load()) << "a tick ran during the hold";
    poller.SetHold(false);
    EXPECT_TRUE(ui.PumpUntil([&] { return a.load() > heldAt; }, 20s));
    EXPECT_FALSE(overlapped.load());
}

TEST_F(MonitorPollerTest, CommandWithoutARunRunsAtOnce) {
    bool shownNow = false;
    std::thread::id ranOn;
    poller.Post([&] {
        ranOn = std::this_thread::get_id();
        return PollOutcome{true, [&] { shownNow = true; }};
    });
    EXPECT_TRUE(shownNow);
    EXPECT_EQ(uiThread, ranOn);
}

TEST_F(MonitorPollerTest, FailedCommandStopsThePoller) {
    std::atomic<int> a{0};
    bool stopped = false;
    poller.AddTick(CountingTick("a", a));
    poller.SetStoppedHandler([&] { stopped = true; });
    poller.Start();
    poller.Post([this] { return PollOutcome{false, [this] { Show("failed"); }}; });
    ASSERT_TRUE(ui.PumpUntil([&] { return stopped; }, 20s));
    EXPECT_EQ("failed", shown.back());
    EXPECT_FALSE(poller.IsRunning());
}

TEST(MonitorPollerSchedule, NextTickKeepsThePeriodAndNeverCatchesUp) {
    using Clock = MonitorPoller::Clock;
    const Clock::time_point t0{};
    struct Case {
        int endedMs;
        int nextMs;
    } cases[] = {{10, 100}, {100, 100}, {130, 130}, {450, 450}};
    for (const Case& c : cases) {
        EXPECT_EQ(t0 + std::chrono::milliseconds(c.nextMs),
                  MonitorPoller::NextTickStart(t0, t0 + std::chrono::milliseconds(c.endedMs), 100ms))
            << "tick ended at " << c.endedMs << " ms";
    }
}

}  // namespace
