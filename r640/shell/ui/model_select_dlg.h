// The "Model Select" dialog (131) of a new project: the drive model from the
// model list file, with its description, and the base frequency, which
// always starts at "50.00".
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <string>

#include "r640/document/project_values.h"
#include "r640/shell/model_select.h"
#include "r640/shell/ui/frame_hooks.h"

namespace r640 {

class CModelSelectDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_MODEL_SELECT";
    static constexpr const char* kFrequencyControl = "IDC_MODEL_FREQUENCY";
    static constexpr const char* kModelControl = "IDC_MODEL_NAME";
    static constexpr const char* kDescriptionControl = "IDC_MODEL_DESCRIPTION";

    // The models of the list file at `modelFile`; the first one that begins
    // with `model` is selected.
    CModelSelectDlg(wxWindow* parent, const std::string& modelFile, const std::string& model);

    ModelList m_list;
    std::string m_strModel;
    std::string m_strDescription;
    int m_nFreqIndex = 0;
    int m_nModelIndex = 0;

    wxChoice* m_frequency = nullptr;
    wxChoice* m_model = nullptr;
    wxStaticText* m_description = nullptr;

private:
    void ShowDescription();
    void OnSelChangeModel(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
};

// Runs the dialog on the program folder's model list; on OK the project takes
// the chosen model name and base frequency index. True on OK.
bool OpenModelSelectDlg(wxWindow* parent, ProjectValues& project);

// The frame's model select slot for New: the dialog on the shown project's
// model, or on none without a project; nothing when cancelled.
std::optional<ModelChoice> SelectModel(const HookContext& context);

}  // namespace r640
