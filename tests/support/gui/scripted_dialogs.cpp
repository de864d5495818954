// Modal dialogs of a program under test answered by the test instead of a
// user, screenshots of the test display, and presses of buttons as users
// make them. Program-neutral: both configurators' GUI harnesses use it.
#include "scripted_dialogs.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "q730/shell/gui/x_server.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/file_chooser.h"
#include "support/gui/test_end.h"
#include "support/gui/user_input.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

void Record(const wxString& text) {
    if (ScriptedDialogs* current = ScriptedDialogs::Current()) current->texts.push_back(Std(text));
}

// What a dialog says: the message of a box, the text of an error dialog, or its title.
wxString Said(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) return box->GetMessage();
    if (auto* error = dynamic_cast<CErrorDlg*>(dialog)) return error->m_strText;
    return dialog->GetTitle();
}

// The title the window manager shows for a dialog (a box's is its caption).
std::string TitleOf(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) return Std(box->GetCaption());
    return Std(dialog->GetTitle());
}

// Placed: every shown child of the dialog lies inside the dialog on screen.
// While the window manager frames and moves a new dialog, the dialog's own
// place and its children's, read from the X server, disagree for a moment.
bool ChildrenPlacedInside(wxDialog* dialog) {
    const wxRect outer = dialog->GetScreenRect();
    for (const wxWindow* child : dialog->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        if (!outer.Contains(child->GetScreenRect())) return false;
    }
    return true;
}

std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return "start";
    // A parameterised test's name holds '/': one file name, not folders.
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

}  // namespace

int ScriptedDialogs::Enter(wxDialog* dialog) {
    // The generic message box enters twice (its own ShowModal, then the
    // dialog's): the first answer holds for both.
    if (std::find(m_entered.begin(), m_entered.end(), dialog) != m_entered.end()) return wxID_NONE;
    // The test ends: nothing of it answers or works a dialog any more.
    if (test_end::Ending()) return wxID_CANCEL;
    const test_end::CalledBack calledBack;
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << Std(Said(dialog));
        return wxID_CANCEL;
    }
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    const int given = answer(dialog);
    // Shown: its end calls Exit.
    if (given == wxID_NONE) m_entered.push_back(dialog);
    return given;
}

// Watches a dialog that is shown as for a user: once it is on screen, the
// topmost window and has the focus, the user acts; then it must close.
class ScriptedDialogs::UserAtDialog : public wxTimer {
public:
    UserAtDialog(wxDialog* dialog, std::function<void(wxDialog*)> act, std::string screenshot)
        : m_dialog(dialog), m_act(std::move(act)), m_screenshot(std::move(screenshot)) {
        Start(20);
    }
    wxDialog* Dialog() const { return m_dialog; }

    void Notify() override {
        if (test_end::Ending()) {
            Stop();
            Close();
            return;
        }
        const auto now = Clock::now();
        if (m_actedAt) {
            if (now - *m_actedAt > user_input::kPatience) Give_up("the user's press did not close it");
            return;
        }
        const FocusedWindow focused = WindowWithFocus();
        const bool onTop = focused.found && focused.topmost && focused.title == TitleOf(m_dialog);
        const wxRect place = m_dialog->GetScreenRect();
        // The X server shows the dialog where the program believes it is (a
        // box of the toolkit keeps no such belief).
        const bool placed =
            dynamic_cast<wxMessageDialogBase*>(m_dialog) || user_input::Observe(*m_dialog).placed;
        const bool ready = onTop && placed && place == m_lastPlace && ChildrenPlacedInside(m_dialog);
        m_lastPlace = place;
        // Painted and settled: a few ticks on top with the focus, in one place
        // with its children inside it.
        m_readyTicks = ready ? m_readyTicks + 1 : 0;
        if (m_readyTicks >= 5) {
            // Read from the X server: wx's copy of the screen can still show
            // the state before the dialog came.
            if (!m_screenshot.empty()) Screenshot(m_screenshot);
            m_actedAt = now;
            m_act(m_dialog);
        } else if (now - m_start > user_input::kPatience) {
            Give_up(onTop ? std::string("it was not placed: its children are not inside it or it still moves")
                          : "it is not the topmost window with the focus (the focus is on \"" +
                                focused.title + (focused.topmost ? "\", on top)" : "\", not on top)"));
        }
    }

private:
    void Give_up(const std::string& why) {
        Stop();
        // The user never got to act: the test ends (support/gui/test_end.h).
        GTEST_MESSAGE_("Failed", ::testing::TestPartResult::kFatalFailure)
            << "dialog \"" << TitleOf(m_dialog) << "\" (" << Std(Said(m_dialog)) << "): " << why;
        Screenshot(CurrentTestName() + "-dialog");
        Close();
    }

    void Close() {
        // The program's dialogs end modally; a box of the toolkit runs a loop
        // of its own, which Escape ends when the box has the focus.
        if (m_dialog->IsModal())
            m_dialog->EndModal(wxID_CANCEL);
        else
            wxUIActionSimulator().Char(WXK_ESCAPE);
    }

    wxDialog* m_dialog;
    std::function<void(wxDialog*)> m_act;
    std::string m_screenshot;
    Clock::time_point m_start = Clock::now();
    std::optional<Clock::time_point> m_actedAt;
    wxRect m_lastPlace;
    int m_readyTicks = 0;
};

namespace {
ScriptedDialogs* g_current = nullptr;
}  // namespace

ScriptedDialogs::ScriptedDialogs() {
    Register();
    g_current = this;
    test_end::AtEnd(this, [this] { DropAnswers(); });
}

ScriptedDialogs::~ScriptedDialogs() {
    test_end::AtEnd(this, {});
    Unregister();
    if (g_current == this) g_current = nullptr;
}

ScriptedDialogs* ScriptedDialogs::Current() {
    return g_current;
}

void RecordDialogText(const wxString& text) {
    Record(text);
}

void ScriptedDialogs::ActAsUser(wxDialog* dialog, std::function<void(wxDialog*)> act,
                                const std::string& screenshot) {
    m_users.push_back(std::make_unique<UserAtDialog>(dialog, std::move(act), screenshot));
}

void ScriptedDialogs::Exit(wxDialog* dialog) {
    std::erase(m_entered, dialog);
    std::erase_if(m_users, [dialog](const auto& user) { return user->Dialog() == dialog; });
}

ScriptedDialogs::Answer PressButton(int buttonId, const std::string& screenshot) {
    return [buttonId, screenshot](wxDialog* dialog) {
        Record(Said(dialog));
        ScriptedDialogs::Current()->ActAsUser(
            dialog,
            [buttonId](wxDialog* shown) {
                wxWindow* button = shown->FindWindow(buttonId);
                const wxRect inside(wxPoint(0, 0), shown->GetClientSize());
                if (!button || !button->IsShownOnScreen() || !inside.Contains(button->GetRect())) {
                    ADD_FAILURE() << "the button " << buttonId << " is not shown inside the dialog \""
                                  << TitleOf(shown) << "\"";
                    return;
                }
                wxUIActionSimulator user;
                user.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
                user.MouseClick();
            },
            screenshot);
        return static_cast<int>(wxID_NONE);
    };
}

ScriptedDialogs::Answer ActOnScreen(std::function<void(wxDialog*)> act, const std::string& screenshot) {
    return [act = std::move(act), screenshot](wxDialog* dialog) {
        ScriptedDialogs::Current()->ActAsUser(dialog, act, screenshot);
        return static_cast<int>(wxID_NONE);
    };
}

ScriptedDialogs::Answer PressKey(int keyCode, const std::string& screenshot, bool* acted) {
    return [keyCode, screenshot, acted](wxDialog* dialog) {
        Record(Said(dialog));
        ScriptedDialogs::Current()->ActAsUser(
            dialog,
            [keyCode, acted](wxDialog*) {
                if (acted) *acted = true;
                wxUIActionSimulator().Char(keyCode);
            },
            screenshot);
        return static_cast<int>(wxID_NONE);
    };
}

ScriptedDialogs::Answer AnswerMessageBox(int id) {
    return [id](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        EXPECT_NE(box, nullptr) << "expected a message box";
        if (box) Record(box->GetMessage());
        return id;
    };
}

ScriptedDialogs::Answer AnswerErrorDialog() {
    return [](wxDialog* dialog) {
        auto* error = dynamic_cast<CErrorDlg*>(dialog);
        EXPECT_NE(error, nullptr) << "expected the error dialog";
        if (error) Record(error->m_strText);
        return static_cast<int>(wxID_CANCEL);
    };
}

ScriptedDialogs::Answer AnswerFileDialog(const std::string& path) {
    return [path](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        EXPECT_NE(files, nullptr) << "expected a file dialog";
        if (!files) return static_cast<int>(wxID_CANCEL);
        // The chooser loads folders in the background; let it finish before the
        // dialog goes, as it does while a user looks at it: destroyed mid-load
        // it reports its own tree views gone. A path in a folder that does not
        // exist starts no load (and a load would replace the path).
        files->SetPath(Wx(path));
        if (fs::is_directory(fs::path(path).parent_path())) SettleFileChooser();
        return static_cast<int>(wxID_OK);
    };
}

ScriptedDialogs::Answer CancelDialog() {
    return [](wxDialog*) { return static_cast<int>(wxID_CANCEL); };
}

bool ClickButton(wxWindow& dialog, int buttonId) {
    wxWindow* button = dialog.FindWindow(buttonId);
    EXPECT_NE(button, nullptr) << "no button " << buttonId;
    if (!button) return false;
    EXPECT_TRUE(button->IsEnabled()) << Std(button->GetLabel()) << " is disabled";
    if (!button->IsEnabled()) return false;
    wxCommandEvent click(wxEVT_BUTTON, buttonId);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    return true;
}

ScriptedDialogs::Answer ActAndPress(std::function<void(wxDialog&)> act, int buttonId) {
    return [act = std::move(act), buttonId](wxDialog* dialog) {
        dialog->CallAfter([dialog, act, buttonId] {
            if (act) act(*dialog);
            if (dialog->IsModal() && !ClickButton(*dialog, buttonId)) dialog->EndModal(wxID_CANCEL);
        });
        return static_cast<int>(wxID_NONE);
    };
}

std::string ScreenshotPath(const std::string& name) {
    const std::string folder = FERROWEN_BINARY_DIR "/test-screenshots/";
    fs::create_directories(folder);
    return folder + name + ".png";
}

void Screenshot(const std::string& name, wxWindow* front) {
    SaveScreenPicture(ScreenshotPath(name), front);
}

bool SaveScreenPicture(const std::string& path, wxWindow* front) {
    if (!wxTheApp) return false;
    // Tests running side by side share the X server: bring this program's
    // window to the top first (no window manager is needed for that).
    if (wxWindow* top = wxTheApp->GetTopWindow()) {
        top->Raise();
    }
    if (front) front->Raise();
    user_input::SettleForPicture(front);
    // Read from the X server: wx's copy of the screen can still show the state
    // before a modal dialog came.
    if (user_input::SaveScreen(path)) return true;
    wxScreenDC screen;
    const wxSize size = screen.GetSize();
    wxBitmap shot(size);
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return shot.ConvertToImage().SaveFile(Wx(path), wxBITMAP_TYPE_PNG);
}

namespace {

class FailingLog : public wxLogStderr {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override {
        if (level <= wxLOG_Warning) ADD_FAILURE() << "the toolkit would show a box: " << Std(text);
        wxLogStderr::DoLogRecord(level, text, info);
    }
};

}  // namespace

bool EnterProgram(wxApp* app, std::vector<char*>& argv) {
    wxApp::SetInstance(app);
    int argc = static_cast<int>(argv.size()) - 1;
    if (!wxEntryStart(argc, argv.data())) return false;
    // Messages of wx's own log go to the error output, where the test run
    // shows them; a warning or an error, which the program would show the user
    // in a box of the toolkit, fails the test. A failed wx check fails the
    // test instead of opening a box.
    delete wxLog::SetActiveTarget(new FailingLog);
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE_AT(Std(file).c_str(), line)
                << "wx check failed in " << Std(func) << ": " << Std(cond) << " " << Std(msg);
        });
    if (app->CallOnInit()) {
        PumpEvents();
        return true;
    }
    app->OnExit();
    wxEntryCleanup();
    return false;
}

void LeaveProgram(wxApp* app, wxWindow* mainWindow) {
    // The program closes as after any test, one that ended at a failure too.
    test_end::Unwound();
    if (::testing::Test::HasFailure()) SaveScreenPicture(ScreenshotPath(CurrentTestName()));
    if (mainWindow) mainWindow->Close(true);
    PumpEvents();
    app->OnExit();
    wxEntryCleanup();
}

void PumpEvents(int rounds) {
    const test_end::CalledBack calledBack;
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

bool PumpEventsUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + user_input::kPatience;
    for (;;) {
        if (test_end::EndsHere()) return false;
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        PumpEvents(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
