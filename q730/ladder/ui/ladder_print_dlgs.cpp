/*
 * Carries print settings and title block texts into two dialogs and back. Each constructor copies
 * the caller's data into a public member and the controls, and the store step writes only to that
 * member, so the caller's own object does not change. After the print dialog the caller must read
 * m_nResult, because Print and Cancel end the dialog with the same modal code.
 */
#include "q730/ladder/ui/ladder_print_dlgs.h"

#include <wx/valtext.h>
#include <wx/xrc/xmlres.h>

#include "shared/ui/wx_text.h"

namespace q730 {

CLadderPrintDlg::CLadderPrintDlg(wxWindow* parent, const LadderPrintSettings& settings, PrintRange range)
    : m_settings(settings) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    // The names, the values and the flags in Store are parallel lists; a check box added or moved
    // in one must be changed alike in all of them.
    const char* names[] = {kTitleControl, kMarksControl, kCommentsControl, kBlocksControl, kSymbolsControl};
    const bool values[] = {settings.printTitle, settings.printNotes, settings.printComments,
                           settings.printBlockPages, settings.printSymbolList};
    for (size_t i = 0; i < m_checks.size(); ++i) {
        m_checks[i] = XRCCTRL(*this, names[i], wxCheckBox);
        if (m_checks[i]) m_checks[i]->SetValue(values[i]);
    }
    m_from = XRCCTRL(*this, kFromControl, wxTextCtrl);
    m_to = XRCCTRL(*this, kToControl, wxTextCtrl);
    // "###": up to three digits.
    for (wxTextCtrl* edit : {m_from, m_to}) {
        if (!edit) continue;
        edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
        edit->SetMaxLength(3);
    }
    if (m_from) m_from->ChangeValue(wxString::Format("%d", range.from));
    if (m_to) m_to->ChangeValue(wxString::Format("%d", range.to));
    Bind(wxEVT_BUTTON, &CLadderPrintDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CLadderPrintDlg::OnPrint, this, XRCID(kPrintButton));
    Bind(wxEVT_BUTTON, &CLadderPrintDlg::OnCancel, this, wxID_CANCEL);
    Fit();
    CentreOnParent();
}

// A check box missing from the resource leaves its flag as it was, while a missing line field
// counts as 0.
void CLadderPrintDlg::Store() {
    bool* flags[] = {&m_settings.printTitle, &m_settings.printNotes, &m_settings.printComments,
                     &m_settings.printBlockPages, &m_settings.printSymbolList};
    for (size_t i = 0; i < m_checks.size(); ++i) {
        if (m_checks[i]) *flags[i] = m_checks[i]->GetValue();
    }
    const int from = m_from ? LineFieldValue(Std(m_from->GetValue())) : 0;
    const int to = m_to ? LineFieldValue(Std(m_to->GetValue())) : 0;
    StorePrintRange(m_settings, {from, to});
}

void CLadderPrintDlg::OnOK(wxCommandEvent&) {
    Store();
    m_nResult = ResultOk;
    EndModal(wxID_OK);
}

void CLadderPrintDlg::OnPrint(wxCommandEvent&) {
    Store();
    m_nResult = ResultPreview;
    // The modal code is that of Cancel, but the settings have been stored; only ResultPreview
    // tells the two apart.
    EndModal(wxID_CANCEL);
}

void CLadderPrintDlg::OnCancel(wxCommandEvent&) {
    m_nResult = ResultCancel;
    EndModal(wxID_CANCEL);
}

CLadderTitleDlg::CLadderTitleDlg(wxWindow* parent, const PrintTitleBlock& title) : m_title(title) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = XRCCTRL(*this, kTextControls[i], wxTextCtrl);
        if (!m_edits[i]) continue;
        // The starting text is remembered first, so that an overlong first change has something to
        // return to.
        m_previous[i] = Wx(title.Text(static_cast<PrintTitleBlock::Field>(i)));
        m_edits[i]->ChangeValue(m_previous[i]);
        m_edits[i]->Bind(wxEVT_TEXT, &CLadderTitleDlg::OnText, this);
    }
    // Only a fixed pattern for show: this edit is not in m_edits, so OK does not read it.
    if (wxTextCtrl* pages = XRCCTRL(*this, kPagesControl, wxTextCtrl)) pages->ChangeValue("  /");
    Bind(wxEVT_BUTTON, &CLadderTitleDlg::OnOK, this, wxID_OK);
    Fit();
    CentreOnParent();
}

void CLadderTitleDlg::OnText(wxCommandEvent& event) {
    for (size_t i = 0; i < m_edits.size(); ++i) {
        if (m_edits[i] != event.GetEventObject()) continue;
        const auto field = static_cast<PrintTitleBlock::Field>(i);
        const wxString text = m_edits[i]->GetValue();
        // A field stores its bytes and a NUL: typing stops where a text would pass it.
        if (Std(text).size() >= PrintTitleBlock::FieldSize(field)) {
            m_edits[i]->ChangeValue(m_previous[i]);
            m_edits[i]->SetInsertionPointEnd();
        } else {
            m_previous[i] = text;
        }
    }
}

void CLadderTitleDlg::OnOK(wxCommandEvent&) {
    for (size_t i = 0; i < m_edits.size(); ++i) {
        if (m_edits[i]) m_title.SetText(static_cast<PrintTitleBlock::Field>(i), Std(m_edits[i]->GetValue()));
    }
    EndModal(wxID_OK);
}

}  // namespace q730
