// Read-all, write-all and an auto-refresh pass of a whole Q730 project against
// the simulated drive, over TCP loopback and over a pseudo terminal: the number
// of exchanges the drive saw, the time of the whole operation and of its
// exchanges replayed on their own, and the share of the time spent beyond the
// exchanges (building requests, converting texts, scratch copies, committing
// to the project). The single exchange of the foundation benchmark is measured
// the same way for comparison, and so are the ladder program's download and
// upload and a pass of the ladder monitor.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "exchange_replay.h"
#include "q730/document/q730_doc.h"
#include "q730/link/auto_refresh.h"
#include "q730/link/drive_session.h"
#include "q730/link/ladder_monitor.h"
#include "q730/link/ladder_transfer.h"
#include "q730/link/param_transfer.h"
#include "q730/link/read_all.h"
#include "q730/link/write_all.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "support/drive_sim_loader.h"
#include "support/ladder_samples.h"

using namespace q730;

namespace {

// Answers every question with yes and shows nothing.
class QuietUi : public HeadlessUiServices {
public:
    void ShowMessage(const std::string&, MessageKind) override {}
};

// A project from the shipped PARAM.DAT linked to a drive that holds its factory values.
struct Bench {
    explicit Bench(bool pty) {
        static const bool loaded = [] {
            SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/q730/data/");
            return LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin");
        }();
        InstallUiServices(&ui);
        document = std::make_unique<CQ730Doc>(state.frame);
        session.SetDocument(document.get());
        state.firmware = 1.51f;
        LoadDriveSim(sim, *document, {1, 1510, 0x0400}, 0);
        std::string port = "TCPIP";
        if (pty) {
            port = sim.StartPty();
        } else {
            transport.m_remoteAddress.sin_family = AF_INET;
            transport.m_remoteAddress.sin_port = htons(sim.StartTcp());
            transport.m_remoteAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        }
        linked = loaded && transport.InitComm(port.c_str(), 9600, 8, 0, 1.0f, 2048, 2048) != 0;
        state.connected = true;
        state.station = 1;
    }
    ~Bench() {
        transport.Close();
        sim.Stop();
        InstallUiServices(nullptr);
    }

    drivesim::DriveSim sim;
    CTransportHolder transport;
    DriveState state;
    std::unique_ptr<CQ730Doc> document;
    DriveSession session{transport, state};
    CParamTransfer transfer{session};
    QuietUi ui;
    bool linked = false;
};

void BM_SingleExchange(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    uint8_t request[8];
    uint8_t reply[5 + 2 * 10];
    BuildReadRegistersFrame(1, 0x0100, 10, request);
    MeasureAgainstExchanges(state, bench, bench.state.lastError, [&] {
        return bench.transport.CommandSend(request, 8, reply, sizeof reply) == 0;
    });
}

void BM_ReadAll(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    MeasureAgainstExchanges(state, bench, bench.state.lastError,
                            [&] { return ReadFromDrive(bench.session, bench.transfer, {.station = 1}); });
}

void BM_WriteAll(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    MeasureAgainstExchanges(state, bench, bench.state.lastError,
                            [&] { return WriteToDrive(bench.session, bench.transfer, {.station = 1}); });
}

// The worker's pass, on the benchmark's thread, into a scratch copy as the worker reads.
void BM_AutoRefreshPass(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    MeasureAgainstExchanges(state, bench, bench.state.lastError, [&] {
        std::vector<ParamGroup> scratch = bench.document->Groups();
        bench.session.SetReadTarget(&scratch, 0);
        const bool ok = PollOnce(bench.session, bench.transfer, 1);
        bench.session.SetReadTarget(nullptr);
        return ok;
    });
}

// Argument 0: TCP loopback; 1: pseudo terminal.
BENCHMARK(BM_SingleExchange)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_ReadAll)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAll)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoRefreshPass)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The whole ladder download (checks, run state, download flag, image) and the
// Read command's read of the program alone, of a program that fills every
// line and uses every block.
void BM_LadderDownload(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    FillFullLadder(bench.document->Ladder());
    bool wasRunning = false;
    MeasureAgainstExchanges(state, bench, bench.state.lastError,
                            [&] { return DownloadPlcProgramSteps(bench.session, 1, {}, wasRunning); });
}

void BM_LadderUpload(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    FillFullLadder(bench.document->Ladder());
    bool wasRunning = false;
    if (!DownloadPlcProgramSteps(bench.session, 1, {}, wasRunning)) bench.linked = false;
    LadderUpload upload;
    upload.read = [&](int station, LadderProgram& scratch) {
        return ReadPlcProgram(bench.session, station, {}, scratch);
    };
    MeasureAgainstExchanges(state, bench, bench.state.lastError, [&] {
        return ReadFromDrive(bench.session, bench.transfer,
                             {.station = 1, .program = true, .parameters = false}, upload);
    });
}

BENCHMARK(BM_LadderDownload)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LadderUpload)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// One tick's worth of watching a full ladder program on the drive: the
// worker's state pass with its tables applied, the drive status values and
// every used block's current values and operands.
void BM_LadderMonitorPass(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    bench.sim.SetRegister(0xA600, 1);
    FillFullLadder(bench.document->Ladder());
    LadderScanEngine engine;
    engine.SetProgram(&bench.document->Ladder());
    engine.StartMonitoring();
    LadderMonitorLink monitor(bench.session);
    int fault = 0;
    MeasureAgainstExchanges(state, bench, bench.state.lastError, [&] {
        const PlcStateSnapshot snapshot = monitor.ReadPlcState(1);
        if (!snapshot.ok) return false;
        engine.ApplyMonitorPass(snapshot.elements);
        return monitor.ReadDriveValues(1, engine, fault) && monitor.ReadBlockValues(1, engine, 5000, 0);
    });
}

BENCHMARK(BM_LadderMonitorPass)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
