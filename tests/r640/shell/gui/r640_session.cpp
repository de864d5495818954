/*
 * Runs the complete configurator inside the test process. The constructor prepares private
 * program, runtime and settings folders, Start enters the program with a command line of the
 * test's choosing, and Stop or the destructor leaves it again. In between, tests send commands and
 * pump events. App, Frame and whatever goes through them need a successful Start first, because
 * they use m_app unchecked.
 */
#include "r640_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/evtloop.h>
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
#include "support/gui/event_loops.h"

namespace fs = std::filesystem;

namespace {

std::string StagedProgramFolder() {
    return FERROWEN_BINARY_DIR "/stage/M7-6300 Ferrowen/";
}

void SendCommand(r640::CMainFrame& frame, int id) {
    wxCommandEvent event(wxEVT_MENU, r640::CommandWindowId(id));
    event.SetEventObject(&frame);
    frame.ProcessWindowEvent(event);
}

}  // namespace

R640Session::R640Session() {
    // These are links and not copies, so a write through one of them would change the staged file.
    for (const char* name : {"Uiskin", "PARAM.DAT", "PARAMS.DAT", "IntialParam.DAT", "M7-6300.SPE"})
        fs::create_symlink(StagedProgramFolder() + name, m_program.File(name));
    // The XDG rules want the runtime folder open to its owner only.
    chmod(m_run.Path().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", m_run.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
    fs::create_directory(m_config.File(kUserFolder));
    SetProgramFolder(m_program.Path() + "/");
}

R640Session::~R640Session() {
    // The program is left first, while its folders are still set.
    Stop();
    SetProgramFolder("");
    SetUserSettingsFolder("");
}

bool R640Session::Start(const std::vector<std::string>& args) {
    m_args = {"M7-6300 Ferrowen"};
    m_args.insert(m_args.end(), args.begin(), args.end());
    m_argv.clear();
    // The pointers lead into m_args, so it must be complete before this loop: adding a string
    // later could move the others. One argument gives three entries: program name, argument and
    // closing null.
    for (std::string& arg : m_args) m_argv.push_back(arg.data());
    m_argv.push_back(nullptr);
    m_app = new r640::CConfiguratorApp;
    m_running = EnterProgram(m_app, m_argv);
    if (!m_running) {
        m_app = nullptr;
        return false;
    }
    // New makes a project of the frame's current model; a test that goes
    // through the model dialog sets its slot again.
    if (m_app->MainFrame()) m_app->MainFrame()->Hooks().selectModel = {};
    return true;
}

void R640Session::Stop() {
    // Makes a second call harmless, as when a test stops the session and the destructor follows.
    if (!m_running) return;
    LeaveProgram(m_app, m_app->MainFrame());
    m_running = false;
    m_app = nullptr;
}

void R640Session::Pump(int rounds) {
    PumpEvents(rounds);
}

bool R640Session::PumpUntil(const std::function<bool()>& done) {
    return PumpEventsUntil(done);
}

r640::CConfiguratorApp& R640Session::App() {
    return *m_app;
}

r640::CMainFrame& R640Session::Frame() {
    return *m_app->MainFrame();
}

void R640Session::Command(int id) {
    SendCommand(Frame(), id);
    Pump();
}

void R640Session::FromLoop(const std::function<void()>& work) {
    ::FromLoop(work);
}

void R640Session::CommandFromLoop(int id) {
    FromLoop([this, id] { SendCommand(Frame(), id); });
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
