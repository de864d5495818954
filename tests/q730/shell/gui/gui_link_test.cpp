// The drive commands as a user meets them: Connect over a pseudo terminal by
// typing its path and over TCP/IP through the module search, Disconnect, Read
// and Write, the password commands and auto-refresh, each against simulated
// drives; the dialogs shown modally from their commands and their buttons
// pressed.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "drivesim/drive_sim.h"
#include "drivesim/ethernet_modules.h"
#include "gui_session.h"
#include "q730/document/q730_doc.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/connect_dlg.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/program_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/settings_files.h"
#include "shared/ui/ip_dlgs.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/password_dlgs.h"
#include "shared/ui/station_select_dlg.h"
#include "shared/ui/wx_text.h"
#include "support/drive_sim_loader.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/event_loops.h"
#include "support/gui/input_while_held.h"
#include "support/gui/pending_paint.h"
#include "support/gui/user_input.h"
#include "support/gui/window_probe.h"
#include "support/loopback.h"
#include "support/reply_timeouts.h"

using namespace q730;
using namespace std::chrono_literals;

namespace {

constexpr int kLinkedModel = 46;

// A file of the program's folder in the user's config folder.
std::string UserFile(const char* name) {
    return std::string(GuiSession::kUserFolder) + name;
}

// The set value the parameter list shows for a code ("07-00").
std::string ListedSetValue(CMainFrame& f, const std::string& code) {
    const ParamListModel* rows = f.GetParamView()->List()->Model();
    for (int row = 0; row < rows->RowCount(); ++row) {
        // The list indents its texts: codes by four blanks, values by two.
        if (rows->CellText(row, kCodeColumn).find("    " + code) == 0)
            return rows->CellText(row, kSetColumn).substr(2);
    }
    return "(not listed)";
}

template <class Dialog>
Dialog& As(wxDialog& dialog) {
    auto* typed = dynamic_cast<Dialog*>(&dialog);
    EXPECT_NE(typed, nullptr) << "another dialog: " << Std(dialog.GetTitle());
    return *typed;
}

// The lines a message box shows: its static texts, in order, as wrapped.
std::string ShownLines(wxDialog& box) {
    std::string lines;
    for (wxWindow* child : box.GetChildren()) {
        auto* line = wxDynamicCast(child, wxStaticText);
        if (!line) continue;
        lines += (lines.empty() ? "" : "\n") + Std(line->GetLabel());
    }
    return lines;
}

// Whether the text as a message dialog paints it breaks its lines only where
// the text has a blank (the blank gone) or after a comma: never inside a
// parameter code. No line is empty.
::testing::AssertionResult BreaksOnlyBetweenWords(const std::string& text, const std::string& shown) {
    size_t t = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\n') {
            if (i == 0 || shown[i - 1] == '\n' || i + 1 == shown.size())
                return ::testing::AssertionFailure() << "an empty line: " << shown;
            if (t < text.size() && text[t] == '\n') {
                ++t;
            } else if (t < text.size() && text[t] == ' ') {
                ++t;
            } else if (shown[i - 1] != ',') {
                return ::testing::AssertionFailure() << "a break inside a word: " << shown;
            }
            continue;
        }
        if (t >= text.size() || text[t] != shown[i])
            return ::testing::AssertionFailure() << "another text: " << shown;
        ++t;
    }
    if (t != text.size()) return ::testing::AssertionFailure() << "a shorter text: " << shown;
    return ::testing::AssertionSuccess();
}

// A picture of the dialog as it shows, for a person to look at; with
// `screen` the whole screen too (the dialog over the main window).
void Shoot(wxDialog& dialog, const std::string& name, bool screen = false) {
    // The dialog has just opened, or another closed over it: let it paint first.
    dialog.Refresh();
    user_input::SettleForPicture(&dialog);
    if (screen) {
        EXPECT_TRUE(GuiSession::SaveScreenshot(ScreenshotPath(name + "-screen"), &dialog));
    }
    wxWindowDC source(&dialog);
    const wxSize size = dialog.GetSize();
    wxBitmap shot(size);
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &source, 0, 0);
    memory.SelectObject(wxNullBitmap);
    EXPECT_TRUE(shot.ConvertToImage().SaveFile(Wx(ScreenshotPath(name)), wxBITMAP_TYPE_PNG));
}

void ChoosePort(CConnectDlg& dlg, const std::string& port) {
    const int index = dlg.m_port->FindString(Wx(port), true);
    if (index == wxNOT_FOUND) {
        dlg.m_port->SetValue(Wx(port));  // typed
        return;
    }
    dlg.m_port->SetSelection(index);
    wxCommandEvent change(wxEVT_COMBOBOX, dlg.m_port->GetId());
    change.SetEventObject(dlg.m_port);
    dlg.m_port->ProcessWindowEvent(change);
}

// The station dialog answered with its preselected station.
ScriptedDialogs::Answer FirstStation() {
    return ActAndPress([](wxDialog& d) { EXPECT_GT(As<CStationSelectDlg>(d).m_station->GetCount(), 0u); },
                       wxID_OK);
}

// The program choice answered with the parameters only.
ScriptedDialogs::Answer ParametersOnly() {
    return ActAndPress(
        [](wxDialog& d) {
            CProgramSelectDlg& dlg = As<CProgramSelectDlg>(d);
            EXPECT_TRUE(dlg.m_program->IsEnabled()) << "the ladder program can go too";
            dlg.m_program->SetValue(false);
            dlg.m_parameters->SetValue(true);
        },
        wxID_OK);
}

class DriveCommands : public ::testing::Test {
protected:
    // The program with a project of the drive's model, and the drive
    // holding the project's factory values.
    void StartWith(drivesim::DriveSim& drive, uint16_t firmwareWord = 144) {
        ProjectFrameState frame;
        frame.modelCode = kLinkedModel;
        CQ730Doc doc(frame);
        const std::string path = s.Work().File("line 4.qpc");
        ASSERT_TRUE(doc.SaveProject(path));
        ASSERT_TRUE(s.Start({path}));
        LoadDriveSim(drive, s.Frame().Document()->Core(), {kLinkedModel, firmwareWord, 0x0400}, 0);
        drive.LockPasswords();
        CTransportHolder& transport = s.App().Transport();
        transport.SetReplyTimeout(kReplyPatienceMs);
        transport.m_searchSettings.target = Loopback(modules.Port());
        transport.m_searchSettings.localPort = 0;
        transport.m_searchSettings.replyGapMs = 300;
        transport.m_searchSettings.assignSettleMs = 0;
        transport.m_searchSettings.assignTarget = Loopback(modules.Port());
    }
    // Connect over a serial port typed into the port list; stations "1".
    void ConnectTo(const std::string& port) {
        s.dialogs.Expect(ActAndPress(
            [port](wxDialog& d) {
                CConnectDlg& dlg = As<CConnectDlg>(d);
                ChoosePort(dlg, port);
                dlg.m_baud->SetSelection(4);
                dlg.m_stations->SetValue("1");
            },
            wxID_OK));
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        s.Command(cmd::Connect);
        ASSERT_EQ(s.dialogs.Pending(), 0u);
        ASSERT_TRUE(s.Frame().Drive().connected);
    }
    bool PumpUntil(const std::function<bool()>& done) { return s.PumpUntil(done); }

    GuiSession s;
    drivesim::EthernetModules modules;
};

// The dialog opens on the port the settings file holds, a typed device path
// that no list offers included, with the settings' rate and stations.
TEST_F(DriveCommands, TheDialogOpensOnThePortLastUsed) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    s.ConfigFolder().Write(UserFile("qcomfile.ini"), "/dev/ttyUSB77\n4\n120\n3\n");
    StartWith(drive);
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            CConnectDlg& dlg = As<CConnectDlg>(d);
            EXPECT_EQ(Std(dlg.m_port->GetValue()), "/dev/ttyUSB77");
            EXPECT_EQ(dlg.m_baud->GetSelection(), 4);
            EXPECT_EQ(Std(dlg.m_stations->GetValue()), "3");
        },
        wxID_CANCEL));
    s.Command(cmd::Connect);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

// Connect builds its dialog once (building it keeps the window thread
// tens of milliseconds) and opens that dialog again each time, showing what
// the settings and the link hold then: the port last linked, and after a
// Disconnect the controls that choose a port enabled again.
TEST_F(DriveCommands, ConnectOpensTheDialogItBuiltTheFirstTime) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    const std::string port = drive.StartPty();
    StartWith(drive);
    std::vector<wxDialog*> opened;
    const auto open = [&](std::function<void(CConnectDlg&)> check, int button) {
        s.dialogs.Expect(ActAndPress(
            [&, check](wxDialog& d) {
                opened.push_back(&d);
                check(As<CConnectDlg>(d));
            },
            button));
        s.Command(cmd::Connect);
        EXPECT_EQ(s.dialogs.Pending(), 0u);
    };
    open([](CConnectDlg& dlg) { dlg.m_stations->SetValue("5"); }, wxID_CANCEL);
    ConnectTo(port);
    open([](CConnectDlg& dlg) { EXPECT_FALSE(dlg.m_port->IsEnabled()); }, XRCID(CConnectDlg::kDisconnectButton));
    ASSERT_FALSE(s.Frame().Drive().connected);
    open(
        [&](CConnectDlg& dlg) {
            EXPECT_TRUE(dlg.m_port->IsEnabled());
            EXPECT_TRUE(dlg.FindWindow(wxID_OK)->IsEnabled());
            EXPECT_EQ(Std(dlg.m_port->GetValue()), port);
            EXPECT_EQ(Std(dlg.m_stations->GetValue()), "1");
        },
        wxID_CANCEL);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1], opened[0]) << "a dialog built again";
    EXPECT_EQ(opened[2], opened[0]) << "a dialog built again";
}

TEST_F(DriveCommands, ConnectOverAPtyByTypingItsPathThenDisconnect) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    const std::string port = drive.StartPty();
    // A module named in an earlier dialog keeps its name, though not searched for now.
    s.ConfigFolder().Write(UserFile("wx4comfile.ini"), "TCPIP\naa-bb\n1\naa-bb\nFan\n");
    StartWith(drive);
    s.dialogs.Expect(ActAndPress(
        [port](wxDialog& d) {
            CConnectDlg& dlg = As<CConnectDlg>(d);
            EXPECT_EQ(Std(dlg.m_port->GetString(dlg.m_port->GetCount() - 1)), "TCPIP");
            EXPECT_FALSE(dlg.m_disconnect->IsEnabled());
            EXPECT_FALSE(dlg.m_device->IsEnabled());
            EXPECT_EQ(Std(dlg.m_ipButton->GetLabel()), "Search IP");
            dlg.m_port->SetValue(Wx(port));
            dlg.m_baud->SetSelection(4);
            dlg.m_stations->SetValue("1");
            Shoot(d, "connect-dialog-serial", true);
        },
        wxID_OK));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::Connect);
    CMainFrame& f = s.Frame();
    ASSERT_TRUE(f.Drive().connected);
    EXPECT_FALSE(f.Drive().tcpLink);
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{"The drives are connected."});
    EXPECT_EQ(StatusPane(s, 1), " Ver:1.44");
    EXPECT_EQ(StatusPane(s, 3), " Connected");
    EXPECT_EQ(StatusPane(s, 4), " Model:M7-Н4100-075H");
    EXPECT_EQ(StatusPane(s, 5), "ID:1");
    EXPECT_FLOAT_EQ(f.Drive().firmware, 1.44f);
    EXPECT_EQ(s.App().m_strDriveModel, "M7-Н4100-075H");
    EXPECT_EQ(s.ConfigFolder().Read(UserFile("qcomfile.ini")), port + "\n4\n120\n1\n");
    EXPECT_EQ(s.ConfigFolder().Read(UserFile("wx4comfile.ini")), port + "\n1\naa-bb\nFan\n");

    // While connected the dialog offers Disconnect only.
    // The drive's PLC was stopped (as its command shows it).
    f.UpdateStatusPanes(2, "Stopped");
    EXPECT_EQ(StatusPane(s, 2), " PLC:Stopped");
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            CConnectDlg& dlg = As<CConnectDlg>(d);
            EXPECT_FALSE(dlg.FindWindow(wxID_OK)->IsEnabled());
            EXPECT_FALSE(dlg.m_port->IsEnabled());
        },
        XRCID(CConnectDlg::kDisconnectButton)));
    s.Command(cmd::Connect);
    EXPECT_FALSE(f.Drive().connected);
    EXPECT_FALSE(s.App().Transport().IsOpen());
    EXPECT_TRUE(f.Drive().ladderReload);
    // The drive's panes as at start: no firmware, no PLC state.
    EXPECT_EQ(StatusPane(s, 1), "Ver:x.x");
    EXPECT_EQ(StatusPane(s, 2), "PLC:");
    EXPECT_EQ(StatusPane(s, 3), " Not connected");
    EXPECT_EQ(StatusPane(s, 5), "ID:");
    s.Pump(10);
    EXPECT_TRUE(GuiSession::SaveScreenshot(
        ScreenshotPath("status-bar-after-disconnect-" + std::to_string(wxGetDisplaySize().x))));
}

// The settings folder gone after the start, a file in its place: the link is
// made all the same, and the user hears which settings could not be saved
// and why, the device list and the port settings each.
TEST_F(DriveCommands, SettingsTheFolderRefusesAreToldAndTheLinkIsMade) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    const std::string port = drive.StartPty();
    StartWith(drive);
    const std::string folder = s.ConfigFolder().File("M7-H4100 Ferrowen");
    std::filesystem::rename(folder, folder + " away");
    s.ConfigFolder().Write("M7-H4100 Ferrowen", "");
    s.dialogs.Expect(ActAndPress(
        [port](wxDialog& d) {
            CConnectDlg& dlg = As<CConnectDlg>(d);
            dlg.m_port->SetValue(Wx(port));
            dlg.m_stations->SetValue("1");
        },
        wxID_OK));
    for (int i = 0; i < 3; ++i) s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::Connect);
    EXPECT_TRUE(s.Frame().Drive().connected);
    // The device list as the dialog closes, the port settings once linked.
    const std::string told = SettingsNotSavedMessage(folder + ": Not a directory");
    EXPECT_EQ(s.dialogs.texts, (std::vector<std::string>{told, "The drives are connected.", told}));
}

TEST_F(DriveCommands, ConnectOverTcpThroughTheSecondOfTwoModules) {
    drivesim::DriveSim first(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    drivesim::DriveSim second(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    modules.Add({0x00, 0x20, 0x4A, 0x14, 0x01, 0x18}, first.StartTcp());
    modules.Add({0x00, 0x20, 0x4A, 0x14, 0x01, 0x19}, second.StartTcp());
    StartWith(first);
    LoadDriveSim(second, s.Frame().Document()->Core(), {kLinkedModel, 151, 0x0400}, 0);
    // The connection dialog; in it an address is assigned by MAC (the first
    // try is no address), then the module is named.
    s.dialogs.Expect(ActAndPress(
        [this](wxDialog& d) {
            CConnectDlg& dlg = As<CConnectDlg>(d);
            dlg.m_stations->SetValue("1");
            ChoosePort(dlg, "TCPIP");
            ASSERT_EQ(dlg.m_device->GetCount(), 2u);
            EXPECT_EQ(Std(dlg.m_device->GetStringSelection()), "00-20-4a-14-01-18");
            EXPECT_EQ(Std(dlg.m_ipButton->GetLabel()), "127.0.0.1");
            ASSERT_TRUE(ClickButton(d, XRCID(CConnectDlg::kOtherButton)));
            ASSERT_EQ(modules.Assignments().size(), 1u);
            EXPECT_EQ(modules.Assignments()[0].ip, "10.0.0.9");
            EXPECT_EQ(Std(dlg.m_device->GetStringSelection()), "00-20-4a-14-01-19") << "chosen ignoring case";
            ASSERT_TRUE(ClickButton(d, XRCID(CConnectDlg::kIpButton)));
            EXPECT_EQ(Std(dlg.m_ipButton->GetLabel()), "127.0.0.1(Pump 2)");
            EXPECT_EQ(modules.Assignments().size(), 1u) << "a new name alone is not sent";
            Shoot(d, "connect-dialog-tcpip");
        },
        wxID_OK));
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            CAssignIpDlg& dlg = As<CAssignIpDlg>(d);
            dlg.m_mac->SetValue("00-20-4A-14-01-19");
            dlg.m_ip->SetValue("10.0.0");
            ClickButton(d, wxID_OK);
            EXPECT_TRUE(d.IsModal()) << "an address that is no address keeps the dialog open";
            dlg.m_ip->SetValue("10.0.0.9");
            Shoot(d, "assign-ip-dialog");
        },
        wxID_OK));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));  // the refused address
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            CSetIpDlg& dlg = As<CSetIpDlg>(d);
            EXPECT_EQ(Std(dlg.m_ip->GetValue()), "127.0.0.1");
            dlg.m_name->SetValue("Pump 2");
            Shoot(d, "set-ip-dialog");
        },
        wxID_OK));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::Connect);
    ASSERT_EQ(s.dialogs.Pending(), 0u);
    CMainFrame& f = s.Frame();
    ASSERT_TRUE(f.Drive().connected);
    EXPECT_TRUE(f.Drive().tcpLink);
    EXPECT_EQ(StatusPane(s, 1), " Ver:1.51") << "the second drive answered";
    EXPECT_EQ(s.ConfigFolder().Read(UserFile("wx4comfile.ini")),
              "TCPIP\n00-20-4a-14-01-19\n2\n00-20-4a-14-01-18\n \n00-20-4a-14-01-19\nPump 2\n");
    EXPECT_EQ(s.ConfigFolder().Read(UserFile("qcomfile.ini")).rfind("TCPIP\n", 0), 0u);
}

TEST_F(DriveCommands, RefusedInputKeepsTheDialogOpen) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    StartWith(drive);
    auto pressOk = [](const char* stations) {
        return [stations](wxDialog& d) {
            As<CConnectDlg>(d).m_stations->SetValue(stations);
            ClickButton(d, wxID_OK);
            EXPECT_TRUE(d.IsModal()) << stations;
        };
    };
    s.dialogs.Expect(ActAndPress(
        [&](wxDialog& d) {
            pressOk("")(d);
            pressOk("40")(d);
            // TCPIP without a module answering the search.
            ChoosePort(As<CConnectDlg>(d), "TCPIP");
            EXPECT_EQ(Std(As<CConnectDlg>(d).m_ipButton->GetLabel()), "Search IP");
            EXPECT_FALSE(As<CConnectDlg>(d).m_ipButton->IsEnabled());
            // An address for a MAC that is no MAC.
            ClickButton(d, XRCID(CConnectDlg::kOtherButton));
            pressOk("1")(d);
            // A path that is no device.
            As<CConnectDlg>(d).m_port->SetValue("/etc/passwd");
            pressOk("1")(d);
        },
        wxID_CANCEL));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            As<CAssignIpDlg>(d).m_mac->SetValue("00-20-4a");
            As<CAssignIpDlg>(d).m_ip->SetValue("10.0.0.9");
        },
        wxID_OK));
    for (int i = 0; i < 3; ++i) s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::Connect);
    ASSERT_EQ(s.dialogs.Pending(), 0u);
    EXPECT_TRUE(modules.Assignments().empty());
    EXPECT_EQ(s.dialogs.texts,
              (std::vector<std::string>{
                  "Type the station numbers of the drives, for example 1,3,5-12.",
                  "A station number must be 32 or less and at most 5 characters long.",
                  "set IP address failed!", "no gx04!",
                  "Failed to open the port!\nType a device path such as /dev/ttyUSB0, or choose TCPIP."}));
    EXPECT_FALSE(s.App().Transport().IsOpen());
    // A port that does not open: its reason, and the dialog closes without a link.
    s.dialogs.texts.clear();
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            As<CConnectDlg>(d).m_port->SetValue("/dev/ferrowen-no-such-port");
            As<CConnectDlg>(d).m_stations->SetValue("1");
        },
        wxID_OK));
    s.dialogs.Expect(AnswerErrorDialog());
    s.Command(cmd::Connect);
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_EQ(s.dialogs.texts[0].rfind("Failed to open the port!\n", 0), 0u);
    EXPECT_GT(s.dialogs.texts[0].size(), std::string("Failed to open the port!\n").size());
    EXPECT_FALSE(s.Frame().Drive().connected);
}

TEST_F(DriveCommands, ADriveSilentDuringConnectLeavesNoLink) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    const std::string port = drive.StartPty();
    StartWith(drive);
    s.App().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
    drive.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    s.dialogs.Expect(ActAndPress(
        [port](wxDialog& d) {
            As<CConnectDlg>(d).m_port->SetValue(Wx(port));
            As<CConnectDlg>(d).m_stations->SetValue("1");
        },
        wxID_OK));
    s.dialogs.Expect(AnswerErrorDialog());
    s.Command(cmd::Connect);
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{"Communication time-out!"});
    EXPECT_FALSE(s.Frame().Drive().connected);
    EXPECT_FALSE(s.App().Transport().IsOpen());
    EXPECT_EQ(StatusPane(s, 3), " Not connected");
}

TEST_F(DriveCommands, ReadThenWrite) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    const std::string port = drive.StartPty();
    StartWith(drive);
    ConnectTo(port);
    CMainFrame& f = s.Frame();
    drive.SetRegister(0x0700, 2);
    s.dialogs.texts.clear();
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            EXPECT_EQ(Std(As<CStationSelectDlg>(d).m_station->GetStringSelection()), "1");
            Shoot(d, "station-select-dialog");
        },
        wxID_OK));
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            CProgramSelectDlg& dlg = As<CProgramSelectDlg>(d);
            EXPECT_FALSE(dlg.m_program->GetValue());
            EXPECT_TRUE(dlg.m_parameters->GetValue());
            Shoot(d, "program-select-dialog");
        },
        wxID_OK));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::ReadFromDrive);
    ASSERT_EQ(s.dialogs.Pending(), 0u);
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{"The read is complete."});
    EXPECT_EQ(ProjectSetValue(f, 7, 0), "2");
    EXPECT_EQ(ListedSetValue(f, "07-00"), "2");
    EXPECT_TRUE(f.Document()->IsModified());
    EXPECT_FALSE(f.Shell().readBusy);
    // The progress window stepped through the 24 groups.
    EXPECT_EQ(f.Progress().m_ctlProgress->GetRange(), 24);
    EXPECT_EQ(f.Progress().m_ctlProgress->GetValue(), 24);

    ProjectSetValue(f, 7, 0) = "1";
    f.Document()->Core().SetParamChanged(7, 0);
    s.dialogs.texts.clear();
    s.dialogs.Expect(FirstStation());
    s.dialogs.Expect(ParametersOnly());
    s.dialogs.Expect(ActAndPress(nullptr, wxID_OK));  // write the parameters?
    // The progress box is off the screen when the write says it is complete.
    s.dialogs.Expect(ActAndPress(
        [&f](wxDialog& d) {
            RecordDialogText(static_cast<CMessageDlg&>(d).m_strText);
            EXPECT_FALSE(user_input::Observe(f.Progress()).mapped);
            Shoot(d, "write-complete", true);
        },
        wxID_OK));
    // The drive's version (1.44) does not take every parameter that some
    // version takes: they are named, the lines broken only between codes.
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            RecordDialogText(static_cast<CMessageDlg&>(d).m_strText);
            auto* box = dynamic_cast<wxMessageDialogBase*>(&d);
            ASSERT_NE(box, nullptr);
            const std::string shown = ShownLines(d);
            EXPECT_TRUE(BreaksOnlyBetweenWords(Std(box->GetMessage()), shown));
            EXPECT_NE(shown.find(",\n"), std::string::npos) << "the list is long enough to wrap: " << shown;
            Shoot(d, "write-unwritten-parameters", true);
        },
        wxID_OK));
    s.Command(cmd::WriteToDrive);
    ASSERT_EQ(s.dialogs.Pending(), 0u);
    ASSERT_EQ(s.dialogs.texts.size(), 2u);
    EXPECT_EQ(s.dialogs.texts[0], "The write is complete.");
    EXPECT_EQ(
        s.dialogs.texts[1].rfind("The drive does not take these parameters of the project, so they were "
                                 "not written: 03-50,03-51,03-52,",
                                 0),
        0u)
        << s.dialogs.texts[1];
    EXPECT_EQ(drive.GetRegister(0x0700), 1);
    EXPECT_FALSE(f.Document()->Core().IsParamChanged(7, 0));
    EXPECT_FALSE(f.Shell().writeBusy);
    EXPECT_EQ(f.Progress().m_ctlProgress->GetRange(), 22) << "22 groups written";
}

// A drive that falls silent in the middle of a read: the progress window has
// gone when the time-out message comes, instead of standing behind it.
TEST_F(DriveCommands, AReadThatTimesOutClosesItsProgressBeforeTheMessage) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    const std::string port = drive.StartPty();
    StartWith(drive);
    ConnectTo(port);
    CMainFrame& f = s.Frame();
    WaitBrieflyOnlyForFaults(drive, s.App().Transport());
    drive.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 40, .times = -1});
    s.dialogs.texts.clear();
    s.dialogs.Expect(FirstStation());
    s.dialogs.Expect(ParametersOnly());
    int progressStep = -1;
    bool progressShown = true;
    s.dialogs.Expect([&](wxDialog* dialog) {
        progressStep = f.Progress().m_ctlProgress->GetValue();
        progressShown = f.Progress().IsShown();
        return AnswerErrorDialog()(dialog);
    });
    s.Command(cmd::ReadFromDrive);
    ASSERT_EQ(s.dialogs.Pending(), 0u);
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{"Communication time-out!"});
    EXPECT_GT(progressStep, 0) << "the read stopped in the middle of the groups";
    EXPECT_FALSE(progressShown) << "the progress window stood behind the message";
    drive.ClearFaults();
}

// A transfer ends by having the views of the project's values painted again,
// not the whole window: the bars, the project tree and the status bar show
// nothing that the transfer painted, and painting them all in one go kept the
// window thread from the user for long at the end of the command.
struct TransferEnd {
    const char* name;
    int command;
    std::vector<ScriptedDialogs::Answer> (*answers)();
};

// Its last messages answered without being shown: a box that closes leaves
// the window system's exposure of what it covered, which has nothing to do
// with the transfer.
std::vector<ScriptedDialogs::Answer> ReadToItsEnd() {
    return {FirstStation(), ParametersOnly(), AnswerMessageBox(wxID_OK)};
}
std::vector<ScriptedDialogs::Answer> WriteToItsEnd() {
    const auto closed = [](wxDialog*) { return static_cast<int>(wxID_OK); };
    return {FirstStation(), ParametersOnly(), ActAndPress(nullptr, wxID_OK), closed, closed};
}

const TransferEnd kTransferEnds[] = {
    {"ReadAll", cmd::ReadFromDrive, &ReadToItsEnd},
    {"WriteAll", cmd::WriteToDrive, &WriteToItsEnd},
};

class TransferEnds : public DriveCommands, public ::testing::WithParamInterface<TransferEnd> {};

TEST_P(TransferEnds, PaintOnlyTheViewsOfTheValues) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    const std::string port = drive.StartPty();
    StartWith(drive);
    ConnectTo(port);
    CMainFrame& f = s.Frame();
    ASSERT_NE(f.GetParamFrame(), nullptr);
    for (auto& answer : GetParam().answers()) s.dialogs.Expect(std::move(answer));
    bool paintedOutside = true;
    FromLoop([&] {
        drive.ClearLog();
        wxCommandEvent event(wxEVT_MENU, CommandWindowId(GetParam().command));
        event.SetEventObject(&f);
        f.ProcessWindowEvent(event);
        paintedOutside = PaintPendingOutside(f, f.GetParamFrame()->GetScreenRect());
    });
    ASSERT_EQ(s.dialogs.Pending(), 0u);
    EXPECT_GT(drive.RequestLog().size(), 100u) << "the transfer reached the drive";
    EXPECT_FALSE(paintedOutside) << "more than the views of the values waits to be painted";
}

INSTANTIATE_TEST_SUITE_P(Transfers, TransferEnds, ::testing::ValuesIn(kTransferEnds),
                         [](const ::testing::TestParamInfo<TransferEnd>& param) { return param.param.name; });

TEST_F(DriveCommands, PasswordCommands) {
    drivesim::DriveSim drive(drivesim::Options{
        .stations = {1}, .modelCode = kLinkedModel, .passwords = true, .parameterPassword = 4711});
    const std::string port = drive.StartPty();
    StartWith(drive);
    ConnectTo(port);
    s.dialogs.texts.clear();
    // The parameters are locked: change the password (a letter first).
    s.dialogs.Expect(FirstStation());
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            CPasswordChangeDlg& dlg = As<CPasswordChangeDlg>(d);
            EXPECT_TRUE(dlg.m_old->HasFlag(wxTE_PASSWORD));
            dlg.m_old->SetValue("47a1");
            ClickButton(d, wxID_OK);
            dlg.m_old->SetValue("4711");
            dlg.m_new->SetValue("1234");
            dlg.m_confirm->SetValue("1234");
            Shoot(d, "password-change-dialog");
        },
        wxID_OK));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::ParamPassword);
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{"A password may hold only the digits 0 to 9."});
    EXPECT_EQ(drive.GetRegister(drivesim::kRegLockState), 1);
    // The ladder program: lock it (the repetition differs first), then unlock it.
    s.dialogs.Expect(FirstStation());
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            CPasswordSetDlg& dlg = As<CPasswordSetDlg>(d);
            dlg.m_password->SetValue("300");
            dlg.m_confirm->SetValue("301");
            ClickButton(d, wxID_OK);
            dlg.m_confirm->SetValue("300");
            Shoot(d, "password-set-dialog");
        },
        wxID_OK));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::PlcLock);
    EXPECT_EQ(drive.GetRegister(drivesim::kRegLadderLock), 1);
    s.dialogs.Expect(FirstStation());
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) {
            CPasswordInputDlg& dlg = As<CPasswordInputDlg>(d);
            ClickButton(d, wxID_OK);
            dlg.m_password->SetValue("300");
            Shoot(d, "password-input-dialog");
        },
        wxID_OK));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::PlcUnlock);
    EXPECT_EQ(drive.GetRegister(drivesim::kRegLadderLock), 0);
    // Nothing left to clear: the parameters are unlocked.
    s.dialogs.Expect(FirstStation());
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::ParamPasswordClear);
    ASSERT_EQ(s.dialogs.Pending(), 0u);
    EXPECT_EQ(s.dialogs.texts,
              (std::vector<std::string>{"A password may hold only the digits 0 to 9.",
                                        "The new password and its confirmation differ.", "Type the password.",
                                        "There is no password to clear or unlock."}));
}

TEST_F(DriveCommands, AutoRefreshFollowsTheDriveUntilAPassFails) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    const std::string port = drive.StartPty();
    StartWith(drive);
    ConnectTo(port);
    CMainFrame& f = s.Frame();
    drive.ClearLog();
    s.dialogs.Expect(FirstStation());
    s.Command(cmd::AutoRefresh);
    EXPECT_TRUE(f.Shell().autoRefresh);
    ASSERT_TRUE(PumpUntil([&] { return ListedSetValue(f, "07-00") == "0"; }));
    drive.SetRegister(0x0700, 3);
    ASSERT_TRUE(PumpUntil([&] { return ListedSetValue(f, "07-00") == "3"; })) << "the list follows the drive";
    EXPECT_EQ(ProjectSetValue(f, 7, 0), "3");
    // The command shows its check mark while auto-refresh runs.
    wxUpdateUIEvent update(CommandWindowId(cmd::AutoRefresh));
    f.ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetChecked());
    EXPECT_TRUE(update.GetEnabled());

    // A pass that fails at group 07: one message, auto-refresh off, nothing taken.
    s.Command(cmd::AutoRefresh);
    EXPECT_FALSE(f.Shell().autoRefresh);
    std::vector<std::string> pass;
    for (const auto& request : drive.RequestLog()) {
        const auto& b = request.bytes;
        pass.push_back(std::to_string(b[2] << 8 | b[3]) + "/" + std::to_string(b[5]));
    }
    const auto group07 = std::find(pass.begin(), pass.end(), std::to_string(0x0700) + "/3");
    ASSERT_NE(group07, pass.end());
    drive.ClearLog();
    drive.SetRegister(0x0005, 4);
    s.App().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
    drive.InjectFault({.kind = drivesim::FaultKind::Silence,
                       .skip = static_cast<int>(group07 - pass.begin()),
                       .times = -1});
    s.dialogs.texts.clear();
    s.dialogs.Expect(FirstStation());
    s.dialogs.Expect(AnswerErrorDialog());
    s.Command(cmd::AutoRefresh);
    ASSERT_TRUE(PumpUntil([&] { return !f.Shell().autoRefresh; }));
    s.Pump(10);
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{"Communication time-out!"});
    EXPECT_NE(ProjectSetValue(f, 0, 5), "4");
    wxUpdateUIEvent after(CommandWindowId(cmd::AutoRefresh));
    f.ProcessWindowEvent(after);
    EXPECT_FALSE(after.GetChecked());
    drive.ClearFaults();
}

}  // namespace

namespace {

// A transfer command that the drive keeps waiting: its answers, up to its
// end, and the message it ends with.
struct HeldCommand {
    const char* name;
    int command;
    int held;  // the request whose reply the drive holds
    std::vector<ScriptedDialogs::Answer> (*answers)();
    const char* done;
    int closes = 1;  // how often the user asks to close the window while it waits
};

std::vector<ScriptedDialogs::Answer> ReadAnswers() {
    return {FirstStation(), ParametersOnly(), AnswerMessageBox(wxID_OK)};
}

// The drive's version (1.44) takes fewer parameters than the newest: the
// write's closing message is followed by the list of those it did not write.
std::vector<ScriptedDialogs::Answer> WriteAnswers() {
    return {FirstStation(), ParametersOnly(), ActAndPress(nullptr, wxID_OK), AnswerMessageBox(wxID_OK),
            ActAndPress(nullptr, wxID_OK)};
}

const HeldCommand kHeldCommands[] = {
    {"ReadAll", cmd::ReadFromDrive, 10, &ReadAnswers, "The read is complete."},
    {"WriteAll", cmd::WriteToDrive, 10, &WriteAnswers, "The write is complete."},
    {"ReadAllClosedTwice", cmd::ReadFromDrive, 10, &ReadAnswers, "The read is complete.", 2},
    {"ReadAllClosedThrice", cmd::ReadFromDrive, 10, &ReadAnswers, "The read is complete.", 3},
};

class HeldCommands : public DriveCommands, public ::testing::WithParamInterface<HeldCommand> {
protected:
    // Connected to a drive that holds the reply to the command's request
    // `held`; the command's answers expected.
    void StartHeld(drivesim::DriveSim& drive) {
        const std::string port = drive.StartPty();
        StartWith(drive);
        ConnectTo(port);
        ProjectSetValue(s.Frame(), 7, 0) = "1";
        s.Frame().Document()->Core().SetParamChanged(7, 0);
        Hold(drive);
    }
    // The drive holds the reply to the command's request `held` of the next
    // run; the command's answers expected.
    void Hold(drivesim::DriveSim& drive) {
        // An earlier read left the project modified: no save question.
        s.Frame().Document()->Modify(false);
        drive.ClearLog();
        drive.InjectFault({.kind = drivesim::FaultKind::HoldReply, .skip = GetParam().held});
        s.dialogs.texts.clear();
        for (auto& answer : GetParam().answers()) s.dialogs.Expect(std::move(answer));
    }
    void RunCommand() {
        FromLoop([this] {
            wxCommandEvent event(wxEVT_MENU, CommandWindowId(GetParam().command));
            event.SetEventObject(&s.Frame());
            s.Frame().ProcessWindowEvent(event);
        });
    }
    static bool Held(const drivesim::DriveSim& drive) {
        return drive.RequestLog().size() > static_cast<size_t>(GetParam().held);
    }
};

// While the drive keeps the command waiting, the window answers the
// desktop's questions (asked every 10 ms, as its tools do); the reply goes
// once it has answered a few, or after the user's patience.
TEST_P(HeldCommands, TheWindowAnswersWhileTheDriveKeepsTheCommandWaiting) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    StartHeld(drive);
    const bool answeredWhileHeld = AnswersWhileHeld(
        &s.Frame(), [&] { return Held(drive); }, [&] { drive.ReleaseReply(); }, [this] { RunCommand(); },
        user_input::kPatience);
    EXPECT_TRUE(answeredWhileHeld);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{GetParam().done});
}

// The window manager asked to close the main window (as the taskbar's Close
// asks; Alt+F4 would go to the progress window, which has the focus) while
// the drive keeps the command waiting, once or more often: the command runs
// to its end with its message, then the window closes as asked, once (with
// one question whether to save the modified project).
TEST_P(HeldCommands, ACloseAskedWhileTheCommandWaitsComesAfterIt) {
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    StartHeld(drive);
    ASSERT_TRUE(user_input::WaitUntilReady(s.Frame()));
    // Each close notes how many messages had been shown; the last one asked
    // lets the held reply go. The project has unsaved changes then. Noted
    // beyond the test's body, for a frame still open.
    const size_t asked = static_cast<size_t>(GetParam().closes);
    auto closes = std::make_shared<std::vector<size_t>>();
    s.Frame().Bind(wxEVT_CLOSE_WINDOW, [this, closes, asked, &drive](wxCloseEvent& event) {
        closes->push_back(s.dialogs.texts.size());
        if (closes->size() == 1) s.Frame().Document()->Modify(true);
        if (closes->size() >= asked) drive.ReleaseReply();
        event.Skip();
    });
    bool pressed = false;
    const auto patience = std::chrono::steady_clock::now() + user_input::kPatience;
    TickTimer press([&] {
        if (!pressed && Held(drive)) {
            pressed = true;
            for (size_t close = 0; close < asked; ++close)
                pressed = user_input::AskWindowManagerToClose(s.Frame()) && pressed;
        }
        if (closes->size() < asked && std::chrono::steady_clock::now() > patience) drive.ReleaseReply();
    });
    press.Start(5);
    s.dialogs.Expect(AnswerMessageBox(wxID_NO));  // save the project?
    RunCommand();
    press.Stop();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(s.PumpUntil([&] { return s.App().MainFrame() == nullptr; }));
    ASSERT_EQ(s.dialogs.texts.size(), 2u) << testing::PrintToString(s.dialogs.texts);
    EXPECT_EQ(s.dialogs.texts[0], GetParam().done);
    std::vector<size_t> expected(asked, 0);
    expected.push_back(1);
    EXPECT_EQ(*closes, expected);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Transfers, HeldCommands, ::testing::ValuesIn(kHeldCommands),
                         [](const ::testing::TestParamInfo<HeldCommand>& param) { return param.param.name; });

class HeldCommandsWithScreenReader : public WithAccessibilityBus, public HeldCommands {};

// A menu item of the main window and the command it runs.
struct MenuItemActed {
    const char* name;
    int command;
};

const MenuItemActed kMenuItemsActed[] = {{"About Q730-Ferrowen...", cmd::About},
                                         {"Connect...", cmd::Connect}};

// A screen reader's action on a menu item of the main window (listed by the
// reader without opening its menu) while the drive keeps the command waiting
// does nothing, inside the wait or after it: no dialog comes, and the command
// runs to its end with its message. Once the command is over, the same
// action runs the item's command.
TEST_P(HeldCommandsWithScreenReader, AMenuItemActedOnDuringTheWaitDoesNothing) {
    ASSERT_TRUE(bus.Running());
    drivesim::DriveSim drive(drivesim::Options{.stations = {1}, .modelCode = kLinkedModel});
    StartHeld(drive);
    ASSERT_TRUE(user_input::WaitUntilReady(s.Frame()));
    for (const MenuItemActed& item : kMenuItemsActed) {
        SCOPED_TRACE(item.name);
        if (&item != kMenuItemsActed) Hold(drive);
        AccessiblePresser reader;
        ASSERT_TRUE(reader.FindMenuItem(item.name));
        CommandWatch watch(s.Frame(), wxEVT_MENU, CommandWindowId(item.command));
        std::string answer;
        SendWhileHeld press(
            {"a screen reader's action on the menu item", [&] { return reader.Press(); }},
            [&] { return Held(drive); }, [&] { drive.ReleaseReply(); },
            [&] { return !(answer = reader.Answer()).empty(); });
        RunCommand();
        EXPECT_TRUE(press.Sent());
        EXPECT_FALSE(answer.empty()) << "the program did not answer the screen reader";
        EXPECT_EQ(watch.inWait, 0) << "the item acted inside the wait";
        EXPECT_EQ(watch.acted - watch.inWait, 0) << "the item acted after the wait";
        EXPECT_EQ(s.dialogs.Pending(), 0u);
        EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{GetParam().done});

        // The item works again once the command is over: its dialog comes.
        s.dialogs.Expect(CancelDialog());
        ASSERT_TRUE(reader.Press());
        EXPECT_TRUE(
            RunLoopUntil([&] { return watch.acted == 1 && s.dialogs.Pending() == 0; }, "the item's dialog"));
    }
}

INSTANTIATE_TEST_SUITE_P(Transfers, HeldCommandsWithScreenReader,
                         ::testing::ValuesIn(kHeldCommands, kHeldCommands + 2),
                         [](const ::testing::TestParamInfo<HeldCommand>& param) { return param.param.name; });

}  // namespace
