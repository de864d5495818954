// A drive lost while the monitoring windows poll, as the user meets it: the
// windows opened from the INV menu (and the other live window opened beside
// one of them) through the X server, one station silent from the start or the
// whole drive stopping while they poll. Every window of the group stops, the
// linked stations are checked at once, and one message names the failure and
// the stations dropped; the watchdog's next tick says nothing more, and the
// windows left open no longer offer a dropped station.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

#include "linked_program.h"
#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640/monitor/ui/keypad_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "shared/ui/wx_text.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"

using namespace r640;
namespace user = user_input;

namespace {

// The entries of the first station choice within a window.
std::vector<std::string> StationEntriesOf(wxWindow& window) {
    std::vector<std::string> entries;
    auto* choice = dynamic_cast<wxChoice*>(window.FindWindow(XRCID("IDC_STATION")));
    if (choice == nullptr) return entries;
    for (unsigned n = 0; n < choice->GetCount(); ++n) entries.push_back(Std(choice->GetString(n)));
    return entries;
}

std::string ScreenSize() {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

// The drive answers as station 2 only.
class LostDrive : public LinkedProgram {
protected:
    LostDrive() : LinkedProgram({2}) {}
};

TEST_F(LostDrive, OneMessageForTheWindowsOpenTogether) {
    struct Case {
        const char* what;
        const char* menu;   // the INV item
        bool beside;        // the other live window opened beside it
        bool driveStops;    // else station 1 is silent from the start
    };
    const Case cases[] = {
        {"status", "Status", false, false},
        {"control", "Control", false, false},
        {"keypad", "KeyPad", false, false},
        {"status-with-control", "Status", true, false},
        {"status-stopped", "Status", false, true},
        {"control-stopped", "Control", false, true},
        {"keypad-stopped", "KeyPad", false, true},
        {"control-with-status-stopped", "Control", true, true},
        {"status-with-control-stopped", "Status", true, true},
    };
    StartLinked({1, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.ClearFaults();
        // Station 1 silent: it is dropped and station 2 stays. The drive
        // stopping: station 2, the only one, is dropped and the link ends.
        const StationList linked = c.driveStops ? StationList{2} : StationList{1, 2};
        const std::string message = c.driveStops ? "TimeOut!\nThe station num 2 communcation error!"
                                                 : "TimeOut!\nThe station num 1 communcation error!";
        const StationList left = c.driveStops ? StationList{} : StationList{2};
        CTransportHolder& transport = session.Frame().Transport();
        if (!transport.IsOpen()) {
            ASSERT_TRUE(transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048));
        }
        session.Frame().Fields().m_stations = linked;
        session.Frame().Fields().m_bLinked = 1;
        session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        session.dialogs.texts.clear();
        const auto told = [&] { return !session.dialogs.texts.empty() && !session.Frame().IsCheckingStations(); };
        UserOpens<wxDialog>(
            [&] {
                session.dialogs.Expect(
                    PressButton(wxID_CANCEL, std::string("r640-lost-drive-") + c.what + "-" + ScreenSize()));
                return user::ChooseFromMenu(session.Frame(), "INV", c.menu);
            },
            [&](wxDialog& dialog) {
                auto* status = dynamic_cast<CMonitorStatusDlg*>(&dialog);
                auto* control = dynamic_cast<CMonitorControlDlg*>(&dialog);
                wxDialog* beside = nullptr;
                if (c.beside && control) {
                    ASSERT_TRUE(user::Click(*control->ShowStatusButton()));
                    beside = status = user::WaitForWindowOf<CMonitorStatusDlg>("the status window");
                } else if (c.beside && status) {
                    ASSERT_TRUE(user::Click(*status->ShowControlButton()));
                    beside = control = user::WaitForWindowOf<CMonitorControlDlg>("the control window");
                }
                ASSERT_EQ(beside != nullptr, c.beside);
                // Beside the status window, the control window meets the
                // silent station first.
                if (status && (c.driveStops || !c.beside)) {
                    ASSERT_TRUE(user::Click(*status->FindWindow(XRCID(CMonitorStatusBase::kStartButton))));
                }
                if (c.driveStops) {
                    const size_t before = sim.RequestLog().size();
                    ASSERT_TRUE(session.PumpUntil([&] { return sim.RequestLog().size() >= before + 3; }));
                    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
                }
                ASSERT_TRUE(session.PumpUntil(told));
                session.Frame().OnWatchdogTick();
                EXPECT_TRUE(session.PumpUntil([&] { return !session.Frame().IsCheckingStations(); }));
                session.Pump();
                if (status) {
                    EXPECT_FALSE(status->StatusPanel()->IsPolling() || status->TerminalPanel()->IsPolling());
                    if (!c.driveStops) {
                        EXPECT_EQ(StationEntriesOf(*status), std::vector<std::string>{"2"});
                    }
                }
                if (control) {
                    EXPECT_TRUE(control->PollFailed());
                    if (!c.driveStops) {
                        EXPECT_EQ(StationEntriesOf(*control), std::vector<std::string>{"2"});
                    }
                }
                if (auto* keypad = dynamic_cast<CKeyPadDlg*>(&dialog)) {
                    EXPECT_TRUE(keypad->PollFailed());
                    if (!c.driveStops) {
                        EXPECT_EQ(StationEntriesOf(*keypad), std::vector<std::string>{"2"});
                    }
                }
                // On a small screen the window beside may cover the opener's Cancel.
                if (beside) {
                    ASSERT_TRUE(user::Click(*beside->FindWindow(wxID_CANCEL)));
                    EXPECT_TRUE(user::WaitFor([&] { return !beside->IsShown(); }, "the window beside to close"));
                }
                // The keypad has no Cancel button: it ends as its close box ends it.
                if (wxWindow* cancel = dialog.FindWindow(wxID_CANCEL)) {
                    EXPECT_TRUE(user::CloseModal(dialog, cancel));
                } else {
                    dialog.EndModal(wxID_CANCEL);
                }
            });
        EXPECT_EQ(session.dialogs.texts, std::vector<std::string>{message});
        EXPECT_EQ(session.dialogs.Pending(), 0u);
        EXPECT_EQ(session.Frame().Fields().m_stations, left);
    }
}

// The drive answers as stations 2 and 3; station 1 is silent.
class StationOneSilent : public LinkedProgram {
protected:
    StationOneSilent() : LinkedProgram({2, 3}) {}
};

// Stations 1 to 3 linked, station 1 dropped by the watchdog, the project
// closed: the control window offers 2 and 3 and shows 2, and the graph
// monitor opened from it samples station 2, the station its settings show;
// the dropped station is never asked.
TEST_F(StationOneSilent, TheGraphSamplesTheStationItShows) {
    StartLinked({1, 2, 3});
    session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
    session.dialogs.Expect(AnswerErrorDialog());
    session.Frame().OnWatchdogTick();
    ASSERT_TRUE(session.PumpUntil(
        [&] { return session.dialogs.Pending() == 0u && !session.Frame().IsCheckingStations(); }));
    ASSERT_EQ(session.Frame().Fields().m_stations, (StationList{2, 3}));
    session.Command(cmd::FileClose);
    ASSERT_EQ(session.Frame().Document(), nullptr);
    UserOpens<CMonitorControlDlg>(
        [&] { return user::ChooseFromMenu(session.Frame(), "INV", "Control"); },
        [&](CMonitorControlDlg& control) {
            EXPECT_EQ(StationEntriesOf(control), (std::vector<std::string>{"2", "3"}));
            ASSERT_TRUE(user::Click(*control.FindWindow(XRCID(CMonitorControlBase::kGraphButton))));
            auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
            ASSERT_NE(graph, nullptr);
            sim.ClearLog();
            ASSERT_TRUE(user::ClickTool(*graph->Toolbar(), CGraphMonitorDlg::CommandId("ID_GRAPH_START")));
            EXPECT_TRUE(session.PumpUntil([&] { return graph->IsRecording() && sim.RequestLog().size() >= 12; }));
            ASSERT_TRUE(user::ClickTool(*graph->Toolbar(), CGraphMonitorDlg::CommandId("ID_GRAPH_PAUSE")));
            EXPECT_TRUE(session.PumpUntil([&] { return !graph->IsRecording(); }));
            EXPECT_EQ(graph->Station(), 2);
            for (const std::string& frame : Frames()) EXPECT_EQ(frame.substr(0, 2), "02") << frame;
            EXPECT_TRUE(user::CloseModal(control, control.FindWindow(wxID_CANCEL)));
        });
    EXPECT_EQ(session.dialogs.texts.front(), "The station num 1 communcation error!");
}

}  // namespace
