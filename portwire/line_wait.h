// Waits on the line made by a thread that keeps windows. Such a thread
// installs a hook; every wait of the transport on that thread (a reply, a
// settle, a send that does not drain, a connect, the line's lock held by
// another thread) is cut into slices of at most kLineWaitSliceNs, and the
// hook runs between them, so that the windows are painted and answered while
// the line is silent or slow. A thread whose hook handles events also tells
// what they come by (LineWaitWake): a slice then ends as soon as one is
// there, so that the windows answer within a few milliseconds rather than at
// the end of the slice. Other threads wait in one piece.
//
// What the hook dispatches may call into the transport again on the same
// thread while an exchange waits in the middle: CSerial refuses such an
// exchange (see LineMutex), and ticks that exchange skip their turn while
// InLineWait() holds.
#pragma once

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The longest stretch a hooked thread waits on the line between two runs of
// its hook.
inline constexpr int64_t kLineWaitSliceNs = 40'000'000;

// The shortest time between two runs of the hook that events brought about:
// what keeps coming (a window repainted again and again) costs the thread at
// most one pass of its hook every so often.
inline constexpr int64_t kLineWaitWakeGapNs = 5'000'000;

// What a hook handles, told to the waits of its thread.
class LineWaitWake {
public:
    virtual ~LineWaitWake() = default;
    // Before a wait: appends the descriptors whose input the hook handles,
    // and lowers dueNs to the time by which it has work without input (a
    // timer; now or earlier for work ready now). Nothing when the hook could
    // do nothing now.
    virtual void Watch(std::vector<pollfd>& fds, int64_t& dueNs) = 0;
    // After the wait that Watch began.
    virtual void Unwatch() = 0;
};

// Installs the hook for the calling thread (an empty function removes it),
// and what tells the waits when it has work (none: at each slice's end).
void SetLineWaitHook(std::function<void()> hook, std::shared_ptr<LineWaitWake> wake = nullptr);
// Whether the calling thread has a hook.
bool HasLineWaitHook();
// Runs the calling thread's hook, if it has one and is not inside it already.
void RunLineWaitHook();
// Whether the calling thread is inside its hook: whatever runs now was
// dispatched while the thread waits on the line in the middle of something.
bool InLineWait();

// The end of the slice a wait that lasts until deadlineNs may take before the
// hook runs: a slice after the hook last ran (in the past after a time
// without waits), the deadline itself on a thread without a hook.
int64_t LineWaitSliceEnd(int64_t deadlineNs);
// Waits until fd is ready for `events` or the deadline (CLOCK_MONOTONIC
// nanoseconds) has passed, running the hook between slices and when it has
// work: 1 ready (or hung up or in error), 0 the deadline passed, -1 the
// descriptor refused. A negative fd waits for the deadline alone. To the
// nanosecond: a quiet check of a few dozen microseconds must not cost a whole
// millisecond.
int WaitOnLine(int fd, short events, int64_t deadlineNs);
// Sleeps for the time given, running the hook between slices.
void SleepOnLine(std::chrono::nanoseconds duration);
// On a thread with a hook, waits until `done` holds (a worker that may be in
// the middle of an exchange has finished), running the hook between slices;
// returns at once on other threads and inside the hook, whose caller then
// waits in one piece.
void WaitOnLineUntil(const std::function<bool()>& done);

// The lock of one link. A thread waiting for it while another holds it runs
// its hook between slices. It may be taken again by the thread that holds it
// (a hook of that thread asking for a value of the link); Reentered() tells
// such a nested hold, whose caller must then leave the link as it is.
class LineMutex {
public:
    void lock();
    void unlock();
    // Whether the calling thread holds the lock more than once.
    bool Reentered() const { return m_depth > 1 && m_owner.load() == std::this_thread::get_id(); }

private:
    std::timed_mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    int m_depth = 0;
};
