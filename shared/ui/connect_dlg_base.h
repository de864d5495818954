// What the connection dialogs of both programs share: the port list (the
// serial ports, then "TCPIP"), the line-format radios, the station text, the
// Ethernet module search with its device combo, the IP settings of a found
// module, an address for another module, and the device list file that keeps
// the chosen module and the names given to modules. Each program's dialog
// adds what Connect and Disconnect do to its link.
#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "shared/base/port_settings.h"
#include "shared/link/device_list_file.h"
#include "shared/link/transport_holder.h"

// Shows the port of the settings in a port list: its entry when listed, else
// the device path as typed; without either the first entry.
void ShowSavedPort(wxComboBox& ports, const std::string& saved);

// The program's pieces the shared part works on, and the numbers of its texts.
struct ConnectDlgSetup {
    CTransportHolder* transport = nullptr;
    PortSettings* settings = nullptr;
    // The serial ports offered before "TCPIP".
    std::vector<std::string> serialPorts;
    const char* deviceListFile = "wx4comfile.ini";
    int textSearchIp = 0;      // the IP button without a module
    int textSetIpFailed = 0;   // a module refused its new address
    int textNotAnAddress = 0;  // a typed address is none
};

class CConnectDlgBase : public wxDialog {
public:
    static constexpr const char* kPortControl = "IDC_PORT";
    static constexpr const char* kDeviceControl = "IDC_DEVICE";
    static constexpr const char* kIpButton = "IDC_IP_SETTINGS";
    static constexpr const char* kOtherButton = "IDC_OTHER_GX04";
    static constexpr const char* kBaudControl = "IDC_BAUD";
    static constexpr const char* kDataBitsControl = "IDC_DATA_BITS";
    static constexpr const char* kParityControl = "IDC_PARITY";
    static constexpr const char* kStopBitsControl = "IDC_STOP_BITS";
    static constexpr const char* kStationControl = "IDC_STATIONS";
    static constexpr const char* kDisconnectButton = "IDC_DISCONNECT";
    static constexpr const char* kTcpPort = "TCPIP";

    // Loads the dialog `resource` of the bundle and binds the shared controls.
    CConnectDlgBase(wxWindow* parent, const char* resource, ConnectDlgSetup setup);
    // Opens it over the middle of its parent. Each opening shows what a dialog
    // built for it would: the settings, the ports offered, the link's state.
    int DoModal();
    // The serial ports offered from the next opening on: ports come and go
    // while the program runs (a USB adapter plugged in).
    void OfferSerialPorts(std::vector<std::string> ports) { m_setup.serialPorts = std::move(ports); }

    bool m_bTcp = false;
    std::string m_strStation;
    // The modules of the last search, in reply order; the device list shows their MACs.
    std::vector<EthernetDevice> m_devices;

    wxComboBox* m_port = nullptr;
    wxChoice* m_device = nullptr;
    wxButton* m_ipButton = nullptr;
    wxButton* m_otherButton = nullptr;
    wxRadioBox* m_baud = nullptr;
    wxRadioBox* m_dataBits = nullptr;
    wxRadioBox* m_parity = nullptr;
    wxRadioBox* m_stopBits = nullptr;
    wxTextCtrl* m_stations = nullptr;
    wxButton* m_disconnect = nullptr;

protected:
    // The program's link: open, and open over TCP/IP.
    virtual bool LinkOnline() const = 0;
    virtual bool LinkOverTcp() const = 0;

    bool PortIsTcp() const;
    // The port text without surrounding blanks.
    std::string ChosenPort() const;
    // The index of the module chosen in the device combo; -1 for none.
    int SelectedDevice() const;
    // The radios and the station text into the settings.
    void StoreSettings(const std::string& port);
    void SaveDeviceList();
    static void EnableControl(wxWindow* window, bool enable);

    ConnectDlgSetup m_setup;
    DeviceListFile m_deviceFile;  // as last read: the saved module and the names

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnPortSelChange(wxCommandEvent& event);
    void OnDeviceSelChange(wxCommandEvent& event);
    void OnIpSettings(wxCommandEvent& event);
    void OnOtherGx04(wxCommandEvent& event);

    // The controls as the bundle builds them: enabled, no module listed.
    void ShowAsBuilt();
    // The port, the module and their buttons: where a link goes.
    void EnableLinkChoices(bool enable);
    void FocusFirstControl();
    void FillPortList();
    void InitConnected();
    // Searches the modules into the list; their number, -1 for none.
    int SearchDevices();
    // After a search: the module whose MAC begins with `mac` selected (else the
    // first), the IP button showing it; without modules "Search IP".
    void ShowSearchResult(const std::string& mac);
    void ShowCaption(const wxString& caption);
};
