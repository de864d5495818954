// The R640 connection dialog as the user meets it: shown modally from the
// test host over a simulated R640 behind a simulated Ethernet module on
// 127.0.0.1, searched, linked, refused, disconnected; a picture of each state
// lands in <build>/test-screenshots.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <wx/xrc/xmlres.h>

#include <array>
#include <string>
#include <vector>

#include "dialog_host.h"
#include "drivesim/ethernet_modules.h"
#include "r640/link/r640_drive.h"
#include "r640/link/ui/connect_dlg.h"
#include "shared/base/program_folder.h"
#include "shared/base/settings_files.h"
#include "shared/base/ui_services.h"
#include "shared/link/device_list_file.h"
#include "shared/ui/ip_dlgs.h"
#include "shared/ui/kept_dialog.h"
#include "shared/ui/wx_text.h"
#include "support/gui/user_input.h"
#include "support/loopback.h"
#include "support/reply_timeouts.h"
#include "support/test_folder.h"

namespace {

// Takes the connection dialog through search, link, refusal and disconnect, with a simulated drive
// reached through a simulated Ethernet module or a pseudo terminal. SetUp closes the transport and
// clears its address, so a TCP/IP link depends on the dialog's own search finding a module that
// leads to the drive. Tests add modules before they open the dialog, act on it inside RunModal,
// and afterwards judge the session's fields, the callback counters, the messages and the device
// list file.
constexpr std::array<uint8_t, 6> kMac{0x00, 0x20, 0x4A, 0x14, 0x01, 0x18};

class R640ConnectDialog : public testing::Test {
protected:
    void SetUp() override {
        InstallUiServices(&ui);
        // Both folders point into the test's temporary folder, so the device list is read and
        // written there and not in the user's own settings.
        SetProgramFolder(folder.Path() + "/");
        SetUserSettingsFolder(folder.Path() + "/user/");
        drive.sim.SetRegister(0x252F, 0x0100);
        drive.transport.Close();
        drive.transport.SetPacedPause(std::chrono::milliseconds(0));
        drive.transport.SetReplyTimeout(kReplyPatienceMs);
        // Read before the address is cleared on the next line, and turned into host byte order for
        // modules.Add. With the address gone, the drive can be reached only by what the search
        // finds.
        drivePort = ntohs(drive.transport.m_remoteAddress.sin_port);
        drive.transport.m_remoteAddress = {};
        SearchOn(modules);
        settings.portName = "TCPIP";
        settings.stationText = "1";
    }
    void TearDown() override {
        InstallUiServices(nullptr);
        // The folder setting and the UI services are global, so both are put back for the tests
        // that follow.
        SetUserSettingsFolder("");
    }

    // Points the search and the address assignment at a simulated set of modules on the loopback
    // address. Local port 0 lets the system pick a free one, so runs side by side do not collide.
    // A test can call this again to make the dialog search somewhere else.
    void SearchOn(const drivesim::EthernetModules& where) {
        drive.transport.m_searchSettings.target = Loopback(where.Port());
        drive.transport.m_searchSettings.localPort = 0;
        drive.transport.m_searchSettings.replyGapMs = 300;
        drive.transport.m_searchSettings.assignSettleMs = 0;
        drive.transport.m_searchSettings.assignTarget = Loopback(where.Port());
    }
    // The context holds pointers to the fixture's members, and its callbacks do no more than
    // count. A dialog built with it must therefore not outlive the fixture.
    ConnectContext Context() {
        ConnectContext context;
        context.transport = &drive.transport;
        context.session = &drive.session;
        context.settings = &settings;
        context.serialPorts = {"/dev/ttyS0"};
        context.stopAutoRefresh = [this] { ++stops; };
        context.linked = [this] { ++links; };
        context.unlinked = [this] { ++unlinks; };
        return context;
    }
    // A drive on a pseudo terminal, closed until the dialog opens it, linked
    // in the dialog by typing its path and pressing OK; the dialog's result.
    int LinkOverTypedPath(R640Drive& serial) {
        serial.sim.SetRegister(0x252F, 0x0100);
        // The path is kept before the port is closed, as it is what the test types into the
        // dialog.
        const std::string path = serial.transport.PortName();
        serial.transport.Close();
        serial.transport.SetPacedPause(std::chrono::milliseconds(0));
        ConnectContext context = Context();
        // Only the transport and session are swapped for the serial drive's; the settings and
        // counters remain the fixture's, so tests check those as usual.
        context.transport = &serial.transport;
        context.session = &serial.session;
        CConnectDlg dialog(nullptr, context);
        return RunModal(dialog, [&] {
            dialog.m_port->SetValue(Wx(path));
            EXPECT_TRUE(Press(dialog, wxID_OK));
        });
    }
    // Also false when the dialog has no control with this id.
    bool Enabled(wxDialog& dialog, int id) {
        return dialog.FindWindow(id) && dialog.FindWindow(id)->IsEnabled();
    }

    HeadlessUiServices ui;
    TestFolder folder;
    R640Drive drive;
    drivesim::EthernetModules modules;
    // In host byte order; the modules are given it so that a link to one ends at the simulated
    // drive.
    uint16_t drivePort = 0;
    PortSettings settings;
    // How often the dialog called each callback of the context.
    int stops = 0, links = 0, unlinks = 0;
};

TEST_F(R640ConnectDialog, LinksThroughTheSearchedModuleAndKeepsIt) {
    modules.Add(kMac, drivePort);
    CConnectDlg dialog(nullptr, Context());
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           ASSERT_EQ(dialog.m_device->GetCount(), 1u);
                           // The address bytes of kMac in lower-case hex, two digits each and
                           // joined by dashes: 0x4A becomes "4a".
                           EXPECT_EQ(Std(dialog.m_device->GetStringSelection()), "00-20-4a-14-01-18");
                           EXPECT_EQ(Std(dialog.m_ipButton->GetLabel()), "127.0.0.1");
                           EXPECT_FALSE(Enabled(dialog, XRCID(CConnectDlg::kDisconnectButton)));
                           // Changed by the user in the dialog; it has to reach settings.baudIndex
                           // once the link is made.
                           dialog.m_baud->SetSelection(3);
                           Screenshot(dialog, "r640_connect_tcpip");
                           EXPECT_TRUE(Press(dialog, wxID_OK));
                       }),
              wxID_OK);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Link successful!"});
    EXPECT_EQ(drive.fields.m_bLinked, 1);
    EXPECT_EQ(drive.fields.m_bTcpIp, 1);
    EXPECT_EQ(links, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(settings.baudIndex, 3);
    DeviceListFile saved;
    // A link made is also what writes the device list: the port and the module's address.
    ASSERT_TRUE(LoadDeviceList(saved, "wx4comfile.ini"));
    EXPECT_EQ(saved.portName, "TCPIP");
    EXPECT_EQ(saved.savedDevice, "00-20-4a-14-01-18");
}

// The port of the settings: its entry when listed, else the path as typed.
TEST_F(R640ConnectDialog, OpensOnThePortOfTheSettings) {
    // The first path is among the ports Context() offers, the second is not and has to appear as
    // typed text.
    for (const char* saved : {"/dev/ttyS0", "/dev/ttyUSB77"}) {
        settings.portName = saved;
        CConnectDlg dialog(nullptr, Context());
        std::string shown;
        RunModal(dialog, [&] {
            shown = Std(dialog.m_port->GetValue());
            EXPECT_TRUE(Press(dialog, wxID_CANCEL));
        });
        EXPECT_EQ(shown, saved);
    }
}

TEST_F(R640ConnectDialog, LinksOverASerialPortTypedByItsPath) {
    R640Drive serial({.pty = true});
    const std::string path = serial.transport.PortName();
    EXPECT_EQ(LinkOverTypedPath(serial), wxID_OK);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Link successful!"});
    EXPECT_EQ(serial.fields.m_bLinked, 1);
    EXPECT_EQ(serial.fields.m_bTcpIp, 0);
    EXPECT_EQ(settings.portName, path);
    DeviceListFile saved;
    ASSERT_TRUE(LoadDeviceList(saved, "wx4comfile.ini"));
    EXPECT_EQ(saved.portName, path);
    // A serial link involves no module, so none is saved.
    EXPECT_EQ(saved.savedDevice, "");
}

// A file where the settings folder would be made: the link is made all the
// same, and the user hears that the device list could not be saved, and why.
TEST_F(R640ConnectDialog, ADeviceListTheFolderRefusesIsTold) {
    R640Drive serial({.pty = true});
    const std::string path = serial.transport.PortName();
    // SetUp named "user" as the settings folder. A plain file of that name makes creating the
    // folder fail, with "Not a directory" as the system's reason.
    folder.Write("user", "");
    EXPECT_EQ(LinkOverTypedPath(serial), wxID_OK);
    // The order counts: the link is reported first, then the failed save, which must not undo the
    // link.
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Link successful!",
                                        SettingsNotSavedMessage(folder.File("user") + ": Not a directory")}));
    EXPECT_EQ(serial.fields.m_bLinked, 1);
    EXPECT_EQ(settings.portName, path) << "the settings hold for this run";
}

// A name given in the IP settings shows on the IP button and reaches the
// device list file with the link; an address is sent only when it changed.
TEST_F(R640ConnectDialog, ModuleNamedInItsSettingsKeepsTheName) {
    modules.Add(kMac, drivePort);
    CConnectDlg dialog(nullptr, Context());
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           // Armed before the IP button is pressed, because that press returns
                           // only after the settings dialog has closed.
                           ActOnNextDialog ipSettings([&](wxDialog& d) {
                               auto& ip = dynamic_cast<CSetIpDlg&>(d);
                               EXPECT_EQ(Std(ip.m_ip->GetValue()), "127.0.0.1");
                               ip.m_name->SetValue("Pump 2");
                               Screenshot(d, "r640_connect_ip_settings");
                               EXPECT_TRUE(Press(d, wxID_OK));
                           });
                           EXPECT_TRUE(Press(dialog, XRCID(CConnectDlg::kIpButton)));
                           EXPECT_TRUE(ipSettings.Done());
                           EXPECT_EQ(Std(dialog.m_ipButton->GetLabel()), "127.0.0.1(Pump 2)");
                           EXPECT_TRUE(Press(dialog, wxID_OK));
                       }),
              wxID_OK);
    EXPECT_TRUE(modules.Assignments().empty());
    DeviceListFile saved;
    ASSERT_TRUE(LoadDeviceList(saved, "wx4comfile.ini"));
    ASSERT_EQ(saved.modules.size(), 1u);
    EXPECT_EQ(saved.modules[0].second, "Pump 2");
}

TEST_F(R640ConnectDialog, RefusalsKeepTheDialogOpenWithNoLink) {
    modules.Add(kMac, drivePort);
    CConnectDlg dialog(nullptr, Context());
    struct Case {
        std::string port;
        std::string stations;
        std::string messageStart;
    };
    // The cases run one after another in the same open dialog, so each also shows that the refusal
    // before it left the dialog usable. The last case differs from the others: station 1 answers
    // and station 3 does not, so the port has been opened by then and must be closed again.
    const std::vector<Case> cases = {
        {"TCPIP", "", "The station num is not empty!"},
        {"TCPIP", "1,40", "The station num can't be more than 32!"},
        {"COM1", "1", "Can't Open the Port!\nType a device path"},
        {"/dev/no-such-port", "1", "Can't Open the Port!"},
        {"TCPIP", "1,3", "TimeOut!"},  // station 3 does not answer
    };
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           for (const Case& c : cases) {
                               SCOPED_TRACE(c.port + " " + c.stations);
                               // Emptied for each case, so that the message checked below comes
                               // from this press and not from an earlier one.
                               ui.messages.clear();
                               dialog.m_port->SetValue(Wx(c.port));
                               dialog.m_stations->SetValue(Wx(c.stations));
                               EXPECT_TRUE(Press(dialog, wxID_OK));
                               EXPECT_TRUE(dialog.IsShown());
                               ASSERT_FALSE(ui.messages.empty());
                               // Searching from position 0 backwards can match only at the start,
                               // so this is a prefix test; what follows the prefix may vary.
                               EXPECT_EQ(ui.messages.back().rfind(c.messageStart, 0), 0u)
                                   << ui.messages.back();
                               EXPECT_FALSE(drive.transport.IsOpen());
                               EXPECT_EQ(drive.fields.m_bLinked, 0);
                           }
                           Screenshot(dialog, "r640_connect_refused");
                           EXPECT_TRUE(Press(dialog, wxID_CANCEL));
                       }),
              wxID_CANCEL);
    EXPECT_EQ(links, 0);
    DeviceListFile saved;
    // The file is looked for after five refusals and a Cancel, none of which may write it.
    EXPECT_FALSE(LoadDeviceList(saved, "wx4comfile.ini")) << "nothing saved without a link";
}

TEST_F(R640ConnectDialog, WithoutModulesTcpIpOpensNothing) {
    CConnectDlg dialog(nullptr, Context());
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           // No module was added, so the search comes back empty: the button keeps
                           // its search label, and the device list and the button are disabled. OK
                           // is still allowed and gives its refusal as a message.
                           EXPECT_EQ(Std(dialog.m_ipButton->GetLabel()), "Search IP");
                           EXPECT_FALSE(dialog.m_device->IsEnabled());
                           EXPECT_FALSE(dialog.m_ipButton->IsEnabled());
                           EXPECT_TRUE(Press(dialog, wxID_OK));
                           EXPECT_TRUE(dialog.IsShown());
                           EXPECT_TRUE(Press(dialog, wxID_CANCEL));
                       }),
              wxID_CANCEL);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"no gx04!"});
    EXPECT_FALSE(drive.transport.IsOpen());
}

// What a dialog shows a user: each control's state, text and choices, and
// where the focus is.
std::string Shown(CConnectDlg& dialog) {
    std::string shown;
    const auto state = [](const wxWindow* control) { return control->IsEnabled() ? " on" : " off"; };
    shown += "port" + std::string(state(dialog.m_port)) + " '" + Std(dialog.m_port->GetValue()) + "' of";
    for (unsigned i = 0; i < dialog.m_port->GetCount(); ++i) shown += " " + Std(dialog.m_port->GetString(i));
    shown += "\ndevice" + std::string(state(dialog.m_device)) + " '" +
             Std(dialog.m_device->GetStringSelection()) + "' of " + std::to_string(dialog.m_device->GetCount());
    shown += "\nip" + std::string(state(dialog.m_ipButton)) + " '" + Std(dialog.m_ipButton->GetLabel()) + "'";
    shown += "\nother" + std::string(state(dialog.m_otherButton));
    shown += "\nok" + std::string(state(dialog.FindWindow(wxID_OK))) + " disconnect" + state(dialog.m_disconnect);
    // The four selections are written as digits in a row: baud rate 3 with the first choice of the
    // other three gives "3000".
    shown += "\nradios " + std::to_string(dialog.m_baud->GetSelection()) +
             std::to_string(dialog.m_dataBits->GetSelection()) + std::to_string(dialog.m_parity->GetSelection()) +
             std::to_string(dialog.m_stopBits->GetSelection());
    shown += "\nstations '" + Std(dialog.m_stations->GetValue()) + "'";
    // FindFocus gives null while no window of the program has the focus, which reads as "none".
    const wxWindow* focus = wxWindow::FindFocus();
    shown += "\nfocus " + (focus ? Std(focus->GetName()) + "#" + std::to_string(focus->GetId()) : "none");
    return shown;
}

// What a dialog shows once the keyboard focus is in it as the program has it:
// the toolkit takes the focus the window manager gave from the X server's
// events, which a busy machine can leave untaken for a while after the
// dialog came on screen (the focus then reads "none").
std::string ShownWithTheFocus(CConnectDlg& dialog) {
    // Runs out as a failed expectation and not an abort, so the text is still returned and the
    // comparison shows what differed.
    EXPECT_TRUE(user_input::WaitFor(
        [&] {
            wxWindow* focus = wxWindow::FindFocus();
            // A focus still in another window does not count, as the dialog under test may not
            // have received its own yet.
            return focus && wxGetTopLevelParent(focus) == &dialog;
        },
        "the focus in the dialog"));
    return Shown(dialog);
}

// The dialog is built once and shown again at each Connect; each opening
// shows what a dialog built for it would, whatever the last one left (the
// link's state, a module searched, controls the user changed): the same
// kept dialog opened in turn in each situation, beside a new one.
TEST_F(R640ConnectDialog, ShownAgainItShowsWhatANewDialogShows) {
    modules.Add(kMac, drivePort);
    // A set of modules left empty on purpose, for the situation in which a search finds nothing.
    drivesim::EthernetModules none;
    // Written before the first opening, so the dialogs have a remembered module to select.
    ASSERT_TRUE(SaveDeviceList({"TCPIP", "00-20-4a-14-01-18", {}}, "wx4comfile.ini"));
    // One state of the program in which the dialog is opened: enter changes the fixture into it,
    // and ports are the serial ports found at that moment.
    struct Situation {
        const char* name;
        std::function<void()> enter;
        std::vector<std::string> ports;
    };
    // The situations build on each other, so their order matters. Each enter changes just what
    // differs from the state before: the baud index 2, parity index 1 and stations "1,2" set in
    // the third still hold in the fourth and fifth.
    const Situation situations[] = {
        {"searched module", [] {}, {"/dev/ttyS0"}},
        {"linked over TCP/IP",
         [&] {
             // The link is made on the transport directly, without Connect, so the two session
             // fields have to be set by hand as a link would leave them.
             drive.transport.m_remoteAddress = Loopback(drivePort);
             ASSERT_TRUE(drive.transport.InitComm("TCPIP", 9600, 8, 0, 1, 2048, 2048));
             drive.fields.m_bLinked = 1;
             drive.fields.m_bTcpIp = 1;
         },
         {"/dev/ttyS0"}},
        {"unlinked, a serial port of the settings",
         [&] {
             drive.transport.Close();
             drive.fields.m_bLinked = 0;
             drive.fields.m_bTcpIp = 0;
             settings.portName = "/dev/ttyUSB0";
             settings.baudIndex = 2;
             settings.parityIndex = 1;
             settings.stationText = "1,2";
         },
         {"/dev/ttyS0", "/dev/ttyUSB0"}},
        {"TCP/IP with no module answering",
         [&] {
             settings.portName = "TCPIP";
             SearchOn(none);
         },
         {}},
        {"a typed device path", [&] { settings.portName = "/dev/ttyUSB77"; }, {"/dev/ttyS0"}},
    };
    KeptDialog<CConnectDlg> kept;
    CConnectDlg* first = nullptr;
    for (const Situation& situation : situations) {
        SCOPED_TRACE(situation.name);
        situation.enter();
        ConnectContext context = Context();
        context.serialPorts = situation.ports;
        // The dialog is built at the first call and handed back at the later ones, which the
        // address check below confirms. Later contexts therefore do not reach it, and the ports of
        // each situation have to be passed in through OfferSerialPorts.
        CConnectDlg& again = kept.Get([&] { return new CConnectDlg(nullptr, context); });
        if (!first) first = &again;
        EXPECT_EQ(&again, first);
        again.OfferSerialPorts(situation.ports);
        std::string shownAgain;
        RunModal(again, [&] {
            // Taken before the changes below, which are there to be forgotten: the next opening
            // must not show stations "7" or the first baud rate.
            shownAgain = ShownWithTheFocus(again);
            // What the user leaves in it goes with this opening.
            again.m_stations->SetValue("7");
            again.m_baud->SetSelection(0);
            // Cancel keeps the changes out of the settings, so the new dialog below starts from
            // the same state as the kept one did.
            EXPECT_TRUE(Press(again, wxID_CANCEL));
        });
        // Built after the kept dialog has closed, from the same context, so any difference in the
        // text comes from something the kept dialog held on to.
        CConnectDlg built(nullptr, context);
        std::string shownNew;
        RunModal(built, [&] {
            shownNew = ShownWithTheFocus(built);
            EXPECT_TRUE(Press(built, wxID_CANCEL));
        });
        EXPECT_EQ(shownAgain, shownNew);
    }
}

TEST_F(R640ConnectDialog, OpenedOnlineOffersOnlyDisconnect) {
    modules.Add(kMac, drivePort);
    // The link exists before the dialog opens, as after an earlier Connect. Auto-refresh is marked
    // as running too, so that the disconnect has something to stop.
    drive.transport.m_remoteAddress = Loopback(drivePort);
    ASSERT_TRUE(drive.transport.InitComm("TCPIP", 9600, 8, 0, 1, 2048, 2048));
    drive.fields.m_bLinked = 1;
    drive.fields.m_bTcpIp = 1;
    drive.fields.m_bAutoRefresh = 1;
    // Gives the dialog the module to name while it is linked.
    ASSERT_TRUE(SaveDeviceList({"TCPIP", "00-20-4a-14-01-18", {}}, "wx4comfile.ini"));
    CConnectDlg dialog(nullptr, Context());
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           EXPECT_FALSE(Enabled(dialog, wxID_OK));
                           EXPECT_TRUE(Enabled(dialog, XRCID(CConnectDlg::kDisconnectButton)));
                           // The controls are of different classes, and the braced list needs one
                           // type, hence the casts to their common base.
                           for (wxWindow* control : {static_cast<wxWindow*>(dialog.m_port),
                                                     static_cast<wxWindow*>(dialog.m_device),
                                                     static_cast<wxWindow*>(dialog.m_ipButton),
                                                     static_cast<wxWindow*>(dialog.m_otherButton)})
                               EXPECT_FALSE(control->IsEnabled());
                           EXPECT_EQ(Std(dialog.m_ipButton->GetLabel()), "127.0.0.1");
                           EXPECT_EQ(Std(dialog.m_device->GetStringSelection()), "00-20-4a-14-01-18");
                           Screenshot(dialog, "r640_connect_online");
                           EXPECT_TRUE(Press(dialog, XRCID(CConnectDlg::kDisconnectButton)));
                           // Disconnect leaves the dialog open and turns the controls round: OK,
                           // the port and the IP button come back, and Disconnect itself goes off,
                           // so a new link can be made at once.
                           EXPECT_TRUE(dialog.IsShown());
                           EXPECT_TRUE(Enabled(dialog, wxID_OK));
                           EXPECT_FALSE(Enabled(dialog, XRCID(CConnectDlg::kDisconnectButton)));
                           EXPECT_TRUE(dialog.m_port->IsEnabled());
                           EXPECT_TRUE(dialog.m_ipButton->IsEnabled());
                           Screenshot(dialog, "r640_connect_disconnected");
                           EXPECT_TRUE(Press(dialog, wxID_CANCEL));
                       }),
              wxID_CANCEL);
    EXPECT_FALSE(drive.transport.IsOpen());
    EXPECT_EQ(drive.fields.m_bLinked, 0);
    // One stop and one unlink in all: both belong to the disconnect, and closing with Cancel adds
    // nothing.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(unlinks, 1);
}

}  // namespace
