#include "portwire/line_wait.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>

#include "portwire/link_backend.h"

namespace {

thread_local std::function<void()> t_hook;
thread_local std::shared_ptr<LineWaitWake> t_wake;
thread_local bool t_inHook = false;
// When the hook last ended: the slices are counted from there, so that many
// short waits (replies that each come a little late) are cut too.
thread_local int64_t t_hookEndedNs = 0;

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

// Tries for the lock for the time given. GCC's ThreadSanitizer does not see a
// lock taken by a timed wait on the steady clock (pthread_mutex_clocklock),
// and then reports its unlock as that of a mutex nobody holds; its builds wait
// on the system clock, whose timed lock it sees.
bool TryLockFor(std::timed_mutex& mutex, std::chrono::nanoseconds time) {
    if constexpr (kThreadSanitizer) return mutex.try_lock_until(std::chrono::system_clock::now() + time);
    return mutex.try_lock_for(time);
}

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// Polls the descriptors until one is ready or the deadline has passed: the
// count ready, 0 at the deadline, -1 when poll refused them.
int PollUntil(std::vector<pollfd>& fds, int64_t deadlineNs) {
    for (;;) {
        const int64_t left = std::max<int64_t>(0, deadlineNs - MonotonicNs());
        const timespec wait{static_cast<time_t>(left / 1'000'000'000),
                            static_cast<long>(left % 1'000'000'000)};
        const int rc = ppoll(fds.data(), fds.size(), &wait, nullptr);
        if (rc < 0 && errno == EINTR) continue;
        return rc;
    }
}

// What a ready line descriptor tells: 1 ready for what was asked, hung up or
// in error (the read or write that follows tells which), -1 refused.
int LineReady(const pollfd& line, short events) {
    return (line.revents & (events | POLLHUP | POLLERR)) ? 1 : -1;
}

// Whether the hook may be brought forward by its events now.
bool WakeWatched() {
    return t_wake && t_hook && !t_inHook;
}

// Whether the hook has work now, by its wake (looked at once the gap since it
// last ran has passed).
bool WakeDueNow() {
    if (!WakeWatched() || MonotonicNs() < t_hookEndedNs + kLineWaitWakeGapNs) return false;
    std::vector<pollfd> fds;
    int64_t due = kNever;
    t_wake->Watch(fds, due);
    const bool now = due <= MonotonicNs() || (!fds.empty() && PollUntil(fds, 0) > 0);
    t_wake->Unwatch();
    return now;
}

}  // namespace

void SetLineWaitHook(std::function<void()> hook, std::shared_ptr<LineWaitWake> wake) {
    t_hook = std::move(hook);
    t_wake = t_hook ? std::move(wake) : nullptr;
}

bool HasLineWaitHook() {
    return static_cast<bool>(t_hook);
}

void RunLineWaitHook() {
    if (!t_hook || t_inHook) return;
    t_inHook = true;
    try {
        t_hook();
    } catch (...) {
        t_inHook = false;
        throw;
    }
    t_inHook = false;
    t_hookEndedNs = MonotonicNs();
}

bool InLineWait() {
    return t_inHook;
}

int64_t LineWaitSliceEnd(int64_t deadlineNs) {
    if (!t_hook || t_inHook) return deadlineNs;
    const int64_t sliceEnd = t_hookEndedNs + kLineWaitSliceNs;
    return sliceEnd < deadlineNs ? sliceEnd : deadlineNs;
}

int WaitOnLine(int fd, short events, int64_t deadlineNs) {
    std::vector<pollfd> fds;
    for (;;) {
        const int64_t sliceEnd = LineWaitSliceEnd(deadlineNs);
        fds.assign(1, pollfd{fd, events, 0});
        bool woken = false;
        const int64_t watchFrom = t_hookEndedNs + kLineWaitWakeGapNs;
        if (WakeWatched() && watchFrom < sliceEnd) {
            // The line alone until the gap since the hook last ran has passed.
            if (const int rc = PollUntil(fds, watchFrom); rc != 0)
                return rc < 0 ? -1 : LineReady(fds[0], events);
            int64_t due = kNever;
            t_wake->Watch(fds, due);
            const int rc = PollUntil(fds, std::min(sliceEnd, due));
            t_wake->Unwatch();
            if (rc < 0) return -1;
            if (fds[0].revents != 0) return LineReady(fds[0], events);
            woken = rc > 0 || due < sliceEnd;
        } else if (const int rc = PollUntil(fds, sliceEnd); rc != 0) {
            return rc < 0 ? -1 : LineReady(fds[0], events);
        }
        if (!woken && sliceEnd >= deadlineNs) return 0;
        RunLineWaitHook();
    }
}

void SleepOnLine(std::chrono::nanoseconds duration) {
    (void)WaitOnLine(-1, 0, MonotonicNs() + duration.count());
}

void WaitOnLineUntil(const std::function<bool()>& done) {
    if (!t_hook || t_inHook) return;
    // The flag is looked at every millisecond: a worker that has finished
    // costs the waiting thread at most that.
    while (!done()) SleepOnLine(std::chrono::milliseconds(1));
}

void LineMutex::lock() {
    const std::thread::id self = std::this_thread::get_id();
    if (m_owner.load() == self) {
        ++m_depth;
        return;
    }
    if (HasLineWaitHook()) {
        // Its events are looked at every few milliseconds while the lock is
        // held by another thread.
        constexpr std::chrono::nanoseconds kLook(kLineWaitWakeGapNs);
        while (!TryLockFor(m_mutex, kLook))
            if (MonotonicNs() >= LineWaitSliceEnd(kNever) || WakeDueNow()) RunLineWaitHook();
    } else {
        m_mutex.lock();
    }
    m_owner.store(self);
    m_depth = 1;
}

void LineMutex::unlock() {
    if (--m_depth > 0) return;
    m_owner.store(std::thread::id());
    m_mutex.unlock();
}
