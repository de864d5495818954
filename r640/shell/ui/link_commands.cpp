// The drive commands of the frame: Connect, Read, Write, auto-refresh, the
// password commands and Compare. Each holds the link from its first question
// to its last message: no watchdog tick and no auto-refresh pass runs inside.
#include <wx/listbase.h>

#include <cstdio>

#include "portwire/port_list.h"
#include "r640/link/password_rules.h"
#include "r640/link/ui/connect_dlg.h"
#include "r640/link/ui/link_bundle.h"
#include "r640/link/ui/station_dlgs.h"
#include "r640/shell/shell_strings.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/r640_view.h"
#include "r640/shell/ui/shell_commands.h"
#include "shared/base/ui_services.h"
#include "shared/ui/password_dlgs.h"
#include "shared/ui/station_select_dlg.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

using LinkHold = CMainFrame::LinkHold;

// A password the dialogs accepted: up to five decimal digits, empty for 0.
int PasswordValue(const std::string& text) {
    // Each digit shifts the value one decimal place: "042" gives 0, 4, 42, so leading zeros do not
    // count. The text must hold digits only, since no character is checked here.
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

std::string VersionText(int word) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(FirmwareVersionOf(word)));
    return text;
}

}  // namespace

// Both password commands share one update handler, as they need a link but no project. Connect has
// no update handler here, so this class never greys it.
LinkCommands::LinkCommands(CMainFrame& frame) : CommandController(frame), m_frame(frame) {
    OnCommand(cmd::Connect, &LinkCommands::OnConnect);
    OnCommand(cmd::Read, &LinkCommands::OnRead);
    OnCommand(cmd::Write, &LinkCommands::OnWrite);
    OnCommand(cmd::AutoRefresh, &LinkCommands::OnAutoRefresh);
    OnCommand(cmd::ParamPassword, &LinkCommands::OnParamPassword);
    OnCommand(cmd::ParamPasswordClear, &LinkCommands::OnParamPasswordClear);
    OnCommand(cmd::Compare, &LinkCommands::OnCompare);
    OnUpdate(cmd::Read, &LinkCommands::OnUpdateRead);
    OnUpdate(cmd::Write, &LinkCommands::OnUpdateWrite);
    OnUpdate(cmd::AutoRefresh, &LinkCommands::OnUpdateAutoRefresh);
    OnUpdate(cmd::ParamPassword, &LinkCommands::OnUpdateLinked);
    OnUpdate(cmd::ParamPasswordClear, &LinkCommands::OnUpdateLinked);
    OnUpdate(cmd::Compare, &LinkCommands::OnUpdateCompare);
}

// Returns the chosen station, or -1 when the dialog is cancelled; callers take a negative value as
// the end of their command.
int LinkCommands::AskStation() {
    CStationSelectDlg dialog(&m_frame, m_frame.Fields().m_stations, kStrStationNotChosen);
    if (dialog.DoModal() != wxID_OK) return -1;
    return dialog.m_nStation;
}

// ---- Connect ----

void LinkCommands::ShowLinked() {
    // Runs as the connect dialog's `linked` callback. It fills the four status panes from the
    // link's fields, repaints the list rows and starts the watchdog.
    LinkFields& fields = m_frame.Fields();
    // Pane 1 has room for one version, that of the first station; without any versions it keeps
    // its text.
    if (!fields.m_stationVersions.empty())
        m_frame.UpdateStatusPanes(1, VersionText(fields.m_stationVersions[0]));
    m_frame.UpdateStatusPanes(2, StationsText(fields.m_stations));
    m_frame.UpdateStatusPanes(3, fields.m_strDriveModelName);
    m_frame.UpdateStatusPanes(4, LoadString(kStrOnline));
    m_frame.RefreshListRows();
    m_frame.StartWatchdog();
    // The slot may be empty, and calling an empty std::function throws.
    if (m_frame.Services().savePortSettings) m_frame.Services().savePortSettings();
}

void LinkCommands::OnConnect(wxCommandEvent&) {
    // A second Connect while the dialog is open does nothing.
    if (m_connectDlg.IsOpen()) return;
    CConnectDlg& dialog = m_connectDlg.Get([this] {
        ConnectContext context;
        context.transport = m_frame.Services().transport;
        context.session = &m_frame.Link().session;
        context.settings = m_frame.Services().linkSettings;
        context.stopAutoRefresh = [this] { m_frame.StopPolling(); };
        context.linked = [this] { ShowLinked(); };
        context.unlinked = [this] { m_frame.ShowUnlinked(); };
        return new CConnectDlg(&m_frame, std::move(context));
    });
    // The ports are listed on every Connect, outside the function that makes the dialog, so the
    // choice is current even when the dialog was made earlier.
    std::vector<std::string> ports;
    for (const auto& port : ListSerialPorts()) ports.push_back(port.path);
    dialog.OfferSerialPorts(std::move(ports));
    // The hold lasts until the handler returns, so it spans the whole run of the dialog.
    LinkHold hold(m_frame);
    dialog.DoModal();
}

// ---- Read ----

void LinkCommands::OnRead(wxCommandEvent&) {
    CR640Doc* document = m_frame.Document();
    if (!document) return;
    LinkFields& fields = m_frame.Fields();
    LinkHold hold(m_frame);
    CReadStationDlg dialog(&m_frame, fields.m_stations);
    if (dialog.DoModal() != wxID_OK) return;
    // From here to the end of the read the flag greys the auto-refresh command through
    // OnUpdateAutoRefresh. Each way out below has to clear it, or that command would stay grey.
    fields.m_bReading = 1;
    fields.m_nStation = dialog.m_nStation;
    // Reading replaces the project's values, so unsaved changes are asked about first. Cancel
    // gives up the read; No drops the modified mark, as those changes are to be lost; any other
    // answer goes on to the read.
    if (document->IsModified()) {
        const int answer = m_frame.AskSaveChanges();
        if (answer == wxCANCEL) {
            fields.m_bReading = 0;
            return;
        }
        if (answer == wxNO) document->SetModifiedFlag(false);
    }
    const bool read = ReadProject(m_frame.Link(), *document, fields.m_nStation);
    // Cleared before the result is tested, so that a failed read releases the flag too.
    fields.m_bReading = 0;
    if (!read) return;
    // The model's table may have other entries: the list is built again.
    if (CR640View* view = m_frame.View()) view->FillList(m_frame.ShownGroup());
    m_frame.UpdateStatusPanes(3, fields.m_strDriveModelName);
    char version[32];
    std::snprintf(version, sizeof version, "%.3f", static_cast<double>(document->m_fFirmwareVersion));
    m_frame.UpdateStatusPanes(1, version);
    Ui().ShowMessage(LoadString(kStrReadDone), MessageKind::Information);
}

// ---- Write ----

void LinkCommands::OnWrite(wxCommandEvent&) {
    CR640Doc* document = m_frame.Document();
    if (!document) return;
    // Taken before the station is asked for, so the station list is not changed by a watchdog tick
    // between the question and the write.
    LinkHold hold(m_frame);
    const int station = AskStation();
    if (station < 0) return;
    WriteProjectTold(m_frame.Link(), *document, station);
    // The rows are repainted whatever the write's outcome, as its result is not looked at here.
    if (CR640View* view = m_frame.View()) view->List()->Refresh();
}

// ---- Auto-refresh ----

void LinkCommands::OnAutoRefresh(wxCommandEvent&) {
    // The command is a switch: while polling runs, it stops it and asks for no station.
    if (m_frame.IsPolling()) {
        m_frame.StopPolling();
        return;
    }
    int station = -1;
    {
        // The hold covers the question alone. The braces end it before StartPolling, since no
        // refresh pass runs while the link is held.
        LinkHold hold(m_frame);
        station = AskStation();
    }
    if (station < 0) return;
    m_frame.StartPolling(station);
}

// ---- Passwords ----

void LinkCommands::RunPasswordCommand(const std::function<void(ShellLink&, int station, bool locked)>& body) {
    // The common start of the password commands: hold the link, ask for a station, read whether it
    // is locked. The body runs only when that read succeeds, and still inside the hold, so its
    // dialogs and exchanges are covered as well.
    LinkHold hold(m_frame);
    const int station = AskStation();
    if (station < 0) return;
    bool locked = false;
    if (m_frame.Link().Registers().ReadLockState(station, locked)) body(m_frame.Link(), station, locked);
}

void LinkCommands::OnParamPassword(wxCommandEvent&) {
    RunPasswordCommand([this](ShellLink& link, int station, bool locked) {
        // A locked station already has a password, so the old one is asked for along with the new
        // one. An unlocked station goes to the dialog that sets a first password.
        if (locked) {
            CPasswordChangeDlg dialog(&m_frame, R640PasswordRules());
            if (dialog.DoModal() == wxID_OK)
                ChangePassword(link, station, PasswordValue(dialog.m_strOld),
                               PasswordValue(dialog.m_strConfirm));
            return;
        }
        CPasswordSetDlg dialog(&m_frame, R640PasswordRules());
        if (dialog.DoModal() == wxID_OK) SetPassword(link, station, PasswordValue(dialog.m_strPassword));
    });
}

void LinkCommands::OnParamPasswordClear(wxCommandEvent&) {
    RunPasswordCommand([this](ShellLink& link, int station, bool locked) {
        // Without a lock there is nothing to clear, so the user is told and no password is asked
        // for.
        if (!locked) {
            Ui().ShowMessage(LoadString(kStrNoPassword), MessageKind::Error);
            return;
        }
        CPasswordInputDlg dialog(&m_frame, R640PasswordRules());
        if (dialog.DoModal() == wxID_OK) ClearPassword(link, station, PasswordValue(dialog.m_strPassword));
    });
}

// ---- Compare ----

void LinkCommands::OnCompare(wxCommandEvent&) {
    // These are the conditions that OnUpdateCompare uses to grey the command; testing them again
    // keeps an empty slot from being called.
    if (!m_frame.Hooks().compare || !m_frame.Document()) return;
    LinkHold hold(m_frame);
    // The context is made for this one call, so it carries the project shown now.
    m_frame.Hooks().compare(m_frame.MakeHookContext());
    if (CR640View* view = m_frame.View()) view->List()->Refresh();
}

// ---- Update handlers ----

void LinkCommands::OnUpdateRead(wxUpdateUIEvent& event) {
    event.Enable(m_frame.Fields().m_bLinked != 0 && m_frame.Document() != nullptr);
}

void LinkCommands::OnUpdateWrite(wxUpdateUIEvent& event) {
    event.Enable(m_frame.Fields().m_bLinked != 0 && m_frame.Document() != nullptr);
}

void LinkCommands::OnUpdateAutoRefresh(wxUpdateUIEvent& event) {
    const LinkFields& fields = m_frame.Fields();
    // Reading and writing use the same link and table, so polling cannot be switched while either
    // flag is set.
    event.Enable(fields.m_bLinked && !fields.m_bReading && !fields.m_bWriting && m_frame.Document());
    // The check mark follows the polling itself, so it also goes when something other than this
    // command stops it.
    event.Check(m_frame.IsPolling());
}

void LinkCommands::OnUpdateLinked(wxUpdateUIEvent& event) {
    event.Enable(m_frame.Fields().m_bLinked != 0);
}

void LinkCommands::OnUpdateCompare(wxUpdateUIEvent& event) {
    // No link is asked for here, since a project can also be compared with itself.
    event.Enable(m_frame.Hooks().compare && m_frame.Document() != nullptr);
}

}  // namespace r640
