/*
 * Keeps received requests in order under running numbers, so that a reply can be matched to its
 * request later and a test can wait for requests to arrive.
 */
#include "request_log.h"

#include <chrono>

namespace drivesim::detail {

uint64_t RequestLog::Add(std::vector<uint8_t> bytes, LoggedRequest::Time received) {
    uint64_t number = 0;
    {
        std::lock_guard lock(m_mutex);
        // Numbers go on after Clear: with three requests logged and cleared, the next one is
        // number 3.
        number = m_firstNumber + m_requests.size();
        m_requests.push_back(LoggedRequest{std::move(bytes), received, std::nullopt});
    }
    // Notified after unlocking, so a woken waiter need not block on the mutex.
    m_changed.notify_all();
    return number;
}

void RequestLog::NoteReply(uint64_t number, LoggedRequest::Time lastByte) {
    std::lock_guard lock(m_mutex);
    // The first test keeps the unsigned subtraction from wrapping for a cleared request.
    if (number >= m_firstNumber && number - m_firstNumber < m_requests.size()) {
        m_requests[number - m_firstNumber].replyLastByte = lastByte;
    }
}

std::vector<LoggedRequest> RequestLog::Snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void RequestLog::Clear() {
    std::lock_guard lock(m_mutex);
    m_firstNumber += m_requests.size();
    m_requests.clear();
}

// Counts what is in the log now, not what Clear removed; returns false on a timeout.
bool RequestLog::WaitFor(size_t count, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_requests.size() >= count; });
}

}  // namespace drivesim::detail
