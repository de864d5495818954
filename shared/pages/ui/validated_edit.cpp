/*
 * Edits that put the user's changes through an InputRule. A handler takes a snapshot of text and
 * selection with State, lets the rule change the snapshot and writes it back with Apply. While no
 * rule is set, events go on to the toolkit's own handling. The rule is held by pointer only, so
 * the derived class that calls SetRule has to keep it alive.
 */
#include "shared/pages/ui/validated_edit.h"

#include <wx/clipbrd.h>

CValidatedEdit::CValidatedEdit(wxWindow* parent, wxWindowID id, long style)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style) {
    Bind(wxEVT_CHAR, &CValidatedEdit::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &CValidatedEdit::OnKeyDown, this);
    Bind(wxEVT_TEXT_PASTE, &CValidatedEdit::OnPaste, this);
    Bind(wxEVT_TEXT_CUT, &CValidatedEdit::OnCut, this);
}

void CValidatedEdit::SetText(const wxString& text) {
    // ChangeValue sends no text event; listeners hear of the new text only if Redraw has to
    // correct it.
    ChangeValue(text);
    Redraw();
}

void CValidatedEdit::Redraw() {
    if (!m_rule) return;
    const std::wstring valid = m_rule->GetValidText(GetValue().ToStdWstring());
    if (valid != GetValue().ToStdWstring()) SetValue(wxString(valid));
}

EditState CValidatedEdit::State() const {
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    return {GetValue().ToStdWstring(), static_cast<int>(from), static_cast<int>(to)};
}

void CValidatedEdit::Apply(const EditState& state) {
    // The text goes in first, because SetValue moves the caret and would undo a selection set
    // before it.
    if (state.text != GetValue().ToStdWstring()) SetValue(wxString(state.text));
    SetSelection(state.start, state.end);
}

void CValidatedEdit::OnChar(wxKeyEvent& event) {
    const wxChar key = event.GetUnicodeKey();
    const bool passes = !m_rule || key == WXK_NONE || event.HasAnyModifiers() || key == WXK_TAB ||
                        key == WXK_RETURN || key == WXK_ESCAPE;
    if (passes) {
        event.Skip();
        return;
    }
    EditState state = State();
    // Backspace arrives here as a character and is passed on under the rule's own code; Delete is
    // taken in OnKeyDown.
    m_rule->OnChar(state, key == WXK_BACK ? kBackspace : static_cast<wchar_t>(key));
    Apply(state);
}

void CValidatedEdit::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (!m_rule || (key != WXK_DELETE && key != WXK_NUMPAD_DELETE) || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    EditState state = State();
    m_rule->OnDelete(state);
    Apply(state);
}

void CValidatedEdit::OnPaste(wxClipboardTextEvent& event) {
    wxString text;
    if (!m_rule || !wxTheClipboard->Open()) {
        event.Skip();
        return;
    }
    wxTextDataObject data;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    EditState state = State();
    m_rule->OnPaste(state, data.GetText().ToStdWstring());
    Apply(state);
}

void CValidatedEdit::OnCut(wxClipboardTextEvent& event) {
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    if (!m_rule || from == to) {
        event.Skip();
        return;
    }
    // Copy needs the selection that Apply is about to replace.
    Copy();
    // The deletion passes the rule's Delete.
    EditState state = State();
    m_rule->OnDelete(state);
    Apply(state);
}

CPatternEdit::CPatternEdit(wxWindow* parent, wxWindowID id, long style) : CValidatedEdit(parent, id, style) {
    // The rules are a member, built after the base class, so the rule is set here and not through
    // the base constructor.
    SetRule(&m_rules.Active());
}

void CPatternEdit::SetMask(const wxString& mask) {
    m_rules.SetMask(mask.ToStdWstring());
    // Another mask can make another rule the active one, so the pointer is taken anew before
    // Redraw uses it.
    SetRule(&m_rules.Active());
    Redraw();
}
