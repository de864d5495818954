// How long the R640 main window keeps a user waiting while a linked station is
// silent: stations 1 to 3 linked to the simulated drive over TCP loopback,
// which serves 1 and 3 only, with the link's own reply time-out and settle
// time. A watchdog tick falls due (as its timer runs it) and the window
// thread goes on with its events until the tick has dropped station 2.
// Meanwhile another thread asks the window a cheap question every 10 ms, as
// a user's tools do (the question waits in the window's event queue and is
// answered on the window's thread), and times each answer. The figure of an
// iteration is the longest of those waits.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "bench_windows.h"
#include "drivesim/drive_sim.h"
#include "r640/link/read_all.h"
#include "r640/shell/ui/configurator_app.h"
#include "r640/shell/ui/main_frame.h"
#include "r640_bench_link.h"
#include "shared/base/recent_files.h"
#include "shared/ui/line_wait_ui.h"
#include "support/gui/window_probe.h"
#include "support/loopback.h"

using namespace r640;

namespace {

using Clock = WaitClock;

// The program's main window linked to stations 1 to 3 of a drive that
// serves 1 and 3.
struct LinkedFrame {
    LinkedFrame() : sim(drivesim::R640Options(1, {1, 3})) {
        FrameServices services;
        services.transport = &transport;
        services.linkSettings = &settings;
        services.recentFiles = &recent;
        services.programFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        frame = new CMainFrame(std::move(services), FrameHooks{});
        if (!frame->OnCreate()) return;
        frame->Show();
        SettleBenchWindows();
        transport.m_remoteAddress = Loopback(sim.StartTcp());
        linked = transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048) != 0;
    }
    ~LinkedFrame() {
        frame->Destroy();
        SettleBenchWindows();
        transport.Close();
        sim.Stop();
    }
    void LinkThree() {
        frame->Fields().m_stations = {1, 2, 3};
        frame->Fields().m_bLinked = 1;
    }

    drivesim::DriveSim sim;
    CTransportHolder transport;
    PortSettings settings;
    RecentFileList recent;
    CMainFrame* frame = nullptr;
    bool linked = false;
};

void BM_R640WindowWaitWithASilentStation(benchmark::State& state) {
    BenchWindows* windows = StartBenchWindows(&LoadShellBundle, "r640");
    if (!windows) {
        state.SkipWithError("no X display or no bundle");
        return;
    }
    CountingUi ui;
    InstallUiServices(&ui);
    {
        LinkedFrame linked;
        if (!linked.linked) {
            state.SkipWithError("the drive was not linked");
        } else {
            Clock::duration longest{};
            int ticks = 0;
            for (auto _ : state) {
                linked.LinkThree();
                const int messages = ui.messages;
                WindowProbe probe(linked.frame);
                // The probe is answered before the tick falls due.
                RunEventsUntil([&] { return probe.Answers() >= 3; });
                linked.frame->OnWatchdogTick();
                const bool dropped = RunEventsUntil([&] {
                    return linked.frame->Fields().m_stations == StationList{1, 3} && ui.messages > messages;
                });
                // A few more questions once the tick has ended.
                const int64_t answers = probe.Answers();
                RunEventsUntil([&] { return probe.Answers() >= answers + 3; });
                if (!dropped) {
                    state.SkipWithError("the tick did not drop the silent station");
                    break;
                }
                ++ticks;
                longest = std::max(longest, probe.Longest());
                state.SetIterationTime(std::chrono::duration<double>(probe.Longest()).count());
            }
            state.counters["ticks"] = ticks;
            state.counters["longest_wait_ms"] = std::chrono::duration<double, std::milli>(longest).count();
            state.counters["reply_timeout_ms"] = linked.transport.ReplyTimeout();
        }
    }
    InstallUiServices(windows->ui.get());
}
BENCHMARK(BM_R640WindowWaitWithASilentStation)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The R640's read and write of every group run on the window thread as its
// commands run them (the progress window shown at each step, the waits on
// the line handing the windows their events as the program sets them up),
// against a drive that is silent or answers each request 20 ms late.
struct TransferCase {
    const char* name;
    bool write;
    drivesim::Fault fault;
};

const TransferCase kTransferCases[] = {
    {"ReadSilent", false, {.kind = drivesim::FaultKind::Silence, .times = -1}},
    {"WriteSilent", true, {.kind = drivesim::FaultKind::Silence, .times = -1}},
    {"ReadReplies20msLate", false, {.kind = drivesim::FaultKind::Delay, .delayMs = 20, .times = -1}},
};

bool WriteEveryGroup(R640BenchLink& link) {
    for (int group = 0; group < kGroupCount; ++group) {
        GroupValues values;
        const std::vector<ParamEntry>& entries =
            link.document->Groups()[static_cast<size_t>(group)].m_entries;
        for (size_t i = 0; i < entries.size(); ++i) values[i] = entries[i].m_strSet;
        if (!link.transfer.WriteGroup(group, values, 1)) return false;
    }
    return true;
}

void BM_R640TransferWindowWait(benchmark::State& state) {
    BenchWindows* windows = StartBenchWindows(&LoadShellBundle, "r640");
    if (!windows) {
        state.SkipWithError("no X display or no bundle");
        return;
    }
    // As the program sets up its window thread at start.
    KeepWindowsDuringLineWaits();
    const TransferCase& test = kTransferCases[state.range(0)];
    state.SetLabel(test.name);
    CountingProgressUi ui(*windows->ui);
    InstallUiServices(&ui);
    {
        R640BenchLink link(false, 17826997, "M7-6300-E2P5");
        link.session.SetFirmware(1.5f);
        link.session.SetReadTarget(&link.document->Groups());
        WaitClock::duration longest{};
        int runs = 0;
        for (auto _ : state) {
            if (!link.linked) break;
            link.sim->ClearFaults();
            link.sim->InjectFault(test.fault);
            bool done = false;
            const WaitClock::duration waited = LongestWaitDuring(windows->frame, [&] {
                done = test.write ? WriteEveryGroup(link)
                                  : ReadAllGroups(link.transfer, link.session, link.document->Groups(), 1);
            });
            // Against a silent drive the command fails; against a slow one it ends.
            if (done == (test.fault.kind == drivesim::FaultKind::Silence)) break;
            ++runs;
            longest = std::max(longest, waited);
            state.SetIterationTime(std::chrono::duration<double>(waited).count());
        }
        if (runs == 0) state.SkipWithError("the command did not run against the drive");
        state.counters["longest_wait_ms"] = Milliseconds(longest);
        state.counters["longest_step_gap_ms"] = Milliseconds(ui.longestStep);
        state.counters["reply_timeout_ms"] = link.transport.ReplyTimeout();
    }
    InstallUiServices(windows->ui.get());
}
BENCHMARK(BM_R640TransferWindowWait)
    ->ArgName("case")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
