/*
 * Runs the real launcher inside the test process and gives the tests their means of acting on it.
 * A global test environment, registered while statics are initialised, builds the display, the
 * launcher tree and the settings folder, then starts the application; App() and Tree() reach into
 * that one object. Each modal dialog passes through the hook's Enter, which takes the next queued
 * answer. An answer either returns a result at once, or arms a timer and lets the dialog run its
 * own modal loop, in which the timer acts. Outside such a loop PumpUntil handles the events.
 */
#include "launcher_session.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "launcher/ui/kv3_app.h"
#include "private_x_server.h"
#include "shared/base/program_folder.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/gui/test_end.h"
#include "support/gui/user_input.h"

namespace {

// The level is a bit mask, so a warning still matches when GLib sets further flag bits with it.
void FailOnToolkitWarnings(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    g_log_default_handler(domain, level, message, nullptr);
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
        ADD_FAILURE() << (domain ? domain : "") << ": " << message;
}

// The X server first, so that wx opens its display; then the launcher started
// in a launcher tree whose bundle is the source tree's.
class LauncherHost : public testing::Environment {
public:
    // The order matters: the settings folder and program folder are set, and the test program's
    // preparation has run, before the application starts and reads them.
    void SetUp() override {
        g_log_set_default_handler(FailOnToolkitWarnings, nullptr);
        m_display = std::make_unique<PrivateXServer>();
        m_tree = std::make_unique<LauncherTree>();
        // The name is appended without a separator, so Folder() has to end in a slash.
        std::filesystem::create_directory_symlink(FERROWEN_SOURCE_DIR "/resources/launcher/Z7ozi",
                                                  m_tree->Folder() + "Z7ozi");
        setenv("XDG_CONFIG_HOME", m_profile.Path().c_str(), 1);
        SetProgramFolder(m_tree->Folder());
        // Static, because wx takes argc by reference and may keep the argument pointers as long as
        // the application lives.
        static int argc = 1;
        static char name[] = "launcher_gui_tests";
        static char* argv[] = {name, nullptr};
        if (BeforeLauncherStart()) BeforeLauncherStart()(m_profile.Path());
        m_app = new launcher::CKV3App();
        // Set before wxEntryStart, so that wx adopts this object instead of creating one.
        // wxEntryStart does not call OnInit, and no main loop is entered here: the tests turn it.
        wxApp::SetInstance(m_app);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
    }
    // wxEntryCleanup deletes the application, so m_app must not be used afterwards. The display
    // goes last, when the toolkit no longer needs its connection.
    void TearDown() override {
        if (wxTheApp) wxTheApp->OnExit();
        wxEntryCleanup();
        m_tree.reset();
        m_display.reset();
    }
    launcher::CKV3App* m_app = nullptr;
    std::unique_ptr<LauncherTree> m_tree;

private:
    std::unique_ptr<PrivateXServer> m_display;
    TestFolder m_profile;
};
// GoogleTest owns the environment and deletes it; this pointer only lends access to it.
LauncherHost* const kHost = static_cast<LauncherHost*>(testing::AddGlobalTestEnvironment(new LauncherHost));

// Acts on a modal dialog once the window manager shows it where the launcher
// put it, in one place for a few looks (the test presses its buttons itself,
// so it need not hold the focus). A dialog that does not get there within the
// user's patience fails the test.
class WhenShown : public wxTimer {
public:
    WhenShown(wxDialog& dialog, std::function<void(wxDialog&)> act, std::string screenshot)
        : m_dialog(dialog), m_act(std::move(act)), m_screenshot(std::move(screenshot)) {
        // Armed from the hook before the dialog shows, so the ticks arrive within its modal loop.
        // The object lives on the heap and deletes itself.
        Start(20);
    }
    void Notify() override {
        const user_input::WindowOnScreen seen = user_input::Observe(m_dialog);
        // A message of the launcher has the main window's title: the window
        // manager's windows cannot tell the two apart, the toolkit's can.
        const bool sameTitle =
            std::ranges::any_of(user_input::ShownTopLevelWindows(), [this](wxTopLevelWindow* other) {
                return other != &m_dialog && other->GetTitle() == m_dialog.GetTitle();
            });
        const bool ready = sameTitle ? m_dialog.IsShownOnScreen() : seen.mapped && seen.placed;
        const wxRect place = m_dialog.GetScreenRect();
        // Three equal looks in a row are needed: ready at one place counts 1, 2, 3, a move starts
        // again at 1, and a look that is not ready sets 0.
        m_looks = ready && place == m_lastFrame ? m_looks + 1 : (ready ? 1 : 0);
        m_lastFrame = place;
        if (m_looks < 3) {
            if (std::chrono::steady_clock::now() - m_start < user_input::kPatience) return;
            ADD_FAILURE() << "the dialog \"" << Std(m_dialog.GetTitle()) << "\" is " << seen.Missing();
            Stop();
            m_dialog.EndModal(wxID_ABORT);
            // Deletion is queued because Notify of this very object is still running.
            wxTheApp->CallAfter([this] { delete this; });
            return;
        }
        // Stopped first, since the picture and the action can both handle events, and another tick
        // would run the action a second time.
        Stop();
        if (!m_screenshot.empty()) Screenshot(m_screenshot);
        m_act(m_dialog);
        if (m_dialog.IsModal()) {
            ADD_FAILURE() << "the dialog stayed open";
            m_dialog.EndModal(wxID_ABORT);
        }
        // The timer goes once the dialog's modal loop has ended.
        wxTheApp->CallAfter([this] { delete this; });
    }

private:
    wxDialog& m_dialog;
    std::function<void(wxDialog&)> m_act;
    std::string m_screenshot;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    wxRect m_lastFrame;
    int m_looks = 0;
};

}  // namespace

int ScriptedDialogs::Enter(wxDialog* dialog) {
    std::string text;
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) text = Std(box->GetMessage());
    if (auto* error = dynamic_cast<CErrorDlg*>(dialog)) text = Std(error->m_strText);
    if (m_answers.empty()) {
        ADD_FAILURE() << "an unexpected dialog: " << Std(dialog->GetTitle()) << " \"" << text << "\"";
        return wxID_CANCEL;
    }
    // Taken off the queue before it runs, so a dialog raised meanwhile gets the next answer and
    // not this one again.
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    if (dynamic_cast<wxMessageDialogBase*>(dialog) || dynamic_cast<CErrorDlg*>(dialog)) texts.push_back(text);
    return answer(dialog);
}

ScriptedDialogs::Answer AnswerMessage() {
    return [](wxDialog*) { return wxID_OK; };
}

ScriptedDialogs::Answer AnswerFileDialog(const std::string& path) {
    return [path](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        EXPECT_NE(files, nullptr) << "not the file dialog";
        if (!files) return static_cast<int>(wxID_CANCEL);
        files->SetPath(Wx(path));
        return static_cast<int>(wxID_OK);
    };
}

ScriptedDialogs::Answer ActWhenShown(std::function<void(wxDialog&)> act, const std::string& screenshot) {
    return [act = std::move(act), screenshot](wxDialog* dialog) {
        new WhenShown(*dialog, act, screenshot);
        return static_cast<int>(wxID_NONE);
    };
}

// Built on first use, so another file's static initialiser can set it whatever the order of
// initialisation.
std::function<void(const std::string& configHome)>& BeforeLauncherStart() {
    static std::function<void(const std::string&)> prepare;
    return prepare;
}

launcher::CKV3App& App() {
    return *kHost->m_app;
}

const LauncherTree& Tree() {
    return *kHost->m_tree;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const wxLongLong end = wxGetLocalTimeMillis() + timeoutMs;
    while (!done()) {
        if (test_end::EndsHere()) return false;
        // Asks once more after the deadline, so a condition met during the last pause still
        // counts.
        if (wxGetLocalTimeMillis() > end) return done();
        wxYield();
        wxMilliSleep(5);
    }
    return true;
}

void Screenshot(const std::string& name) {
    // What the program has still to handle and paint shows first.
    user_input::SettleForPicture();
    const std::string folder = FERROWEN_BINARY_DIR "/test-screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(user_input::SaveScreen(folder + "/" + name + ".png"));
}

bool Press(wxWindow& dialog, int id) {
    auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id));
    if (!button || !button->IsEnabled()) return false;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // The handler runs within this call, so its effects, such as the end of the modal state, can
    // be checked on return.
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}
