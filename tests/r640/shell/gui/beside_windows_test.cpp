// The windows a user opens from a live window of the R640 program, used as
// the user uses them: the pointer and the keys through the X server. Control
// and Status open modally from the INV menu; the graph monitor (reached only
// from Control) and the other live window open beside them and take clicks
// and keys while their opener stays open. Escape acts on the window that has
// the focus.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <string>

#include "linked_program.h"
#include "r640/monitor/live_texts.h"
#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640/monitor/ui/keypad_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "r640/shell/ui/r640_view.h"
#include "shared/ui/parameter_list_ctrl.h"
#include "shared/ui/wx_text.h"
#include "support/gui/live_presses.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"

using namespace r640;
namespace user = user_input;

namespace {

wxButton* ButtonOf(wxWindow& window, const char* name) {
    return XRCCTRL(window, name, wxButton);
}

class BesideWindows : public LinkedProgram {
protected:
    void SetUp() override { StartLinked({1}); }
    // Opens the graph monitor by control's button; both whole on screen, the
    // graph painted.
    bool OpenGraphBeside(CMonitorControlDlg& control) {
        if (!user::Click(*ButtonOf(control, CMonitorControlBase::kGraphButton))) return false;
        auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
        if (graph == nullptr) return false;
        EXPECT_TRUE(user::WholeOnScreen(*graph));
        EXPECT_TRUE(user::WholeOnScreen(control));
        user::SettleForPicture(graph);
        return true;
    }

    // Chooses INV > `item` as the user does; `act` works the modal window it
    // opens, once that is on screen, and must close it.
    template <class Opened>
    void FromMenu(const char* item, const std::function<void(Opened&)>& act) {
        UserOpens<Opened>([&] { return user::ChooseFromMenu(session.Frame(), "INV", item); }, act);
    }
};

TEST_F(BesideWindows, ControlOpensTheGraphMonitorWhichTakesThePointerAndTheKeys) {
    FromMenu<CMonitorControlDlg>("Control", [&](CMonitorControlDlg& control) {
        ASSERT_TRUE(user::Click(*ButtonOf(control, CMonitorControlBase::kGraphButton)));
        auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(user::ClickTool(*graph->Toolbar(), CGraphMonitorDlg::CommandId("ID_GRAPH_START")));
        EXPECT_TRUE(user::WaitFor([&] { return graph->IsRecording(); }, "Start to record"));
        ASSERT_TRUE(user::PressKey(*graph, WXK_PAUSE));
        EXPECT_TRUE(user::WaitFor([&] { return !graph->IsRecording(); }, "the Pause key to stop"));
        // Escape hides the graph monitor only.
        ASSERT_TRUE(user::EscapeClosesItAlone(*graph, control));
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
}

// The graph monitor opened beside the control window leaves its RUN and STOP
// in sight: the pointer presses STOP where it shows on the screen and the
// running drive stops.
TEST_F(BesideWindows, TheGraphLeavesStopInReachOfThePointer) {
    sim.SetRegister(0x2501, 0);
    FromMenu<CMonitorControlDlg>("Control", [&](CMonitorControlDlg& control) {
        ASSERT_TRUE(OpenGraphBeside(control));
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("r640-graph-leaves-stop-" + user::ScreenSizeText())));
        live_presses::RunAndStopByThePointer(control, sim);
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
}

// Every window of the program lies whole on the screen, below the main
// window's menus and tool bar, and the parameter list shows its Set Value
// column however narrow the window (the tests run at 1024 x 768 too).
TEST_F(BesideWindows, EveryWindowLiesWholeOnTheScreen) {
    EXPECT_TRUE(user::WholeOnScreen(session.Frame()));
    CParameterListCtrl& list = *session.Frame().View()->List();
    wxRect set;
    ASSERT_TRUE(list.GetSubItemRect(1, 3, set));
    EXPECT_LE(set.GetRight(), list.RowsWindow()->GetClientSize().x) << "the Set Value column cut";
    EXPECT_GT(set.width, 0);
    const struct {
        const char* menu;
        std::vector<wxString> path;
    } windows[] = {{"INV", {"Connect..."}},
                   {"INV", {"Compare..."}},
                   {"INV", {"Parameter Password", "Set or Change..."}},
                   {"INV", {"Status"}},
                   {"INV", {"Control"}},
                   {"Parameter", {"08-XX"}},
                   {"File", {"Print Title..."}},
                   {"Help", {"About M7-6300 Ferrowen..."}}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.path.back().utf8_string());
        UserOpens<wxDialog>(
            [&] { return user::ChooseFromMenu(session.Frame(), window.menu, window.path); },
            [&](wxDialog& dialog) {
                EXPECT_TRUE(user::WholeOnScreen(dialog));
                EXPECT_TRUE(user::ShowsAllItsContents(dialog));
                user::SettleForPicture(&dialog);
                EXPECT_TRUE(user::SaveScreen(ScreenshotPath(
                    "r640-from-menu-" + window.path.back().utf8_string() + "-" + user::ScreenSizeText())));
                live_presses::ExpectMainBarsUncovered(session.Frame());
                EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
            });
    }
}

// Status opened from Control, and Control from Status, open beside their
// opener, the graph opened from Control too: each whole on the screen and
// showing all of its contents. Control and Status stand apart on every
// screen, whichever opens first; where the screen has no room for the graph
// too (1024 x 768), each can be brought forward by its title bar, as the user
// brings Control forward to open the graph. Control's RUN and STOP take the
// pointer where they show.
TEST_F(BesideWindows, LiveWindowsWholeAndReachable) {
    // The screens the test runs on (see the CMake file), and whether the
    // three windows can all stand apart there (beside Status, 1024 pixels
    // leave room for one narrow window).
    const bool room = user::ForThisScreen({{"1024x768", false}, {"1280x1024", true}, {"1600x1000", true}});
    sim.SetRegister(0x2501, 0);
    FromMenu<CMonitorControlDlg>("Control", [&](CMonitorControlDlg& control) {
        ASSERT_TRUE(user::Click(*control.ShowStatusButton()));
        auto* status = user::WaitForWindowOf<CMonitorStatusDlg>("the status window");
        ASSERT_NE(status, nullptr);
        user::SettleForPicture(status);
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("r640-status-beside-control-" + user::ScreenSizeText())));
        live_presses::ExpectEachWholeAndReachable({&control, status}, true);
        ASSERT_TRUE(user::BringForwardByTitle(control));
        ASSERT_TRUE(OpenGraphBeside(control));
        auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
        ASSERT_NE(graph, nullptr);
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("r640-status-graph-control-" + user::ScreenSizeText())));
        live_presses::ExpectEachWholeAndReachable({&control, status, graph}, room);
        live_presses::RunAndStopByThePointer(control, sim);
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
    FromMenu<CMonitorStatusDlg>("Status", [&](CMonitorStatusDlg& status) {
        ASSERT_TRUE(user::Click(*status.ShowControlButton()));
        auto* control = user::WaitForWindowOf<CMonitorControlDlg>("the control window");
        ASSERT_NE(control, nullptr);
        user::SettleForPicture(control);
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("r640-control-beside-status-" + user::ScreenSizeText())));
        live_presses::ExpectEachWholeAndReachable({&status, control}, true);
        ASSERT_TRUE(user::BringForwardByTitle(*control));
        EXPECT_TRUE(user::EscapeClosesItAlone(*control, status));
        EXPECT_TRUE(user::CloseModal(status, ButtonOf(status, "wxID_CANCEL")));
    });
}

// Control with Status beside it, as narrow as the screen makes it (1024 x
// 768), shows each of its labels whole, the jog buttons' longest too: the
// drive's control word jogging both ways names them "Stop jog forward" and
// "Stop jog reverse".
TEST_F(BesideWindows, ControlBesideStatusShowsEveryLabelWhole) {
    FromMenu<CMonitorControlDlg>("Control", [&](CMonitorControlDlg& control) {
        ASSERT_TRUE(user::Click(*control.ShowStatusButton()));
        auto* status = user::WaitForWindowOf<CMonitorStatusDlg>("the status window");
        ASSERT_NE(status, nullptr);
        sim.SetRegister(0x2501, 0x0030);
        wxButton* jogReverse = ButtonOf(control, CMonitorControlDlg::kJogButtons[1]);
        ASSERT_NE(jogReverse, nullptr);
        ASSERT_TRUE(
            user::WaitFor([&] { return jogReverse->GetLabel() == Wx(LoadString(kStrStopJogReverse)); },
                          "the jog buttons to name their stop"));
        ASSERT_TRUE(user::BringForwardByTitle(control));
        user::SettleForPicture(&control);
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("r640-control-labels-" + user::ScreenSizeText())));
        const std::function<void(wxWindow&)> expectWhole = [&](wxWindow& parent) {
            for (wxWindow* child : parent.GetChildren()) {
                if (wxDynamicCast(child, wxButton) || wxDynamicCast(child, wxStaticText)) {
                    EXPECT_GE(child->GetSize().x, child->GetBestSize().x) << Std(child->GetLabel());
                }
                expectWhole(*child);
            }
        };
        expectWhole(control);
        sim.SetRegister(0x2501, 0);
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
}

// Control, Status beside it and the graph monitor open together, in that
// order, Status started: whether or not the screen can hold them all whole,
// what the user presses stays uncovered as the X server shows the windows
// (Control's RUN and STOP, its frequency field and station choice, Status's
// tabs, station choice, Start and Stop, and all its readings, as they open
// and again with Status brought forward, the graph over none). Where
// the screen has room for them all, the main window's menus and tool bar stay
// uncovered too, and a click on the INV menu's title lands on the main
// window, not on RUN; where it has none, the live windows may use the whole
// screen, the main window taking no input meanwhile. With the windows closed
// the click opens the menu.
TEST_F(BesideWindows, WhatTheUserPressesStaysUncovered) {
    const bool room = user::ForThisScreen({{"1024x768", false}, {"1280x1024", true}, {"1600x1000", true}});
    sim.SetRegister(0x2501, 0);
    FromMenu<CMonitorControlDlg>("Control", [&](CMonitorControlDlg& control) {
        live_presses::ExpectMainBarsUncovered(session.Frame());
        ASSERT_TRUE(user::Click(*control.ShowStatusButton()));
        auto* status = user::WaitForWindowOf<CMonitorStatusDlg>("the status window");
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(user::Click(*ButtonOf(*status, CMonitorStatusBase::kStartButton)));
        ASSERT_TRUE(OpenGraphBeside(control));
        auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
        ASSERT_NE(graph, nullptr);
        user::SettleForPicture(graph);
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("r640-pressed-uncovered-" + user::ScreenSizeText())));
        EXPECT_TRUE(user::WholeOnScreen(*graph));
        EXPECT_TRUE(user::ShowsAllItsContents(*graph));
        live_presses::ExpectLiveControlsUncovered(control, *status);
        live_presses::ExpectReadingsUncovered(*status);
        live_presses::ExpectGraphToolsUncovered(*graph);
        // Monitor status brought forward shows all of its readings, the graph
        // over none of them.
        ASSERT_TRUE(user::BringForwardByTitle(*status));
        live_presses::ExpectReadingsUncovered(*status);
        live_presses::ExpectGraphToolsUncovered(*graph);
        if (room) {
            live_presses::ExpectMainBarsUncovered(session.Frame());
            live_presses::ExpectMenuClickMissesTheDrive(session.Frame(), "INV", sim);
        } else {
            // The graph lies over Control's lower part, its Cancel among it.
            ASSERT_TRUE(user::BringForwardByTitle(control));
        }
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
    live_presses::ExpectMenuClickOpensTheMenu(session.Frame(), "INV");
}

// The other order: the graph monitor opened from Control first, then
// Status from it, started: the same stays in sight, and the graph
// monitor's tools and scale too. Where the screen cannot hold the three apart
// whole (1024 x 768), the graph monitor gives way as Status opens: placed
// again after it, in the strip of the screen the two others leave, narrower
// and lower than its minimum, it covers Status nowhere and Control only below
// what the user presses there. So Start clicked, which brings Status forward,
// leaves the whole graph in sight.
TEST_F(BesideWindows, GraphFirstThenStatusLeaveWhatTheUserPressesUncovered) {
    const bool room = user::ForThisScreen({{"1024x768", false}, {"1280x1024", true}, {"1600x1000", true}});
    FromMenu<CMonitorControlDlg>("Control", [&](CMonitorControlDlg& control) {
        ASSERT_TRUE(OpenGraphBeside(control));
        auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(user::BringForwardByTitle(control));
        ASSERT_TRUE(user::Click(*control.ShowStatusButton()));
        auto* status = user::WaitForWindowOf<CMonitorStatusDlg>("the status window", user::kPatience);
        ASSERT_NE(status, nullptr);
        live_presses::ExpectGraphToolsUncovered(*graph);
        ASSERT_TRUE(user::Click(*ButtonOf(*status, CMonitorStatusBase::kStartButton)));
        user::SettleForPicture(status);
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("r640-graph-then-status-" + user::ScreenSizeText())));
        EXPECT_TRUE(user::WholeOnScreen(*graph));
        EXPECT_TRUE(user::WholeOnScreen(*status));
        EXPECT_TRUE(user::ShowsAllItsContents(*graph));
        live_presses::ExpectLiveControlsUncovered(control, *status);
        live_presses::ExpectGraphToolsUncovered(*graph);
        EXPECT_TRUE(user::Apart(*graph, *status));
        const wxRect chart(graph->ClientToScreen(wxPoint()), graph->GetClientSize());
        EXPECT_TRUE(user::Uncovered(*graph, chart)) << "the graph after a click on Start";
        live_presses::ExpectReadingsUncovered(*status);
        // The graph lies over Control's lower part, its Cancel among it.
        if (!room) {
            ASSERT_TRUE(user::BringForwardByTitle(control));
        }
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
}

// Status first, Control from it, then the graph monitor from Control: the
// graph monitor covers none of what the user presses on either, nor, Status
// brought forward, its readings.
TEST_F(BesideWindows, StatusFirstThenControlAndTheGraphLeaveWhatTheUserPressesUncovered) {
    FromMenu<CMonitorStatusDlg>("Status", [&](CMonitorStatusDlg& status) {
        live_presses::StatusFirstThenControlAndTheGraph<CMonitorControlDlg, CGraphMonitorDlg>(
            status, ScreenshotPath("r640-status-control-graph-" + user::ScreenSizeText()));
    });
}

// The keypad, which has no Cancel button, closes by Escape as any dialog does.
TEST_F(BesideWindows, TheKeypadClosesByEscape) {
    FromMenu<CKeyPadDlg>("KeyPad", [&](CKeyPadDlg& keypad) { EXPECT_TRUE(user::CloseModal(keypad)); });
}

TEST_F(BesideWindows, ControlOpensStatusWhichTakesThePointerAndTheKeys) {
    FromMenu<CMonitorControlDlg>("Control", [&](CMonitorControlDlg& control) {
        ASSERT_TRUE(user::Click(*control.ShowStatusButton()));
        auto* status = user::WaitForWindowOf<CMonitorStatusDlg>("the status window");
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(user::Click(*ButtonOf(*status, CMonitorStatusBase::kStartButton)));
        EXPECT_TRUE(user::WaitFor([&] { return status->StatusPanel()->IsPolling(); }, "Start to poll"));
        ASSERT_TRUE(user::EscapeClosesItAlone(*status, control));
        EXPECT_TRUE(user::CloseModal(control));
    });
}

// The window clicked comes to the front: the graph monitor, and then the
// status window, opened from Control and moved over part of it; a click on
// Control brings it in front of them.
TEST_F(BesideWindows, AClickBringsControlInFrontOfTheWindowsItOpened) {
    FromMenu<CMonitorControlDlg>("Control", [&](CMonitorControlDlg& control) {
        user::ExpectClickedOpenerInFront(
            control,
            {{"graph", ButtonOf(control, CMonitorControlBase::kGraphButton),
              [] { return user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor"); }},
             {"status", control.ShowStatusButton(),
              [] { return user::WaitForWindowOf<CMonitorStatusDlg>("the status window"); }}},
            [](const std::string& name) { return ScreenshotPath("r640-control-in-front-of-" + name); });
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
}

TEST_F(BesideWindows, StatusOpensControlWhichTakesThePointerAndTheKeys) {
    FromMenu<CMonitorStatusDlg>("Status", [&](CMonitorStatusDlg& status) {
        ASSERT_TRUE(user::Click(*status.ShowControlButton()));
        auto* control = user::WaitForWindowOf<CMonitorControlDlg>("the control window");
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(user::Click(*ButtonOf(*control, "IDC_RUN")));
        EXPECT_TRUE(
            user::WaitFor([&] { return sim.GetRegister(0x2501) == 0x0001; }, "RUN to reach the drive"));
        ASSERT_TRUE(user::EscapeClosesItAlone(*control, status));
        EXPECT_TRUE(user::CloseModal(status, ButtonOf(status, "wxID_CANCEL")));
    });
}

}  // namespace
