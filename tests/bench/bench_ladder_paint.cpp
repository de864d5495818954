// A full repaint of a 1920 x 1080 ladder view whose program fills every cell,
// has a note for every element and shows the block panel of every line (the
// lines shown hold comparator, drive-control, AS and MD blocks).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/init.h>

#include <memory>
#include <string>

#include "q730/ladder/ladder_geometry.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/ladder_test_doc.h"
#include "q730/ladder/ui/plc_painter.h"
#include "shared/base/string_table.h"
#include "support/ladder_samples.h"

using namespace q730;

namespace {

bool StartWx() {
    static const bool started = [] {
        wxApp::SetInstance(new wxApp());
        int argc = 1;
        char name[] = "bench_ladder_paint";
        char* argv[] = {name, nullptr};
        return wxEntryStart(argc, argv) && LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin");
    }();
    return started;
}

// False for an empty picture: every pixel of one colour.
bool HasTwoColours(const wxImage& image) {
    const unsigned char* rgb = image.GetData();
    const size_t bytes = 3 * static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 3; i < bytes; ++i) {
        if (rgb[i] != rgb[i % 3]) return true;
    }
    return false;
}

// Notes on every element.
void AddNotes(CElemNote& notes) {
    for (int32_t kind = NoteKindI; kind <= NoteKindMD; ++kind) {
        CKeyedTextList* list = notes.AddList(kind);
        for (int key = 0; key < 15; ++key) list->SetText(key, "Note " + std::to_string(key + 1) + " 泵");
    }
}

void BM_LadderFullRepaint(benchmark::State& state) {
    if (!StartWx()) {
        state.SkipWithError("no display for wx");
        return;
    }
    TestLadderDoc doc;
    FillFullLadder(doc.program);
    AddNotes(doc.notes);
    ScriptedEditorUi ui;
    LadderClipboard clipboard;
    LadderEditor editor(doc, ui, clipboard);
    const int xOrg = DiagramOrigin(0, 1920);
    editor.SetOrigin(xOrg);
    for (int line = 0; line < BaseLineCount; ++line) editor.LeftDown(CellPoint({kCoilColumn, line}, xOrg));
    editor.RecountFreeCells();
    editor.SetCursor({2, 24});
    const int scroll = LineTop(20);
    LadderPaintInput in;
    in.program = &doc.program;
    in.lineCount = doc.lineCount;
    in.notes = &doc.notes;
    in.editor = &editor;
    in.xOrg = xOrg;
    in.scrollY = scroll;
    in.area = wxRect(0, scroll, 1920, 1080);
    const LadderPainter painter;
    wxBitmap bitmap(1920, 1080, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        gc->Translate(0, -scroll);
        painter.Paint(*gc, in);
        gc->Flush();
    }
    dc.SelectObject(wxNullBitmap);
    if (!HasTwoColours(bitmap.ConvertToImage())) state.SkipWithError("the picture is of one colour");
}

BENCHMARK(BM_LadderFullRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
