// Opening a group parameter dialog as a user waits for it, for the dialog
// benchmarks of both programs: made, shown, mapped by the window manager and
// its first page painted, then closed.
#pragma once

#include <benchmark/benchmark.h>
#include <wx/notebook.h>

#include <memory>

#include "bench_wx.h"
#include "shared/pages/ui/para_group_dialog.h"

// `open` makes the dialog (a unique_ptr); it is null or not Built() when it
// did not build. The page shown last must show more than one colour on the
// X server.
template <class Open>
void OpenDialogEachIteration(benchmark::State& state, Open open) {
    std::unique_ptr<PaintCount> paints;
    decltype(open()) dialog;
    for (auto _ : state) {
        dialog.reset();  // the one of the iteration before closes
        dialog = open();
        if (!dialog || !dialog->Built()) {
            state.SkipWithError("the dialog did not build");
            break;
        }
        paints = std::make_unique<PaintCount>(dialog->Tabs()->GetCurrentPage());
        if (!paints->ShowAndWaitForPaint(dialog.get())) {
            state.SkipWithError("the dialog was never mapped and painted");
            break;
        }
        benchmark::DoNotOptimize(dialog->PageCount());
    }
    // Where the window manager put the dialog is known once its move has come
    // back; until then the X server may show something else at the place read.
    if (!state.error_occurred() && dialog && !WaitUntilPainted(paints->Window()))
        state.SkipWithError("the dialog's page shows one colour: nothing was painted");
    dialog.reset();
}
