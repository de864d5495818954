// How long the Q730's window thread keeps a user waiting during its longest
// commands, read-all and write-all, run on that thread as the commands run
// them (the program's progress window shown at each step, its waits on the
// line handing the windows their events as the program sets them up), against
// the simulated drive over TCP loopback: a drive that is silent, and one whose
// every reply comes 20 ms late (a slow line, a serial server). Another thread
// asks the window a cheap question every 10 ms and times each answer
// (support/gui/window_probe.h); the figure of an iteration is the longest wait. The
// counters also give the longest time between two progress steps.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_windows.h"
#include "drivesim/drive_sim.h"
#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/param_transfer.h"
#include "q730/link/read_all.h"
#include "q730/link/write_all.h"
#include "q730/shell/ui/shell_bundle.h"
#include "shared/link/transport_holder.h"
#include "shared/ui/line_wait_ui.h"
#include "smoke_runs.h"
#include "support/drive_sim_loader.h"
#include "support/gui/window_probe.h"
#include "support/loopback.h"

using namespace q730;

namespace {

// A project of the shipped tables linked to a drive that holds its factory values.
struct LinkedProject {
    LinkedProject() {
        document = std::make_unique<CQ730Doc>(state.frame);
        session.SetDocument(document.get());
        state.firmware = 1.51f;
        LoadDriveSim(sim, *document, {1, 1510, 0x0400}, 0);
        transport.m_remoteAddress = Loopback(sim.StartTcp());
        linked = transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048) != 0;
        state.connected = true;
        state.station = 1;
    }
    ~LinkedProject() {
        transport.Close();
        sim.Stop();
    }

    drivesim::DriveSim sim;
    CTransportHolder transport;
    DriveState state;
    std::unique_ptr<CQ730Doc> document;
    DriveSession session{transport, state};
    CParamTransfer transfer{session};
    bool linked = false;
};

struct WaitCase {
    const char* name;
    bool write;
    drivesim::Fault fault;
};

const WaitCase kCases[] = {
    {"ReadAllSilent", false, {.kind = drivesim::FaultKind::Silence, .times = -1}},
    {"WriteAllSilent", true, {.kind = drivesim::FaultKind::Silence, .times = -1}},
    {"ReadAllReplies20msLate", false, {.kind = drivesim::FaultKind::Delay, .delayMs = 20, .times = -1}},
};

void BM_Q730WindowWait(benchmark::State& state) {
    BenchWindows* windows = StartBenchWindows(&LoadShellBundle, "q730");
    if (!windows) {
        state.SkipWithError("no X display or no bundle");
        return;
    }
    // As the program sets up its window thread at start.
    KeepWindowsDuringLineWaits();
    const WaitCase& test = kCases[state.range(0)];
    state.SetLabel(test.name);
    CountingProgressUi ui(*windows->ui);
    InstallUiServices(&ui);
    {
        LinkedProject linked;
        WaitClock::duration longest{};
        int runs = 0;
        for (auto _ : state) {
            if (!linked.linked) break;
            linked.sim.ClearFaults();
            linked.sim.InjectFault(test.fault);
            const int steps = ui.steps;
            const WaitClock::duration waited = LongestWaitDuring(windows->frame, [&] {
                if (test.write)
                    WriteToDrive(linked.session, linked.transfer, {.station = 1});
                else
                    ReadFromDrive(linked.session, linked.transfer, {.station = 1});
            });
            if (ui.steps == steps && ui.messages == 0) break;
            ++runs;
            longest = std::max(longest, waited);
            state.SetIterationTime(std::chrono::duration<double>(waited).count());
        }
        if (runs == 0) state.SkipWithError("the command did not run against the drive");
        state.counters["longest_wait_ms"] = Milliseconds(longest);
        state.counters["longest_step_gap_ms"] = Milliseconds(ui.longestStep);
        state.counters["messages"] = ui.messages;
        state.counters["reply_timeout_ms"] = linked.transport.ReplyTimeout();
    }
    InstallUiServices(windows->ui.get());
}
BENCHMARK(BM_Q730WindowWait)
    ->ArgName("case")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(SmokeOr(2))
    ->Unit(benchmark::kMillisecond);

}  // namespace
