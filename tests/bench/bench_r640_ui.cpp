// What the user of the R640 program waits for in its windows, on an X server
// with a window manager: one step of the progress window as Read drives it
// (the step's text made in core, the window's text and bar, and the repaint a
// synchronous transfer lets happen at each step); a full repaint of the
// parameter list with every group of a second-family project listed; and an
// auto-refresh pass delivered: from the poller's worker having the pass's
// values to the values committed into the project and the list painted on
// the user-interface thread, as the main frame does it; and the wait of the
// user-interface thread when auto-refresh is turned off in the middle of a
// pass at 9600 baud.
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_windows.h"
#include "drivesim/drive_sim.h"
#include "r640/document/r640_doc.h"
#include "r640/shell/drive_commands.h"
#include "r640/shell/shell_strings.h"
#include "r640/shell/ui/configurator_app.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/r640_view.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"
#include "smoke_runs.h"

using namespace r640;

namespace {

constexpr int kSecondFamilyModel = 0x1100000 + 1205;

BenchWindows* Start() {
    return StartBenchWindows(&LoadShellBundle, "r640");
}

void BM_R640ReadProgressStep(benchmark::State& state) {
    if (!Start()) {
        state.SkipWithError("no X display or no bundle");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const int group = step % kGroupCount;
        Ui().ReportProgress(GroupStepText(kStrReading, group, 1), group, kGroupCount);
        ++step;
    }
    Ui().ReportProgress(std::string(), -1, kGroupCount);
}
BENCHMARK(BM_R640ReadProgressStep)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A new second-family project listed whole in a maximised frame of the test
// display's size, as the program shows it.
struct ListedProject {
    ListedProject() {
        project.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        project.m_nModelCode = kSecondFamilyModel;
        document = std::make_unique<CR640Doc>(project);
        document->OnNewDocument();
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1600, 1000));
        child = new CChildFrame(frame, *document);
        paints = std::make_unique<PaintCount>(child->View()->List()->RowsWindow());
        frame->Maximize();
        child->View()->FillList(kAllGroups);
        shown = paints->ShowAndWaitForPaint(frame);
        SettleBenchWindows();
    }
    CR640View& View() { return *child->View(); }
    // Two passes that differ in every value; deliveries take turns between them.
    void MakePasses() {
        int index = 0;
        for (int turn = 0; turn < 2; ++turn) passes[turn] = ShapeOf(document->Groups());
        for (size_t g = 0; g < passes[0].size(); ++g) {
            for (size_t e = 0; e < passes[0][g].m_entries.size(); ++e, ++index) {
                for (int turn = 0; turn < 2; ++turn)
                    passes[turn][g].m_entries[e].m_strRead = std::to_string(turn * 1000 + index);
            }
        }
    }

    ProjectValues project;
    std::unique_ptr<CR640Doc> document;
    std::unique_ptr<PaintCount> paints;
    bool shown = false;
    wxFrame* frame = nullptr;
    CChildFrame* child = nullptr;
    std::vector<ParamGroup> passes[2];
};

ListedProject& Listed() {
    static ListedProject project;
    return project;
}

void BM_R640RepaintAllGroupsListed(benchmark::State& state) {
    if (!Start()) {
        state.SkipWithError("no X display or no bundle");
        return;
    }
    if (!Listed().shown) {
        state.SkipWithError("the list was never painted");
        return;
    }
    CParameterListCtrl& list = *Listed().View().List();
    const int64_t before = Listed().paints->Count();
    for (auto _ : state) RepaintWholeList(list);
    Listed().paints->Check(state, before);
    state.counters["rows"] = list.GetItemCount();
    state.counters["rows_shown"] = list.GetCountPerPage();
}
BENCHMARK(BM_R640RepaintAllGroupsListed)->Unit(benchmark::kMillisecond);

// The worker hands the pass to the user-interface thread as the poller does
// (Ui().RunOnUiThread); there it is committed, the set values of every listed
// group are redrawn (as the main frame does it) and the list paints.
void BM_R640AutoRefreshDelivered(benchmark::State& state) {
    if (!Start()) {
        state.SkipWithError("no X display or no bundle");
        return;
    }
    ListedProject& listed = Listed();
    listed.MakePasses();
    using Clock = std::chrono::steady_clock;
    int turn = 0;
    for (auto _ : state) {
        Clock::time_point handed, shown;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            std::vector<ParamGroup> table = listed.passes[turn];
            handed = Clock::now();
            Ui().RunOnUiThread([&listed, &shown, &done, table = std::move(table)] {
                if (CommitPoll(*listed.document, table)) listed.View().UpdateSetValues();
                listed.View().List()->Update();
                shown = Clock::now();
                done = true;
            });
        });
        worker.join();
        while (!done) wxTheApp->ProcessPendingEvents();
        state.SetIterationTime(std::chrono::duration<double>(shown - handed).count());
        turn = 1 - turn;
    }
    size_t entries = 0;
    for (const ParamGroup& group : listed.document->Groups()) entries += group.m_entries.size();
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_R640AutoRefreshDelivered)->UseManualTime()->Unit(benchmark::kMillisecond);

// The program's main window with a new second-family project, linked to the
// simulated drive over a pseudo terminal at 9600 baud, the drive playing the
// line's speed.
struct RefreshedFrame {
    RefreshedFrame() : sim(LineOptions()) {
        FrameServices services;
        services.transport = &transport;
        services.programFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        frame = new CMainFrame(std::move(services), FrameHooks{});
        frame->Values().m_nModelCode = kSecondFamilyModel;
        const std::string port = sim.StartPty();
        ready = frame->OnCreate() && frame->NewProject() &&
                transport.InitComm(port.c_str(), 9600, 8, 0, 1.0f, 2048, 2048) != 0;
        frame->Fields().m_stations = {1};
        frame->Fields().m_bLinked = 1;
    }
    static drivesim::Options LineOptions() {
        drivesim::Options options = drivesim::R640Options(2);
        options.lineBaud = 9600;
        return options;
    }

    drivesim::DriveSim sim;
    CTransportHolder transport;
    CMainFrame* frame = nullptr;
    bool ready = false;
};

// Auto-refresh turned off (as its command does) once the pass has sent three
// requests: the time the user-interface thread waits in StopPolling. The
// counters give the longest wait and the requests that still went out after
// the refresh was turned off.
void BM_R640RefreshTurnedOffMidPass(benchmark::State& state) {
    if (!Start()) {
        state.SkipWithError("no X display or no bundle");
        return;
    }
    static RefreshedFrame refreshed;
    if (!refreshed.ready) {
        state.SkipWithError("the frame could not be linked to the simulated drive");
        return;
    }
    using Clock = std::chrono::steady_clock;
    CMainFrame& frame = *refreshed.frame;
    double longest = 0;
    size_t after = 0;
    for (auto _ : state) {
        const size_t sent = refreshed.sim.RequestLog().size();
        frame.StartPolling(1);
        if (!refreshed.sim.WaitForRequests(sent + 3, 10000) || frame.PollPeriodsDone() != 0) {
            state.SkipWithError("the refresh was not in the middle of its first pass");
            frame.StopPolling();
            break;
        }
        const size_t atStop = refreshed.sim.RequestLog().size();
        const Clock::time_point asked = Clock::now();
        frame.StopPolling();
        const double waited = std::chrono::duration<double>(Clock::now() - asked).count();
        state.SetIterationTime(waited);
        longest = std::max(longest, waited);
        after += refreshed.sim.RequestLog().size() - atStop;
        wxTheApp->ProcessPendingEvents();
    }
    state.counters["longest_ms"] = longest * 1000;
    state.counters["requests_after_off"] =
        benchmark::Counter(static_cast<double>(after), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_R640RefreshTurnedOffMidPass)
    ->UseManualTime()
    ->Iterations(SmokeOr(5))
    ->Unit(benchmark::kMillisecond);

}  // namespace
