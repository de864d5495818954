// Opening and saving a full Q730 project: all 801 parameters set, every line
// record and block table filled, comment lines and notes.
#include <benchmark/benchmark.h>

#include <memory>

#include "checked_run.h"
#include "project_fixture.h"
#include "q730/document/q730_doc.h"

using namespace q730;

namespace {

struct Setup : FilledProject {
    std::vector<uint8_t> bytes;
    std::string path;

    Setup() {
        doc->EncodeProject(bytes);
        path = folder.File("full.qpc");
        doc->SaveProject(path);
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

// What opening a project costs: a new document (definition file) and the file read into it.
void BM_OpenProject(benchmark::State& state) {
    Setup& s = Shared();
    RunEachChecked(state, "the project did not load", [&] {
        ProjectFrameState frame;
        CQ730Doc doc(frame);
        return doc.LoadProject(s.path);
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMicrosecond);

// The reader alone, from memory, on a document built beforehand.
void BM_LoadProjectFromMemory(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        ProjectFrameState frame;
        auto doc = std::make_unique<CQ730Doc>(frame);
        state.ResumeTiming();
        if (!doc->LoadProjectFrom(s.bytes)) {
            state.SkipWithError("the project did not load");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_LoadProjectFromMemory)->Unit(benchmark::kMicrosecond);

// Saving: encode, write a temporary file, flush it to disk, rename it over the old one.
void BM_SaveProject(benchmark::State& state) {
    Setup& s = Shared();
    RunEachChecked(state, "the project was not saved", [&] { return s.doc->SaveProject(s.path); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMicrosecond);

void BM_EncodeProject(benchmark::State& state) {
    Setup& s = Shared();
    std::vector<uint8_t> bytes;
    RunEachChecked(state, "the project was not encoded", [&] { return s.doc->EncodeProject(bytes); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_EncodeProject)->Unit(benchmark::kMicrosecond);

}  // namespace
