#include "r640/pages/ui/small_keyboard_dlg.h"

#include <wx/xrc/xmlres.h>

#include "r640/pages/page_strings.h"
#include "r640/pages/small_keyboard.h"
#include "shared/ui/wx_text.h"

namespace r640 {

CSmallKeyboardDlg::CSmallKeyboardDlg(wxWindow* owner, std::function<wxTextCtrl*()> target)
    : m_target(std::move(target)) {
    wxXmlResource::Get()->LoadDialog(this, owner, kResource);
    SetTitle(BundleText(kStrSmallKeyboard));
    // Wide enough for its caption beside the window manager's buttons.
    SetMinClientSize(wxSize(GetTextExtent(GetTitle()).GetWidth() * 3 / 2 + FromDIP(100), -1));
    Fit();
    Bind(wxEVT_BUTTON, &CSmallKeyboardDlg::OnButton, this, kFirstKeyId, kLastKeyId);
    Bind(wxEVT_CLOSE_WINDOW, &CSmallKeyboardDlg::OnClose, this);
}

void CSmallKeyboardDlg::OnButton(wxCommandEvent& event) {
    OnKey(event.GetId());
}

void CSmallKeyboardDlg::OnKey(int id) {
    wxTextCtrl* edit = m_target ? m_target() : nullptr;
    const char key = KeyCharOf(id);
    if (!edit || key == 0) return;
    long from = 0;
    long to = 0;
    edit->GetSelection(&from, &to);
    // Setting the text runs the page's filter, which may put the old text back.
    const KeypadEdit result = PressKeypadKey(Std(edit->GetValue()), static_cast<int>(from),
                                             static_cast<int>(to), key, [edit](const std::string& typed) {
                                                 edit->SetValue(Wx(typed));
                                                 return Std(edit->GetValue());
                                             });
    edit->SetFocus();
    // The box's window becomes the active one, as a control given the focus
    // makes its window elsewhere: the user's keys go on into the box, and
    // this keyboard stays in front of its owner.
    if (wxWindow* owner = wxGetTopLevelParent(edit)) owner->Raise();
    edit->SetSelection(result.caret, result.caret);
    edit->ShowPosition(result.caret);
}

void CSmallKeyboardDlg::OnClose(wxCloseEvent&) {
    Hide();
    Destroy();
}

}  // namespace r640
