// The R640 transfer against the simulated drive, over TCP loopback and over a
// pseudo terminal: read-all and write-all of a second-family project measured
// against their exchanges replayed alone, and the paced exchange against the
// plain one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "exchange_replay.h"
#include "r640/document/r640_doc.h"
#include "r640/link/read_all.h"
#include "r640_bench_link.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "support/loopback.h"

using namespace r640;

namespace {

using Clock = std::chrono::steady_clock;

struct Bench : R640BenchLink {
    explicit Bench(bool pty) : R640BenchLink(pty, 17826997, "M7-6300-E2P5") {
        session.SetFirmware(1.5f);
        session.SetReadTarget(&document->Groups());
        sim->SetRegister(0x0201, 1000);
    }
};

// The bench as the replay measures it.
struct Replayed {
    drivesim::DriveSim& sim;
    CTransportHolder& transport;
    bool linked;
};

void BM_R640ReadAll(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    Replayed replayed{*bench.sim, bench.transport, bench.linked};
    MeasureAgainstExchanges(state, replayed, bench.fields.m_strLastError, [&] {
        return ReadAllGroups(bench.transfer, bench.session, bench.document->Groups(), 1);
    });
}

void BM_R640WriteAll(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    Replayed replayed{*bench.sim, bench.transport, bench.linked};
    MeasureAgainstExchanges(state, replayed, bench.fields.m_strLastError, [&] {
        for (int group = 0; group < kGroupCount; ++group) {
            GroupValues values;
            const std::vector<ParamEntry>& entries =
                bench.document->Groups()[static_cast<size_t>(group)].m_entries;
            for (size_t i = 0; i < entries.size(); ++i) values[i] = entries[i].m_strSet;
            if (group == 0) values[6] = "1";  // 00-05 and 00-06 differ
            if (group == 2) {                 // 02-00 below the drive's 02-01, 02-01 above its 02-00
                values[0] = "1.0";
                values[1] = "50.0";
            }
            if (group == 10) values[1] = "1";  // 10-00 and 10-01 differ
            if (!bench.transfer.WriteGroup(group, values, 1)) return false;
        }
        return true;
    });
}

// One paced exchange against the plain one: the counters give both and the difference.
void BM_R640PacedExchange(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    uint8_t request[8];
    uint8_t reply[7];
    BuildReadRegistersFrame(1, 0x0D01, 1, request);
    Clock::duration paced{}, plain{};
    int64_t runs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const int pacedKind = bench.transport.SendPaced(request, 8, reply, 7);
        paced += Clock::now() - start;
        start = Clock::now();
        const int plainKind = bench.transport.CommandSend(request, 8, reply, 7);
        plain += Clock::now() - start;
        ++runs;
        if (pacedKind != 0 || plainKind != 0) {
            state.SkipWithError("the drive did not answer");
            break;
        }
    }
    if (runs == 0) return;
    const double pacedUs =
        std::chrono::duration<double, std::micro>(paced).count() / static_cast<double>(runs);
    const double plainUs =
        std::chrono::duration<double, std::micro>(plain).count() / static_cast<double>(runs);
    state.counters["paced_us"] = pacedUs;
    state.counters["plain_us"] = plainUs;
    state.counters["beyond_pause_us"] = pacedUs - plainUs - 10000.0;
}

// Argument 0: TCP loopback; 1: pseudo terminal.
BENCHMARK(BM_R640ReadAll)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_R640WriteAll)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_R640PacedExchange)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
