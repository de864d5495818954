// The keyboard and the mouse of the ladder editor, the line selection with
// the clipboard commands, and undo.
#include <algorithm>

#include "q730/ladder/ladder_document.h"
#include "q730/ladder/ladder_editor.h"

namespace q730 {

// The cursor's column and line decide whether a letter works here. `tool` is written even when the
// answer is false, so a caller may use it only after true.
bool LadderEditor::KeyTool(char letter, int& tool) const {
    const int column = m_cursor.column;
    const bool comment = Program().IsCommentLine(m_cursor.line);
    const bool contact = IsContactColumn(column) && !comment;
    const bool coil = column == kCoilColumn && !comment;
    switch (letter) {
        case 'I':
            tool = ToolI;
            return contact;
        case 'Q':
        case 'M':
        case 'T':
        case 'C':
        case 'G':
        case 'F': {
            static constexpr char kLetters[] = "QMTCG";
            // The index in this list is added to ToolQ, so the letters must keep the order of
            // ToolQ to ToolG: T is at index 2 and gives 2 + 2 = 4, ToolT. F lies outside that run
            // and is set by itself.
            const char* found = std::find(kLetters, kLetters + 5, letter);
            tool = letter == 'F' ? ToolF : ToolQ + static_cast<int>(found - kLetters);
            return contact || coil;
        }
        case 'S':
            tool = ToolAs;
            return coil;
        case 'D':
            tool = coil ? ToolMd : ToolD;
            return contact || coil;
        case 'A':
            tool = ToolWire;
            return contact;
        case 'L':
            tool = ToolLink;
            return IsConnectorColumn(column) && !comment;
        case 'W':
            // Accepted in every column and on comment lines too, unlike the other letters.
            tool = ToolComment;
            return true;
        default:
            return false;
    }
}

// With no used line the answer is 0, so Ctrl+Home still has a line to go to; LastUsedLine does the
// same for Ctrl+End.
int LadderEditor::FirstUsedLine() const {
    for (int d = 0; d < LineCount(); ++d) {
        if (!IsLineEmpty(Program(), d)) return d;
    }
    return 0;
}

int LadderEditor::LastUsedLine() const {
    for (int d = LineCount() - 1; d >= 0; --d) {
        if (!IsLineEmpty(Program(), d)) return d;
    }
    return 0;
}

void LadderEditor::MoveCursorByKey(Key key, bool ctrl, int linesPerPage) {
    LadderCellPos cell = m_cursor;
    const int last = LineCount() - 1;
    // At least one line, so that the page keys still move when the client area holds no whole
    // line.
    const int page = std::max(linesPerPage, 1);
    switch (key) {
        case Key::Left:
            if (cell.column > 0) {
                --cell.column;
            } else if (cell.line > 0) {
                cell = {kCoilColumn, cell.line - 1};
            }
            break;
        case Key::Right:
            if (cell.column < kCoilColumn) {
                ++cell.column;
            } else if (cell.line < last) {
                cell = {0, cell.line + 1};
            }
            break;
        case Key::Up:
            cell.line = std::max(cell.line - 1, 0);
            break;
        case Key::Down:
            cell.line = std::min(cell.line + 1, last);
            break;
        case Key::PageUp:
            cell.line = std::max(cell.line - page, 0);
            break;
        case Key::PageDown:
            cell.line = std::min(cell.line + page, last);
            break;
        case Key::Home:
            cell = {0, ctrl ? FirstUsedLine() : cell.line};
            break;
        case Key::End:
            cell = {kCoilColumn, ctrl ? LastUsedLine() : cell.line};
            break;
        default:
            break;
    }
    SetCursor(cell);
    m_scrollTo = m_cursor.line;
}

bool LadderEditor::KeyDown(Key key, char letter, bool ctrl, bool shift, int linesPerPage) {
    // The state of Shift at this key: the key-up that would clear it goes to
    // the dialog the key opened, not to the view.
    m_shift = shift;
    const bool arrow = key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
    // While running, keys other than the arrows, Escape and Space are refused here, before they
    // can pick a tool.
    if (m_running && !arrow && key != Key::Escape && key != Key::Space) return false;
    // Enter moves the cursor before the tool is applied, so the cell the key was pressed on is
    // kept for ApplyTool below.
    const LadderCellPos before = m_cursor;
    if (arrow) {
        MoveCursorByKey(key, ctrl, linesPerPage);
        return true;
    }
    if (key == Key::Space) {
        const bool onConnector =
            IsConnectorColumn(m_cursor.column) && !Program().IsCommentLine(m_cursor.line);
        if (onConnector && m_running) {
            PickTool(ToolLink);
        } else if (onConnector) {
            PickTool(ToolLink);
            ApplyTool(CellPoint(m_cursor, m_xOrg));
            // ToolAfterKey is below ToolNone, so the `> ToolNone` tests in LeftDown and RightDown
            // treat the next click as a plain pointer click.
            m_tool = ToolAfterKey;
            m_pointerMode = true;
        } else {
            DoubleClick(CellPoint(m_cursor, m_xOrg));
            ApplyTool(CellPoint(m_cursor, m_xOrg));
        }
        return true;
    }
    switch (key) {
        case Key::Escape:
            if (m_tool > ToolNone || !m_pointerMode) CancelTool();
            break;
        case Key::PageUp:
        case Key::PageDown:
        case Key::Home:
        case Key::End:
            MoveCursorByKey(key, ctrl, linesPerPage);
            break;
        case Key::Enter:
            m_tool = ToolNewLine;
            MoveCursorByKey(Key::Down, false, linesPerPage);
            break;
        case Key::Insert:
            m_tool = ToolInsertLine;
            break;
        case Key::Delete:
            m_tool = ToolDelete;
            break;
        default: {
            int tool = ToolNone;
            // A refused letter returns before m_tool is written, so a tool picked earlier stays
            // picked.
            if (!KeyTool(letter, tool)) return false;
            m_tool = tool;
            break;
        }
    }
    if (!m_running) ApplyTool(CellPoint(before, m_xOrg));
    m_pointerMode = true;
    m_tool = ToolAfterKey;
    RecountFreeCells();
    // A scroll request that is already waiting, such as the one from MoveCursorByKey, takes
    // precedence over the cursor line.
    if (!m_scrollTo) m_scrollTo = m_cursor.line;
    return true;
}

void LadderEditor::LeftDown(LadderPoint point) {
    ClearSelection();
    const std::optional<LadderCellPos> cell = CellAt(point, m_xOrg, LineCount());
    if (cell) {
        m_cursor = *cell;
        m_anchor = *cell;
    }
    if (m_tool > ToolNone) {
        // ToolI to ToolWire are the numbers 1 to 8 without a gap; ToolF is 18 and needs its own
        // test.
        const bool contactTool = (m_tool >= ToolI && m_tool <= ToolWire) || m_tool == ToolF;
        const bool lineTool = m_tool == ToolDelete || m_tool == ToolInsertLine || m_tool == ToolComment;
        // Comment lines take only the three line tools, and connectors refuse the contact tools. A
        // point off the diagram is not skipped: ApplyTool gets it as it is.
        const bool skip = cell && ((contactTool && IsConnectorColumn(cell->column)) ||
                                   (Program().IsCommentLine(cell->line) && !lineTool));
        if (!skip) ApplyTool(point);
        return;
    }
    if (!cell || cell->column != kCoilColumn || Program().IsCommentLine(cell->line)) return;
    const int coil = *ElementPosition(Program(), *cell) + 1;
    const uint8_t letter = Program().bytes[LadderProgram::LineRecordsStart + static_cast<size_t>(coil)];
    if (letter == ' ' || letter == 0) return;
    const auto d = static_cast<size_t>(cell->line);
    if (m_pinned[d] != 0) {
        // Unpinning also drops the hover mark and suppresses the next one; otherwise the first
        // MouseMove over the same coil would show the panel again at once.
        m_pinned[d] = 0;
        m_suppressed[d] = 1;
        m_hover[d] = 0;
    } else {
        m_pinned[d] = 1;
    }
}

void LadderEditor::LeftDrag(LadderPoint point) {
    if (m_running) return;
    const std::optional<LadderCellPos> cell = CellAt(point, m_xOrg, LineCount());
    if (!cell) return;
    m_rightClicked = cell->line;
    if (m_selection.startSet) {
        m_selection.end = cell->line;
        m_selection.endSet = true;
        m_anchor.reset();
    } else if (m_anchor && !(*cell == *m_anchor)) {
        m_selection.start = m_anchor->line;
        m_selection.startSet = true;
    }
}

void LadderEditor::MouseMove(LadderPoint point) {
    // Clearing all marks first leaves at most one line hovered.
    m_hover.fill(0);
    const std::optional<LadderCellPos> cell = CellAt(point, m_xOrg, LineCount());
    if (!cell || cell->column != kCoilColumn || Program().IsCommentLine(cell->line)) return;
    const auto d = static_cast<size_t>(cell->line);
    if (m_suppressed[d] != 0) {
        // Uses up the mark LeftDown set on unpinning; the following move over this coil hovers
        // again.
        m_suppressed[d] = 0;
    } else {
        m_hover[d] = 1;
    }
}

bool LadderEditor::RightDown(LadderPoint point) {
    // With a tool active the right button only cancels it, and the menu needs a second click.
    if (!m_pointerMode || m_tool > ToolNone) {
        CancelTool();
        return false;
    }
    const std::optional<LadderCellPos> cell = CellAt(point, m_xOrg, LineCount());
    if (!cell) return false;
    m_rightClicked = cell->line;
    return true;
}

void LadderEditor::SelectStart() {
    m_selection.start = m_rightClicked;
    m_selection.startSet = true;
}

void LadderEditor::SelectEnd() {
    m_selection.end = m_rightClicked;
    m_selection.endSet = true;
}

// Call only when Any() is true. A missing side takes the value of the other, and the order does
// not matter: start 7 and end 3 give 3 to 7, and an end of 5 alone gives 5 to 5.
void LadderEditor::SelectionRange(int& lo, int& hi) const {
    const int start = m_selection.start >= 0 ? m_selection.start : m_selection.end;
    const int end = m_selection.end >= 0 ? m_selection.end : m_selection.start;
    lo = std::clamp(std::min(start, end), 0, LineCount() - 1);
    hi = std::clamp(std::max(start, end), 0, LineCount() - 1);
}

void LadderEditor::Copy() {
    if (!m_selection.Any()) return;
    int lo = 0;
    int hi = 0;
    SelectionRange(lo, hi);
    CopyLines(m_doc, lo, hi, *m_clipboard);
    ClearSelection();
}

void LadderEditor::DeleteSelection() {
    if (!m_selection.Any()) return;
    int lo = 0;
    int hi = 0;
    SelectionRange(lo, hi);
    DeleteLines(m_doc, lo, hi);
    m_clipboard->copied = false;
    ClearSelection();
    SetCursor(m_cursor);
    RecountFreeCells();
    // The undo ring is given the state after the edit, so this follows the deletion and the cursor
    // update.
    SaveUndoSnapshot();
    m_scrollTo = std::min(m_cursor.line + (hi - lo + 1), LineCount() - 1);
}

void LadderEditor::Cut() {
    if (!m_selection.Any()) return;
    int lo = 0;
    int hi = 0;
    SelectionRange(lo, hi);
    // The lines must be copied before DeleteSelection removes them and clears the selection. That
    // call also saves the undo snapshot, so a cut adds no second one.
    CopyLines(m_doc, lo, hi, *m_clipboard);
    DeleteSelection();
    // Set after DeleteSelection, which itself changes the clipboard's `copied` flag.
    m_clipboard->cut = true;
    m_clipboard->filled = true;
    m_clipboard->copied = false;
}

bool LadderEditor::Paste() {
    if (!CanPaste()) return false;
    const LadderCellPos at = m_cursor;
    if (!PasteLines(m_doc, *m_clipboard, at.line)) {
        m_ui.ShowLinesDoNotFit();
        return false;
    }
    // Saved before the cursor moves on, so the snapshot holds the cell where the paste was made.
    SaveUndoSnapshot();
    RecountFreeCells();
    const int below = at.line + m_clipboard->displayLines;
    m_scrollTo = std::min(below, LineCount() - 1);
    SetCursor({at.column, std::min(below, LineCount() - 1)});
    return true;
}

// The ring works on the document and m_cursor together, as in SaveUndoSnapshot. The usage table is
// not passed to it, so the free cells are recounted from the program afterwards; Redo follows the
// same steps.
bool LadderEditor::Undo() {
    if (!m_undo.Undo(m_doc, m_cursor)) return false;
    SetCursor(m_cursor);
    RecountFreeCells();
    m_scrollTo = m_cursor.line;
    return true;
}

bool LadderEditor::Redo() {
    if (!m_undo.Redo(m_doc, m_cursor)) return false;
    SetCursor(m_cursor);
    RecountFreeCells();
    m_scrollTo = m_cursor.line;
    return true;
}

}  // namespace q730
