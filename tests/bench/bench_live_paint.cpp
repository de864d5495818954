// The repaint of a lamp panel and of the keypad picture under the test run's
// X server, with the bundle's pictures, as the live windows repaint after
// every poll.
#include <benchmark/benchmark.h>

#include "picture_bench.h"
#include "q730/monitor/keypad.h"
#include "q730/monitor/status_panels.h"

using namespace q730;

namespace {

PictureBench& TheSetup() {
    static PictureBench setup(FERROWEN_SOURCE_DIR "/resources/q730/", wxSize(kPanelWidth, kPanelHeight));
    return setup;
}

void BM_StatusPanelRepaint(benchmark::State& state) {
    StatusPanelValues values;
    values.statusWord = 0xFFFF;
    values.faultCode = 2;
    values.values = {5000, 4990, 5400, 123, 1500, 5, 1000, 2000};
    TheSetup().Repaint(state, StatusPanelFrame(values, true, 600));
}

void BM_TerminalPanelRepaint(benchmark::State& state) {
    TheSetup().Repaint(state, TerminalPanelFrame({0x3F, 0x07}));
}

void BM_KeypadRepaint(benchmark::State& state) {
    KeypadState keypad;
    keypad.block[3] = 12345;
    keypad.block[0] = 0x000B;
    keypad.commRun = true;
    keypad.commFrequency = true;
    TheSetup().Repaint(state, KeypadFrame(keypad, 0, 600));
}

}  // namespace

BENCHMARK(BM_StatusPanelRepaint)->UseRealTime();
BENCHMARK(BM_TerminalPanelRepaint)->UseRealTime();
BENCHMARK(BM_KeypadRepaint)->UseRealTime();
