/*
 * Builds the password dialogs from their resources and, on OK, runs what was typed through a set
 * of rules. A constructor loads the window first, then looks up its edits by name, and sizes and
 * centres it last. OK copies the edits into the string members, and the rule's result decides
 * whether the modal loop ends. The strings are written before the test, so they also hold a
 * refused attempt: read them only after DoModal returns wxID_OK.
 */
#include "shared/ui/password_dlgs.h"

#include <wx/xrc/xmlres.h>

#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace {

// A control that was not found reads as empty text, so the rules still run.
std::string TextOf(const wxTextCtrl* edit) {
    return edit ? Std(edit->GetValue()) : std::string();
}

// Loads the dialog and binds its OK; the first edit takes the focus.
template <class Dialog>
void Load(Dialog* dialog, wxWindow* parent, const char* resource, void (Dialog::*onOk)(wxCommandEvent&)) {
    wxXmlResource::Get()->LoadDialog(dialog, DialogParent(parent), resource);
    // The OK handlers do not call Skip, so wxDialog's own OK handling does not run and a refused
    // entry cannot close the dialog.
    dialog->Bind(wxEVT_BUTTON, onOk, dialog, wxID_OK);
}

// 0: close with OK; otherwise the text says why, and the dialog stays open.
void Finish(wxDialog* dialog, int refusal) {
    if (refusal != 0) {
        // The refusal code is itself the string table id of the message.
        Ui().ShowMessage(LoadString(refusal), MessageKind::Warning);
        return;
    }
    dialog->EndModal(wxID_OK);
}

void Place(wxDialog* dialog, wxTextCtrl* first) {
    // Fit comes first because centring uses the dialog's final size.
    dialog->Fit();
    dialog->CentreOnParent();
    if (first) first->SetFocus();
}

}  // namespace

// The rules made here are a temporary; the other constructor copies them into m_rules, which OnOK
// uses later.
CPasswordChangeDlg::CPasswordChangeDlg(wxWindow* parent, const PasswordTexts& texts)
    : CPasswordChangeDlg(parent, StandardPasswordRules(texts)) {}

CPasswordChangeDlg::CPasswordChangeDlg(wxWindow* parent, const PasswordRules& rules) : m_rules(rules) {
    Load(this, parent, kResource, &CPasswordChangeDlg::OnOK);
    m_old = XRCCTRL(*this, kOldControl, wxTextCtrl);
    m_new = XRCCTRL(*this, kNewControl, wxTextCtrl);
    m_confirm = XRCCTRL(*this, kConfirmControl, wxTextCtrl);
    Place(this, m_old);
}

void CPasswordChangeDlg::OnOK(wxCommandEvent&) {
    m_strOld = TextOf(m_old);
    m_strNew = TextOf(m_new);
    m_strConfirm = TextOf(m_confirm);
    Finish(this, m_rules.change(m_strOld, m_strNew, m_strConfirm));
}

CPasswordSetDlg::CPasswordSetDlg(wxWindow* parent, const PasswordTexts& texts)
    : CPasswordSetDlg(parent, StandardPasswordRules(texts)) {}

CPasswordSetDlg::CPasswordSetDlg(wxWindow* parent, const PasswordRules& rules) : m_rules(rules) {
    Load(this, parent, kResource, &CPasswordSetDlg::OnOK);
    m_password = XRCCTRL(*this, kPasswordControl, wxTextCtrl);
    m_confirm = XRCCTRL(*this, kConfirmControl, wxTextCtrl);
    Place(this, m_password);
}

void CPasswordSetDlg::OnOK(wxCommandEvent&) {
    m_strPassword = TextOf(m_password);
    m_strConfirm = TextOf(m_confirm);
    Finish(this, m_rules.set(m_strPassword, m_strConfirm));
}

CPasswordInputDlg::CPasswordInputDlg(wxWindow* parent, const PasswordTexts& texts)
    : CPasswordInputDlg(parent, StandardPasswordRules(texts)) {}

CPasswordInputDlg::CPasswordInputDlg(wxWindow* parent, const PasswordRules& rules) : m_rules(rules) {
    Load(this, parent, kResource, &CPasswordInputDlg::OnOK);
    m_password = XRCCTRL(*this, kPasswordControl, wxTextCtrl);
    Place(this, m_password);
}

void CPasswordInputDlg::OnOK(wxCommandEvent&) {
    m_strPassword = TextOf(m_password);
    Finish(this, m_rules.input(m_strPassword));
}
