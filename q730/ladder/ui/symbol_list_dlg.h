// The symbol list (dialog 135): the elements of one kind with their notes,
// used marks and, while the program runs, on marks. A modeless tool window of
// the ladder view, hidden and shown again many times; the notes are edited in
// place in the list and stored by its confirm button or a change of kind.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

#include "q730/ladder/elem_note.h"
#include "q730/ladder/symbol_list.h"

namespace q730 {

class BlockLiveValues;
class CElemNote;
struct LadderProgram;
struct LadderViewOptions;

class CSymbolListCtrl;

// The editor laid over one cell of the list: Enter stores its text in the
// cell, Escape leaves the cell as it was, Up and Down (and Page Up, Page Down,
// Ctrl+Home, Ctrl+End) move it along its column; losing the focus stores.
class CCellEdit : public wxTextCtrl {
public:
    CCellEdit(CSymbolListCtrl* list, long row, int column, const wxRect& rect, const wxString& text);
    long Row() const { return m_row; }
    int Column() const { return m_column; }

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnText(wxCommandEvent& event);
    void MoveTo(long row);

    CSymbolListCtrl* m_list;
    long m_row;
    int m_column;
    bool m_ended = false;
};

// A report list whose note cells are edited in place; its mark columns are
// shown in the fixed-pitch font.
class CSymbolListCtrl : public wxListCtrl {
public:
    CSymbolListCtrl(wxWindow* parent, wxWindowID id);

    // Opens the cell editor on a cell of an editable column (2 and up);
    // null for another column or a row that does not exist.
    CCellEdit* BeginEdit(long row, int column);
    CCellEdit* Editor() const { return m_editor; }
    // Ends the open editor: its text into the cell when `store`.
    void EndEdit(bool store);
    // The longest text the cell editor takes.
    int m_nLimit = kSymbolNoteLimit;

private:
    void OnLeftDown(wxMouseEvent& event);

    CCellEdit* m_editor = nullptr;
};

// What the symbol list reads and changes of the ladder view and its document.
struct SymbolListSource {
    const LadderProgram* program = nullptr;
    CElemNote* notes = nullptr;
    LadderViewOptions* options = nullptr;
    std::function<void()> setModified;
    std::function<void()> redrawView;
    // The running program's element states, or none while editing.
    std::function<const BlockLiveValues*()> live;
};

class CSymbolListDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_SYMBOL_LIST";
    static constexpr const char* kKindControl = "IDC_SYMBOL_KIND";
    static constexpr const char* kListControl = "IDC_SYMBOL_LIST";
    static constexpr const char* kNamesControl = "IDC_SHOW_NAMES";
    static constexpr const char* kNotesControl = "IDC_SHOW_NOTES";
    static constexpr const char* kBothControl = "IDC_SHOW_BOTH";
    static constexpr const char* kConfirmControl = "IDC_CONFIRM";
    static constexpr int kTimerMs = 500;

    CSymbolListDlg(wxWindow* parent, SymbolListSource source);

    // Shows the elements of a kind (1 I .. 9 MD) with the view's display choice.
    void ShowKind(int kind);
    int Kind() const { return m_nKind; }
    // Stores the note column as the current kind's notes.
    void SaveNotes();
    // The timer's work: on marks while running, else renewed used marks.
    void OnTimerTick();
    // Ends the timer before the view that feeds the list goes.
    void StopUpdates() { m_timer.Stop(); }

    wxChoice* m_kind = nullptr;
    CSymbolListCtrl* m_list = nullptr;
    wxRadioButton* m_names = nullptr;
    wxRadioButton* m_notes = nullptr;
    wxRadioButton* m_both = nullptr;

private:
    void FillList(int kind);
    void ShowRows();
    void OnSelchangeKind(wxCommandEvent& event);
    void OnConfirm(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);

    SymbolListSource m_source;
    std::vector<SymbolRow> m_rows;
    int m_nKind = NoteKindI;
    wxTimer m_timer;
};

}  // namespace q730
