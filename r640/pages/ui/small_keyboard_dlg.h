// The small keyboard (dialog 137 "Small Keyboard'"): a modeless number pad
// owned by the group parameter dialog that types into the page edit the user
// clicked last. Closing it destroys it; the group dialog makes a new one on
// the next press of its button.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <functional>

namespace r640 {

class CSmallKeyboardDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_SMALL_KEYBOARD";

    // `target` names the edit a key types into now (null: none).
    CSmallKeyboardDlg(wxWindow* owner, std::function<wxTextCtrl*()> target);

    void OnKey(int id);

private:
    void OnButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    std::function<wxTextCtrl*()> m_target;
};

}  // namespace r640
