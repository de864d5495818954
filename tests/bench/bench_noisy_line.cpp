// What one byte of noise right behind every reply costs a read, against the
// same read on a clean line: a Q730 read-all and the group read of an R640
// Read through a line paced at 19,200 and 9,600 baud. The noise byte (0x01)
// can begin a frame, so the link waits for the line to stall in it before
// the next request. Each run must succeed and the drive must have answered
// every request, the same number with noise as without. The smoke run reads
// at 19,200 baud alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "paced_reads.h"
#include "smoke_runs.h"

namespace {

constexpr uint8_t kNoise = 0x01;

// The drive's log once it has sent the last reply; nothing when a request
// went unanswered. The noise byte follows the reply's last byte: the drive
// notes the reply as sent just before that, and the link may have taken the
// reply a moment before.
std::optional<std::vector<drivesim::LoggedRequest>> AnsweredLog(const drivesim::DriveSim& sim) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        const auto log = sim.RequestLog();
        const bool answered = std::all_of(
            log.begin(), log.end(), [](const auto& request) { return request.replyLastByte.has_value(); });
        if (answered) return log;
        if (std::chrono::steady_clock::now() > giveUp) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs the read once per iteration; reports its time and its requests.
template <class Bench>
void MeasureRead(benchmark::State& state, Bench& bench, drivesim::DriveSim& sim) {
    if (!bench.linked) {
        state.SkipWithError("no paced link");
        return;
    }
    if (state.range(1) != 0) {
        sim.InjectFault({.kind = drivesim::FaultKind::TrailingBytes, .times = -1, .trailingBytes = {kNoise}});
    }
    size_t requests = 0;
    for (auto _ : state) {
        sim.ClearLog();
        if (!bench.Read()) {
            state.SkipWithError("the read failed");
            return;
        }
        state.PauseTiming();
        const auto log = AnsweredLog(sim);
        if (!log) {
            state.SkipWithError("the drive did not answer every request");
            return;
        }
        requests = log->size();
        state.ResumeTiming();
    }
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["baud"] = static_cast<double>(state.range(0));
}

void BM_Q730ReadAllNoisyLine(benchmark::State& state) {
    Q730Paced bench(false, static_cast<uint32_t>(state.range(0)));
    MeasureRead(state, bench, bench.sim);
}

void BM_R640ReadNoisyLine(benchmark::State& state) {
    R640Paced bench(static_cast<uint32_t>(state.range(0)));
    MeasureRead(state, bench, *bench.sim);
}

// Arguments: the line's baud rate, and 1 for a noise byte behind every reply.
void LinesAndNoise(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"baud", "noise"});
    for (const int64_t baud : SmokeOrFirst({19200, 9600})) {
        for (const int64_t noise : {0, 1}) bench->Args({baud, noise});
    }
}

BENCHMARK(BM_Q730ReadAllNoisyLine)
    ->Apply(LinesAndNoise)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(SmokeOr(2));
BENCHMARK(BM_R640ReadNoisyLine)
    ->Apply(LinesAndNoise)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(SmokeOr(3));

}  // namespace
