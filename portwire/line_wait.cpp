#include "portwire/line_wait.h"

#include <ctime>

#include "portwire/link_backend.h"

namespace {

thread_local std::function<void()> t_hook;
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

// Tries for the lock for one slice. GCC's ThreadSanitizer does not see a lock
// taken by a timed wait on the steady clock (pthread_mutex_clocklock), and
// then reports its unlock as that of a mutex nobody holds; its builds wait
// on the system clock, whose timed lock it sees.
bool TryLockForSlice(std::timed_mutex& mutex) {
    const std::chrono::nanoseconds slice(kLineWaitSliceNs);
    if constexpr (kThreadSanitizer) return mutex.try_lock_until(std::chrono::system_clock::now() + slice);
    return mutex.try_lock_for(slice);
}

}  // namespace

void SetLineWaitHook(std::function<void()> hook) {
    t_hook = std::move(hook);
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

void SleepOnLine(std::chrono::nanoseconds duration) {
    const int64_t deadlineNs = MonotonicNs() + duration.count();
    for (;;) {
        const int64_t until = LineWaitSliceEnd(deadlineNs);
        const timespec at{static_cast<time_t>(until / 1'000'000'000),
                          static_cast<long>(until % 1'000'000'000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        }
        if (until >= deadlineNs) return;
        RunLineWaitHook();
    }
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
        while (!TryLockForSlice(m_mutex)) RunLineWaitHook();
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
