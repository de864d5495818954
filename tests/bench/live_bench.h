// What the live windows' benchmarks of both programs share: running one poll
// tick per iteration over a link to the simulated drive, the same reads sent
// bare, and the repaint of a picture widget under the test run's X server.
#pragma once

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bench_wx.h"
#include "shared/base/program_folder.h"
#include "shared/monitor/ui/picture_widget.h"

// The reads a tick sends: first register and count (at most 14).
using LiveReads = std::vector<std::pair<uint16_t, uint16_t>>;

// A link has `ok`, `port` (a RegisterPort) and Error(); argument 1 of the
// benchmark runs it over a pseudo terminal, 0 over TCP.
template <class Link, class Tick>
void RunLinkTicks(benchmark::State& state, Tick tick) {
    Link link(state.range(0) == 1);
    if (!link.ok) {
        state.SkipWithError("no link to the simulated drive");
        return;
    }
    for (auto _ : state) {
        if (!tick(link)) {
            state.SkipWithError(link.Error().c_str());
            return;
        }
    }
}

template <class Link>
void RunBareReads(benchmark::State& state, const LiveReads& reads) {
    RunLinkTicks<Link>(state, [&reads](Link& link) {
        std::array<uint16_t, 14> values{};
        for (const auto& [first, count] : reads) {
            if (!link.port.Read(1, first, std::span(values.data(), count)).Ok(0x03)) return false;
        }
        return true;
    });
}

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
        frame->Show();
        for (int i = 0; i < 20; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
        }
        ok = true;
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
