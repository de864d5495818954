/*
 * Runs the shared part of a connection dialog: it fills the controls at each opening, searches the
 * network for modules, lets the user give one a new address or name, and stores the choices.
 * OnInitDialog resets the controls and then takes one of three ways: link already open, TCP/IP
 * with a search, or serial port. SearchDevices refills m_devices and the device combo, and
 * ShowSearchResult follows it to select an entry and set the IP button. m_deviceFile holds the
 * saved module and the names between searches. StoreSettings has to run before SaveDeviceList,
 * which takes the port name from the settings.
 */
#include "shared/ui/connect_dlg_base.h"

#include <arpa/inet.h>
#include <gtk/gtk.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <thread>

#include "portwire/line_wait.h"
#include "shared/base/handover_file.h"
#include "shared/base/settings_files.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/link_settings.h"
#include "shared/ui/ip_dlgs.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/wx_text.h"

namespace {

// A dialog whose resource lacks the box counts as having its first entry chosen.
int Selection(const wxRadioBox* box) {
    return box ? box->GetSelection() : 0;
}

void Select(wxRadioBox* box, int index) {
    // A saved index outside the box leaves its selection alone: a box of 5 entries accepts 0 to 4.
    // The negative check comes before the cast, which would turn -1 into a huge number.
    if (box && index >= 0 && static_cast<unsigned>(index) < box->GetCount()) box->SetSelection(index);
}

std::string DottedAddress(const sockaddr_in& address) {
    // INET_ADDRSTRLEN has room for the longest dotted address and its closing zero. The zeroed
    // buffer gives an empty text should the conversion fail.
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

}  // namespace

// The list is searched for the exact text, upper and lower case told apart. kTcpPort is kept out
// of the second case, so a list that does not offer it falls back to its first entry. With an
// empty list and no acceptable name the box stays as it was.
void ShowSavedPort(wxComboBox& ports, const std::string& saved) {
    const int found = ports.FindString(Wx(saved), true);
    if (found != wxNOT_FOUND) {
        ports.SetSelection(found);
    } else if (saved != CConnectDlgBase::kTcpPort && IsAcceptablePortName(saved)) {
        // A device path the user typed (a USB adapter unplugged since, a pseudo
        // terminal) is shown as typed, not replaced by the first port.
        ports.SetValue(Wx(saved));
    } else if (!ports.IsListEmpty()) {
        ports.SetSelection(0);
    }
}

// The setup is taken over, but its transport and settings remain pointers to the program's
// objects. Both are used without a null check and have to outlive the dialog.
CConnectDlgBase::CConnectDlgBase(wxWindow* parent, const char* resource, ConnectDlgSetup setup)
    : m_setup(std::move(setup)) {
    wxXmlResource::Get()->LoadDialog(this, parent, resource);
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
    Bind(wxEVT_INIT_DIALOG, &CConnectDlgBase::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CConnectDlgBase::OnIpSettings, this, XRCID(kIpButton));
    Bind(wxEVT_BUTTON, &CConnectDlgBase::OnOtherGx04, this, XRCID(kOtherButton));
    Bind(wxEVT_COMBOBOX, &CConnectDlgBase::OnPortSelChange, this, XRCID(kPortControl));
    Bind(wxEVT_CHOICE, &CConnectDlgBase::OnDeviceSelChange, this, XRCID(kDeviceControl));
    // A close asked while the dialog's link waits comes after the wait's command.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (!PutOffCloseDuringLineWait(*this, event)) event.Skip();
    });
    Fit();
    CentreOnParent();
}

int CConnectDlgBase::DoModal() {
    // The dialog is opened again and again, and its parent may have moved since the last time.
    CentreOnParent();
    return ShowModal();
}

void CConnectDlgBase::EnableControl(wxWindow* window, bool enable) {
    // A control missing from the resource is null and simply passed over, so callers need not
    // check.
    if (window) window->Enable(enable);
}

void CConnectDlgBase::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    // Comes first because the last opening may have left controls disabled and modules listed.
    ShowAsBuilt();
    const PortSettings& settings = *m_setup.settings;
    Select(m_baud, settings.baudIndex);
    Select(m_dataBits, settings.dataBitsIndex);
    Select(m_parity, settings.parityIndex);
    Select(m_stopBits, settings.stopBitsIndex);
    m_strStation = settings.stationText;
    // ChangeValue sends no text event, unlike SetValue, so filling the field does not look like
    // typing.
    if (m_stations) m_stations->ChangeValue(Wx(m_strStation));
    // The names the user gave to modules are kept at OK, also those of modules
    // that no search of this dialog finds.
    LoadDeviceList(m_deviceFile, m_setup.deviceListFile);
    FillPortList();
    const bool online = LinkOnline();
    // Connect and Disconnect exclude each other: exactly one of them fits the state of the link.
    EnableControl(FindWindow(wxID_OK), !online);
    EnableControl(m_disconnect, online);
    if (online) {
        InitConnected();
    } else if (PortIsTcp()) {
        SearchDevices();
        ShowSearchResult(m_deviceFile.savedDevice);
    } else {
        // No search is made for a serial port. It starts when the user picks the TCP/IP entry, in
        // OnPortSelChange.
        ShowCaption(BundleText(m_setup.textSearchIp));
        EnableControl(m_ipButton, false);
    }
    m_bTcp = PortIsTcp();
    if (!m_bTcp) EnableControl(m_device, false);
    // Comes after all enabling and disabling, since the focus goes to the first control that can
    // take it.
    FocusFirstControl();
}

// As in a new dialog. The toolkit gives a dialog shown again the control
// that had the focus when it closed, or the first one the last opening
// left enabled: the dialog is shown before it starts.
void CConnectDlgBase::FocusFirstControl() {
    GtkWidget* window = GetHandle();
    if (!window) return;
    // With the focus cleared first, the step forward starts from the top of the dialog instead of
    // from the control that last had it.
    gtk_window_set_focus(GTK_WINDOW(window), nullptr);
    gtk_widget_child_focus(window, GTK_DIR_TAB_FORWARD);
}

void CConnectDlgBase::ShowAsBuilt() {
    m_devices.clear();
    if (m_device) m_device->Clear();
    EnableLinkChoices(true);
}

void CConnectDlgBase::EnableLinkChoices(bool enable) {
    // The casts give the list one element type, as the controls are of different classes.
    for (wxWindow* window : {static_cast<wxWindow*>(m_port), static_cast<wxWindow*>(m_device),
                             static_cast<wxWindow*>(m_ipButton), static_cast<wxWindow*>(m_otherButton)})
        EnableControl(window, enable);
}

// The serial ports, then "TCPIP"; the port of the settings shown.
void CConnectDlgBase::FillPortList() {
    if (!m_port) return;
    m_port->Clear();
    for (const std::string& port : m_setup.serialPorts) m_port->Append(Wx(port));
    m_port->Append(kTcpPort);
    // The saved port is looked up among the entries, so the list has to be filled before this
    // call.
    ShowSavedPort(*m_port, m_setup.settings->portName);
}

void CConnectDlgBase::InitConnected() {
    if (LinkOverTcp() && m_device) {
        // With the link open no search is made: the combo shows the saved module alone and
        // m_devices stays empty, so SelectedDevice gives -1.
        m_device->Clear();
        m_device->Append(Wx(m_deviceFile.savedDevice));
        m_device->SetSelection(0);
        ShowCaption(Wx(DottedAddress(m_setup.transport->m_remoteAddress)));
    } else {
        ShowCaption(BundleText(m_setup.textSearchIp));
    }
    EnableLinkChoices(false);
}

bool CConnectDlgBase::PortIsTcp() const {
    return m_port && Std(m_port->GetValue()) == kTcpPort;
}

std::string CConnectDlgBase::ChosenPort() const {
    // The blanks are cut from a copy, first at the right end, then at the left. The box keeps what
    // was typed.
    return m_port ? Std(wxString(m_port->GetValue()).Trim(true).Trim(false)) : std::string();
}

int CConnectDlgBase::SearchDevices() {
    m_setup.transport->ListEthernetDevices(m_devices);
    if (m_device) m_device->Clear();
    if (m_devices.empty()) {
        // The transport is closed on both ways out, so a search leaves nothing open for the link
        // that may follow.
        m_setup.transport->Close();
        return -1;
    }
    for (const EthernetDevice& device : m_devices) {
        // Entries go in in the order of m_devices, so an index into one fits the other.
        // ShowSearchResult relies on this.
        if (m_device) m_device->Append(Wx(device.mac));
    }
    // Reading the file again also refreshes savedDevice, which callers pass on to
    // ShowSearchResult. If it cannot be read, the modules keep the names the search gave them.
    if (LoadDeviceList(m_deviceFile, m_setup.deviceListFile)) NameModules(m_devices, m_deviceFile);
    m_setup.transport->Close();
    return static_cast<int>(m_devices.size());
}

void CConnectDlgBase::ShowSearchResult(const std::string& mac) {
    const int selected = SelectModule(m_devices, mac);
    const bool found = selected >= 0;
    // A negative index means there is no module, so it is tested before it is used on the combo or
    // on m_devices.
    if (found && m_device) m_device->SetSelection(selected);
    ShowCaption(found ? Wx(ModuleCaption(m_devices[static_cast<size_t>(selected)]))
                      : BundleText(m_setup.textSearchIp));
    EnableControl(m_device, found);
    EnableControl(m_ipButton, found);
}

void CConnectDlgBase::ShowCaption(const wxString& caption) {
    if (!m_ipButton) return;
    m_ipButton->SetLabel(caption);
    // The tooltip repeats the caption, so a text too long for the button can still be read.
    m_ipButton->SetToolTip(caption);
}

int CConnectDlgBase::SelectedDevice() const {
    // The combo can hold an entry while m_devices is empty, as InitConnected leaves it. There is
    // then no module to point to.
    if (!m_device || m_devices.empty()) return -1;
    return FindModuleByPrefix(m_devices, Std(m_device->GetStringSelection()));
}

void CConnectDlgBase::OnPortSelChange(wxCommandEvent&) {
    if (LinkOnline()) return;
    m_bTcp = PortIsTcp();
    if (!m_bTcp) {
        EnableControl(m_device, false);
        return;
    }
    EnableControl(m_ipButton, true);
    SearchDevices();
    ShowSearchResult(m_deviceFile.savedDevice);
}

void CConnectDlgBase::OnDeviceSelChange(wxCommandEvent&) {
    const int selected = SelectedDevice();
    if (selected >= 0) ShowCaption(Wx(ModuleCaption(m_devices[static_cast<size_t>(selected)])));
}

void CConnectDlgBase::StoreSettings(const std::string& port) {
    PortSettings& settings = *m_setup.settings;
    settings.baudIndex = Selection(m_baud);
    settings.dataBitsIndex = Selection(m_dataBits);
    settings.parityIndex = Selection(m_parity);
    settings.stopBitsIndex = Selection(m_stopBits);
    // The text comes from m_strStation, not from the m_stations control, so that field has to be
    // current before this call.
    settings.stationText = m_strStation;
    settings.portName = port;
}

void CConnectDlgBase::SaveDeviceList() {
    DeviceListFile file;
    file.portName = m_setup.settings->portName;
    // Without a chosen module the saved device becomes empty.
    file.savedDevice = m_device ? Std(m_device->GetStringSelection()) : std::string();
    file.modules = ModulesToSave(m_devices, m_deviceFile);
    std::string problem;
    // The leading colons call the free function, not this method. After a failure the user is
    // told, and the dialog still goes on with the new list in memory.
    if (!::SaveDeviceList(file, m_setup.deviceListFile, &problem)) TellSettingsNotSaved(problem);
    m_deviceFile = std::move(file);
}

void CConnectDlgBase::OnIpSettings(wxCommandEvent&) {
    const int chosen = SelectedDevice();
    if (chosen < 0) return;
    // A copy, because SearchDevices below refills m_devices and a reference into it would dangle.
    const EthernetDevice module = m_devices[static_cast<size_t>(chosen)];
    CSetIpDlg dlg(this, module.ip, module.name, m_setup.textNotAnAddress);
    if (dlg.DoModal() != wxID_OK) return;
    // With the address unchanged nothing is sent to the module, and only the name below is taken
    // over.
    if (dlg.m_strIp != module.ip) {
        wxBusyCursor wait;
        if (m_setup.transport->setIPAddress(dlg.m_strIp.c_str(), module.mac.c_str())) {
            SearchDevices();
            ShowSearchResult(module.mac);
        } else {
            Ui().ShowMessage(LoadString(m_setup.textSetIpFailed), MessageKind::Warning);
        }
        m_setup.transport->Close();
    }
    // A name needs no exchange with the module; it reaches the file at the next link.
    const int selected = SelectedDevice();
    // The module is looked up again because the search may have changed the order or found none.
    // In the latter case there is no entry to take the name.
    if (selected < 0) return;
    m_devices[static_cast<size_t>(selected)].name = dlg.m_strName;
    ShowCaption(Wx(ModuleCaption(m_devices[static_cast<size_t>(selected)])));
}

void CConnectDlgBase::OnOtherGx04(wxCommandEvent&) {
    CAssignIpDlg dlg(this, m_setup.textNotAnAddress);
    if (dlg.DoModal() != wxID_OK) return;
    // The busy cursor stays until the method ends, over the assignment, the pause and the new
    // search.
    wxBusyCursor wait;
    // The module is addressed by the MAC the user typed, so it need not be in the list of the last
    // search.
    if (m_setup.transport->setIPAddress(dlg.m_strIp.c_str(), dlg.m_strMac.c_str())) {
        // The module restarts with its new address before it answers a search again.
        SleepOnLine(std::chrono::milliseconds(m_setup.transport->m_searchSettings.assignSettleMs));
        SearchDevices();
        ShowSearchResult(dlg.m_strMac);
    } else {
        Ui().ShowMessage(LoadString(m_setup.textSetIpFailed), MessageKind::Warning);
    }
    // Reached after success and failure alike. SearchDevices closes the transport itself, but a
    // refused address never gets that far.
    m_setup.transport->Close();
}
