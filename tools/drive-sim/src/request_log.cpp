#include "request_log.h"

#include <chrono>

namespace drivesim::detail {

void RequestLog::Add(std::vector<uint8_t> bytes) {
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(LoggedRequest{std::move(bytes)});
    }
    m_changed.notify_all();
}

std::vector<LoggedRequest> RequestLog::Snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void RequestLog::Clear() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool RequestLog::WaitFor(size_t count, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_requests.size() >= count; });
}

}  // namespace drivesim::detail
