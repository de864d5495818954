/*
 * Produces register values that change from read to read. Each signal keeps its own read counter,
 * and Next turns that counter into a value by the signal's shape.
 */
#include "monitor_signals.h"

#include <cmath>
#include <numbers>

namespace drivesim::detail {

void MonitorSignals::Set(const MonitorSignal& signal) {
    const std::lock_guard lock(m_mutex);
    // Setting an address again replaces its signal and restarts the counter at 0.
    m_signals[signal.address] = Entry{signal, 0};
}

void MonitorSignals::Clear() {
    const std::lock_guard lock(m_mutex);
    m_signals.clear();
}

uint16_t MonitorSignals::Next(Entry& entry) {
    const MonitorSignal& s = entry.signal;
    const uint64_t n = entry.reads++;
    switch (s.shape) {
        case SignalShape::Ramp:
            // Start 100 and step 5 give 100, 105, 110.
            return static_cast<uint16_t>(s.start + n * s.step);
        case SignalShape::Sine: {
            const double phase =
                2.0 * std::numbers::pi * static_cast<double>(n) / (s.period > 0 ? s.period : 1);
            // Middle 100, amplitude 50 and period 4 give 100, 150, 100, 50; the result is clamped
            // to fit a register.
            const long v = std::lround(s.middle + s.amplitude * std::sin(phase));
            return static_cast<uint16_t>(v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v));
        }
        case SignalShape::Sequence:
            return s.values.empty() ? 0 : s.values[n % s.values.size()];
    }
    return 0;
}

}  // namespace drivesim::detail
