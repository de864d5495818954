/*
 * Edits a time span as whole minutes and seconds. Each change of a field is parsed at once: a
 * usable number is stored, anything else is replaced by the last stored one. OK therefore works on
 * the stored numbers and checks just what concerns both fields together.
 */
#include "q730/monitor/ui/interval_dlg.h"

#include <wx/xrc/xmlres.h>

#include <optional>

#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/trend/trend_span.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

constexpr int kStrIntervalZero = 61906;
constexpr int kStrAxisTooWide = 64211;
constexpr int kStrWholeNumber = 64212;

// An unsigned whole number of at most nine digits; none for any other text.
std::optional<unsigned> WholeNumber(const wxString& text) {
    // Nine digits give at most 999999999, which fits a 32-bit unsigned, so stoul and the cast lose
    // nothing. Signs, spaces and an empty field are refused, while 007 gives 7.
    const std::string digits = Std(text);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<unsigned>(std::stoul(digits));
}

}  // namespace

CIntervalDlg::CIntervalDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_minutes = XRCCTRL(*this, kMinutesControl, wxTextCtrl);
    m_seconds = XRCCTRL(*this, kSecondsControl, wxTextCtrl);
    if (m_minutes) m_minutes->Bind(wxEVT_TEXT, &CIntervalDlg::OnMinutes, this);
    if (m_seconds) m_seconds->Bind(wxEVT_TEXT, &CIntervalDlg::OnSeconds, this);
    Bind(wxEVT_BUTTON, &CIntervalDlg::OnOK, this, wxID_OK);
}

int CIntervalDlg::DoModal() {
    // ChangeValue sends no text event, so filling the fields does not run the handlers below.
    if (m_minutes) m_minutes->ChangeValue(wxString::Format("%u", m_nMinutes));
    if (m_seconds) m_seconds->ChangeValue(wxString::Format("%u", m_nSeconds));
    Fit();
    CentreOnScreen();
    return ShowModal();
}

void CIntervalDlg::OnMinutes(wxCommandEvent&) {
    const std::optional<unsigned> value = WholeNumber(m_minutes->GetValue());
    if (value) {
        m_nMinutes = *value;
        return;
    }
    m_minutes->ChangeValue(wxString::Format("%u", m_nMinutes));
    Ui().ShowMessage(LoadString(kStrWholeNumber), MessageKind::Warning);
}

void CIntervalDlg::OnSeconds(wxCommandEvent&) {
    const std::optional<unsigned> value = WholeNumber(m_seconds->GetValue());
    // Zero is a whole number but is not stored: with 30 kept, typing 0 brings 30 back.
    if (value && *value >= 1) {
        m_nSeconds = *value;
        return;
    }
    // A seconds value below 1 comes back without a word; other texts are explained.
    m_seconds->ChangeValue(wxString::Format("%u", m_nSeconds));
    if (!value) Ui().ShowMessage(LoadString(kStrWholeNumber), MessageKind::Warning);
}

void CIntervalDlg::OnOK(wxCommandEvent&) {
    // OnSeconds stores nothing below 1, so zero seconds here can only be a value held from before
    // an edit.
    if (m_nMinutes == 0 && m_nSeconds == 0) {
        Ui().ShowMessage(LoadString(kStrIntervalZero), MessageKind::Warning);
        return;
    }
    if (!SpanOfAxisTime({m_nMinutes, m_nSeconds})) {
        Ui().ShowMessage(LoadString(kStrAxisTooWide), MessageKind::Warning);
        return;
    }
    // The handler does not skip the event, so a refused span leaves the dialog open for
    // correction.
    EndModal(wxID_OK);
}

}  // namespace q730
