// Every page plan of the ladder printout of a full program: 200 display lines
// (every program line full, 120 comment lines), a note on every element, the
// title block and the block parameter pages. A preview turns its pages from
// these plans.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "q730/ladder/ladder_print.h"
#include "q730/ladder/ladder_test_doc.h"
#include "q730/ladder/print_title.h"
#include "support/ladder_samples.h"

using namespace q730;

namespace {

void BM_LadderPrintAllPages(benchmark::State& state) {
    TestLadderDoc doc;
    FillFullLadder(doc.program);
    for (int i = 0; i < MaxCommentLines; ++i)
        doc.AddComment(std::min(i * 5 / 3 + 1, doc.lineCount - 1), "Comment " + std::to_string(i));
    for (int32_t kind = NoteKindI; kind <= NoteKindMD; ++kind) {
        CKeyedTextList* list = doc.notes.AddList(kind);
        for (int key = 0; key < 15; ++key) list->SetText(key, "Note " + std::to_string(key + 1) + " 泵");
    }
    for (int p = 0; p < BaseLineCount; p += 3) doc.Map(p, 2) = LadderLine::LinkDown;
    PrintTitleBlock title;
    title.SetText(PrintTitleBlock::Title, "Conveyor 3");
    LadderPrintSettings settings;
    size_t items = 0;
    for (auto _ : state) {
        const LadderPrintJob job = PrepareLadderPrint(doc, settings);
        const PrintSheet sheet = LadderPrintSheet(doc, title, settings, job);
        items = 0;
        for (const PrintPage& page : sheet.pages) items += page.items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["lines"] = doc.LineCount();
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_LadderPrintAllPages)->Unit(benchmark::kMillisecond);

}  // namespace
