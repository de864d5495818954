// STOP in the monitor control window, opened from the INV menu with the
// status window beside it and the graph monitor recording, pressed through
// the X server while the windows poll a slow line: it goes ahead of every
// window's poll, judged by the simulated drive's log of requests.
#include <gtest/gtest.h>
#include <wx/xrc/xmlres.h>

#include "linked_program.h"
#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "support/gui/live_presses.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"
#include "support/reply_timeouts.h"

using namespace r640;
namespace user = user_input;

namespace {

class StopAhead : public LinkedProgram {
protected:
    // Monitor control from the INV menu, the status window beside it
    // polling and the graph monitor recording; `act` works them, then the
    // user closes them.
    // The windows poll on: a few more requests come.
    bool Polled() {
        const size_t polled = sim.RequestLog().size();
        return session.PumpUntil([&] { return sim.RequestLog().size() >= polled + 6; });
    }
    // Holds the reply to a poll of the status window or the graph, not to
    // control's own (a read of the control word), on a slow line: a held
    // reply of control's goes out, and the next one is held.
    bool HoldAnotherWindowsPoll() {
        for (int tries = 0; tries < 50; ++tries) {
            if (!live_presses::SlowLine(sim, true)) return false;
            const size_t held = sim.RequestLog().size();
            const std::vector<uint8_t> request = sim.RequestLog().at(held - 1).bytes;
            if ((request[2] << 8 | request[3]) != live_presses::kControlWord) return true;
            sim.ReleaseReply();
            if (!user::WaitFor([&] { return sim.RequestLog().at(held - 1).replyLastByte.has_value(); },
                               "control's held reply to go out"))
                return false;
        }
        return false;
    }
    void WithEveryWindow(const std::function<void(CMonitorControlDlg&)>& act) {
        UserOpens<CMonitorControlDlg>(
            [&] { return user::ChooseFromMenu(session.Frame(), "INV", "Control"); },
            [&](CMonitorControlDlg& control) {
                ASSERT_TRUE(user::Click(*control.ShowStatusButton()));
                auto* status = user::WaitForWindowOf<CMonitorStatusDlg>("the status window");
                ASSERT_NE(status, nullptr);
                ASSERT_TRUE(user::Click(*status->FindWindow(XRCID(CMonitorStatusBase::kStartButton))));
                ASSERT_TRUE(user::Click(*control.FindWindow(XRCID(CMonitorControlBase::kGraphButton))));
                auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
                ASSERT_NE(graph, nullptr);
                ASSERT_TRUE(
                    user::ClickTool(*graph->Toolbar(), CGraphMonitorDlg::CommandId("ID_GRAPH_START")));
                ASSERT_TRUE(session.PumpUntil([&] {
                    return graph->IsRecording() && status->StatusPanel()->IsPolling() &&
                           status->TerminalPanel()->IsPolling();
                }));
                act(control);
                // Escape in the control window (active since STOP's click)
                // closes it, and the windows it opened with it.
                ASSERT_TRUE(user::PressEscape(control));
                EXPECT_TRUE(user::WaitFor([&] { return !control.IsModal(); }, "the control window to close"));
            });
    }
};

// The reply to the request in flight (any window's poll) is held by the
// drive when STOP is pressed: once it comes, STOP's own exchanges go next
// (the word's read and the closing read that proves the reads before the
// write), ahead of the rest of that poll and of every other window's.
TEST_F(StopAhead, ControlsStopGoesAheadOfEveryWindowsPoll) {
    StartLinked({1});
    sim.SetRegister(live_presses::kControlWord, 1);
    WithEveryWindow([&](CMonitorControlDlg& control) {
        ASSERT_TRUE(Polled());
        const auto ahead = live_presses::RequestsAheadOfStop(
            sim, [&] { return user::Click(*control.FindWindow(XRCID("IDC_STOP"))); },
            live_presses::kControlWord, 0);
        ASSERT_TRUE(ahead.has_value());
        EXPECT_LE(ahead->size(), 2u) << "ahead of STOP's write: " << live_presses::Described(*ahead);
        ASSERT_FALSE(ahead->empty());
        EXPECT_EQ(live_presses::Described({ahead->front()}), "03 2501 0001; ") << "STOP's read of the word";
    });
    EXPECT_TRUE(session.dialogs.texts.empty()) << testing::PrintToString(session.dialogs.texts);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

// The drive falls silent while the reply to a poll of the status window or
// the graph is held, just after STOP was pressed: that poll fails, and STOP,
// which went next on control's worker, meets the silent drive too while the
// failure stops the windows. The user is told once, and that STOP was not
// sent.
TEST_F(StopAhead, AStopOnADriveThatFellSilentIsOneMessage) {
    StartLinked({1});
    sim.SetRegister(live_presses::kControlWord, 1);
    WithEveryWindow([&](CMonitorControlDlg& control) {
        ASSERT_TRUE(Polled());
        session.dialogs.Expect(PressButton(wxID_CANCEL, "r640-stop-on-a-silent-drive"));
        ASSERT_TRUE(HoldAnotherWindowsPoll());
        ASSERT_TRUE(user::Click(*control.FindWindow(XRCID("IDC_STOP"))));
        user::HandleEventsSent();
        session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        ASSERT_TRUE(session.PumpUntil([&] {
            return !session.dialogs.texts.empty() && session.dialogs.Pending() == 0 &&
                   !session.Frame().IsCheckingStations();
        }));
        sim.ReleaseReply();
        session.Pump();
    });
    ASSERT_EQ(session.dialogs.texts.size(), 1u) << testing::PrintToString(session.dialogs.texts);
    // The time-out, that STOP was not sent, and the station that no longer
    // answers.
    const std::string& told = session.dialogs.texts[0];
    EXPECT_EQ(told.rfind("TimeOut!\n", 0), 0u) << told;
    EXPECT_NE(told.find(LoadString(kStrCommandNotSent)), std::string::npos) << told;
    EXPECT_NE(told.find("The station num 1 communcation error!"), std::string::npos) << told;
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    for (const auto& request : sim.RequestLog()) {
        EXPECT_FALSE(live_presses::IsWriteTo(request, live_presses::kControlWord) && request.replyLastByte)
            << "STOP's write was answered";
    }
}

}  // namespace
