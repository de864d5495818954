// The three password dialogs: change a password (old, new, new again), set
// one (typed twice) and type one. They only collect digits and test what was
// typed (shared/base/password_checks.h, or a program's own rules); the
// commands send the numbers. The
// edits are masked and their texts are never shown or kept after the command.
// Each belongs to the window DialogParent(parent) gives (top_windows.h), so
// that it opens over the window the user acted in.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <string>

#include "shared/base/password_checks.h"

// Dialog 279: old password, new password, new password again.
class CPasswordChangeDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_PASSWORD_CHANGE";
    static constexpr const char* kOldControl = "IDC_OLD_PASSWORD";
    static constexpr const char* kNewControl = "IDC_NEW_PASSWORD";
    static constexpr const char* kConfirmControl = "IDC_CONFIRM_PASSWORD";

    CPasswordChangeDlg(wxWindow* parent, const PasswordTexts& texts);
    // With a program's own tests.
    CPasswordChangeDlg(wxWindow* parent, const PasswordRules& rules);
    int DoModal() { return ShowModal(); }

    std::string m_strOld;
    std::string m_strNew;
    std::string m_strConfirm;
    wxTextCtrl* m_old = nullptr;
    wxTextCtrl* m_new = nullptr;
    wxTextCtrl* m_confirm = nullptr;

private:
    void OnOK(wxCommandEvent& event);
    PasswordRules m_rules;
};

// Dialog 259: a password and its repetition.
class CPasswordSetDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_PASSWORD_SET";
    static constexpr const char* kPasswordControl = "IDC_PASSWORD";
    static constexpr const char* kConfirmControl = "IDC_CONFIRM_PASSWORD";

    CPasswordSetDlg(wxWindow* parent, const PasswordTexts& texts);
    // With a program's own tests.
    CPasswordSetDlg(wxWindow* parent, const PasswordRules& rules);
    int DoModal() { return ShowModal(); }

    std::string m_strPassword;
    std::string m_strConfirm;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_confirm = nullptr;

private:
    void OnOK(wxCommandEvent& event);
    PasswordRules m_rules;
};

// Dialog 779: one password.
class CPasswordInputDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_PASSWORD_INPUT";
    static constexpr const char* kPasswordControl = "IDC_PASSWORD";

    CPasswordInputDlg(wxWindow* parent, const PasswordTexts& texts);
    // With a program's own tests.
    CPasswordInputDlg(wxWindow* parent, const PasswordRules& rules);
    int DoModal() { return ShowModal(); }

    std::string m_strPassword;
    wxTextCtrl* m_password = nullptr;

private:
    void OnOK(wxCommandEvent& event);
    PasswordRules m_rules;
};
