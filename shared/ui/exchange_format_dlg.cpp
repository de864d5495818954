/*
 * Loads the dialog from its XRC resource, sets two radio buttons from m_nFormat when it starts and
 * reads them back on OK. A caller sets m_nFormat before DoModal; a cancel leaves it as it was.
 */
#include "shared/ui/exchange_format_dlg.h"

#include <wx/xrc/xmlres.h>

CExchangeFormatDlg::CExchangeFormatDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_excel = XRCCTRL(*this, kExcelControl, wxRadioButton);
    m_csv = XRCCTRL(*this, kCsvControl, wxRadioButton);
    // There is no Cancel button; Escape cancels as the close box does.
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, &CExchangeFormatDlg::OnCharHook, this);
    Bind(wxEVT_INIT_DIALOG, &CExchangeFormatDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CExchangeFormatDlg::OnOK, this, wxID_OK);
    Fit();
    CentreOnParent();
}

void CExchangeFormatDlg::OnInitDialog(wxInitDialogEvent& event) {
    // Skipped so that the dialog's own start handling runs too.
    event.Skip();
    if (m_excel) m_excel->SetValue(m_nFormat == kWorkbook);
    if (m_csv) m_csv->SetValue(m_nFormat == kCsv);
}

void CExchangeFormatDlg::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    Close();
}

void CExchangeFormatDlg::OnOK(wxCommandEvent&) {
    // A missing CSV control gives the workbook.
    m_nFormat = m_csv && m_csv->GetValue() ? kCsv : kWorkbook;
    EndModal(wxID_OK);
}
