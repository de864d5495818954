// A read-all's and a write-all's worth of exchanges on a serial line against
// the line's own time: 170 reads of 1 to 10 registers, or 170 writes of one
// register, to one station over a pseudo terminal that plays the line: the
// simulated drive takes each request at the line's speed (8N1), answers after
// a turnaround of 5 ms and sends its reply byte by byte at that speed.
//
// Reported next to the total: the reference, which is the wire time of every
// request and reply frame, the turnarounds and RTU's silence of 3.5 characters
// before each request, computed here from the frame lengths and not taken from
// the transport; the total as a multiple of it; and how far the master's
// silences before its requests, as the drive saw them, exceed the required one
// (median and mean), beside how late the simulated drive itself sent its
// replies' last bytes (median). A silence shorter than required, or a pass in which
// the drive did not see every exchange, fails the benchmark. The smoke run
// runs at 19,200 baud alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/link_backend.h"
#include "portwire/serial.h"
#include "portwire/serial_link.h"
#include "shared/link/modbus_frames.h"
#include "smoke_runs.h"
#include "support/pty_pair.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kExchanges = 170;
constexpr int kBitsPerCharacter = 10;  // 8N1
constexpr auto kTurnaround = 5ms;

enum Sequence : int64_t { ReadAll, WriteAll };

struct Exchange {
    uint8_t request[8];
    uint32_t replyLength;
};

// Register blocks as a read-all walks the groups: a group's parameters in
// blocks of 1 to 10 registers; a write-all writes them one by one.
std::vector<Exchange> ExchangesOf(Sequence sequence) {
    std::vector<Exchange> exchanges(kExchanges);
    for (int i = 0; i < kExchanges; ++i) {
        const auto group = static_cast<uint16_t>(i / 8);
        const auto first = static_cast<uint16_t>(group << 8 | (i % 8) * 10);
        Exchange& exchange = exchanges[static_cast<size_t>(i)];
        if (sequence == ReadAll) {
            const auto count = static_cast<uint16_t>(1 + (i * 7) % 10);
            BuildReadRegistersFrame(1, first, count, exchange.request);
            exchange.replyLength = 5u + 2u * count;
        } else {
            BuildWriteRegisterFrame(1, first, static_cast<uint16_t>(i), exchange.request);
            exchange.replyLength = 8;
        }
    }
    return exchanges;
}

double ReferenceSeconds(const std::vector<Exchange>& exchanges, uint32_t baud) {
    const double characterS = static_cast<double>(kBitsPerCharacter) / baud;
    const double gapS = static_cast<double>(RtuFrameGapNs(baud, kBitsPerCharacter)) * 1e-9;
    double seconds = 0;
    for (const Exchange& exchange : exchanges) {
        seconds += (8 + exchange.replyLength) * characterS + gapS +
                   std::chrono::duration<double>(kTurnaround).count();
    }
    return seconds;
}

// What the drive saw of one pass: the silences before the requests, from the
// last byte of a reply to the next request, and how late each reply's last
// byte went out against a drive that keeps the line's time to the tick.
// Empty when the drive did not see every exchange answered.
struct PassSeen {
    std::vector<Clock::duration> silences;
    std::vector<Clock::duration> replyLate;
};

PassSeen SeenIn(const std::vector<drivesim::LoggedRequest>& log, const std::vector<Exchange>& exchanges,
                uint32_t baud) {
    PassSeen seen;
    if (log.size() != exchanges.size()) return seen;
    const auto character = std::chrono::nanoseconds(int64_t{kBitsPerCharacter} * 1'000'000'000 / baud);
    for (size_t i = 0; i < log.size(); ++i) {
        if (!log[i].replyLastByte) return {};
        const auto due = character * (8 + exchanges[i].replyLength) + kTurnaround;
        seen.replyLate.push_back(*log[i].replyLastByte - log[i].received - due);
        if (i > 0) seen.silences.push_back(log[i].received - *log[i - 1].replyLastByte);
    }
    return seen;
}

Clock::duration MedianOf(std::vector<Clock::duration>& values) {
    std::ranges::nth_element(values, values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2));
    return values[values.size() / 2];
}

// The mean, which the total carries: a few late wake-ups weigh on it while
// the median does not show them.
double MeanMsOf(const std::vector<Clock::duration>& values) {
    Clock::duration sum{};
    for (const Clock::duration value : values) sum += value;
    return 1e3 * std::chrono::duration<double>(sum).count() / static_cast<double>(values.size());
}

void BM_LineSequence(benchmark::State& state) {
    const auto baud = static_cast<uint32_t>(state.range(0));
    const auto sequence = static_cast<Sequence>(state.range(1));
    drivesim::DriveSim sim({.lineBaud = baud, .lineTurnaround = kTurnaround});
    CSerial link;
    link.SetLineTiming(LineTiming::Always);
    const std::string path = sim.StartPty();
    if (!link.InitComm(path.c_str(), baud, 8, 0, 1.0f, 2048, 2048)) {
        state.SkipWithError("no pty link");
        return;
    }
    const std::vector<Exchange> exchanges = ExchangesOf(sequence);
    const auto required = std::chrono::nanoseconds(RtuFrameGapNs(baud, kBitsPerCharacter));
    uint8_t reply[5 + 2 * 10];
    Clock::duration total{};
    std::vector<Clock::duration> excess;
    std::vector<Clock::duration> replyLate;
    int64_t passes = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const Exchange& exchange : exchanges) {
            if (link.CommandSend(exchange.request, 8, reply, exchange.replyLength) != ErrTypeReply) {
                state.SkipWithError("exchange failed");
                return;
            }
        }
        total += Clock::now() - start;
        ++passes;
        state.PauseTiming();
        const PassSeen seen = SeenIn(sim.RequestLog(), exchanges, baud);
        sim.ClearLog();
        state.ResumeTiming();
        if (seen.silences.empty()) {
            state.SkipWithError("the drive did not see every exchange answered");
            return;
        }
        if (std::ranges::any_of(seen.silences, [&](Clock::duration s) { return s < required; })) {
            state.SkipWithError("a request followed a reply within less than 3.5 characters");
            return;
        }
        for (const Clock::duration silence : seen.silences) excess.push_back(silence - required);
        replyLate.insert(replyLate.end(), seen.replyLate.begin(), seen.replyLate.end());
    }
    const double medianExcessS = std::chrono::duration<double>(MedianOf(excess)).count();
    const double referenceS = ReferenceSeconds(exchanges, baud);
    const double totalS = std::chrono::duration<double>(total).count() / static_cast<double>(passes);
    state.counters["exchanges"] = static_cast<double>(passes * kExchanges);
    state.counters["total_ms"] = 1e3 * totalS;
    state.counters["reference_ms"] = 1e3 * referenceS;
    state.counters["x_reference"] = totalS / referenceS;
    state.counters["gap_excess_median_ms"] = 1e3 * medianExcessS;
    state.counters["gap_excess_mean_ms"] = MeanMsOf(excess);
    // The simulated drive's own lateness, which the total carries but the
    // master does not cause.
    state.counters["drive_late_median_ms"] = 1e3 * std::chrono::duration<double>(MedianOf(replyLate)).count();
}
BENCHMARK(BM_LineSequence)
    ->ArgNames({"baud", "write"})
    ->ArgsProduct({SmokeOrFirst({19200, 9600}), {ReadAll, WriteAll}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The master's own part of the silence: how late it wakes after the frame gap
// has passed, against the clock it keeps the gap with. A wait that ends early
// fails the benchmark.
void BM_FrameGapWakeUp(benchmark::State& state) {
    PtyPair pty;
    std::string error;
    std::unique_ptr<LinkBackend> link(
        pty.Ok() ? OpenSerialLink(pty.Path(), 19200, 8, 0, 1.0f, LineTiming::Always, &error) : nullptr);
    if (!link) {
        state.SkipWithError("no pty link");
        return;
    }
    std::vector<int64_t> lateNs;
    const uint8_t byte = 0;
    uint8_t sink[64];
    for (auto _ : state) {
        state.PauseTiming();
        if (!link->SendAll(&byte, 1, MonotonicNs() + 1'000'000'000) || read(pty.Master(), sink, sizeof sink) < 0) {
            state.SkipWithError("the byte did not pass");
            return;
        }
        const int64_t due = link->LastByteNs() + link->FrameGapNs();
        state.ResumeTiming();
        link->WaitForFrameGap();
        lateNs.push_back(MonotonicNs() - due);
    }
    if (std::ranges::any_of(lateNs, [](int64_t late) { return late < 0; })) {
        state.SkipWithError("the wait ended before the gap had passed");
        return;
    }
    std::ranges::nth_element(lateNs, lateNs.begin() + static_cast<std::ptrdiff_t>(lateNs.size() / 2));
    state.counters["late_median_us"] = static_cast<double>(lateNs[lateNs.size() / 2]) / 1000.0;
}
BENCHMARK(BM_FrameGapWakeUp)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
