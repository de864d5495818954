/*
 * Opens and closes the drive link from the connection dialog. OnOK gathers the port, line settings
 * and stations into a ConnectChoice and passes it to r640::Connect; OnDisconnect stops the
 * refresh, closes the transport and resets the controls. Both work on the link fields of the
 * session, which LinkOnline and LinkOverTcp read back.
 */
#include "r640/link/ui/connect_dlg.h"

#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "r640/link/connect.h"
#include "r640/link/ui/link_bundle.h"
#include "shared/base/handover_file.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/wx_text.h"

namespace r640 {

// The base is built before m_context, so it reads context while that is still whole. After the
// move the body must use m_context.
CConnectDlg::CConnectDlg(wxWindow* parent, ConnectContext context)
    : CConnectDlgBase(parent, kResource,
                      {context.transport, context.settings, context.serialPorts, "wx4comfile.ini",
                       kStrSearchIp, kStrSetIpFailed, kStrNotAnIpAddress}),
      m_context(std::move(context)) {
    Bind(wxEVT_BUTTON, &CConnectDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CConnectDlg::OnDisconnect, this, XRCID(kDisconnectButton));
}

bool CConnectDlg::LinkOnline() const {
    return m_context.session->Fields().m_bLinked != 0;
}

bool CConnectDlg::LinkOverTcp() const {
    return m_context.session->Fields().m_bTcpIp != 0;
}

// The settings are kept in memory for the link; they reach their file, with
// the device list, only once every station answered.
void CConnectDlg::OnOK(wxCommandEvent&) {
    m_strStation = m_stations ? Std(m_stations->GetValue()) : std::string();
    const std::string port = ChosenPort();
    m_bTcp = port == kTcpPort;
    // Stays -1 for a serial port, which leaves choice.module null further down.
    const int device = m_bTcp ? SelectedDevice() : -1;
    // A typed port names a device the program may open, nothing else.
    if (!m_bTcp && !IsAcceptablePortName(port)) {
        Ui().ShowMessage(LoadString(kStrNotAPortName), MessageKind::Warning);
        return;
    }
    ConnectChoice choice{m_strStation, *m_setup.settings, nullptr};
    StoreSettings(port);
    // Taken again after StoreSettings, so that the link is opened with the settings just chosen.
    choice.settings = *m_setup.settings;
    // Points into m_devices, so that list must not change until Connect has returned.
    if (device >= 0) choice.module = &m_devices[static_cast<size_t>(device)];
    bool linked = false;
    {
        // The inner block ends the busy cursor before the message box opens.
        wxBusyCursor wait;
        linked = r640::Connect(*m_context.session, *m_context.transport, choice, m_context.stopAutoRefresh);
    }
    if (!linked) return;
    Ui().ShowMessage(LoadString(kStrLinkSuccessful), MessageKind::Information);
    SaveDeviceList();
    if (m_context.linked) m_context.linked();
    EndModal(wxID_OK);
}

void CConnectDlg::OnDisconnect(wxCommandEvent&) {
    LinkFields& fields = m_context.session->Fields();
    // Refreshing has to stop before the transport closes, or a refresh could still try to use the
    // closed link.
    if (fields.m_bAutoRefresh && m_context.stopAutoRefresh) m_context.stopAutoRefresh();
    m_context.transport->Close();
    fields.m_bLinked = 0;
    fields.m_bTcpIp = 0;
    EnableControl(FindWindow(wxID_OK), true);
    EnableControl(m_disconnect, false);
    EnableControl(m_port, true);
    // Only the controls that belong to the selected kind of port are enabled again.
    if (PortIsTcp()) {
        EnableControl(m_device, true);
        EnableControl(m_ipButton, true);
    } else {
        EnableControl(m_otherButton, true);
    }
    if (m_context.unlinked) m_context.unlinked();
}

}  // namespace r640
