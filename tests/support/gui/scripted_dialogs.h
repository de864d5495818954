// Modal dialogs of a program under test answered by the test instead of a
// user, screenshots of the test display, and presses of buttons as users make
// them. Program-neutral: the GUI harnesses of both configurators use it.
#pragma once

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Answers the modal dialogs in the order the test expects them. A dialog that
// comes unexpected fails the test and is cancelled. A test that ends at a
// fatal failure (support/gui/test_end.h) drops the answers still waiting,
// closes the dialogs shown for the user, and cancels those that come after.
class ScriptedDialogs : public wxModalDialogHook {
public:
    using Answer = std::function<int(wxDialog*)>;
    // The last one made is the current one: the answers record into it.
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    static ScriptedDialogs* Current();

    void Expect(Answer answer) { m_answers.push_back(std::move(answer)); }
    size_t Pending() const { return m_answers.size(); }
    // Drops the answers still waiting: what expected them has ended (they
    // refer to its locals), and a dialog that comes later is no longer theirs.
    void DropAnswers() { m_answers.clear(); }
    // Dialogs shown for the user to answer and not yet closed (an answer
    // taken is not a dialog closed: the user presses once it is on screen).
    size_t Open() const { return m_entered.size(); }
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
    std::vector<wxDialog*> m_entered;  // shown and not yet ended
};

// Answers for the usual dialogs, given at once without showing them.
ScriptedDialogs::Answer AnswerMessageBox(int id);
ScriptedDialogs::Answer AnswerErrorDialog();
ScriptedDialogs::Answer AnswerFileDialog(const std::string& path);
ScriptedDialogs::Answer CancelDialog();
// Lets the dialog open modally as the user meets it; once it runs, `act` fills
// its controls (and may press other buttons of it), then the button is
// pressed. A button that is missing or disabled fails the test and cancels
// the dialog.
ScriptedDialogs::Answer ActAndPress(std::function<void(wxDialog&)> act, int buttonId);
// Presses a button of a shown dialog as a user does; false (and a test
// failure) when it is missing or disabled.
bool ClickButton(wxWindow& dialog, int buttonId);

// Lets the dialog open modally as the user meets it; once it is the topmost
// window with the focus and placed (as for PressButton), `act` works it and
// closes it. `act` that leaves it open fails the test.
ScriptedDialogs::Answer ActOnScreen(std::function<void(wxDialog*)> act, const std::string& screenshot = {});

// Answers as a user gives them: the dialog is shown modally; once it is the
// topmost window and has the focus (as the window manager reports them) and is
// placed (it stays in one place with its children inside it), its
// button is pressed with the pointer, or a key is typed. A dialog that does
// not come on top with the focus, whose button is not shown inside it, or
// that the press does not close, fails the test and is closed. A screenshot
// name keeps a picture of the dialog as the user saw it.
ScriptedDialogs::Answer PressButton(int buttonId, const std::string& screenshot = {});
// `acted`, when given, is set once the user acts: a dialog that something
// else closed before it was ready leaves it false.
ScriptedDialogs::Answer PressKey(int keyCode, const std::string& screenshot = {}, bool* acted = nullptr);

// Where failing tests leave their screenshots: <build>/test-screenshots/.
std::string ScreenshotPath(const std::string& name);
// A picture of the screen for a person to look at, under that name, read from
// the X server itself: wx's screen copy can show an older state of the screen
// once a modal dialog has been on it.
void Screenshot(const std::string& name, wxWindow* front = nullptr);
// The screen as a PNG file, the program's main window raised and then
// `front`, when given; false when it could not be taken.
bool SaveScreenPicture(const std::string& path, wxWindow* front = nullptr);
// Records what a dialog said in the current script's texts.
void RecordDialogText(const wxString& text);

// A program's application object started in the test process: wx entered
// with the arguments (argv ends with a null), wx's own warnings and failed
// checks failing the test, then the program's start-up. False, with wx left
// again, when the start-up ended the program.
bool EnterProgram(wxApp* app, std::vector<char*>& argv);
// Ends it: a screenshot when the test failed, the main window closed as a
// user closes it, the program's end and wx left.
void LeaveProgram(wxApp* app, wxWindow* mainWindow);
// Lets the program handle what is waiting: events, idle work, painting.
void PumpEvents(int rounds = 5);
// Pumps until `done` holds; false when the user's patience
// (user_input::kPatience) ran out first, or at once when the test is ending
// at a fatal failure (support/gui/test_end.h).
bool PumpEventsUntil(const std::function<bool()>& done);
