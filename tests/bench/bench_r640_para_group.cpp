// The time a user waits for the R640 group parameter dialog of group 00 of
// the second family: its three pages built from their tables, filled from a
// project, laid out, shown until the window manager has mapped it and its
// first page has painted, then closed. Needs an X display (the test
// command runs one); without one the benchmark says so and measures nothing.
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <memory>

#include "bench_bundle.h"
#include "dialog_bench.h"
#include "r640/document/r640_doc.h"
#include "r640/link/drive_session.h"
#include "r640/pages/ui/para_group_dlg.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"

using namespace r640;

namespace {

void OpenGroup00SecondFamily(benchmark::State& state) {
    if (!StartBenchWxWithBundle("r640")) {
        state.SkipWithError("no X display or no resource bundle");
        return;
    }
    HeadlessUiServices quiet;
    InstallUiServices(&quiet);
    CTransportHolder transport;
    LinkFields fields;
    ProjectValues project;
    project.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
    project.m_nModelCode = fields.m_nModelCode = 0x1100000 + 1205;
    CR640Doc document(project);
    DriveSession session(transport, fields);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    const ParaGroupContext context{document, transport, session, {}, {}, {}};
    OpenDialogEachIteration(state, [&] { return std::make_unique<CParaGroupDlg>(frame, context, 0, 18); });
    frame->Destroy();
    InstallUiServices(nullptr);
}
BENCHMARK(OpenGroup00SecondFamily)->Unit(benchmark::kMillisecond);

}  // namespace
