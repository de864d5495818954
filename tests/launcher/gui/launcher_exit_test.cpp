// The launcher closed by the user with settings it could not save: the
// message that says so shows over its window while the window is still on
// the screen, not on the error output alone as the program ends. The window
// closes in this test, so it has a test program of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "launcher/ui/kv3_app.h"
#include "launcher/ui/main_frame.h"
#include "launcher_session.h"
#include "shared/base/settings_files.h"
#include "support/gui/user_input.h"

namespace fs = std::filesystem;
namespace user = user_input;

namespace {

std::string g_settingsFolder;  // the user's settings folder, without its closing '/'

const bool kPrepared = [] {
    BeforeLauncherStart() = [](const std::string& configHome) {
        g_settingsFolder = configHome + "/M7 Ferrowen";
    };
    return true;
}();

// A message box answered once it is on the screen: `whileShown` looks at the
// screen meanwhile. The generic message box enters the hook twice (its own
// ShowModal, then the dialog's): the second entry lets it show.
void ExpectMessageBox(ScriptedDialogs& dialogs, std::function<void()> whileShown, bool* answered) {
    dialogs.Expect(user::ActOnModal(
        [whileShown = std::move(whileShown)](wxDialog& message) {
            whileShown();
            EXPECT_TRUE(user::CloseModal(message, message.FindWindow(wxID_OK)));
        },
        answered));
    dialogs.Expect([](wxDialog*) { return static_cast<int>(wxID_NONE); });
}

TEST(LauncherExit, ASettingsSaveThatFailsAsTheWindowClosesIsToldOverIt) {
    ASSERT_TRUE(PumpUntil([] { return App().MainFrame()->IsShownOnScreen(); }));
    launcher::CMainFrame& frame = *App().MainFrame();
    // The settings folder made a file: nothing can be written in it, root or not.
    ASSERT_TRUE(fs::is_directory(g_settingsFolder));
    fs::rename(g_settingsFolder, g_settingsFolder + ".kept");
    std::ofstream(g_settingsFolder) << "not a folder\n";
    const std::string profile = g_settingsFolder + "/M7 Ferrowen.conf";

    // A project opened changes the recent files, whose save is told at once.
    ScriptedDialogs dialogs;
    bool toldAtOnce = false;
    ExpectMessageBox(dialogs, [] {}, &toldAtOnce);
    App().OpenDocumentFile(Tree().Files().Write("project.tf8", ""));
    ASSERT_TRUE(toldAtOnce);
    ASSERT_EQ(dialogs.texts.size(), 2u);
    EXPECT_NE(dialogs.texts[0].find(profile), std::string::npos) << dialogs.texts[0];
    dialogs.texts.clear();

    // File > Exit: the save is tried once more, and its failure told over
    // the window, still on the screen.
    bool toldAtClose = false;
    bool windowThere = false;
    ExpectMessageBox(
        dialogs,
        [&] {
            windowThere = user::Observe(frame).mapped;
            Screenshot("launcher-settings-not-saved-at-exit");
        },
        &toldAtClose);
    ASSERT_TRUE(user::ChooseFromMenu(frame, "File", "Exit"));
    EXPECT_TRUE(PumpUntil([&] { return toldAtClose; })) << "no message as the window closed";
    EXPECT_TRUE(windowThere) << "the window had gone before the message";
    ASSERT_EQ(dialogs.texts.size(), 2u);
    EXPECT_EQ(dialogs.texts[0], SettingsNotSavedMessage(profile + ": Not a directory"));
    EXPECT_EQ(dialogs.Pending(), 0u);
    fs::remove(g_settingsFolder);
    fs::rename(g_settingsFolder + ".kept", g_settingsFolder);
}

}  // namespace
