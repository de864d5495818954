/*
 * Draws the ladder view for one update area from the pointers and flags in LadderPaintInput. Paint
 * works from back to front: background, rails and grid, header, usage table, line numbers,
 * diagram, block panels and finally the status band. The diagram lies in logical pixels, 62 to a
 * display line, while header, table and status add scrollY and so stay in place. The steps share
 * one PaintPass, which caches fonts and character widths and holds back straight lines. Held lines
 * appear when flushed, so a step must flush before drawing what belongs on top and before it ends.
 */
#include "q730/ladder/ui/plc_painter.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "q730/ladder/elem_note.h"
#include "q730/ladder/element_usage.h"
#include "q730/ladder/function_blocks.h"
#include "q730/ladder/ladder_editor.h"
#include "q730/ladder/ladder_geometry.h"
#include "q730/ladder/ladder_program.h"
#include "q730/ladder/ladder_scan.h"
#include "q730/ladder/ladder_strings.h"
#include "q730/ladder/operand_text.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

const wxColour kWhite(255, 255, 255);
const wxColour kBlack(0, 0, 0);
const wxColour kGrid(200, 200, 200);
// Fills both the cursor's cell and the selected lines.
const wxColour kCursor(75, 125, 100);
const wxColour kBlue(0, 0, 255);
const wxColour kMagenta(255, 0, 255);
const wxColour kGreen(0, 255, 0);
const wxColour kComment(130, 115, 2);
const wxColour kHeader(50, 150, 56);
const wxColour kStatus(80, 150, 56);

// The number right-aligned in `width` places ("%3d").
std::string Aligned(int value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*d", width, value);
    return text;
}

// x2 and y2 lie just outside the rectangle: 10 to 20 fills ten pixels. The transparent pen keeps
// an outline from adding to that.
void Fill(wxGraphicsContext& gc, const wxColour& colour, double x1, double y1, double x2, double y2) {
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(colour));
    gc.DrawRectangle(x1, y1, x2 - x1, y2 - y1);
}

}  // namespace

// The graphics fonts of one paint, each made once for a font and colour.
// Making one asks the window for its resolution, a round trip to the X
// server, so the resolution is asked once and the fonts are made at it.
class PaintFonts {
public:
    // Keeps a reference to the context, so it must not outlive the paint.
    explicit PaintFonts(wxGraphicsContext& gc) : m_gc(gc) { gc.GetDPI(&m_dpi.x, &m_dpi.y); }

    // Fonts are matched by address, so a caller must pass one that lives through the whole paint,
    // not a temporary. The early return relies on font changes going through here; a direct
    // SetFont on the context would leave m_current out of step.
    void Use(const wxFont& font, const wxColour& colour) {
        if (m_current < m_made.size() && m_made[m_current].font == &font && m_made[m_current].colour == colour)
            return;
        const auto found = std::ranges::find_if(
            m_made, [&](const Made& made) { return made.font == &font && made.colour == colour; });
        // Taken before push_back makes the iterator invalid. When nothing was found it equals the
        // old size, which is the index of the entry about to be added.
        m_current = static_cast<size_t>(found - m_made.begin());
        if (found == m_made.end())
            m_made.push_back({&font, colour, m_gc.GetRenderer()->CreateFontAtDPI(font, m_dpi, colour)});
        m_gc.SetFont(m_made[m_current].made);
    }

private:
    // The source font's address and the colour form the key, and `made` is the graphics font built
    // for them.
    struct Made {
        const wxFont* font;
        wxColour colour;
        wxGraphicsFont made;
    };
    wxGraphicsContext& m_gc;
    wxRealPoint m_dpi;
    std::vector<Made> m_made;
    size_t m_current = 0;
};

// Lines waiting to be stroked with one pen, as one path: a path of many lines
// is stroked at about the cost of one line. Only lines along the axes wait,
// whose pixels are the same stroked together or one by one; a new pen strokes
// what waits first, so lines keep the order of their pens. A slanted line or
// an ellipse is stroked at once: where it meets another line in a common path
// its pixels could differ.
class Strokes {
public:
    explicit Strokes(wxGraphicsContext& gc) : m_gc(gc), m_path(gc.CreatePath()) {}

    void Line(const wxPen& pen, double x1, double y1, double x2, double y2) {
        // A slanted line does not flush the waiting ones, so it comes to lie under straight lines
        // that were added before it but are stroked later.
        if (x1 != x2 && y1 != y2) {
            m_gc.SetPen(pen);
            m_gc.StrokeLine(x1, y1, x2, y2);
            return;
        }
        // Before the first line m_pen is not a usable pen, so m_waiting is tested first.
        if (m_waiting && !(pen == m_pen)) Flush();
        m_pen = pen;
        // Starting a new subpath keeps this line from being joined to the previous one.
        m_path.MoveToPoint(x1, y1);
        m_path.AddLineToPoint(x2, y2);
        m_waiting = true;
    }
    void Ellipse(const wxPen& pen, double x, double y, double w, double h) {
        m_gc.SetPen(pen);
        // The inside stays unfilled, so the cursor or selection colour shows through a coil's
        // circle.
        m_gc.SetBrush(*wxTRANSPARENT_BRUSH);
        m_gc.DrawEllipse(x, y, w, h);
    }
    // Nothing is stroked on destruction: lines still waiting when the paint ends would be lost.
    void Flush() {
        if (!m_waiting) return;
        m_gc.SetPen(m_pen);
        m_gc.StrokePath(m_path);
        // A fresh path is needed, or the next flush would stroke the old lines again.
        m_path = m_gc.CreatePath();
        m_waiting = false;
    }

private:
    wxGraphicsContext& m_gc;
    wxPen m_pen;
    wxGraphicsPath m_path;
    bool m_waiting = false;
};

// Working state of a single Paint call, passed by reference through the drawing steps so that they
// share its caches and waiting lines.
struct PaintPass {
    explicit PaintPass(wxGraphicsContext& context) : gc(context), fonts(context), strokes(context) {}
    wxGraphicsContext& gc;
    PaintFonts fonts;
    Strokes strokes;
    // Where the diagram's pulse coils get their "P".
    std::vector<wxPoint2DDouble> pulseMarks;

    // The width of a character of the comment lines (their font set): each
    // character is measured once a paint, not once for each time it is drawn.
    double CommentCharWidth(wxUniChar c) {
        // The key is the character alone, so this cache can serve just one font. Measuring a
        // second font through it would return the first one's widths.
        const auto [at, added] = commentWidths.try_emplace(c.GetValue(), 0.0);
        if (added) {
            double height = 0;
            gc.GetTextExtent(wxString(c), &at->second, &height);
        }
        return at->second;
    }
    std::unordered_map<wxUniChar::value_type, double> commentWidths;
};

namespace {

// The texts of one font in a paint.
struct Texts {
    // Holds references to the pass and the font; both must outlive it.
    Texts(PaintPass& pass, const wxFont& textFont) : p(pass), font(textFont) {}
    void Draw(const wxString& text, double x, double y, const wxColour& colour) {
        p.fonts.Use(font, colour);
        p.gc.DrawText(text, x, y);
    }
    // The width of a text in this font, whole pixels up.
    int Width(const wxString& text) {
        // Measuring needs the font set, but the colour has no influence on the width, so black
        // serves here.
        p.fonts.Use(font, *wxBLACK);
        double width = 0, height = 0;
        p.gc.GetTextExtent(text, &width, &height);
        // Rounded up so that text placed after it cannot overlap: 41.2 gives 42.
        return static_cast<int>(std::ceil(width));
    }
    PaintPass& p;
    const wxFont& font;
};

// The dots of a grid line one pixel wide from (x, y), `length` pixels down or
// to the right: two pixels on and two off from its start, as a dotted pen
// draws them. The grid is filled as one path of these dots: stroking dotted
// lines cost about as much as all the rest of the picture.
void AddDots(wxGraphicsPath& path, double x, double y, double length, bool vertical) {
    // The last dot is cut at the end of the line: a length of 5 gives a dot of 2 at offset 0 and
    // one of 1 at offset 4. A length of zero or less adds nothing.
    constexpr double kDot = 2, kPitch = 4;
    for (double at = 0; at < length; at += kPitch) {
        const double dot = std::min(kDot, length - at);
        if (vertical)
            path.AddRectangle(x, y + at, 1, dot);
        else
            path.AddRectangle(x + at, y, dot, 1);
    }
}

// The diagram's fixed-pitch face: every letter and digit of the element names
// stays distinct at 14 pixels ("T" and "I" among them), which the Courier-like
// faces lose at that size. The set-up script installs it.
constexpr const char* kDiagramFace = "DejaVu Sans Mono";

// If the wanted face yields a font that is not fixed-pitch, the toolkit's own teletype face of the
// same pixel size is used, since the layout counts on even character widths.
wxFont PixelFont(int width, int height, const char* face) {
    wxFont font(wxSize(width, height), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                face);
    if (!font.IsFixedWidth())
        font = wxFont(wxSize(width, height), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    return font;
}

bool Running(const LadderPaintInput& in) {
    return in.simulating || in.monitoring;
}

// Green while the PC simulates, magenta while the drive is watched.
wxColour RunningColour(const LadderPaintInput& in) {
    return in.monitoring ? kMagenta : wxColour(0, 255, 0);
}

// The low contact shows the string resource given by `low`. Others show their letter and at least
// two upper-case hex digits: M with number 10 gives "M0A".
std::string ContactText(const ContactRef& ref, int low) {
    if (ref.IsLow()) return LoadString(low);
    char text[16];
    std::snprintf(text, sizeof text, "%c%.2X", ref.letter, static_cast<unsigned>(ref.number));
    return text;
}

}  // namespace

// Puts a point before the last digit, so "0123" becomes "012.3". A text shorter than two
// characters is returned as it is.
std::string WithTenths(const std::string& digits) {
    if (digits.size() < 2) return digits;
    return digits.substr(0, digits.size() - 1) + "." + digits.substr(digits.size() - 1);
}

// The fonts are made once and kept as members, which gives PaintFonts the stable addresses it
// compares. The panel font has the same size as the diagram font but counts as a separate entry
// there.
LadderPainter::LadderPainter()
    : m_font(PixelFont(7, 14, kDiagramFace)),
      m_headerFont(PixelFont(8, 16, kDiagramFace)),
      m_panelFont(PixelFont(7, 14, kDiagramFace)) {}

void LadderPainter::Paint(wxGraphicsContext& gc, const LadderPaintInput& in) const {
    // Without smoothing, the one-pixel lines and grid dots stay sharp.
    gc.SetAntialiasMode(wxANTIALIAS_NONE);
    PaintPass p(gc);
    // wxRect's right and bottom are the last pixels inside, while Fill takes the first ones
    // outside, hence the + 1.
    Fill(gc, kWhite, in.area.GetLeft(), in.area.GetTop(), in.area.GetRight() + 1, in.area.GetBottom() + 1);
    // Only the display lines in the area are drawn.
    const int lines = std::clamp(in.lineCount, 0, MaxDisplayLines);
    const int firstLine = std::clamp((in.area.GetTop() - kLadderTop) / kLadderLineHeight - 1, 0, lines);
    const int lastLine = std::clamp((in.area.GetBottom() - kLadderTop) / kLadderLineHeight + 1, 0, lines - 1);
    Fill(gc, kWhite, in.xOrg - 30, in.scrollY, in.xOrg + 530, in.scrollY + 20);
    DrawFrame(p, in, firstLine, lastLine);
    DrawHeader(p, in);
    if (in.options.usageTable) DrawUsageTable(p, in);
    // Display lines are numbered, comment lines included, starting at "001".
    Texts numbers(p, m_font);
    for (int d = firstLine; d <= lastLine; ++d)
        numbers.Draw(ZeroPadded(d + 1, 3), in.xOrg - 60, 50 + kLadderLineHeight * d, kBlack);
    DrawDiagram(p, in, firstLine, lastLine);
    if (in.options.blockPanel) DrawBlockPanels(p, in, firstLine, lastLine);
    // Comes last because it whitens its band again, covering diagram parts that have scrolled up
    // under it.
    DrawStatus(p, in);
}

void LadderPainter::DrawFrame(PaintPass& p, const LadderPaintInput& in, int firstLine,
                              int lastLine) const {
    const double bottom = kLadderTop + kLadderLineHeight * in.lineCount;
    // Rails and vertical grid lines are cut to the update area, so a long program costs no more to
    // draw than what shows.
    const double top = std::max<double>(kLadderTop, in.area.GetTop());
    const double end = std::min<double>(bottom, in.area.GetBottom() + 1);
    const wxPen rail(kBlack, 3);
    p.strokes.Line(rail, in.xOrg - 20, top, in.xOrg - 20, end);
    p.strokes.Line(rail, in.xOrg + 414, top, in.xOrg + 414, end);
    // Strokes the rails now, so that the grid dots lie over them and not under them.
    p.strokes.Flush();
    wxGraphicsPath grid = p.gc.CreatePath();
    // Six lines at x_org + 42, 104 and so on to 352 separate the seven columns of cells.
    for (int i = 0; i < 6; ++i) AddDots(grid, in.xOrg + 42 + 62 * i, top, end - top, true);
    // Stops at lineCount - 2, so lines appear between display lines but not below the last one.
    for (int i = firstLine; i <= lastLine && i <= in.lineCount - 2; ++i)
        AddDots(grid, in.xOrg - 18, 82 + 62 * i, 430, false);
    p.gc.SetPen(*wxTRANSPARENT_PEN);
    p.gc.SetBrush(wxBrush(kGrid));
    // The winding rule keeps dots filled where vertical and horizontal ones overlap; the odd-even
    // rule would leave holes there.
    p.gc.FillPath(grid, wxWINDING_RULE);
}

// Shows the label and the note of the element under the cursor beside two fixed captions.
void LadderPainter::DrawHeader(PaintPass& p, const LadderPaintInput& in) const {
    const int s = in.scrollY;
    Texts labels(p, m_font);
    labels.Draw(BundleText(kStrHeaderElement), in.left + 5, s + 1, kHeader);
    labels.Draw(BundleText(kStrHeaderNote), in.left + 5, s + 18, kHeader);
    // Outside the program, on a comment line or in a connector column the cursor has no element,
    // so the captions stand alone.
    const LadderCellPos cursor = in.editor->Cursor();
    if (cursor.line >= in.lineCount || in.program->IsCommentLine(cursor.line) ||
        IsConnectorColumn(cursor.column))
        return;
    // The dereference relies on the return above having ruled out cells without an element
    // position.
    const int position = *ElementPosition(*in.program, cursor);
    Texts header(p, m_headerFont);
    header.Draw(Wx(SlotLabel(*in.program, position)), in.left + 120, s + 1, kBlue);
    header.Draw(Wx(NoteTextOfSlot(*in.program, *in.notes, position)), in.left + 60, s + 18, kBlue);
}

// Rows stand 34 pixels apart, with the marks 17 below their label. The canvas places its buttons
// by the same spacing, so both must change together.
void LadderPainter::DrawUsageTable(PaintPass& p, const LadderPaintInput& in) const {
    const int s = in.scrollY;
    const bool running = Running(in);
    const ElementUsage& usage = in.editor->Usage();
    Texts texts(p, m_font);
    texts.Draw(BundleText(running ? kStrLegendRunning : kStrLegendEditing), in.left + 5, s + 53, kHeader);
    for (int row = 0; row < ElementUsage::RowCount; ++row) {
        const int y = s + 71 + 34 * row;
        texts.Draw(ElementUsage::kLabels[row], in.left + 5, y, kBlack);
        // While running, the marks come from runRows and turn magenta; while editing they come
        // from rows, in blue.
        const std::string& marks = running ? usage.runRows[row] : usage.rows[row];
        texts.Draw(Wx(marks), in.left + 5, y + 17, running ? kMagenta : kBlue);
    }
    texts.Draw("D:", in.left + 5, s + 309, kBlack);
    // The D count appears just while editing.
    if (!running) texts.Draw(Aligned(usage.dCount, 3), in.left + 25, s + 309, kBlue);
}

void LadderPainter::DrawDiagram(PaintPass& p, const LadderPaintInput& in, int firstLine,
                                int lastLine) const {
    wxGraphicsContext& gc = p.gc;
    // The selection and cursor fills come before texts and wires, which would otherwise be painted
    // over.
    const LadderSelection& selection = in.editor->Selection();
    const auto lineBand = [&](int d) {
        if (d >= firstLine && d <= lastLine)
            Fill(gc, kCursor, in.xOrg - 18, LineTop(d), in.xOrg + 414, LineTop(d) + kLadderLineHeight);
    };
    if (selection.startSet) lineBand(selection.start);
    if (selection.endSet) lineBand(selection.end);
    if (selection.startSet && selection.endSet) {
        for (int d = std::min(selection.start, selection.end) + 1;
             d < std::max(selection.start, selection.end); ++d)
            lineBand(d);
    }
    const LadderCellPos cursor = in.editor->Cursor();
    if (cursor.line >= firstLine && cursor.line <= lastLine) {
        // Column 2 fills x_org + 106 up to 166, which lies between the grid lines at 104 and 166.
        Fill(gc, kCursor, in.xOrg - 18 + 62 * cursor.column, LineTop(cursor.line),
             in.xOrg + 42 + 62 * cursor.column, LineTop(cursor.line) + kLadderLineHeight);
    }
    for (int d = firstLine; d <= lastLine; ++d) {
        if (in.program->IsCommentLine(d)) {
            DrawComment(p, in, d);
        } else {
            DrawTexts(p, in, d);
            DrawSlots(p, in, d);
        }
    }
    // The wires of the lines above are still waiting; they must be stroked before the marks and
    // links that go over them.
    p.strokes.Flush();
    // The pulse coils' "P" inside their circles, drawn once the circles are.
    Texts pulses(p, m_font);
    for (const wxPoint2DDouble& at : p.pulseMarks) pulses.Draw("P", at.m_x, at.m_y, kBlue);
    DrawLinks(p, in, firstLine, lastLine);
}

// A program line has 16 bytes in four slots of four, so the slot positions are base + 0, 4, 8 and
// 12. Display line d is mapped to its program line first, while the y coordinates keep using d.
void LadderPainter::DrawTexts(PaintPass& p, const LadderPaintInput& in, int d) const {
    const int base = 16 * in.program->ProgramLineOf(d);
    Texts texts(p, m_font);
    for (int k = 0; k < 4; ++k) {
        const int position = base + 4 * k;
        if (in.options.elementNames) {
            const double x = k < 3 ? in.xOrg + 6 + 124 * k : in.xOrg + 378;
            texts.Draw(Wx(SlotLabel(*in.program, position)), x, 25 + 62 * d, kBlue);
        }
        if (in.options.elementNotes) {
            // Eight characters of the 7-pixel font take 56 pixels, which fits the 60-pixel cell.
            const wxString note = Wx(NoteTextOfSlot(*in.program, *in.notes, position)).Left(8);
            if (!note.empty()) texts.Draw(note, in.xOrg - 15 + 124 * k, 65 + 62 * d, kBlue);
        }
    }
}

// Draws three contact slots and the coil of one program line. Wires run at height 51 + 62 x d, and
// contact bars reach 13 pixels above and below that.
void LadderPainter::DrawSlots(PaintPass& p, const LadderPaintInput& in, int d) const {
    const int programLine = in.program->ProgramLineOf(d);
    const auto line = in.program->LineBytes(programLine);
    const double yc = 51 + 62 * d, yt = 38 + 62 * d, yb = 64 + 62 * d;
    const int x = in.xOrg;
    // A conducting slot is drawn in the running colour, 2 pixels wide.
    wxPen pen;
    // Chooses the pen for slot k, where 3 is the coil. Without run state, or for a program line at
    // or beyond BaseLineCount, the slot keeps the thin blue pen; the bound also guards the index
    // into contactOn.
    const auto slotPen = [&](int k) {
        const bool on = Running(in) && in.run && programLine < BaseLineCount &&
                        in.run->contactOn[static_cast<size_t>(programLine)][static_cast<size_t>(k)] == 1;
        pen = on ? wxPen(RunningColour(in), 2) : wxPen(kBlue, 1);
    };
    const auto Line = [&](double x1, double y1, double x2, double y2) { p.strokes.Line(pen, x1, y1, x2, y2); };
    // Where the left wires start. The second and third begin where the slot before ends (75 + 124
    // x 0 and 75 + 124 x 1), but the first starts beside the left rail, so the values are listed.
    static constexpr int kLeft[] = {-18, 75, 199};
    for (int k = 0; k < 3; ++k) {
        slotPen(k);
        const uint8_t letter = line[static_cast<size_t>(4 * k)];
        const double left = x + kLeft[k], bar1 = x + 7 + 124 * k, bar2 = x + 17 + 124 * k,
                     right = x + 75 + 124 * k;
        // '-' is a plain wire and the letters B to Z are a contact. Lower-case b to z are the same
        // contact with a slash across it. Other bytes, 'A' and 'a' among them, draw nothing.
        if (letter == '-') {
            Line(left, yc, right, yc);
        } else if (letter >= 'B' && letter <= 'z' && (letter <= 'Z' || letter >= 'b')) {
            Line(left, yc, bar1, yc);
            Line(bar1, yt, bar1, yb);
            Line(bar2, yt, bar2, yb);
            Line(bar2, yc, right, yc);
            if (letter >= 'b') Line(bar1, yb, bar2, yt);
        }
    }
    // The coil's letter is in byte 13, and byte 12 says which kind of coil it is.
    const uint8_t coil = line[13];
    slotPen(3);
    if (coil == '-') {
        Line(x + 323, yc, x + 447, yc);
    } else if (coil >= 'B' && coil <= 'Z') {
        Line(x + 323, yc, x + 376, yc);
        p.strokes.Ellipse(pen, x + 376, 40 + 62 * d, 27, 27);
        Line(x + 402, yc, x + 416, yc);
        const double arrowTop = 50 + 62 * d, arrowBottom = 60 + 62 * d;
        if (line[12] == LadderLine::SetCoil || line[12] == LadderLine::ResetCoil) {
            Line(x + 389, arrowTop, x + 389, arrowBottom);
            const bool up = line[12] == LadderLine::SetCoil;
            const double tip = up ? arrowTop : arrowBottom, back = up ? 53 + 62 * d : 57 + 62 * d;
            Line(x + 389, tip, x + 386, back);
            Line(x + 389, tip, x + 392, back);
        } else if (line[12] == LadderLine::PulseCoil) {
            // Just recorded here; DrawDiagram writes the letters after its flush.
            p.pulseMarks.emplace_back(x + 387, 47 + 62 * d);
        }
    }
}

void LadderPainter::DrawComment(PaintPass& p, const LadderPaintInput& in, int d) const {
    Texts texts(p, m_font);
    for (int t = 0; t < LadderProgram::CommentSlotsPerLine; ++t) {
        const wxString text = Wx(in.program->CommentText(d, t));
        double x = in.xOrg - 18;
        const double y = 21 + 15 * t + 62 * d;
        // One pixel between characters, as the comment lines were always spaced.
        for (const wxUniChar c : text) {
            const wxString one(c);
            // Drawing comes before measuring on purpose: it sets the comment font, which
            // CommentCharWidth needs for a character it has not met yet.
            texts.Draw(one, x, y, kComment);
            x += p.CommentCharWidth(c) + 1;
        }
    }
}

// Draws the vertical links between one program line and the next, across comment lines that lie
// between them.
void LadderPainter::DrawLinks(PaintPass& p, const LadderPaintInput& in, int firstLine,
                              int lastLine) const {
    // While running, the links take the running colour as a whole; they do not follow single
    // contacts.
    const wxPen pen = Running(in) ? wxPen(RunningColour(in), 2) : wxPen(kBlue, 1);
    int previous = -1;
    // Counting starts at 0 even when the area is far down, because `previous` has to be known by
    // the time the area is reached. The margin of 4 lines on both sides catches links that end
    // outside the area but pass through it.
    for (int d = 0; d < std::min(in.lineCount, MaxDisplayLines) && d <= lastLine + 4; ++d) {
        if (in.program->IsCommentLine(d)) continue;
        const int line = in.program->ProgramLineOf(d);
        if (previous >= 0 && d >= firstLine - 4) {
            const auto map = in.program->LinkMapBytes(line);
            for (int k = 0; k < 3; ++k) {
                // Bytes 2, 6 and 10 of the link map belong to the right ends of slots 0, 1 and 2;
                // the value 0x03 marks a link up to the previous program line.
                if (map[static_cast<size_t>(4 * k + 2)] == 0x03) {
                    const double x = in.xOrg + 75 + 124 * k;
                    p.strokes.Line(pen, x, 62 * (previous + 1) - 10, x, 52 + 62 * d);
                }
            }
        }
        // Set for lines outside the range too, but not for comment lines, which `continue` has
        // left out.
        previous = d;
    }
    p.strokes.Flush();
}

void LadderPainter::DrawStatus(PaintPass& p, const LadderPaintInput& in) const {
    const int s = in.scrollY;
    // The band covers the diagram that has scrolled beneath it.
    Fill(p.gc, kWhite, in.xOrg - 60, s, in.xOrg + 630, s + 20);
    Texts texts(p, m_font);
    // The left limit for the mode text. With the status fields shown, it moves to the right of
    // their last text plus a gap.
    int leftmost = in.xOrg - 60;
    if (in.options.statusFields) {
        texts.Draw(BundleText(kStrFreeCells), in.xOrg + 70, s, kStatus);
        texts.Draw(ZeroPadded(in.editor->Usage().freeCells, 1), in.xOrg + 140, s, kBlue);
        const wxString after = BundleText(kStrFreeCellsAfter);
        texts.Draw(after, in.xOrg + 175, s, kHeader);
        leftmost = in.xOrg + 175 + texts.Width(after) + kStatusModeGap;
    }
    const wxString label = BundleText(kStrModeLabel);
    const wxString mode = BundleText(in.simulating   ? kStrModeSimulating
                                     : in.monitoring ? kStrModeMonitoring
                                                     : kStrModeEditing);
    // The label and the mode side by side, whole inside the window's width.
    const StatusModePlace place =
        PlaceStatusMode(in.xOrg, in.visibleRight, leftmost, texts.Width(label), texts.Width(mode));
    texts.Draw(label, place.label, s, kBlue);
    texts.Draw(mode, place.mode, s, kBlue);
}

// ---- Block panels ----

namespace {

struct Panel {
    PaintPass& pass;
    Texts texts;
    int x;  // x_org
    int d;
    void Text(const std::string& text, int dx, int dy, const wxColour& colour = kBlack) {
        texts.Draw(Wx(text), x + dx, dy + 62 * d, colour);
    }
    // Drawn at once, not through Strokes, and filled white so that it hides what lies beneath.
    // Brackets and texts must therefore come after it.
    void Box(int from, int to) {
        pass.gc.SetPen(wxPen(kBlack, 1));
        pass.gc.SetBrush(wxBrush(kWhite));
        pass.gc.DrawRectangle(x + from, 20 + 62 * d, to - from, 62);
    }
    // The block's brackets with short serifs at their ends and at the centre line.
    void Brackets(int left, int right) {
        const wxPen pen(kBlack, 2);
        const double top = 24 + 62 * d, bottom = 78 + 62 * d, centre = 51 + 62 * d;
        for (const int bx : {left, right}) {
            // The sign turns the end serifs inward and the centre tick outward: a left bracket at
            // 450 has serifs to 454 and its tick from 446.
            const int serif = bx == left ? 4 : -4;
            pass.strokes.Line(pen, x + bx, top, x + bx, bottom);
            pass.strokes.Line(pen, x + bx, top, x + bx + serif, top);
            pass.strokes.Line(pen, x + bx, bottom, x + bx + serif, bottom);
            pass.strokes.Line(pen, x + bx - serif, centre, x + bx, centre);
        }
    }
};

std::string Operand(const BlockOperand& op, int width) {
    return FormatOperandText(op.x, op.y, op.z, width, 1);
}

std::string AsMd(const AsMdOperand& op) {
    return FormatOperandText(op.x, op.y, op.z, 5, 2);
}

// Frequencies get their decimal point after the third character.
std::string Hertz(const std::string& text) {
    // "05000" becomes "050.00"; a text of three characters or fewer stays as it is.
    return text.size() > 3 ? text.substr(0, 3) + "." + text.substr(3) : text;
}

// A number "%.*d", wide values included (the AS and MD operands reach 64 bits).
std::string Padded(int64_t value, int digits) {
    char text[32];
    // The precision pads with zeros, not counting a sign: 42 with 5 digits gives "00042" and -42
    // gives "-00042". The cast matches %lld wherever int64_t is another type.
    std::snprintf(text, sizeof text, "%.*lld", digits, static_cast<long long>(value));
    return text;
}

// The block tables of the running program, or none while editing.
template <typename Table>
const typename Table::value_type* LiveEntry(const Table* table, int n) {
    // Block numbers count from 1. A null result, for no running program or a number outside the
    // table, makes the panels fall back to the program's own settings.
    if (!table || n < 1 || n > static_cast<int>(table->size())) return nullptr;
    return &(*table)[static_cast<size_t>(n - 1)];
}

// While running the presets come from the timer's state, otherwise from the program's operands. A
// time base of 1 shows times with a decimal point, so 123 reads "012.3".
void TimerPanel(Panel& p, const LadderProgram& program, int n, const LadderScanEngine* run) {
    const TimerBlock t = program.Timer(n);
    const TimerState* live = LiveEntry(run ? &run->timers : nullptr, n);
    const bool tenths = t.TimeBase() == 1;
    p.Text(ZeroPadded(t.Mode(), 1), 457, 22);
    p.Text(ZeroPadded(t.TimeBase(), 1), 431, 35);
    // The reset contact is shown for modes 2, 3, 4 and 6.
    if (t.Mode() >= 2 && t.Mode() <= 6 && t.Mode() != 5)
        p.Text(ContactText(t.ResetContact(), kStrLowContact), 425, 63);
    if (live) {
        p.Text(tenths ? WithTenths(ZeroPadded(live->preset1, 4)) : ZeroPadded(live->preset1, 4), 457, 48);
    } else {
        const std::string preset = Operand(t.Preset1(), 4);
        // The point is added to constants only; an operand of another kind does not have its text
        // split.
        p.Text(tenths && t.Preset1().GetKind() == BlockOperand::Kind::Constant ? WithTenths(preset) : preset,
               457, 48);
    }
    const std::string current = ZeroPadded(live ? live->value1 : 0, 4);
    p.Text(tenths ? WithTenths(current) : current, 457, 35, kMagenta);
    // Mode 7 gets a second box for timer n + 1, with its own time base, preset and value. The last
    // timer has no successor, so it keeps the single box.
    if (t.Mode() != 7 || n >= TimerBlock::Count) return;
    p.Box(539, 649);
    p.Text(HexNamed(" T", n + 1), 618, 43);
    p.Text("7", 572, 22);
    p.Text(ZeroPadded(t.TimeBase2(), 1), 550, 35);
    const bool tenths2 = t.TimeBase2() == 1;
    if (live) {
        p.Text(tenths2 ? WithTenths(ZeroPadded(live->preset2, 4)) : ZeroPadded(live->preset2, 4), 567, 48);
    } else {
        const std::string off = Operand(t.Preset2(), 4);
        p.Text(tenths2 && t.Preset2().GetKind() == BlockOperand::Kind::Constant ? WithTenths(off) : off, 567,
               48);
    }
    const std::string offCurrent = ZeroPadded(live ? live->value2 : 0, 4);
    p.Text(tenths2 ? WithTenths(offCurrent) : offCurrent, 567, 35, kMagenta);
}

// Mode and contacts come from the program; preset and count come from the run state when there is
// one. Otherwise the preset's operand is shown and the count is 0.
void CounterPanel(Panel& p, const LadderProgram& program, int n, const LadderScanEngine* run) {
    const CounterBlock c = program.Counter(n);
    const CounterState* live = LiveEntry(run ? &run->counters : nullptr, n);
    p.Text(ZeroPadded(c.Mode(), 1), 457, 22);
    p.Text(ContactText(c.DirectionContact(), kStrLowContact), 425, 35);
    p.Text(ContactText(c.ResetContact(), kStrLowContact), 426, 63);
    p.Text(live ? ZeroPadded(live->preset, 5) : Operand(c.Preset(), 5), 457, 48);
    p.Text(ZeroPadded(live ? live->count : 0, 5), 457, 35, kMagenta);
}

void ComparatorPanel(Panel& p, const LadderProgram& program, int n, const LadderScanEngine* run) {
    const ComparatorBlock g = program.Comparator(n);
    const ComparatorState* live = LiveEntry(run ? &run->comparators : nullptr, n);
    const int value = live ? live->value : 0;
    p.Text(ZeroPadded(g.Mode(), 1), 462, 22);
    p.Text(Operand(g.CompareValue(), 4), 425, 35);
    // The value is held in hundredths: 1234 is shown as "012.34".
    p.Text(ZeroPadded(value / 100, 3) + "." + ZeroPadded(value % 100, 2), 462, 36, kMagenta);
    // Mode 2 shows the upper limit, mode 1 the lower and mode 3 both. They are read from the
    // program even while it runs.
    if (g.Mode() == 2 || g.Mode() == 3) p.Text(Operand(g.UpperLimit(), 5), 462, 48);
    if (g.Mode() == 1 || g.Mode() == 3) p.Text(Operand(g.LowerLimit(), 5), 462, 60);
}

void AsMdPanel(Panel& p, const AsMdBlock& block, const ArithState* live) {
    // Kind 1 names the M element that receives the output and kind 0 shows "Nop" after a short
    // wire. Other kinds leave this place empty.
    if (block.OutputKind() == 1) {
        p.Text(HexNamed(" M", block.OutputNumber()), 511, 32);
    } else if (block.OutputKind() == 0) {
        p.pass.gc.SetPen(wxPen(kBlack, 1));
        p.pass.gc.StrokeLine(p.x + 507, 39 + 62 * p.d, p.x + 514, 39 + 62 * p.d);
        p.Text("Nop", 514, 32);
    }
    p.Text(ZeroPadded(live ? live->result : 0, 5), 457, 22, kMagenta);
    // The operand's text gives way to its current number while the block has live state.
    p.Text(live ? Padded(live->v1, 5) : AsMd(block.V1()), 457, 35);
    p.Text(live ? Padded(live->v2, 5) : AsMd(block.V2()), 457, 48);
    p.Text(live ? Padded(live->v3, 5) : AsMd(block.V3()), 457, 61);
}

// Takes no run state: the settings shown are the program's, running or not. A stored time of 123
// reads "0012.3".
void DrivePanel(Panel& p, const LadderProgram& program, int n) {
    const InverterBlock f = program.Inverter(n);
    p.Text(ContactText(f.DirectionContact(), kStrLowContact), 425, 36);
    p.Text(ContactText(f.SpeedSelectContact(), kStrLowContact), 425, 63);
    p.Text(Hertz(Operand(f.Frequency1(), 5)), 460, 25);
    p.Text(Hertz(Operand(f.Frequency2(), 5)), 460, 38);
    p.Text(WithTenths(ZeroPadded(f.AccelTime(), 5)), 460, 51);
    p.Text(WithTenths(ZeroPadded(f.DecelTime(), 5)), 460, 64);
}

}  // namespace

void LadderPainter::DrawBlockPanels(PaintPass& pass, const LadderPaintInput& in, int firstLine,
                                    int lastLine) const {
    for (int d = firstLine; d <= lastLine; ++d) {
        if (in.program->IsCommentLine(d) || !in.editor->PanelShown(d)) continue;
        // The coil slot is the last of the four, 12 bytes into the program line.
        const int position = 16 * in.program->ProgramLineOf(d) + 12;
        const std::string name = ElementNameOfSlot(*in.program, position);
        // Q and M coils have no panel. MD names also begin with M, so they are let in by the
        // separate test below.
        const bool block = !name.empty() && name[0] != 'Q' && name[0] != 'M';
        const bool asMd = name.rfind("AS", 0) == 0 || name.rfind("MD", 0) == 0;
        if (!block && !asMd) continue;
        // Relies on the name ending in two hex digits: "T0A" gives block 10.
        const int n = std::stoi(name.substr(name.size() - 2), nullptr, 16);
        Panel p{pass, Texts(pass, m_panelFont), in.xOrg, d};
        // The wire from the coil, the box and the brackets, then the texts over them.
        pass.strokes.Line(wxPen(kBlack, 1), in.xOrg + 414, 51 + 62 * d, in.xOrg + 424, 51 + 62 * d);
        p.Box(424, 540);
        const bool comparator = name[0] == 'G';
        p.Brackets(comparator ? 456 : 450, comparator ? 512 : 507);
        // Strokes the wire and brackets now, so that the texts that follow lie over them.
        pass.strokes.Flush();
        p.Text(name, comparator ? 514 : 509, 43);
        // While the program runs the panels show its state's values.
        const LadderScanEngine* run = in.simulating || in.monitoring ? in.run : nullptr;
        // AS blocks are found by their A, and MD blocks arrive at the default. A new kind of block
        // needs its own case, or it would be drawn as an MD block.
        switch (name[0]) {
            case 'T':
                TimerPanel(p, *in.program, n, run);
                break;
            case 'C':
                CounterPanel(p, *in.program, n, run);
                break;
            case 'G':
                ComparatorPanel(p, *in.program, n, run);
                break;
            case 'F':
                DrivePanel(p, *in.program, n);
                break;
            case 'A':
                AsMdPanel(p, in.program->As(n), LiveEntry(run ? &run->asBlocks : nullptr, n));
                break;
            default:
                AsMdPanel(p, in.program->Md(n), LiveEntry(run ? &run->mdBlocks : nullptr, n));
                break;
        }
    }
}

}  // namespace q730
