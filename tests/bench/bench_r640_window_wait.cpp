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
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_windows.h"
#include "drivesim/drive_sim.h"
#include "r640/link/read_all.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "r640/shell/command_table.h"
#include "r640/shell/ui/configurator_app.h"
#include "r640/shell/ui/frame_hooks.h"
#include "r640/shell/ui/main_frame.h"
#include "r640_bench_link.h"
#include "shared/base/recent_files.h"
#include "shared/ui/line_wait_ui.h"
#include "smoke_runs.h"
#include "support/gui/window_probe.h"
#include "support/loopback.h"

using namespace r640;

namespace {

using Clock = WaitClock;

// The program's main window linked to a drive that serves `served` (by
// default stations 1 and 3), with the windows of the other parts joined as
// `hooks` says.
struct LinkedFrame {
    explicit LinkedFrame(std::vector<uint8_t> served = {1, 3}, FrameHooks hooks = {})
        : sim(drivesim::R640Options(1, std::move(served))) {
        FrameServices services;
        services.transport = &transport;
        services.linkSettings = &settings;
        services.recentFiles = &recent;
        services.programFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        frame = new CMainFrame(std::move(services), std::move(hooks));
        if (!frame->OnCreate()) return;
        frame->Show();
        SettleBenchWindows();
        transport.m_remoteAddress = Loopback(sim.StartTcp());
        linked = OpenLine();
    }
    // The line to the drive, opened as the link command opens it.
    bool OpenLine() {
        return transport.IsOpen() || transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048) != 0;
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
    // As the program sets up its window thread at start.
    KeepWindowsDuringLineWaits();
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
BENCHMARK(BM_R640WindowWaitWithASilentStation)
    ->UseManualTime()
    ->Iterations(SmokeOr(3))
    ->Unit(benchmark::kMillisecond);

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
    ->Iterations(SmokeOr(2))
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Monitor Status opened from the R640 main window as its command opens it
// (a modal window, the windows of the other parts joined as in the program),
// Start pressed, and once both panels poll the drive falls silent: the
// panels stop, the frame checks its one linked station, drops it and ends
// the link, with one message (counted, as if the user had closed it at once).
// The window is then closed. The figure of an iteration is the window
// thread's longest wait from before the command until after it.

// The monitor status window shown now, if any.
CMonitorStatusDlg* ShownStatusWindow() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* status = dynamic_cast<CMonitorStatusDlg*>(window);
        if (status && status->IsModal()) return status;
    }
    return nullptr;
}

void PressStart(CMonitorStatusDlg& status) {
    wxWindow* start = status.FindWindow(XRCID(CMonitorStatusBase::kStartButton));
    if (!start) return;
    wxCommandEvent event(wxEVT_BUTTON, start->GetId());
    event.SetEventObject(start);
    start->ProcessWindowEvent(event);
}

// What the user does in the status window while it runs modally, step by
// step on a timer of the window thread; `told` says the failure message was
// shown and the frame's check has ended.
class SilentDriveScript {
public:
    SilentDriveScript(drivesim::DriveSim& sim, std::function<bool()> told)
        : m_sim(sim), m_told(std::move(told)), m_timer([this] { Step(); }) {}
    void Begin() {
        m_giveUp = WaitClock::now() + std::chrono::seconds(20);
        m_timer.Start(5);
    }
    bool Polled() const { return m_polled; }
    bool FailureSeen() const { return m_failureSeen; }

private:
    void Step() {
        CMonitorStatusDlg* status = ShownStatusWindow();
        if (!status) return;
        if (WaitClock::now() > m_giveUp) return End(*status);
        if (!m_started) {
            m_requestsBefore = m_sim.RequestLog().size();
            PressStart(*status);
            m_started = true;
        } else if (!m_polled) {
            // Both panels have polled: the drive falls silent.
            if (m_sim.RequestLog().size() < m_requestsBefore + 3) return;
            m_sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
            m_polled = true;
        } else if (m_told()) {
            m_failureSeen = !status->StatusPanel()->IsPolling() && !status->TerminalPanel()->IsPolling();
            End(*status);
        }
    }
    void End(CMonitorStatusDlg& status) {
        m_timer.Stop();
        status.EndModal(wxID_CANCEL);
    }

    drivesim::DriveSim& m_sim;
    std::function<bool()> m_told;
    TickTimer m_timer;
    WaitClock::time_point m_giveUp{};
    size_t m_requestsBefore = 0;
    bool m_started = false;
    bool m_polled = false;
    bool m_failureSeen = false;
};

void BM_R640MonitorStatusWindowWaitWhenTheDriveFallsSilent(benchmark::State& state) {
    BenchWindows* windows = StartBenchWindows(&LoadShellBundle, "r640");
    if (!windows) {
        state.SkipWithError("no X display or no bundle");
        return;
    }
    // As the program sets up its window thread at start.
    KeepWindowsDuringLineWaits();
    CountingUi ui;
    InstallUiServices(&ui);
    {
        LinkedFrame linked({1}, MakeFrameHooks());
        WaitClock::duration longest{};
        int failures = 0;
        for (auto _ : state) {
            if (!linked.linked) break;
            // The failure ends the link: link station 1 again.
            linked.sim.ClearFaults();
            if (!linked.OpenLine()) break;
            linked.frame->Fields().m_stations = {1};
            linked.frame->Fields().m_bLinked = 1;
            const int messages = ui.messages;
            SilentDriveScript script(
                linked.sim, [&] { return ui.messages > messages && !linked.frame->IsCheckingStations(); });
            const WaitClock::duration waited = LongestWaitDuring(linked.frame, [&] {
                script.Begin();
                wxCommandEvent command(wxEVT_MENU, CommandWindowId(cmd::Status));
                command.SetEventObject(linked.frame);
                linked.frame->ProcessWindowEvent(command);
            });
            // One message, and the silent station dropped.
            if (!script.Polled() || !script.FailureSeen() || ui.messages != messages + 1 ||
                !linked.frame->Fields().m_stations.empty())
                break;
            ++failures;
            longest = std::max(longest, waited);
            state.SetIterationTime(std::chrono::duration<double>(waited).count());
        }
        if (failures == 0)
            state.SkipWithError("the status window did not meet the silent drive with one message");
        state.counters["failures"] = failures;
        state.counters["longest_wait_ms"] = Milliseconds(longest);
        state.counters["reply_timeout_ms"] = linked.transport.ReplyTimeout();
    }
    InstallUiServices(windows->ui.get());
}
BENCHMARK(BM_R640MonitorStatusWindowWaitWhenTheDriveFallsSilent)
    ->UseManualTime()
    ->Iterations(SmokeOr(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace
