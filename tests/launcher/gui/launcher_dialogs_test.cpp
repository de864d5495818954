// The windows a user opens from the launcher's main window, opened and worked
// as the user does: menus chosen with the keys, buttons pressed with the
// pointer, texts typed, the file chooser answered by typing a path, all
// through the X server. Pictures land in <build>/test-screenshots.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <set>

#include "drivesim/drive_sim.h"
#include "launcher/launcher_strings.h"
#include "launcher/ui/about_dlg.h"
#include "launcher/ui/connect_dlg.h"
#include "launcher/ui/kv3_app.h"
#include "launcher/ui/main_frame.h"
#include "launcher_session.h"
#include "shared/base/string_table.h"
#include "support/gui/user_input.h"

using namespace launcher;
namespace user = user_input;

namespace {

wxFrame& Frame() {
    return *App().MainFrame();
}

class LauncherDialogs : public testing::Test {
protected:
    // The window and every window opened from its menus lie whole on the
    // screen (the tests run at 1024 x 768 too).
    void SetUp() override {
        ASSERT_TRUE(user::WaitUntilReady(Frame()));
        EXPECT_TRUE(user::WholeOnScreen(Frame()));
    }
    void TearDown() override {
        EXPECT_TRUE(user::WaitFor([] { return !App().Core().Busy() && Frame().IsShownOnScreen(); },
                                  "the launcher's window back"));
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
    // Chooses a menu's item with the keys; `act` works the modal window it
    // opens once that is on screen, and must close it.
    template <class Opened>
    void FromMenu(const char* menu, const char* item, std::function<void(Opened&)> act) {
        bool acted = false;
        dialogs.Expect(user::ActOnModalOf<Opened>(
            [act = std::move(act)](Opened& opened) {
                EXPECT_TRUE(user::WholeOnScreen(opened));
                act(opened);
            },
            &acted));
        ASSERT_TRUE(user::ChooseFromMenu(Frame(), menu, item));
        EXPECT_TRUE(user::WaitFor([&] { return acted; }, std::string("the window of ") + item));
    }
    // An answer for a dialog that enters the modal hook twice, once in its own
    // ShowModal and once in the dialog's it runs (the file chooser, the
    // generic message box): the second entry lets it show.
    void ExpectEnteredTwice(ScriptedDialogs::Answer answer) {
        dialogs.Expect(std::move(answer));
        dialogs.Expect([](wxDialog*) { return static_cast<int>(wxID_NONE); });
    }
    // Waits until a configurator has run (once more than `before` runs) with
    // the launcher's window hidden meanwhile and shown again.
    static bool RanOnce(int command, size_t before) {
        return user::WaitFor(
            [&] { return Tree().Runs(command).size() > before && !App().Core().Busy() && Frame().IsShown(); },
            "the configurator to run");
    }

    ScriptedDialogs dialogs;
};

// About from the Help menu: closed by its OK with the pointer, then by Escape.
TEST_F(LauncherDialogs, AboutClosesByThePointerAndByEscape) {
    for (bool byPointer : {true, false}) {
        FromMenu<CAboutDlg>("Help", "About...", [&](CAboutDlg& about) {
            if (byPointer) Screenshot("launcher-about-from-menu");
            EXPECT_TRUE(user::CloseModal(about, byPointer ? about.FindWindow(wxID_OK) : nullptr));
        });
        EXPECT_TRUE(user::WaitUntilReady(Frame()));
    }
}

// Link to Drive from the Link menu: the port typed, a station that is no
// number refused (the message answered with the pointer, the cursor back in
// the station box with its text selected), the station typed over it and
// Return links: the drive's model starts its configurator with the link.
TEST_F(LauncherDialogs, LinkToDriveTakesTheTypedPortAndStation) {
    drivesim::Options options;
    options.seriesCode = 0x0420;
    drivesim::DriveSim sim(options);
    const std::string port = sim.StartPty();
    App().m_listPorts = [] { return std::vector<std::string>{"/dev/ttyS0"}; };
    const size_t before = Tree().Runs(kCmdStartQ730).size();
    FromMenu<CConnectDlg>("Link", "Link to Drive...", [&](CConnectDlg& dialog) {
        auto& portBox = *XRCCTRL(dialog, CConnectDlg::kPortControl, wxComboBox);
        auto& station = *XRCCTRL(dialog, CConnectDlg::kStationControl, wxTextCtrl);
        ASSERT_TRUE(user::TypeInto(portBox, port));
        ASSERT_TRUE(user::TypeInto(station, "1a"));
        bool refused = false;
        ExpectEnteredTwice(user::ActOnModal(
            [](wxDialog& message) { EXPECT_TRUE(user::CloseModal(message, message.FindWindow(wxID_OK))); },
            &refused));
        ASSERT_TRUE(user::Click(*dialog.FindWindow(wxID_OK)));
        EXPECT_TRUE(user::WaitFor([&] { return refused && wxWindow::FindFocus() == &station; },
                                  "the cursor back in the station box"));
        EXPECT_EQ(station.GetStringSelection(), "1a");
        ASSERT_TRUE(user::TypeText(dialog, "1"));
        ASSERT_TRUE(user::WaitFor([&] { return station.GetValue() == "1"; }, "1 in the station box"));
        Screenshot("launcher-connect-typed");
        EXPECT_TRUE(user::PressKey(dialog, WXK_RETURN));
        EXPECT_TRUE(user::WaitFor([&] { return !dialog.IsModal(); }, "Link to close the dialog"));
    });
    // The box entered the hook twice: its text is kept for both.
    EXPECT_EQ(std::set<std::string>(dialogs.texts.begin(), dialogs.texts.end()),
              std::set<std::string>{LoadString(kStrStationNotDigits)});
    ASSERT_TRUE(RanOnce(kCmdStartQ730, before));
    EXPECT_NE(Tree().Runs(kCmdStartQ730).find("handover=present\n2\n" + port + "\n", before),
              std::string::npos);
    EXPECT_EQ(App().Core().m_settings.station, 1);
}

// A link whose drive did not answer keeps the port the user typed: the
// dialog opens on it again, and Link there reaches that drive, not the one
// the last link reached.
TEST_F(LauncherDialogs, AFailedLinkKeepsTheTypedPortForTheNextTry) {
    drivesim::Options options;
    options.seriesCode = 0x0420;
    drivesim::DriveSim sim(options);
    const std::string port = sim.StartPty();
    drivesim::Fault fault;
    fault.kind = drivesim::FaultKind::Exception;
    fault.exceptionCode = 2;
    sim.InjectFault(fault);
    App().Core().m_settings.portName = "/dev/ttyS0";
    App().m_listPorts = [] { return std::vector<std::string>{"/dev/ttyS0"}; };
    const size_t before = Tree().Runs(kCmdStartQ730).size();
    bool told = false;
    FromMenu<CConnectDlg>("Link", "Link to Drive...", [&](CConnectDlg& dialog) {
        auto& portBox = *XRCCTRL(dialog, CConnectDlg::kPortControl, wxComboBox);
        ASSERT_TRUE(user::TypeInto(portBox, port));
        dialogs.Expect(user::ActOnModal(
            [](wxDialog& message) { EXPECT_TRUE(user::CloseModal(message, message.FindWindow(wxID_OK))); },
            &told));
        ASSERT_TRUE(user::Click(*dialog.FindWindow(wxID_OK)));
        EXPECT_TRUE(user::WaitFor([&] { return !dialog.IsModal(); }, "Link to close the dialog"));
    });
    ASSERT_TRUE(user::WaitFor([&] { return told; }, "the drive's silence told"));
    EXPECT_EQ(dialogs.texts, std::vector<std::string>{LoadString(kStrNoModelReply)});
    FromMenu<CConnectDlg>("Link", "Link to Drive...", [&](CConnectDlg& dialog) {
        EXPECT_EQ(XRCCTRL(dialog, CConnectDlg::kPortControl, wxComboBox)->GetValue().utf8_string(), port);
        ASSERT_TRUE(user::Click(*dialog.FindWindow(wxID_OK)));
        EXPECT_TRUE(user::WaitFor([&] { return !dialog.IsModal(); }, "Link to close the dialog"));
    });
    ASSERT_TRUE(RanOnce(kCmdStartQ730, before));
    EXPECT_NE(Tree().Runs(kCmdStartQ730).find("handover=present\n2\n" + port + "\n", before),
              std::string::npos);
    EXPECT_EQ(App().Core().m_settings.portName, port);
}

// File Open: the chooser answered with a typed path starts the project's configurator.
TEST_F(LauncherDialogs, FileOpenStartsTheConfiguratorOfTheChosenProject) {
    const std::string project = Tree().Files().Write("line2.Qpc", "");
    const size_t before = Tree().Runs(kCmdStartQ730).size();
    ExpectEnteredTwice(user::AnswerFileChooser(project));
    ASSERT_TRUE(user::ChooseFromMenu(Frame(), "File", "Open..."));
    ASSERT_TRUE(RanOnce(kCmdStartQ730, before));
    EXPECT_NE(Tree().Runs(kCmdStartQ730).find("handover=present\n1\n" + project + "\n<end>\n", before),
              std::string::npos);
    EXPECT_EQ(App().Document().Path(), project);
}

}  // namespace
