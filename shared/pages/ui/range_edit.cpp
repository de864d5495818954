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
    const wxWindow* next = event.GetWindow();
    m_core.OnKillFocus(Std(GetValue()), next && next->GetParent() == GetParent());
}
