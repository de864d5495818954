/*
 * Opens the graph monitor in two ways: modally from the menu command, or modeless beside another
 * live window. Both take their drive connection, stations and callbacks from Context. The command
 * needs the parameter view, which is tested when the menu is updated and again when the command
 * runs.
 */
#include "q730/shell/ui/monitor_commands.h"

#include "q730/monitor/ui/graph_monitor_dlg.h"
#include "q730/monitor/ui/live_dialog.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/ui/modal_opener_dlg.h"
#include "shared/ui/top_windows.h"

namespace q730 {

MonitorCommands::MonitorCommands(CMainFrame& frame) : CommandController(frame), m_frame(frame) {
    OnCommand(trend::Open, &MonitorCommands::OnGraphMonitor);
    OnUpdate(trend::Open, &MonitorCommands::OnUpdateWithList);
}

void MonitorCommands::OnUpdateWithList(wxUpdateUIEvent& event) {
    event.Enable(m_frame.GetParamView() != nullptr);
}

void MonitorCommands::OnGraphMonitor(wxCommandEvent&) {
    GraphMonitor();
}

GraphMonitorContext MonitorCommands::Context() {
    DriveSession& session = m_frame.Session();
    GraphMonitorContext context;
    context.transport = &session.Transport();
    context.state = &session.State();
    context.stations = &m_frame.Shell().stations;
    // The document is looked up when the callback runs, so it may have been closed or replaced by
    // then.
    context.projectModified = [this] {
        if (CQ730WxDoc* document = m_frame.Document()) document->Modify(true);
    };
    // The capture refers to the session object itself, so the callback stays usable after this
    // method returns.
    context.linkLost = [&session] { session.CloseLink(); };
    return context;
}

void MonitorCommands::GraphMonitor() {
    if (!m_frame.GetParamView()) return;
    CGraphMonitorDlg dialog(&m_frame, Context());
    PlaceUnderMainBars(dialog);
    dialog.ShowModal();
}

void MonitorCommands::ShowGraphBeside(wxWindow* opener, std::shared_ptr<LiveGroup> group) {
    if (!opener) return;
    // The group is put into the context when a dialog is made; showing an existing one again does
    // not change its group.
    ShowOnceBeside<CGraphMonitorDlg>(*opener, [this, &group](wxWindow* parent) {
        GraphMonitorContext context = Context();
        context.group = group;
        return new CGraphMonitorDlg(parent, std::move(context), true);
    });
}

}  // namespace q730
