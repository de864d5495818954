// One poll tick of each R640 live window (monitor control, status panel,
// terminal panel, keypad) against the simulated R640, beside the same
// requests sent bare through the paced port: the difference is what a tick
// adds to its exchanges. The paced pause is left out of both. Each runs over
// TCP on 127.0.0.1 (argument 0) and over a pseudo terminal (argument 1).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>

#include "drivesim/drive_sim.h"
#include "live_tick_bench.h"
#include "r640/monitor/control_core.h"
#include "r640/monitor/keypad_core.h"
#include "r640/monitor/live_port.h"
#include "r640/monitor/status_panels.h"
#include "shared/link/transport_holder.h"

using namespace r640;

namespace {

struct Link {
    drivesim::DriveSim sim{{.series = drivesim::DriveSeries::R640}};
    CTransportHolder transport;
    PacedRegisterPort port{transport};
    bool ok = false;

    explicit Link(bool pty) {
        sim.SetRegisters(0x000C, {6000, 0});
        transport.m_pacedSleep = [](std::chrono::milliseconds) {};
        std::string name = "TCPIP";
        if (pty) {
            name = sim.StartPty();
        } else {
            transport.m_remoteAddress.sin_family = AF_INET;
            transport.m_remoteAddress.sin_port = htons(sim.StartTcp());
            transport.m_remoteAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        }
        ok = transport.InitComm(name.c_str(), 9600, 8, 0, 1.0f, 2048, 2048) != 0;
    }
    ~Link() { transport.Close(); }
    std::string Error() const { return "a tick failed"; }
};

template <class Tick>
void RunTicks(benchmark::State& state, Tick tick) {
    RunLinkTicks<Link>(state, tick);
}

void Bare(benchmark::State& state, const LiveReads& reads) {
    RunBareReads<Link>(state, reads);
}

void BM_ControlTick(benchmark::State& state) {
    RunTicks(state, [](Link& link) {
        MonitorControlCore core(link.port);
        std::string message;
        return core.Poll(1, message);
    });
}
void BM_ControlBare(benchmark::State& state) {
    Bare(state, {{0x2501, 1}});
}

void BM_StatusPanelTick(benchmark::State& state) {
    RunTicks(state, [](Link& link) {
        StatusValues values;
        return PollStatusPanel(link.port, 1, values).Ok(0x03);
    });
}
void BM_StatusPanelBare(benchmark::State& state) {
    Bare(state, {{0x2520, 8}});
}

void BM_TerminalPanelTick(benchmark::State& state) {
    RunTicks(state, [](Link& link) {
        uint16_t terminals = 0;
        return PollTerminalPanel(link.port, 1, terminals).Ok(0x03);
    });
}
void BM_TerminalPanelBare(benchmark::State& state) {
    Bare(state, {{0x2522, 1}});
}

void BM_KeypadTick(benchmark::State& state) {
    KeypadState keypad;
    RunTicks(state, [&](Link& link) { return KeypadTick(link.port, 1, keypad).ok; });
}
void BM_KeypadBare(benchmark::State& state) {
    Bare(state, {{0x2520, 1}, {0x0002, 5}, {0x000C, 2}, {0x2523, 11}});
}

}  // namespace

BENCHMARK(BM_ControlTick)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_ControlBare)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_StatusPanelTick)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_StatusPanelBare)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_TerminalPanelTick)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_TerminalPanelBare)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_KeypadTick)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_KeypadBare)->Arg(0)->Arg(1)->UseRealTime();
