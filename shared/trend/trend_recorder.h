// A trend chart's recording: the curves' settings, the sample store, the
// extremes and the latest values, and the sampling step that turns one read
// register block into a sample. TrendSampler runs a program's read plan on a
// monitoring poller and hands each block to the recorder on the
// user-interface thread.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <span>
#include <string>

#include "shared/monitor/monitor_poller.h"
#include "shared/trend/trend_curves.h"
#include "shared/trend/trend_file.h"
#include "shared/trend/trend_items.h"
#include "shared/trend/trend_store.h"

// The widest time axis: 60 minutes, 900000 ms per column.
inline constexpr int kMaxTrendSpanMs = 900000;
inline constexpr int kMinTrendSpanMs = 1000;

class TrendRecorder {
public:
    explicit TrendRecorder(std::span<const TrendItem> items, int spanMs = 120000);

    TrendCurves& Curves() { return m_curves; }
    const TrendCurves& Curves() const { return m_curves; }
    const TrendStore& Store() const { return m_store; }
    const std::array<TrendExtremes, kTrendCurves>& Extremes() const { return m_extremes; }
    const std::array<double, kTrendCurves>& Latest() const { return m_latest; }

    // Milliseconds per chart column; the window is four columns.
    int SpanMs() const { return m_spanMs; }
    // Takes a span, kept within 1000 ms and the 60-minute axis.
    void SetSpanMs(int spanMs);
    double WindowSeconds() const { return 4.0 * m_spanMs / 1000.0; }

    // A new recording: the store emptied, the latest values zero, the next
    // sample restarts the minima; its time 0 is `clockMsOfDay`.
    void StartRecording(int64_t clockMsOfDay);
    // One sample from a block read `seconds` after the recording's start.
    void AddSample(const TrendBlock& block, double seconds);
    // Replaces curves and samples with a file's recording.
    void TakeRecording(TrendRecording&& recording);

private:
    std::span<const TrendItem> m_items;
    TrendCurves m_curves;
    TrendStore m_store;
    std::array<TrendExtremes, kTrendCurves> m_extremes{};
    std::array<double, kTrendCurves> m_latest{};
    int m_spanMs;
    bool m_firstSample = false;
};

// What a program's read plan gives for one tick: the block, or the text of
// the failure (the exchange's own message).
struct TrendReadResult {
    bool ok = false;
    TrendBlock block;
    std::string message;
};
// Reads one tick's registers; runs on the poller's worker.
using TrendReadPlan = std::function<TrendReadResult()>;

// The clocks a sampler reads: a steady one for sample spacing and the time of
// day (ms since midnight) for the texts.
struct TrendClocks {
    std::function<double()> seconds;
    std::function<int64_t()> clockMsOfDay;
    static TrendClocks System();
};

class TrendSampler {
public:
    static constexpr std::chrono::milliseconds kPeriod{100};

    // `changed` runs on the user-interface thread after each sample; a failed
    // tick shows its message once and the sampling stops (`stopped` runs).
    TrendSampler(TrendRecorder& recorder, TrendReadPlan plan, TrendClocks clocks = TrendClocks::System(),
                 std::chrono::milliseconds period = kPeriod);

    void SetChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    void SetStopped(std::function<void()> stopped) { m_poller.SetStoppedHandler(std::move(stopped)); }
    // Tells the failure of a tick instead of the message shown by default
    // (on the user-interface thread, before `stopped` runs).
    void SetFailed(std::function<void(const std::string& failure)> failed) { m_failed = std::move(failed); }

    // A new recording from now.
    void Start();
    void Stop() { m_poller.Stop(); }
    bool IsSampling() const { return m_poller.IsRunning(); }
    // While held, ticks do nothing.
    void SetHold(bool hold) { m_poller.SetHold(hold); }
    bool IsHeld() const { return m_poller.IsHeld(); }

private:
    TrendRecorder& m_recorder;
    TrendReadPlan m_plan;
    TrendClocks m_clocks;
    std::function<void()> m_changed;
    std::function<void(const std::string&)> m_failed;
    double m_startSeconds = 0.0;
    MonitorPoller m_poller;
};
