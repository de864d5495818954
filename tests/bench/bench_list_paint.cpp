// The parameter view on an X server with a window manager: a full repaint of the
// list with every group listed, the same with every group folded, a page
// scroll, and the view's list operations (fill, fold, refreshing all groups).
// The project is the fixture's full table of 801 parameters.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdlib>
#include <memory>
#include <memory>

#include "bench_windows.h"
#include "project_fixture.h"
#include "q730/document/list_rows.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/ui/parameter_list_ctrl.h"

using namespace q730;

namespace {

// Measures painting and list operations of one parameter view that all the benchmarks share. The
// constructor builds frame, document and view in turn and sets ok only once the rows window has
// been painted; each benchmark asks Ready first and skips when that failed. The repaint and scroll
// benchmarks also hand their starting paint count to PaintCount for checking after the loop.
// Folding state lives in the shared document, so it carries over from one benchmark to the next.
struct Setup {
    FilledProject project;
    ShellState shell;
    wxFrame* frame = nullptr;
    CQ730WxDoc* doc = nullptr;
    CParameterView* view = nullptr;
    std::unique_ptr<PaintCount> paints;
    bool ok = false;

    Setup() {
        if (!StartBenchWx()) return;
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1024, 720));
        doc = new CQ730WxDoc;
        // Ownership moves out of the fixture here: project.doc is null afterwards, and the
        // document is reached through doc->Core().
        doc->SetCore(std::shared_ptr<CQ730Doc>(std::move(project.doc)));
        view = new CParameterView;
        // The callback keeps this, which stays valid because the only Setup is the static one in
        // Shared.
        view->SetContext({[this](wxView*, int) { return new CProjectChildFrame(frame, {}); }, &shell, {}});
        view->SetDocument(doc);
        if (!view->OnCreate(doc, 0)) return;
        // Attached before the frame is shown, so that the first paint can be waited for.
        paints = std::make_unique<PaintCount>(List().RowsWindow());
        ok = paints->ShowAndWaitForPaint(frame);
        Settle();
    }
    static void Settle() { SettleBenchWindows(); }
    CParameterListCtrl& List() { return *view->List(); }
    void Repaint() { RepaintWholeList(List()); }
    void FoldAll(bool folded) {
        // Only the flags change here; the rows follow when FillList rebuilds them, and settling
        // keeps the work this causes out of the caller's timed loop.
        for (ParamGroup& group : doc->Core().Groups()) group.collapsed = folded ? 1 : 0;
        view->FillList();
        Settle();
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

// Must come before any other use of Shared: after a failed start its view and paints can still be
// null.
bool Ready(benchmark::State& state) {
    if (Shared().ok) return true;
    state.SkipWithError("no X display for the list, or the list was never painted");
    return false;
}

void BM_RepaintAllRowsListed(benchmark::State& state) {
    if (!Ready(state)) return;
    Setup& s = Shared();
    s.FoldAll(false);
    const int64_t before = s.paints->Count();
    for (auto _ : state) s.Repaint();
    s.paints->Check(state, before);
    state.counters["rows"] = s.List().GetItemCount();
}
BENCHMARK(BM_RepaintAllRowsListed)->Unit(benchmark::kMillisecond);

void BM_RepaintEveryGroupFolded(benchmark::State& state) {
    if (!Ready(state)) return;
    Setup& s = Shared();
    s.FoldAll(true);
    const int64_t before = s.paints->Count();
    for (auto _ : state) s.Repaint();
    s.paints->Check(state, before);
    state.counters["rows"] = s.List().GetItemCount();
    // Unfolds the groups again for the benchmarks that follow on the same list.
    s.FoldAll(false);
}
BENCHMARK(BM_RepaintEveryGroupFolded)->Unit(benchmark::kMillisecond);

// A page down and back, each with its repaint.
void BM_PageScrollWithRepaint(benchmark::State& state) {
    if (!Ready(state)) return;
    Setup& s = Shared();
    s.FoldAll(false);
    const int page = s.List().GetCountPerPage();
    int top = 0;
    const int64_t before = s.paints->Count();
    for (auto _ : state) {
        top = top == 0 ? page : 0;
        // With 20 rows to a page, the first iteration selects row 39, the last of the second page,
        // and the next one goes back to row 0.
        s.List().SelectItem(top == 0 ? 0 : top + page - 1);
        // Paints the invalidated area at once, inside the iteration, instead of leaving it to a
        // later event.
        s.List().RowsWindow()->Update();
    }
    s.paints->Check(state, before);
}
BENCHMARK(BM_PageScrollWithRepaint)->Unit(benchmark::kMillisecond);

void BM_FillList(benchmark::State& state) {
    if (!Ready(state)) return;
    Setup& s = Shared();
    for (auto _ : state) s.view->FillList();
    Setup::Settle();
    if (s.List().GetItemCount() == 0) state.SkipWithError("the list was filled with no rows");
}
BENCHMARK(BM_FillList)->Unit(benchmark::kMicrosecond);

void BM_FoldAndUnfoldAGroup(benchmark::State& state) {
    if (!Ready(state)) return;
    Setup& s = Shared();
    // Taken afresh on every run, so the comparison is with the group's state at the start of this
    // run.
    const int rows = s.List().GetItemCount();
    // Counts the toggles that leave a different row total: of 5 toggles the 1st, 3rd and 5th do,
    // and (5 + 1) / 2 is 3.
    int changed = 0;
    for (auto _ : state) {
        s.view->ToggleGroup(3);
        if (s.List().GetItemCount() != rows) ++changed;
    }
    Setup::Settle();
    // Every second toggle folds the group: the list then has fewer rows.
    if (changed != (state.iterations() + 1) / 2) state.SkipWithError("toggling the group did not fold it");
}
BENCHMARK(BM_FoldAndUnfoldAGroup)->Unit(benchmark::kMicrosecond);

void BM_RefreshAllGroups(benchmark::State& state) {
    if (!Ready(state)) return;
    Setup& s = Shared();
    for (auto _ : state) {
        // One iteration covers every group, so the reported time is for the whole table.
        for (int g = 0; g < GroupCount; ++g) s.view->UpdateGroupRows(g);
    }
    Setup::Settle();
}
BENCHMARK(BM_RefreshAllGroups)->Unit(benchmark::kMicrosecond);

}  // namespace
