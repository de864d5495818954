// The requests the simulated drive received, for tests to inspect and wait on.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "drivesim/drive_sim.h"

namespace drivesim::detail {

class RequestLog {
public:
    void Add(std::vector<uint8_t> bytes);
    std::vector<LoggedRequest> Snapshot() const;
    void Clear();
    bool WaitFor(size_t count, int timeoutMs) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<LoggedRequest> m_requests;
};

}  // namespace drivesim::detail
