// The keypad's frequency field "FREQ.SET": its text is checked against the
// keypad's limits and written to the drive on Enter and when the focus moves
// to another control of the keypad (shared/pages/range_edit_core.h).
#pragma once

#include <wx/textctrl.h>

#include "shared/pages/range_edit_core.h"

class CRangeEdit : public wxTextCtrl {
public:
    CRangeEdit(wxWindow* parent, wxWindowID id, RangeEditHost& host, RangeEditTexts texts);
    RangeEditCore& Core() { return m_core; }

private:
    void OnEnter(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    RangeEditCore m_core;
};
