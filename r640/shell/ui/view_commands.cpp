// The frame's view, group, monitor and help commands.
#include <wx/filefn.h>

#include "r640/shell/shell_strings.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/r640_view.h"
#include "r640/shell/ui/shell_commands.h"
#include "shared/base/hyperlink_errors.h"
#include "shared/base/program_folder.h"
#include "shared/base/ui_services.h"
#include "shared/ui/url_opener.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

// The slot of a monitor command; null for any other command.
std::function<void(const HookContext&)>* MonitorSlot(FrameHooks& hooks, int command) {
    // The address of the frame's own hook is returned, not a copy. It can point at an empty
    // function, so callers test both the pointer and what it points to.
    switch (command) {
        case cmd::Status:
            return &hooks.status;
        case cmd::Control:
            return &hooks.control;
        case cmd::KeyPad:
            return &hooks.keyPad;
        case cmd::GraphWatch:
            return &hooks.graphWatch;
        default:
            return nullptr;
    }
}

}  // namespace

ViewCommands::ViewCommands(CMainFrame& frame) : CommandController(frame), m_frame(frame) {
    OnCommand(cmd::ProjectBar, &ViewCommands::OnToggleProjectBar);
    OnUpdate(cmd::ProjectBar, &ViewCommands::OnUpdateProjectBar);
    // One handler serves each group command and finds the group again from the event's number.
    for (int command : kGroupCommands) {
        OnCommand(command, &ViewCommands::OnGroup);
        OnUpdate(command, &ViewCommands::OnUpdateGroup);
    }
    for (int command : {cmd::Status, cmd::Control, cmd::KeyPad, cmd::GraphWatch}) {
        OnCommand(command, &ViewCommands::OnMonitor);
        OnUpdate(command, &ViewCommands::OnUpdateMonitor);
    }
    OnCommand(cmd::Help, &ViewCommands::OnHelp);
}

void ViewCommands::OnToggleProjectBar(wxCommandEvent&) {
    m_frame.ToggleProjectBar();
}

void ViewCommands::OnUpdateProjectBar(wxUpdateUIEvent& event) {
    event.Check(m_frame.IsProjectBarShown());
}

void ViewCommands::OnGroup(wxCommandEvent& event) {
    // Commands from 0x8000 up reach the window system lowered by 0x8000, so command 0x8005 would
    // arrive as 5. Adding 0x8000 gives back the number that the command constants use.
    const int group = GroupOfCommand(event.GetId() + 0x8000);
    // A negative group means the command stands for none. When the group is not opened, the
    // document must not be marked as changed.
    if (group < 0 || !m_frame.OpenParaGroup(group, -1)) return;
    m_frame.Document()->SetModifiedFlag(true);
    // A group that the list does not show keeps the list as it is.
    if (CR640View* view = m_frame.View()) view->UpdateGroupRows(group);
}

void ViewCommands::OnUpdateGroup(wxUpdateUIEvent& event) {
    // Both are needed: the hook to open the group, and a document to mark as modified afterwards.
    event.Enable(m_frame.Hooks().openParaGroup && m_frame.Document());
}

void ViewCommands::OnMonitor(wxCommandEvent& event) {
    const auto* slot = MonitorSlot(m_frame.Hooks(), event.GetId() + 0x8000);
    // Calling an empty std::function throws, so a monitor without a hook is passed over here.
    if (slot && *slot) (*slot)(m_frame.MakeHookContext());
}

void ViewCommands::OnUpdateMonitor(wxUpdateUIEvent& event) {
    const int command = event.GetId() + 0x8000;
    const auto* slot = MonitorSlot(m_frame.Hooks(), command);
    // Graph watch can be opened without a link; status, control and key pad stay disabled until
    // m_bLinked is set.
    const bool needsLink = command != cmd::GraphWatch;
    event.Enable(slot && *slot && (!needsLink || m_frame.Fields().m_bLinked));
}

void ViewCommands::OnHelp(wxCommandEvent&) {
    const std::string path = ProgramFolder() + "Uiskin/" + LoadString(kStrHelpPage);
    // Tested first so that a missing page gets its own message and not the one about the browser.
    if (!wxFileExists(Wx(path))) {
        Ui().ShowMessage(LoadString(kStrNoHelp), MessageKind::Error);
        return;
    }
    // An opener that is not set and one that returns false both lead to the message below.
    if (UrlOpener() && UrlOpener()(Wx("file://" + path))) return;
    Ui().ShowMessage(std::string("The help cannot be shown.\n") + kNoBrowserText, MessageKind::Error);
}

}  // namespace r640
