// The live windows of a program closed, while they poll and record on a slow
// line, in each way a user closes them: the monitor control window opened
// from the menu with the status window (started) and the graph monitor
// (recording) beside it, or the status window opened from the menu (started)
// with the control window beside it and the graph beside that; the graph
// left recording or hidden first by Escape; then the window from the menu
// closed by its Cancel, by Escape, by the window manager's close request, or
// the main window's close asked for (refused while that window runs) before
// its Cancel. Every window goes, each one opened beside another goes while
// that one still stands whole (so that no window ends its work from inside
// its opener's destruction), and the program goes on.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"

namespace closing_live {

enum class CloseBy { Cancel, Escape, WindowManager, MainWindow };

struct CloseCase {
    std::string name;
    bool fromStatus;   // the status window opened from the menu, else the control window
    bool graphHidden;  // the graph hidden by Escape (still recording) before the close
    CloseBy by;
};

inline std::vector<CloseCase> Cases() {
    std::vector<CloseCase> cases;
    const struct {
        const char* name;
        CloseBy by;
    } ways[] = {{"Cancel", CloseBy::Cancel},
                {"Escape", CloseBy::Escape},
                {"WindowManager", CloseBy::WindowManager},
                {"MainWindow", CloseBy::MainWindow}};
    for (const bool fromStatus : {false, true}) {
        for (const bool graphHidden : {false, true}) {
            for (const auto& way : ways) {
                if (graphHidden && way.by != CloseBy::Cancel) continue;
                cases.push_back({std::string(fromStatus ? "Status" : "Control") +
                                     (graphHidden ? "GraphHidden" : "") + way.name,
                                 fromStatus, graphHidden, way.by});
            }
        }
    }
    return cases;
}

inline void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

inline std::string CaseName(const testing::TestParamInfo<CloseCase>& info) {
    return info.param.name;
}

// Watches windows opened beside others: whether each went while the window
// that opened it still stood (still among the program's top-level windows,
// which a window leaves as its destruction reaches the toolkit's part).
class BesideEnds {
public:
    void Watch(wxWindow& beside, const wxWindow& opener, const std::string& what) {
        m_watched.push_back(what);
        beside.Bind(wxEVT_DESTROY, [this, &beside, &opener, what](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() != &beside) return;
            m_gone.push_back(what);
            if (!wxTopLevelWindows.Find(const_cast<wxWindow*>(&opener))) m_late.push_back(what);
        });
    }
    // Every window watched went, none after its opener began to go.
    void Expect() const {
        EXPECT_EQ(m_gone.size(), m_watched.size()) << "a window opened beside another did not go";
        for (const std::string& what : m_late)
            ADD_FAILURE() << what << " went while its opener was being destroyed";
    }

private:
    std::vector<std::string> m_watched;
    std::vector<std::string> m_gone;
    std::vector<std::string> m_late;
};

// What a program gives the walk.
struct Program {
    wxFrame* frame = nullptr;
    ScriptedDialogs* dialogs = nullptr;
    // Chooses the menu item of the status window (true) or the control window.
    std::function<bool(bool status)> open;
    int graphStart = 0;  // the graph's Start tool
};

inline wxButton* ButtonOf(wxWindow& window, const char* name) {
    return XRCCTRL(window, name, wxButton);
}

// A click on an uncovered part of the window's own margin, which brings it
// to the front with the focus, as a user does before a key or a button the
// windows beside it cover.
inline bool Focus(wxTopLevelWindow& window) {
    const wxSize size = window.GetClientSize();
    for (const wxPoint at :
         {wxPoint(3, 3), wxPoint(size.x - 4, 3), wxPoint(3, size.y - 4), wxPoint(size.x - 4, size.y - 4),
          wxPoint(3, size.y / 2), wxPoint(size.x - 4, size.y / 2)}) {
        const wxPoint screen = window.ClientToScreen(at);
        if (!user_input::Uncovered(window, wxRect(screen - wxPoint(1, 1), wxSize(3, 3)))) continue;
        return user_input::ClickOnScreen(window, screen) && user_input::WaitUntilReady(window);
    }
    ADD_FAILURE() << "no uncovered margin of the window to click";
    return false;
}

inline bool Close(wxDialog& window, CloseBy by, wxFrame& frame) {
    namespace user = user_input;
    switch (by) {
        case CloseBy::Cancel:
            return Focus(window) && user::Click(*ButtonOf(window, "wxID_CANCEL"));
        case CloseBy::Escape:
            return Focus(window) && user::PressEscape(window);
        case CloseBy::WindowManager:
            return user::SendCloseRequest(window);
        case CloseBy::MainWindow:
            // Refused while the window from the menu runs (the main window
            // takes no input then); its Cancel follows.
            return user::SendCloseRequest(frame) && user::InProgramQueue() && Focus(window) &&
                   user::Click(*ButtonOf(window, "wxID_CANCEL"));
    }
    return false;
}

// The walk of one case. Control, Status and Graph are the program's classes.
template <class Control, class Status, class Graph>
void Walk(const Program& program, const CloseCase& c) {
    namespace user = user_input;
    BesideEnds ends;
    bool closing = false;
    const auto walk = [&](wxDialog* opened) {
        ASSERT_TRUE(user::WaitUntilReady(*opened));
        Control* control = dynamic_cast<Control*>(opened);
        Status* status = dynamic_cast<Status*>(opened);
        if (c.fromStatus) {
            ASSERT_NE(status, nullptr);
            ASSERT_TRUE(user::Click(*ButtonOf(*status, Status::kStartButton)));
            ASSERT_TRUE(user::Click(*status->ShowControlButton()));
            control = user::WaitForWindowOf<Control>("the control window");
            ASSERT_NE(control, nullptr);
            ends.Watch(*control, *status, "the control window");
        } else {
            ASSERT_NE(control, nullptr);
            ASSERT_TRUE(user::Click(*control->ShowStatusButton()));
            status = user::WaitForWindowOf<Status>("the status window");
            ASSERT_NE(status, nullptr);
            ASSERT_TRUE(user::Click(*ButtonOf(*status, Status::kStartButton)));
            ends.Watch(*status, *control, "the status window");
        }
        EXPECT_TRUE(user::WaitFor([&] { return status->StatusPanel()->IsPolling(); }, "Status to poll"));
        ASSERT_TRUE(user::Click(*ButtonOf(*control, Control::kGraphButton)));
        auto* graph = user::WaitForWindowOf<Graph>("the graph monitor");
        ASSERT_NE(graph, nullptr);
        ends.Watch(*graph, *control, "the graph monitor");
        ASSERT_TRUE(user::ClickTool(*graph->Toolbar(), program.graphStart));
        ASSERT_TRUE(user::WaitFor([&] { return graph->IsRecording(); }, "the graph to record"));
        if (c.graphHidden) {
            ASSERT_TRUE(user::PressEscape(*graph));
            ASSERT_TRUE(user::WaitUntilGone(*graph));
            EXPECT_TRUE(graph->IsRecording()) << "hidden, the graph records on";
        }
        closing = Close(*opened, c.by, *program.frame);
        EXPECT_TRUE(closing);
    };
    program.dialogs->Expect([&](wxDialog* opened) {
        // Within the window's own loop once it runs; what is pressed last is
        // handled by that loop after this returns, as a user's click is.
        opened->CallAfter([&, opened] {
            walk(opened);
            if (!closing && opened->IsModal()) opened->EndModal(wxID_CANCEL);
            closing = true;
        });
        return static_cast<int>(wxID_NONE);
    });
    ASSERT_TRUE(program.open(c.fromStatus));
    ASSERT_TRUE(user::WaitFor([&] { return closing; }, "the close"));
    EXPECT_TRUE(user::WaitFor(
        [&] {
            const std::vector<wxTopLevelWindow*> shown = user::ShownTopLevelWindows();
            return shown.size() == 1 && shown.front() == program.frame;
        },
        "the live windows to go"));
    EXPECT_TRUE(user::WaitFor(
        [] {
            for (wxWindow* window : wxTopLevelWindows)
                if (dynamic_cast<Control*>(window) || dynamic_cast<Status*>(window) ||
                    dynamic_cast<Graph*>(window))
                    return false;
            return true;
        },
        "the live windows to be destroyed"));
    ends.Expect();
}

}  // namespace closing_live
