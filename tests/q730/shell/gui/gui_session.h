// Runs the Q730 configurator in the test process: the real application object
// with a program folder of its own (the staged bundle and data files linked
// in), its own profile and run-time folders, and modal dialogs answered by
// the test instead of a user.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "private_x_server.h"
#include "support/gui/scripted_dialogs.h"
#include "support/test_folder.h"

namespace q730 {
class CConfiguratorApp;
class CMainFrame;
}  // namespace q730
using q730::CConfiguratorApp;
using q730::CMainFrame;

ScriptedDialogs::Answer AnswerModelSelect(int modelIndex, int projectKind);

class GuiSession {
public:
    GuiSession();
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

    // Starts the program with the arguments; false when its start-up ended it.
    bool Start(const std::vector<std::string>& args = {});
    // Saves a new project of a drive model as <work>/list.qpc and starts the
    // program with it: the project is open in the parameter view.
    bool StartWithProject(int modelCode);
    // Starts the program and makes a new ladder project of the first model,
    // shown in the ladder view.
    bool StartWithLadder();
    // Closes the main window as the user would and ends the program.
    void Stop();
    // Lets the program handle what is waiting: events, idle work, painting.
    void Pump(int rounds = 5);
    // Pumps until `done` holds; false when ten seconds passed first.
    bool PumpUntil(const std::function<bool()>& done);

    CConfiguratorApp& App();
    CMainFrame& Frame();
    // Runs a menu command through the main window.
    void Command(int id);

    const TestFolder& ProgramFolder() const { return m_program; }
    const TestFolder& RunFolder() const { return m_run; }
    const TestFolder& ConfigFolder() const { return m_config; }
    // The program's folder in the user's config folder, where its port
    // settings and device list are kept: a path to use with ConfigFolder().
    static constexpr const char* kUserFolder = "M7-H4100 Ferrowen/";
    const TestFolder& Work() const { return m_work; }

    // The screen as a PNG file, the program's main window raised and then
    // front, when given; false when it could not be taken.
    static bool SaveScreenshot(const std::string& path, wxWindow* front = nullptr);

    ScriptedDialogs dialogs;

private:
    PrivateXServer m_display;
    TestFolder m_program;
    TestFolder m_run;
    TestFolder m_config;
    TestFolder m_work;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    CConfiguratorApp* m_app = nullptr;
    bool m_running = false;
};

// The text of a pane of the main window's status bar.
std::string StatusPane(GuiSession& session, int pane);
// The set value of parameter GG-NN of the shown project.
std::string& ProjectSetValue(CMainFrame& frame, int group, int number);

// The staged program folder of the build.
std::string StagedProgramFolder();

// The text of the main frame's status bar pane `pane`.
std::string Pane(GuiSession& s, int pane);
