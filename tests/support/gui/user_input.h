// The user of a GUI test at the X server: the pointer and the keys go through
// the X server (XTest) to whatever window is there, as a person's do, so a
// window that the toolkit or the window manager keeps from the user does not
// get them. Before each press the user waits (handling the program's events
// meanwhile) until the window is mapped, placed where the program put it, the
// topmost window and holds the focus, as the window manager reports them.
// Every wait has a generous limit and ends as soon as what it waits for is
// there; none sleeps a fixed time. Program-neutral: the GUI tests of both
// configurators and of the launcher use it.
//
// A press only sends the input; the program handles it while the test waits
// next (WaitFor and the other waits). A press that opens a modal dialog runs
// that dialog's loop inside the next wait, so the test acts on such a dialog
// from a modal dialog hook (ScriptedDialogs), once the dialog is shown.
#pragma once

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

class wxAuiToolBar;
class wxImage;
class wxDialog;
class wxFileDialog;
class wxFrame;
class wxTopLevelWindow;
class wxWindow;

namespace user_input {

using std::chrono::seconds;

// How long the user waits for a window or an effect: long enough for a busy
// machine of two cores.
inline constexpr seconds kPatience{20};

// Handles the program's events until `done` holds; false when `limit` passed
// first, with a failure at the caller's line naming `what` that ends the test
// (support/gui/test_end.h), or at once when the test is ending.
bool WaitFor(const std::function<bool()>& done, const std::string& what, seconds limit = kPatience,
             std::source_location where = std::source_location::current());

// What the X server and its window manager show of a top-level window.
struct WindowOnScreen {
    bool mapped = false;          // on screen
    bool placed = false;          // where the program last put it, and at its size
    bool topmost = false;         // above it only windows that stay in front of it (transient for it)
    bool focused = false;         // the window manager's active window, the keyboard focus in it
    bool takesInput = false;      // its contents not greyed (the program greys them while it waits)
    wxRect frame;                 // its place with the window manager's frame
    wxPoint client;               // the top-left corner of its client area
    std::string active;           // the title of the window that is active instead
    std::string Missing() const;  // what of the above is not so, in words
};
WindowOnScreen Observe(const wxTopLevelWindow& window);

// Where `control` shows on the screen as the X server has it: the client area
// of its top-level window where the X server shows it, the control where the
// toolkit laid it out in there.
wxRect ScreenRectOf(const wxWindow& control);
// Where the title of the frame's menu `menuTitle` (as shown, without the
// underline mark) shows on the screen; empty, with a test failure, when the
// frame shows no such menu.
wxRect MenuTitleRect(const wxFrame& frame, const wxString& menuTitle);
// None of `area` (screen coordinates) of the window is covered by a window
// that the window manager stacks above it, each where the X server shows it
// with its frame; the failure says which window covers how much. Waits first
// until every window of the program is where the program put it.
::testing::AssertionResult Uncovered(const wxTopLevelWindow& window, const wxRect& area);
// The same for the place of a control (ScreenRectOf) on its window.
::testing::AssertionResult Uncovered(const wxWindow& control);
// A left click at the point `at` of the screen, once the pointer rests there
// on `window` as the X server has it; false, with a test failure naming the
// window the X server has there instead, when it does not come to rest on it.
bool ClickOnScreen(const wxTopLevelWindow& window, wxPoint at);

// Whole on the screen: the window with its frame inside the work area of the
// display, as the window manager placed it.
::testing::AssertionResult WholeOnScreen(const wxTopLevelWindow& window);
// Two windows side by side as the X server shows them, neither covering any
// of the other.
::testing::AssertionResult Apart(const wxTopLevelWindow& a, const wxTopLevelWindow& b);
// The window's title bar, where the X server shows it: the window manager's
// frame above the client area (a click there brings the window forward).
wxRect TitleBarOf(const wxTopLevelWindow& window);
// Some of the window's title bar shows, clear of the window manager's
// buttons, as the windows are stacked now: the user can bring it forward.
::testing::AssertionResult TitleInReach(const wxTopLevelWindow& window);
// A click on the window's title bar where no other window covers it (clear
// of the window manager's buttons), as a user brings forward a window that
// others cover in part; true once the window manager has it topmost, false
// (and a test failure) when its title bar is covered.
bool BringForwardByTitle(const wxTopLevelWindow& window);
// Every control of the window shows whole, as the X server shows the window:
// each lies within the client area and within each window it lies in (a
// picture that its page would have to scroll, a field cut by the window's
// edge fail); the failure names the first control cut and by how much.
::testing::AssertionResult ShowsAllItsContents(const wxTopLevelWindow& window);
// The screen's size as "1024x768", for the names of pictures.
std::string ScreenSizeText();
// What `screens` (screen sizes as ScreenSizeText gives them) says for the
// test screen's size; false, with a test failure, for a screen not in it.
bool ForThisScreen(std::initializer_list<std::pair<const char*, bool>> screens);

// Waits until the window is mapped, placed, topmost, focused and takes input; false, with
// a test failure that says what is missing, after the limit.
// With `over`, a window of the program that lies over it instead (placed
// again over it as it opened): `over` is topmost.
bool WaitUntilReady(const wxTopLevelWindow& window, seconds limit = kPatience,
                    const wxTopLevelWindow* over = nullptr);
// Waits until a shown top-level window of the program satisfies `match` and is
// ready; null, with a test failure naming `what`, after the limit.
wxTopLevelWindow* WaitForWindow(const std::function<bool(wxTopLevelWindow&)>& match, const std::string& what,
                                seconds limit = kPatience, const wxTopLevelWindow* over = nullptr);
template <class TopWindow>
TopWindow* WaitForWindowOf(const std::string& what, seconds limit = kPatience,
                           const wxTopLevelWindow* over = nullptr) {
    return dynamic_cast<TopWindow*>(
        WaitForWindow([](wxTopLevelWindow& window) { return dynamic_cast<TopWindow*>(&window) != nullptr; },
                      what, limit, over));
}
// Waits until the window is no longer on screen (or no longer exists).
bool WaitUntilGone(const wxTopLevelWindow& window, seconds limit = kPatience);

// Lets the program handle every event that is already on its way to it: the
// input sent so far (through XTest or wxUIActionSimulator) reaches the
// program's connection to the X server, and the event loop runs until nothing
// is left to handle. What the program does about that input has been done
// when it returns; a test that proves something does not happen checks after it.
void HandleEventsSent();

// A left click by the pointer in the middle of `control`, once its window is
// on screen where the program put it (as a person's click, it also raises a
// window that was behind and gives it the focus); false (and a test failure)
// when the control is not shown whole inside its window, is disabled, or
// another window covers it. A text box clicked has the focus on return.
bool Click(wxWindow& control);
// A left click at a point of the control's client area; `clicks` 2 for a
// double click, whose events are handled on return (a dialog it opens has
// been worked and closed). It is made again while the X server stamps its
// presses further apart than the toolkit's double-click time (a server the
// machine held up between them), and fails the test when presses stamped
// closer reach the control as two single clicks.
bool ClickAt(wxWindow& control, wxPoint point, int clicks = 1);

// A left click in the middle of `area` of the control (its client
// coordinates; the whole control when empty) sent at once, without waiting for
// the program: the click of a user at a window that is busy in a command (a
// wait's timer may send it). False when the control is not shown.
bool ClickWhileBusy(wxWindow& control, wxRect area = wxRect());

// The left button pressed at `from` of the control's client area, the
// pointer moved to `to` with it held, and let go there.
bool DragAt(wxWindow& control, wxPoint from, wxPoint to);

// The left button pressed in the middle of `control` and held, once the
// pointer rests there as for Click; LetGo() lets it go, at once, wherever the
// pointer is (a wait's timer may send it while the program is busy).
bool PressAndHold(wxWindow& control);
bool LetGo();

// A left click on a tool of a toolbar (wxAuiToolBar), in its middle.
bool ClickTool(wxAuiToolBar& toolbar, int toolId);

// Keys pressed and released while `window` holds the focus: a key code of wx
// (WXK_ESCAPE, WXK_RETURN, 'A' ...) with modifiers (wxMOD_SHIFT ...).
bool PressKey(const wxTopLevelWindow& window, int keyCode, int modifiers = wxMOD_NONE);
bool PressEscape(const wxTopLevelWindow& window);
// Types the text (ASCII) as keystrokes into the window's focused control.
bool TypeText(const wxTopLevelWindow& window, const std::string& text);
// Types the text (ASCII) over the whole text of a text box (a text control, a
// combo box's text) as a user does: a click in it, Ctrl+A, the text. Then the
// user looks at what the box holds once the program has handled the keys,
// and where it holds something else (keys the program dropped while it was
// busy) chooses the whole text and types again. True once the box holds the
// text; false, with a test failure saying what it holds, after the limit.
bool TypeInto(wxWindow& box, const std::string& text, seconds limit = kPatience);

// Chooses a command of the frame's menu bar with the keys: Alt with the
// menu's underlined letter, then, once the menu is open, the arrow keys to the
// item and Return. Titles and labels as shown, without the underline marks
// ("Parameter", "Monitor Control...").
// The letter underlined in a label ("&File": F, upper case); 0 for none.
int MnemonicOf(const wxString& label);
bool ChooseFromMenu(wxFrame& frame, const wxString& menuTitle, const wxString& itemLabel);
// The same down a path of submenus: the right arrow opens each submenu
// ({"Parameter Password", "Set or Change..."}).
bool ChooseFromMenu(wxFrame& frame, const wxString& menuTitle, const std::vector<wxString>& itemPath);

// An answer for a modal dialog hook (ScriptedDialogs::Expect): the dialog
// shows modally; once it is ready, `act` works it as the user and must close
// it (a dialog still open after `act` fails the test and is cancelled).
// `done`, when given, is set once `act` has run.
std::function<int(wxDialog*)> ActOnModal(std::function<void(wxDialog&)> act, bool* done = nullptr);
// The same for a dialog of a class: another one fails the test and is cancelled.
template <class Dialog>
std::function<int(wxDialog*)> ActOnModalOf(std::function<void(Dialog&)> act, bool* done = nullptr) {
    return ActOnModal(
        [act = std::move(act)](wxDialog& dialog) {
            if (auto* opened = dynamic_cast<Dialog*>(&dialog))
                act(*opened);
            else
                ADD_FAILURE() << "\"" << dialog.GetTitle().utf8_string() << "\" opened instead";
        },
        done);
}

// Waits until a popup (a choice's list, a menu) has come on screen since
// `before` popups were shown; PopupsShown() counts them.
int PopupsShown();
bool WaitForPopup(int before, seconds limit = kPatience);
// The window manager asked to close the window, as a taskbar's Close (or
// Alt+F4 on the window when it is active) asks it: the window manager sends
// the program its close request. False when the window is not managed.
bool AskWindowManagerToClose(const wxTopLevelWindow& window);
// The close request a window manager sends the program for the window
// (WM_DELETE_WINDOW), sent to it directly: the window manager of the tests
// keeps a close asked through it of a window under a modal dialog to itself,
// while others pass it on. False when the window is not on the X server.
bool SendCloseRequest(const wxTopLevelWindow& window);
// A key's press and release sent to the window's own X window by another
// program (XSendEvent, as `xdotool key --window` sends them): events marked
// as sent, which come past the keyboard and whatever window has the focus.
bool SendKeyEvents(const wxTopLevelWindow& window, int keyCode);
// Whether the input sent so far is in the program's queue: a round trip on
// each connection to the X server. A loop of the program that runs now
// handles it before it turns idle. False without a display.
bool InProgramQueue();
// Keys pressed and released in whatever window is active (such a dialog) or
// the popup open.
bool PressKeyInActive(int keyCode, int modifiers = wxMOD_NONE);

// An answer for a file dialog (GTK's chooser) as a user gives it: once the
// chooser is on top with the focus, the path (ASCII, absolute) typed into its
// location box with the keys; once the chooser has taken it, `beforeReturn`
// (a picture of it, say), then Return until the chooser goes. `done`, when
// given, is set once the chooser has gone.
std::function<int(wxDialog*)> AnswerFileChooser(const std::string& path, bool* done = nullptr,
                                                std::function<void()> beforeReturn = {});

// Escape pressed in the file chooser (on top with the focus) until it closes:
// a chooser still loading its folder takes the key only once it has. False,
// with a test failure, when it stays.
bool EscapeFileChooser(wxFileDialog& chooser);

// A file dialog left as a user who only looks does: once the chooser is on
// top with the focus, the folder it shows is kept in `folder`, `whileOpen`
// runs (a picture of it, say), and Escape closes it. `done`, when given, is
// set once the chooser has gone.
std::function<int(wxDialog*)> LeaveFileChooser(std::string* folder, bool* done = nullptr,
                                               std::function<void()> whileOpen = {});

// Escape pressed in `beside` (a window opened beside or over the modal
// `opener`) closes it alone: it leaves the screen, the opener stays modal.
bool EscapeClosesItAlone(const wxTopLevelWindow& beside, const wxDialog& opener);
// `beside`, a window opened from `opener`, moved over the right half of the
// opener's first text box; a click on the box's left half (which only gives
// it the focus) brings the opener in front, so that the box's right half
// takes the pointer; false (and a test failure) when it stays covered.
bool ClickBringsOpenerToFront(wxTopLevelWindow& opener, wxTopLevelWindow& beside);
// A window that a button of an opener opens beside it: `opened` waits for it.
struct OpenedBeside {
    const char* name;
    wxWindow* button;
    std::function<wxTopLevelWindow*()> opened;
};
// For each: the button clicked, the window it opens moved over the opener
// and the opener clicked (ClickBringsOpenerToFront), a picture of the screen
// kept at pictureOf(name), the window hidden again.
void ExpectClickedOpenerInFront(wxTopLevelWindow& opener, const std::vector<OpenedBeside>& windows,
                                const std::function<std::string(const std::string&)>& pictureOf);
// Ends a modal dialog as a user does: a click on `button`, or Escape when
// null, pressed again while the dialog stays open (a press the program
// dropped); true once it is no longer modal.
bool CloseModal(wxDialog& dialog, wxWindow* button = nullptr);

// The screen as the X server shows it, as a PNG file; nothing is raised or
// focused for it, so the test's windows stay as they are. With an `area`, only
// that part of the screen (cut to the screen). Read in the test's process: no
// program is started for it.
bool SaveScreen(const std::string& path, const wxRect& area = wxRect());
// The same picture as an image (not ok when it could not be taken): what a
// user's screen grabber reads from the X server, not the toolkit's own copy.
wxImage ScreenImage(const wxRect& area = wxRect());
// Before a picture: the events on their way are handled, every shown window
// is painted, and `front` (when given) is looked for on top for a moment. A
// picture checks nothing, so a window that does not come on top fails no test.
void SettleForPicture(const wxWindow* front = nullptr);

// Whether a window manager runs on the display ($DISPLAY), has started and
// answers a request: it manages the windows mapped from now on.
bool WindowManagerRuns();
// In words for a failure: whether the window manager of the display runs,
// whether it answers a request within 2 s, and the state of its processes.
std::string WindowManagerState();
// The window the window manager has made active, whoever's it is.
struct ActiveWindow {
    bool found = false;    // a window is active
    std::string title;     // its title (UTF-8)
    bool topmost = false;  // no other managed window is stacked above it
};
ActiveWindow Active();

// A window the toolkit shows for the program without a window of wx that
// follows it (the file chooser): the user waits until the window manager has
// made the window of that title active and topmost, then presses keys, which
// go to it.
bool WaitUntilActive(const wxString& title, seconds limit = kPatience);
bool PressKeyInActive(const wxString& title, int keyCode, int modifiers = wxMOD_NONE);
bool TypeTextInActive(const wxString& title, const std::string& text);

// The top-level windows of the program that are shown.
std::vector<wxTopLevelWindow*> ShownTopLevelWindows();

}  // namespace user_input
