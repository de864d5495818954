// The time a user waits for the group parameter dialog of group 00: its five
// pages built from their tables, filled from a project, laid out, shown until
// the window manager has mapped it and its first page has painted, then
// closed. Needs an X display (the test command runs one); without one the
// benchmark says so and measures nothing.
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <memory>

#include "bench_bundle.h"
#include "dialog_bench.h"
#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "shared/base/program_folder.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"

using namespace q730;

namespace {

// wx with the program's bundle and its data folder, once for the process.
bool StartWx() {
    static const bool started = [] {
        SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/q730/data/");
        return StartBenchWxWithBundle("q730");
    }();
    return started;
}

void OpenGroup00(benchmark::State& state) {
    if (!StartWx()) {
        state.SkipWithError("no X display or no resource bundle");
        return;
    }
    HeadlessUiServices quiet;
    InstallUiServices(&quiet);
    CTransportHolder transport;
    DriveState drive;
    CQ730Doc document(drive.frame);
    DriveSession session(transport, drive);
    session.SetDocument(&document);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    const ParaGroupContext context{document, session, {}, {}, {}};
    OpenDialogEachIteration(state, [&] { return std::make_unique<CParaGroupDlg>(frame, context, 0, 18); });
    frame->Destroy();
    InstallUiServices(nullptr);
}
BENCHMARK(OpenGroup00)->Unit(benchmark::kMillisecond);

}  // namespace
