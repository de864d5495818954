// The R640 connection dialog (dialog 138): a serial port or "TCPIP" through
// an Ethernet option module found by the search, the line format and the
// stations. Connect opens the port and checks every station; the dialog stays
// open on any failure, with no link left. Disconnect closes the link and the
// dialog stays open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "r640/link/drive_session.h"
#include "shared/ui/connect_dlg_base.h"

namespace r640 {

// What the dialog works on: the program's link and its settings, and the
// shell's duties around a link (hooks; each may be empty).
struct ConnectContext {
    CTransportHolder* transport = nullptr;
    DriveSession* session = nullptr;  // its fields: stations, linked, TCP/IP link
    PortSettings* settings = nullptr;
    // The serial ports offered before "TCPIP".
    std::vector<std::string> serialPorts;
    // Stops auto-refresh (before a link opens or closes).
    std::function<void()> stopAutoRefresh;
    // After a link stands: the station check, the rows, the panes, the saved settings.
    std::function<void()> linked;
    // After Disconnect: the panes of no link.
    std::function<void()> unlinked;
};

class CConnectDlg : public CConnectDlgBase {
public:
    static constexpr const char* kResource = "IDD_CONNECT";

    CConnectDlg(wxWindow* parent, ConnectContext context);

private:
    bool LinkOnline() const override;
    bool LinkOverTcp() const override;
    void OnOK(wxCommandEvent& event);
    void OnDisconnect(wxCommandEvent& event);

    ConnectContext m_context;
};

}  // namespace r640
