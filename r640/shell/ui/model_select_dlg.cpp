/*
 * Lets the user pick a drive model and base frequency, and hands them back as values. SelectModel
 * passes a copy of the shown project's values to OpenModelSelectDlg, which runs the dialog and
 * writes the choice into it only on OK. Inside the dialog the selected index decides the
 * description, and OK turns the controls' state into m_strModel and m_nFreqIndex.
 */
#include "r640/shell/ui/model_select_dlg.h"

#include <wx/xrc/xmlres.h>

#include "shared/base/program_folder.h"
#include "shared/ui/wx_text.h"

namespace r640 {

CModelSelectDlg::CModelSelectDlg(wxWindow* parent, const std::string& modelFile, const std::string& model)
    : m_list(ReadModelFile(modelFile)), m_strModel(model) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_frequency = XRCCTRL(*this, kFrequencyControl, wxChoice);
    m_model = XRCCTRL(*this, kModelControl, wxChoice);
    m_description = XRCCTRL(*this, kDescriptionControl, wxStaticText);
    if (m_frequency) m_frequency->SetSelection(0);
    if (m_model) {
        m_model->Clear();
        for (const std::string& name : m_list.m_models) m_model->Append(Wx(name));
        m_nModelIndex = FindModelIndex(m_list.m_models, m_strModel);
        // With an empty list there is no entry to select, so the index is kept but not applied.
        if (!m_list.m_models.empty()) m_model->SetSelection(m_nModelIndex);
    }
    // SetSelection sends no wxEVT_CHOICE, so the first description needs this direct call.
    ShowDescription();
    Bind(wxEVT_CHOICE, &CModelSelectDlg::OnSelChangeModel, this, XRCID(kModelControl));
    Bind(wxEVT_BUTTON, &CModelSelectDlg::OnOK, this, wxID_OK);
    Fit();
    CentreOnParent();
}

void CModelSelectDlg::ShowDescription() {
    m_strDescription = DescriptionOf(m_list, m_nModelIndex);
    if (!m_description) return;
    wxString text = Wx(m_strDescription);
    text.Replace("\r\n", "\n");
    // SetLabelText shows an ampersand as it is, where SetLabel would take it as a mnemonic mark.
    m_description->SetLabelText(text);
}

void CModelSelectDlg::OnSelChangeModel(wxCommandEvent&) {
    m_nModelIndex = m_model ? m_model->GetSelection() : 0;
    ShowDescription();
}

void CModelSelectDlg::OnOK(wxCommandEvent&) {
    m_strModel = m_model ? Std(m_model->GetStringSelection()) : std::string();
    // Without a selection GetSelection gives -1, which becomes index 0.
    m_nFreqIndex = m_frequency ? std::max(0, m_frequency->GetSelection()) : 0;
    EndModal(wxID_OK);
}

bool OpenModelSelectDlg(wxWindow* parent, ProjectValues& project) {
    // The two parts are joined with no separator added, so one of them must carry it.
    CModelSelectDlg dialog(parent, project.m_strProgramFolder + kModelListFile, project.m_strModel);
    if (dialog.ShowModal() != wxID_OK) return false;
    project.m_strModel = dialog.m_strModel;
    project.m_nBaseFreq = dialog.m_nFreqIndex;
    return true;
}

std::optional<ModelChoice> SelectModel(const HookContext& context) {
    ProjectValues values;
    if (context.values) values = *context.values;
    if (values.m_strProgramFolder.empty()) values.m_strProgramFolder = ProgramFolder();
    if (!OpenModelSelectDlg(context.parent, values)) return std::nullopt;
    return ModelChoice{values.m_strModel, values.m_nBaseFreq};
}

}  // namespace r640
