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
            const int ready = WaitOnLine(m_fd, POLLOUT, deadlineNs);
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
        const int ready = WaitOnLine(m_fd, POLLIN, deadlineNs);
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
