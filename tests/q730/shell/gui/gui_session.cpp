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
#include "x_server.h"

using namespace q730;

namespace fs = std::filesystem;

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

namespace {

class FailingLog : public wxLogStderr {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override {
        if (level <= wxLOG_Warning) ADD_FAILURE() << "the toolkit would show a box: " << Std(text);
        wxLogStderr::DoLogRecord(level, text, info);
    }
};

}  // namespace
GuiSession::GuiSession() {
    // The program's folder: the staged bundle and data, and room for its own files.
    for (const char* name : {"Uiskin", "PARAM.DAT", "IntialParam.DAT", "M7-H4100.SPE"})
        fs::create_symlink(StagedProgramFolder() + name, m_program.File(name));
    chmod(m_run.Path().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", m_run.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
    SetProgramFolder(m_program.Path());
}

GuiSession::~GuiSession() {
    Stop();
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
    return SaveScreenPicture(path, front);
}
