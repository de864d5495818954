// The sampler: a program's read plan on the poller, samples on the
// user-interface thread at the fake clock's times, one message and a stop at
// the first failure with the samples kept.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "shared/trend/trend_recorder.h"
#include "support/queued_ui.h"

using namespace std::chrono_literals;

namespace {

// Runs a sampler on a scripted reader and fake clocks: three reads succeed, the fourth fails, and
// the test pumps the queued user interface until the stop is reported. It then checks that the
// failure gave one message and left the recorder's three samples in place.
const std::vector<TrendItem> kAmpsItems = {{"amps", TrendItemKind::Word, 0, TrendScaleRule::Fixed, 1}};

TEST(TrendSampler, SamplesUntilTheFirstFailure) {
    QueuedUi ui;
    InstallUiServices(&ui);
    TrendRecorder recorder(kAmpsItems);
    recorder.Curves()[0].item = "amps";
    // Atomic because the reader runs off the test's thread, which looks at the count afterwards.
    std::atomic<int> ticks{0};
    std::atomic<double> fakeSeconds{1000.0};
    TrendClocks clocks{[&] { return fakeSeconds.load(); }, [] { return int64_t{3600000}; }};
    TrendSampler sampler(
        recorder,
        [&] {
            const int n = ++ticks;
            // The clock moves on before the result is returned, so the third sample falls at
            // 1000.3, 0.3 s after the start.
            fakeSeconds = fakeSeconds + 0.1;
            if (n == 4) return TrendReadResult{false, {}, "Communication time-out!"};
            return TrendReadResult{true, TrendBlock{{static_cast<uint16_t>(n * 10)}, 0}, ""};
        },
        clocks, 1ms);
    int changed = 0;
    bool stopped = false;
    sampler.SetChanged([&] { ++changed; });
    sampler.SetStopped([&] { stopped = true; });
    sampler.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return stopped; }, 20s));
    // At an interval of 1 ms, a read after the stop would raise ticks above 4 in this time.
    ui.PumpFor(20ms);
    EXPECT_FALSE(sampler.IsSampling());
    EXPECT_EQ(4, ticks.load());
    EXPECT_EQ(3, changed);
    EXPECT_EQ(std::vector<std::string>{"Communication time-out!"}, ui.messages);
    const auto& samples = recorder.Store().Samples();
    ASSERT_EQ(3u, samples.size());
    EXPECT_EQ("3.0", samples.back().text[0]);
    EXPECT_NEAR(0.3, samples.back().time, 1e-9);
    EXPECT_EQ(3600000, recorder.Store().StartClockMs());
    EXPECT_DOUBLE_EQ(3.0, recorder.Latest()[0]);
    InstallUiServices(nullptr);
}

}  // namespace
