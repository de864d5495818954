// The ladder view: the document's ladder program drawn in a scrolled canvas
// and edited with tools, keys and mouse (the editing itself is LadderEditor's,
// headless), with the line clipboard that the main frame holds, the undo ring
// and the usage table. The main frame makes it in its ladder frame and asks it
// whether it simulates or monitors, for its first selected cell (F1) and to
// run the drive's PLC.
#pragma once

#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <optional>

#include "q730/ladder/ladder_editor.h"
#include "q730/ladder/ladder_print.h"
#include "q730/ladder/ui/plc_painter.h"
#include "q730/shell/help_topics.h"
#include "q730/ui/view_frame.h"

class wxPrintDialogData;

namespace q730 {

class CFindDlg;
class BlockLiveValues;
class CPlcCanvas;
class CAnalogSetDlg;
class CDriveStatusDlg;
class CInputStatusToolDlg;
class ToolWindowSlot;
class CPlcRunner;
class CQ730Doc;
class CReplaceDlg;
class LadderScanEngine;
class CSymbolListDlg;
class DriveSession;

// What the ladder view needs of the main frame beside the view context.
struct PlcViewContext {
    // The project whose program the view shows.
    CQ730Doc* document = nullptr;
    // The program's line clipboard; it outlives the view.
    LadderClipboard* clipboard = nullptr;
    // The drive link, for running the drive's PLC.
    DriveSession* session = nullptr;
    // The element editor on a coil; none leaves the coil as it is.
    std::function<bool(CoilEdit&)> editCoil;
    // Printing: the main frame's printing flag, its print settings (paper,
    // printer) and whether a printer is there.
    std::function<void(bool)> setPrinting;
    wxPrintDialogData* printData = nullptr;
    std::function<bool()> hasPrinter;
    // Running the program: status pane texts, the station chooser (-1 on
    // Cancel), the reads a monitor start offers, the main frame's end of the
    // watch, and whether a transfer or printout is in progress.
    std::function<void(int pane, const std::string& text)> setStatus;
    std::function<int()> askStation;
    std::function<bool(int station)> readBeforeMonitor;
    std::function<void()> monitorEnded;
    std::function<bool()> frameBusy;
};

class CPlcView : public wxView, private LadderEditorUi {
public:
    CPlcView();
    ~CPlcView() override;

    void SetContext(ViewContext context) { m_context = std::move(context); }
    void SetLadderContext(PlcViewContext context) { m_ladder = std::move(context); }
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    bool OnClose(bool) override { return true; }

    bool IsSimulating() const;
    bool IsMonitoring() const;
    void StopSimulation();
    void StopMonitoring();
    // The program's link has closed: a watch ends without a write (see
    // CPlcRunner::EndForLostLink).
    void EndWatchForLostLink();
    // Start or stop the PC simulation, the watch on the drive.
    void OnSimulate();
    void OnMonitor();
    // Stops the simulation, or the drive's PLC (asking for the station when none is current).
    void OnStopPlc();
    // Ends the simulation or the watch; the drive's PLC keeps running.
    void OnQuitMonitor();
    // False, after a message, while the drive is watched.
    bool CheckNotMonitoring();
    // The element editor holds the ticks while it is open (nested holds count).
    void HoldTicks(bool hold);
    // The run state, read-only: element and block states while running.
    const LadderScanEngine& RunState() const;
    CPlcRunner* Runner() const { return m_runner.get(); }
    // Shows or hides the input status tool; none while nothing runs.
    void OnInputStatusTool();
    CInputStatusToolDlg* InputStatusTool() const;
    // Shows or hides the drive status window; none while nothing runs.
    void OnDriveStatus();
    CDriveStatusDlg* DriveStatusWindow() const;
    // Shows or hides the Analog Set window; only while simulating.
    void OnAnalogSet();
    CAnalogSetDlg* AnalogSetWindow() const;
    void RecountFreeCells();
    void SaveUndoSnapshot();
    // The cell under the cursor, which F1 explains.
    std::optional<LadderCell> FirstSelectedCell() const;
    // What a screen reader reads at the cell cursor: the label the diagram
    // shows for the element there, and its note; empty for a cell without one.
    std::string CursorText() const;
    // Run: without a link the PC simulation starts; with one the drive's PLC
    // is started and watched (station 0: asked). False when nothing started.
    bool OnRun(int station);
    // Back to 80 lines without comments after an upload, and redrawn.
    void OnClearProgram();
    // The program changed behind the view (an upload): recount and redraw.
    void ProgramChanged();

    LadderEditor& Editor() { return *m_editor; }
    const LadderEditor& Editor() const { return *m_editor; }
    CPlcCanvas* Canvas() const { return m_canvas; }
    CQ730Doc& Document() const;
    LadderViewOptions& Options() { return m_options; }
    const LadderViewOptions& Options() const { return m_options; }
    // The canvas tells the view after an action of the editor.
    void AfterEdit();
    // The element editor on a coil (CElementEditDlg); false on Cancel.
    bool OpenElementEditor(CoilEdit& edit);
    // The running program's values that the element editor shows while the
    // view simulates or monitors (the scan engine's and the monitor's).
    void SetBlockLiveValues(const BlockLiveValues* live) { m_liveValues = live; }
    // Shows the symbol list on a kind (1 I .. 9 MD), or hides it when it is shown.
    void ToggleSymbolList(int kind);
    CSymbolListDlg* SymbolList() const { return m_symbolList; }

    // ---- Printing, find and replace (plc_view_print.cpp) ----
    LadderPrintSettings& PrintSettings() { return m_printSettings; }
    // The print settings dialog, then the print (or, from its Print button, the preview).
    void OnFilePrint();
    // Prints with the stored settings; `prompt` shows the printer's dialog first.
    void PrintLadder(bool prompt);
    void OnFilePrintPreview();
    void OnPrintTitle();
    // The modeless find and replace dialogs, made on first use.
    void OnFind();
    void OnReplace();
    CFindDlg* FindDialog() const;
    CReplaceDlg* ReplaceDialog() const;
    // Puts the cell cursor on a cell, scrolls its line into view and repaints.
    void ShowCursorAt(LadderCellPos cell);

private:
    // LadderEditorUi: the dialogs.
    bool EditContact(std::array<uint8_t, 4>& slot, bool closed) override;
    bool EditCoil(CoilEdit& edit) override;
    bool EditComment(std::array<std::string, 4>& lines) override;
    bool AskDeleteLine(int displayLine) override;
    void ShowLinesDoNotFit() override;

    void BindCommands();
    void BindPrintCommands();
    void DestroySearchDialogs();
    void BindRunCommands();
    // The display switches and the clearing of the comment lines.
    void BindDisplayCommands();
    void MakeRunner();
    // The tool windows follow the run state: closed when it ends, reopened
    // at the next start when they were open.
    void SyncToolWindows();
    void MakeToolWindows();
    void BindSymbolList();
    void OnTool(wxCommandEvent& event);
    void OnDeleteLines(wxCommandEvent& event);
    void OnSelectStart(wxCommandEvent& event);
    void OnSelectEnd(wxCommandEvent& event);
    void OnEditCopy(wxCommandEvent& event);
    void OnEditCut(wxCommandEvent& event);
    void OnEditPaste(wxCommandEvent& event);
    void OnEditUndo(wxCommandEvent& event);
    void OnEditRedo(wxCommandEvent& event);
    void OnUpdateEditing(wxUpdateUIEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);
    void OnUpdateUndo(wxUpdateUIEvent& event);
    void OnUpdateRedo(wxUpdateUIEvent& event);
    bool Running() const { return IsSimulating() || IsMonitoring(); }

    ViewContext m_context;
    PlcViewContext m_ladder;
    LadderClipboard m_ownClipboard;
    std::unique_ptr<LadderEditor> m_editor;
    LadderViewOptions m_options;
    CPlcCanvas* m_canvas = nullptr;
    LadderPrintSettings m_printSettings;
    // Made on first use; the main window may take them first when it closes.
    wxWeakRef<wxDialog> m_findDlg;
    wxWeakRef<wxDialog> m_replaceDlg;
    std::unique_ptr<CPlcRunner> m_runner;
    std::unique_ptr<BlockLiveValues> m_scanLive;
    std::unique_ptr<ToolWindowSlot> m_inputSlot;
    std::unique_ptr<ToolWindowSlot> m_statusSlot;
    std::unique_ptr<ToolWindowSlot> m_analogSlot;
    const BlockLiveValues* m_liveValues = nullptr;
    CSymbolListDlg* m_symbolList = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CPlcView);
};

}  // namespace q730
