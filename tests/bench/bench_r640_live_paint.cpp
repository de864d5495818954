// The repaint of an R640 panel and of the keypad picture (with its knob
// pointer) under the test run's X server, with the bundle's pictures, as the
// live windows repaint after every poll.
#include <benchmark/benchmark.h>
#include <wx/dc.h>

#include "picture_bench.h"
#include "r640/monitor/keypad_core.h"
#include "r640/monitor/status_panels.h"

using namespace r640;

namespace {

PictureBench& TheSetup() {
    static PictureBench setup(FERROWEN_SOURCE_DIR "/resources/r640/", wxSize(kPanelWidth, kPanelHeight));
    return setup;
}

void BM_StatusPanelRepaint(benchmark::State& state) {
    StatusValues values{0x000F, 0x0012, 6000, 5999, 2205, 311, 150};
    TheSetup().Repaint(state, StatusPanelFrame(values, true));
}

void BM_TerminalPanelRepaint(benchmark::State& state) {
    TheSetup().Repaint(state, TerminalPanelFrame(0x005F, true));
}

void BM_KeypadRepaint(benchmark::State& state) {
    KeypadState keypad;
    keypad.monitor[0] = 12345;
    keypad.status = 0x0003;
    keypad.commRun = true;
    keypad.dataReady = true;
    const KnobPointer pointer = PlaceKnob(3000, 0, 6000);
    if (TheSetup().ok) {
        TheSetup().picture->SetOverlay([pointer](wxDC& dc) {
            wxPoint corners[3];
            for (size_t n = 0; n < pointer.size(); ++n) corners[n] = wxPoint(pointer[n].x, pointer[n].y);
            dc.SetBrush(*wxRED_BRUSH);
            dc.DrawPolygon(3, corners);
        });
    }
    TheSetup().Repaint(state, KeypadFrame(keypad, 0));
}

}  // namespace

BENCHMARK(BM_StatusPanelRepaint)->UseRealTime();
BENCHMARK(BM_TerminalPanelRepaint)->UseRealTime();
BENCHMARK(BM_KeypadRepaint)->UseRealTime();
