// The model select dialog of New (dialog 131): the drive model of the new
// project, from the model list file, and whether it starts with the drive
// parameters or with the ladder program.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

namespace q730 {

class CModelSelectDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_MODEL_SELECT";
    static constexpr const char* kModelControl = "IDC_MODEL";
    static constexpr const char* kKindControl = "IDC_PROJECT_KIND";
    static constexpr const char* kDescriptionControl = "IDC_DESCRIPTION";

    // Project kinds: the drive parameters or the ladder program.
    static constexpr int kParameterProject = 0;
    static constexpr int kLadderProject = 1;

    explicit CModelSelectDlg(wxWindow* parent);

    // Fills the name and description lists from a model list file; an
    // unreadable file leaves both empty.
    void ReadModelFile(const std::string& path);
    // Takes the chosen model and project kind from the controls (OK does so).
    void StoreChoice();

    std::vector<std::string> m_names;
    std::vector<std::string> m_descriptions;
    std::string m_strModel;        // the chosen model's name, when OK was pressed
    std::string m_strDescription;  // the description shown
    int m_nProjectKind = kParameterProject;

    wxChoice* m_model = nullptr;
    wxChoice* m_kind = nullptr;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnModelSelChange(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void ShowDescription(int index);

    wxStaticText* m_description = nullptr;
};

}  // namespace q730
