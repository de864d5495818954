/*
 * Turns the ladder window's events into editor actions and repaints. A mouse or key handler
 * converts its point or key code, calls the editor held by the view, and then reports through
 * AfterEdit or refreshes the window itself. Painting goes the other way: PaintInput gathers
 * document, editor and run state, and the painter draws from it. Both paths depend on the pixel
 * scroll position and on the origin taken from the widest client width seen, so a click lands on
 * the cell that was drawn there. Handlers stop short of the view once Detach has cleared it.
 */
#include "q730/ladder/ui/plc_canvas.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <memory>

#include "q730/document/q730_doc.h"
#include "q730/ladder/ladder_strings.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/command_table.h"
#include "shared/ui/accessible_windows.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

// The usage table's buttons: the text button, then the "..." buttons beside
// the rows M, T, C, G and F.
constexpr int kButtonIds[] = {32910, 32912, 32913, 32914, 32915, 32911};
// Client y of each "..." button, matching the painter's usage rows at 71 + 34 x row: row 2 gives
// 139 and row 6 gives 275. Moving the table in the painter means changing these too.
constexpr int kDotButtonRows[] = {139, 173, 207, 241, 275};

// Numpad keys count as their main-block twins. Letters come out as Other, so OnKeyDown passes the
// letter to the editor separately.
LadderEditor::Key KeyOf(int code) {
    switch (code) {
        case WXK_ESCAPE:
            return LadderEditor::Key::Escape;
        case WXK_LEFT:
        case WXK_NUMPAD_LEFT:
            return LadderEditor::Key::Left;
        case WXK_RIGHT:
        case WXK_NUMPAD_RIGHT:
            return LadderEditor::Key::Right;
        case WXK_UP:
        case WXK_NUMPAD_UP:
            return LadderEditor::Key::Up;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            return LadderEditor::Key::Down;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
            return LadderEditor::Key::PageUp;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN:
            return LadderEditor::Key::PageDown;
        case WXK_HOME:
        case WXK_NUMPAD_HOME:
            return LadderEditor::Key::Home;
        case WXK_END:
        case WXK_NUMPAD_END:
            return LadderEditor::Key::End;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            return LadderEditor::Key::Enter;
        case WXK_SPACE:
            return LadderEditor::Key::Space;
        case WXK_INSERT:
        case WXK_NUMPAD_INSERT:
            return LadderEditor::Key::Insert;
        case WXK_DELETE:
        case WXK_NUMPAD_DELETE:
            return LadderEditor::Key::Delete;
        default:
            return LadderEditor::Key::Other;
    }
}

// The named tools are matched first; of the remaining ones a positive tool number gives the
// pencil, zero or less the cross.
wxStockCursor CursorOfTool(int tool, bool onDiagram) {
    if (!onDiagram) return wxCURSOR_ARROW;
    switch (tool) {
        case ToolWire:
            return wxCURSOR_SIZEWE;
        case ToolLink:
            return wxCURSOR_SIZENS;
        case ToolDelete:
            return wxCURSOR_NO_ENTRY;
        case ToolInsertLine:
        case ToolComment:
            return wxCURSOR_IBEAM;
        default:
            return tool > 0 ? wxCURSOR_PENCIL : wxCURSOR_CROSS;
    }
}

}  // namespace

// wxWANTS_CHARS makes the arrow keys and Enter arrive here instead of being used for moving
// between controls.
CPlcCanvas::CPlcCanvas(wxWindow* parent, CPlcView& view)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxHSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_view(&view) {
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One pixel per scroll unit lets the results of GetViewStart be used as pixel offsets without
    // conversion.
    SetScrollRate(1, 1);
    // The bands stay at the scroll position, so a scroll repaints rather than moves the pixels.
    EnableScrolling(false, false);
    // The window owns its child buttons, so the array holds plain pointers. They start hidden at a
    // dummy place until PlaceButtons sets their position and visibility.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const wxString label = i == 0 ? BundleText(kStrSymbolButton) : wxString("...");
        m_buttons[i] = new wxButton(this, CommandWindowId(kButtonIds[i]), label, wxPoint(0, 100),
                                    wxDefaultSize, wxBU_EXACTFIT);
        m_buttons[i]->Hide();
    }
    m_buttons[0]->SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE)));
    Bind(wxEVT_PAINT, &CPlcCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &CPlcCanvas::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CPlcCanvas::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CPlcCanvas::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CPlcCanvas::OnLeftDClick, this);
    Bind(wxEVT_MOTION, &CPlcCanvas::OnMotion, this);
    Bind(wxEVT_RIGHT_DOWN, &CPlcCanvas::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &CPlcCanvas::OnRightUp, this);
    Bind(wxEVT_MOUSEWHEEL, &CPlcCanvas::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &CPlcCanvas::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CPlcCanvas::OnKeyUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPlcCanvas::OnCaptureLost, this);
    // Line and page steps are taken over here; dragging the scroll thumb is left to wxWidgets.
    Bind(wxEVT_SCROLLWIN_LINEUP, &CPlcCanvas::OnScrollLine, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CPlcCanvas::OnScrollLine, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &CPlcCanvas::OnScrollLine, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CPlcCanvas::OnScrollLine, this);
}

// The stored width grows but does not shrink: after 1000 pixels, a window narrowed to 800 still
// uses 1000, so the diagram keeps its origin. The editor gets the origin on each call, because its
// hit tests must agree with the painting.
void CPlcCanvas::AdoptClientRect() {
    const wxSize size = GetClientSize();
    if (size.GetWidth() > m_clientRight - m_clientLeft) {
        m_clientLeft = 0;
        m_clientRight = size.GetWidth();
    }
    if (m_view) m_view->Editor().SetOrigin(Origin());
}

void CPlcCanvas::RedrawKeepScroll() {
    if (!m_view) return;
    AdoptClientRect();
    // An empty program still counts as one line, so the scroll area keeps a usable height.
    const int lines = std::clamp(m_view->Document().LineCount(), 1, MaxDisplayLines);
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    SetVirtualSize(LadderScrollWidth(GetClientSize().GetWidth()), LadderScrollHeight(lines));
    // Setting the virtual size can move the view, so the position read before it is put back;
    // wxWidgets limits it to the new range.
    Scroll(x, y);
    PlaceButtons();
    Refresh(false);
}

// The buttons get at least the size the toolkit needs to draw them (its
// padding and border): a button squeezed below it is drawn with a negative
// content height, which the toolkit reports as a warning. A taller button
// stays centred on the line its smaller size was given for.
void CPlcCanvas::PlaceButtons() {
    // Without a view the buttons are placed but hidden.
    const bool shown = m_view && m_view->Options().usageTable;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const wxRect wanted = i == 0 ? wxRect(m_clientLeft + 5, 400, 80, 20)
                                     : wxRect(m_clientLeft + 165, kDotButtonRows[i - 1], 15, 14);
        wxSize size = wanted.GetSize();
        size.IncTo(m_buttons[i]->GetBestSize());
        // For example, a 14-pixel button at y 139 that needs 24 pixels moves to 139 + (14 - 24) /
        // 2 = 134.
        m_buttons[i]->SetSize(wanted.x, wanted.y + (wanted.height - size.y) / 2, size.x, size.y);
        m_buttons[i]->Show(shown);
    }
}

// At least 1, so that paging still moves in a window too low for a whole line.
int CPlcCanvas::LinesPerPage() const {
    return std::max((GetClientSize().GetHeight() - kLadderTop) / kLadderLineHeight, 1);
}

// A line hidden under the header band is brought just below it, and one cut off at the bottom is
// brought up to the lower edge. A line already in view leaves the position as it is.
void CPlcCanvas::EnsureLineVisible(int displayLine) {
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    const int height = GetClientSize().GetHeight();
    const int top = LineTop(displayLine);
    if (top < y + kLadderTop) {
        y = top - kLadderTop;
    } else if (top + kLadderLineHeight > y + height) {
        y = top + kLadderLineHeight - height;
    }
    Scroll(x, std::max(y, 0));
}

// Adds the scroll position. The editor, CellAt and the painter work in these unscrolled
// coordinates.
LadderPoint CPlcCanvas::Logical(const wxPoint& client) const {
    const wxPoint logical = CalcUnscrolledPosition(client);
    return {logical.x, logical.y};
}

// The result points into the document, editor and run state, so it is meant for immediate use. The
// view must be present; OnPaint checks that first.
LadderPaintInput CPlcCanvas::PaintInput(const wxRect& area) const {
    LadderPaintInput in;
    const CQ730Doc& doc = m_view->Document();
    in.program = &doc.Ladder();
    in.lineCount = doc.LineCount();
    in.notes = &doc.Notes();
    in.editor = &m_view->Editor();
    in.options = m_view->Options();
    in.simulating = m_view->IsSimulating();
    in.monitoring = m_view->IsMonitoring();
    in.run = &m_view->RunState();
    in.left = m_clientLeft;
    // The current width, not the widest one behind the origin, so the status text can be kept
    // inside what shows now.
    in.visibleRight = GetClientSize().GetWidth();
    in.xOrg = Origin();
    int x = 0;
    GetViewStart(&x, &in.scrollY);
    in.area = area;
    return in;
}

void CPlcCanvas::OnPaint(wxPaintEvent&) {
    // Created before the view is checked: a paint handler must make its paint DC even when it
    // draws nothing, or the window stays marked for painting.
    wxAutoBufferedPaintDC dc(this);
    if (!m_view) return;
    AdoptClientRect();
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    wxRect area = GetUpdateRegion().GetBox();
    // The update region is in client pixels; the shift brings it to the logical pixels the painter
    // uses.
    area.Offset(x, y);
    // Declared after the DC so that it is destroyed first, while the DC it draws on still exists.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc) return;
    gc->Translate(-x, -y);
    m_painter.Paint(*gc, PaintInput(area));
    // The cursor's cell painted anew is read anew: a screen reader reads the
    // element the user moved to, or whose note changed.
    SetAccessibleCurrent(*this, Wx(m_view->CursorText()));
}

void CPlcCanvas::OnSize(wxSizeEvent& event) {
    // Lets wxWidgets do its own scrollbar work for the new size as well.
    event.Skip();
    RedrawKeepScroll();
}

void CPlcCanvas::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    if (!m_view) return;
    // The capture keeps a drag coming to OnMotion when the pointer leaves the window. A repeated
    // press must not capture twice.
    if (!HasCapture()) CaptureMouse();
    m_view->Editor().LeftDown(Logical(event.GetPosition()));
    m_view->AfterEdit();
}

void CPlcCanvas::OnLeftUp(wxMouseEvent&) {
    // The release that follows a double click may find no capture, since OnLeftDClick takes none.
    if (HasCapture()) ReleaseMouse();
}

// wxWidgets requires a window that captures the mouse to handle this event. There is nothing to
// undo, because OnMotion reads the button state afresh.
void CPlcCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) {}

void CPlcCanvas::OnLeftDClick(wxMouseEvent& event) {
    if (!m_view) return;
    m_view->Editor().DoubleClick(Logical(event.GetPosition()));
    m_view->AfterEdit();
}

void CPlcCanvas::OnMotion(wxMouseEvent& event) {
    if (!m_view) return;
    LadderEditor& editor = m_view->Editor();
    const LadderPoint point = Logical(event.GetPosition());
    // A copy, because the drag and move below change the editor's own selection, which is then
    // compared with it.
    const LadderSelection selection = editor.Selection();
    const std::vector<bool> panels = ShownPanels();
    if (event.LeftIsDown()) editor.LeftDrag(point);
    editor.MouseMove(point);
    UpdateCursor(event.GetPosition());
    // Most moves change nothing that shows; the view is drawn again only when a panel or the selection
    // changed.
    const LadderSelection& now = editor.Selection();
    const bool selectionChanged = now.start != selection.start || now.end != selection.end ||
                                  now.startSet != selection.startSet || now.endSet != selection.endSet;
    if (selectionChanged || ShownPanels() != panels) Refresh(false);
}

std::vector<bool> CPlcCanvas::ShownPanels() const {
    std::vector<bool> shown(MaxDisplayLines);
    for (int d = 0; d < MaxDisplayLines; ++d) shown[static_cast<size_t>(d)] = m_view->Editor().PanelShown(d);
    return shown;
}

// Expects the view to be present; its callers check.
void CPlcCanvas::UpdateCursor(const wxPoint& client) {
    const LadderPoint point = Logical(client);
    const bool onDiagram = CellAt(point, Origin(), m_view->Document().LineCount()).has_value();
    SetCursor(wxCursor(CursorOfTool(m_view->Editor().Tool(), onDiagram)));
}

void CPlcCanvas::OnRightDown(wxMouseEvent& event) {
    if (!m_view) return;
    const bool menu = m_view->Editor().RightDown(Logical(event.GetPosition()));
    UpdateCursor(event.GetPosition());
    Refresh(false);
    // The cursor and the redraw request come first because the menu holds this handler until it
    // closes.
    if (menu) ShowContextMenu(event.GetPosition());
}

// The loaded menu belongs to the caller, and PopupMenu returns after it closes, so the pointer
// frees it at the right time. A missing resource simply gives no menu.
void CPlcCanvas::ShowContextMenu(const wxPoint& at) {
    std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu("IDR_LADDER_MENU"));
    if (!menu) return;
    // The items are enabled as the view's update handlers say.
    menu->UpdateUI(m_view->GetFrame() ? m_view->GetFrame()->GetEventHandler() : nullptr);
    PopupMenu(menu.get(), at);
}

void CPlcCanvas::OnRightUp(wxMouseEvent& event) {
    if (!m_view) return;
    m_view->Editor().RightUp();
    UpdateCursor(event.GetPosition());
}

void CPlcCanvas::StepLines(int lines) {
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    // The limit of 0 also matters because Scroll takes -1 as "leave unchanged". From y 30, one
    // 62-pixel step up would give -32 and stops at 0.
    Scroll(x, std::max(y + lines * kLadderLineHeight, 0));
    Refresh(false);
}

// Page events move a single ladder line, just like line events. Vertical events are not skipped,
// or the default one-pixel or page step would be added.
void CPlcCanvas::OnScrollLine(wxScrollWinEvent& event) {
    if (event.GetOrientation() != wxVERTICAL) {
        event.Skip();
        return;
    }
    const wxEventType type = event.GetEventType();
    StepLines(type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_PAGEUP ? -1 : 1);
}

void CPlcCanvas::OnWheel(wxMouseEvent& event) {
    if (!m_view || event.ShiftDown() || event.ControlDown()) {
        event.Skip();
        return;
    }
    // One event moves one line whatever the size of its rotation.
    StepLines(event.GetWheelRotation() > 0 ? -1 : 1);
    // The diagram has moved under a resting pointer, so the editor is told the new logical point.
    m_view->Editor().MouseMove(Logical(event.GetPosition()));
}

void CPlcCanvas::OnKeyDown(wxKeyEvent& event) {
    if (!m_view) return;
    const int code = event.GetKeyCode();
    const LadderEditor::Key key = KeyOf(code);
    // Other keys with Ctrl or Alt are the main frame's accelerators.
    if ((event.ControlDown() || event.AltDown()) && key != LadderEditor::Key::Home &&
        key != LadderEditor::Key::End) {
        event.Skip();
        return;
    }
    // Key-down codes for letters are upper case whatever the Shift state; 0 stands for no letter.
    const char letter = code >= 'A' && code <= 'Z' ? static_cast<char>(code) : 0;
    // A key in KeyOf's list that the editor declines is swallowed, which keeps the scrolled window
    // from moving on the arrow keys. Other declined keys go on to the default handling.
    if (!m_view->Editor().KeyDown(key, letter, event.ControlDown(), event.ShiftDown(), LinesPerPage())) {
        if (key == LadderEditor::Key::Other) event.Skip();
        return;
    }
    m_view->AfterEdit();
}

void CPlcCanvas::OnKeyUp(wxKeyEvent& event) {
    // Skipped before the view test, so the event goes on even after Detach.
    event.Skip();
    if (m_view) m_view->Editor().KeyUp();
}

}  // namespace q730
