/*
 * Turns register blocks into stored samples and drives that at a steady pace. On each tick the
 * sampler's worker runs the read plan and returns an outcome whose action, run on the
 * user-interface thread, either adds the block to the recorder or reports the failure. Start
 * resets the recorder and the time origin before the poller runs again.
 */
#include "shared/trend/trend_recorder.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "shared/base/ui_services.h"

TrendRecorder::TrendRecorder(std::span<const TrendItem> items, int spanMs)
    : m_items(items), m_spanMs(120000) {
    SetSpanMs(spanMs);
}

void TrendRecorder::SetSpanMs(int spanMs) {
    m_spanMs = std::clamp(spanMs, kMinTrendSpanMs, kMaxTrendSpanMs);
}

void TrendRecorder::StartRecording(int64_t clockMsOfDay) {
    m_store.Clear();
    m_store.SetStartClockMs(clockMsOfDay);
    m_latest = {};
    // Makes the next AddSample restart the minima; m_extremes itself is not cleared, so the maxima
    // carry on.
    m_firstSample = true;
}

void TrendRecorder::AddSample(const TrendBlock& block, double seconds) {
    TrendSample sample;
    sample.time = seconds;
    for (size_t k = 0; k < kTrendCurves; ++k) {
        // Looked up by text for every sample, so a changed curve item takes effect with the next
        // one. A text that matches nothing still records 0.0 with an empty text.
        const TrendReading reading = ReadTrendItem(FindTrendItem(m_items, m_curves[k].item), block);
        if (reading.counts) m_extremes[k].Track(reading.value, m_firstSample);
        m_latest[k] = reading.value;
        sample.value[k] = reading.value;
        sample.point[k] = m_curves[k].PointOf(reading.value);
        sample.text[k] = reading.text;
    }
    m_firstSample = false;
    // With the default span of 120000 ms the window is 480 seconds.
    m_store.Append(std::move(sample), WindowSeconds());
}

void TrendRecorder::TakeRecording(TrendRecording&& recording) {
    m_curves = std::move(recording.curves);
    m_store = std::move(recording.store);
    // Samples added after this continue the existing minima; the span, extremes and latest values
    // are not replaced.
    m_firstSample = false;
}

TrendClocks TrendClocks::System() {
    TrendClocks clocks;
    clocks.seconds = [] {
        // The steady clock's origin is arbitrary, so only differences between two readings mean
        // anything.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    clocks.clockMsOfDay = [] {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        // 13:05:02.250 gives 47102 seconds, then 47102250 ms.
        return (int64_t{local.tm_hour} * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + ms;
    };
    return clocks;
}

TrendSampler::TrendSampler(TrendRecorder& recorder, TrendReadPlan plan, TrendClocks clocks,
                           std::chrono::milliseconds period)
    : m_recorder(recorder), m_plan(std::move(plan)), m_clocks(std::move(clocks)), m_poller(period) {
    // The tick captures this sampler's address and holds the recorder by reference, so neither may
    // move or end while ticks can run.
    m_poller.AddTick([this] {
        // The worker reads; the recorder is touched on the user-interface
        // thread only.
        TrendReadResult read = m_plan();
        // Taken after the read, so the time spent on the exchange is included in the sample's
        // time.
        const double seconds = m_clocks.seconds() - m_startSeconds;
        if (!read.ok) {
            return PollOutcome{false, [this, message = std::move(read.message)] {
                                   if (m_failed) {
                                       m_failed(message);
                                   } else {
                                       Ui().ShowMessage(message, MessageKind::Warning);
                                   }
                               }};
        }
        return PollOutcome{true, [this, block = std::move(read.block), seconds] {
                               m_recorder.AddSample(block, seconds);
                               if (m_changed) m_changed();
                           }};
    });
}

void TrendSampler::Start() {
    m_poller.Stop();
    // Set while the poller is stopped, since the tick subtracts it.
    m_startSeconds = m_clocks.seconds();
    m_recorder.StartRecording(m_clocks.clockMsOfDay());
    m_poller.Start();
}
