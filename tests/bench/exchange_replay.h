// Measures an operation against the simulated drive together with the same
// requests replayed on their own: the share of its time beyond the exchanges
// it cannot do without is what the operation adds (encoding, decoding,
// checks, scratch copies). A bench has `sim`, `transport` and `linked`.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"

// The reply length a request of the log expects.
inline uint32_t ReplyLength(const std::vector<uint8_t>& request) {
    return request[1] == 0x03 ? 5u + 2u * request[5] : 8u;
}

// The processor time the calling thread has used: unlike the time on the
// clock, it does not grow while the thread waits for a reply or for a core
// that other programs of a busy machine hold.
inline std::chrono::nanoseconds ThreadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Runs `operation` per iteration, and the same requests sent on their own,
// one after the other, as the exchanges it cannot do without: the share of
// its time beyond them is what the operation adds (encoding, decoding,
// checks, the scratch copy). Besides the times on the clock, the processor
// time of the calling thread beyond that of the exchanges is given against
// the exchanges' time ("added_cpu_pct"): the same share, but one that the
// waits of a loaded machine do not blur.
template <class Bench, class Operation>
void MeasureAgainstExchanges(benchmark::State& state, Bench& bench, const std::string& lastError,
                             Operation operation) {
    bench.sim.ClearLog();
    if (!bench.linked || !operation()) {
        state.SkipWithError("the operation failed on the simulated drive");
        return;
    }
    std::vector<std::vector<uint8_t>> requests;
    for (const drivesim::LoggedRequest& logged : bench.sim.RequestLog()) requests.push_back(logged.bytes);
    bench.sim.ClearLog();
    if (requests.empty()) {
        state.SkipWithError("the operation sent nothing to the simulated drive");
        return;
    }
    std::vector<uint8_t> reply(256);
    std::chrono::steady_clock::duration whole{}, exchanges{};
    std::chrono::nanoseconds wholeCpu{}, exchangesCpu{};
    int64_t runs = 0;
    for (auto _ : state) {
        std::chrono::nanoseconds cpu = ThreadCpuTime();
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        const bool ok = operation();
        whole += std::chrono::steady_clock::now() - start;
        wholeCpu += ThreadCpuTime() - cpu;
        const size_t operationSeen = bench.sim.RequestLog().size();
        bench.sim.ClearLog();
        cpu = ThreadCpuTime();
        start = std::chrono::steady_clock::now();
        for (const std::vector<uint8_t>& request : requests)
            bench.transport.CommandSend(request.data(), static_cast<uint32_t>(request.size()), reply.data(),
                                        ReplyLength(request));
        exchanges += std::chrono::steady_clock::now() - start;
        exchangesCpu += ThreadCpuTime() - cpu;
        ++runs;
        if (!ok) {
            state.SkipWithError(lastError.c_str());
            break;
        }
        state.PauseTiming();
        // The drive saw the operation's exchanges, and the replay's at least
        // once: the link itself proves replayed reads before a replayed write
        // follows them, as it does for the operation.
        const size_t replaySeen = bench.sim.RequestLog().size();
        bench.sim.ClearLog();
        state.ResumeTiming();
        if (operationSeen != requests.size() || replaySeen < requests.size()) {
            state.SkipWithError("the drive did not see every exchange of the operation and of the replay");
            break;
        }
    }
    if (runs == 0) return;
    const double wholeUs =
        std::chrono::duration<double, std::micro>(whole).count() / static_cast<double>(runs);
    const double exchangesUs =
        std::chrono::duration<double, std::micro>(exchanges).count() / static_cast<double>(runs);
    state.counters["exchanges"] = static_cast<double>(requests.size());
    state.counters["operation_us"] = wholeUs;
    state.counters["exchanges_us"] = exchangesUs;
    state.counters["beyond_pct"] = 100.0 * (wholeUs - exchangesUs) / exchangesUs;
    const double addedCpuUs = std::chrono::duration<double, std::micro>(wholeCpu - exchangesCpu).count() /
                              static_cast<double>(runs);
    state.counters["added_cpu_us"] = addedCpuUs;
    state.counters["added_cpu_pct"] = 100.0 * addedCpuUs / exchangesUs;
}
