// One scan of a program that fills all 80 lines with three contacts and a
// coil, links every line to the next and uses all 40 function blocks, with
// the inputs changing between scans so that edges and blocks do work. The
// scan runs every 400 ms on the user-interface thread.
#include <benchmark/benchmark.h>

#include "q730/ladder/ladder_scan.h"
#include "support/ladder_samples.h"

using namespace q730;

namespace {

void BM_ScanFullProgram(benchmark::State& state) {
    LadderProgram program;
    program.Blank();
    FillFullLadder(program);
    LadderScanEngine engine;
    engine.SetProgram(&program);
    engine.StartSimulation();
    int scan = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < engine.inputs.size(); ++i)
            engine.inputs[i] = static_cast<uint8_t>(((scan >> i) & 1) != 0);
        engine.ScanProgram();
        engine.AdvanceTimers();
        ++scan;
        benchmark::DoNotOptimize(engine.contactOn);
    }
}
BENCHMARK(BM_ScanFullProgram)->Unit(benchmark::kMicrosecond);

}  // namespace
