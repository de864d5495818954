// Runs the R640 configurator in the test process: the real application object
// with a program folder of its own (the staged bundle and data files linked
// in), its own profile and run-time folders, and modal dialogs answered by
// the test instead of a user.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "q730/shell/gui/private_x_server.h"
#include "support/gui/scripted_dialogs.h"
#include "support/test_folder.h"

namespace r640 {
class CConfiguratorApp;
class CMainFrame;
}  // namespace r640

class R640Session {
public:
    R640Session();
    ~R640Session();
    R640Session(const R640Session&) = delete;
    R640Session& operator=(const R640Session&) = delete;

    // Starts the program with the arguments; false when its start-up ended it.
    bool Start(const std::vector<std::string>& args = {});
    // Closes the main window as the user would and ends the program.
    void Stop();
    void Pump(int rounds = 5);
    // Pumps until `done` holds; false when ten seconds passed first.
    bool PumpUntil(const std::function<bool()>& done);

    r640::CConfiguratorApp& App();
    r640::CMainFrame& Frame();
    // Runs a menu command through the main window.
    void Command(int id);
    // Runs `work` from a running event loop, as the program runs a menu
    // choice's handler, and returns once it has ended: a wait inside it that
    // lets the window handle events does so as in the program. What the work
    // leaves to run after it (CallAfter) is still to come on return.
    void FromLoop(const std::function<void()>& work);
    // A menu command run so, then what it left to run.
    void CommandFromLoop(int id);
    // Whether a command is offered (its update handlers asked as the menu does).
    bool IsEnabled(int id);

    const TestFolder& ProgramFolder() const { return m_program; }
    const TestFolder& RunFolder() const { return m_run; }
    const TestFolder& ConfigFolder() const { return m_config; }
    // The program's folder in the user's config folder, where its port
    // settings and device list are kept: a path to use with ConfigFolder().
    static constexpr const char* kUserFolder = "M7-6300 Ferrowen/";
    const TestFolder& Work() const { return m_work; }

    ScriptedDialogs dialogs;

private:
    PrivateXServer m_display;
    TestFolder m_program;
    TestFolder m_run;
    TestFolder m_config;
    TestFolder m_work;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    r640::CConfiguratorApp* m_app = nullptr;
    bool m_running = false;
};

// The text of a pane of the main window's status bar.
std::string StatusPane(R640Session& session, int pane);
