// The Q730 live windows closed in every way while they poll and record on a
// line whose replies come 300 ms late (support/gui/closing_live_windows.h).
#include <gtest/gtest.h>

#include "gui_session.h"
#include "linked_drive.h"
#include "q730/monitor/ui/graph_monitor_dlg.h"
#include "q730/monitor/ui/monitor_control_dlg.h"
#include "q730/monitor/ui/monitor_status_dlg.h"
#include "q730/shell/command_table.h"
#include "support/gui/closing_live_windows.h"
#include "support/gui/live_presses.h"

using namespace q730;

namespace {

// Each parameter is one case of closing: the fixture brings up a linked program, and the shared
// walk then takes that case through the three window types.
class ClosingLiveWindows : public testing::TestWithParam<closing_live::CloseCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.StartWithProject(33));
        ASSERT_TRUE(LinkToSimulatedDrive(s, sim));
        s.Frame().Drive().station = 1;
        // Slowed only once the link is up, so that linking itself does not have to wait for late
        // replies.
        live_presses::SlowLine(sim, false);
    }
    // Runs even when an assertion in SetUp failed. It closes the transport while both members
    // still exist; sim, declared last, is destroyed before s.
    void TearDown() override { s.App().Transport().Close(); }

    GuiSession s;
    drivesim::DriveSim sim;
};

TEST_P(ClosingLiveWindows, EveryWindowGoesAndTheProgramGoesOn) {
    closing_live::Program program;
    program.frame = &s.Frame();
    program.dialogs = &s.dialogs;
    // Captures the fixture's session by reference, so program must not outlive this test body.
    program.open = [&](bool status) {
        return user_input::ChooseFromMenu(s.Frame(), "Parameter",
                                          status ? "Monitor Status..." : "Monitor Control...");
    };
    program.graphStart = CommandWindowId(trend::Start);
    closing_live::Walk<CMonitorControlDlg, CMonitorStatusDlg, CGraphMonitorDlg>(program, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingLiveWindows, testing::ValuesIn(closing_live::Cases()),
                         closing_live::CaseName);

}  // namespace
