/*
 * Runs a modal dialog that edits a span as minutes and seconds. DoModal writes the two public
 * numbers into the edits, and each later change that is accepted goes straight back into them, so
 * they hold the last accepted values at any moment, even after Cancel. OK then checks the pair as
 * a whole and closes the dialog only when it gives a usable span.
 */
#include "shared/trend/ui/time_span_dlg.h"

#include <wx/xrc/xmlres.h>

#include <optional>

#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/trend/trend_span.h"
#include "shared/ui/wx_text.h"

namespace {

// An unsigned whole number of at most nine digits; none for any other text.
std::optional<unsigned> WholeNumber(const wxString& text) {
    const std::string digits = Std(text);
    // Nine digits reach 999999999 at most, which fits a 32-bit unsigned, so stoul gets no text
    // here that it would throw on.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<unsigned>(std::stoul(digits));
}

}  // namespace

CTimeSpanDlg::CTimeSpanDlg(wxWindow* parent, const char* resource, TimeSpanRules rules) : m_rules(rules) {
    wxXmlResource::Get()->LoadDialog(this, parent, resource);
    m_minutes = XRCCTRL(*this, kMinutesControl, wxTextCtrl);
    m_seconds = XRCCTRL(*this, kSecondsControl, wxTextCtrl);
    if (m_minutes) m_minutes->Bind(wxEVT_TEXT, &CTimeSpanDlg::OnMinutes, this);
    if (m_seconds) m_seconds->Bind(wxEVT_TEXT, &CTimeSpanDlg::OnSeconds, this);
    Bind(wxEVT_BUTTON, &CTimeSpanDlg::OnOK, this, wxID_OK);
}

int CTimeSpanDlg::DoModal() {
    // ChangeValue, unlike SetValue, sends no wxEVT_TEXT, so filling or restoring an edit does not
    // run its handler again.
    if (m_minutes) m_minutes->ChangeValue(wxString::Format("%u", m_nMinutes));
    if (m_seconds) m_seconds->ChangeValue(wxString::Format("%u", m_nSeconds));
    Fit();
    CentreOnScreen();
    return ShowModal();
}

void CTimeSpanDlg::OnMinutes(wxCommandEvent&) {
    const std::optional<unsigned> value = WholeNumber(m_minutes->GetValue());
    if (value) {
        m_nMinutes = *value;
        return;
    }
    // An emptied edit counts as no number too: deleting the last digit brings back the last
    // accepted value.
    m_minutes->ChangeValue(wxString::Format("%u", m_nMinutes));
    Ui().ShowMessage(LoadString(m_rules.wholeNumberText), MessageKind::Warning);
}

void CTimeSpanDlg::OnSeconds(wxCommandEvent&) {
    const std::optional<unsigned> value = WholeNumber(m_seconds->GetValue());
    if (value && *value >= m_rules.minSeconds) {
        m_nSeconds = *value;
        return;
    }
    // A seconds value below the least comes back without a word; other texts
    // are explained.
    m_seconds->ChangeValue(wxString::Format("%u", m_nSeconds));
    if (!value) Ui().ShowMessage(LoadString(m_rules.wholeNumberText), MessageKind::Warning);
}

void CTimeSpanDlg::OnOK(wxCommandEvent&) {
    if (m_nMinutes == 0 && m_nSeconds == 0) {
        Ui().ShowMessage(LoadString(m_rules.zeroText), MessageKind::Warning);
        return;
    }
    if (!SpanOfAxisTime({m_nMinutes, m_nSeconds})) {
        Ui().ShowMessage(LoadString(m_rules.tooWideText), MessageKind::Warning);
        return;
    }
    EndModal(wxID_OK);
}
