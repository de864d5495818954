/*
 * Edits the three title block texts of a project through a modal dialog. The constructor copies
 * the texts into members and controls, OnOK checks the lengths and reads the controls back, and
 * OpenPrintTitleDlg copies the members to the project only when the dialog ended with OK. Cancel
 * therefore leaves the project as it was.
 */
#include "r640/shell/ui/print_title_dlg.h"

#include <wx/xrc/xmlres.h>

#include "r640/shell/print_layout.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

// Shows the text; the edit takes no more than `limit` characters, unless the
// text is longer already: GTK would cut it, so it stays whole for OK to refuse.
void ShowLimited(wxTextCtrl* edit, const std::string& text, size_t limit) {
    if (!edit) return;
    edit->ChangeValue(Wx(text));
    // With a limit of 30, a 35-character title gets no maximum here, and Fits then refuses it on
    // OK until it is down to 30.
    if (edit->GetValue().length() <= limit) edit->SetMaxLength(static_cast<unsigned long>(limit));
}

bool Fits(const wxTextCtrl* edit, size_t limit) {
    // A missing control passes, since OnOK then keeps the project's text in the member.
    return !edit || edit->GetValue().length() <= limit;
}

}  // namespace

CPrintTitleDlg::CPrintTitleDlg(wxWindow* parent, const ProjectValues& project)
    : m_strDepartment(project.m_strDepartment), m_strName(project.m_strName), m_strTitle(project.m_strTitle) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_title = XRCCTRL(*this, kTitleControl, wxTextCtrl);
    m_department = XRCCTRL(*this, kDepartmentControl, wxTextCtrl);
    m_name = XRCCTRL(*this, kNameControl, wxTextCtrl);
    ShowLimited(m_title, m_strTitle, kTitleLimit);
    ShowLimited(m_department, m_strDepartment, kDepartmentLimit);
    ShowLimited(m_name, m_strName, kNameLimit);
    Bind(wxEVT_BUTTON, &CPrintTitleDlg::OnOK, this, wxID_OK);
    Fit();
    CentreOnParent();
}

void CPrintTitleDlg::OnOK(wxCommandEvent&) {
    // The three lengths are checked before a text is copied, so a refusal leaves the members
    // unchanged and the dialog open.
    if (!Fits(m_department, kDepartmentLimit) || !Fits(m_name, kNameLimit) || !Fits(m_title, kTitleLimit)) {
        Ui().ShowMessage(LoadString(kStrPrintTitleTooLong), MessageKind::Warning);
        return;
    }
    if (m_department) m_strDepartment = Std(m_department->GetValue());
    if (m_name) m_strName = Std(m_name->GetValue());
    if (m_title) m_strTitle = Std(m_title->GetValue());
    EndModal(wxID_OK);
}

bool OpenPrintTitleDlg(wxWindow* parent, ProjectValues& project) {
    CPrintTitleDlg dialog(parent, project);
    if (dialog.ShowModal() != wxID_OK) return false;
    project.m_strTitle = dialog.m_strTitle;
    project.m_strName = dialog.m_strName;
    project.m_strDepartment = dialog.m_strDepartment;
    return true;
}

}  // namespace r640
