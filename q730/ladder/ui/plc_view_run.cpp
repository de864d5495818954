// The ladder view's run commands: the PC simulation, the watch on the drive's
// PLC, stopping and quitting, with their enabling and check marks.
#include "q730/document/q730_doc.h"
#include "q730/ladder/element_usage.h"
#include "q730/ladder/ladder_scan.h"
#include "q730/ladder/scan_live_values.h"
#include "q730/ladder/ui/analog_set_dlg.h"
#include "q730/ladder/ui/drive_status_dlg.h"
#include "q730/ladder/ui/input_status_tool.h"
#include "q730/ladder/ui/plc_canvas.h"
#include "q730/ladder/ui/plc_runner.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/ladder/ui/tool_window_slot.h"
#include "q730/link/drive_session.h"
#include "q730/link/monitor_item_name.h"
#include "q730/shell/command_table.h"

namespace q730 {

namespace {

// A view without a session counts as not connected, which makes Run choose the simulation.
bool Connected(const PlcViewContext& ladder) {
    return ladder.session && ladder.session->State().connected;
}

// No callback means that no transfer or printout stands in the way.
bool Busy(const PlcViewContext& ladder) {
    return ladder.frameBusy && ladder.frameBusy();
}

}  // namespace

// Must run before the run commands are bound and before the first repaint, as both use the runner
// and the slots unchecked.
void CPlcView::MakeRunner() {
    PlcRunHooks hooks;
    hooks.document = m_ladder.document;
    hooks.session = m_ladder.session;
    hooks.setStatus = m_ladder.setStatus;
    hooks.askStation = m_ladder.askStation;
    // Wraps the main frame's callback: without one the read counts as done. After a successful
    // read the free cells are recounted, because the program may have been replaced; a false
    // result goes back to the runner unchanged.
    hooks.readBeforeMonitor = [this](int station) {
        const bool read = !m_ladder.readBeforeMonitor || m_ladder.readBeforeMonitor(station);
        if (read) RecountFreeCells();
        return read;
    };
    hooks.monitorEnded = m_ladder.monitorEnded;
    hooks.frameBusy = m_ladder.frameBusy;
    // Called by the runner, so a run that changes by itself, without a menu command, still reaches
    // the tool windows, the usage rows and the editor's run flag. It uses m_runner, which is
    // assigned only after the constructor returns: the runner must not repaint while it is being
    // built.
    hooks.repaint = [this] {
        if (!m_canvas) return;
        SyncToolWindows();
        FillRunRows(m_runner->Engine(), m_editor->Usage());
        m_editor->SetRunning(Running());
        m_canvas->Refresh(false);
    };
    m_runner = std::make_unique<CPlcRunner>(std::move(hooks));
    // The element editor and the symbol list read the running program's values.
    m_scanLive = std::make_unique<ScanLiveValues>(m_runner->Engine(), [this] { return Running(); });
    // Only lends the pointer; m_scanLive remains the owner.
    SetBlockLiveValues(m_scanLive.get());
    MakeToolWindows();
}

// False before MakeRunner, so the run state can be asked at any time.
bool CPlcView::IsSimulating() const {
    return m_runner && m_runner->Simulating();
}

bool CPlcView::IsMonitoring() const {
    return m_runner && m_runner->Monitoring();
}

// Needs a runner, unlike the two queries above.
const LadderScanEngine& CPlcView::RunState() const {
    return m_runner->Engine();
}

// Calls come in pairs: OpenElementEditor holds the ticks before its modal loop and releases them
// after it, on OK and Cancel alike.
void CPlcView::HoldTicks(bool hold) {
    if (m_runner) m_runner->HoldTicks(hold);
}

void CPlcView::StopSimulation() {
    if (m_runner) m_runner->StopSimulation();
    AfterEdit();
}

void CPlcView::StopMonitoring() {
    if (m_runner) m_runner->StopMonitoring();
    AfterEdit();
}

// Does nothing, not even a redraw, unless a watch is on, so it can be called for any closed link.
void CPlcView::EndWatchForLostLink() {
    if (!IsMonitoring()) return;
    m_runner->EndForLostLink();
    AfterEdit();
}

// A toggle: the same command starts and stops. Whether the start succeeded is not looked at; the
// menu check mark comes from the run state afterwards.
void CPlcView::OnSimulate() {
    if (IsSimulating())
        m_runner->StopSimulation();
    else
        m_runner->StartSimulation();
    AfterEdit();
}

void CPlcView::OnMonitor() {
    if (IsMonitoring())
        m_runner->StopMonitoring();
    else
        m_runner->StartMonitoring(0);
    AfterEdit();
}

// The link decides. Without one, a simulation that already runs counts as started and is not
// restarted. With one, a watch that is already on gives false, because nothing new was started. In
// the remaining cases the runner's own answer is returned, so a cancelled start gives false.
bool CPlcView::OnRun(int station) {
    bool started = false;
    if (!Connected(m_ladder)) {
        started = IsSimulating() || m_runner->StartSimulation();
    } else if (!IsMonitoring()) {
        started = m_runner->StartMonitoring(station);
    }
    AfterEdit();
    return started;
}

void CPlcView::OnStopPlc() {
    // Without a session the station is 0, the value for none chosen.
    const int station = m_ladder.session ? m_ladder.session->State().station : 0;
    m_runner->StopDrivePlc(station);
    AfterEdit();
}

void CPlcView::OnQuitMonitor() {
    m_runner->QuitMonitoring();
    AfterEdit();
}

// Without a runner there can be no watch, so the caller may go on.
bool CPlcView::CheckNotMonitoring() {
    return !m_runner || m_runner->CheckNotMonitoring();
}

// Only the slots are made here. Each lambda builds its window when the slot needs one, and
// captures this, which is why the slots must not outlive the view.
void CPlcView::MakeToolWindows() {
    // Input status: 200 pixels below the view's top the first time; drive status: 330.
    m_inputSlot = std::make_unique<ToolWindowSlot>(200, [this](wxWindow* parent) {
        // A click changes the element in the runner; AfterEdit then redraws the diagram with it.
        auto* tool = new CInputStatusToolDlg(parent, [this](char letter, int number) {
            m_runner->ToggleElement(letter, number);
            AfterEdit();
        });
        // Filled at once, so a new window does not stay blank until the next repaint.
        tool->ShowRunState(RunState());
        return tool;
    });
    m_statusSlot = std::make_unique<ToolWindowSlot>(330, [this](wxWindow* parent) {
        auto* status = new CDriveStatusDlg(parent);
        status->ShowRunState(RunState());
        return status;
    });
    // This window gets the engine itself, where the two above are only shown the read-only run
    // state, and reports back through AfterEdit.
    m_analogSlot = std::make_unique<ToolWindowSlot>(620, [this](wxWindow* parent) {
        return new CAnalogSetDlg(parent, m_runner->Engine(), [this] { AfterEdit(); });
    });
}

// Null when the slot is missing or currently has no window, so callers test the result each time
// instead of storing it.
CInputStatusToolDlg* CPlcView::InputStatusTool() const {
    return m_inputSlot ? dynamic_cast<CInputStatusToolDlg*>(m_inputSlot->Window()) : nullptr;
}

CAnalogSetDlg* CPlcView::AnalogSetWindow() const {
    return m_analogSlot ? dynamic_cast<CAnalogSetDlg*>(m_analogSlot->Window()) : nullptr;
}

// The second argument is the condition for showing: simulation only, while the other two tools
// accept a watch as well.
void CPlcView::OnAnalogSet() {
    m_analogSlot->Toggle(m_canvas, IsSimulating());
}

CDriveStatusDlg* CPlcView::DriveStatusWindow() const {
    return m_statusSlot ? dynamic_cast<CDriveStatusDlg*>(m_statusSlot->Window()) : nullptr;
}

void CPlcView::OnInputStatusTool() {
    m_inputSlot->Toggle(m_canvas, Running());
}

void CPlcView::OnDriveStatus() {
    m_statusSlot->Toggle(m_canvas, Running());
}

// Sync runs first because it may open or close windows; the pointers are fetched afterwards, so
// none is left over from before the change.
void CPlcView::SyncToolWindows() {
    m_inputSlot->Sync(m_canvas, Running());
    m_statusSlot->Sync(m_canvas, Running());
    m_analogSlot->Sync(m_canvas, IsSimulating());
    // A value of -1 skips this step.
    if (CAnalogSetDlg* analog = AnalogSetWindow(); analog && RunState().lastInverterCoil != -1)
        analog->ShowV1();
    if (CInputStatusToolDlg* tool = InputStatusTool()) tool->ShowRunState(RunState());
    if (CDriveStatusDlg* status = DriveStatusWindow()) {
        status->ShowRunState(RunState());
        // The fault code is shown only during a watch; in a simulation the error text is left
        // alone.
        if (IsMonitoring()) status->SetErrorText(MonitorItemName(m_runner->FaultCode()));
    }
}

void CPlcView::BindDisplayCommands() {
    struct Switch {
        int command;
        bool LadderViewOptions::*option;
    };
    static constexpr Switch kSwitches[] = {{ladder::ShowUsageTable, &LadderViewOptions::usageTable},
                                           {ladder::ShowBlockPanel, &LadderViewOptions::blockPanel},
                                           {ladder::ShowStatusFields, &LadderViewOptions::statusFields}};
    // Each row gives a toggle and a check mark that work on the same option through a member
    // pointer, so a new switch needs only a new row.
    for (const Switch& item : kSwitches) {
        const auto option = item.option;
        Bind(
            wxEVT_MENU,
            [this, option](wxCommandEvent&) {
                m_options.*option = !(m_options.*option);
                AfterEdit();
            },
            CommandWindowId(item.command));
        Bind(
            wxEVT_UPDATE_UI, [this, option](wxUpdateUIEvent& e) { e.Check(m_options.*option); },
            CommandWindowId(item.command));
    }
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // Repeats the condition of the enabling rule below, so the command does nothing at
            // exactly BaseLineCount lines, even if it arrives before the menu state is refreshed.
            if (Document().LineCount() > BaseLineCount) OnClearProgram();
        },
        CommandWindowId(ladder::ClearComments));
    // Off during a watch but still available in a simulation.
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) { e.Enable(!IsMonitoring() && Document().LineCount() > BaseLineCount); },
        CommandWindowId(ladder::ClearComments));
}

void CPlcView::BindRunCommands() {
    const auto on = [this](int command, auto handler) {
        Bind(
            wxEVT_MENU, [this, handler](wxCommandEvent&) { (this->*handler)(); }, CommandWindowId(command));
    };
    on(ladder::Simulate, &CPlcView::OnSimulate);
    on(ladder::Monitor, &CPlcView::OnMonitor);
    on(ladder::StopPlc, &CPlcView::OnStopPlc);
    on(ladder::QuitMonitor, &CPlcView::OnQuitMonitor);
    on(ladder::InputStatusTool, &CPlcView::OnInputStatusTool);
    on(ladder::DriveStatus, &CPlcView::OnDriveStatus);
    on(ladder::AnalogSet, &CPlcView::OnAnalogSet);
    // Bound apart from the others because OnRun takes a station and returns a result; 0 means that
    // none is chosen yet.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnRun(0); }, CommandWindowId(ladder::Run));

    const auto update = [this](int command, auto rule) {
        Bind(
            wxEVT_UPDATE_UI, [rule](wxUpdateUIEvent& event) { rule(event); }, CommandWindowId(command));
    };
    // The address is captured, not the value, so each update reads the current printing flag.
    // Without a shell the view counts as not printing.
    const bool* printing = m_context.shell ? &m_context.shell->printing : nullptr;
    const auto idle = [this, printing] { return !Busy(m_ladder) && !(printing && *printing); };
    // Stays enabled during a simulation and is greyed only by a watch, a busy frame or printing.
    update(ladder::Run, [this, idle](wxUpdateUIEvent& e) {
        e.Enable(!IsMonitoring() && idle());
        e.Check(Running());
    });
    // Has to stay enabled while simulating, since the same command stops the simulation.
    update(ladder::Simulate, [this, idle](wxUpdateUIEvent& e) {
        e.Enable(!IsMonitoring() && idle());
        e.Check(IsSimulating());
    });
    // Needs the link. A running watch does not grey it, because choosing it again ends the watch.
    update(ladder::Monitor, [this, idle](wxUpdateUIEvent& e) {
        e.Enable(Connected(m_ladder) && idle());
        e.Check(IsMonitoring());
    });
    // The check mark follows the window and the enabling follows the run. Analog Set and drive
    // status below work the same way, each with its own condition.
    update(ladder::InputStatusTool, [this](wxUpdateUIEvent& e) {
        e.Enable(Running());
        e.Check(m_inputSlot->Shown());
    });
    update(ladder::AnalogSet, [this](wxUpdateUIEvent& e) {
        e.Enable(IsSimulating());
        e.Check(m_analogSlot->Shown());
    });
    update(ladder::DriveStatus, [this](wxUpdateUIEvent& e) {
        e.Enable(Running());
        e.Check(m_statusSlot->Shown());
    });
    // Stop and Quit stay enabled in every state, even while printing or without a link; the runner
    // sorts out what there is to end.
    update(ladder::StopPlc, [](wxUpdateUIEvent& e) { e.Enable(true); });
    update(ladder::QuitMonitor, [](wxUpdateUIEvent& e) { e.Enable(true); });
}

}  // namespace q730
