// User-interface services for tests whose RunOnUiThread queues the work for
// the test's thread, as the wx services queue it for the event loop; the test
// runs it with PumpUntil or PumpFor.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "shared/base/ui_services.h"

class QueuedUi : public HeadlessUiServices {
public:
    void RunOnUiThread(std::function<void()> work) override {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_work.push_back(std::move(work));
        }
        m_queued.notify_all();
    }

    // Runs queued work on the calling thread until `done` holds or the time is
    // up. `done` is looked at after each piece of work and every few
    // milliseconds besides: another thread (a worker, the simulated drive) may
    // make it hold without queuing anything.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= end) return done();
            RunOne(std::min(end, now + kLookAgain));
        }
        return true;
    }

    // Runs queued work on the calling thread for a while.
    void PumpFor(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (RunOne(end)) {
        }
    }

    // Waits, without running it, until some work is queued.
    bool WaitForWork(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_queued.wait_for(lock, timeout, [this] { return !m_work.empty(); });
    }

    size_t Queued() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_work.size();
    }

private:
    static constexpr std::chrono::milliseconds kLookAgain{5};

    bool RunOne(std::chrono::steady_clock::time_point end) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_queued.wait_until(lock, end, [this] { return !m_work.empty(); })) return false;
        std::function<void()> work = std::move(m_work.front());
        m_work.pop_front();
        lock.unlock();
        work();
        return true;
    }

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<std::function<void()>> m_work;
};
