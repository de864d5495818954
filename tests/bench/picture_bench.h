// What the live windows' repaint benchmarks of both programs share: a
// picture widget on a shown frame under the test run's X server, with the
// program's bundle pictures.
#pragma once

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <memory>
#include <string>

#include "bench_wx.h"
#include "shared/base/program_folder.h"
#include "shared/monitor/ui/picture_widget.h"

// A picture widget on a shown frame, with the program's bundle pictures.
struct PictureBench {
    wxFrame* frame = nullptr;
    CPictureWidget* picture = nullptr;
    bool ok = false;

    PictureBench(const std::string& programFolder, const wxSize& size) {
        if (!StartBenchWx()) return;
        wxInitAllImageHandlers();
        SetProgramFolder(programFolder);
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(760, 520));
        picture = new CPictureWidget(frame, wxID_ANY, wxPoint(0, 0), size);
        paints = std::make_unique<PaintCount>(picture);
        ok = paints->ShowAndWaitForPaint(frame);
    }
    void Repaint(benchmark::State& state, const PictureFrame& shown) {
        if (!ok) {
            state.SkipWithError("no X display, or the window was never painted");
            return;
        }
        picture->SetFrame(shown);
        picture->Update();
        const int64_t before = paints->Count();
        for (auto _ : state) {
            picture->Refresh(false);
            picture->Update();
        }
        paints->Check(state, before);
    }

    std::unique_ptr<PaintCount> paints;
};
