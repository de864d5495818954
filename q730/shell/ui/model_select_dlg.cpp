/*
 * Fills a model list and its descriptions from a file when the dialog is built, and keeps the
 * description text in step with the selection. Names and descriptions are parallel lists, matched
 * by index. The choices are copied from the controls into public members when OK is pressed, so
 * the caller reads them after ShowModal returns wxID_OK.
 */
#include "q730/shell/ui/model_select_dlg.h"

#include <wx/xrc/xmlres.h>

#include "q730/document/model_list_file.h"
#include "shared/base/program_folder.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace q730 {

CModelSelectDlg::CModelSelectDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    PrepareDialog(this);
    // The focus starts in the model list, where Enter would open the list
    // instead of pressing OK.
    EnterPressesDefaultButton(this);
    // A control missing from the resource gives null, which is why later uses test the pointers.
    m_model = XRCCTRL(*this, kModelControl, wxChoice);
    m_kind = XRCCTRL(*this, kKindControl, wxChoice);
    m_description = XRCCTRL(*this, kDescriptionControl, wxStaticText);
    Bind(wxEVT_INIT_DIALOG, &CModelSelectDlg::OnInitDialog, this);
    Bind(wxEVT_CHOICE, &CModelSelectDlg::OnModelSelChange, this, XRCID(kModelControl));
    Bind(wxEVT_BUTTON, &CModelSelectDlg::OnOK, this, wxID_OK);
    ReadModelFile(ProgramFile("M7-H4100.SPE"));
    if (m_model) {
        m_model->Clear();
        for (const std::string& name : m_names) m_model->Append(Wx(name));
        if (!m_names.empty()) m_model->SetSelection(0);
    }
    if (m_kind) m_kind->SetSelection(m_nProjectKind);
    // Shown before Fit, so the dialog is sized with the first description in place.
    ShowDescription(0);
    Fit();
    CentreDialog(this);
}

void CModelSelectDlg::ReadModelFile(const std::string& path) {
    ModelList list;
    ReadModelList(path, list);
    m_names = std::move(list.names);
    m_descriptions = std::move(list.descriptions);
}

void CModelSelectDlg::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    if (m_model) m_model->SetFocus();
}

// An index outside the list, such as -1 for no selection, keeps the text already shown.
void CModelSelectDlg::ShowDescription(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_descriptions.size()) return;
    m_strDescription = m_descriptions[static_cast<size_t>(index)];
    if (m_description) {
        wxString text = Wx(m_strDescription);
        // The label breaks lines at a bare line feed, so the carriage returns are taken out.
        text.Replace("\r\n", "\n");
        m_description->SetLabelText(text);
    }
}

void CModelSelectDlg::OnModelSelChange(wxCommandEvent&) {
    if (m_model) ShowDescription(m_model->GetSelection());
}

void CModelSelectDlg::StoreChoice() {
    m_strModel = m_model ? Std(m_model->GetStringSelection()) : std::string();
    m_nProjectKind = m_kind ? m_kind->GetSelection() : kParameterProject;
}

void CModelSelectDlg::OnOK(wxCommandEvent&) {
    StoreChoice();
    EndModal(wxID_OK);
}

}  // namespace q730
