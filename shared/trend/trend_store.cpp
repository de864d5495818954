/*
 * Keeps samples in time order, so trimming from the front and measuring the span need only the two
 * end samples.
 */
#include "shared/trend/trend_store.h"

#include <cmath>
#include <utility>

void TrendStore::Clear() {
    m_samples.clear();
}

void TrendStore::Append(TrendSample sample, double windowSeconds) {
    m_samples.push_back(std::move(sample));
    Trim(windowSeconds);
}

void TrendStore::Trim(double windowSeconds) {
    while (m_samples.size() > 1 && m_samples.back().time - m_samples.front().time > windowSeconds) {
        m_samples.pop_front();
    }
}

double TrendStore::Span() const {
    return m_samples.size() < 2 ? 0.0 : m_samples.back().time - m_samples.front().time;
}

int64_t TrendStore::ClockMsOf(double time) const {
    const int64_t ms = m_startClockMs + static_cast<int64_t>(std::llround(time * 1000.0));
    // The second remainder also brings negative times into the day: -1000 ms becomes 86399000.
    return ((ms % kMsPerDay) + kMsPerDay) % kMsPerDay;
}

void TrendExtremes::Track(double value, bool firstOfRecording) {
    // Without this an earlier, lower minimum would survive.
    if (firstOfRecording) min = value;
    if (value > max) max = value;
    if (value < min) min = value;
}
