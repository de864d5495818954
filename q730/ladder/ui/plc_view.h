// The ladder view: the document's ladder program drawn in a scrolled canvas
// and edited with tools, keys and mouse (the editing itself is LadderEditor's,
// headless), with the line clipboard that the main frame holds, the undo ring
// and the usage table. The main frame makes it in its ladder frame and asks it
// whether it simulates or monitors, for its first selected cell (F1) and to
// run the drive's PLC.
#pragma once

#include <wx/docview.h>

#include <functional>
#include <memory>
#include <optional>

#include "q730/ladder/ladder_editor.h"
#include "q730/ladder/ui/plc_painter.h"
#include "q730/shell/help_topics.h"
#include "q730/ui/view_frame.h"

namespace q730 {

class BlockLiveValues;
class CPlcCanvas;
class CQ730Doc;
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

    bool IsSimulating() const { return m_bSimulating; }
    bool IsMonitoring() const { return m_bMonitoring; }
    void StopSimulation();
    void StopMonitoring();
    void RecountFreeCells();
    void SaveUndoSnapshot();
    // The cell under the cursor, which F1 explains.
    std::optional<LadderCell> FirstSelectedCell() const;
    // Run: until the view simulates and monitors itself, a linked drive's PLC
    // is started (0xA600 := 1). False when it was not started.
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

private:
    // LadderEditorUi: the dialogs.
    bool EditContact(std::array<uint8_t, 4>& slot, bool closed) override;
    bool EditCoil(CoilEdit& edit) override;
    bool EditComment(std::array<std::string, 4>& lines) override;
    bool AskDeleteLine(int displayLine) override;
    void ShowLinesDoNotFit() override;

    void BindCommands();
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
    bool Running() const { return m_bSimulating || m_bMonitoring; }

    ViewContext m_context;
    PlcViewContext m_ladder;
    LadderClipboard m_ownClipboard;
    std::unique_ptr<LadderEditor> m_editor;
    LadderViewOptions m_options;
    CPlcCanvas* m_canvas = nullptr;
    bool m_bSimulating = false;
    bool m_bMonitoring = false;
    const BlockLiveValues* m_liveValues = nullptr;
    CSymbolListDlg* m_symbolList = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CPlcView);
};

}  // namespace q730
