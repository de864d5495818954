// What proving the reads before a write costs the write, through a line paced
// at 19200 baud (the simulated drive sends each reply byte at the line's
// speed, the link keeps the frame gap): a Q730 Write all and an R640 Write of
// a whole project on a clean line. The closing reads are found in the drive's
// log: a read of a station and first register read before with another
// register count. Each costs the time from the reply before it to its own
// reply's last byte; the share is given against the rest of the command.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/param_transfer.h"
#include "q730/link/write_all.h"
#include "r640/shell/drive_commands.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"
#include "support/drive_sim_loader.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kBaud = 19200;
constexpr auto kTurnaround = std::chrono::microseconds(500);

class QuietUi : public HeadlessUiServices {
public:
    void ShowMessage(const std::string&, MessageKind) override {}
};

bool OpenPaced(drivesim::DriveSim& sim, CTransportHolder& transport) {
    transport.SetLineTiming(LineTiming::Always);
    const std::string path = sim.StartPty();
    return transport.InitComm(path.c_str(), kBaud, 8, 0, 1.0f, 2048, 2048) != 0;
}

struct Q730Paced {
    Q730Paced() {
        static const bool loaded = [] {
            SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/q730/data/");
            return LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin");
        }();
        InstallUiServices(&ui);
        document = std::make_unique<q730::CQ730Doc>(state.frame);
        session.SetDocument(document.get());
        state.firmware = 1.51f;
        LoadDriveSim(sim, *document, {1, 1510, 0x0400}, 0);
        linked = loaded && OpenPaced(sim, transport);
        state.connected = true;
        state.station = 1;
    }
    ~Q730Paced() {
        transport.Close();
        sim.Stop();
        InstallUiServices(nullptr);
    }

    drivesim::DriveSim sim{{.lineBaud = kBaud, .lineTurnaround = kTurnaround}};
    CTransportHolder transport;
    q730::DriveState state;
    std::unique_ptr<q730::CQ730Doc> document;
    q730::DriveSession session{transport, state};
    q730::CParamTransfer transfer{session};
    QuietUi ui;
    bool linked = false;
};

struct R640Paced {
    R640Paced() {
        drivesim::Options options;
        options.series = drivesim::DriveSeries::R640;
        options.modelCode = 1205;
        options.firmwareWord = 1500;
        options.seriesCode = 0x0100;
        options.lineBaud = kBaud;
        options.lineTurnaround = kTurnaround;
        sim = std::make_unique<drivesim::DriveSim>(options);
        sim->SetRegister(0x0201, 1000);
        project.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        document = std::make_unique<r640::CR640Doc>(project);
        document->OnNewDocument();
        session.SetReadTarget(&document->Groups());
        auto set = [this](int group, int entry, const char* text) {
            document->Groups()[static_cast<size_t>(group)].m_entries[static_cast<size_t>(entry)].m_strSet =
                text;
        };
        set(0, 4, "0");
        set(0, 5, "1");
        set(2, 0, "1.0");
        set(2, 1, "50.0");
        set(10, 0, "0");
        set(10, 1, "1");
        linked = OpenPaced(*sim, transport);
    }
    ~R640Paced() {
        transport.Close();
        sim->Stop();
    }

    std::unique_ptr<drivesim::DriveSim> sim;
    CTransportHolder transport;
    r640::LinkFields fields;
    r640::ProjectValues project;
    std::unique_ptr<r640::CR640Doc> document;
    r640::DriveSession session{transport, fields};
    r640::CParamTransfer transfer{session};
    r640::ShellLink link{session, transfer, transport};
    bool linked = false;
};

bool IsRead(const drivesim::LoggedRequest& request) {
    return request.bytes.size() == 8 && request.bytes[1] == 0x03;
}

bool IsWrite(const drivesim::LoggedRequest& request) {
    return request.bytes.size() >= 8 && (request.bytes[1] == 0x06 || request.bytes[1] == 0x10);
}

// A closing read: a read of a station and first register that a read since
// the last write (or closing read) made with another register count.
bool IsClosingRead(const std::vector<drivesim::LoggedRequest>& log, size_t at) {
    if (!IsRead(log[at])) return false;
    const std::vector<uint8_t>& b = log[at].bytes;
    for (size_t i = at; i-- > 0;) {
        if (IsWrite(log[i])) return false;
        const std::vector<uint8_t>& r = log[i].bytes;
        if (IsRead(log[i]) && r[0] == b[0] && r[2] == b[2] && r[3] == b[3] && (r[4] != b[4] || r[5] != b[5]))
            return true;
    }
    return false;
}

// Runs the write once per iteration and splits its time, by the drive's log,
// into the closing reads and the rest.
template <class Write>
void MeasureProof(benchmark::State& state, drivesim::DriveSim& sim, bool linked, Write write) {
    if (!linked) {
        state.SkipWithError("no paced link");
        return;
    }
    double restS = 0, proofS = 0;
    size_t exchanges = 0, closing = 0, writes = 0;
    for (auto _ : state) {
        sim.ClearLog();
        const Clock::time_point start = Clock::now();
        if (!write()) {
            state.SkipWithError("the write failed");
            return;
        }
        const Clock::time_point end = Clock::now();
        state.PauseTiming();
        const auto log = sim.RequestLog();
        closing = writes = 0;
        double proof = 0;
        for (size_t i = 0; i < log.size(); ++i) {
            writes += IsWrite(log[i]) ? 1 : 0;
            if (!IsClosingRead(log, i)) continue;
            if (!log[i].replyLastByte || i == 0 || !log[i - 1].replyLastByte) {
                state.SkipWithError("the drive did not answer a closing read");
                return;
            }
            proof += std::chrono::duration<double>(*log[i].replyLastByte - *log[i - 1].replyLastByte).count();
            ++closing;
        }
        if (writes == 0) {
            state.SkipWithError("nothing was written");
            return;
        }
        proofS += proof;
        restS += std::chrono::duration<double>(end - start).count() - proof;
        exchanges = log.size();
        state.ResumeTiming();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["exchanges"] = static_cast<double>(exchanges);
    state.counters["writes"] = static_cast<double>(writes);
    state.counters["closing_reads"] = static_cast<double>(closing);
    state.counters["write_ms"] = 1e3 * restS / runs;
    state.counters["proof_ms"] = 1e3 * proofS / runs;
    state.counters["proof_pct"] = 100.0 * proofS / restS;
}

void BM_Q730WriteAllProof(benchmark::State& state) {
    Q730Paced bench;
    MeasureProof(state, bench.sim, bench.linked,
                 [&] { return q730::WriteToDrive(bench.session, bench.transfer, {.station = 1}); });
}

void BM_R640WriteProof(benchmark::State& state) {
    R640Paced bench;
    MeasureProof(state, *bench.sim, bench.linked,
                 [&] { return r640::WriteProject(bench.link, *bench.document, 1); });
}

BENCHMARK(BM_Q730WriteAllProof)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_R640WriteProof)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
