// What proving the reads before a write costs the write, through a line paced
// at 19200 baud (the simulated drive sends each reply byte at the line's
// speed, the link keeps the frame gap): a Q730 Write all and an R640 Write of
// a whole project on a clean line. The closing reads are found in the drive's
// log: a read of a station and first register read before with another
// register count. Each costs the time from the reply before it to its own
// reply's last byte; the share is given against the rest of the command.
// Each run of reads that a write follows is a point where reads decide a
// write: every one needs a closing read before the write, so their number
// times the mean closing read is the least the proof can cost this command
// (`least_pct`), whatever the link does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "paced_reads.h"
#include "q730/link/write_all.h"
#include "r640/shell/drive_commands.h"
#include "smoke_runs.h"

namespace {

using Clock = std::chrono::steady_clock;

// The R640 project of the paced read, with the texts its Write sends, and
// the shell's link that the Write goes through.
struct R640WritePaced : R640Paced {
    R640WritePaced() { MakeR640Writable(*document); }

    r640::ShellLink link{session, transfer, transport};
};

bool IsRead(const drivesim::LoggedRequest& request) {
    return request.bytes.size() == 8 && request.bytes[1] == 0x03;
}

bool IsWrite(const drivesim::LoggedRequest& request) {
    return request.bytes.size() >= 8 && (request.bytes[1] == 0x06 || request.bytes[1] == 0x10);
}

// A closing read: a read of a station and first register that a read since
// the last write (or closing read) made with another register count.
bool IsClosingRead(const std::vector<drivesim::LoggedRequest>& log, size_t at) {
    if (!IsRead(log[at])) return false;
    const std::vector<uint8_t>& b = log[at].bytes;
    for (size_t i = at; i-- > 0;) {
        if (IsWrite(log[i])) return false;
        const std::vector<uint8_t>& r = log[i].bytes;
        if (IsRead(log[i]) && r[0] == b[0] && r[2] == b[2] && r[3] == b[3] && (r[4] != b[4] || r[5] != b[5]))
            return true;
    }
    return false;
}

// Runs the write once per iteration and splits its time, by the drive's log,
// into the closing reads and the rest.
template <class Write>
void MeasureProof(benchmark::State& state, drivesim::DriveSim& sim, bool linked, Write write) {
    if (!linked) {
        state.SkipWithError("no paced link");
        return;
    }
    double restS = 0, proofS = 0;
    size_t exchanges = 0, closing = 0, writes = 0, deciding = 0;
    for (auto _ : state) {
        sim.ClearLog();
        const Clock::time_point start = Clock::now();
        if (!write()) {
            state.SkipWithError("the write failed");
            return;
        }
        const Clock::time_point end = Clock::now();
        state.PauseTiming();
        const auto log = sim.RequestLog();
        closing = writes = deciding = 0;
        double proof = 0;
        for (size_t i = 0; i < log.size(); ++i) {
            writes += IsWrite(log[i]) ? 1 : 0;
            deciding += i > 0 && IsWrite(log[i]) && IsRead(log[i - 1]) ? 1 : 0;
            if (!IsClosingRead(log, i)) continue;
            if (!log[i].replyLastByte || i == 0 || !log[i - 1].replyLastByte) {
                state.SkipWithError("the drive did not answer a closing read");
                return;
            }
            proof += std::chrono::duration<double>(*log[i].replyLastByte - *log[i - 1].replyLastByte).count();
            ++closing;
        }
        if (writes == 0) {
            state.SkipWithError("nothing was written");
            return;
        }
        proofS += proof;
        restS += std::chrono::duration<double>(end - start).count() - proof;
        exchanges = log.size();
        state.ResumeTiming();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["exchanges"] = static_cast<double>(exchanges);
    state.counters["writes"] = static_cast<double>(writes);
    state.counters["closing_reads"] = static_cast<double>(closing);
    state.counters["write_ms"] = 1e3 * restS / runs;
    state.counters["proof_ms"] = 1e3 * proofS / runs;
    state.counters["proof_pct"] = 100.0 * proofS / restS;
    state.counters["deciding_points"] = static_cast<double>(deciding);
    if (closing > 0) {
        state.counters["least_pct"] =
            100.0 * proofS / static_cast<double>(closing) * static_cast<double>(deciding) / restS;
    }
}

void BM_Q730WriteAllProof(benchmark::State& state) {
    Q730Paced bench(false);
    MeasureProof(state, bench.sim, bench.linked,
                 [&] { return q730::WriteToDrive(bench.session, bench.transfer, {.station = 1}); });
}

void BM_R640WriteProof(benchmark::State& state) {
    R640WritePaced bench;
    MeasureProof(state, *bench.sim, bench.linked,
                 [&] { return r640::WriteProject(bench.link, *bench.document, 1); });
}

BENCHMARK(BM_Q730WriteAllProof)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(SmokeOr(3));
BENCHMARK(BM_R640WriteProof)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(SmokeOr(3));

}  // namespace
