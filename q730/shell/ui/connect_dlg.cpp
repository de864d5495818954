#include "q730/shell/ui/connect_dlg.h"

#include <arpa/inet.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <thread>

#include "q730/link/drive_command_strings.h"
#include "q730/link/drive_session.h"
#include "q730/link/link_strings.h"
#include "q730/shell/shell_state.h"
#include "q730/shell/shell_strings.h"
#include "shared/base/handover_file.h"
#include "shared/base/ui_services.h"
#include "shared/link/link_settings.h"
#include "shared/ui/ip_dlgs.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

constexpr const char* kTcpPort = "TCPIP";
constexpr uint32_t kQueueSize = 2048;

int Selection(const wxRadioBox* box) {
    return box ? box->GetSelection() : 0;
}

void Select(wxRadioBox* box, int index) {
    if (box && index >= 0 && static_cast<unsigned>(index) < box->GetCount()) box->SetSelection(index);
}

void EnableControl(wxWindow* window, bool enable) {
    if (window) window->Enable(enable);
}

std::string DottedAddress(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

}  // namespace

CConnectDlg::CConnectDlg(wxWindow* parent, ConnectContext context) : m_context(std::move(context)) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_port = XRCCTRL(*this, kPortControl, wxComboBox);
    m_device = XRCCTRL(*this, kDeviceControl, wxChoice);
    m_ipButton = XRCCTRL(*this, kIpButton, wxButton);
    m_otherButton = XRCCTRL(*this, kOtherButton, wxButton);
    m_baud = XRCCTRL(*this, kBaudControl, wxRadioBox);
    m_dataBits = XRCCTRL(*this, kDataBitsControl, wxRadioBox);
    m_parity = XRCCTRL(*this, kParityControl, wxRadioBox);
    m_stopBits = XRCCTRL(*this, kStopBitsControl, wxRadioBox);
    m_stations = XRCCTRL(*this, kStationControl, wxTextCtrl);
    m_disconnect = XRCCTRL(*this, kDisconnectButton, wxButton);
    Bind(wxEVT_INIT_DIALOG, &CConnectDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CConnectDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CConnectDlg::OnDisconnect, this, XRCID(kDisconnectButton));
    Bind(wxEVT_BUTTON, &CConnectDlg::OnIpSettings, this, XRCID(kIpButton));
    Bind(wxEVT_BUTTON, &CConnectDlg::OnOtherGx04, this, XRCID(kOtherButton));
    Bind(wxEVT_COMBOBOX, &CConnectDlg::OnPortSelChange, this, XRCID(kPortControl));
    Bind(wxEVT_CHOICE, &CConnectDlg::OnDeviceSelChange, this, XRCID(kDeviceControl));
    Fit();
    CentreOnParent();
}

void CConnectDlg::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    const PortSettings& settings = *m_context.settings;
    Select(m_baud, settings.baudIndex);
    Select(m_dataBits, settings.dataBitsIndex);
    Select(m_parity, settings.parityIndex);
    Select(m_stopBits, settings.stopBitsIndex);
    m_strStation = settings.stationText;
    if (m_stations) m_stations->ChangeValue(Wx(m_strStation));
    // The names the user gave to modules are kept at OK, also those of modules
    // that no search of this dialog finds.
    LoadDeviceList(m_deviceFile, kDeviceListFileName);
    FillPortList();
    const bool connected = m_context.session->State().connected;
    EnableControl(FindWindow(wxID_OK), !connected);
    EnableControl(m_disconnect, connected);
    if (connected) {
        InitConnected();
    } else if (PortIsTcp()) {
        InitTcp();
    } else {
        ShowCaption(BundleText(kStrSearchIp));
        EnableControl(m_ipButton, false);
    }
    m_bTcp = PortIsTcp();
    if (!m_bTcp) EnableControl(m_device, false);
}

// The serial ports, then "TCPIP"; the port of the settings selected, else the first.
void CConnectDlg::FillPortList() {
    if (!m_port) return;
    m_port->Clear();
    for (const std::string& port : m_context.serialPorts) m_port->Append(Wx(port));
    m_port->Append(kTcpPort);
    const int found = m_port->FindString(Wx(m_context.settings->portName), true);
    m_port->SetSelection(found == wxNOT_FOUND ? 0 : found);
}

void CConnectDlg::InitConnected() {
    if (m_context.session->State().tcpLink && m_device) {
        m_device->Clear();
        m_device->Append(Wx(m_deviceFile.savedDevice));
        m_device->SetSelection(0);
        ShowCaption(Wx(DottedAddress(m_context.transport->m_remoteAddress)));
    } else {
        ShowCaption(BundleText(kStrSearchIp));
    }
    for (wxWindow* window : {static_cast<wxWindow*>(m_port), static_cast<wxWindow*>(m_device),
                             static_cast<wxWindow*>(m_ipButton), static_cast<wxWindow*>(m_otherButton)})
        EnableControl(window, false);
}

void CConnectDlg::InitTcp() {
    SearchDevices();
    ShowSearchResult(m_deviceFile.savedDevice);
}

bool CConnectDlg::PortIsTcp() const {
    return m_port && Std(m_port->GetValue()) == kTcpPort;
}

int CConnectDlg::SearchDevices() {
    m_context.transport->ListEthernetDevices(m_devices);
    if (m_device) m_device->Clear();
    if (m_devices.empty()) {
        m_context.transport->Close();
        return -1;
    }
    for (const EthernetDevice& device : m_devices) {
        if (m_device) m_device->Append(Wx(device.mac));
    }
    if (LoadDeviceList(m_deviceFile, kDeviceListFileName)) NameModules(m_devices, m_deviceFile);
    m_context.transport->Close();
    return static_cast<int>(m_devices.size());
}

void CConnectDlg::ShowSearchResult(const std::string& mac) {
    const int selected = SelectModule(m_devices, mac);
    const bool found = selected >= 0;
    if (found && m_device) m_device->SetSelection(selected);
    ShowCaption(found ? Wx(ModuleCaption(m_devices[static_cast<size_t>(selected)]))
                      : BundleText(kStrSearchIp));
    EnableControl(m_device, found);
    EnableControl(m_ipButton, found);
}

void CConnectDlg::ShowCaption(const wxString& caption) {
    if (!m_ipButton) return;
    m_ipButton->SetLabel(caption);
    m_ipButton->SetToolTip(caption);
}

int CConnectDlg::SelectedDevice() const {
    if (!m_device || m_devices.empty()) return -1;
    return FindModuleByPrefix(m_devices, Std(m_device->GetStringSelection()));
}

void CConnectDlg::OnPortSelChange(wxCommandEvent&) {
    if (m_context.session->State().connected) return;
    m_bTcp = PortIsTcp();
    if (!m_bTcp) {
        EnableControl(m_device, false);
        return;
    }
    EnableControl(m_ipButton, true);
    SearchDevices();
    ShowSearchResult(m_deviceFile.savedDevice);
}

void CConnectDlg::OnDeviceSelChange(wxCommandEvent&) {
    const int selected = SelectedDevice();
    if (selected >= 0) ShowCaption(Wx(ModuleCaption(m_devices[static_cast<size_t>(selected)])));
}

// The station text parsed into the link's stations; false, after the
// message, when it is empty or faulty.
bool CConnectDlg::TakeStations() {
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
    const std::string port =
        m_port ? Std(wxString(m_port->GetValue()).Trim(true).Trim(false)) : std::string();
    m_bTcp = port == kTcpPort;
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
    PortSettings& settings = *m_context.settings;
    settings.baudIndex = Selection(m_baud);
    settings.dataBitsIndex = Selection(m_dataBits);
    settings.parityIndex = Selection(m_parity);
    settings.stopBitsIndex = Selection(m_stopBits);
    settings.stationText = m_strStation;
    settings.portName = port;
    if (m_bTcp) m_context.transport->m_remoteAddress = m_devices[static_cast<size_t>(device)].address;
    m_bOpened = OpenLink(port);
    SaveDeviceList();
    EndModal(wxID_OK);
}

bool CConnectDlg::OpenLink(const std::string& port) {
    const LinkOpenArguments args = MapLinkSettings(*m_context.settings);
    wxBusyCursor wait;
    CTransportHolder& transport = *m_context.transport;
    if (transport.InitComm(port.c_str(), args.baud, args.dataBits, args.parity, args.stopBits, kQueueSize,
                           kQueueSize))
        return true;
    CErrorDlg dlg(this);
    dlg.m_strText = BundleText(kStrPortNotOpened) + "\n" + Wx(transport.LastOpenError());
    dlg.DoModal();
    return false;
}

void CConnectDlg::SaveDeviceList() {
    DeviceListFile file;
    file.portName = m_context.settings->portName;
    file.savedDevice = m_device ? Std(m_device->GetStringSelection()) : std::string();
    file.modules = ModulesToSave(m_devices, m_deviceFile);
    ::SaveDeviceList(file, kDeviceListFileName);
    m_deviceFile = std::move(file);
}

void CConnectDlg::OnDisconnect(wxCommandEvent&) {
    if (m_context.shell->autoRefresh && m_context.stopPolling) m_context.stopPolling();
    if (m_context.session->State().connected) m_context.session->CloseLink();
    m_bOpened = false;
    if (m_context.showDisconnected) m_context.showDisconnected();
    EndModal(wxID_CANCEL);
}

void CConnectDlg::OnIpSettings(wxCommandEvent&) {
    const int chosen = SelectedDevice();
    if (chosen < 0) return;
    const EthernetDevice module = m_devices[static_cast<size_t>(chosen)];
    CSetIpDlg dlg(this, module.ip, module.name, kStrNotAnIpAddress);
    if (dlg.DoModal() != wxID_OK) return;
    if (dlg.m_strIp != module.ip) {
        wxBusyCursor wait;
        if (m_context.transport->setIPAddress(dlg.m_strIp.c_str(), module.mac.c_str())) {
            SearchDevices();
            ShowSearchResult(module.mac);
        } else {
            Ui().ShowMessage(LoadString(kStrSetIpFailed), MessageKind::Warning);
        }
        m_context.transport->Close();
    }
    // A name needs no exchange with the module; it reaches the file at the next OK.
    const int selected = SelectedDevice();
    if (selected < 0) return;
    m_devices[static_cast<size_t>(selected)].name = dlg.m_strName;
    ShowCaption(Wx(ModuleCaption(m_devices[static_cast<size_t>(selected)])));
}

void CConnectDlg::OnOtherGx04(wxCommandEvent&) {
    CAssignIpDlg dlg(this, kStrNotAnIpAddress);
    if (dlg.DoModal() != wxID_OK) return;
    wxBusyCursor wait;
    if (m_context.transport->setIPAddress(dlg.m_strIp.c_str(), dlg.m_strMac.c_str())) {
        // The module restarts with its new address before it answers a search again.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(m_context.transport->m_searchSettings.assignSettleMs));
        SearchDevices();
        ShowSearchResult(dlg.m_strMac);
    } else {
        Ui().ShowMessage(LoadString(kStrSetIpFailed), MessageKind::Warning);
    }
    m_context.transport->Close();
}

}  // namespace q730
