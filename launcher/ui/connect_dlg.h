// The launcher's connection dialog (dialog 138): a serial port from the list
// or typed as a device path, the line format as radio groups, one station and
// the mains frequency. Link opens the port with them; the caller then reads
// the drive's model on it.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "launcher/launcher_link.h"

class CTransportHolder;
class wxComboBox;
class wxChoice;
class wxTextCtrl;
class wxRadioButton;

namespace launcher {

class CConnectDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_CONNECT";
    static constexpr const char* kPortControl = "IDC_PORT";
    static constexpr const char* kStationControl = "IDC_STATION";
    static constexpr const char* kMainsControl = "IDC_MAINS";
    static std::vector<const char*> ControlNames();

    // Opens with the program's settings; the port list holds `ports` (serial
    // device paths), the first one shown.
    CConnectDlg(wxWindow* parent, CTransportHolder& transport, const LauncherLinkSettings& settings,
                const std::vector<std::string>& ports);

    // 1 once Link opened the port.
    bool m_bPortOpened = false;
    // The settings as the dialog ended: the station always (the old one when
    // its text was invalid on Close), the rest as Link mapped them.
    LauncherLinkSettings m_settings;

private:
    void OnLink(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnCloseBox(wxCloseEvent& event);
    void SetChoices(const RadioChoices& choices);
    RadioChoices Choices() const;
    bool CheckStation();
    void MapLinkSettings();

    CTransportHolder& m_transport;
    wxComboBox* m_port = nullptr;
    wxTextCtrl* m_station = nullptr;
    wxChoice* m_mains = nullptr;
    std::vector<wxRadioButton*> m_baud, m_dataBits, m_parity, m_stopBits;
};

}  // namespace launcher
