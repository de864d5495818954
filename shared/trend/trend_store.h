// The recording of a trend chart: per sample its time, and per curve the
// point on the plot, the value recorded and its text. The store keeps one
// window of samples: appending drops the samples older than the window.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

inline constexpr int kTrendCurves = 4;
// Chart units per plot height: 0 is the bottom edge, 1000 the top.
inline constexpr double kTrendPlotUnits = 1000.0;
inline constexpr int64_t kMsPerDay = 24LL * 3600 * 1000;

struct TrendSample {
    // Seconds since the recording's start on a clock that never falls back
    // (a sample after midnight lies after one before it).
    double time = 0.0;
    std::array<double, kTrendCurves> point{};
    std::array<double, kTrendCurves> value{};
    std::array<std::string, kTrendCurves> text;
};

class TrendStore {
public:
    void Clear();
    // Appends a sample (its time not before the newest one), then drops the
    // oldest samples while the store spans more than `windowSeconds`; the
    // newest sample always stays.
    void Append(TrendSample sample, double windowSeconds);
    // Drops the oldest samples while the store spans more than `windowSeconds`.
    void Trim(double windowSeconds);
    // Newest time minus oldest time; 0 for fewer than two samples.
    double Span() const;

    const std::deque<TrendSample>& Samples() const { return m_samples; }
    bool Empty() const { return m_samples.empty(); }

    // The time of day (ms since midnight) at time 0 of the recording; texts
    // of sample times count from it.
    int64_t StartClockMs() const { return m_startClockMs; }
    void SetStartClockMs(int64_t ms) { m_startClockMs = ms; }
    // The time of day of a sample time, ms since midnight (wrapped past midnight).
    int64_t ClockMsOf(double time) const;

private:
    std::deque<TrendSample> m_samples;
    int64_t m_startClockMs = 0;
};

// A curve's running extremes. The maximum starts at 0.0 and only grows, over
// every recording of the chart; the minimum restarts with the first sample
// of each recording.
struct TrendExtremes {
    double max = 0.0;
    double min = 0.0;
    void Track(double value, bool firstOfRecording);
};
