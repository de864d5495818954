// A single-row write of an R640 page against the simulated drive, over TCP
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
#include "r640/pages/page_profile.h"
#include "r640/pages/page_seams.h"
#include "r640/pages/page_tables.h"
#include "r640_bench_link.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"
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
        transport.m_pacedSleep = [](std::chrono::milliseconds) {};
    }
};

void BM_R640RowWrite(benchmark::State& state) {
    HeadlessUiServices quiet;
    InstallUiServices(&quiet);
    Bench bench(state.range(0) != 0);
    R640PageDrive drive(bench.transport, bench.session, bench.transfer, *bench.document);
    R640PageDocument document(*bench.document);
    ParaPageCore page(kPara00Page2A, R640PageProfile(), document, drive);
    page.Fill();
    page.Values().SetText(1037, "12.5");
    struct Replayed {
        drivesim::DriveSim& sim;
        CTransportHolder& transport;
        bool linked;
    } replayed{*bench.sim, bench.transport, bench.linked};
    MeasureAgainstExchanges(state, replayed, bench.fields.m_strLastError, [&] {
        quiet.messages.clear();
        page.OnRowButton(3);
        return quiet.messages.size() == 1 && bench.sim->GetRegister(0x000E) == 125;
    });
    InstallUiServices(nullptr);
}

// Argument 0: TCP loopback; 1: pseudo terminal.
BENCHMARK(BM_R640RowWrite)->ArgName("pty")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
