// Export and import of the whole parameter list (801 parameters of a project
// from the shipped PARAM.DAT, whose values the import's check of values
// takes), as a workbook and as a CSV file.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "checked_run.h"
#include "project_fixture.h"
#include "q730/document/q730_doc.h"
#include "q730/exchange/param_exchange.h"
#include "q730/link/drive_state.h"
#include "shared/base/program_folder.h"

using namespace q730;

namespace {

// Times writing and reading back one project's parameter list as a workbook and as CSV, all on a
// single shared project. Its constructor writes list.xlsx and list.csv from that project for the
// import benchmarks to read, while the export benchmarks write to out files, so the import inputs
// stay unchanged.
struct Setup : FilledProject {
    std::string workbook;
    std::string csv;
    DriveState drive;

    Setup() {
        // Set before the document is constructed, so that CQ730Doc is built with the resources
        // folder as its program folder.
        SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/q730/data/");
        doc = std::make_unique<CQ730Doc>(frame);
        workbook = folder.File("list.xlsx");
        csv = folder.File("list.csv");
        ExportWorkbook(*doc, workbook);
        ExportCsv(*doc, "Q730-2010-H3", std::tm{}, csv);
    }
};

Setup& Shared() {
    // Built on the first call, which each benchmark makes before its timed loop.
    static Setup setup;
    return setup;
}

void BM_ExportWorkbook(benchmark::State& state) {
    Setup& s = Shared();
    RunEachChecked(state, "the export failed", [&] { return ExportWorkbook(*s.doc, s.folder.File("out.xlsx")); });
}
BENCHMARK(BM_ExportWorkbook)->Unit(benchmark::kMillisecond);

void BM_ImportWorkbook(benchmark::State& state) {
    Setup& s = Shared();
    RunEachChecked(state, "the import failed", [&] { return ImportWorkbook(*s.doc, s.workbook, s.drive); });
    // Drops what the repeated imports left in the shared fixture, so that it does not pile up
    // across benchmarks.
    s.ui.messages.clear();
}
BENCHMARK(BM_ImportWorkbook)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state) {
    Setup& s = Shared();
    RunEachChecked(state, "the export failed",
                   [&] { return ExportCsv(*s.doc, "Q730-2010-H3", std::tm{}, s.folder.File("out.csv")); });
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

void BM_ImportCsv(benchmark::State& state) {
    Setup& s = Shared();
    RunEachChecked(state, "the import failed", [&] { return ImportCsv(*s.doc, s.csv, s.drive); });
    s.ui.messages.clear();
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);

}  // namespace
