// The windows a user opens from a live window, used as the user uses them:
// the pointer and the keys through the X server. Monitor control and monitor
// status open modally from the menu; the graph monitor and the other live
// window open beside them and take clicks and keys while their opener stays
// open, whole on the screen. Escape acts on the window that has the focus.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <string>

#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "linked_drive.h"
#include "q730/document/list_rows.h"
#include "q730/monitor/status_panels.h"
#include "q730/monitor/ui/graph_monitor_dlg.h"
#include "q730/monitor/ui/keypad_dlg.h"
#include "q730/monitor/ui/monitor_control_dlg.h"
#include "q730/monitor/ui/monitor_status_dlg.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/string_table.h"
#include "shared/ui/parameter_list_ctrl.h"
#include "shared/ui/wx_text.h"
#include "support/drive_sim_loader.h"
#include "support/gui/live_presses.h"
#include "support/gui/user_input.h"
#include "support/loopback.h"

using namespace q730;
namespace user = user_input;

namespace {

wxButton* ButtonOf(wxWindow& window, const char* name) {
    return XRCCTRL(window, name, wxButton);
}

using user_input::WholeOnScreen;

class BesideWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.StartWithProject(33));
        ASSERT_TRUE(LinkToSimulatedDrive(s, sim));
        s.Frame().Drive().station = 1;
    }
    void TearDown() override { s.App().Transport().Close(); }

    // Chooses Parameter > `item` as the user does; `act` works the modal
    // window it opens, once that is on screen, and must close it.
    template <class Opened>
    void FromMenu(const char* item, const std::function<void(Opened&)>& act) {
        FromMenu<Opened>(item, "Parameter", act);
    }
    // The same from another menu.
    template <class Opened>
    void FromMenu(const char* item, const char* menu, const std::function<void(Opened&)>& act) {
        bool acted = false;
        s.dialogs.Expect(user::ActOnModal(
            [&](wxDialog& dialog) {
                auto* opened = dynamic_cast<Opened*>(&dialog);
                ASSERT_NE(opened, nullptr) << Std(dialog.GetTitle());
                act(*opened);
            },
            &acted));
        ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), menu, item));
        EXPECT_TRUE(user::WaitFor([&] { return acted; }, "the window from the menu"));
    }

    GuiSession s;
    drivesim::DriveSim sim;
};

TEST_F(BesideWindows, ControlOpensTheGraphMonitorWhichTakesThePointerAndTheKeys) {
    FromMenu<CMonitorControlDlg>("Monitor Control...", [&](CMonitorControlDlg& control) {
        ASSERT_TRUE(user::Click(*ButtonOf(control, CMonitorControlBase::kGraphButton)));
        auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
        ASSERT_NE(graph, nullptr);
        EXPECT_TRUE(WholeOnScreen(*graph));
        const wxRect screen = wxDisplay(0u).GetGeometry();
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("BesideWindows.graph-beside-control-" +
                                                    std::to_string(screen.width) + "x" +
                                                    std::to_string(screen.height))));
        ASSERT_TRUE(user::ClickTool(*graph->Toolbar(), CommandWindowId(trend::Start)));
        EXPECT_TRUE(user::WaitFor([&] { return graph->IsRecording(); }, "Start to record"));
        ASSERT_TRUE(user::PressKey(*graph, WXK_PAUSE));
        EXPECT_TRUE(user::WaitFor([&] { return !graph->IsRecording(); }, "the Pause key to stop"));
        // Escape closes the graph monitor, not the window it was opened from.
        ASSERT_TRUE(user::EscapeClosesItAlone(*graph, control));
        EXPECT_TRUE(user::CloseModal(control));
    });
}

// The graph monitor opened beside monitor control leaves its run and stop
// buttons in sight: the pointer presses STOP where it shows on the screen and
// the running drive stops.
TEST_F(BesideWindows, TheGraphLeavesStopInReachOfThePointer) {
    sim.SetRegister(0x2501, 0);
    FromMenu<CMonitorControlDlg>("Monitor Control...", [&](CMonitorControlDlg& control) {
        ASSERT_TRUE(user::Click(*ButtonOf(control, CMonitorControlBase::kGraphButton)));
        auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
        ASSERT_NE(graph, nullptr);
        EXPECT_TRUE(WholeOnScreen(*graph));
        EXPECT_TRUE(WholeOnScreen(control));
        user::SettleForPicture(graph);
        const wxRect screen = wxDisplay(0u).GetGeometry();
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("BesideWindows.graph-leaves-stop-" +
                                                    std::to_string(screen.width) + "x" +
                                                    std::to_string(screen.height))));
        live_presses::RunAndStopByThePointer(control, sim);
        EXPECT_TRUE(user::CloseModal(control));
    });
}

// Every window the user opens from the menus lies whole on the screen, below
// the main window's menus and tool bar, and the parameter list shows its Set
// column however narrow the window (the tests run at 1024 x 768 too).
TEST_F(BesideWindows, EveryWindowLiesWholeOnTheScreen) {
    EXPECT_TRUE(WholeOnScreen(s.Frame()));
    CParameterListCtrl& list = *s.Frame().GetParamView()->List();
    wxRect set;
    ASSERT_TRUE(list.GetSubItemRect(1, kSetColumn, set));
    EXPECT_LE(set.GetRight(), list.RowsWindow()->GetClientSize().x) << "the Set column cut";
    const struct {
        const char* menu;
        const char* item;
    } windows[] = {{"Drive", "Connect..."},
                   {"Parameter", "Compare..."},
                   {"Parameter", "Monitor Control..."},
                   {"Parameter", "Monitor Status..."},
                   {"Parameter", "Graph Monitor..."},
                   {"Parameter", "KeyPad..."},
                   {"Help", "About Q730-Ferrowen..."}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.item);
        FromMenu<wxDialog>(window.item, window.menu, [&](wxDialog& dialog) {
            EXPECT_TRUE(WholeOnScreen(dialog));
            EXPECT_TRUE(user::ShowsAllItsContents(dialog));
            user::SettleForPicture(&dialog);
            EXPECT_TRUE(user::SaveScreen(ScreenshotPath(
                "BesideWindows.from-menu-" + std::string(window.item) + "-" + user::ScreenSizeText())));
            live_presses::ExpectMainBarsUncovered(s.Frame());
            if (wxWindow* cancel = dialog.FindWindow(wxID_CANCEL)) {
                EXPECT_TRUE(user::CloseModal(dialog, cancel));
                return;
            }
            // The keypad has only its close box, and Escape.
            EXPECT_TRUE(user::CloseModal(dialog));
        });
    }
}

// Monitor status opened from monitor control, and monitor control from
// monitor status, open beside their opener, the graph monitor opened from
// monitor control too: each whole on the screen and showing all of its
// contents. Monitor control and monitor status stand apart on every screen,
// whichever opens first; where the screen has no room for the graph too
// (1024 x 768), each can be brought forward by its title bar, as the user
// brings monitor control forward to open the graph. The opener's buttons take
// the pointer where they show: RUN and STOP on monitor control reach the
// drive.
TEST_F(BesideWindows, LiveWindowsWholeAndReachable) {
    // The screens the test runs on (see the CMake file), and whether monitor
    // control, monitor status and the graph monitor can all stand apart there
    // (below monitor control, 1000 pixels leave the graph too little height;
    // beside monitor status, 1024 pixels leave room for one narrow window).
    const bool room = user::ForThisScreen({{"1024x768", false}, {"1280x1024", true}, {"1600x1000", false}});
    sim.SetRegister(0x2501, 0);
    FromMenu<CMonitorControlDlg>("Monitor Control...", [&](CMonitorControlDlg& control) {
        ASSERT_TRUE(user::Click(*control.ShowStatusButton()));
        auto* status = user::WaitForWindowOf<CMonitorStatusDlg>("monitor status");
        ASSERT_NE(status, nullptr);
        live_presses::ExpectEachWholeAndReachable({&control, status}, true);
        ASSERT_TRUE(user::BringForwardByTitle(control));
        ASSERT_TRUE(user::Click(*ButtonOf(control, CMonitorControlBase::kGraphButton)));
        auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
        ASSERT_NE(graph, nullptr);
        user::SettleForPicture(graph);
        EXPECT_TRUE(user::SaveScreen(
            ScreenshotPath("BesideWindows.status-graph-beside-control-" + user::ScreenSizeText())));
        live_presses::ExpectEachWholeAndReachable({&control, status, graph}, room);
        live_presses::RunAndStopByThePointer(control, sim);
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
    FromMenu<CMonitorStatusDlg>("Monitor Status...", [&](CMonitorStatusDlg& status) {
        ASSERT_TRUE(user::Click(*status.ShowControlButton()));
        auto* control = user::WaitForWindowOf<CMonitorControlDlg>("monitor control");
        ASSERT_NE(control, nullptr);
        user::SettleForPicture(control);
        EXPECT_TRUE(user::SaveScreen(
            ScreenshotPath("BesideWindows.control-beside-status-" + user::ScreenSizeText())));
        live_presses::ExpectEachWholeAndReachable({&status, control}, true);
        ASSERT_TRUE(user::BringForwardByTitle(*control));
        EXPECT_TRUE(user::EscapeClosesItAlone(*control, status));
        EXPECT_TRUE(user::CloseModal(status, ButtonOf(status, "wxID_CANCEL")));
    });
}

// Monitor control, monitor status beside it and the graph monitor open
// together, in that order, monitor status started: whether or not the screen
// can hold them all whole, what the user presses stays uncovered as the X
// server shows the windows (monitor control's RUN and STOP, its frequency
// field and station choice, monitor status's tabs, station choice, Start and
// Stop, and once monitor status is brought forward, all its readings, the
// graph over none). Where the screen has room for them all, the main window's menus and
// tool bar stay uncovered too, and a click on the Drive menu's title lands on
// the main window, not on RUN; where it has none, the live windows may use the
// whole screen, the main window taking no input meanwhile. With the windows
// closed the click opens the menu.
TEST_F(BesideWindows, WhatTheUserPressesStaysUncovered) {
    const bool room = user::ForThisScreen({{"1024x768", false}, {"1280x1024", true}, {"1600x1000", false}});
    sim.SetRegister(0x2501, 0);
    FromMenu<CMonitorControlDlg>("Monitor Control...", [&](CMonitorControlDlg& control) {
        live_presses::ExpectMainBarsUncovered(s.Frame());
        ASSERT_TRUE(user::Click(*control.ShowStatusButton()));
        auto* status = user::WaitForWindowOf<CMonitorStatusDlg>("monitor status");
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(user::Click(*ButtonOf(*status, CMonitorStatusBase::kStartButton)));
        ASSERT_TRUE(user::Click(*ButtonOf(control, CMonitorControlBase::kGraphButton)));
        auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
        ASSERT_NE(graph, nullptr);
        user::SettleForPicture(graph);
        EXPECT_TRUE(
            user::SaveScreen(ScreenshotPath("BesideWindows.pressed-uncovered-" + user::ScreenSizeText())));
        EXPECT_TRUE(WholeOnScreen(*graph));
        EXPECT_TRUE(user::ShowsAllItsContents(*graph));
        live_presses::ExpectLiveControlsUncovered(control, *status);
        live_presses::ExpectGraphToolsUncovered(*graph);
        // Monitor status brought forward shows all of its readings, the graph
        // over none of them.
        ASSERT_TRUE(user::BringForwardByTitle(*status));
        live_presses::ExpectReadingsUncovered(*status);
        live_presses::ExpectGraphToolsUncovered(*graph);
        if (room) {
            live_presses::ExpectMainBarsUncovered(s.Frame());
            live_presses::ExpectMenuClickMissesTheDrive(s.Frame(), "Drive", sim);
        } else {
            // The graph lies over monitor control's lower part, its Exit among it.
            ASSERT_TRUE(user::BringForwardByTitle(control));
        }
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
    live_presses::ExpectMenuClickOpensTheMenu(s.Frame(), "Drive");
}

// The other order: the graph monitor opened from monitor control first, then
// monitor status from it, started: the same stays in sight, and the graph
// monitor's tools and scale too. Where the screen cannot hold the three apart
// whole (1024 x 768), the graph monitor gives way as monitor status opens: placed
// again after it, in the strip of the screen the two others leave, narrower
// and lower than its minimum, it covers monitor status nowhere and monitor
// control only below what the user presses there. So Start clicked, which
// brings monitor status forward, leaves the whole graph in sight.
TEST_F(BesideWindows, GraphFirstThenStatusLeaveWhatTheUserPressesUncovered) {
    const bool room = user::ForThisScreen({{"1024x768", false}, {"1280x1024", true}, {"1600x1000", false}});
    FromMenu<CMonitorControlDlg>("Monitor Control...", [&](CMonitorControlDlg& control) {
        ASSERT_TRUE(user::Click(*ButtonOf(control, CMonitorControlBase::kGraphButton)));
        auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(user::BringForwardByTitle(control));
        ASSERT_TRUE(user::Click(*control.ShowStatusButton()));
        auto* status = user::WaitForWindowOf<CMonitorStatusDlg>("monitor status", user::kPatience);
        ASSERT_NE(status, nullptr);
        live_presses::ExpectGraphToolsUncovered(*graph);
        ASSERT_TRUE(user::Click(*ButtonOf(*status, CMonitorStatusBase::kStartButton)));
        user::SettleForPicture(status);
        EXPECT_TRUE(
            user::SaveScreen(ScreenshotPath("BesideWindows.graph-then-status-" + user::ScreenSizeText())));
        EXPECT_TRUE(WholeOnScreen(*graph));
        EXPECT_TRUE(WholeOnScreen(*status));
        EXPECT_TRUE(user::ShowsAllItsContents(*graph));
        live_presses::ExpectLiveControlsUncovered(control, *status);
        live_presses::ExpectGraphToolsUncovered(*graph);
        EXPECT_TRUE(user::Apart(*graph, *status));
        const wxRect chart(graph->ClientToScreen(wxPoint()), graph->GetClientSize());
        EXPECT_TRUE(user::Uncovered(*graph, chart)) << "the graph after a click on Start";
        live_presses::ExpectReadingsUncovered(*status);
        // The graph lies over monitor control's lower part, its Exit among it.
        if (!room) {
            ASSERT_TRUE(user::BringForwardByTitle(control));
        }
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
}

// Monitor status first, monitor control from it, then the graph monitor from
// monitor control: the graph monitor covers none of what the user presses on
// either, nor, monitor status brought forward, its readings.
TEST_F(BesideWindows, StatusFirstThenControlAndTheGraphLeaveWhatTheUserPressesUncovered) {
    FromMenu<CMonitorStatusDlg>("Monitor Status...", [&](CMonitorStatusDlg& status) {
        live_presses::StatusFirstThenControlAndTheGraph<CMonitorControlDlg, CGraphMonitorDlg>(
            status, ScreenshotPath("BesideWindows.status-control-graph-" + user::ScreenSizeText()));
    });
}

// The keypad, which has no Cancel button, closes by Escape as any dialog does.
TEST_F(BesideWindows, TheKeypadClosesByEscape) {
    FromMenu<CKeyPadDlg>("KeyPad...", [&](CKeyPadDlg& keypad) { EXPECT_TRUE(user::CloseModal(keypad)); });
}

TEST_F(BesideWindows, ControlOpensStatusWhichTakesThePointerAndTheKeys) {
    sim.SetRegisters(0x2520, {0x0002, 3, 0x0021, 5000, 2500});
    FromMenu<CMonitorControlDlg>("Monitor Control...", [&](CMonitorControlDlg& control) {
        ASSERT_TRUE(user::Click(*control.ShowStatusButton()));
        auto* status = user::WaitForWindowOf<CMonitorStatusDlg>("monitor status");
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(WholeOnScreen(*status));
        ASSERT_TRUE(user::Click(*ButtonOf(*status, CMonitorStatusBase::kStartButton)));
        EXPECT_TRUE(user::WaitFor(
            [&] { return status->StatusPanel()->Picture()->Frame().BitmapAt(154, 102) == kBmpLampRed; },
            "a lamp of the drive's state"));
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("BesideWindows.status-beside-control")));
        ASSERT_TRUE(user::EscapeClosesItAlone(*status, control));
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
}

TEST_F(BesideWindows, StatusOpensControlWhichTakesThePointerAndTheKeys) {
    FromMenu<CMonitorStatusDlg>("Monitor Status...", [&](CMonitorStatusDlg& status) {
        ASSERT_TRUE(user::Click(*status.ShowControlButton()));
        auto* control = user::WaitForWindowOf<CMonitorControlDlg>("monitor control");
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(WholeOnScreen(*control));
        wxButton* s1 = ButtonOf(*control, "IDC_S1");
        ASSERT_TRUE(user::WaitFor([&] { return Std(s1->GetLabel()) == LoadString(61685); }, "S1 polled off"))
            << Std(s1->GetLabel()) << " polled " << sim.RequestLog().size() << " failed "
            << control->PollFailed();
        ASSERT_TRUE(user::Click(*s1));
        EXPECT_TRUE(user::WaitFor([&] { return sim.GetRegister(0x2522) == 0x01; }, "S1 forced on"));
        ASSERT_TRUE(user::EscapeClosesItAlone(*control, status));
        EXPECT_TRUE(user::CloseModal(status, ButtonOf(status, "wxID_CANCEL")));
    });
}

// The window clicked comes to the front: the graph monitor, and then monitor
// status, opened from monitor control and moved over part of it; a click on
// monitor control brings it in front of them.
TEST_F(BesideWindows, AClickBringsControlInFrontOfTheWindowsItOpened) {
    FromMenu<CMonitorControlDlg>("Monitor Control...", [&](CMonitorControlDlg& control) {
        user::ExpectClickedOpenerInFront(
            control,
            {{"graph", ButtonOf(control, CMonitorControlBase::kGraphButton),
              [] { return user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor"); }},
             {"status", control.ShowStatusButton(),
              [] { return user::WaitForWindowOf<CMonitorStatusDlg>("monitor status"); }}},
            [](const std::string& name) {
                return ScreenshotPath("BesideWindows.control-in-front-of-" + name);
            });
        EXPECT_TRUE(user::CloseModal(control, ButtonOf(control, "wxID_CANCEL")));
    });
}

}  // namespace
