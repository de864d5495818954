// A poller for the live monitoring windows: a worker thread runs the window's
// jobs once per period on the shared transport (whose mutex serialises the
// exchanges with every other user of the link), and brings each result back to
// the user-interface thread through Ui().RunOnUiThread. A job never touches a
// window: what it found travels in the result's `show` function, which runs on
// the user-interface thread.
//
// - No pile-up: a period that a slow tick overran starts the next tick at once,
//   without catching up the lost ones, and no tick starts while the previous
//   result still waits for the user-interface thread.
// - Commands (button presses) are queued and run between two ticks.
// - A hold skips ticks (queued commands still run).
// - The first failed job stops the poller: the jobs after it in that period do
//   not run, so several panels on one poller stop together with one message.
// - A stopped run delivers nothing more: results already queued for the
//   user-interface thread are dropped.
// - Stop() joins the worker; an owner stops its poller before the link closes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// What one job found.
struct PollOutcome {
    // False stops the poller after this job.
    bool ok = true;
    // Shows the result; runs on the user-interface thread, and only while the
    // run that produced it has not been stopped. May be empty.
    std::function<void()> show;
};

// A job runs on the worker thread (or on the calling thread: see Post).
using PollJob = std::function<PollOutcome()>;

class MonitorPoller {
public:
    using Clock = std::chrono::steady_clock;

    explicit MonitorPoller(std::chrono::milliseconds period);
    ~MonitorPoller();
    MonitorPoller(const MonitorPoller&) = delete;
    MonitorPoller& operator=(const MonitorPoller&) = delete;

    // Adds a job that runs once per period, after the ones added before it.
    // Only while the poller is stopped.
    void AddTick(PollJob job);
    // Called on the user-interface thread after a failed job stopped the
    // poller, once its `show` has run.
    void SetStoppedHandler(std::function<void()> stopped) { m_stopped = std::move(stopped); }

    // Starts the worker; the first tick runs at once. Nothing while running.
    void Start();
    // Ends the run: the worker finishes the job it is in, is joined, and no
    // result of this run is shown any more. Queued commands are dropped.
    void Stop();
    bool IsRunning() const { return m_running; }

    // While held, ticks are skipped; queued commands still run.
    void SetHold(bool hold);
    bool IsHeld() const;
    // The periods of the last run whose ticks have run, or been skipped by a
    // hold (0 before the first run): once it has grown, a tick had its turn.
    uint64_t PeriodsDone() const;

    // Queues a command for the worker, to run before the next tick. When the
    // poller does not run, the command runs at once on the calling thread and
    // its result is shown before Post returns.
    void Post(PollJob command);

    // When the tick after one that started at `started` starts, given that the
    // tick ended at `ended`: one period after the start, or at once when the
    // tick overran its period (the lost periods are not made up).
    static Clock::time_point NextTickStart(Clock::time_point started, Clock::time_point ended,
                                           std::chrono::milliseconds period);

    // What the worker of one run shares with the poller (internal).
    struct Shared;

private:
    void OnDelivered(int generation, PollOutcome outcome);
    // Stop's work; keepWindows: the window thread handles its windows' events
    // while it waits for a worker in the middle of an exchange.
    void EndRun(bool keepWindows);
    void JoinWorker(bool keepWindows = true);

    std::chrono::milliseconds m_period;
    std::vector<PollJob> m_ticks;
    std::function<void()> m_stopped;
    bool m_running = false;
    int m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_hold;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
    // Results queued for the user-interface thread check that the poller lives.
    std::shared_ptr<MonitorPoller*> m_alive;
};
