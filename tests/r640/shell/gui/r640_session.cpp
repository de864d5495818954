#include "r640_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/statusbr.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "r640/shell/command_table.h"
#include "r640/shell/ui/configurator_app.h"
#include "r640/shell/ui/main_frame.h"
#include "shared/base/program_folder.h"
#include "shared/ui/wx_text.h"

namespace fs = std::filesystem;

namespace {

std::string StagedProgramFolder() {
    return FERROWEN_BINARY_DIR "/stage/M7-6300 Ferrowen/";
}

class FailingLog : public wxLogStderr {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override {
        if (level <= wxLOG_Warning) ADD_FAILURE() << "the toolkit would show a box: " << Std(text);
        wxLogStderr::DoLogRecord(level, text, info);
    }
};

}  // namespace

R640Session::R640Session() {
    for (const char* name : {"Uiskin", "PARAM.DAT", "PARAMS.DAT", "IntialParam.DAT", "M7-6300.SPE"})
        fs::create_symlink(StagedProgramFolder() + name, m_program.File(name));
    chmod(m_run.Path().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", m_run.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
    SetProgramFolder(m_program.Path() + "/");
}

R640Session::~R640Session() {
    Stop();
    SetProgramFolder("");
}

bool R640Session::Start(const std::vector<std::string>& args) {
    m_args = {"M7-6300 Ferrowen"};
    m_args.insert(m_args.end(), args.begin(), args.end());
    m_argv.clear();
    for (std::string& arg : m_args) m_argv.push_back(arg.data());
    m_argv.push_back(nullptr);
    m_app = new r640::CConfiguratorApp;
    wxApp::SetInstance(m_app);
    int argc = static_cast<int>(m_args.size());
    if (!wxEntryStart(argc, m_argv.data())) return false;
    m_running = true;
    delete wxLog::SetActiveTarget(new FailingLog);
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE_AT(Std(file).c_str(), line)
                << "wx check failed in " << Std(func) << ": " << Std(cond) << " " << Std(msg);
        });
    if (!m_app->CallOnInit()) {
        m_app->OnExit();
        wxEntryCleanup();
        m_running = false;
        m_app = nullptr;
        return false;
    }
    Pump();
    return true;
}

void R640Session::Stop() {
    if (!m_running) return;
    if (::testing::Test::HasFailure()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        SaveScreenPicture(ScreenshotPath(std::string(info->test_suite_name()) + "." + info->name()));
    }
    if (r640::CMainFrame* frame = m_app->MainFrame()) frame->Close(true);
    Pump();
    m_app->OnExit();
    wxEntryCleanup();
    m_running = false;
    m_app = nullptr;
}

void R640Session::Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

bool R640Session::PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Pump(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

r640::CConfiguratorApp& R640Session::App() {
    return *m_app;
}

r640::CMainFrame& R640Session::Frame() {
    return *m_app->MainFrame();
}

void R640Session::Command(int id) {
    wxCommandEvent event(wxEVT_MENU, r640::CommandWindowId(id));
    event.SetEventObject(&Frame());
    Frame().ProcessWindowEvent(event);
    Pump();
}

bool R640Session::IsEnabled(int id) {
    wxUpdateUIEvent event(r640::CommandWindowId(id));
    event.SetEventObject(&Frame());
    Frame().ProcessWindowEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
}

std::string StatusPane(R640Session& session, int pane) {
    return Std(session.Frame().GetStatusBar()->GetStatusText(pane));
}
