// What the read watch's closing request costs a read on a clean line, against
// the read's own exchanges, through a line paced at 19200 baud (the simulated
// drive sends each reply byte at the line's speed, the link keeps the frame
// gap): a Q730 read-all and the R640 group read of a Read. Taken from the
// drive's log: the read's exchanges run from its first request to the last
// reply before the closing request, the check from there to the closing
// reply's last byte. Also the time from the call to the message of a Q730
// read-all against a drive that does not answer, with the shipped time-out.
#include <benchmark/benchmark.h>

#include <chrono>

#include "paced_reads.h"
#include "smoke_runs.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the read once per iteration and splits its time, by the drive's log,
// into the read's exchanges and the closing request.
template <class Read>
void MeasureCheck(benchmark::State& state, drivesim::DriveSim& sim, bool linked, Read read) {
    if (!linked) {
        state.SkipWithError("no paced link");
        return;
    }
    double readS = 0, checkS = 0;
    size_t exchanges = 0;
    for (auto _ : state) {
        sim.ClearLog();
        if (!read()) {
            state.SkipWithError("the read failed");
            return;
        }
        state.PauseTiming();
        const auto log = sim.RequestLog();
        if (log.size() < 2 || !log.back().replyLastByte || !log[log.size() - 2].replyLastByte) {
            state.SkipWithError("the drive did not answer every request");
            return;
        }
        const Clock::time_point lastReply = *log[log.size() - 2].replyLastByte;
        readS += std::chrono::duration<double>(lastReply - log.front().received).count();
        checkS += std::chrono::duration<double>(*log.back().replyLastByte - lastReply).count();
        exchanges = log.size() - 1;
        state.ResumeTiming();
    }
    const auto reads = static_cast<double>(state.iterations());
    state.counters["exchanges"] = static_cast<double>(exchanges);
    state.counters["read_ms"] = 1e3 * readS / reads;
    state.counters["check_ms"] = 1e3 * checkS / reads;
    state.counters["check_pct"] = 100.0 * checkS / readS;
}

void BM_Q730ReadAllCheck(benchmark::State& state) {
    Q730Paced bench(false);
    MeasureCheck(state, bench.sim, bench.linked, [&] { return bench.Read(); });
}

void BM_R640GroupReadCheck(benchmark::State& state) {
    R640Paced bench;
    MeasureCheck(state, *bench.sim, bench.linked, [&] { return bench.Read(); });
}

// From the call to its message against a drive that does not answer, with
// the program's own reply time-out: the first read on a fresh link, and the
// reads after it, which first let the line settle from the failure before.
void BM_Q730ReadAllSilentDrive(benchmark::State& state) {
    Q730Paced bench(true);
    if (!bench.linked) {
        state.SkipWithError("no paced link");
        return;
    }
    double firstMs = 0, laterMs = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        const int before = bench.ui.messages;
        const Clock::time_point start = Clock::now();
        if (bench.Read() || bench.ui.messages != before + 1) {
            state.SkipWithError("the read did not end with one message");
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        (calls++ == 0 ? firstMs : laterMs) += ms;
    }
    state.counters["first_ms"] = firstMs;
    state.counters["later_ms"] = calls > 1 ? laterMs / static_cast<double>(calls - 1) : 0.0;
    state.counters["timeout_ms"] = bench.transport.ReplyTimeout();
}

BENCHMARK(BM_Q730ReadAllCheck)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(SmokeOr(3));
BENCHMARK(BM_R640GroupReadCheck)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(SmokeOr(5));
// The reads after the first settle the line first: a smoke run has one of them too.
BENCHMARK(BM_Q730ReadAllSilentDrive)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(SmokeOr(3, 2));

}  // namespace
