#include "gui_session.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "q730/document/q730_doc.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/program_folder.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/file_chooser.h"
#include "x_server.h"

using namespace q730;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

ScriptedDialogs* g_current = nullptr;

void Record(const wxString& text) {
    if (g_current) g_current->texts.push_back(Std(text));
}

// What a dialog says: the message of a box, the text of an error dialog, or its title.
wxString Said(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) return box->GetMessage();
    if (auto* error = dynamic_cast<CErrorDlg*>(dialog)) return error->m_strText;
    return dialog->GetTitle();
}

// The title the window manager shows for a dialog (a box's is its caption).
std::string TitleOf(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) return Std(box->GetCaption());
    return Std(dialog->GetTitle());
}

std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : "start";
}

}  // namespace

int ScriptedDialogs::Enter(wxDialog* dialog) {
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << Std(Said(dialog));
        return wxID_CANCEL;
    }
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer(dialog);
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
        const auto now = Clock::now();
        if (m_actedAt) {
            if (now - *m_actedAt > std::chrono::seconds(5)) Give_up("the user's press did not close it");
            return;
        }
        const FocusedWindow focused = WindowWithFocus();
        const bool ready = focused.found && focused.topmost && focused.title == TitleOf(m_dialog);
        // Painted and settled: a few ticks on top with the focus.
        m_readyTicks = ready ? m_readyTicks + 1 : 0;
        if (m_readyTicks >= 5) {
            if (!m_screenshot.empty()) GuiSession::SaveScreenshot(ScreenshotPath(m_screenshot), nullptr);
            m_actedAt = now;
            m_act(m_dialog);
        } else if (now - m_start > std::chrono::seconds(10)) {
            Give_up("it is not the topmost window with the focus (the focus is on \"" + focused.title +
                    (focused.topmost ? "\", on top)" : "\", not on top)"));
        }
    }

private:
    void Give_up(const std::string& why) {
        Stop();
        ADD_FAILURE() << "dialog \"" << TitleOf(m_dialog) << "\" (" << Std(Said(m_dialog)) << "): " << why;
        GuiSession::SaveScreenshot(ScreenshotPath(CurrentTestName() + "-dialog"));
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
    int m_readyTicks = 0;
};

ScriptedDialogs::ScriptedDialogs() {
    Register();
}

ScriptedDialogs::~ScriptedDialogs() {
    Unregister();
}

void ScriptedDialogs::ActAsUser(wxDialog* dialog, std::function<void(wxDialog*)> act,
                                const std::string& screenshot) {
    m_users.push_back(std::make_unique<UserAtDialog>(dialog, std::move(act), screenshot));
}

void ScriptedDialogs::Exit(wxDialog* dialog) {
    std::erase_if(m_users, [dialog](const auto& user) { return user->Dialog() == dialog; });
}

ScriptedDialogs::Answer PressButton(int buttonId, const std::string& screenshot) {
    return [buttonId, screenshot](wxDialog* dialog) {
        Record(Said(dialog));
        g_current->ActAsUser(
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

ScriptedDialogs::Answer PressKey(int keyCode, const std::string& screenshot) {
    return [keyCode, screenshot](wxDialog* dialog) {
        Record(Said(dialog));
        g_current->ActAsUser(
            dialog, [keyCode](wxDialog*) { wxUIActionSimulator().Char(keyCode); }, screenshot);
        return static_cast<int>(wxID_NONE);
    };
}

ScriptedDialogs::Answer AnswerMessageBox(int id) {
    return [id](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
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

ScriptedDialogs::Answer AnswerModelSelect(int modelIndex, int projectKind) {
    return [modelIndex, projectKind](wxDialog* dialog) {
        auto* select = dynamic_cast<CModelSelectDlg*>(dialog);
        EXPECT_NE(select, nullptr) << "expected the model select dialog";
        if (!select) return static_cast<int>(wxID_CANCEL);
        select->m_model->SetSelection(modelIndex);
        select->m_kind->SetSelection(projectKind);
        select->StoreChoice();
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

std::string StatusPane(GuiSession& session, int pane) {
    return Std(session.Frame().GetStatusBar()->GetStatusText(pane));
}

std::string& ProjectSetValue(CMainFrame& frame, int group, int number) {
    CQ730Doc& doc = frame.Document()->Core();
    const auto position = static_cast<size_t>(doc.ParamIndex(group, number));
    return doc.Groups().at(static_cast<size_t>(GroupIndexOf(group))).entries.at(position).setValue;
}

std::string StagedProgramFolder() {
    return FERROWEN_BINARY_DIR "/stage/M7-H4100 Ferrowen/";
}

std::string ScreenshotPath(const std::string& name) {
    const std::string folder = FERROWEN_BINARY_DIR "/test-screenshots/";
    fs::create_directories(folder);
    return folder + name + ".png";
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
void Screenshot(const std::string& name, wxWindow* front) {
    const std::string path = ScreenshotPath(name);
    GuiSession::SaveScreenshot(path, front);
    if (std::system("command -v import > /dev/null") == 0)
        std::system(("import -window root '" + path + "'").c_str());
}

GuiSession::GuiSession() {
    // The program's folder: the staged bundle and data, and room for its own files.
    for (const char* name : {"Uiskin", "PARAM.DAT", "IntialParam.DAT", "M7-H4100.SPE"})
        fs::create_symlink(StagedProgramFolder() + name, m_program.File(name));
    chmod(m_run.Path().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", m_run.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
    SetProgramFolder(m_program.Path());
    g_current = &dialogs;
}

GuiSession::~GuiSession() {
    Stop();
    g_current = nullptr;
    SetProgramFolder("");
}

bool GuiSession::Start(const std::vector<std::string>& args) {
    m_args = {"M7-H4100 Ferrowen"};
    m_args.insert(m_args.end(), args.begin(), args.end());
    m_argv.clear();
    for (std::string& arg : m_args) m_argv.push_back(arg.data());
    m_argv.push_back(nullptr);
    m_app = new CConfiguratorApp;
    wxApp::SetInstance(m_app);
    int argc = static_cast<int>(m_args.size());
    if (!wxEntryStart(argc, m_argv.data())) return false;
    m_running = true;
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
    const bool started = m_app->CallOnInit();
    if (!started) {
        m_app->OnExit();
        wxEntryCleanup();
        m_running = false;
        m_app = nullptr;
        return false;
    }
    Pump();
    return true;
}

bool GuiSession::StartWithProject(int modelCode) {
    ProjectFrameState frame;
    frame.modelCode = modelCode;
    CQ730Doc doc(frame);
    const std::string path = m_work.File("list.qpc");
    if (!doc.SaveProject(path) || !Start({path})) return false;
    Pump(10);
    return true;
}

void GuiSession::Stop() {
    if (!m_running) return;
    if (::testing::Test::HasFailure()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        SaveScreenshot(ScreenshotPath(std::string(info->test_suite_name()) + "." + info->name()));
    }
    if (CMainFrame* frame = m_app->MainFrame()) frame->Close(true);
    Pump();
    m_app->OnExit();
    wxEntryCleanup();
    m_running = false;
    m_app = nullptr;
}

void GuiSession::Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

bool GuiSession::PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Pump(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

CConfiguratorApp& GuiSession::App() {
    return *m_app;
}

CMainFrame& GuiSession::Frame() {
    return *m_app->MainFrame();
}

void GuiSession::Command(int id) {
    wxCommandEvent event(wxEVT_MENU, CommandWindowId(id));
    event.SetEventObject(&Frame());
    Frame().ProcessWindowEvent(event);
    Pump();
}

bool GuiSession::SaveScreenshot(const std::string& path, wxWindow* front) {
    if (!wxTheApp) return false;
    // Tests running side by side share the X server: bring this program's
    // window to the top first (no window manager is needed for that).
    if (wxWindow* top = wxTheApp->GetTopWindow()) {
        top->Raise();
    }
    if (front) front->Raise();
    // GTK paints on its frame clock: give it a few ticks to show the last changes.
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    wxScreenDC screen;
    const wxSize size = screen.GetSize();
    wxBitmap shot(size);
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return shot.ConvertToImage().SaveFile(Wx(path), wxBITMAP_TYPE_PNG);
}
