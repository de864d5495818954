/*
 * Shows the elements of one kind in a list, lets their notes be edited in place and keeps their
 * marks current. FillList fills m_rows and the list together, so list row r stands for m_rows[r].
 * A click opens a CCellEdit over a cell; its text goes into the cell when the edit ends, and from
 * the cells into the note store only in SaveNotes. A timer recomputes the marks in m_rows, and
 * ShowRows copies them to the list.
 */
#include "q730/ladder/ui/symbol_list_dlg.h"

#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "q730/ladder/block_live_values.h"
#include "q730/ladder/element_strings.h"
#include "q730/ladder/ladder_strings.h"
#include "q730/ladder/ui/plc_painter.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

// The values are the list's column indexes, so ShowKind must insert the columns in this order.
// BeginEdit refuses whatever lies left of kNote.
enum Column { kHidden, kName, kNote, kUsed, kOn, kColumnCount };
constexpr int kCellEditId = 1001;

}  // namespace

// ---- Cell editor ----

CCellEdit::CCellEdit(CSymbolListCtrl* list, long row, int column, const wxRect& rect, const wxString& text)
    : wxTextCtrl(list, kCellEditId, text, rect.GetPosition(), rect.GetSize(),
                 wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB),
      m_list(list),
      m_row(row),
      m_column(column) {
    SetFont(list->GetFont());
    SetMaxLength(static_cast<unsigned long>(list->m_nLimit));
    Bind(wxEVT_KEY_DOWN, &CCellEdit::OnKeyDown, this);
    Bind(wxEVT_KILL_FOCUS, &CCellEdit::OnKillFocus, this);
    Bind(wxEVT_TEXT, &CCellEdit::OnText, this);
    SetFocus();
    SelectAll();
}

// A text wider than the editor widens it, up to the list's right edge.
void CCellEdit::OnText(wxCommandEvent& event) {
    event.Skip();
    // Text, a margin of 5 and the borders: 200 pixels of text with borders of 4 want 209. With 150
    // left to the list's edge, an editor 120 wide grows to 150. It does not shrink again when text
    // is deleted.
    const int wanted = GetTextExtent(GetValue()).x + 5 + (GetSize().x - GetClientSize().x);
    const int room = m_list->GetClientSize().x - GetPosition().x;
    const int width = std::min(wanted, room);
    if (width > GetSize().x) SetSize(width, GetSize().y);
}

// A target outside the list, or the editor's own row, leaves this editor open, so Up on the first
// row does nothing.
void CCellEdit::MoveTo(long row) {
    if (row < 0 || row >= m_list->GetItemCount() || row == m_row) return;
    // Opening the next editor ends this one, which stores its text.
    m_list->BeginEdit(row, m_column);
}

void CCellEdit::OnKeyDown(wxKeyEvent& event) {
    const long last = m_list->GetItemCount() - 1;
    // At least 1, so that a page key still moves when no full row fits. With 20 rows and pages of
    // 10, Page Down on row 15 goes to min(25, 19), which is 19.
    const long page = std::max(m_list->GetCountPerPage(), 1);
    switch (event.GetKeyCode()) {
        case WXK_ESCAPE:
            m_list->EndEdit(false);
            return;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            // Only the note column is editable: the text is stored and the
            // editor stays on its cell.
            m_list->SetItem(m_row, m_column, GetValue());
            return;
        case WXK_TAB:
            return;
        case WXK_UP:
            MoveTo(m_row - 1);
            return;
        case WXK_DOWN:
            MoveTo(m_row + 1);
            return;
        case WXK_PAGEUP:
            MoveTo(std::max(m_row - page, 0L));
            return;
        case WXK_PAGEDOWN:
            MoveTo(std::min(m_row + page, last));
            return;
        case WXK_HOME:
        case WXK_END:
            if (event.ControlDown()) {
                MoveTo(event.GetKeyCode() == WXK_HOME ? 0 : last);
                return;
            }
            break;
        default:
            break;
    }
    event.Skip();
}

void CCellEdit::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    // An editor that was already ended or replaced fails this test, so its late focus loss cannot
    // end the editor that took its place.
    if (m_list->Editor() == this) m_list->EndEdit(true);
}

// ---- List ----

CSymbolListCtrl::CSymbolListCtrl(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES) {
    // Names, notes and marks line up in the fixed-pitch font.
    SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
    Bind(wxEVT_LEFT_DOWN, &CSymbolListCtrl::OnLeftDown, this);
    // Scrolling the list takes the focus from a cell editor, which ends it (its
    // text goes into the cell), so that no editor is left over a moved cell.
    for (const wxEventType type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                                   wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                                   wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
        Bind(wxEventTypeTag<wxScrollWinEvent>(type), [this](wxScrollWinEvent& event) {
            if (m_editor) {
                EndEdit(true);
                SetFocus();
            }
            event.Skip();
        });
    }
}

CCellEdit* CSymbolListCtrl::BeginEdit(long row, int column) {
    if (column < kNote || column >= GetColumnCount() || row < 0 || row >= GetItemCount()) return nullptr;
    if (GetColumnWidth(column) <= 4) return nullptr;
    // Scrolling comes first because GetSubItemRect gives the cell's place as currently scrolled.
    EnsureVisible(row);
    wxRect rect;
    if (!GetSubItemRect(row, column, rect)) return nullptr;
    // The old editor must store before GetItemText runs below, so that reopening the same cell
    // starts from the text just typed.
    EndEdit(true);
    rect.SetRight(std::min(rect.GetRight(), GetClientSize().GetWidth() - 1));
    m_editor = new CCellEdit(this, row, column, rect, GetItemText(row, column));
    return m_editor;
}

void CSymbolListCtrl::EndEdit(bool store) {
    CCellEdit* editor = m_editor;
    if (!editor) return;
    // Cleared before the cell is written and the editor hidden, so that a focus loss on the way
    // finds no open editor and does not end it twice.
    m_editor = nullptr;
    if (store) SetItem(editor->Row(), editor->Column(), editor->GetValue());
    // The editor may be ending inside its own event handler.
    editor->Hide();
    CallAfter([editor] { editor->Destroy(); });
}

void CSymbolListCtrl::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    int flags = 0;
    long column = -1;
    const long row = HitTest(event.GetPosition(), flags, &column);
    if (row == wxNOT_FOUND) return;
    // Opened only after the list has handled the click, which could otherwise take the focus back
    // and end the new editor. BeginEdit checks the row and column again when it runs.
    CallAfter([this, row, column] { BeginEdit(row, static_cast<int>(column)); });
}

// ---- Dialog ----

CSymbolListDlg::CSymbolListDlg(wxWindow* parent, SymbolListSource source)
    : m_source(std::move(source)), m_timer(this, 0) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_kind = XRCCTRL(*this, kKindControl, wxChoice);
    m_list = new CSymbolListCtrl(this, wxID_ANY);
    m_list->SetMinSize(wxSize(600, 300));
    wxXmlResource::Get()->AttachUnknownControl(kListControl, m_list, this);
    m_names = XRCCTRL(*this, kNamesControl, wxRadioButton);
    m_notes = XRCCTRL(*this, kNotesControl, wxRadioButton);
    m_both = XRCCTRL(*this, kBothControl, wxRadioButton);
    for (const std::string& text : SymbolKindTexts()) m_kind->Append(Wx(text));
    m_kind->Bind(wxEVT_CHOICE, &CSymbolListDlg::OnSelchangeKind, this);
    Bind(wxEVT_BUTTON, &CSymbolListDlg::OnConfirm, this, XRCID(kConfirmControl));
    Bind(wxEVT_CLOSE_WINDOW, &CSymbolListDlg::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CSymbolListDlg::OnCharHook, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimerTick(); });
    Fit();
}

void CSymbolListDlg::ShowKind(int kind) {
    m_list->EndEdit(false);
    m_list->ClearAll();
    const int width = m_list->GetClientSize().GetWidth();
    m_list->InsertColumn(kHidden, "", wxLIST_FORMAT_LEFT, 0);
    // Shares of the client width: 600 gives 120 for the name, 240 for the note and 120 for each of
    // the two mark columns.
    m_list->InsertColumn(kName, BundleText(kStrSymbolElement), wxLIST_FORMAT_LEFT, width / 5);
    m_list->InsertColumn(kNote, BundleText(kStrHeaderNote), wxLIST_FORMAT_LEFT, 2 * width / 5);
    m_list->InsertColumn(kUsed, BundleText(kStrLegendEditing), wxLIST_FORMAT_LEFT, width / 5);
    m_list->InsertColumn(kOn, BundleText(kStrSymbolOn), wxLIST_FORMAT_LEFT, width - 4 * (width / 5));
    const LadderViewOptions& options = *m_source.options;
    wxRadioButton* shown = options.elementNames && options.elementNotes ? m_both
                           : options.elementNames                       ? m_names
                                                                        : m_notes;
    shown->SetValue(true);
    m_kind->SetSelection(kind - 1);
    FillList(kind);
    m_timer.Start(kTimerMs);
}

void CSymbolListDlg::FillList(int kind) {
    std::vector<SymbolRow> rows = FillSymbolRows(kind, *m_source.program, *m_source.notes);
    // A kind outside the list fills nothing.
    if (rows.empty()) return;
    m_nKind = kind;
    m_rows = std::move(rows);
    m_list->Freeze();
    m_list->DeleteAllItems();
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const long row = m_list->InsertItem(static_cast<long>(r), "");
        m_list->SetItem(row, kName, Wx(m_rows[r].name));
        m_list->SetItem(row, kNote, Wx(m_rows[r].note));
    }
    ShowRows();
    m_list->Thaw();
}

// Writes only the mark cells that differ, so the half-second timer does not repaint unchanged
// ones. The note column is not touched, which keeps unsaved notes and an open editor intact.
void CSymbolListDlg::ShowRows() {
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const long row = static_cast<long>(r);
        if (m_list->GetItemText(row, kUsed) != Wx(m_rows[r].used))
            m_list->SetItem(row, kUsed, Wx(m_rows[r].used));
        if (m_list->GetItemText(row, kOn) != Wx(m_rows[r].on)) m_list->SetItem(row, kOn, Wx(m_rows[r].on));
    }
}

// Ending the editor first brings its text into the cell, which the loop then reads. setModified is
// called whether or not a note changed.
void CSymbolListDlg::SaveNotes() {
    m_list->EndEdit(true);
    for (size_t r = 0; r < m_rows.size(); ++r)
        m_rows[r].note = Std(m_list->GetItemText(static_cast<long>(r), kNote));
    if (m_source.setModified) m_source.setModified();
    SaveSymbolNotes(m_nKind, m_rows, *m_source.notes);
}

void CSymbolListDlg::OnSelchangeKind(wxCommandEvent&) {
    // With nothing selected GetSelection gives -1, so kind becomes 0 and the list stays as it is.
    const int kind = m_kind->GetSelection() + 1;
    if (kind == m_nKind || kind < 1) return;
    // Must come before FillList, which replaces m_nKind and m_rows; the old kind's edits would be
    // lost otherwise.
    SaveNotes();
    FillList(kind);
}

void CSymbolListDlg::OnConfirm(wxCommandEvent&) {
    SaveNotes();
    LadderViewOptions& options = *m_source.options;
    // Each option is on unless the other one's button is chosen: names gives true and false, notes
    // false and true, both true and true.
    options.elementNames = !m_notes->GetValue();
    options.elementNotes = !m_names->GetValue();
    if (m_source.redrawView) m_source.redrawView();
    Hide();
}

void CSymbolListDlg::OnTimerTick() {
    const BlockLiveValues* live = m_source.live ? m_source.live() : nullptr;
    if (live && live->IsRunning()) {
        MarkOnRows(m_nKind, m_rows, [&](int number) { return live->ElementOn(m_nKind, number); });
    } else {
        MarkUsedRows(m_nKind, *m_source.program, m_rows, true);
    }
    ShowRows();
}

void CSymbolListDlg::OnClose(wxCloseEvent&) {
    // Closing hides the window; unsaved note edits stay in the list until the
    // next show refills it.
    Hide();
}

void CSymbolListDlg::OnCharHook(wxKeyEvent& event) {
    // With an editor open Escape is passed on, because there it belongs to the cell edit; only
    // without one does it hide the window.
    if (event.GetKeyCode() == WXK_ESCAPE && !m_list->Editor()) {
        Hide();
        return;
    }
    event.Skip();
}

}  // namespace q730
