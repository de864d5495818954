// The editing state and behaviour of the ladder view without a window: the
// tools and what each writes into the program, the cell cursor, the keyboard
// and the mouse, the block-panel marks, the line selection with the program's
// line clipboard, the undo ring and the element usage table. The view feeds
// it points and keys and draws what it holds; dialogs are reached through
// LadderEditorUi, so every edit runs headless in tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "q730/ladder/element_usage.h"
#include "q730/ladder/ladder_geometry.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/ladder_undo.h"

namespace q730 {

class LadderDocument;

// The tools of the ladder view (0 none; -1 right after a key-driven action).
enum LadderTool : int {
    ToolNone = 0,
    ToolAfterKey = -1,
    ToolI = 1,
    ToolQ = 2,
    ToolM = 3,
    ToolT = 4,
    ToolC = 5,
    ToolG = 6,
    ToolD = 7,
    ToolWire = 8,
    ToolLink = 9,
    ToolDelete = 10,
    ToolInsertLine = 11,
    ToolComment = 12,
    ToolAs = 13,
    ToolMd = 14,
    ToolEmptyCoil = 15,
    ToolNewLine = 17,
    ToolF = 18,
};

// What the element editor is given for a coil slot and gives back on OK: the
// page (a coil tool number, 15 for the empty page), the element number, the
// modifier of a Q or M coil, and a working copy of the six block tables.
struct CoilEdit {
    int page = ToolEmptyCoil;
    int number = 1;
    uint8_t modifier = LadderLine::PlainCoil;
    std::array<uint8_t, LadderProgram::BlockRegionSize> blocks{};
    // The edited line and what its coil slot held (kind as the coil pages
    // number it, 0 for none; its number): the editor's checks skip that coil.
    int line = 0;
    int slotKind = 0;
    int slotNumber = 0;
};

// The dialogs the editor opens; the view shows them, tests script them.
class LadderEditorUi {
public:
    virtual ~LadderEditorUi() = default;
    // The contact dialog on a slot's letter, two digits and connector, with
    // "normally closed" preset when `closed`; false on Cancel.
    virtual bool EditContact(std::array<uint8_t, 4>& slot, bool closed) = 0;
    // The element editor on a coil; false on Cancel.
    virtual bool EditCoil(CoilEdit& edit) = 0;
    // The comment dialog on the four texts of a comment line; false on Cancel.
    virtual bool EditComment(std::array<std::string, 4>& lines) = 0;
    // Asks whether to delete display line d (shown as d + 1).
    virtual bool AskDeleteLine(int displayLine) = 0;
    // The lines do not fit: 80 program lines and 120 comment lines at most.
    virtual void ShowLinesDoNotFit() = 0;
};

struct LadderSelection {
    int start = -1;
    int end = -1;
    bool startSet = false;
    bool endSet = false;
    bool Any() const { return startSet || endSet; }
};

class LadderEditor {
public:
    enum class Key {
        Escape,
        Left,
        Right,
        Up,
        Down,
        PageUp,
        PageDown,
        Home,
        End,
        Enter,
        Space,
        Insert,
        Delete,
        Other
    };

    LadderEditor(LadderDocument& doc, LadderEditorUi& ui, LadderClipboard& clipboard);

    // ---- Geometry and run state ----
    void SetOrigin(int xOrg) { m_xOrg = xOrg; }
    int Origin() const { return m_xOrg; }
    // While the simulation or the online monitor runs, the program takes no edits.
    void SetRunning(bool running) { m_running = running; }
    bool IsRunning() const { return m_running; }
    // True while the element editor is open.
    bool IsEditing() const { return m_editing; }

    // ---- Tools ----
    int Tool() const { return m_tool; }
    bool PointerMode() const { return m_pointerMode; }
    // A tool command: picks the tool and leaves pointer mode.
    void PickTool(int tool);
    // Esc and the right button: no tool, pointer mode.
    void CancelTool();
    // Applies the current tool at a point of the diagram.
    void ApplyTool(LadderPoint point);
    // A double click in pointer mode: the comment, contact or element dialog.
    void DoubleClick(LadderPoint point);

    // ---- Keyboard ----
    // A key with its letter (upper case, for Key::Other); false when it did
    // nothing. linesPerPage: whole lines in the client area.
    bool KeyDown(Key key, char letter, bool ctrl, bool shift, int linesPerPage);
    void KeyUp() { m_shift = false; }
    bool ShiftHeld() const { return m_shift; }

    // ---- Mouse ----
    void LeftDown(LadderPoint point);
    // Moving with the left button held: dragging a selection.
    void LeftDrag(LadderPoint point);
    // Any move: the hover marks of the block panels.
    void MouseMove(LadderPoint point);
    // True when the context menu is to open (the right-clicked line is kept).
    bool RightDown(LadderPoint point);
    void RightUp() { CancelTool(); }

    // ---- Selection, clipboard, undo ----
    const LadderSelection& Selection() const { return m_selection; }
    int RightClickedLine() const { return m_rightClicked; }
    void SelectStart();
    void SelectEnd();
    void ClearSelection() { m_selection = {}; }
    void Copy();
    void Cut();
    // Deletes the selected lines.
    void DeleteSelection();
    // Pastes at the cell cursor; false, with message 61543, when it does not fit.
    bool Paste();
    bool CanPaste() const { return m_clipboard->CanPaste(); }
    const LadderClipboard& Clipboard() const { return *m_clipboard; }
    void SaveUndoSnapshot() { m_undo.Save(m_doc, m_cursor); }
    bool CanUndo() const { return m_undo.CanUndo(); }
    bool CanRedo() const { return m_undo.CanRedo(); }
    bool Undo();
    bool Redo();
    const LadderUndoRing& UndoRing() const { return m_undo; }

    // ---- What the view draws ----
    LadderCellPos Cursor() const { return m_cursor; }
    void SetCursor(LadderCellPos cell);
    const ElementUsage& Usage() const { return m_usage; }
    ElementUsage& Usage() { return m_usage; }
    void RecountFreeCells() { m_usage.RecountFreeCells(Program()); }
    // A line's block panel shows while its hover or pinned mark is set.
    bool PanelShown(int displayLine) const;
    // The display line to scroll into view after the last action, once.
    std::optional<int> TakeScrollRequest();

    // The slot positions of a coil and of a contact for edits of one slot.
    bool EditContact(LadderCellPos cell);
    bool EditCoil(LadderCellPos cell);

private:
    LadderProgram& Program();
    const LadderProgram& Program() const;
    int LineCount() const;
    uint8_t& LineByte(int position);
    uint8_t& MapByte(int position);

    void EndTool();
    void ApplyWire(LadderCellPos cell);
    void ApplyLink(LadderCellPos cell);
    void ApplyDelete(LadderCellPos cell);
    void ClearSlot(int position);
    void RemoveLinkAt(int connector);
    void AskAndDeleteLine(int displayLine);
    void ApplyInsertLine(int displayLine, bool below);
    void ApplyComment(int displayLine);
    void EditCommentLine(int displayLine);

    bool KeyTool(char letter, int& tool) const;
    void MoveCursorByKey(Key key, bool ctrl, int linesPerPage);
    int FirstUsedLine() const;
    int LastUsedLine() const;
    void SelectionRange(int& lo, int& hi) const;
    void ShiftMarksDown(int from, int count);
    void ShiftMarksUp(int from, int count);

    LadderDocument& m_doc;
    LadderEditorUi& m_ui;
    LadderClipboard* m_clipboard;
    int m_xOrg = 0;
    bool m_running = false;
    bool m_editing = false;
    int m_tool = ToolNone;
    bool m_pointerMode = true;
    bool m_shift = false;
    LadderCellPos m_cursor;
    std::optional<LadderCellPos> m_anchor;
    LadderSelection m_selection;
    int m_rightClicked = 0;
    std::array<int, MaxDisplayLines> m_hover{};
    std::array<int, MaxDisplayLines> m_pinned{};
    std::array<int, MaxDisplayLines> m_suppressed{};
    std::optional<int> m_scrollTo;
    ElementUsage m_usage;
    LadderUndoRing m_undo;
};

}  // namespace q730
