/*
 * Builds the ladder window and connects menu commands, the headless LadderEditor, the canvas and
 * the edit dialogs. A command goes from its menu id to a handler, which calls the editor and, for
 * edits, finishes in AfterEdit to bring the canvas in line with the editor. The editor calls back
 * through the LadderEditorUi overrides when it needs an answer from the user. OnCreate has to
 * succeed before other members are used, because it makes the editor, canvas and runner that they
 * dereference. Editing commands are greyed while a simulation or a watch runs.
 */
#include "q730/ladder/ui/plc_view.h"

#include <wx/msgdlg.h>

#include "q730/document/q730_doc.h"
#include "q730/ladder/block_live_values.h"
#include "q730/ladder/element_usage.h"
#include "q730/ladder/ladder_geometry.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/ladder_strings.h"
#include "q730/ladder/ui/ladder_dialogs.h"
#include "q730/ladder/ui/plc_canvas.h"
#include "q730/ladder/ui/plc_runner.h"
#include "q730/ladder/ui/symbol_list_dlg.h"
#include "q730/ladder/ui/tool_window_slot.h"
#include "q730/link/drive_session.h"
#include "q730/link/ladder_image.h"
#include "q730/link/ladder_transfer.h"
#include "q730/shell/command_table.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace q730 {

wxIMPLEMENT_DYNAMIC_CLASS(CPlcView, wxView);

namespace {

struct ToolCommand {
    int command;
    int tool;
};
// Read twice: BindCommands binds each entry to OnTool and to the editing rule, and OnTool searches
// it again by window id. A new row therefore needs no other change in this file.
constexpr ToolCommand kToolCommands[] = {
    {ladder::ToolI, ToolI},
    {ladder::ToolQ, ToolQ},
    {ladder::ToolM, ToolM},
    {ladder::ToolT, ToolT},
    {ladder::ToolC, ToolC},
    {ladder::ToolG, ToolG},
    {ladder::ToolF, ToolF},
    {ladder::ToolD, ToolD},
    {ladder::ToolAs, ToolAs},
    {ladder::ToolMd, ToolMd},
    {ladder::ToolWire, ToolWire},
    {ladder::ToolLink, ToolLink},
    {ladder::ToolInsertLine, ToolInsertLine},
    {ladder::ToolComment, ToolComment},
};

// Null before OnCreate has made the canvas; a dialog then opens without an explicit parent.
wxWindow* DialogParent(CPlcView& view) {
    return view.Canvas() ? wxGetTopLevelParent(view.Canvas()) : nullptr;
}

}  // namespace

CPlcView::CPlcView() = default;

CPlcView::~CPlcView() {
    // The find and replace dialogs go with the view that they serve.
    DestroySearchDialogs();
    // The symbol list reads the view and the run state on its timer: it stops
    // before they go.
    if (m_symbolList) {
        m_symbolList->StopUpdates();
        m_symbolList->Destroy();
    }
    // The view only borrows this pointer, so it is dropped before the objects behind it go.
    SetBlockLiveValues(nullptr);
    // The slots go before the runner because their window factories and callbacks reach into
    // m_runner and its engine.
    m_inputSlot.reset();
    m_statusSlot.reset();
    m_analogSlot.reset();
    m_runner.reset();
    // The canvas holds a reference to this view and is not deleted here, so it is told to let go
    // of it.
    if (m_canvas) m_canvas->Detach();
}

// Dereferenced without a check: OnCreate refuses a view without a document, and callers rely on
// that.
CQ730Doc& CPlcView::Document() const {
    return *m_ladder.document;
}

// The order matters. The editor exists before the canvas is given this view, BindSymbolList binds
// on the canvas, and the run commands use the runner and the tool window slots that MakeRunner
// creates. Each early return comes before any of these is made.
bool CPlcView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags)) return false;
    if (!m_ladder.document) return false;
    CProjectChildFrame* frame = m_context.makeFrame ? m_context.makeFrame(this, kLadderViewKind) : nullptr;
    if (!frame) return false;
    // Without a shared clipboard the view falls back on its own, and copied lines then stay within
    // this view.
    LadderClipboard& clipboard = m_ladder.clipboard ? *m_ladder.clipboard : m_ownClipboard;
    // LadderEditorUi is a private base, so the conversion has to be written here, inside the
    // class; make_unique could not do it itself.
    m_editor = std::make_unique<LadderEditor>(Document(), static_cast<LadderEditorUi&>(*this), clipboard);
    m_canvas = new CPlcCanvas(frame, *this);
    frame->SetView(this, m_canvas);
    BindCommands();
    BindPrintCommands();
    MakeRunner();
    BindRunCommands();
    BindDisplayCommands();
    BindSymbolList();
    m_canvas->RedrawKeepScroll();
    m_canvas->SetFocus();
    return true;
}

// wxView declares this pure virtual, so it needs a body; the drawing belongs to the canvas.
void CPlcView::OnDraw(wxDC*) {}

void CPlcView::BindCommands() {
    for (const ToolCommand& tool : kToolCommands) {
        Bind(wxEVT_MENU, &CPlcView::OnTool, this, CommandWindowId(tool.command));
        Bind(wxEVT_UPDATE_UI, &CPlcView::OnUpdateEditing, this, CommandWindowId(tool.command));
    }
    const auto on = [this](int command, void (CPlcView::*handler)(wxCommandEvent&)) {
        Bind(wxEVT_MENU, handler, this, CommandWindowId(command));
    };
    const auto update = [this](int command, void (CPlcView::*handler)(wxUpdateUIEvent&)) {
        Bind(wxEVT_UPDATE_UI, handler, this, CommandWindowId(command));
    };
    on(ladder::ToolDelete, &CPlcView::OnDeleteLines);
    on(ladder::SelectStart, &CPlcView::OnSelectStart);
    on(ladder::SelectEnd, &CPlcView::OnSelectEnd);
    on(ladder::Copy, &CPlcView::OnEditCopy);
    on(ladder::Cut, &CPlcView::OnEditCut);
    on(ladder::Paste, &CPlcView::OnEditPaste);
    on(ladder::Undo, &CPlcView::OnEditUndo);
    on(ladder::Redo, &CPlcView::OnEditRedo);
    // These three depend on the run state alone. Copy, paste, undo and redo below have their own
    // rules, which also ask the editor whether there is something to act on.
    for (int command : {ladder::ToolDelete, ladder::SelectStart, ladder::SelectEnd})
        update(command, &CPlcView::OnUpdateEditing);
    update(ladder::Copy, &CPlcView::OnUpdateCopy);
    update(ladder::Cut, &CPlcView::OnUpdateCopy);
    update(ladder::Paste, &CPlcView::OnUpdatePaste);
    update(ladder::Undo, &CPlcView::OnUpdateUndo);
    update(ladder::Redo, &CPlcView::OnUpdateRedo);
}

// Common end of the edit and run commands. The editor learns the run state first, then the canvas
// redraws at its old scroll position, and only then is a pending scroll request taken, so that the
// kept position cannot override it. Without a canvas nothing happens, and the request stays with
// the editor.
void CPlcView::AfterEdit() {
    if (!m_canvas) return;
    m_editor->SetRunning(Running());
    m_canvas->RedrawKeepScroll();
    if (const std::optional<int> line = m_editor->TakeScrollRequest()) m_canvas->EnsureLineVisible(*line);
    m_canvas->Refresh(false);
}

void CPlcView::RecountFreeCells() {
    m_editor->RecountFreeCells();
    if (m_canvas) m_canvas->Refresh(false);
}

void CPlcView::SaveUndoSnapshot() {
    m_editor->SaveUndoSnapshot();
}

// Always yields a cell: the cursor's, whether or not lines are selected.
std::optional<LadderCell> CPlcView::FirstSelectedCell() const {
    const LadderCellPos cursor = m_editor->Cursor();
    return LadderCell{cursor.column, cursor.line};
}

// With label "M1" and note "Pump" the result is "M1, Pump"; without a note it is "M1". An empty
// label gives an empty text even when a note exists, since the note is only ever appended.
std::string CPlcView::CursorText() const {
    const LadderProgram& program = Document().Ladder();
    const std::optional<int> position = ElementPosition(program, m_editor->Cursor());
    if (!position) return {};
    std::string text = SlotLabel(program, *position);
    const std::string note = NoteTextOfSlot(program, Document().Notes(), *position);
    if (!text.empty() && !note.empty()) text += ", " + note;
    return text;
}

void CPlcView::OnClearProgram() {
    ClearProgram(Document());
    ProgramChanged();
}

void CPlcView::ProgramChanged() {
    // The old position passes through SetCursor again, this time against the changed program,
    // before the cells are recounted and drawn.
    m_editor->SetCursor(m_editor->Cursor());
    m_editor->RecountFreeCells();
    AfterEdit();
}

// ---- Commands ----

void CPlcView::OnTool(wxCommandEvent& event) {
    // One handler serves all tools, so the event id tells which row was chosen. Focus then returns
    // to the canvas, where the next keys belong.
    for (const ToolCommand& tool : kToolCommands) {
        if (CommandWindowId(tool.command) == event.GetId()) m_editor->PickTool(tool.tool);
    }
    if (m_canvas) m_canvas->SetFocus();
}

// Two behaviours in one command: once a selection start is set, the selection is deleted at once;
// otherwise the delete tool is picked and the user points at what should go. ToolDelete here is
// the tool, not the command id ladder::ToolDelete.
void CPlcView::OnDeleteLines(wxCommandEvent&) {
    if (m_editor->Selection().startSet) {
        m_editor->DeleteSelection();
        AfterEdit();
    } else {
        m_editor->PickTool(ToolDelete);
    }
}

void CPlcView::OnSelectStart(wxCommandEvent&) {
    m_editor->SelectStart();
    AfterEdit();
}

void CPlcView::OnSelectEnd(wxCommandEvent&) {
    m_editor->SelectEnd();
    AfterEdit();
}

void CPlcView::OnEditCopy(wxCommandEvent&) {
    m_editor->Copy();
    AfterEdit();
}

void CPlcView::OnEditCut(wxCommandEvent&) {
    m_editor->Cut();
    AfterEdit();
}

void CPlcView::OnEditPaste(wxCommandEvent&) {
    m_editor->Paste();
    AfterEdit();
}

void CPlcView::OnEditUndo(wxCommandEvent&) {
    m_editor->Undo();
    AfterEdit();
}

void CPlcView::OnEditRedo(wxCommandEvent&) {
    m_editor->Redo();
    AfterEdit();
}

// Also bound to the print title, find and replace commands by BindPrintCommands.
void CPlcView::OnUpdateEditing(wxUpdateUIEvent& event) {
    event.Enable(!Running());
}

void CPlcView::OnUpdateCopy(wxUpdateUIEvent& event) {
    event.Enable(m_editor->Selection().Any() && !Running());
}

void CPlcView::OnUpdatePaste(wxUpdateUIEvent& event) {
    event.Enable(m_editor->CanPaste() && !Running());
}

void CPlcView::OnUpdateUndo(wxUpdateUIEvent& event) {
    event.Enable(m_editor->CanUndo() && !Running());
}

void CPlcView::OnUpdateRedo(wxUpdateUIEvent& event) {
    event.Enable(m_editor->CanRedo() && !Running());
}

// ---- Dialogs ----

bool CPlcView::EditContact(std::array<uint8_t, 4>& slot, bool closed) {
    // The dialog works on a copy, so Cancel leaves the caller's slot untouched. The closed flag is
    // only handed in and is not read back.
    CEditContactDlg dlg(DialogParent(*this));
    dlg.m_slot = slot;
    dlg.m_bShift = closed;
    if (dlg.ShowModal() != wxID_OK) return false;
    slot = dlg.m_slot;
    return true;
}

// The main frame's editor takes precedence; without one the view opens its own. Either way, false
// means that the edit was not accepted.
bool CPlcView::EditCoil(CoilEdit& edit) {
    return m_ladder.editCoil ? m_ladder.editCoil(edit) : OpenElementEditor(edit);
}

bool CPlcView::EditComment(std::array<std::string, 4>& lines) {
    if (m_canvas) m_canvas->Refresh(false);
    CCommentDlg dlg(DialogParent(*this));
    dlg.m_lines = lines;
    if (dlg.ShowModal() != wxID_OK) return false;
    lines = dlg.m_lines;
    return true;
}

bool CPlcView::AskDeleteLine(int displayLine) {
    return ShowMessageBox(Wx(FormatString(kStrDeleteLine, displayLine + 1)), wxYES_NO | wxICON_QUESTION,
                          DialogParent(*this), BundleText(kStrDeleteLineCaption)) == wxYES;
}

void CPlcView::ShowLinesDoNotFit() {
    ShowMessageBox(BundleText(kStrLinesDoNotFit), wxOK, DialogParent(*this), BundleText(kStrLadderCaption));
}

}  // namespace q730
