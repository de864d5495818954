// The repaint of a lamp panel and of the keypad picture under the test run's
// X server, with the bundle's pictures, as the live windows repaint after
// every poll.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>

#include "bench_wx.h"
#include "q730/monitor/keypad.h"
#include "q730/monitor/status_panels.h"
#include "shared/base/program_folder.h"
#include "shared/monitor/ui/picture_widget.h"

using namespace q730;

namespace {

struct Setup {
    wxFrame* frame = nullptr;
    CPictureWidget* picture = nullptr;
    bool ok = false;

    Setup() {
        if (!StartBenchWx()) return;
        wxInitAllImageHandlers();
        SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/q730/");
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(760, 520));
        picture = new CPictureWidget(frame, wxID_ANY, wxPoint(0, 0), wxSize(kPanelWidth, kPanelHeight));
        frame->Show();
        Settle();
        ok = true;
    }
    static void Settle() {
        for (int i = 0; i < 20; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
        }
    }
    void Repaint(benchmark::State& state, const PictureFrame& shown) {
        if (!ok) {
            state.SkipWithError("no X display");
            return;
        }
        picture->SetFrame(shown);
        picture->Update();
        for (auto _ : state) {
            picture->Refresh(false);
            picture->Update();
        }
    }
};

Setup& TheSetup() {
    static Setup setup;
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
