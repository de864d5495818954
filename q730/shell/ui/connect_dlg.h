// The connection dialog (dialog 138): a serial port (listed, or a device path
// typed) or "TCPIP" through an Ethernet option module found by the search,
// the line format, and the stations. OK opens the link; Disconnect closes it.
// Probing the stations of a new link is the Connect command's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shared/base/port_settings.h"
#include "shared/link/device_list_file.h"
#include "shared/link/transport_holder.h"
#include "shared/ui/connect_dlg_base.h"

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

class CConnectDlg : public CConnectDlgBase {
public:
    static constexpr const char* kResource = "IDD_CONNECT";

    CConnectDlg(wxWindow* parent, ConnectContext context);
    // wxID_OK after OK (the link may not have opened: m_bOpened says),
    // wxID_CANCEL after Disconnect or Close.
    bool m_bOpened = false;

private:
    bool LinkOnline() const override;
    bool LinkOverTcp() const override;
    void OnOK(wxCommandEvent& event);
    void OnDisconnect(wxCommandEvent& event);

    bool TakeStations();
    bool OpenLink(const std::string& port);

    ConnectContext m_context;
};

}  // namespace q730
