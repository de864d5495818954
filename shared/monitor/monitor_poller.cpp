#include "shared/monitor/monitor_poller.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "portwire/line_wait.h"
#include "shared/base/ui_services.h"

// What the worker of one run shares with the poller and with the results on
// their way to the user-interface thread. The worker touches nothing else.
struct MonitorPoller::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<PollJob> commands;
    bool stop = false;
    // Results sent to the user-interface thread that have not run there yet.
    int pending = 0;

    std::vector<PollJob> ticks;
    std::chrono::milliseconds period{0};
    std::shared_ptr<std::atomic<bool>> hold;
    std::weak_ptr<MonitorPoller*> alive;
    int generation = 0;
    // Periods whose ticks have run or been skipped.
    std::atomic<uint64_t> periods{0};
    // The worker has left its loop.
    std::atomic<bool> finished{false};
};

MonitorPoller::MonitorPoller(std::chrono::milliseconds period)
    : m_period(period),
      m_hold(std::make_shared<std::atomic<bool>>(false)),
      m_alive(std::make_shared<MonitorPoller*>(this)) {}

MonitorPoller::~MonitorPoller() {
    // The owner is going: its windows get no events while the worker ends.
    EndRun(false);
    *m_alive = nullptr;
}

uint64_t MonitorPoller::PeriodsDone() const {
    return m_shared ? m_shared->periods.load() : 0;
}

void MonitorPoller::AddTick(PollJob job) {
    if (!m_running) m_ticks.push_back(std::move(job));
}

void MonitorPoller::SetHold(bool hold) {
    m_hold->store(hold);
}

bool MonitorPoller::IsHeld() const {
    return m_hold->load();
}

MonitorPoller::Clock::time_point MonitorPoller::NextTickStart(Clock::time_point started,
                                                              Clock::time_point ended,
                                                              std::chrono::milliseconds period) {
    const Clock::time_point due = started + period;
    return ended > due ? ended : due;
}

namespace {

// Sends one result to the user-interface thread; false when it ends the run.
bool Deliver(const std::shared_ptr<MonitorPoller::Shared>& shared, PollOutcome outcome,
             void (*handOver)(MonitorPoller&, int, PollOutcome)) {
    const bool ok = outcome.ok;
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        ++shared->pending;
    }
    Ui().RunOnUiThread([shared, handOver, outcome = std::move(outcome)]() mutable {
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            --shared->pending;
        }
        shared->wake.notify_all();
        const auto alive = shared->alive.lock();
        if (alive && *alive) handOver(**alive, shared->generation, std::move(outcome));
    });
    return ok;
}

// Waits for the next thing to do: a command (returned), the tick's time (an
// empty job), or the end of the run (false).
bool WaitForWork(MonitorPoller::Shared& shared, MonitorPoller::Clock::time_point next, PollJob& command) {
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
        if (shared.stop) return false;
        if (!shared.commands.empty()) {
            command = std::move(shared.commands.front());
            shared.commands.pop_front();
            return true;
        }
        if (shared.pending > 0) {
            shared.wake.wait(lock);
        } else if (MonitorPoller::Clock::now() >= next) {
            return true;
        } else {
            shared.wake.wait_until(lock, next);
        }
    }
}

}  // namespace

void MonitorPoller::Start() {
    if (m_running) return;
    JoinWorker();
    m_shared = std::make_shared<Shared>();
    m_shared->ticks = m_ticks;
    m_shared->period = m_period;
    m_shared->hold = m_hold;
    m_shared->alive = m_alive;
    m_shared->generation = ++m_generation;
    m_running = true;
    m_worker = std::thread([shared = m_shared] {
        struct Finished {
            MonitorPoller::Shared& shared;
            ~Finished() { shared.finished.store(true); }
        } finished{*shared};
        const auto handOver = [](MonitorPoller& poller, int generation, PollOutcome outcome) {
            poller.OnDelivered(generation, std::move(outcome));
        };
        Clock::time_point next = Clock::now();
        for (;;) {
            PollJob command;
            if (!WaitForWork(*shared, next, command)) return;
            if (command) {
                if (!Deliver(shared, command(), handOver)) return;
                continue;
            }
            const Clock::time_point started = Clock::now();
            if (!shared->hold->load()) {
                for (const PollJob& tick : shared->ticks) {
                    if (!Deliver(shared, tick(), handOver)) return;
                }
            }
            shared->periods.fetch_add(1);
            next = NextTickStart(started, Clock::now(), shared->period);
        }
    });
}

void MonitorPoller::Stop() {
    EndRun(true);
}

void MonitorPoller::EndRun(bool keepWindows) {
    if (m_shared) {
        {
            const std::lock_guard<std::mutex> lock(m_shared->mutex);
            m_shared->stop = true;
            m_shared->commands.clear();
        }
        m_shared->wake.notify_all();
    }
    // Nothing of this run is shown from now on, also while the window
    // thread waits for the worker below.
    if (m_running) ++m_generation;
    m_running = false;
    JoinWorker(keepWindows);
}

void MonitorPoller::Post(PollJob command) {
    if (!m_running) {
        PollOutcome outcome = command();
        if (outcome.show) outcome.show();
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->commands.push_back(std::move(command));
    }
    m_shared->wake.notify_all();
}

void MonitorPoller::OnDelivered(int generation, PollOutcome outcome) {
    if (!m_running || generation != m_generation) return;
    if (!outcome.ok) {
        // The worker has ended its loop after this job; the poller is stopped
        // before the message shows, so nothing of this run follows it.
        Stop();
    }
    if (outcome.show) outcome.show();
    if (!outcome.ok && m_stopped) m_stopped();
}

void MonitorPoller::JoinWorker(bool keepWindows) {
    if (!m_worker.joinable()) return;
    // User-interface services without a user-interface thread run the result
    // on the worker itself, which cannot join itself.
    if (m_worker.get_id() == std::this_thread::get_id()) {
        m_worker.detach();
    } else {
        // A worker in the middle of an exchange with a silent drive takes a
        // reply time-out to finish: the window thread goes on painting.
        // What it handles meanwhile may have joined the worker already.
        if (keepWindows) WaitOnLineUntil([shared = m_shared] { return shared->finished.load(); });
        if (m_worker.joinable()) m_worker.join();
    }
    m_shared.reset();
}
