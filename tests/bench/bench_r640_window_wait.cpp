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
#include "r640/shell/ui/configurator_app.h"
#include "r640/shell/ui/main_frame.h"
#include "shared/base/recent_files.h"
#include "support/loopback.h"

using namespace r640;

namespace {

using Clock = std::chrono::steady_clock;

// The program's services without its message boxes: a message is counted
// and the tick goes on, as if the user had closed the box at once. Work for
// the window thread goes through its event queue, as in the program.
class CountingUi : public UiServices {
public:
    void ShowMessage(const std::string&, MessageKind) override { ++messages; }
    bool AskYesNo(const std::string&, bool defaultYes) override { return defaultYes; }
    void ReportProgress(const std::string&, int, int) override {}
    void RunOnUiThread(std::function<void()> work) override { wxTheApp->CallAfter(std::move(work)); }
    int messages = 0;
};

// Asks the window for its label every 10 ms from a thread of its own and
// keeps the longest wait for an answer.
class WindowProbe {
public:
    explicit WindowProbe(wxWindow* window) : m_window(window) {
        m_thread = std::thread([this] { Run(); });
    }
    ~WindowProbe() {
        m_stop = true;
        m_thread.join();
    }
    Clock::duration Longest() const { return Clock::duration(m_longest.load()); }
    int64_t Answers() const { return m_answers.load(); }

private:
    void Run() {
        while (!m_stop) {
            auto answered = std::make_shared<std::atomic<bool>>(false);
            const Clock::time_point asked = Clock::now();
            wxWindow* window = m_window;
            wxTheApp->CallAfter([window, answered] {
                (void)window->GetLabel();
                answered->store(true);
            });
            while (!answered->load() && !m_stop) std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (!answered->load()) return;
            const Clock::duration waited = Clock::now() - asked;
            ++m_answers;
            int64_t longest = m_longest.load();
            while (waited.count() > longest && !m_longest.compare_exchange_weak(longest, waited.count())) {
            }
            std::this_thread::sleep_until(asked + std::chrono::milliseconds(10));
        }
    }

    wxWindow* m_window;
    std::atomic<bool> m_stop{false};
    std::atomic<int64_t> m_longest{0};
    std::atomic<int64_t> m_answers{0};
    std::thread m_thread;
};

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

// Runs the window thread's events until `done` holds or ten seconds passed.
bool RunEventsUntil(const std::function<bool()>& done) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (!done()) {
        if (Clock::now() > end) return false;
        wxTheApp->ProcessPendingEvents();
        if (loop) loop->DispatchTimeout(1);
    }
    return true;
}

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
