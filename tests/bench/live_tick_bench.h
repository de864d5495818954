// What the live windows' tick benchmarks of both programs share: running one
// poll tick per iteration over a link to the simulated drive, and the same
// reads sent bare.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// The reads a tick sends: first register and count (at most 14).
using LiveReads = std::vector<std::pair<uint16_t, uint16_t>>;

// A link has `ok`, `port` (a RegisterPort) and Error(); argument 1 of the
// benchmark runs it over a pseudo terminal, 0 over TCP.
template <class Link, class Tick>
void RunLinkTicks(benchmark::State& state, Tick tick) {
    Link link(state.range(0) == 1);
    if (!link.ok) {
        state.SkipWithError("no link to the simulated drive");
        return;
    }
    for (auto _ : state) {
        if (!tick(link)) {
            state.SkipWithError(link.Error().c_str());
            return;
        }
    }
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
