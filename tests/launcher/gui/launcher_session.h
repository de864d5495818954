// Runs the launcher in the test process, as the user meets it: the real
// application object on an X server of its own with a window manager, its
// program folder a temporary launcher tree (the bundle from the source tree,
// stub configurators), its own profile folder; modal dialogs answered by the
// test, and pictures of the screen in <build>/test-screenshots.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "launcher_tree.h"

namespace launcher {
class CKV3App;
}

// Answers the modal dialogs in the order the test expects them; an answer of
// wxID_NONE lets the dialog show. A dialog that comes unexpected fails the
// test and is cancelled. The text of each message box and error dialog is kept.
class ScriptedDialogs : public wxModalDialogHook {
public:
    using Answer = std::function<int(wxDialog*)>;
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }
    void Expect(Answer answer) { m_answers.push_back(std::move(answer)); }
    size_t Pending() const { return m_answers.size(); }
    std::vector<std::string> texts;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<Answer> m_answers;
};

// A message box or error dialog: kept and closed with OK.
ScriptedDialogs::Answer AnswerMessage();
// The file dialog: answered with the path.
ScriptedDialogs::Answer AnswerFileDialog(const std::string& path);
// Lets the dialog show modally; once the window manager shows it where the
// launcher put it, `act` runs on it (a picture is kept under `screenshot`) and
// should end it.
ScriptedDialogs::Answer ActWhenShown(std::function<void(wxDialog&)> act, const std::string& screenshot);

// What a test program does before the launcher starts, given the folder of
// the user's settings ($XDG_CONFIG_HOME); set it before the tests run.
std::function<void(const std::string& configHome)>& BeforeLauncherStart();

// The launcher's application for the whole test program.
launcher::CKV3App& App();
const LauncherTree& Tree();

// Runs the event loop until `done` holds or the time is up (by default the
// patience of a user on a busy machine of two cores); false at once when the
// test is ending at a fatal failure (support/gui/test_end.h).
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000);
// Keeps a picture of the whole screen.
void Screenshot(const std::string& name);
// Presses a button of a dialog as a click does; false when missing or disabled.
bool Press(wxWindow& dialog, int id);
