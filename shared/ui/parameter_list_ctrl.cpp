/*
 * Shows a table of parameters that is painted row by row from a model, under a header, with at
 * most one selected row and groups that fold. The list holds the model pointer, columns, colours,
 * font measures and selection; the rows window inside it keeps no copies and reads them at each
 * paint, press and key. Input ends in SelectItem or in a fold command sent from the list, and
 * changes come back as refreshed rectangles that OnPaint fills. After the model gains or loses
 * rows, RefreshRows must run before the next paint, because it drops a selection past the end and
 * resets the scroll range.
 */
#include "shared/ui/parameter_list_ctrl.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

#include "shared/ui/accessible_windows.h"
#include "shared/ui/wx_text.h"

namespace {

// Free pixels on the left and on the right of a cell's text; DrawCellText and CellWidthFor must
// both use it, or a width fitted to a text would still cut it.
constexpr int kTextMargin = 4;
// Side of the square fold button; the row height is never less than this plus 4, so the button
// stays inside its row.
constexpr int kGlyphSize = 15;
constexpr int kScrollStepX = 10;

}  // namespace

// The rows of the list: a scrolled window that paints them and takes the
// mouse and the keys; the list around it holds the header and the state.
class ParamListRowsWindow : public wxScrolled<wxWindow> {
public:
    explicit ParamListRowsWindow(CParameterListCtrl* list);

    void UpdateVirtualSize();
    // The vertical scroll unit is one row height, set in UpdateVirtualSize, so the view start is
    // already a row number and not a pixel position.
    int TopRow() const { return GetViewStart().y; }
    // Counts whole rows only and gives at least 1, so Page Up and Page Down still move in a window
    // lower than one row.
    int RowsPerPage() const { return std::max(1, GetClientSize().y / m_list->m_rowHeight); }
    int ColumnLeft(int column) const;
    int TotalWidth() const { return ColumnLeft(m_list->GetColumnCount()); }
    // Rectangles in unscrolled coordinates.
    wxRect CellRect(int row, int column) const;
    wxRect RowRect(int row, int fromColumn) const;
    wxRect CalcUnscrolledRect(const wxRect& rect) const {
        return {CalcUnscrolledPosition(rect.GetPosition()), rect.GetSize()};
    }
    // Refreshes an unscrolled rectangle.
    void RefreshLogical(const wxRect& rect);
    // Scrolls by the least that brings the row wholly into the page, and not at all when it is
    // there already.
    void EnsureVisible(int row);

    // The header follows the rows sideways.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

private:
    void OnPaint(wxPaintEvent& event);
    void PaintRow(wxDC& dc, int row, bool focused, bool namesInOverlay);
    void PaintGrid(wxDC& dc, int first, int last);
    void PaintSelection(wxDC& dc, int first, int last);
    void PaintGlyph(wxDC& dc, int row, int group);
    // Whether a logical rectangle reaches into the part being painted: texts
    // outside it are not laid out at all (laying out text is most of a paint).
    bool InPaintBox(const wxRect& rect) const { return rect.Intersects(m_paintBox); }
    void DrawCellText(wxDC& dc, const std::string& text, const wxRect& cell, const wxColour& fg,
                      const wxColour& bg);
    // A press of the left button: folds at a glyph (false), else selects the row.
    bool PressAt(const wxPoint& point);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocusChange(wxFocusEvent& event);
    void OnSize(wxSizeEvent& event);

    // The bounding box of the paint under way, unscrolled.
    wxRect m_paintBox;

    // The parent window, whose private state is read directly; a change to it shows only after a
    // refresh.
    CParameterListCtrl* m_list;
};

ParamListRowsWindow::ParamListRowsWindow(CParameterListCtrl* list)
    : wxScrolled<wxWindow>(list, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL),
      m_list(list) {
    // wxAutoBufferedPaintDC needs this style; it also means nobody erases the background, so
    // OnPaint has to fill the whole update box itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ParamListRowsWindow::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &ParamListRowsWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &ParamListRowsWindow::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &ParamListRowsWindow::OnDoubleClick, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ParamListRowsWindow::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &ParamListRowsWindow::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &ParamListRowsWindow::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &ParamListRowsWindow::OnFocusChange, this);
    Bind(wxEVT_SIZE, &ParamListRowsWindow::OnSize, this);
}

// Must run again whenever the row count, a column width or the row height changes, since the
// scroll bars and TopRow depend on it. Without a model the height is 0 and the columns still give
// the width.
void ParamListRowsWindow::UpdateVirtualSize() {
    const int rows = m_list->m_model ? m_list->m_model->RowCount() : 0;
    SetScrollRate(kScrollStepX, m_list->m_rowHeight);
    SetVirtualSize(TotalWidth(), rows * m_list->m_rowHeight);
}

// Sums the widths before the column, so passing the column count gives the right edge of the
// table: widths 50 and 30 give 0, 50 and 80 for columns 0, 1 and 2.
int ParamListRowsWindow::ColumnLeft(int column) const {
    int left = 0;
    for (int c = 0; c < column && c < m_list->GetColumnCount(); ++c) left += m_list->m_columns[c].width;
    return left;
}

// The column must exist, since it indexes the widths unchecked; the row is not checked either, and
// the callers keep both in range.
wxRect ParamListRowsWindow::CellRect(int row, int column) const {
    return {ColumnLeft(column), row * m_list->m_rowHeight, m_list->m_columns[column].width,
            m_list->m_rowHeight};
}

wxRect ParamListRowsWindow::RowRect(int row, int fromColumn) const {
    const int left = ColumnLeft(fromColumn);
    return {left, row * m_list->m_rowHeight, TotalWidth() - left, m_list->m_rowHeight};
}

// RefreshRect takes window coordinates, so the scroll offset is taken off first. The background is
// not erased, because OnPaint covers it.
void ParamListRowsWindow::RefreshLogical(const wxRect& rect) {
    RefreshRect(wxRect(CalcScrolledPosition(rect.GetPosition()), rect.GetSize()), false);
}

void ParamListRowsWindow::EnsureVisible(int row) {
    const int top = TopRow();
    const int page = RowsPerPage();
    if (row < top) {
        Scroll(-1, row);
    } else if (row >= top + page) {
        // Puts the row last on the page: with a page of 5, row 17 scrolls to top row 13, which
        // shows rows 13 to 17. The -1 leaves the sideways position alone.
        Scroll(-1, row - page + 1);
    }
}

void ParamListRowsWindow::ScrollWindow(int dx, int dy, const wxRect* rect) {
    wxScrolled<wxWindow>::ScrollWindow(dx, dy, rect);
    if (dx != 0) m_list->m_header->ScrollWindow(dx, 0);
}

void ParamListRowsWindow::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    DoPrepareDC(dc);
    // The update region comes in window coordinates while the prepared DC draws in unscrolled
    // ones, so the box is moved before anything is compared with it or drawn.
    wxRect box = GetUpdateRegion().GetBox();
    box.SetPosition(CalcUnscrolledPosition(box.GetPosition()));
    m_paintBox = box;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_list->m_window));
    dc.DrawRectangle(box);
    const ParamListModel* model = m_list->m_model;
    if (!model || m_list->m_columns.empty()) return;
    const int height = m_list->m_rowHeight;
    // Only rows touching the box are painted: with rows 19 high, a box from y 40 to 99 gives rows
    // 2 to 5. With no rows, last is -1 and the row loops do nothing.
    const int first = std::max(0, box.GetTop() / height);
    const int last = std::min(model->RowCount() - 1, box.GetBottom() / height);
    dc.SetFont(m_list->m_font);
    const bool focused = HasFocus();
    // With a selection the group names are drawn once, in red, by the overlay.
    const bool namesInOverlay = m_list->m_selected >= 0;
    for (int row = first; row <= last; ++row) PaintRow(dc, row, focused, namesInOverlay);
    // The layers go from back to front: cells, grid, selection, then glyphs. The selection hides
    // the grid inside its row, and the glyphs stay visible above both.
    PaintGrid(dc, first, last);
    if (namesInOverlay) PaintSelection(dc, first, last);
    for (int row = first; row <= last; ++row) {
        const int group = model->HeaderGroup(row);
        if (group >= 0 && m_list->m_style.foldGlyphs) PaintGlyph(dc, row, group);
    }
}

void ParamListRowsWindow::PaintRow(wxDC& dc, int row, bool focused, bool namesInOverlay) {
    const ParamListModel& model = *m_list->m_model;
    const ParamListStyle& style = m_list->m_style;
    const bool header = model.HeaderGroup(row) >= 0;
    const bool changed = !header && model.IsRowChanged(row);
    // The highlight needs the keyboard focus, which is why OnFocusChange repaints the row.
    // PaintSelection later covers it from the selection column on, so it stays visible only to the
    // left of that column.
    const bool highlight = focused && row == m_list->m_selected;
    const wxColour& text = highlight ? m_list->m_highlightText : m_list->m_windowText;
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int c = 0; c < m_list->GetColumnCount(); ++c) {
        const wxRect cell = CellRect(row, c);
        if (!InPaintBox(cell)) continue;
        const wxColour& fill = highlight                           ? m_list->m_highlight
                               : (changed && c == style.setColumn) ? style.changedFill
                                                                   : m_list->m_window;
        // OnPaint has already filled the box with the window colour, so only cells of another
        // colour need a rectangle.
        if (fill != m_list->m_window) {
            dc.SetBrush(wxBrush(fill));
            dc.DrawRectangle(cell);
        }
        // A group name left out here is drawn by PaintSelection, which must run in the same paint
        // with the same condition, or the name would be missing.
        if (!(header && namesInOverlay && c == style.nameColumn))
            DrawCellText(dc, model.CellText(row, c), cell, text, fill);
    }
}

// The grid: one line under each row and one right of each column.
void ParamListRowsWindow::PaintGrid(wxDC& dc, int first, int last) {
    // The lines lie on the last pixel of a cell, inside it: with a height of 19, row 0 has its
    // line at y 18 and row 1 starts at 19.
    const int height = m_list->m_rowHeight;
    const int right = TotalWidth();
    dc.SetPen(wxPen(m_list->m_grid));
    for (int row = first; row <= last; ++row)
        dc.DrawLine(0, (row + 1) * height - 1, right, (row + 1) * height - 1);
    for (int c = 1; c <= m_list->GetColumnCount(); ++c)
        dc.DrawLine(ColumnLeft(c) - 1, first * height, ColumnLeft(c) - 1, (last + 1) * height);
}

// The single selected row: white from the selection column on, the changed
// set value green, the group names red, the row's texts black, a blue frame.
void ParamListRowsWindow::PaintSelection(wxDC& dc, int first, int last) {
    // Expects a selected row that the model still has, since the model is asked about it even when
    // it lies outside the painted rows.
    const ParamListModel& model = *m_list->m_model;
    const ParamListStyle& style = m_list->m_style;
    const int selected = m_list->m_selected;
    const bool inView = selected >= first && selected <= last;
    const bool header = model.HeaderGroup(selected) >= 0;
    const wxRect row = RowRect(selected, style.selectionFromColumn);
    if (inView) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(row);
        if (!header && model.IsRowChanged(selected)) {
            // The fill is measured back from the right end of the row, so it matches the set
            // column's cell when that is the last column: a row ending at x 399 with a width of 60
            // is filled from 340 to 399.
            const int width = m_list->m_columns[style.setColumn].width;
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(style.changedFill));
            dc.DrawRectangle(row.GetRight() + 1 - width, row.GetTop(), width, row.GetHeight());
        }
    }
    // Goes over all painted rows and not just the selected one, because PaintRow left out the
    // names of every header row. It comes after the white rectangle, which would otherwise cover
    // the name of a selected header, and before the return for a selection out of view.
    for (int r = first; r <= last; ++r) {
        if (model.HeaderGroup(r) >= 0 && InPaintBox(CellRect(r, style.nameColumn)))
            DrawCellText(dc, model.CellText(r, style.nameColumn), CellRect(r, style.nameColumn),
                         style.groupNameText, *wxWHITE);
    }
    if (!inView) return;
    if (!header) {
        const bool changed = model.IsRowChanged(selected);
        for (int c = style.selectionFromColumn; c < m_list->GetColumnCount(); ++c) {
            if (!InPaintBox(CellRect(selected, c))) continue;
            const wxColour& fill = changed && c == style.setColumn ? style.changedFill : *wxWHITE;
            DrawCellText(dc, model.CellText(selected, c), CellRect(selected, c), *wxBLACK, fill);
        }
    }
    // The frame comes last, since the fill of a changed set value covers part of the outline drawn
    // with the white rectangle.
    dc.SetPen(wxPen(style.framePen));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(row);
}

// A small button face with the glyph: drawn, not a window, so a list of any
// length costs the same.
void ParamListRowsWindow::PaintGlyph(wxDC& dc, int row, int group) {
    // GlyphRect answers in window coordinates, as the mouse test needs them; the DC here draws in
    // unscrolled ones.
    const wxRect glyph = CalcUnscrolledRect(m_list->GlyphRect(row));
    dc.SetPen(wxPen(m_list->m_shadow));
    dc.SetBrush(wxBrush(m_list->m_face));
    dc.DrawRoundedRectangle(glyph, 2);
    const bool collapsed = m_list->m_model->IsGroupCollapsed(group);
    const wxString& text = collapsed ? m_list->m_style.collapsedGlyph : m_list->m_style.expandedGlyph;
    // A one-character glyph uses the size measured once in the constructor, as the font is
    // fixed-pitch; only longer texts are measured at each paint. The text is then centred: 8
    // pixels wide in a button of 15, it starts 3 pixels in.
    const wxSize size = text.length() == 1 ? m_list->m_glyphSize : dc.GetTextExtent(text);
    dc.SetTextForeground(m_list->m_windowText);
    dc.DrawText(text, glyph.x + (glyph.width - size.x) / 2, glyph.y + (glyph.height - size.y) / 2);
}

void ParamListRowsWindow::DrawCellText(wxDC& dc, const std::string& text, const wxRect& cell,
                                       const wxColour& fg, const wxColour& bg) {
    // A cell 80 wide leaves room for 72 pixels, so with characters 8 wide up to 9 ASCII characters
    // are drawn unmeasured. Other characters may differ in width and are measured each time. A
    // text found too wide is shortened with an ellipsis at its end.
    const int room = cell.width - 2 * kTextMargin;
    if (text.empty() || room <= 0) return;
    wxString shown = Wx(text);
    // A fixed-pitch font: only a text that may not fit is measured.
    if (!shown.IsAscii() || static_cast<int>(shown.length()) * m_list->m_charWidth > room) {
        if (dc.GetTextExtent(shown).x > room) shown = wxControl::Ellipsize(shown, dc, wxELLIPSIZE_END, room);
    }
    dc.SetTextForeground(fg);
    dc.SetTextBackground(bg);
    dc.DrawText(shown, cell.x + kTextMargin, cell.y + (cell.height - m_list->m_charHeight) / 2);
}

bool ParamListRowsWindow::PressAt(const wxPoint& point) {
    // The focus comes first, so that a row selected by this press is painted with the highlight
    // and the keys reach this window afterwards.
    SetFocus();
    const int row = m_list->HitTest(point);
    const int group = row >= 0 && m_list->m_model ? m_list->m_model->HeaderGroup(row) : -1;
    // A group numbered kMaxFoldGroups or above has no fold command, so a press on its glyph
    // selects the row like a press elsewhere.
    if (group >= 0 && group < kMaxFoldGroups && m_list->m_style.foldGlyphs &&
        m_list->GlyphRect(row).Contains(point)) {
        // The fold travels as a button command whose id carries the group, sent from the list so
        // that its parents can handle it. The handler runs before ProcessWindowEvent returns and
        // may change the rows, so neither row nor group is used after it.
        wxCommandEvent fold(wxEVT_BUTTON, kFoldCommandBase + group);
        fold.SetEventObject(m_list);
        m_list->ProcessWindowEvent(fold);
        return false;
    }
    if (row >= 0) m_list->SelectItem(row);
    return true;
}

void ParamListRowsWindow::OnLeftDown(wxMouseEvent& event) {
    // After a fold the mouse is not captured. The test for a capture already held keeps one
    // capture to one release, which OnLeftUp makes.
    if (PressAt(event.GetPosition()) && !HasCapture()) CaptureMouse();
}

void ParamListRowsWindow::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture()) ReleaseMouse();
    event.Skip();
}

// wxWidgets demands a handler for this event from a window that captures the mouse. It is empty
// because a press leaves no state to undo.
void ParamListRowsWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {}

void ParamListRowsWindow::OnDoubleClick(wxMouseEvent& event) {
    // The second press of a double click comes only as this event: on a
    // glyph it folds again, elsewhere it selects as a press does.
    if (!PressAt(event.GetPosition())) return;
    int column = -1;
    const int row = m_list->HitTest(event.GetPosition(), &column);
    // A point right of the last column still reports its row, with column -1.
    if (row >= 0 && m_list->m_onDoubleClick) m_list->m_onDoubleClick(row, column);
}

void ParamListRowsWindow::OnKeyDown(wxKeyEvent& event) {
    const int count = m_list->m_model ? m_list->m_model->RowCount() : 0;
    // With nothing selected the keys count from the top visible row: if that is row 10, Down
    // selects row 11.
    const int current = m_list->m_selected >= 0 ? m_list->m_selected : TopRow();
    int target = -1;
    switch (event.GetKeyCode()) {
        case WXK_UP:
        case WXK_NUMPAD_UP:
            target = current - 1;
            break;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            target = current + 1;
            break;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
            target = current - RowsPerPage();
            break;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN:
            target = current + RowsPerPage();
            break;
        case WXK_HOME:
        case WXK_NUMPAD_HOME:
            target = 0;
            break;
        case WXK_END:
        case WXK_NUMPAD_END:
            target = count - 1;
            break;
        default:
            // Letters and the other keys do not move the selection.
            event.Skip();
            return;
    }
    // Steps past either end stop at the first or last row: from row 20 of 25, a page of 10 gives
    // 30 and selects row 24. The count is tested first because std::clamp needs a range that is
    // not reversed, and an empty list would give 0 to -1.
    if (count > 0) m_list->SelectItem(std::clamp(target, 0, count - 1));
}

void ParamListRowsWindow::OnFocusChange(wxFocusEvent& event) {
    if (m_list->m_selected >= 0) m_list->RedrawCell(m_list->m_selected, -1);
    event.Skip();
}

void ParamListRowsWindow::OnSize(wxSizeEvent& event) {
    UpdateVirtualSize();
    event.Skip();
}

// The order matters: the rows window must exist before its text can be measured, and the row
// height must be set before the first paint, which divides by it. Both child windows belong to
// this window, which destroys them.
CParameterListCtrl::CParameterListCtrl(wxWindow* parent, wxWindowID id, const ParamListStyle& style)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN), m_style(style) {
    ReadSystemColours();
    m_font = wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
    m_header = new wxHeaderCtrlSimple(this, wxID_ANY);
    // The header only shows titles; disabled, it takes no mouse input, so widths change through
    // SetColumnWidth alone.
    m_header->Disable();
    m_rows = new ParamListRowsWindow(this);
    m_rows->SetFont(m_font);
    wxClientDC dc(m_rows);
    dc.SetFont(m_font);
    m_charWidth = dc.GetCharWidth();
    m_charHeight = dc.GetCharHeight();
    m_glyphSize = dc.GetTextExtent("+");
    // Two pixels are kept free above and below the taller of text and glyph: a character height of
    // 12 gives 19, one of 16 gives 20.
    m_rowHeight = std::max(kGlyphSize + 4, m_charHeight + 4);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_header, 0, wxEXPAND);
    sizer->Add(m_rows, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &CParameterListCtrl::OnSysColourChanged, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        FitGivingColumn();
        // Skipped so that the default handling still lays out the sizer.
        event.Skip();
    });
}

void CParameterListCtrl::ReadSystemColours() {
    m_face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    m_highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    m_highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    m_window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    m_windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    m_grid = wxColour(208, 208, 208);
}

void CParameterListCtrl::OnSysColourChanged(wxSysColourChangedEvent& event) {
    ReadSystemColours();
    Refresh();
    event.Skip();
}

// The model is not copied: it is read at each paint and must stay alive until another model or
// null is set. The selection is dropped first, because its row number means nothing in the new
// model.
void CParameterListCtrl::SetModel(const ParamListModel* model) {
    m_model = model;
    m_selected = -1;
    RefreshRows();
}

void CParameterListCtrl::SetColumns(const std::vector<ParamListColumn>& columns) {
    m_columns = columns;
    RebuildHeader();
    RefreshRows();
}

// An unknown column or an unchanged width does nothing. FitGivingColumn calls back into this
// method for the giving column, and the test on m_giving below stops the two from calling each
// other without end.
void CParameterListCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount() || m_columns[column].width == width) return;
    m_columns[column].width = width;
    RebuildHeader();
    // The column that gives way makes room for a wider one.
    if (column != m_giving) FitGivingColumn();
    RefreshRows();
}

void CParameterListCtrl::RebuildHeader() {
    m_header->DeleteAllColumns();
    for (const ParamListColumn& column : m_columns)
        m_header->AppendColumn(wxHeaderColumnSimple(column.title, column.width, wxALIGN_LEFT, 0));
}

// Call this after SetColumns: the width the column has now becomes the widest it will ever be
// given back when there is room again.
void CParameterListCtrl::SetGivingColumn(int column, int minimum) {
    m_giving = column;
    m_givingMinimum = minimum;
    m_givingWidest = GetColumnWidth(column);
    FitGivingColumn();
}

void CParameterListCtrl::FitGivingColumn() {
    if (m_giving < 0 || m_giving >= GetColumnCount()) return;
    int others = 0;
    for (int column = 0; column < GetColumnCount(); ++column)
        if (column != m_giving) others += m_columns[column].width;
    // Beside the others and the vertical scroll bar.
    const int room = GetClientSize().x - others - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) - 4;
    // With 600 pixels inside, 400 for the others and a scroll bar of 16, the room is 180; limits
    // of 80 and 150 make the column 150. At 480 pixels the room is 60 and it stays at 80, so the
    // rows scroll sideways. The inner maximum keeps the limits in order when the starting width
    // was below the minimum.
    SetColumnWidth(m_giving, std::clamp(room, m_givingMinimum, std::max(m_givingMinimum, m_givingWidest)));
}

int CParameterListCtrl::CellWidthFor(const wxString& text) const {
    wxClientDC dc(m_rows);
    dc.SetFont(m_font);
    // The margins either side, and the grid line on the cell's last pixel.
    return dc.GetTextExtent(text).x + 2 * kTextMargin + 1;
}

int CParameterListCtrl::GetColumnWidth(int column) const {
    return column >= 0 && column < GetColumnCount() ? m_columns[column].width : 0;
}

// The selection is kept by row number, not by content: after a fold it stays on the same number,
// which may now be another parameter, and is dropped only when past the last row.
void CParameterListCtrl::RefreshRows() {
    const int count = m_model ? m_model->RowCount() : 0;
    if (m_selected >= count) m_selected = -1;
    m_rows->UpdateVirtualSize();
    m_rows->Refresh(false);
    TellSelectedRow();
}

// A negative column means the whole row; a row or column out of range is ignored. A change in the
// selected row is also told to the screen reader.
void CParameterListCtrl::RedrawCell(int row, int column) {
    if (!m_model || row < 0 || row >= m_model->RowCount() || column >= GetColumnCount()) return;
    m_rows->RefreshLogical(column < 0 ? m_rows->RowRect(row, 0) : m_rows->CellRect(row, column));
    if (row == m_selected) TellSelectedRow();
}

// Clips the range to the existing rows and refreshes it as one band: rows 3 to 5 at a height of 19
// make a band 57 high. A negative column again means all columns.
void CParameterListCtrl::RedrawRows(int first, int last, int column) {
    const int count = GetItemCount();
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    if (first > last || column >= GetColumnCount()) return;
    wxRect band = column < 0 ? m_rows->RowRect(first, 0) : m_rows->CellRect(first, column);
    band.height = (last - first + 1) * m_rowHeight;
    m_rows->RefreshLogical(band);
    if (m_selected >= first && m_selected <= last) TellSelectedRow();
}

// A negative row clears the selection, and a row past the end is ignored and leaves it as it was.
void CParameterListCtrl::SelectItem(int row) {
    const int count = m_model ? m_model->RowCount() : 0;
    if (row >= count) return;
    // The old row is refreshed while m_selected still names it, so that its frame and highlight
    // are painted over.
    if (m_selected >= 0 && m_selected < count) RedrawCell(m_selected, -1);
    const bool hadSelection = m_selected >= 0;
    m_selected = row < 0 ? -1 : row;
    TellSelectedRow();
    if (m_selected < 0) return;
    // The group names turn red with the first selection: they repaint with it.
    if (!hadSelection) m_rows->Refresh(false);
    RedrawCell(m_selected, -1);
    m_rows->EnsureVisible(m_selected);
}

int CParameterListCtrl::GetTopItem() const {
    return m_rows->TopRow();
}

int CParameterListCtrl::GetCountPerPage() const {
    return m_rows->RowsPerPage();
}

// The rectangle is in the rows window's coordinates and may lie outside its visible part. When the
// answer is false, rect is left untouched.
bool CParameterListCtrl::GetSubItemRect(int row, int column, wxRect& rect) const {
    if (!m_model || row < 0 || row >= m_model->RowCount() || column < 0 || column >= GetColumnCount())
        return false;
    const wxRect cell = m_rows->CellRect(row, column);
    rect = wxRect(m_rows->CalcScrolledPosition(cell.GetPosition()), cell.GetSize());
    return true;
}

// Takes a point in the rows window's coordinates. When it returns -1 the column is not written, so
// the caller has to set it beforehand.
int CParameterListCtrl::HitTest(const wxPoint& point, int* column) const {
    const wxPoint at = m_rows->CalcUnscrolledPosition(point);
    // Division rounds toward zero, so a point just above the first row would count as row 0
    // without the test of the sign.
    const int row = at.y >= 0 ? at.y / m_rowHeight : -1;
    if (!m_model || row < 0 || row >= m_model->RowCount()) return -1;
    if (column) {
        *column = -1;
        for (int c = 0; c < GetColumnCount(); ++c) {
            // The left edge belongs to the column and the right edge to the next: with widths 50
            // and 30, x 50 is column 1. A column of width 0 is never hit.
            if (at.x >= m_rows->ColumnLeft(c) && at.x < m_rows->ColumnLeft(c + 1)) *column = c;
        }
    }
    return row;
}

// Shared by painting and the mouse test, so the button drawn is the one that reacts. It moves with
// sideways scrolling, as it is placed from the row's left edge.
wxRect CParameterListCtrl::GlyphRect(int row) const {
    const wxPoint cell = m_rows->CalcScrolledPosition(wxPoint(0, row * m_rowHeight));
    return {cell.x + 5, cell.y + (m_rowHeight - kGlyphSize) / 2, kGlyphSize, kGlyphSize};
}

void CParameterListCtrl::SetDoubleClickHandler(std::function<void(int row, int column)> handler) {
    m_onDoubleClick = std::move(handler);
}

wxWindow* CParameterListCtrl::RowsWindow() const {
    return m_rows;
}

// Sends the screen reader the text of the selected row; it has to run after each change of the
// selection or of that row's values, or the reader keeps the old text.
void CParameterListCtrl::TellSelectedRow() {
    SetAccessibleCurrent(*m_rows, m_model ? Wx(RowToRead(*m_model, m_selected, GetColumnCount())) : wxString());
}

// The rows window has the key handlers and paints the highlight by its own focus, so focus given
// to the list is passed on to it.
void CParameterListCtrl::SetFocus() {
    m_rows->SetFocus();
}
