// One graph monitor tick (01-02 and the three monitor blocks, decoded and
// recorded) against the four bare reads it makes, over TCP on 127.0.0.1 and
// over a pty. Each iteration runs the tick and then its requests on their
// own, so that both meet the same load: beyond_pct is what a tick spends
// beyond its exchanges.
#include <benchmark/benchmark.h>

#include "drivesim/drive_sim.h"
#include "exchange_replay.h"
#include "q730/monitor/graph_monitor_core.h"
#include "r640/monitor/trend_items.h"
#include "shared/base/string_table.h"
#include "shared/link/transport_holder.h"
#include "shared/trend/trend_recorder.h"
#include "support/loopback.h"

using namespace q730;

namespace {

struct Linked {
    drivesim::DriveSim sim;
    CTransportHolder transport;
    DriveState state;
    bool linked = false;

    explicit Linked(bool pty) {
        std::string port = "TCPIP";
        if (pty) {
            port = sim.StartPty();
        } else {
            transport.m_remoteAddress = Loopback(sim.StartTcp());
        }
        linked = transport.InitComm(port.c_str(), 115200, 8, 0, 1.0f, 2048, 2048);
        state.connected = true;
    }
};

void TickAgainstExchanges(benchmark::State& st) {
    Linked link(st.range(0) != 0);
    TrendRecorder recorder(Q730TrendItems());
    for (size_t k = 0; k < kTrendCurves; ++k) recorder.Curves()[k].item = Q730TrendItems()[k + 1].text;
    ApplyCurveRanges(recorder.Curves());
    double t = 0;
    std::string message;
    MeasureAgainstExchanges(st, link, message, [&] {
        const TrendReadResult read = ReadQ730TrendBlock(link.transport, link.state, 1);
        message = read.message;
        if (read.ok) recorder.AddSample(read.block, t += 0.1);
        return read.ok;
    });
}

// The R640 tick: one paced read of eleven registers, decoded and recorded.
// The 10 ms pause before the request is the pacing the drive asks for, not
// work of the tick: the bench leaves it out of both sides.
void R640TickAgainstExchanges(benchmark::State& st) {
    LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-graph.txt");
    Linked link(st.range(0) != 0);
    link.transport.SetPacedPause(std::chrono::milliseconds(0));
    TrendRecorder recorder(r640::R640TrendItems(), r640::kTrendSpanMs);
    for (size_t k = 0; k < kTrendCurves; ++k) recorder.Curves()[k].item = r640::R640TrendItems()[k + 1].text;
    ApplyCurveRanges(recorder.Curves());
    double t = 0;
    std::string message;
    MeasureAgainstExchanges(st, link, message, [&] {
        const TrendReadResult read = r640::ReadR640TrendBlock(link.transport, 1);
        message = read.message;
        if (read.ok) recorder.AddSample(read.block, t += 0.1);
        return read.ok;
    });
}

BENCHMARK(R640TickAgainstExchanges)->Arg(0)->Arg(1)->ArgName("pty")->Unit(benchmark::kMicrosecond);
BENCHMARK(TickAgainstExchanges)->Arg(0)->Arg(1)->ArgName("pty")->Unit(benchmark::kMicrosecond);

}  // namespace
