// The two address dialogs of the Ethernet option modules: IP settings of a
// module found by the search (dialog 272) and assigning an address to a
// module known only by its MAC address (dialog 282). The address is typed as
// text and must be a dotted IPv4 address at OK.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <string>

// Dialog 272: the module's IP address and the name the user gives it.
class CSetIpDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_SET_IP";
    static constexpr const char* kIpControl = "IDC_IP_ADDRESS";
    static constexpr const char* kNameControl = "IDC_DEVICE_NAME";
    static constexpr int kMaxName = 26;

    // `notAnAddressText` says why OK refuses an address.
    CSetIpDlg(wxWindow* parent, const std::string& ip, const std::string& name, int notAnAddressText);
    int DoModal() { return ShowModal(); }

    std::string m_strIp;
    std::string m_strName;
    wxTextCtrl* m_ip = nullptr;
    wxTextCtrl* m_name = nullptr;

private:
    void OnOK(wxCommandEvent& event);
    int m_notAnAddressText;
};

// Dialog 282: a MAC text ("00-20-4a-14-01-18") and the address it is to take.
class CAssignIpDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_ASSIGN_IP";
    static constexpr const char* kMacControl = "IDC_MAC";
    static constexpr const char* kIpControl = "IDC_IP_ADDRESS";
    static constexpr int kMaxMac = 17;

    CAssignIpDlg(wxWindow* parent, int notAnAddressText);
    int DoModal() { return ShowModal(); }

    std::string m_strMac;
    std::string m_strIp;
    wxTextCtrl* m_mac = nullptr;
    wxTextCtrl* m_ip = nullptr;

private:
    void OnOK(wxCommandEvent& event);
    int m_notAnAddressText;
};
