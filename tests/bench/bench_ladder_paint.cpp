// A full repaint of a ladder view that fills the screen of the test display
// (a frame maximised under its window manager), painted by the ladder
// painter through a buffered paint DC as the view paints: its program fills
// every cell, has a note for every element and shows the block panel of
// every line (the lines shown hold comparator, drive-control, AS and MD
// blocks).
#include <benchmark/benchmark.h>
#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/graphics.h>

#include <memory>
#include <string>

#include "bench_wx.h"
#include "q730/ladder/ladder_geometry.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/ladder_test_doc.h"
#include "q730/ladder/ui/plc_painter.h"
#include "shared/base/string_table.h"
#include "support/ladder_samples.h"

using namespace q730;

namespace {

bool StartWx() {
    static const bool started =
        StartBenchWx() && LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin");
    return started;
}

// Notes on every element.
void AddNotes(CElemNote& notes) {
    for (int32_t kind = NoteKindI; kind <= NoteKindMD; ++kind) {
        CKeyedTextList* list = notes.AddList(kind);
        for (int key = 0; key < 15; ++key) list->SetText(key, "Note " + std::to_string(key + 1) + " 泵");
    }
}

// The full ladder with its editor, in a window that paints it as the ladder
// view does, scrolled to line 20 with the cursor on line 24.
struct LadderWindow {
    TestLadderDoc doc;
    ScriptedEditorUi ui;
    LadderClipboard clipboard;
    LadderEditor editor{doc, ui, clipboard};
    const LadderPainter painter;
    wxFrame* frame = nullptr;
    wxWindow* view = nullptr;
    std::unique_ptr<PaintCount> paints;
    bool shown = false;

    LadderWindow() {
        FillFullLadder(doc.program);
        AddNotes(doc.notes);
        frame = new wxFrame(nullptr, wxID_ANY, "bench");
        view = new wxWindow(frame, wxID_ANY);
        view->SetBackgroundStyle(wxBG_STYLE_PAINT);
        view->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
        paints = std::make_unique<PaintCount>(view);
        frame->Maximize();
        shown = paints->ShowAndWaitForPaint(frame);
        const int xOrg = Origin();
        editor.SetOrigin(xOrg);
        for (int line = 0; line < BaseLineCount; ++line)
            editor.LeftDown(CellPoint({kCoilColumn, line}, xOrg));
        editor.RecountFreeCells();
        editor.SetCursor({2, 24});
    }

    int Origin() const { return DiagramOrigin(0, view->GetClientSize().GetWidth()); }

    void Paint() {
        wxAutoBufferedPaintDC dc(view);
        LadderPaintInput in;
        in.program = &doc.program;
        in.lineCount = doc.lineCount;
        in.notes = &doc.notes;
        in.editor = &editor;
        in.xOrg = Origin();
        in.scrollY = LineTop(20);
        in.area = wxRect(wxPoint(0, in.scrollY), view->GetClientSize());
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        gc->Translate(0, -in.scrollY);
        painter.Paint(*gc, in);
    }
};

void BM_LadderFullRepaint(benchmark::State& state) {
    if (!StartWx()) {
        state.SkipWithError("no X display or no string bundle");
        return;
    }
    static LadderWindow window;
    if (!window.shown) {
        state.SkipWithError("the ladder window was never mapped and painted");
        return;
    }
    const int64_t before = window.paints->Count();
    for (auto _ : state) {
        window.view->Refresh(false);
        window.view->Update();
    }
    window.paints->Check(state, before);
    state.counters["width"] = window.view->GetClientSize().GetWidth();
    state.counters["height"] = window.view->GetClientSize().GetHeight();
}

BENCHMARK(BM_LadderFullRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
