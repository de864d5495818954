// One poll tick of each live window (monitor control, status panel, terminal
// panel, keypad) against the simulated drive, beside the same requests sent
// bare through the session: the difference is what a tick adds to its
// exchanges. Each runs over TCP on 127.0.0.1 (argument 0) and over a pseudo
// terminal (argument 1).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "drivesim/drive_sim.h"
#include "live_tick_bench.h"
#include "q730/monitor/keypad.h"
#include "q730/monitor/monitor_control.h"
#include "q730/monitor/status_panels.h"
#include "shared/link/transport_holder.h"

using namespace q730;

namespace {

struct Link {
    drivesim::DriveSim sim;
    CTransportHolder transport;
    DriveState state;
    DriveSession session{transport, state};
    SessionRegisterPort port{session};
    bool ok = false;

    explicit Link(bool pty) {
        sim.SetRegister(0x0102, 600);
        sim.SetRegisters(0x000C, {1000, 10});
        std::string name = "TCPIP";
        if (pty) {
            name = sim.StartPty();
        } else {
            transport.m_remoteAddress.sin_family = AF_INET;
            transport.m_remoteAddress.sin_port = htons(sim.StartTcp());
            transport.m_remoteAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        }
        ok = transport.InitComm(name.c_str(), 9600, 8, 0, 1.0f, 2048, 2048) != 0;
        state.connected = true;
    }
    ~Link() { transport.Close(); }
    const std::string& Error() const { return state.lastError; }
};

const LiveReads kControlReads{{0x0102, 1}, {0x2501, 1}};
const LiveReads kStatusReads{{0x0102, 1}, {0x2520, 14}};
const LiveReads kTerminalReads{{0x2522, 8}};
const LiveReads kKeypadReads{{0x0102, 1},  {0x0002, 5}, {0x2523, 1}, {0x000C, 2}, {0x0102, 1},
                             {0x2520, 14}, {0x0C13, 1}, {0x0C1B, 1}, {0x0C24, 1}, {0x0C27, 1}};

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
        return core.Poll(1);
    });
}
void BM_ControlBare(benchmark::State& state) {
    Bare(state, kControlReads);
}

void BM_StatusPanelTick(benchmark::State& state) {
    RunTicks(state, [](Link& link) {
        StatusPanelValues values;
        return PollStatusPanel(link.port, 1, values);
    });
}
void BM_StatusPanelBare(benchmark::State& state) {
    Bare(state, kStatusReads);
}

void BM_TerminalPanelTick(benchmark::State& state) {
    RunTicks(state, [](Link& link) {
        TerminalPanelValues values;
        return PollTerminalPanel(link.port, 1, values);
    });
}
void BM_TerminalPanelBare(benchmark::State& state) {
    Bare(state, kTerminalReads);
}

void BM_KeypadTick(benchmark::State& state) {
    KeypadState keypad;
    std::optional<std::string> seed;
    RunTicks(state, [&](Link& link) { return KeypadTick(link.port, 1, keypad, seed); });
}
void BM_KeypadBare(benchmark::State& state) {
    Bare(state, kKeypadReads);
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
