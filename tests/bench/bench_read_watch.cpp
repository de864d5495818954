// What the read watch's closing request costs a read on a clean line, against
// the read's own exchanges, through a line paced at 19200 baud (the simulated
// drive sends each reply byte at the line's speed, the link keeps the frame
// gap): a Q730 read-all and the R640 group read of a Read. Taken from the
// drive's log: the read's exchanges run from its first request to the last
// reply before the closing request, the check from there to the closing
// reply's last byte. Also the time from the call to the message of a Q730
// read-all against a drive that does not answer, with the shipped time-out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/param_transfer.h"
#include "q730/link/read_all.h"
#include "r640/link/read_all.h"
#include "r640_bench_link.h"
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
    void ShowMessage(const std::string&, MessageKind) override { ++messages; }
    int messages = 0;
};

// The link to a paced drive over a pseudo terminal, timed as a serial line.
bool OpenPaced(drivesim::DriveSim& sim, CTransportHolder& transport) {
    transport.SetLineTiming(LineTiming::Always);
    const std::string path = sim.StartPty();
    return transport.InitComm(path.c_str(), kBaud, 8, 0, 1.0f, 2048, 2048) != 0;
}

struct Q730Paced {
    explicit Q730Paced(bool silent) {
        static const bool loaded = [] {
            SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/q730/data/");
            return LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin");
        }();
        InstallUiServices(&ui);
        document = std::make_unique<q730::CQ730Doc>(state.frame);
        session.SetDocument(document.get());
        state.firmware = 1.51f;
        LoadDriveSim(sim, *document, {1, 1510, 0x0400}, 0);
        if (silent) sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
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

// The R640 project and drive of the R640 transfer benchmark, on a paced line.
struct R640Paced : R640BenchLink {
    R640Paced() : R640BenchLink(true, 17826997, "M7-6300-E2P5", kBaud, kTurnaround) {
        session.SetFirmware(1.5f);
        session.SetReadTarget(&document->Groups());
        sim->SetRegister(0x0201, 1000);
    }
};

// Runs the read once per iteration and splits its time, by the drive's log,
// into the read's exchanges and the closing request.
template <class Read>
void MeasureCheck(benchmark::State& state, drivesim::DriveSim& sim, bool linked, Read read) {
    if (!linked) {
        state.SkipWithError("no paced link");
        return;
    }
    double readS = 0, checkS = 0;
    size_t exchanges = 0;
    for (auto _ : state) {
        sim.ClearLog();
        if (!read()) {
            state.SkipWithError("the read failed");
            return;
        }
        state.PauseTiming();
        const auto log = sim.RequestLog();
        if (log.size() < 2 || !log.back().replyLastByte || !log[log.size() - 2].replyLastByte) {
            state.SkipWithError("the drive did not answer every request");
            return;
        }
        const Clock::time_point lastReply = *log[log.size() - 2].replyLastByte;
        readS += std::chrono::duration<double>(lastReply - log.front().received).count();
        checkS += std::chrono::duration<double>(*log.back().replyLastByte - lastReply).count();
        exchanges = log.size() - 1;
        state.ResumeTiming();
    }
    const auto reads = static_cast<double>(state.iterations());
    state.counters["exchanges"] = static_cast<double>(exchanges);
    state.counters["read_ms"] = 1e3 * readS / reads;
    state.counters["check_ms"] = 1e3 * checkS / reads;
    state.counters["check_pct"] = 100.0 * checkS / readS;
}

void BM_Q730ReadAllCheck(benchmark::State& state) {
    Q730Paced bench(false);
    MeasureCheck(state, bench.sim, bench.linked,
                 [&] { return q730::ReadFromDrive(bench.session, bench.transfer, {.station = 1}); });
}

void BM_R640GroupReadCheck(benchmark::State& state) {
    R640Paced bench;
    MeasureCheck(state, *bench.sim, bench.linked, [&] {
        return r640::ReadAllGroups(bench.transfer, bench.session, bench.document->Groups(), 1);
    });
}

// From the call to its message against a drive that does not answer, with
// the program's own reply time-out: the first read on a fresh link, and the
// reads after it, which first let the line settle from the failure before.
void BM_Q730ReadAllSilentDrive(benchmark::State& state) {
    Q730Paced bench(true);
    if (!bench.linked) {
        state.SkipWithError("no paced link");
        return;
    }
    double firstMs = 0, laterMs = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        const int before = bench.ui.messages;
        const Clock::time_point start = Clock::now();
        if (q730::ReadFromDrive(bench.session, bench.transfer, {.station = 1}) || bench.ui.messages != before + 1) {
            state.SkipWithError("the read did not end with one message");
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        (calls++ == 0 ? firstMs : laterMs) += ms;
    }
    state.counters["first_ms"] = firstMs;
    state.counters["later_ms"] = calls > 1 ? laterMs / static_cast<double>(calls - 1) : 0.0;
    state.counters["timeout_ms"] = bench.transport.ReplyTimeout();
}

BENCHMARK(BM_Q730ReadAllCheck)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_R640GroupReadCheck)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Q730ReadAllSilentDrive)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
