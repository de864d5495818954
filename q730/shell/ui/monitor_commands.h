// The monitoring commands of the parameter list: the graph monitor, run
// modally over the main frame while the parameter view exists.
#pragma once

#include <memory>

#include "q730/shell/ui/command_controller.h"

class LiveGroup;

namespace q730 {

class CMainFrame;
class CGraphMonitorDlg;
struct GraphMonitorContext;

class MonitorCommands : public CommandController {
public:
    explicit MonitorCommands(CMainFrame& frame);

    // The command's work: the graph monitor, modal until it is closed.
    void GraphMonitor();
    // The graph monitor beside a live window, modeless and owned by it: made
    // at the first call, shown again at the next (closing only hides it). It
    // joins the opener's group, so a lost drive is told once for them all.
    void ShowGraphBeside(wxWindow* opener, std::shared_ptr<LiveGroup> group);

private:
    void OnGraphMonitor(wxCommandEvent& event);
    void OnUpdateWithList(wxUpdateUIEvent& event);
    GraphMonitorContext Context();

    CMainFrame& m_frame;
};

}  // namespace q730
