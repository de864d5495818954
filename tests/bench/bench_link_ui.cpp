// The user-interface cost of the drive commands, in the real windows under an
// X server: one step of the progress window (its text, its bar, and the
// repaint that a synchronous transfer lets happen at each step), and the
// delivery of an auto-refresh pass (the pass's values taken into the project,
// the modified flags cleared, the set values of all 801 listed parameters
// rewritten in the list and the list painted).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_windows.h"
#include "q730/document/q730_doc.h"
#include "q730/link/auto_refresh.h"
#include "q730/link/drive_session.h"
#include "q730/link/drive_state.h"
#include "q730/shell/shell_state.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "q730/shell/ui/shell_bundle.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

using namespace q730;

namespace {

// wx, the bundle and a shown main window, once for the process; null without a display.
BenchWindows* Start() {
    return StartBenchWindows(&LoadShellBundle, "q730");
}

void BM_ProgressStep(benchmark::State& state) {
    if (!Start()) {
        state.SkipWithError("no X display");
        return;
    }
    const std::vector<std::string> texts = {LoadString(61657), LoadString(61658), LoadString(61659)};
    int step = 0;
    for (auto _ : state) {
        Ui().ReportProgress(texts[static_cast<size_t>(step % 3)], step % 24, 24);
        ++step;
    }
    Ui().ReportProgress(std::string(), -1, 0);
}
BENCHMARK(BM_ProgressStep)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A parameter view of the shipped PARAM.DAT, every group listed.
struct ListedProject {
    ListedProject() {
        BenchWindows& w = *Start();
        document = new CQ730WxDoc;
        document->SetCore(std::make_shared<CQ730Doc>(drive.frame));
        view = new CParameterView;
        view->SetContext({[&w](wxView*, int) {
                              auto* child = new CParameterFrame(w.frame, {});
                              w.frame->GetSizer()->Add(child, 1, wxEXPAND);
                              return static_cast<CProjectChildFrame*>(child);
                          },
                          &shell,
                          {}});
        view->SetDocument(document);
        view->OnCreate(document, 0);
        view->FillList();
        w.frame->Layout();
    }
    // Two passes that read every entry and differ in `changed` of them
    // (spread over the table); the pass takes turns between them.
    void MakePasses(int changed) {
        read.clear();
        const std::vector<ParamGroup>& groups = document->Core().Groups();
        int index = 0;
        for (int turn = 0; turn < 2; ++turn) passes[turn] = groups;
        for (size_t g = 0; g < groups.size(); ++g) {
            for (size_t p = 0; p < groups[g].entries.size(); ++p, ++index) {
                read.push_back({GroupNumberOfIndex(static_cast<int>(g)), static_cast<int>(p)});
                const bool changes = changed > 0 && index % (801 / changed) == 0;
                for (int turn = 0; turn < 2; ++turn)
                    passes[turn][g].entries[p].readValue =
                        std::to_string(changes ? turn * 1000 + index : index);
            }
        }
    }
    static int GroupNumberOfIndex(int index) { return index <= 18 ? index : index + 1; }

    DriveState drive;
    ShellState shell;
    CQ730WxDoc* document = nullptr;
    CParameterView* view = nullptr;
    std::vector<ParamGroup> passes[2];
    std::vector<EntryRef> read;
};

void BM_AutoRefreshDelivery(benchmark::State& state) {
    if (!Start()) {
        state.SkipWithError("no X display");
        return;
    }
    static ListedProject project;
    project.MakePasses(static_cast<int>(state.range(0)));
    CQ730Doc& core = project.document->Core();
    const int groups = static_cast<int>(core.Groups().size());
    size_t entries = 0;
    for (const ParamGroup& group : core.Groups()) entries += group.entries.size();
    int turn = 0;
    for (auto _ : state) {
        AutoRefresh::TakePass(core, project.drive, project.passes[turn], project.read, project.drive);
        core.ClearModifiedFlags();
        for (int g = 0; g < groups; ++g) project.view->UpdateGroupRows(g);
        project.view->List()->Update();
        turn = 1 - turn;
    }
    state.counters["entries"] = static_cast<double>(entries);
}
// The values a pass changes: ten (a drive at work), and every one.
BENCHMARK(BM_AutoRefreshDelivery)
    ->ArgName("changed")
    ->Arg(10)
    ->Arg(801)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
