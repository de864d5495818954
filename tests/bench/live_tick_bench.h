// What the live windows' tick benchmarks of both programs share: the link to
// the simulated drive, running one poll tick per iteration over it, the same
// reads sent bare, and the registration of each window's pair of benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drivesim/drive_sim.h"
#include "shared/link/transport_holder.h"
#include "support/loopback.h"

// The reads a tick sends: first register and count (at most 14).
using LiveReads = std::vector<std::pair<uint16_t, uint16_t>>;

// A link has `ok`, `sim` (the simulated drive), `port` (a RegisterPort) and
// Error(); argument 1 of the benchmark runs it over a pseudo terminal, 0 over
// TCP. The drive must have seen requests in every tick, else the benchmark
// fails: a tick that sends nothing measures nothing.
template <class Link, class Tick>
void RunLinkTicks(benchmark::State& state, Tick tick) {
    Link link(state.range(0) == 1);
    if (!link.ok) {
        state.SkipWithError("no link to the simulated drive");
        return;
    }
    size_t exchanges = 0;
    for (auto _ : state) {
        if (!tick(link)) {
            state.SkipWithError(link.Error().c_str());
            return;
        }
        state.PauseTiming();
        const size_t seen = link.sim.RequestLog().size();
        link.sim.ClearLog();
        state.ResumeTiming();
        if (seen == 0) {
            state.SkipWithError("a tick sent nothing to the simulated drive");
            return;
        }
        exchanges += seen;
    }
    state.counters["exchanges_per_tick"] =
        static_cast<double>(exchanges) / static_cast<double>(state.iterations());
}

template <class Link>
void RunBareReads(benchmark::State& state, const LiveReads& reads) {
    RunLinkTicks<Link>(state, [&reads](Link& link) {
        std::array<uint16_t, 14> values{};
        for (const auto& [first, count] : reads) {
            if (!link.port.Read(1, first, std::span(values.data(), count)).Ok(0x03)) return false;
        }
        return true;
    });
}

// Opens `transport` on the simulated drive: over a pseudo terminal or over
// TCP on 127.0.0.1. False when the port did not open.
inline bool OpenSimLink(drivesim::DriveSim& sim, CTransportHolder& transport, bool pty) {
    std::string name = "TCPIP";
    if (pty) {
        name = sim.StartPty();
    } else {
        transport.m_remoteAddress = Loopback(sim.StartTcp());
    }
    return transport.InitComm(name.c_str(), 9600, 8, 0, 1.0f, 2048, 2048) != 0;
}

// One live window's tick and the reads it sends, benchmarked as
// BM_<window>Tick and BM_<window>Bare. Each run gets a fresh copy of the
// tick, so state a tick keeps starts over.
template <class Link>
struct LiveTickCase {
    const char* window;
    std::function<bool(Link&)> tick;
    LiveReads bare;
};

// Registers both benchmarks of each case, over TCP (argument 0) and a pseudo
// terminal (argument 1), in real time.
template <class Link>
bool RegisterLiveTicks(const std::vector<LiveTickCase<Link>>& cases) {
    for (const LiveTickCase<Link>& entry : cases) {
        const std::string window = entry.window;
        benchmark::RegisterBenchmark(("BM_" + window + "Tick").c_str(),
                                     [tick = entry.tick](benchmark::State& state) {
                                         std::function<bool(Link&)> fresh = tick;
                                         RunLinkTicks<Link>(state, fresh);
                                     })
            ->Arg(0)
            ->Arg(1)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            ("BM_" + window + "Bare").c_str(),
            [reads = entry.bare](benchmark::State& state) { RunBareReads<Link>(state, reads); })
            ->Arg(0)
            ->Arg(1)
            ->UseRealTime();
    }
    return true;
}
