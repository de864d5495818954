// The launcher started with settings files it cannot read (its port settings
// a FIFO, its profile a folder): one message at start names them, the user
// answers it, and neither file is written over in that run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "launcher/ui/kv3_app.h"
#include "launcher/ui/main_frame.h"
#include "launcher_session.h"
#include "support/gui/user_input.h"

namespace fs = std::filesystem;
namespace user = user_input;

namespace {

struct StartScript {
    std::string folder;  // the user's settings folder
    ScriptedDialogs dialogs;
    bool answered = false;
};
// Kept for the whole test program: its hook of the dialogs outlives the test.
StartScript* g_start = nullptr;

// Before the launcher starts: the files made, the message's answer expected.
const bool kPrepared = [] {
    BeforeLauncherStart() = [](const std::string& configHome) {
        g_start = new StartScript;
        g_start->folder = configHome + "/M7 Ferrowen/";
        fs::create_directories(g_start->folder);
        EXPECT_EQ(mkfifo((g_start->folder + "comfile.ini").c_str(), 0600), 0);
        fs::create_directory(g_start->folder + "M7 Ferrowen.conf");
        g_start->dialogs.Expect(user::ActOnModal(
            [](wxDialog& message) {
                Screenshot("launcher-unreadable-settings");
                EXPECT_TRUE(user::CloseModal(message, message.FindWindow(wxID_OK)));
            },
            &g_start->answered));
        // The generic message box enters the hook twice (its own ShowModal,
        // then the dialog's): the second entry lets it show.
        g_start->dialogs.Expect([](wxDialog*) { return static_cast<int>(wxID_NONE); });
    };
    return true;
}();

TEST(LauncherStart, NamesTheSettingsFilesItCannotReadOnceAndKeepsThem) {
    ASSERT_TRUE(g_start);
    EXPECT_TRUE(PumpUntil([] { return App().MainFrame()->IsShownOnScreen(); }));
    EXPECT_TRUE(g_start->answered);
    EXPECT_EQ(g_start->dialogs.Pending(), 0u);
    // Its text kept for both entries.
    ASSERT_EQ(g_start->dialogs.texts.size(), 2u);
    EXPECT_EQ(g_start->dialogs.texts[0], g_start->dialogs.texts[1]);
    const std::string& text = g_start->dialogs.texts[0];
    EXPECT_NE(text.find(g_start->folder + "comfile.ini: not a regular file (a FIFO)"), std::string::npos)
        << text;
    EXPECT_NE(text.find(g_start->folder + "M7 Ferrowen.conf: Is a directory"), std::string::npos) << text;
    // Saved settings (as a link saves them) leave the FIFO as it is.
    App().Core().SavePortSettings();
    EXPECT_EQ(fs::symlink_status(g_start->folder + "comfile.ini").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory(g_start->folder + "M7 Ferrowen.conf"));
}

}  // namespace
