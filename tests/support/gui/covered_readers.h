// A screen reader's user acting on a window that a modal box covers, for both
// programs' GUI tests: what the reader asks of the covered window's objects (a
// press, a text, a caret, a text selection, a move of the window) is refused
// as the pointer's clicks are, and answered so, so nothing of it reaches the
// drive or opens a second dialog and the reader does not tell its user that
// it was done; once the box has gone the same requests work.
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drivesim/drive_sim.h"
#include "shared/base/command_texts.h"
#include "shared/ui/wx_text.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/input_while_held.h"
#include "support/gui/live_presses.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"
#include "support/refused_write.h"

namespace covered_readers {

// The reader's next answer, once the program has given it; empty (and a
// test failure) when none came.
inline std::string AnswerOf(AccessiblePresser& reader) {
    std::string answer;
    user_input::WaitFor([&] { return !(answer = reader.Answer()).empty(); }, "the screen reader's answer");
    return answer;
}

// A request of the reader on an object of the covered window: how the reader
// finds the object and what it asks. Covered, the window answers each that
// it was not done.
struct Request {
    std::string what;
    std::function<bool(AccessiblePresser&)> find;
    std::function<bool(AccessiblePresser&)> ask;
};

// The reader moves to the control where it shows on the screen.
inline std::function<bool(AccessiblePresser&)> At(const wxWindow& control) {
    return [&control](AccessiblePresser& reader) {
        const wxRect shown = user_input::ScreenRectOf(control);
        return reader.FindAt(shown.GetPosition() + shown.GetSize() / 2);
    };
}

// Each request asked of the window titled `title`, its answer waited for.
inline void AskEach(AccessiblePresser& reader, const std::string& title,
                    const std::vector<Request>& requests) {
    ASSERT_TRUE(reader.Within(title));
    for (const Request& request : requests) {
        SCOPED_TRACE(request.what);
        ASSERT_TRUE(request.find(reader));
        ASSERT_TRUE(request.ask(reader));
        EXPECT_EQ(AnswerOf(reader), "refused");
    }
}

// The window moved and sized by the reader: 40 pixels right and down, 20
// narrower.
inline wxRect MovedBy40(const wxTopLevelWindow& window) {
    wxRect moved = window.GetScreenRect();
    moved.Offset(40, 40);
    moved.width -= 20;
    return moved;
}

// A monitor control window of either program with its frequency field, its
// Set button and its RUN button.
struct LiveControl {
    wxDialog& window;
    wxTextCtrl& frequency;
    wxWindow& set;
    wxWindow& run;
};

// Monitor control covered by the box that tells the drive's refusal of RUN,
// "12.5" typed in its frequency field before: meanwhile a screen reader
// changes the field's text to "7", inserts "3" into it, deletes some of it,
// presses Set, moves the field's caret, selects some of its text and moves the
// window. Each is refused and answered so: no frequency goes to the drive,
// and the field, its caret and selection and the window stay as they were.
// Once the box has gone, the reader's press of Set writes the typed 12.5 Hz,
// the only frequency the drive's log shows.
inline void ReaderUnderABoxOverControl(const LiveControl& control, drivesim::DriveSim& sim,
                                       ScriptedDialogs& dialogs) {
    ASSERT_TRUE(user_input::TypeInto(control.frequency, "12.5"));
    const long caret = control.frequency.GetInsertionPoint();
    long selectedFrom = 0;
    long selectedTo = 0;
    control.frequency.GetSelection(&selectedFrom, &selectedTo);
    const wxRect placed = user_input::Observe(control.window).frame;
    AccessiblePresser reader;
    const std::string title = Std(control.window.GetTitle());
    const std::vector<Request> requests = {
        {"the frequency's text", At(control.frequency), [](AccessiblePresser& r) { return r.SetText("7"); }},
        {"text inserted into the frequency", At(control.frequency),
         [](AccessiblePresser& r) { return r.InsertText(1, "3"); }},
        {"text of the frequency deleted", At(control.frequency),
         [](AccessiblePresser& r) { return r.DeleteText(0, 2); }},
        {"Set pressed", At(control.set), [](AccessiblePresser& r) { return r.Press(); }},
        {"the frequency's caret", At(control.frequency), [](AccessiblePresser& r) { return r.SetCaret(0); }},
        {"the frequency's text selected", At(control.frequency),
         [](AccessiblePresser& r) { return r.SelectText(0, 2); }},
        {"the window moved", [](AccessiblePresser& r) { return r.FindWindow(); },
         [&](AccessiblePresser& r) { return r.SetExtents(MovedBy40(control.window)); }},
    };
    sim.InjectFault(RefusedWriteOf(live_presses::kControlWord, 2));
    bool covered = false;
    dialogs.Expect(ActOnScreen([&](wxDialog* box) {
        sim.ClearFaults();
        AskEach(reader, title, requests);
        user_input::HandleEventsSent();
        covered = true;
        EXPECT_TRUE(user_input::PressEscape(*box));
    }));
    ASSERT_TRUE(user_input::Click(control.run));
    ASSERT_TRUE(user_input::WaitFor([&] { return dialogs.Pending() == 0; }, "the refusal's box, answered"));
    ASSERT_TRUE(covered);
    user_input::HandleEventsSent();
    EXPECT_EQ(Std(control.frequency.GetValue()), "12.5");
    EXPECT_EQ(control.frequency.GetInsertionPoint(), caret);
    long from = 0;
    long to = 0;
    control.frequency.GetSelection(&from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(selectedFrom, selectedTo));
    EXPECT_EQ(user_input::Observe(control.window).frame, placed) << "the window moved";
    // Uncovered, the reader's press acts; a press refused before never comes.
    ASSERT_TRUE(reader.Within(""));
    ASSERT_TRUE(At(control.set)(reader));
    ASSERT_TRUE(reader.Press());
    EXPECT_EQ(AnswerOf(reader), "pressed");
    EXPECT_TRUE(
        user_input::WaitFor([&] { return !live_presses::WritesTo(sim, live_presses::kFrequency).empty(); },
                            "the reader's Set to write"));
    EXPECT_EQ(live_presses::WritesTo(sim, live_presses::kFrequency), std::vector<uint16_t>{1250});
}

// A tool of the main window's tool bar, named by its tip, and its command.
struct Tool {
    std::string name;
    int command;
};

// An item of the main window's project tree, named by its text, the group
// its action shows in the window's list, and the group the list shows now.
struct TreeItem {
    std::string name;
    int group;
    std::function<int()> shownGroup;
};

// A screen reader's presses of tools of the main window's tool bar, its
// action on an item of the project tree and its move of the main window,
// while something covers the main window, each answered that it was not done;
// then whether none of it was done: no tool's command ran, the list shows the
// group it showed, the window stayed where it was.
class MainWindowRequests {
public:
    MainWindowRequests(wxFrame& frame, const std::vector<Tool>& tools, TreeItem item)
        : m_frame(frame), m_tools(tools), m_item(std::move(item)) {
        for (const Tool& tool : tools) {
            m_watches.push_back(
                std::make_unique<CommandWatch>(frame, wxEVT_MENU, CommandWindowId(tool.command)));
            m_requests.push_back({tool.name + " pressed",
                                  [name = tool.name](AccessiblePresser& r) { return r.Find(name); },
                                  [](AccessiblePresser& r) { return r.Press(); }});
        }
        m_requests.push_back({m_item.name + " acted on",
                              [name = m_item.name](AccessiblePresser& r) { return r.FindField(name); },
                              [](AccessiblePresser& r) { return r.Press(); }});
        m_requests.push_back({"the main window moved", [](AccessiblePresser& r) { return r.FindWindow(); },
                              [&frame](AccessiblePresser& r) { return r.SetExtents(MovedBy40(frame)); }});
    }

    // Asks each of the main window, the commands run so far counted first.
    void Ask(AccessiblePresser& reader) {
        m_shown = m_item.shownGroup();
        ASSERT_NE(m_shown, m_item.group) << m_item.name << " shown already";
        m_placed = user_input::Observe(m_frame).frame;
        m_before.clear();
        for (const auto& watch : m_watches) m_before.push_back(watch->acted);
        AskEach(reader, Std(m_frame.GetTitle()), m_requests);
        user_input::HandleEventsSent();
    }
    void ExpectNoneDone() const {
        for (size_t i = 0; i < m_tools.size(); ++i)
            EXPECT_EQ(m_watches[i]->acted, m_before[i]) << m_tools[i].name << " ran";
        EXPECT_EQ(m_item.shownGroup(), m_shown) << m_item.name << " acted";
        EXPECT_EQ(user_input::Observe(m_frame).frame, m_placed) << "the main window moved";
    }
    // The commands of the first tool run since Ask.
    int FirstToolRan() const { return m_watches.front()->acted - m_before.front(); }

private:
    wxFrame& m_frame;
    std::vector<Tool> m_tools;
    TreeItem m_item;
    std::vector<std::unique_ptr<CommandWatch>> m_watches;
    std::vector<Request> m_requests;
    std::vector<int> m_before;
    int m_shown = -1;
    wxRect m_placed;
};

// The main window under its "Save Project" question (which `ask` brings as
// the user does, the project modified): a screen reader presses tools of the
// tool bar, acts on an item of the project tree and moves the main window.
// Each is answered as not done: no tool's command runs, no second dialog
// comes, the list shows its group, the window stays where it was. Once the question has gone
// (cancelled), the first tool pressed through the reader runs its command,
// which asks again (cancelled too).
inline void ReaderUnderTheSaveQuestion(wxFrame& frame, ScriptedDialogs& dialogs,
                                       const std::vector<Tool>& tools, const TreeItem& item,
                                       const std::function<bool()>& ask) {
    ASSERT_FALSE(tools.empty());
    MainWindowRequests requests(frame, tools, item);
    AccessiblePresser reader;
    dialogs.Expect(ActOnScreen([&](wxDialog* question) {
        requests.Ask(reader);
        EXPECT_TRUE(user_input::PressEscape(*question));
    }));
    ASSERT_TRUE(ask());
    // A second dialog would come unexpected: the script fails the test for it.
    ASSERT_TRUE(user_input::WaitFor([&] { return dialogs.Pending() == 0; }, "the question, answered"));
    user_input::HandleEventsSent();
    requests.ExpectNoneDone();
    // Uncovered, the reader's press runs the tool's command.
    dialogs.Expect(AnswerMessageBox(wxID_CANCEL));
    ASSERT_TRUE(reader.Within(""));
    ASSERT_TRUE(reader.Find(tools.front().name));
    ASSERT_TRUE(reader.Press());
    EXPECT_EQ(AnswerOf(reader), "pressed");
    EXPECT_TRUE(user_input::WaitFor([&] { return requests.FirstToolRan() == 1 && dialogs.Pending() == 0; },
                                    "the tool's command"));
}

// The main window while a live window runs modally over it (`live`, open),
// which disables it as the toolkit greys a window: a screen reader's presses
// of its tools, its action on an item of the project tree and its move of the
// window are refused and answered so; no dialog comes.
inline void ReaderBesideALiveWindow(wxFrame& frame, const std::vector<Tool>& tools, const TreeItem& item) {
    MainWindowRequests requests(frame, tools, item);
    AccessiblePresser reader;
    requests.Ask(reader);
    requests.ExpectNoneDone();
}

}  // namespace covered_readers
