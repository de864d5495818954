/*
 * Runs two dialogs that take an IP address as text, each with a second field. OK checks the
 * address first and copies the fields into the members only when it passes, so after a refusal or
 * a cancel the caller still finds the old values there.
 */
#include "shared/ui/ip_dlgs.h"

#include <wx/xrc/xmlres.h>

#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/link_settings.h"
#include "shared/ui/wx_text.h"

namespace {

// Trim changes the string in place, so it works on a copy and the field keeps what was typed.
std::string Trimmed(const wxTextCtrl* edit) {
    return edit ? Std(wxString(edit->GetValue()).Trim(true).Trim(false)) : std::string();
}

// True when the address is one; otherwise the refusal is shown and the dialog stays open.
bool AcceptAddress(const std::string& ip, int notAnAddressText) {
    if (IsDottedIpv4(ip)) return true;
    Ui().ShowMessage(LoadString(notAnAddressText), MessageKind::Warning);
    return false;
}

}  // namespace

CSetIpDlg::CSetIpDlg(wxWindow* parent, const std::string& ip, const std::string& name, int notAnAddressText)
    : m_strIp(ip), m_strName(name), m_notAnAddressText(notAnAddressText) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_ip = XRCCTRL(*this, kIpControl, wxTextCtrl);
    m_name = XRCCTRL(*this, kNameControl, wxTextCtrl);
    // ChangeValue, unlike SetValue, sends no text event.
    if (m_ip) m_ip->ChangeValue(Wx(m_strIp));
    if (m_name) {
        m_name->SetMaxLength(kMaxName);
        m_name->ChangeValue(Wx(m_strName));
    }
    Bind(wxEVT_BUTTON, &CSetIpDlg::OnOK, this, wxID_OK);
    Fit();
    CentreOnParent();
}

void CSetIpDlg::OnOK(wxCommandEvent&) {
    const std::string ip = Trimmed(m_ip);
    if (!AcceptAddress(ip, m_notAnAddressText)) return;
    m_strIp = ip;
    // The name keeps its outer blanks, unlike the address.
    m_strName = m_name ? Std(m_name->GetValue()) : std::string();
    EndModal(wxID_OK);
}

CAssignIpDlg::CAssignIpDlg(wxWindow* parent, int notAnAddressText) : m_notAnAddressText(notAnAddressText) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_mac = XRCCTRL(*this, kMacControl, wxTextCtrl);
    m_ip = XRCCTRL(*this, kIpControl, wxTextCtrl);
    // Six pairs of digits and five separators: 6 * 2 + 5 = 17.
    if (m_mac) m_mac->SetMaxLength(kMaxMac);
    Bind(wxEVT_BUTTON, &CAssignIpDlg::OnOK, this, wxID_OK);
    Fit();
    CentreOnParent();
}

void CAssignIpDlg::OnOK(wxCommandEvent&) {
    const std::string ip = Trimmed(m_ip);
    if (!AcceptAddress(ip, m_notAnAddressText)) return;
    m_strIp = ip;
    // Only trimmed, not checked for its form.
    m_strMac = Trimmed(m_mac);
    EndModal(wxID_OK);
}
