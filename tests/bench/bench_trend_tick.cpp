// One graph monitor tick (01-02 and the three monitor blocks, decoded) against
// the four bare reads it makes, over TCP on 127.0.0.1 and over a pty: the
// difference is what a tick spends beyond its exchanges.
#include <benchmark/benchmark.h>

#include "drivesim/drive_sim.h"
#include "q730/monitor/graph_monitor_core.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "shared/trend/trend_recorder.h"
#include "support/loopback.h"

using namespace q730;

namespace {

struct Linked {
    drivesim::DriveSim sim;
    CTransportHolder transport;
    DriveState state;

    explicit Linked(bool pty) {
        std::string port = "TCPIP";
        if (pty) {
            port = sim.StartPty();
        } else {
            transport.m_remoteAddress = Loopback(sim.StartTcp());
        }
        transport.InitComm(port.c_str(), 115200, 8, 0, 1.0f, 2048, 2048);
        state.connected = true;
    }
};

void BareReads(benchmark::State& st) {
    Linked link(st.range(0) != 0);
    const std::pair<uint16_t, uint16_t> reads[] = {{0x0102, 1}, {0x2523, 5}, {0x0C13, 11}, {0x0C24, 6}};
    for (auto _ : st) {
        for (const auto& [reg, count] : reads) {
            uint8_t request[8];
            uint8_t reply[32];
            BuildReadRegistersFrame(1, reg, count, request);
            benchmark::DoNotOptimize(link.transport.CommandSend(request, 8, reply, 5u + 2u * count));
        }
    }
}

void TickWithDecoding(benchmark::State& st) {
    Linked link(st.range(0) != 0);
    TrendRecorder recorder(Q730TrendItems());
    double t = 0;
    for (auto _ : st) {
        const TrendReadResult read = ReadQ730TrendBlock(link.transport, link.state, 1);
        recorder.AddSample(read.block, t += 0.1);
    }
}

BENCHMARK(BareReads)->Arg(0)->Arg(1)->ArgName("pty")->Unit(benchmark::kMicrosecond);
BENCHMARK(TickWithDecoding)->Arg(0)->Arg(1)->ArgName("pty")->Unit(benchmark::kMicrosecond);

}  // namespace
