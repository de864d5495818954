/*
 * Asks which parts to transfer. DoModal copies the public presets into the boxes, and OK copies
 * the boxes back and into the document, so callers set the members first and use DoModal, not
 * ShowModal.
 */
#include "q730/shell/ui/program_select_dlg.h"

#include <wx/xrc/xmlres.h>

#include "q730/document/q730_doc.h"

namespace q730 {

CProgramSelectDlg::CProgramSelectDlg(wxWindow* parent, CQ730Doc* document) : m_document(document) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_program = XRCCTRL(*this, kProgramControl, wxCheckBox);
    m_parameters = XRCCTRL(*this, kParametersControl, wxCheckBox);
    Bind(wxEVT_BUTTON, &CProgramSelectDlg::OnOK, this, wxID_OK);
    Fit();
    CentreOnParent();
}

int CProgramSelectDlg::DoModal() {
    if (m_program) {
        // An unavailable program overrides the preset: true with false available gives an unticked
        // box, which OK then stores as false.
        m_program->SetValue(m_bProgram && m_bProgramAvailable);
        m_program->Enable(m_bProgramAvailable);
    }
    if (m_parameters) m_parameters->SetValue(m_bParameters);
    return ShowModal();
}

void CProgramSelectDlg::OnOK(wxCommandEvent&) {
    m_bProgram = m_program && m_program->GetValue();
    m_bParameters = m_parameters && m_parameters->GetValue();
    if (m_document) {
        m_document->SetProgramChoice(m_bProgram ? 1 : 0);
        m_document->SetParameterChoice(m_bParameters ? 1 : 0);
    }
    EndModal(wxID_OK);
}

}  // namespace q730
