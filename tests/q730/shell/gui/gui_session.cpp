#include "gui_session.h"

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
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>

#include "q730/document/q730_doc.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "shared/base/program_folder.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"

using namespace q730;

namespace fs = std::filesystem;

int ScriptedDialogs::Enter(wxDialog* dialog) {
    if (m_answers.empty()) {
        wxString what = dialog->GetTitle();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) what = box->GetMessage();
        if (auto* error = dynamic_cast<CErrorDlg*>(dialog)) what = error->m_strText;
        ADD_FAILURE() << "unexpected dialog: " << Std(what);
        return wxID_CANCEL;
    }
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer(dialog);
}

namespace {

ScriptedDialogs* g_current = nullptr;

void Record(const wxString& text) {
    if (g_current) g_current->texts.push_back(Std(text));
}

}  // namespace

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
        files->SetPath(Wx(path));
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

PrivateXServer::PrivateXServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (child > 0 && !number.empty()) {
        m_pid = child;
        setenv("DISPLAY", (":" + number).c_str(), 1);
    } else if (child > 0) {
        waitpid(child, nullptr, 0);
    }
}

PrivateXServer::~PrivateXServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

std::string StagedProgramFolder() {
    return FERROWEN_BINARY_DIR "/stage/M7-H4100 Ferrowen/";
}

std::string ScreenshotPath(const std::string& name) {
    const std::string folder = FERROWEN_BINARY_DIR "/test-screenshots/";
    fs::create_directories(folder);
    return folder + name + ".png";
}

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
    // shows them; a failed wx check fails the test instead of opening a box.
    delete wxLog::SetActiveTarget(new wxLogStderr);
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
