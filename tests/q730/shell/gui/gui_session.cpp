/*
 * Puts the configurator into a test's process and takes it out again. The constructor prepares the
 * folders and the environment before any application object exists; the start calls then create
 * that object, and commands go to its main window. Modal dialogs met on the way are answered from
 * `dialogs`, so a test queues an answer before the call that raises the dialog. The application
 * and its frame can be reached only between a successful start and Stop, since m_app is null
 * otherwise.
 */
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
        // A wrong dialog fails the test but is still cancelled, so the run goes on.
        if (!select) return static_cast<int>(wxID_CANCEL);
        select->m_model->SetSelection(modelIndex);
        select->m_kind->SetSelection(projectKind);
        // Returning OK presses no button, so the choice is stored here, after both selections are
        // set.
        select->StoreChoice();
        return static_cast<int>(wxID_OK);
    };
}

std::string StatusPane(GuiSession& session, int pane) {
    return Std(session.Frame().GetStatusBar()->GetStatusText(pane));
}

// Needs a shown project. The reference points into the document's own entries, so a test can edit
// through it, but must not keep it once the project is dropped.
std::string& ProjectSetValue(CMainFrame& frame, int group, int number) {
    CQ730Doc& doc = frame.Document()->Core();
    const auto position = static_cast<size_t>(doc.ParamIndex(group, number));
    // A negative position would become a huge size_t, so at() throws instead of reading outside
    // the entries.
    return doc.Groups().at(static_cast<size_t>(GroupIndexOf(group))).entries.at(position).setValue;
}

std::string Pane(GuiSession& s, int pane) {
    return Std(s.Frame().GetStatusBar()->GetStatusText(pane));
}

std::string StagedProgramFolder() {
    return FERROWEN_BINARY_DIR "/stage/M7-H4100 Ferrowen/";
}

GuiSession::GuiSession() {
    // The program's folder: the staged bundle and data, and room for its own files.
    for (const char* name : {"Uiskin", "PARAM.DAT", "IntialParam.DAT", "M7-H4100.SPE"})
        fs::create_symlink(StagedProgramFolder() + name, m_program.File(name));
    // The XDG rules want the run-time folder open to its owner alone.
    chmod(m_run.Path().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", m_run.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
    fs::create_directory(m_config.File(kUserFolder));
    SetProgramFolder(m_program.Path());
}

GuiSession::~GuiSession() {
    // Runs before the members go, while the program's folders and display still exist.
    Stop();
    SetProgramFolder("");
    SetUserSettingsFolder("");
}

bool GuiSession::Start(const std::vector<std::string>& args) {
    m_args = {"M7-H4100 Ferrowen"};
    m_args.insert(m_args.end(), args.begin(), args.end());
    m_argv.clear();
    // Pointers are taken only once m_args is complete, as its growth could move the strings.
    // Start({path}) gives name, path and the closing null.
    for (std::string& arg : m_args) m_argv.push_back(arg.data());
    m_argv.push_back(nullptr);
    m_app = new CConfiguratorApp;
    m_running = EnterProgram(m_app, m_argv);
    if (!m_running) m_app = nullptr;
    return m_running;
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

bool GuiSession::StartWithLadder() {
    if (!Start()) return false;
    dialogs.Expect(AnswerModelSelect(0, CModelSelectDlg::kLadderProject));
    Command(cmd::FileNew);
    return Frame().GetPlcView() != nullptr;
}

void GuiSession::Stop() {
    // Lets a test stop early and the destructor call this again.
    if (!m_running) return;
    LeaveProgram(m_app, m_app->MainFrame());
    m_running = false;
    m_app = nullptr;
}

void GuiSession::Pump(int rounds) {
    PumpEvents(rounds);
}

bool GuiSession::PumpUntil(const std::function<bool()>& done) {
    return PumpEventsUntil(done);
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
    // Handlers run inside this call, so a modal dialog must be answered before it returns; Pump
    // then handles what they left waiting.
    Frame().ProcessWindowEvent(event);
    Pump();
}

bool GuiSession::SaveScreenshot(const std::string& path, wxWindow* front) {
    return SaveScreenPicture(path, front);
}
