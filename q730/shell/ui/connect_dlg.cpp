/*
 * Takes the user's choice of port and stations and opens or closes the program's link with it. OK
 * runs its checks in order (stations, module, port name), and a failed one shows a message and
 * leaves the dialog open. Only then are the settings stored and the link opened from them. The
 * transport, session, shell and settings are reached through plain pointers in ConnectContext, so
 * they have to outlive the dialog.
 */
#include "q730/shell/ui/connect_dlg.h"

#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "q730/link/drive_command_strings.h"
#include "q730/link/drive_session.h"
#include "q730/link/link_strings.h"
#include "q730/shell/shell_state.h"
#include "q730/shell/shell_strings.h"
#include "shared/base/handover_file.h"
#include "shared/base/ui_services.h"
#include "shared/link/link_settings.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {


}  // namespace

// The base is initialised before m_context, so it reads its parts of context before the move
// empties it.
CConnectDlg::CConnectDlg(wxWindow* parent, ConnectContext context)
    : CConnectDlgBase(parent, kResource,
                      {context.transport, context.settings, context.serialPorts, kDeviceListFileName,
                       kStrSearchIp, kStrSetIpFailed, kStrNotAnIpAddress}),
      m_context(std::move(context)) {
    Bind(wxEVT_BUTTON, &CConnectDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CConnectDlg::OnDisconnect, this, XRCID(kDisconnectButton));
}

bool CConnectDlg::LinkOnline() const {
    return m_context.session->State().connected;
}

bool CConnectDlg::LinkOverTcp() const {
    return m_context.session->State().tcpLink;
}

// The station text parsed into the link's stations; false, after the
// message, when it is empty or faulty.
bool CConnectDlg::TakeStations() {
    // A dialog without the station control is treated like an empty text.
    m_strStation = m_stations ? Std(m_stations->GetValue()) : std::string();
    if (m_strStation.empty()) {
        Ui().ShowMessage(LoadString(kStrNoStation), MessageKind::Warning);
        return false;
    }
    StationList& stations = m_context.shell->stations;
    stations.clear();
    std::string error;
    if (ParseStationList(m_strStation, stations, kStationListRules, &error) != 0) {
        Ui().ShowMessage(error, MessageKind::Warning);
        return false;
    }
    return true;
}

void CConnectDlg::OnOK(wxCommandEvent&) {
    if (!TakeStations()) return;
    const std::string port = ChosenPort();
    m_bTcp = port == kTcpPort;
    // -1 stands for no module. A serial port needs none, so the check below looks at it only for
    // TCP/IP.
    const int device = m_bTcp ? SelectedDevice() : -1;
    // A link needs a module to go to, and a port the program may open.
    if (m_bTcp && device < 0) {
        Ui().ShowMessage(LoadString(kStrNoModule), MessageKind::Warning);
        return;
    }
    if (!IsAcceptablePortName(port)) {
        Ui().ShowMessage(LoadString(kStrNotAPortName), MessageKind::Warning);
        return;
    }
    // OpenLink reads the line format back from m_context.settings, so the settings are stored
    // first. For TCP/IP the module's address has to be in the transport before it opens.
    StoreSettings(port);
    if (m_bTcp) m_context.transport->m_remoteAddress = m_devices[static_cast<size_t>(device)].address;
    m_bOpened = OpenLink(port);
    SaveDeviceList();
    EndModal(wxID_OK);
}

bool CConnectDlg::OpenLink(const std::string& port) {
    const LinkOpenArguments args = MapLinkSettings(*m_context.settings);
    wxBusyCursor wait;
    CTransportHolder& transport = *m_context.transport;
    if (transport.InitComm(port.c_str(), args.baud, args.dataBits, args.parity, args.stopBits, kPortQueueSize,
                           kPortQueueSize))
        return true;
    CErrorDlg dlg(this);
    dlg.m_strText = BundleText(kStrPortNotOpened) + "\n" + Wx(transport.LastOpenError());
    dlg.DoModal();
    return false;
}

void CConnectDlg::OnDisconnect(wxCommandEvent&) {
    // Polling stops before the link closes, so that no refresh is started on a closed link.
    if (m_context.shell->autoRefresh && m_context.stopPolling) m_context.stopPolling();
    if (m_context.session->State().connected) m_context.session->CloseLink();
    m_bOpened = false;
    if (m_context.showDisconnected) m_context.showDisconnected();
    EndModal(wxID_CANCEL);
}

}  // namespace q730
