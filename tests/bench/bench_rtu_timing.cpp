// A read-all's worth of exchanges on a serial line against the wire time: 170
// reads of 1 to 10 registers from one station, over a pseudo terminal to a
// simulated drive that sends its replies at the line's speed (19200 baud 8N1).
// Reported next to the total: the wire time of every request and reply frame,
// the RTU silence of 3.5 characters before each request, and the total as a
// multiple of the frames alone and of frames plus silences. The reference is
// computed here from the frame lengths, not taken from the transport.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReads = 170;
constexpr int kBitsPerCharacter = 10;  // 8N1

struct Read {
    uint16_t first;
    uint16_t count;
};

// Register blocks as a read-all walks the groups: a group's parameters in
// blocks of 1 to 10 registers.
std::vector<Read> ReadAllSequence() {
    std::vector<Read> reads;
    for (int i = 0; i < kReads; ++i) {
        const auto group = static_cast<uint16_t>(i / 8);
        const auto count = static_cast<uint16_t>(1 + (i * 7) % 10);
        reads.push_back({static_cast<uint16_t>(group << 8 | (i % 8) * 10), count});
    }
    return reads;
}

struct WireReference {
    double framesS = 0;  // every request and reply on the wire
    double gapsS = 0;    // the silence before each request
};

WireReference ReferenceOf(const std::vector<Read>& reads, uint32_t baud) {
    const double characterS = static_cast<double>(kBitsPerCharacter) / baud;
    const double gapS = baud > 19200 ? 1.75e-3 : 3.5 * characterS;
    WireReference reference;
    for (const Read& read : reads) {
        reference.framesS += (8 + 5 + 2 * read.count) * characterS;
        reference.gapsS += gapS;
    }
    return reference;
}

void BM_ReadAllSequenceAtLineSpeed(benchmark::State& state) {
    const auto baud = static_cast<uint32_t>(state.range(0));
    drivesim::DriveSim sim({.lineBaud = baud});
    CSerial link;
    const std::string path = sim.StartPty();
    if (!link.InitComm(path.c_str(), baud, 8, 0, 1.0f, 2048, 2048)) {
        state.SkipWithError("no pty link");
        return;
    }
    const std::vector<Read> reads = ReadAllSequence();
    uint8_t request[8];
    uint8_t reply[5 + 2 * 10];
    Clock::duration total{};
    int64_t passes = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const Read& read : reads) {
            BuildReadRegistersFrame(1, read.first, read.count, request);
            if (link.CommandSend(request, 8, reply, 5u + 2u * read.count) != ErrTypeReply) {
                state.SkipWithError("exchange failed");
                return;
            }
        }
        total += Clock::now() - start;
        ++passes;
        state.PauseTiming();
        sim.ClearLog();
        state.ResumeTiming();
    }
    const WireReference reference = ReferenceOf(reads, baud);
    const double totalS = std::chrono::duration<double>(total).count() / static_cast<double>(passes);
    state.counters["exchanges"] = kReads;
    state.counters["total_ms"] = 1e3 * totalS;
    state.counters["frames_ms"] = 1e3 * reference.framesS;
    state.counters["gaps_ms"] = 1e3 * reference.gapsS;
    state.counters["x_frames"] = totalS / reference.framesS;
    state.counters["x_frames_gaps"] = totalS / (reference.framesS + reference.gapsS);
}
BENCHMARK(BM_ReadAllSequenceAtLineSpeed)
    ->ArgName("baud")
    ->Arg(19200)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
