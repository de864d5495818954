// The "Print Title Set" dialog (161): the title, department and name texts of
// the printed parameter list. Longer texts than 30, 40 and 25 characters
// cannot be typed; one that came longer from a project is refused on OK.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <string>

#include "r640/document/project_values.h"

namespace r640 {

class CPrintTitleDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_PRINT_TITLE";
    static constexpr const char* kTitleControl = "IDC_PRINT_TITLE";
    static constexpr const char* kDepartmentControl = "IDC_PRINT_DEPARTMENT";
    static constexpr const char* kNameControl = "IDC_PRINT_NAME";
    static constexpr size_t kDepartmentLimit = 40;
    static constexpr size_t kNameLimit = 25;
    static constexpr size_t kTitleLimit = 30;

    // Starts with the project's three texts.
    CPrintTitleDlg(wxWindow* parent, const ProjectValues& project);

    std::string m_strDepartment;
    std::string m_strName;
    std::string m_strTitle;

    wxTextCtrl* m_title = nullptr;
    wxTextCtrl* m_department = nullptr;
    wxTextCtrl* m_name = nullptr;

private:
    void OnOK(wxCommandEvent& event);
};

// Runs the dialog; on OK the project takes its three texts. True on OK.
bool OpenPrintTitleDlg(wxWindow* parent, ProjectValues& project);

}  // namespace r640
