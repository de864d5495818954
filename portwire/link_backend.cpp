#include "portwire/link_backend.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "portwire/line_wait.h"

int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

namespace {

// How long before the end of the frame gap the waiting thread wakes to watch
// the clock: about what a wake-up takes, so that the gap ends on time and
// little time is spent watching.
constexpr int64_t kFrameGapSpinNs = 50'000;

// Milliseconds left until the deadline, rounded up so that poll never returns
// early and spins; 0 when it has passed.
int MsUntil(int64_t deadlineNs) {
    const int64_t left = deadlineNs - MonotonicNs();
    if (left <= 0) return 0;
    return static_cast<int>((left + 999'999) / 1'000'000);
}

// Waits for the event on fd until the deadline in one piece: 1 ready, 0 timed
// out, -1 error.
int WaitForSlice(int fd, short events, int64_t deadlineNs) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int64_t left = std::max<int64_t>(0, deadlineNs - MonotonicNs());
        const timespec wait{static_cast<time_t>(left / 1'000'000'000),
                            static_cast<long>(left % 1'000'000'000)};
        const int rc = ppoll(&p, 1, &wait, nullptr);
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) return rc;
        if (p.revents & (events | POLLHUP | POLLERR)) return 1;
        return -1;
    }
}

// Waits for the event on fd until the deadline: 1 ready, 0 timed out, -1 error.
// To the nanosecond: a quiet check of a few dozen microseconds must not cost
// a whole millisecond. A thread that keeps windows waits in slices.
int WaitFor(int fd, short events, int64_t deadlineNs) {
    for (;;) {
        const int64_t sliceEnd = LineWaitSliceEnd(deadlineNs);
        const int rc = WaitForSlice(fd, events, sliceEnd);
        if (rc != 0 || sliceEnd >= deadlineNs) return rc;
        RunLineWaitHook();
    }
}

}  // namespace

bool PeerClosed(int error) {
    return error == ECONNRESET || error == ECONNABORTED || error == EPIPE;
}

LinkBackend::~LinkBackend() {
    if (m_fd >= 0) close(m_fd);
}

bool LinkBackend::SendAll(const uint8_t* bytes, size_t length, int64_t deadlineNs) {
    size_t sent = 0;
    while (sent < length) {
        const ssize_t n = write(m_fd, bytes + sent, length - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int ready = WaitFor(m_fd, POLLOUT, deadlineNs);
            if (ready == 1) continue;
            // Output that does not drain in time leaves the port usable; a
            // descriptor that poll refuses does not.
            NoteFailure(ready == 0 ? ETIMEDOUT : EIO, ready < 0);
            return false;
        }
        NoteFailure(n < 0 ? errno : EIO, n < 0);
        return false;
    }
    NoteSent(length);
    return true;
}

LinkBackend::ReadOutcome LinkBackend::ReadSome(std::vector<uint8_t>& into, size_t maxBytes,
                                               int64_t deadlineNs) {
    for (;;) {
        const int ready = WaitFor(m_fd, POLLIN, deadlineNs);
        if (ready == 0) return ReadOutcome::TimedOut;
        uint8_t chunk[256];
        const size_t want = maxBytes < sizeof chunk ? maxBytes : sizeof chunk;
        const ssize_t n = read(m_fd, chunk, want);
        if (n > 0) {
            into.insert(into.end(), chunk, chunk + n);
            m_lastReadNs = MonotonicNs();
            m_lastByteNs = std::max(m_lastByteNs, m_lastReadNs);
            return ReadOutcome::Data;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (MsUntil(deadlineNs) == 0) return ReadOutcome::TimedOut;
            continue;
        }
        const int error = n == 0 ? 0 : errno;
        NoteFailure(error, true);
        return n == 0 || PeerClosed(error) ? ReadOutcome::Closed : ReadOutcome::Failed;
    }
}

void LinkBackend::WaitForFrameGap() const {
    const int64_t gap = FrameGapNs();
    if (gap <= 0) return;
    const int64_t until = m_lastByteNs + gap;
    if (MonotonicNs() >= until) return;
    // The gap is a floor: a late wake-up costs every exchange its lateness.
    // The system lets a sleeping thread's timer fire up to its slack late
    // (50 us by default) to batch wake-ups, so the thread asks for none, sleeps
    // to a little before the end and checks the clock for the rest.
    static thread_local const bool noSlack = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)noSlack;
    const int64_t wakeAt = until - kFrameGapSpinNs;
    const timespec at{static_cast<time_t>(wakeAt / 1'000'000'000), static_cast<long>(wakeAt % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
    while (MonotonicNs() < until) {
    }
}

void LinkBackend::NoteSent(size_t length) {
    // write() returns once the bytes are queued; a serial line carries the
    // last of them a wire time later.
    m_lastByteNs = std::max(m_lastByteNs, MonotonicNs() + WireTimeNs(length));
}

void LinkBackend::NoteFailure(int error, bool broken) {
    m_error = error;
    if (broken) m_broken = true;
}
