#include "r640/shell/ui/frame_hooks.h"

#include <memory>

#include "r640/link/ui/compare_command.h"
#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640/monitor/ui/live_windows.h"
#include "r640/pages/ui/para_group_dlg.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/model_select_dlg.h"
#include "r640/shell/ui/r640_view.h"
#include "shared/ui/compare_dlg.h"

namespace r640 {

namespace {

// The graph monitor works on the link and, when a project is shown, on its
// trend settings; changing them marks the project modified.
GraphMonitorContext GraphContextOf(const HookContext& context) {
    GraphMonitorContext graph;
    graph.transport = &context.link->transport;
    graph.fields = &context.link->Fields();
    graph.project = context.values;
    CR640Doc* document = context.document;
    graph.projectModified = [document] {
        if (document) document->SetModifiedFlag(true);
    };
    return graph;
}

// Monitor control opens the graph monitor beside itself, in its group.
GraphOpener GraphBeside(const HookContext& context) {
    const GraphMonitorContext graph = GraphContextOf(context);
    return [graph](wxWindow* opener, std::shared_ptr<LiveGroup> group) {
        GraphMonitorContext beside = graph;
        beside.group = std::move(group);
        ShowGraphMonitorBeside(opener, beside);
    };
}

std::shared_ptr<LiveGroup> NewGroup(const HookContext& context) {
    return context.newLiveGroup ? context.newLiveGroup() : nullptr;
}

// The list of the frame that opened a group dialog, if it shows one.
CR640View* ListOf(wxWindow* parent) {
    auto* frame = dynamic_cast<CMainFrame*>(parent);
    return frame ? frame->View() : nullptr;
}

// The group parameter dialog over the frame's link and project; row writes
// show in the list at once, since the drive took them whatever the dialog's
// end. Each of its commands holds the link; a failure that may have lost the
// drive is told with the stations that a check of the link then dropped.
bool OpenGroupPages(const HookContext& context, int group, int startRow) {
    wxWindow* parent = context.parent;
    PageLinkHooks link;
    link.holdLink = context.holdLink;
    link.lineFailureNote = context.link->checkStations;
    ParaGroupContext pages{*context.document, context.link->transport, context.link->session, link, {}, {}};
    pages.rowsChanged = [parent](int changed) {
        if (CR640View* view = ListOf(parent)) view->UpdateGroupRows(changed);
    };
    pages.repaint = [parent](int changed) {
        if (CR640View* view = ListOf(parent)) view->UpdateRows(changed);
    };
    return OpenParaGroupDialog(parent, pages, group, startRow);
}

}  // namespace

// The one place where the windows of the other parts join the frame; a slot
// left empty keeps its command grey. Graph Watch stays grey: the graph
// monitor opens from monitor control and monitor status.
FrameHooks MakeFrameHooks() {
    FrameHooks hooks;
    hooks.selectModel = SelectModel;
    hooks.openParaGroup = OpenGroupPages;
    // The comparison list is made once and shown again by later Compares; the
    // frame owns it, as it owns these slots.
    auto compareList = std::make_shared<CCompareDlg*>(nullptr);
    hooks.compare = [compareList](const HookContext& context) {
        if (!context.document) return;
        if (RunCompareCommand(context.parent, *context.document, context.link->session,
                              context.link->transfer, nullptr, *compareList, context.link->checkStations))
            (*compareList)->SetSaveFolder(context.projectFolder);
    };
    hooks.status = [](const HookContext& context) {
        OpenMonitorStatusDlg(context.parent, context.link->transport, context.link->Fields(),
                             GraphBeside(context), NewGroup(context));
    };
    hooks.control = [](const HookContext& context) {
        OpenMonitorControlDlg(context.parent, context.link->transport, context.link->Fields(),
                              GraphBeside(context), NewGroup(context));
    };
    hooks.keyPad = [](const HookContext& context) {
        OpenKeyPadDlg(context.parent, context.link->transport, context.link->Fields(), NewGroup(context));
    };
    return hooks;
}

}  // namespace r640
