// The R640 shell's Read and Write commands against the simulated drive, over
// TCP loopback and over a pseudo terminal, measured against their exchanges
// replayed alone: what the commands add beyond the exchanges (identity
// checks' decoding, the scratch document and its definition files, the write
// value table). The paced pause of the lock read is the Part's and is left
// out of both sides.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "drivesim/drive_sim.h"
#include "exchange_replay.h"
#include "r640/shell/drive_commands.h"
#include "r640_bench_link.h"
#include "shared/link/transport_holder.h"
#include "support/loopback.h"

using namespace r640;

namespace {

struct Bench {
    explicit Bench(bool pty) {
        drivesim::Options options;
        options.series = drivesim::DriveSeries::R640;
        options.modelCode = 1205;
        options.firmwareWord = 1500;
        options.seriesCode = 0x0100;
        sim = std::make_unique<drivesim::DriveSim>(options);
        sim->SetRegister(0x0201, 1000);
        project.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        document = std::make_unique<CR640Doc>(project);
        document->OnNewDocument();
        session.SetReadTarget(&document->Groups());
        transport.SetPacedPause(std::chrono::milliseconds(0));
        std::string port = "TCPIP";
        if (pty) {
            port = sim->StartPty();
        } else {
            transport.m_remoteAddress = Loopback(sim->StartTcp());
        }
        linked = transport.InitComm(port.c_str(), 9600, 8, 0, 1.0f, 2048, 2048) != 0;
    }
    ~Bench() {
        transport.Close();
        sim->Stop();
    }
    // Values the groups' own checks let through.
    void MakeWritable() { MakeR640Writable(*document); }

    std::unique_ptr<drivesim::DriveSim> sim;
    CTransportHolder transport;
    LinkFields fields;
    ProjectValues project;
    std::unique_ptr<CR640Doc> document;
    DriveSession session{transport, fields};
    CParamTransfer transfer{session};
    ShellLink link{session, transfer, transport};
    bool linked = false;
};

struct Replayed {
    drivesim::DriveSim& sim;
    CTransportHolder& transport;
    bool linked;
};

void BM_R640ReadCommand(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    Replayed replayed{*bench.sim, bench.transport, bench.linked};
    MeasureAgainstExchanges(state, replayed, bench.fields.m_strLastError,
                            [&] { return ReadProject(bench.link, *bench.document, 1); });
}

void BM_R640WriteCommand(benchmark::State& state) {
    Bench bench(state.range(0) != 0);
    bench.MakeWritable();
    Replayed replayed{*bench.sim, bench.transport, bench.linked};
    MeasureAgainstExchanges(state, replayed, bench.fields.m_strLastError,
                            [&] { return WriteProject(bench.link, *bench.document, 1); });
}

// Argument 0: TCP loopback; 1: pseudo terminal.
BENCHMARK(BM_R640ReadCommand)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_R640WriteCommand)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
