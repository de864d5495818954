// The window of the ladder view: a scrolled canvas (1 pixel per scroll unit,
// 62-pixel steps) whose header, status band and usage table stay at the top
// while the diagram scrolls, with the usage table's six buttons. It turns
// mouse and keys into the editor's actions and paints with LadderPainter.
#pragma once

#include <wx/button.h>
#include <wx/scrolwin.h>

#include <array>
#include <vector>

#include "q730/ladder/ladder_geometry.h"
#include "q730/ladder/ui/plc_painter.h"

namespace q730 {

class CPlcView;

class CPlcCanvas : public wxScrolledCanvas {
public:
    CPlcCanvas(wxWindow* parent, CPlcView& view);
    // The view goes first when the frame is destroyed; events after that are dropped.
    void Detach() { m_view = nullptr; }

    // Lays the view out for the current line count and keeps the scroll
    // position; moves the buttons of the usage table.
    void RedrawKeepScroll();
    // Scrolls so that a display line shows below the header band.
    void EnsureLineVisible(int displayLine);
    // The diagram origin x_org and the client rectangle's left edge.
    int Origin() const { return DiagramOrigin(m_clientLeft, m_clientRight); }
    // Whole display lines in the client area.
    int LinesPerPage() const;
    // The painter's input for a logical area.
    LadderPaintInput PaintInput(const wxRect& area) const;
    // A point of the client area in logical pixels.
    LadderPoint Logical(const wxPoint& client) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnScrollLine(wxScrollWinEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void AdoptClientRect();
    void PlaceButtons();
    void ShowContextMenu(const wxPoint& at);
    void UpdateCursor(const wxPoint& client);
    void StepLines(int lines);
    // Which display lines show their block panel.
    std::vector<bool> ShownPanels() const;

    CPlcView* m_view;
    LadderPainter m_painter;
    // The widest client rectangle seen: the diagram origin follows it.
    int m_clientLeft = 0;
    int m_clientRight = 0;
    std::array<wxButton*, 6> m_buttons{};
};

}  // namespace q730
