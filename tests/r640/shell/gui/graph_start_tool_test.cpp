// The graph monitor's Start tool after a lost drive has stopped the
// sampling: the tool is a plain button, never left pressed; what the user
// sees on it is the toolbar's highlight of the tool under the pointer, which
// goes as the pointer leaves it.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include "linked_program.h"
#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"

using namespace r640;

namespace {

namespace user = user_input;

// The drive answers as stations 1, 2 and 3 until station 1, which the graph
// samples, falls silent once the graph samples. Silent from the start, it was
// dropped by the main window's check of the stations (every ten seconds)
// before the graph was open whenever a busy machine took that long to show
// the windows.
class GraphStartTool : public LinkedProgram {
protected:
    GraphStartTool() : LinkedProgram({1, 2, 3}) {}

    void SilenceStation1() {
        session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        sim.InjectFault({.kind = drivesim::FaultKind::Silence,
                         .times = -1,
                         .when = [](const std::vector<uint8_t>& request) { return request[0] == 1; }});
    }
};

TEST_F(GraphStartTool, IsNotLeftPressedWhenALostDriveStopsTheSampling) {
    StartLinked({1, 2, 3});
    session.Command(cmd::FileClose);
    UserOpens<CMonitorControlDlg>(
        [&] { return user::ChooseFromMenu(session.Frame(), "INV", "Control"); },
        [&](CMonitorControlDlg& control) {
            ASSERT_TRUE(user::Click(*control.FindWindow(XRCID(CMonitorControlBase::kGraphButton))));
            auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
            ASSERT_NE(graph, nullptr);
            const int start = CGraphMonitorDlg::CommandId("ID_GRAPH_START");
            wxAuiToolBarItem* tool = graph->Toolbar()->FindTool(start);
            ASSERT_NE(tool, nullptr);
            // However many boxes tell of the lost station, each is answered.
            for (int box = 0; box < 3; ++box)
                session.dialogs.Expect([](wxDialog* shown) {
                    return dynamic_cast<wxMessageDialogBase*>(shown) ? AnswerMessageBox(wxID_OK)(shown)
                                                                     : AnswerErrorDialog()(shown);
                });
            ASSERT_TRUE(user::ClickTool(*graph->Toolbar(), start));
            ASSERT_TRUE(session.PumpUntil([&] { return graph->IsRecording(); }));
            SilenceStation1();
            ASSERT_TRUE(session.PumpUntil([&] { return !graph->IsRecording(); }));
            ASSERT_TRUE(session.PumpUntil([&] {
                return session.Frame().Fields().m_stations == StationList{2, 3};
            }));
            session.Pump(20);
            Screenshot("graph-start-tool-after-lost-drive", graph);
            EXPECT_TRUE(graph->Toolbar()->GetToolEnabled(start)) << "stations 2 and 3 are still linked";
            EXPECT_EQ(tool->GetState() & (wxAUI_BUTTON_STATE_PRESSED | wxAUI_BUTTON_STATE_CHECKED), 0)
                << "state " << tool->GetState();
            EXPECT_FALSE(graph->Toolbar()->GetToolToggled(start));
            // The look of a pressed tool is the toolbar's highlight of the
            // tool under the pointer, which goes with the pointer. (A box
            // that told of the lost station over the pointer took the
            // highlight with it: the pointer moves on the tool again.)
            const wxRect onScreen(
                graph->Toolbar()->ClientToScreen(graph->Toolbar()->GetToolRect(start).GetPosition()),
                graph->Toolbar()->GetToolRect(start).GetSize());
            wxUIActionSimulator().MouseMove(onScreen.GetPosition() + wxPoint(2, 2));
            wxUIActionSimulator().MouseMove(onScreen.GetPosition() + onScreen.GetSize() / 2);
            user::HandleEventsSent();
            EXPECT_TRUE(session.PumpUntil([&] { return (tool->GetState() & wxAUI_BUTTON_STATE_HOVER) != 0; }))
                << "state " << tool->GetState();
            EXPECT_EQ(tool->GetState() & (wxAUI_BUTTON_STATE_PRESSED | wxAUI_BUTTON_STATE_CHECKED), 0)
                << "state " << tool->GetState();
            wxUIActionSimulator().MouseMove(graph->GetScreenRect().GetBottomRight() - wxPoint(60, 60));
            user::HandleEventsSent();
            EXPECT_TRUE(session.PumpUntil([&] { return (tool->GetState() & wxAUI_BUTTON_STATE_HOVER) == 0; }))
                << "state " << tool->GetState();
            EXPECT_TRUE(user::CloseModal(control, control.FindWindow(wxID_CANCEL)));
        });
    EXPECT_FALSE(session.dialogs.texts.empty());
}

}  // namespace
