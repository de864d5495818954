// The launcher as a user meets it: its picture buttons clicked with the
// pointer, File Open, the connection dialog over the simulated drive on a
// pseudo terminal; the window hides while a stub configurator runs.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "drivesim/drive_sim.h"
#include "launcher/launcher_strings.h"
#include "launcher/ui/hover_button.h"
#include "launcher/ui/kv3_app.h"
#include "launcher/ui/kv3_view.h"
#include "launcher/ui/launcher_bundle.h"
#include "launcher/ui/main_frame.h"
#include "launcher_session.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"
#include "support/gui/input_while_held.h"
#include "support/gui/user_input.h"

using namespace launcher;

namespace {

// Each run is counted by one "argc=" in the stub's record; a record without any gives 0. Searching
// on from at + 1 keeps the same match from being found again.
size_t Starts(int command) {
    const std::string runs = Tree().Runs(command);
    size_t count = 0;
    for (size_t at = runs.find("argc="); at != std::string::npos; at = runs.find("argc=", at + 1)) ++count;
    return count;
}

// Takes everything from the last "handover=" to the end of the record, so a comparison also
// notices surplus lines. Without a run it gives an empty string.
std::string LastHandover(int command) {
    const std::string runs = Tree().Runs(command);
    const size_t start = runs.rfind("handover=");
    return start == std::string::npos ? "" : runs.substr(start);
}

// Worked out anew at each call, in screen coordinates. WindowPlaced should hold first, or the
// pointer may be sent to where the button is not.
wxPoint CentreOf(int buttonId) {
    CHoverButton* button = App().MainFrame()->View()->Button(buttonId);
    return button->ClientToScreen(wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
}

bool WindowShown() {
    return App().MainFrame()->IsShownOnScreen();
}

// The window is on screen where the launcher put it: the pointer finds its
// buttons where the program believes they are.
bool WindowPlaced() {
    return user_input::WaitFor(
        [] {
            const user_input::WindowOnScreen seen = user_input::Observe(*App().MainFrame());
            return seen.mapped && seen.placed;
        },
        "the launcher's window to be placed");
}

// The tests of a process share one launcher, so each has to start with the window shown and leave
// it shown and idle. The dialog hook belongs to the single test: its queue and texts start empty.
class LauncherWindow : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PumpUntil(WindowShown)); }
    void TearDown() override {
        // A test that failed halfway may have left a stub held; without the release the launcher
        // would stay busy and the wait below would run out.
        for (int command : {kCmdStartR640, kCmdStartQ730}) Tree().Release(command);
        EXPECT_TRUE(PumpUntil([] { return !App().Core().Busy() && WindowShown(); }));
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
    // The handler runs within this call: dialogs it opens modally are over on return. A
    // configurator's start may still be to come, so tests wait for that separately.
    void Menu(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        App().MainFrame()->GetEventHandler()->ProcessEvent(command);
    }

    ScriptedDialogs dialogs;
    wxUIActionSimulator user;
};

TEST_F(LauncherWindow, EachHalfStartsItsConfiguratorWhileTheWindowHides) {
    const struct {
        int button;
        int command;
        const char* picture;
    } halves[] = {{CKV3View::kButtonR640, kCmdStartR640, "launcher-hover-r640"},
                  {CKV3View::kButtonQ730, kCmdStartQ730, "launcher-hover-q730"}};
    for (const auto& half : halves) {
        const size_t before = Starts(half.command);
        // Held before the click, so the stub cannot end before the test has seen the window
        // hidden.
        Tree().Hold(half.command);
        ASSERT_TRUE(WindowPlaced()) << half.picture;
        user.MouseMove(CentreOf(half.button));
        // The hover state follows from pointer events that the launcher has yet to handle, so it
        // is awaited before the picture and the click.
        ASSERT_TRUE(PumpUntil([&] {
            return App().MainFrame()->View()->Button(half.button)->GetState() == CHoverButton::kHover;
        }));
        Screenshot(half.picture);
        user.MouseClick();
        ASSERT_TRUE(PumpUntil([] { return !WindowShown(); })) << half.picture;
        // The count is compared with the one before the click, so earlier runs of the same stub do
        // not matter.
        ASSERT_TRUE(PumpUntil([&] { return Starts(half.command) == before + 1; }));
        // A start from a picture button hands over 0 and nothing more; File Open hands over 1 and
        // the path, a link 2 and its settings.
        EXPECT_EQ(LastHandover(half.command), "handover=present\n0\n<end>\n");
        Tree().Release(half.command);
        ASSERT_TRUE(PumpUntil(WindowShown)) << half.picture;
        // The pointer leaves, so the next half starts from its normal state.
        user.MouseMove(wxPoint(1, 1));
        ASSERT_TRUE(PumpUntil([&] {
            return App().MainFrame()->View()->Button(half.button)->GetState() == CHoverButton::kNormal;
        })) << half.picture;
    }
}

TEST_F(LauncherWindow, ADoubleClickStartsOnce) {
    // The first start must still be running when the second click is handled. If the stub ended
    // sooner, that click could rightly start another run.
    Tree().Hold(kCmdStartQ730);
    ASSERT_TRUE(WindowPlaced());
    user.MouseMove(CentreOf(CKV3View::kButtonQ730));
    ASSERT_TRUE(PumpUntil([] {
        return App().MainFrame()->View()->Button(CKV3View::kButtonQ730)->GetState() == CHoverButton::kHover;
    }));
    user.MouseDblClick();
    ASSERT_TRUE(PumpUntil([] { return !WindowShown(); }));
    // The second click reaches the launcher while the first start runs.
    user_input::HandleEventsSent();
    Tree().Release(kCmdStartQ730);
    ASSERT_TRUE(PumpUntil([] { return !App().Core().Busy() && WindowShown(); }));
    // Whatever the clicks left to do is done: a second start would be posted or running now.
    user_input::HandleEventsSent();
    EXPECT_EQ(Starts(kCmdStartQ730), 1u);
    EXPECT_FALSE(App().Core().Busy());
}

TEST_F(LauncherWindow, FileOpenRefusesOtherTypesAndStartsTheProjectsConfigurator) {
    // Two dialogs come in this order: the file dialog, given a name without an extension, then the
    // refusal. Both are answered without being shown, so the text can be checked as soon as Menu
    // returns.
    dialogs.Expect(AnswerFileDialog(Tree().Files().File("project")));
    dialogs.Expect(AnswerMessage());
    Menu(wxID_OPEN);
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_EQ(dialogs.texts[0], LoadString(kStrUnknownFileFormat));
    EXPECT_EQ(Starts(kCmdStartQ730), 0u);

    // The name has Cyrillic letters, a space and mixed case, and must come through the handover
    // unchanged. An empty file will do, as the configurator is chosen by the name.
    const std::string project = Tree().Files().Write("линия 2.Qpc", "");
    dialogs.Expect(AnswerFileDialog(project));
    Menu(wxID_OPEN);
    // The stub is not held here, so the test waits for the end state: one run recorded and the
    // window back.
    ASSERT_TRUE(PumpUntil([] { return Starts(kCmdStartQ730) == 1 && WindowShown(); }));
    EXPECT_EQ(LastHandover(kCmdStartQ730), "handover=present\n1\n" + project + "\n<end>\n");
    EXPECT_EQ(App().Document().Path(), project);
    EXPECT_EQ(App().Document().Title(), "линия 2.Qpc");
}

TEST_F(LauncherWindow, AboutShowsOverTheWindow) {
    // The act runs inside the dialog's modal loop, so the dialog has closed by the time Menu
    // returns.
    dialogs.Expect(
        ActWhenShown([](wxDialog& dialog) { EXPECT_TRUE(Press(dialog, wxID_OK)); }, "launcher-about"));
    Menu(wxID_ABOUT);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Controls are looked up by name at run time, so a renamed or missing one would not show when the
// code is built.
TEST(LauncherBundle, EveryDialogHasTheControlsTheCodeLooksUp) {
    for (const BundleDialog& entry : LauncherBundleDialogs()) {
        // LoadDialog fills this existing object, which is destroyed at the end of each pass.
        wxDialog dialog;
        ASSERT_TRUE(wxXmlResource::Get()->LoadDialog(&dialog, nullptr, entry.resource)) << entry.resource;
        for (const char* control : entry.controls)
            EXPECT_NE(dialog.FindWindow(wxXmlResource::GetXRCID(control)), nullptr)
                << entry.resource << " has no " << control;
    }
    // No frame takes this menu bar over, so the test has to delete it.
    const std::unique_ptr<wxMenuBar> menus(wxXmlResource::Get()->LoadMenuBar("IDR_MAINFRAME"));
    EXPECT_NE(menus, nullptr);
}

class LauncherLinkDialog : public LauncherWindow {
protected:
    void SetUp() override {
        LauncherWindow::SetUp();
        drivesim::Options options;
        // With this code the tests below expect the configurator of kCmdStartQ730.
        options.seriesCode = 0x0420;
        sim = std::make_unique<drivesim::DriveSim>(options);
        port = sim->StartPty();
        // Reads port at each call, so a test that starts the drive on a new line gets the new name
        // listed.
        App().m_listPorts = [this] { return std::vector<std::string>{port}; };
    }
    static wxTextCtrl& Station(wxDialog& dialog) { return *XRCCTRL(dialog, "IDC_STATION", wxTextCtrl); }

    std::unique_ptr<drivesim::DriveSim> sim;
    std::string port;
};

TEST_F(LauncherLinkDialog, LinkReadsTheModelAndStartsItsConfiguratorWithTheLink) {
    dialogs.Expect(ActWhenShown([](wxDialog& dialog) { EXPECT_TRUE(Press(dialog, wxID_OK)); },
                                "launcher-connect-dialog"));
    Menu(kLinkMenuId);
    ASSERT_TRUE(PumpUntil([] { return Starts(kCmdStartQ730) == 1 && WindowShown(); }));
    // After the 2 come the port, the baud rate, 801 for 8 data bits, parity 0 and 1 stop bit, then
    // station 1 and mains index 0: the same five lines as in comfile.ini.
    EXPECT_EQ(LastHandover(kCmdStartQ730), "handover=present\n2\n" + port + "\n19200\n801\n1\n0\n<end>\n");
    EXPECT_TRUE(dialogs.texts.empty());
}

// The dialog opens on the port of the settings file, listed or typed, as the
// start-up reads it from the user's folder.
TEST_F(LauncherLinkDialog, OpensOnThePortLastUsed) {
    // Only the first saved port is in this list; the second, the simulated drive's, must appear in
    // the box although it is not listed.
    App().m_listPorts = [] { return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS1"}; };
    for (const std::string& saved : {std::string("/dev/ttyS1"), port}) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the settings are loaded.
        std::ofstream(UserSettingsFolder() + "comfile.ini") << saved << "\n9600\n801\n3\n0\n";
        App().Core().LoadPortSettings();
        std::string shown;
        dialogs.Expect(ActWhenShown(
            [&shown](wxDialog& dialog) {
                shown = XRCCTRL(dialog, "IDC_PORT", wxComboBox)->GetValue().utf8_string();
                EXPECT_TRUE(Press(dialog, wxID_CANCEL));
            },
            ""));
        Menu(kLinkMenuId);
        EXPECT_EQ(shown, saved);
    }
    // Removed so that a later load in this process does not find the port of this test.
    std::filesystem::remove(UserSettingsFolder() + "comfile.ini");
}

TEST_F(LauncherLinkDialog, AStationTextIsCheckedOnLinkAndCloseLeavesKeepingTheOldStation) {
    // A value other than the default 1, so that a station reset or overwritten by the refused text
    // would show.
    App().Core().m_settings.station = 7;
    dialogs.Expect(ActWhenShown(
        [this](wxDialog& dialog) {
            Station(dialog).SetValue("1a");
            // Queued only now: the connection dialog's own answer has already left the queue, so
            // this one goes to the message that Link raises.
            dialogs.Expect(AnswerMessage());
            EXPECT_TRUE(Press(dialog, wxID_OK));
            // The refused text must leave the dialog open for correction; Press has returned, so
            // the check and its message are already over.
            EXPECT_TRUE(dialog.IsModal());
            Screenshot("launcher-connect-bad-station");
            EXPECT_TRUE(Press(dialog, wxID_CANCEL));
        },
        ""));
    Menu(kLinkMenuId);
    EXPECT_EQ(dialogs.texts, std::vector<std::string>{LoadString(kStrStationNotDigits)});
    EXPECT_EQ(App().Core().m_settings.station, 7);
    // The station is checked before anything is sent, so the drive has seen no request.
    EXPECT_TRUE(sim->RequestLog().empty());
}

TEST_F(LauncherLinkDialog, AnExceptionReplyToTheModelReadStartsNothing) {
    drivesim::Fault fault;
    fault.kind = drivesim::FaultKind::Exception;
    fault.exceptionCode = 2;
    // Injected before the link starts, so it meets the model read.
    sim->InjectFault(fault);
    // The first answer presses Link in the connection dialog, the second closes the message about
    // the model. Only the message leaves a text, hence the single entry expected below.
    dialogs.Expect(ActWhenShown([](wxDialog& dialog) { EXPECT_TRUE(Press(dialog, wxID_OK)); }, ""));
    dialogs.Expect(ActWhenShown([](wxDialog& dialog) { EXPECT_TRUE(Press(dialog, wxID_CANCEL)); },
                                "launcher-no-model-reply"));
    Menu(kLinkMenuId);
    EXPECT_EQ(dialogs.texts, std::vector<std::string>{LoadString(kStrNoModelReply)});
    // A start would have been posted by now, and be pending or running.
    user_input::HandleEventsSent();
    EXPECT_FALSE(App().Core().Busy());
    EXPECT_EQ(Starts(kCmdStartQ730), 0u);
    EXPECT_TRUE(WindowShown());
}

}  // namespace

namespace {

// Link to a drive that keeps the model read waiting until it goes away:
// Return, Escape or space pressed meanwhile do not close the message that the
// drive did not answer; it is still up when the user comes to it.
TEST_F(LauncherLinkDialog, WhatIsPressedWhileTheModelReadWaitsLeavesItsMessageUp) {
    for (const InputWhileHeld& input : KeysWhileHeld()) {
        SCOPED_TRACE(input.name);
        // Each pass needs a clean drive: an old entry in the log would make the keys go out before
        // this pass's request, and an old fault could answer it. The fault is therefore injected
        // after the clearing.
        sim->Stop();
        sim->ClearLog();
        sim->ClearFaults();
        port = sim->StartPty();
        sim->InjectFault({.kind = drivesim::FaultKind::HoldReply});
        bool stayed = false;
        dialogs.texts.clear();
        // The drive's new line chosen in the dialog, then Link.
        dialogs.Expect(ActWhenShown(
            [this](wxDialog& dialog) {
                XRCCTRL(dialog, "IDC_PORT", wxComboBox)->SetValue(port);
                EXPECT_TRUE(Press(dialog, wxID_OK));
            },
            ""));
        dialogs.Expect(ActWhenShown(
            [&](wxDialog& dialog) {
                // Reached only if the message is still open after several looks at it. A key that
                // closed it earlier would leave this false.
                stayed = true;
                EXPECT_TRUE(Press(dialog, wxID_CANCEL));
            },
            input.name == "Return" ? "launcher-input-dropped" : ""));
        // The drive goes away once the keys are sent: the read ends unanswered.
        SendWhileHeld send(
            input, [&] { return !sim->RequestLog().empty(); }, [&] { sim->Stop(); });
        bool linked = false;
        // Menu does not return until the link has ended, so it is posted and runs from the loop
        // below. The flag is a local captured by reference and is set as the last step.
        wxTheApp->CallAfter([&] {
            Menu(kLinkMenuId);
            linked = true;
        });
        EXPECT_TRUE(RunLoopUntil([&] { return linked; }, "the link to end"));
        EXPECT_TRUE(send.Sent());
        EXPECT_TRUE(stayed) << "the message was closed before the user came to it";
        EXPECT_EQ(dialogs.texts, std::vector<std::string>{LoadString(kStrNoModelReply)});
        EXPECT_EQ(Starts(kCmdStartQ730), 0u);
    }
}

}  // namespace
