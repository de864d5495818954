// The requests the simulated drive received, for tests to inspect and wait on.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "drivesim/drive_sim.h"

namespace drivesim::detail {

class RequestLog {
public:
    // Logs a request; returns its number, by which its reply is noted later.
    uint64_t Add(std::vector<uint8_t> bytes, LoggedRequest::Time received);
    // Notes when the reply's last byte went to the line (nothing when the
    // request was cleared from the log meanwhile).
    void NoteReply(uint64_t number, LoggedRequest::Time lastByte);
    std::vector<LoggedRequest> Snapshot() const;
    void Clear();
    bool WaitFor(size_t count, int timeoutMs) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<LoggedRequest> m_requests;
    uint64_t m_firstNumber = 0;  // number of m_requests[0]
};

}  // namespace drivesim::detail
