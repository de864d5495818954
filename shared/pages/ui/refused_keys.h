// What a filtered edit shows after a change its filter judged. A key the
// filter refuses changes nothing: the text and its selection stay as they
// were, the caret at the end of the selection the user left it at, so that
// the next key replaces the selection as the user meant. By
// the time the toolkit reports the change it has already taken the
// selection out, so the selection is remembered as the key goes down.
#pragma once

#include <wx/textctrl.h>

#include <string>

class CRefusedKeys {
public:
    // Remembers the selection and caret of `edit` at each key that goes down in it.
    void Watch(wxTextCtrl* edit);
    // Shows `kept`, what the filter left of `typed`; `before` is the text
    // the edit held before the change. A refusal (kept == before) puts back
    // the selection and caret of the key that made the change; any other correction
    // leaves the caret at the end.
    void Show(wxTextCtrl* edit, const std::string& before, const std::string& typed, const std::string& kept);

private:
    void OnKeyDown(wxKeyEvent& event);

    wxTextCtrl* m_edit = nullptr;
    long m_from = 0;
    long m_to = 0;
    long m_caret = 0;
};
