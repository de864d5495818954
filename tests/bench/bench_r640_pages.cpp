// A single-row write of an R640 page, and group 05's transmit, against the simulated drive, over TCP
// loopback and over a pseudo terminal, measured against its exchanges (lock
// state, run state, the write) replayed alone. The paced pauses are left out
// of both (the transport's pause does not sleep here), so the share beyond
// the exchanges is what the page engine adds.
#include <benchmark/benchmark.h>

#include <string>

#include "drivesim/drive_sim.h"
#include "exchange_replay.h"
#include "r640/document/r640_doc.h"
#include "r640/link/param_transfer.h"
#include "r640/pages/group_tables.h"
#include "r640/pages/page_profile.h"
#include "r640/pages/page_seams.h"
#include "r640/pages/page_tables.h"
#include "r640_bench_link.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"
#include "shared/pages/group_core.h"
#include "shared/pages/para_page_core.h"
#include "support/loopback.h"

using namespace r640;

namespace {

struct Bench : R640BenchLink {
    explicit Bench(bool pty) : R640BenchLink(pty, 1205, "R640-2P5-Hxx") {
        fields.m_bLinked = 1;
        // The second tab of group 00 holds values within its bounds.
        for (int position = 10; position < 20; ++position)
            document->Groups()[0].m_entries[size_t(position)].m_strSet = "1.00";
        transport.SetPacedPause(std::chrono::milliseconds(0));
    }
};

struct Replayed {
    drivesim::DriveSim& sim;
    CTransportHolder& transport;
    bool linked;
};

// Group 05's time rows hold values within their bounds (from 0.1 on).
void TimesInRange(CR640Doc& document) {
    auto& entries = document.Groups()[5].m_entries;
    for (size_t position = 9; position < entries.size(); ++position) entries[position].m_strSet = "1.0";
}

// The page engine's seams over a benchmark link, with quiet message boxes.
struct Measured {
    explicit Measured(bool pty)
        : bench((InstallUiServices(&quiet), pty)),
          drive(bench.transport, bench.session, bench.transfer, *bench.document),
          document(*bench.document) {
        TimesInRange(*bench.document);
    }
    ~Measured() { InstallUiServices(nullptr); }
    // Measures `action` (true when its write landed) against its exchanges
    // replayed alone; each run shows exactly one message.
    template <class Action>
    void Measure(benchmark::State& state, Action action) {
        Replayed replayed{*bench.sim, bench.transport, bench.linked};
        MeasureAgainstExchanges(state, replayed, bench.fields.m_strLastError, [&] {
            quiet.messages.clear();
            return action() && quiet.messages.size() == 1;
        });
    }

    HeadlessUiServices quiet;
    Bench bench;
    R640PageDrive drive;
    R640PageDocument document;
};

void BM_R640RowWrite(benchmark::State& state) {
    Measured run(state.range(0) != 0);
    ParaPageCore page(kPara00Page2A, R640PageProfile(), run.document, run.drive);
    page.Fill();
    page.Values().SetText(1037, "12.5");
    run.Measure(state, [&] {
        page.OnRowButton(3);
        return run.bench.sim->GetRegister(0x000E) == 125;
    });
}

// A row of group 05 (05-01, two decimals) written while the page reads the run state.
void BM_R640Group05RowWrite(benchmark::State& state) {
    Measured run(state.range(0) != 0);
    ParaPageCore page(kPara05Page1, R640PageProfile(), run.document, run.drive);
    page.Fill();
    page.Values().SetText(1034, "12.34");
    run.Measure(state, [&] {
        page.OnRowButton(1);
        return run.bench.sim->GetRegister(0x0501) == 1234;
    });
}

// Group 05's transmit: the drive checks, then two function 0x10 requests.
void BM_R640Group05Transmit(benchmark::State& state) {
    Measured run(state.range(0) != 0);
    GroupCore group(*GroupTableOf(5), R640GroupProfile(), R640PageProfile(), run.document, run.drive,
                    FamilyIndexOf(1205));
    group.Open(-1);
    group.Page(2).Values().SetText(1038, "3600.0");
    run.Measure(state, [&] {
        group.Transmit();
        return run.bench.sim->GetRegister(0x0520) == 36000;
    });
}

// Argument 0: TCP loopback; 1: pseudo terminal.
BENCHMARK(BM_R640Group05RowWrite)
    ->ArgName("pty")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_R640Group05Transmit)
    ->ArgName("pty")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_R640RowWrite)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
