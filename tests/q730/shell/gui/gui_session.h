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

#include "support/test_folder.h"

namespace q730 {
class CConfiguratorApp;
class CMainFrame;
}  // namespace q730
using q730::CConfiguratorApp;
using q730::CMainFrame;

// Answers the modal dialogs in the order the test expects them. A dialog that
// comes unexpected fails the test and is cancelled.
class ScriptedDialogs : public wxModalDialogHook {
public:
    using Answer = std::function<int(wxDialog*)>;
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }

    void Expect(Answer answer) { m_answers.push_back(std::move(answer)); }
    size_t Pending() const { return m_answers.size(); }
    // What each dialog said, in order (the message of a box, the text of an error dialog).
    std::vector<std::string> texts;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<Answer> m_answers;
};

// Answers for the usual dialogs.
ScriptedDialogs::Answer AnswerMessageBox(int id);
ScriptedDialogs::Answer AnswerErrorDialog();
ScriptedDialogs::Answer AnswerFileDialog(const std::string& path);
ScriptedDialogs::Answer AnswerModelSelect(int modelIndex, int projectKind);
ScriptedDialogs::Answer CancelDialog();

// An X server of the test's own, so that tests running side by side neither
// cover each other's windows nor take each other's focus. Without Xvfb the
// inherited display is used.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

private:
    int m_pid = -1;
};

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
    // Closes the main window as the user would and ends the program.
    void Stop();
    // Lets the program handle what is waiting: events, idle work, painting.
    void Pump(int rounds = 5);

    CConfiguratorApp& App();
    CMainFrame& Frame();
    // Runs a menu command through the main window.
    void Command(int id);

    const TestFolder& ProgramFolder() const { return m_program; }
    const TestFolder& RunFolder() const { return m_run; }
    const TestFolder& ConfigFolder() const { return m_config; }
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

// Where failing tests leave their screenshots: <build>/test-screenshots/.
std::string ScreenshotPath(const std::string& name);
// A picture of the screen for a person to look at, under that name. With
// ImageMagick's import at hand it reads the X server itself: wx's screen copy
// can show an older state of the screen once a modal dialog has been on it.
void Screenshot(const std::string& name, wxWindow* front = nullptr);
// The staged program folder of the build.
std::string StagedProgramFolder();
