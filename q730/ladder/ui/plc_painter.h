// The drawing of the ladder view: the fixed header and status bands, the
// usage table, line numbers, rails, grid, cursor and selection, contacts,
// coils, links, element names and notes, comment lines and the block panels.
// One painter serves the screen and a bitmap (benchmarks, tests).
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>

#include <limits>
#include <string>

namespace q730 {

class CElemNote;
class LadderEditor;
class LadderScanEngine;
struct LadderProgram;

// The view's display options (all on in a new view).
struct LadderViewOptions {
    bool usageTable = true;
    bool blockPanel = true;
    bool statusFields = true;
    bool elementNames = true;
    bool elementNotes = true;
};

struct LadderPaintInput {
    const LadderProgram* program = nullptr;
    int lineCount = 0;
    const CElemNote* notes = nullptr;
    const LadderEditor* editor = nullptr;
    LadderViewOptions options;
    bool simulating = false;
    bool monitoring = false;
    // The run state whose conducting slots are drawn while running.
    const LadderScanEngine* run = nullptr;
    int left = 0;  // client rectangle's left edge
    // The right edge of what the client shows unscrolled; the status band's
    // texts end inside it.
    int visibleRight = std::numeric_limits<int>::max();
    int xOrg = 0;     // diagram origin
    int scrollY = 0;  // vertical scroll position: the bands stay there
    wxRect area;      // what to draw, in logical pixels
};

// One paint's drawing state (its fonts and the strokes waiting to be drawn).
struct PaintPass;

class LadderPainter {
public:
    LadderPainter();
    // Draws the view's logical area `in.area` into a context whose origin is
    // the logical origin.
    void Paint(wxGraphicsContext& gc, const LadderPaintInput& in) const;
    // The font of the diagram's element names and of the usage table.
    const wxFont& DiagramFont() const { return m_font; }

private:
    void DrawFrame(PaintPass& p, const LadderPaintInput& in, int firstLine, int lastLine) const;
    void DrawHeader(PaintPass& p, const LadderPaintInput& in) const;
    void DrawUsageTable(PaintPass& p, const LadderPaintInput& in) const;
    void DrawDiagram(PaintPass& p, const LadderPaintInput& in, int firstLine, int lastLine) const;
    void DrawSlots(PaintPass& p, const LadderPaintInput& in, int displayLine) const;
    void DrawTexts(PaintPass& p, const LadderPaintInput& in, int displayLine) const;
    void DrawComment(PaintPass& p, const LadderPaintInput& in, int displayLine) const;
    void DrawLinks(PaintPass& p, const LadderPaintInput& in, int firstLine, int lastLine) const;
    void DrawBlockPanels(PaintPass& pass, const LadderPaintInput& in, int firstLine, int lastLine) const;
    void DrawStatus(PaintPass& p, const LadderPaintInput& in) const;

    wxFont m_font;        // 14 x 7, diagram and tables
    wxFont m_headerFont;  // 16 x 8, the element under the cursor
    wxFont m_panelFont;   // 14 x 7, block panels
};

// The text of a number with a decimal point before its last digit ("0150" -> "015.0").
std::string WithTenths(const std::string& digits);

}  // namespace q730
