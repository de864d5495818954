// The connection dialog (dialog 138): a serial port (listed, or a device path
// typed) or "TCPIP" through an Ethernet option module found by the search,
// the line format, and the stations. OK opens the link; Disconnect closes it.
// Probing the stations of a new link is the Connect command's.
#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "shared/base/port_settings.h"
#include "shared/link/device_list_file.h"
#include "shared/link/transport_holder.h"

namespace q730 {

class DriveSession;
struct ShellState;

// The file of the module names, kept where the port settings are.
inline constexpr const char* kDeviceListFileName = "wx4comfile.ini";

// What the dialog works on: the program's link and its settings.
struct ConnectContext {
    CTransportHolder* transport = nullptr;
    DriveSession* session = nullptr;  // its drive state: connected, TCP/IP link
    ShellState* shell = nullptr;      // stations, auto-refresh
    PortSettings* settings = nullptr;
    // The serial ports offered before "TCPIP" (ListPortNames without it).
    std::vector<std::string> serialPorts;
    // Stops auto-refresh.
    std::function<void()> stopPolling;
    // Shows the status of no link (firmware, link and station panes).
    std::function<void()> showDisconnected;
};

class CConnectDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_CONNECT";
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

    CConnectDlg(wxWindow* parent, ConnectContext context);
    // wxID_OK after OK (the link may not have opened: m_bOpened says),
    // wxID_CANCEL after Disconnect or Close.
    int DoModal() { return ShowModal(); }

    bool m_bOpened = false;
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

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnDisconnect(wxCommandEvent& event);
    void OnPortSelChange(wxCommandEvent& event);
    void OnDeviceSelChange(wxCommandEvent& event);
    void OnIpSettings(wxCommandEvent& event);
    void OnOtherGx04(wxCommandEvent& event);

    void FillPortList();
    void InitConnected();
    void InitTcp();
    // Searches the modules into the list; their number, -1 for none.
    int SearchDevices();
    // After a search: the module whose MAC begins with `mac` selected (else the
    // first), the IP button showing it; without modules "Search IP".
    void ShowSearchResult(const std::string& mac);
    void ShowCaption(const wxString& caption);
    int SelectedDevice() const;
    bool PortIsTcp() const;
    bool TakeStations();
    bool OpenLink(const std::string& port);
    void SaveDeviceList();

    ConnectContext m_context;
    DeviceListFile m_deviceFile;  // as last read: the saved module and the names
};

}  // namespace q730
