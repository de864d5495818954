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
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void Expect(Answer answer) { m_answers.push_back(std::move(answer)); }
    size_t Pending() const { return m_answers.size(); }
    // What each dialog said, in order (the message of a box, the text of an error dialog).
    std::vector<std::string> texts;

    class UserAtDialog;
    // Lets the dialog show; the user acts on it once it is on screen (the
    // answer returns wxID_NONE).
    void ActAsUser(wxDialog* dialog, std::function<void(wxDialog*)> act, const std::string& screenshot);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::deque<Answer> m_answers;
    std::vector<std::unique_ptr<UserAtDialog>> m_users;
};

// Answers for the usual dialogs, given at once without showing them.
ScriptedDialogs::Answer AnswerMessageBox(int id);
ScriptedDialogs::Answer AnswerErrorDialog();
ScriptedDialogs::Answer AnswerFileDialog(const std::string& path);
ScriptedDialogs::Answer AnswerModelSelect(int modelIndex, int projectKind);
ScriptedDialogs::Answer CancelDialog();
// Lets the dialog open modally as the user meets it; once it runs, `act` fills
// its controls (and may press other buttons of it), then the button is
// pressed. A button that is missing or disabled fails the test and cancels
// the dialog.
ScriptedDialogs::Answer ActAndPress(std::function<void(wxDialog&)> act, int buttonId);
// Presses a button of a shown dialog as a user does; false (and a test
// failure) when it is missing or disabled.
bool ClickButton(wxWindow& dialog, int buttonId);

// Answers as a user gives them: the dialog is shown modally; once it is the
// topmost window and has the focus (as the window manager reports them), its
// button is pressed with the pointer, or a key is typed. A dialog that does
// not come on top with the focus, whose button is not shown inside it, or
// that the press does not close, fails the test and is closed. A screenshot
// name keeps a picture of the dialog as the user saw it.
ScriptedDialogs::Answer PressButton(int buttonId, const std::string& screenshot = {});
ScriptedDialogs::Answer PressKey(int keyCode, const std::string& screenshot = {});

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
    // Pumps until `done` holds; false when ten seconds passed first.
    bool PumpUntil(const std::function<bool()>& done);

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

// The text of a pane of the main window's status bar.
std::string StatusPane(GuiSession& session, int pane);
// The set value of parameter GG-NN of the shown project.
std::string& ProjectSetValue(CMainFrame& frame, int group, int number);

// Where failing tests leave their screenshots: <build>/test-screenshots/.
std::string ScreenshotPath(const std::string& name);
// A picture of the screen for a person to look at, under that name. With
// ImageMagick's import at hand it reads the X server itself: wx's screen copy
// can show an older state of the screen once a modal dialog has been on it.
void Screenshot(const std::string& name, wxWindow* front = nullptr);
// The staged program folder of the build.
std::string StagedProgramFolder();
