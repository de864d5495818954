// The R640's live windows opened together as a user opens them through the
// X server: monitor control from the INV menu, the status window and the
// graph monitor clicked from it.
#pragma once

#include <gtest/gtest.h>
#include <wx/xrc/xmlres.h>

#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "r640_session.h"
#include "support/gui/user_input.h"

// Beside `control`, the status window (its Show Status clicked) polling
// and the graph monitor (its Graph clicked) recording; fails the test when
// either did not come or start.
inline void OpenEveryWindowBeside(R640Session& session, r640::CMonitorControlDlg& control,
                                  r640::CMonitorStatusDlg*& status, r640::CGraphMonitorDlg*& graph) {
    namespace user = user_input;
    ASSERT_TRUE(user::Click(*control.ShowStatusButton()));
    status = user::WaitForWindowOf<r640::CMonitorStatusDlg>("the status window");
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(user::Click(*status->FindWindow(XRCID(CMonitorStatusBase::kStartButton))));
    ASSERT_TRUE(user::Click(*control.FindWindow(XRCID(CMonitorControlBase::kGraphButton))));
    graph = user::WaitForWindowOf<r640::CGraphMonitorDlg>("the graph monitor");
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(user::ClickTool(*graph->Toolbar(), r640::CGraphMonitorDlg::CommandId("ID_GRAPH_START")));
    ASSERT_TRUE(session.PumpUntil([&] {
        return graph->IsRecording() && status->StatusPanel()->IsPolling() &&
               status->TerminalPanel()->IsPolling();
    }));
}
