// The program choice of Read and Write (dialog 291): the ladder program of
// the drive's PLC, the drive parameter table, or both.
#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>

namespace q730 {

class CQ730Doc;

class CProgramSelectDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_PROGRAM_SELECT";
    static constexpr const char* kProgramControl = "IDC_PLC_PROGRAM";
    static constexpr const char* kParametersControl = "IDC_INV_PARAMETERS";

    // OK stores the choices in `document` (when given).
    CProgramSelectDlg(wxWindow* parent, CQ730Doc* document);
    int DoModal();

    // Set before DoModal: the presets. After OK: the choices.
    bool m_bProgram = true;
    bool m_bParameters = true;
    // False: the ladder program cannot be transferred; its box is off and disabled.
    bool m_bProgramAvailable = true;

    wxCheckBox* m_program = nullptr;
    wxCheckBox* m_parameters = nullptr;

private:
    void OnOK(wxCommandEvent& event);

    CQ730Doc* m_document;
};

}  // namespace q730
