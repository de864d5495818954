// The live drive commands of the parameter view: monitor control, monitor
// status and the drive keypad, each a modal window while the program is
// connected.
#pragma once

#include <functional>
#include <memory>

#include "q730/shell/ui/command_controller.h"

class LiveGroup;
class wxWindow;

namespace q730 {

class CMainFrame;
struct LiveContext;

namespace cmd {
inline constexpr int MonitorControl = 32873;
inline constexpr int MonitorStatus = 32875;
inline constexpr int KeyPad = 32872;
}  // namespace cmd

class LiveCommands : public CommandController {
public:
    explicit LiveCommands(CMainFrame& frame);

    // Shows the graph monitor beside a live window, in its group (set once
    // that window exists).
    using GraphOpener = std::function<void(wxWindow* opener, std::shared_ptr<LiveGroup> group)>;
    void SetGraphOpener(GraphOpener opener) { m_showGraph = std::move(opener); }

    // The command's work, for the menu handlers and for tests.
    void MonitorControl();
    void MonitorStatus();
    void KeyPad();

private:
    void OnMonitorControl(wxCommandEvent&) { MonitorControl(); }
    void OnMonitorStatus(wxCommandEvent&) { MonitorStatus(); }
    void OnKeyPad(wxCommandEvent&) { KeyPad(); }
    void OnUpdateLive(wxUpdateUIEvent& event);
    LiveContext Context() const;

    CMainFrame& m_frame;
    GraphOpener m_showGraph;
};

}  // namespace q730
