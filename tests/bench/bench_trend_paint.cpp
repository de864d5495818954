// A full repaint of the trend chart with four curves at the widest window
// (36,000 samples each) into a 1200 x 700 window on an X server with a window
// manager, and into a bitmap (the picture of the window).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "bench_wx.h"
#include "shared/trend/ui/trend_chart.h"

namespace {

const std::vector<TrendItem> kItems = {{"a", TrendItemKind::Word, 0, TrendScaleRule::Fixed, 1},
                                       {"b", TrendItemKind::Word, 1, TrendScaleRule::Fixed, 1},
                                       {"c", TrendItemKind::Word, 2, TrendScaleRule::Fixed, 1},
                                       {"d", TrendItemKind::Word, 3, TrendScaleRule::Fixed, 1}};

// Fills the recorder before wx starts, then builds the window. `ok` turns true only after the
// chart has painted once; without a display it stays false and `chart` and `paints` stay null, so
// a benchmark must test `ok` before it uses them.
struct Setup {
    TrendRecorder recorder{kItems, kMaxTrendSpanMs};
    wxFrame* frame = nullptr;
    CTrendChart* chart = nullptr;
    bool ok = false;

    Setup() {
        for (size_t k = 0; k < kTrendCurves; ++k) recorder.Curves()[k].item = kItems[k].text;
        // The first curve's ramp runs from 0 to 999. Its maximum has to be set before
        // ApplyCurveRanges is called.
        recorder.Curves()[0].maxText = "1000";
        ApplyCurveRanges(recorder.Curves());
        recorder.StartRecording(0);
        for (int i = 0; i < 36000; ++i) {
            const auto wave = [i](double period, double phase) {
                // The value stays between 5 and 95, so the cast never meets a negative number. A
                // full wave takes 2 pi times `period` samples: about 1885 for 300, about 57 for 9.
                return static_cast<uint16_t>(50 + 45 * std::sin(i / period + phase));
            };
            recorder.AddSample(
                TrendBlock{{static_cast<uint16_t>(i % 1000), wave(300, 0), wave(70, 1), wave(9, 2)}, 0},
                i * 0.1);
        }
        if (!StartBenchWx()) return;
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1200, 700));
        chart = new CTrendChart(frame, wxID_ANY, recorder, {}, {"Value:", "Unit", "off"});
        frame->SetClientSize(1200, 700);
        // Attached before the frame is shown, so that the first paint can be waited for.
        paints = std::make_unique<PaintCount>(chart);
        ok = paints->ShowAndWaitForPaint(frame);
    }
    std::unique_ptr<PaintCount> paints;
};

Setup& Chart() {
    // Built on the first call and shared by the benchmarks, which all draw the same 36,000
    // samples.
    static Setup setup;
    return setup;
}

void RepaintWindow(benchmark::State& st) {
    Setup& s = Chart();
    if (!s.ok) {
        st.SkipWithError("no X display");
        return;
    }
    const int64_t before = s.paints->Count();
    for (auto _ : st) {
        // Refresh only marks the window as dirty; Update makes the paint happen inside this
        // iteration instead of leaving it to a later event loop.
        s.chart->Refresh(false);
        s.chart->Update();
    }
    s.paints->Check(st, before);
    st.counters["samples"] = static_cast<double>(s.recorder.Store().Samples().size());
}

void PaintBitmap(benchmark::State& st) {
    Setup& s = Chart();
    if (!s.ok) {
        st.SkipWithError("no X display");
        return;
    }
    wxBitmap bitmap(1200, 700);
    TrendChartState state;
    for (auto _ : st) {
        // The DC ends with each pass, which releases the bitmap before CheckPicture gets it.
        wxMemoryDC dc(bitmap);
        PaintTrendChart(dc, wxSize(1200, 700), s.recorder, {}, {"Value:", "Unit", "off"}, state);
    }
    CheckPicture(st, bitmap);
}

// The extremes band under the chart (1200 x 110) into a bitmap, as the band
// timer repaints it ten times a second while sampling.
void PaintBand(benchmark::State& st) {
    Setup& s = Chart();
    if (!s.ok) {
        st.SkipWithError("no X display");
        return;
    }
    // Needs the shared setup too, since wx must be running before a bitmap is made.
    wxBitmap bitmap(1200, 110);
    for (auto _ : st) {
        wxMemoryDC dc(bitmap);
        PaintTrendExtremes(dc, wxSize(1200, 110), s.recorder, {"Max:", "Min:", 10});
    }
    CheckPicture(st, bitmap);
}

BENCHMARK(RepaintWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintBand)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintBitmap)->Unit(benchmark::kMillisecond);

}  // namespace
