#include "shared/pages/ui/range_edit.h"

#include "shared/ui/wx_text.h"

CRangeEdit::CRangeEdit(wxWindow* parent, wxWindowID id, RangeEditHost& host, RangeEditTexts texts)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER),
      m_core(host, texts) {
    Bind(wxEVT_TEXT_ENTER, &CRangeEdit::OnEnter, this);
    Bind(wxEVT_KILL_FOCUS, &CRangeEdit::OnKillFocus, this);
}

void CRangeEdit::OnEnter(wxCommandEvent& event) {
    m_core.OnEnter(Std(GetValue()));
    // Enter goes on to the keypad's own handling.
    event.Skip();
}

void CRangeEdit::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    // The toolkit tells the loss before it says which window takes the
    // focus (a Tab to the next control names none): whether that window is
    // another control of the keypad is asked once it has the focus. The
    // field sits in the holder that the dialog's resource keeps for it, so
    // the window its siblings share is the dialog, not its parent.
    CallAfter([this, text = Std(GetValue())] {
        wxWindow* focused = FindFocus();
        m_core.OnKillFocus(text, focused && focused != this &&
                                     wxGetTopLevelParent(focused) == wxGetTopLevelParent(this));
    });
}
