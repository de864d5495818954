/*
 * Runs the connection dialog: fills the controls from the link settings and, on Link, turns them
 * back into settings and opens the port with them. Link goes through the station check, the
 * mapping of the controls and the port name check before the port is opened, and a failure at any
 * step leaves the dialog on screen. On success the port stays open when the dialog ends, and
 * m_bPortOpened records that. Close and the window's close box share one path, which takes over
 * the station alone.
 */
#include "launcher/ui/connect_dlg.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "launcher/launcher_strings.h"
#include "launcher/model_read.h"
#include "shared/base/handover_file.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"
#include "shared/ui/connect_dlg_base.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace launcher {

namespace {

// A button's resource name is the prefix plus its position, as in "IDC_BAUD3". The counts must
// agree with the value lists behind ChoicesFromSettings and SettingsFromChoices.
struct RadioGroup {
    const char* prefix;
    int count;
};
constexpr RadioGroup kBaud{"IDC_BAUD", 6}, kDataBits{"IDC_DATA", 2}, kParity{"IDC_PARITY", 3},
    kStopBits{"IDC_STOP", 2};

std::vector<wxRadioButton*> FindGroup(wxWindow& dialog, const RadioGroup& group) {
    std::vector<wxRadioButton*> buttons;
    // The resource must hold every button named here, because Select and Selected use the pointers
    // without a null test.
    for (int i = 0; i < group.count; ++i)
        buttons.push_back(dynamic_cast<wxRadioButton*>(
            dialog.FindWindow(wxXmlResource::GetXRCID(wxString::Format("%s%d", group.prefix, i)))));
    return buttons;
}

void Select(const std::vector<wxRadioButton*>& group, int position) {
    if (position >= 0 && static_cast<size_t>(position) < group.size()) group[position]->SetValue(true);
}

int Selected(const std::vector<wxRadioButton*>& group) {
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i]->GetValue()) return static_cast<int>(i);
    // With no button set, -1 travels through Choices to SettingsFromChoices, which stores 0 for
    // the group.
    return -1;
}

}  // namespace

std::vector<const char*> CConnectDlg::ControlNames() {
    return {kPortControl, kStationControl, kMainsControl, "IDC_BAUD0",   "IDC_BAUD5",
            "IDC_DATA0",  "IDC_DATA1",     "IDC_PARITY0", "IDC_PARITY2", "IDC_STOP0",
            "IDC_STOP1",  "wxID_OK",       "wxID_CANCEL"};
}

CConnectDlg::CConnectDlg(wxWindow* parent, CTransportHolder& transport, const LauncherLinkSettings& settings,
                         const std::vector<std::string>& ports)
    : m_settings(settings), m_transport(transport) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    PrepareDialog(this);
    m_port = XRCCTRL(*this, kPortControl, wxComboBox);
    m_station = XRCCTRL(*this, kStationControl, wxTextCtrl);
    m_mains = XRCCTRL(*this, kMainsControl, wxChoice);
    m_baud = FindGroup(*this, kBaud);
    m_dataBits = FindGroup(*this, kDataBits);
    m_parity = FindGroup(*this, kParity);
    m_stopBits = FindGroup(*this, kStopBits);
    for (const std::string& port : ports) m_port->Append(Wx(port));
    ShowSavedPort(*m_port, settings.portName);
    m_station->SetValue(wxString::Format("%d", settings.station));
    // A setting outside its list shows the default position: baud 0 selects position 2, which is
    // 4800.
    SetChoices(ChoicesFromSettings(settings));
    m_mains->SetSelection(settings.mainsIndex == 1 ? 1 : 0);
    // These handlers do not skip the event, so wxDialog's own handling of OK and Cancel does not
    // run and the dialog ends only through EndModal.
    Bind(wxEVT_BUTTON, &CConnectDlg::OnLink, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CConnectDlg::OnClose, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &CConnectDlg::OnCloseBox, this);
    Fit();
    EnterPressesDefaultButton(this);
    CentreDialog(this);
}

void CConnectDlg::SetChoices(const RadioChoices& choices) {
    Select(m_baud, choices.baud);
    Select(m_dataBits, choices.dataBits);
    Select(m_parity, choices.parity);
    Select(m_stopBits, choices.stopBits);
}

RadioChoices CConnectDlg::Choices() const {
    // The order must follow the fields of RadioChoices, since the values are assigned by place.
    return {Selected(m_baud), Selected(m_dataBits), Selected(m_parity), Selected(m_stopBits)};
}

// The station check of Link: the first failure is told and the dialog stays.
bool CConnectDlg::CheckStation() {
    const int message = CheckStationText(Std(m_station->GetValue()));
    if (message == 0) return true;
    Ui().ShowMessage(LoadString(message), MessageKind::Plain);
    // With the text focused and selected, the next typing replaces the refused station.
    m_station->SetFocus();
    m_station->SelectAll();
    return false;
}

void CConnectDlg::MapLinkSettings() {
    // The first Trim cuts blanks on the right, the second on the left.
    m_settings.portName = Std(m_port->GetValue().Trim().Trim(false));
    SettingsFromChoices(Choices(), m_settings);
    // No selection counts as entry 0.
    m_settings.mainsIndex = m_mains->GetSelection() == 1 ? 1 : 0;
}

void CConnectDlg::OnLink(wxCommandEvent&) {
    // Comes first because std::stoi below throws on text that is empty or has no leading number.
    if (!CheckStation()) return;
    MapLinkSettings();
    m_settings.station = std::stoi(Std(m_station->GetValue()));
    // Only a device path goes to the transport: a typed text is never a command.
    std::string message;
    // "TCPIP" is excluded by name, whatever the general name check says of it.
    if (!IsAcceptablePortName(m_settings.portName) || m_settings.portName == "TCPIP") {
        Ui().ShowMessage(LoadString(kStrPortNotOpened) + "\n" + m_settings.portName, MessageKind::Error);
        return;
    }
    if (!OpenLinkPort(m_transport, m_settings, &message)) {
        Ui().ShowMessage(message, MessageKind::Error);
        return;
    }
    m_bPortOpened = true;
    EndModal(wxID_OK);
}

// Close leaves whatever the station text holds: a valid station is kept, an
// invalid one leaves the program's station as it was.
void CConnectDlg::OnClose(wxCommandEvent&) {
    // The port and the radio groups are not mapped here, so changes to them are dropped. A text of
    // "7" is stored as the station; "40" leaves the earlier one.
    if (CheckStationText(Std(m_station->GetValue())) == 0)
        m_settings.station = std::stoi(Std(m_station->GetValue()));
    EndModal(wxID_CANCEL);
}

void CConnectDlg::OnCloseBox(wxCloseEvent& event) {
    // During a line wait the close may be put off; the dialog then stays open and nothing is
    // stored.
    if (PutOffCloseDuringLineWait(*this, event)) return;
    // A made-up button event lets the close box run the same code as the Close button.
    wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
    OnClose(close);
}

}  // namespace launcher
