// A screen reader's side of the desktop for GUI tests: an accessibility bus
// (AT-SPI) of the test's own with its registry, and a client on it that reads
// the program's windows (tests/support/gui/accessible_reader.py, through
// Debian's python3-pyatspi). The program finds the bus through
// AT_SPI_BUS_ADDRESS when the toolkit starts, so the bus comes first.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/gui/test_limit.h"
#include "support/gui/user_input.h"

class wxPoint;
class wxRect;
class wxWindow;

// The bus and its registry, started for the test and stopped with it; the
// environment names the bus meanwhile. Without the packages of
// scripts/packages.txt (at-spi2-core, dbus-daemon) the test fails.
class AccessibilityBus {
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool Running() const { return m_registry > 0; }

private:
    int m_bus = -1;
    int m_registry = -1;
    int m_busOutput = -1;
    int m_registryOutput = -1;
};

// The bus started before the program, whose toolkit looks for it as it
// starts: a test fixture's first base.
struct WithAccessibilityBus {
    AccessibilityBus bus;
};

// Whether the toolkit of this process has made its class of accessible
// objects named `name` ("GtkNotebookAccessible"): it makes one when it makes
// the first object of it, as a screen reader first asks for one.
bool AccessibleClassMade(const char* name);

// What a screen reader reads in a window of this process.
struct ReadWindow {
    bool found = false;
    std::string name;                 // the window's name (its title)
    std::vector<std::string> labels;  // the text of each label in it, in the order of the tree
};

// The reader program (accessible_reader.py) run in one of its modes for this
// process, its input and its output piped to this process, and ended with
// the object: the part the screen readers below share.
class ReaderProcess {
public:
    // `arguments` (its mode first) follow the program's path on its command
    // line; `quiet` sends its error output nowhere.
    explicit ReaderProcess(const std::vector<std::string>& arguments, bool quiet = false);
    ~ReaderProcess();
    ReaderProcess(const ReaderProcess&) = delete;
    ReaderProcess& operator=(const ReaderProcess&) = delete;

    bool Running() const { return m_pid > 0; }
    // Writes `line` whole to the reader; false when it is not running or
    // takes no more.
    bool Say(const std::string& line);
    // The read end of its output.
    int Output() const { return m_output; }
    // Ends a reader that hangs, so that whoever reads its output sees the end.
    void Stop();
    // Runs `take` (which reads the reader's output) on another thread while
    // this thread handles the program's events, as the reader's questions
    // are answered on it; a reader that does not answer in time is ended, so
    // that `take` sees the end of its output. False when it did not answer
    // within `limit`.
    bool TakeWhileAnswering(const std::function<void()>& take, const std::string& what,
                            std::chrono::seconds limit = user_input::kPatience + std::chrono::seconds(5));

private:
    int m_pid = -1;
    int m_input = -1;
    int m_output = -1;
};

// A screen reader that stays on the bus and reads windows of this process
// when asked, as a user's screen reader follows the windows that come.
class ScreenReader {
public:
    ScreenReader();

    // Reads the window titled `title` once it is there; the program's events
    // are handled meanwhile, as the program answers the reader on its window
    // thread.
    ReadWindow Read(const std::string& title);

private:
    std::string TakeAnswer();

    ReaderProcess m_reader;
    std::string m_pending;
};

// What a screen reader tells of the window that holds an object of a role:
// its name, the role of each object in it that is greyed (not sensitive),
// and the place of each object of the role between its minimum and maximum
// value (0 to 1).
struct ReadStates {
    bool found = false;
    std::string name;
    std::vector<std::string> insensitive;
    std::vector<double> values;
};

// A screen reader asked from a thread of the test other than the window
// thread, whose answer it waits for there: the program answers it whenever
// its window thread handles its events, also while that thread is held in a
// wait on the line.
class StateReader {
public:
    StateReader();

    // Reads the program's shown window that holds an object of `role` ("progress
    // bar") once there is one; not on the window thread.
    ReadStates Read(const std::string& role);

private:
    ReaderProcess m_reader;
    std::string m_pending;
};

// A screen reader that reads the object with the keyboard focus in this
// process's active window, as a reader reads what the user moved to.
class FocusReader {
public:
    FocusReader();

    // The focused object's name as the program tells it now; the program's
    // events are handled meanwhile. Empty, with a test failure, when no
    // object had the focus.
    std::string Read();

private:
    ReaderProcess m_reader;
};

// A screen reader's user who presses a button of this process's active window
// through the reader (its "press" action), as a user who does not see the
// screen clicks.
class AccessiblePresser {
public:
    AccessiblePresser();

    // Finds the push button named `name` in the active window; the program's
    // events are handled meanwhile. False (and a test failure) when none came.
    bool Find(const std::string& name);
    // Finds the menu item named `name` in any window of the program, its
    // menu shown or not, as a screen reader lists a menu bar's items.
    bool FindMenuItem(const std::string& name);
    // Finds the object named `name` of any role (an entry, a list) in the
    // active window, as a screen reader's user moves to a field.
    bool FindField(const std::string& name);
    // Makes the finds that follow look in the program's shown window titled
    // `title` instead of the active window (empty: the active window again);
    // false (and a test failure) when no such window came.
    bool Within(const std::string& title);
    // Finds the smallest object that holds the point `at` of the screen in
    // the window looked in, as a screen reader's user moves to what shows there.
    bool FindAt(const wxPoint& at);
    // Finds the first object of the role `role` ("page tab list") in it.
    bool FindRole(const std::string& role);
    // Asks for that find and returns at once; "found" or "none" comes by Answer().
    bool FindRoleLater(const std::string& role);
    // Finds the window looked in itself.
    bool FindWindow();
    // Asks for the press of the button or item found and returns at once: the program
    // answers on its window thread, whatever it is doing. False when the
    // reader takes no more requests.
    bool Press();
    // Asks for the keyboard focus on the button found and returns at once.
    bool Focus();
    // Asks for a change of the field found and returns at once: its text,
    // `text` inserted at its character `position`, its characters `start` to
    // `end` deleted, the selection of its item `index`, its value.
    bool SetText(const std::string& text);
    bool InsertText(int position, const std::string& text);
    bool DeleteText(int start, int end);
    bool Select(int index);
    bool SetValue(double value);
    // Asks for a change of the text found: its caret to `offset`, its
    // characters `start` to `end` selected; and for the object found (a
    // window) moved and sized to `extents` of the screen. Each returns at once.
    bool SetCaret(int offset);
    bool SelectText(int start, int end);
    bool SetExtents(const wxRect& extents);
    // The children of the object found, as a reader reads a tree's items:
    // each one's name and states. Empty (and a test failure) when the reader
    // did not answer.
    struct ReadChild {
        std::string name;
        bool selected = false;
        bool expandable = false;
        bool expanded = false;
        bool showing = false;
    };
    std::vector<ReadChild> Children();
    // The program's answer once it came, without waiting; empty before.
    // "pressed" says that the program took the press, which it carries out
    // in its loop's next turn; "focused" that it took the focus request;
    // "done" that it took a change; "refused" that it refused any of them.
    std::string Answer();

private:
    bool FindBy(const std::string& request, const std::string& what);

    ReaderProcess m_reader;
    std::string m_pending;
};

// A screen reader that reads every object of this process's windows over and
// over (names, roles, states, texts, values, actions, positions), from its
// start to its end, and the object of each event a while after the event, as
// a busy screen reader does: by then its window may be gone. When a window
// closes or an object leaves the tree it reads that object at once and the
// program whole right after, as a screen reader looks for the new focus.
class AccessibleWalker {
public:
    // The questions of CaughtUp are answered within `budget` from now, all of
    // them: a test that waits for the reader fails with what it waited for
    // before its test runner's limit ends it without a word.
    explicit AccessibleWalker(std::chrono::seconds budget = TestStepsLimit());

    // Waits, the program's events handled meanwhile, until the reader has
    // read the objects of the events the program has sent so far. False, with
    // a test failure that says what it waited for and how long the earlier
    // questions took, when it did not within a minute or the budget's end: a
    // reader that reads the whole program in every round takes long for a
    // round on a busy machine. A reader that did not answer is ended.
    bool CaughtUp();

private:
    static constexpr std::chrono::seconds kCatchUpLimit{60};
    // The times the answered questions took, for the failure's text.
    std::string Earlier() const;

    ReaderProcess m_reader;
    std::chrono::steady_clock::time_point m_deadline;
    std::vector<std::chrono::milliseconds> m_took;
};

// Screen readers that come and go, as small screen-reading tools and test
// scripts do: a fresh client a fifth of a second after the last has gone,
// each finding the program's buttons and labels, reading the active window's
// labels and every object of the program once, then leaving; between them
// the program has no reader at all.
class ComingAndGoingReaders {
public:
    ComingAndGoingReaders();

    // Lets the clients that still read finish, the program's events handled
    // meanwhile; how many clients came and how many of them found the
    // program (-1 each when the readers did not say).
    struct Visits {
        int started = -1;
        int found = -1;
    };
    Visits Stop();

private:
    ReaderProcess m_reader;
};

// The accessible objects of a window's scroll bars, held as a screen reader
// holds what it has read (the accessibility bridge keeps an object for a
// while once it has told a reader of it), and asked for their values after
// the window has gone, as the bridge asks them for a reader.
class HeldScrollBars {
public:
    explicit HeldScrollBars(wxWindow& window);
    ~HeldScrollBars();
    HeldScrollBars(const HeldScrollBars&) = delete;
    HeldScrollBars& operator=(const HeldScrollBars&) = delete;

    size_t Count() const { return m_held.size(); }
    void AskValues() const;

private:
    std::vector<void*> m_held;
};
