// The R640 live windows closed in every way while they poll and record on a
// line whose replies come 300 ms late (support/gui/closing_live_windows.h).
#include "support/gui/closing_live_windows.h"

#include <gtest/gtest.h>

#include "linked_program.h"
#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "support/gui/live_presses.h"

using namespace r640;

namespace {

// Each closing case gets a fresh fixture, so a window left open or a slowed line in one case does
// not carry into the next.
class ClosingLiveWindows : public LinkedProgram, public testing::WithParamInterface<closing_live::CloseCase> {
protected:
    void SetUp() override {
        StartLinked({1});
        // Comes after StartLinked, so the link is set up before the line is slowed.
        live_presses::SlowLine(sim, false);
    }
};

TEST_P(ClosingLiveWindows, EveryWindowGoesAndTheProgramGoesOn) {
    closing_live::Program program;
    program.frame = &session.Frame();
    program.dialogs = &session.dialogs;
    // True chooses Status, false Control; the graph monitor has no branch here because it is
    // reached only from Control.
    program.open = [&](bool status) {
        return user_input::ChooseFromMenu(session.Frame(), "INV", status ? "Status" : "Control");
    };
    program.graphStart = CGraphMonitorDlg::CommandId("ID_GRAPH_START");
    closing_live::Walk<CMonitorControlDlg, CMonitorStatusDlg, CGraphMonitorDlg>(program, GetParam());
}

// Makes one test per entry of Cases(), named by CaseName.
INSTANTIATE_TEST_SUITE_P(Ways, ClosingLiveWindows, testing::ValuesIn(closing_live::Cases()),
                         closing_live::CaseName);

}  // namespace
