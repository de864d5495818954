// What the launcher makes a user wait for: starting a configurator through
// ProcessRunner (spawned, waited for on its thread, the end reported) against
// a bare posix_spawn and waitpid of the same program; and the model read,
// port open to close, against its exchange alone on an open port.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <condition_variable>
#include <mutex>

#include "drivesim/drive_sim.h"
#include "launcher/model_read.h"
#include "launcher/process_runner.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"

extern char** environ;

namespace {

// A program that ends at once stands for a configurator.
constexpr const char* kProgram = "/bin/true";

void BM_BareSpawnAndWait(benchmark::State& state) {
    char* argv[] = {const_cast<char*>(kProgram), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, kProgram, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("no spawn");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_BareSpawnAndWait)->UseRealTime();

// Runs the end report at once on the waiting thread and wakes the benchmark.
class EndSignal : public HeadlessUiServices {
public:
    void RunOnUiThread(std::function<void()> work) override {
        work();
        const std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        changed.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return ended; });
        ended = false;
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
};

void BM_ProcessRunnerStart(benchmark::State& state) {
    EndSignal ui;
    InstallUiServices(&ui);
    {
        launcher::ProcessRunner runner;
        for (auto _ : state) {
            std::string reason;
            if (!runner.Start(kProgram, nullptr, &reason)) {
                state.SkipWithError(reason.c_str());
                break;
            }
            ui.Wait();
        }
    }
    InstallUiServices(nullptr);
}
BENCHMARK(BM_ProcessRunnerStart)->UseRealTime();

drivesim::Options Q730Drive() {
    drivesim::Options options;
    options.seriesCode = 0x0420;
    return options;
}

// The whole model read as the link commands make it: open, paced request, close.
void BM_ModelReadOpenToClose(benchmark::State& state) {
    drivesim::DriveSim sim(Q730Drive());
    launcher::LauncherLinkSettings settings;
    settings.portName = sim.StartPty();
    CTransportHolder transport;
    for (auto _ : state) {
        if (!launcher::OpenLinkPort(transport, settings, nullptr) ||
            !launcher::ReadModelAndClose(transport, 1).answered) {
            state.SkipWithError("no model read");
            break;
        }
    }
}
BENCHMARK(BM_ModelReadOpenToClose)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same request and reply on a port that stays open, without the pause.
void BM_ModelReadExchangeOnly(benchmark::State& state) {
    drivesim::DriveSim sim(Q730Drive());
    const std::string port = sim.StartPty();
    CTransportHolder transport;
    if (!transport.InitComm(port.c_str(), 19200, 8, 0, 1.0f, 2048, 2048)) {
        state.SkipWithError("no pty link");
        return;
    }
    uint8_t request[8];
    launcher::BuildReadRequest(1, launcher::kModelRegister, 1, request);
    for (auto _ : state) {
        uint8_t reply[16];
        if (transport.CommandSend(request, sizeof request, reply, 7) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
}
BENCHMARK(BM_ModelReadExchangeOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
