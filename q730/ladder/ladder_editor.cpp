// The tools of the ladder editor and the slot edits they make.
#include "q730/ladder/ladder_editor.h"

#include <algorithm>
#include <utility>

#include "q730/ladder/element_edit.h"
#include "q730/ladder/ladder_document.h"
#include "shared/base/hex_digits.h"

namespace q730 {

namespace {

// Stored in the link map one byte before a connector's position when a vertical link joins that
// connector to the program line above. The link's lower end owns the mark.
constexpr uint8_t kLinkMark = 0x03;

// The range test depends on the order of the tool ids. ToolF is accepted both here and in
// IsCoilTool, so the place of the click decides which of the two it edits.
bool IsContactTool(int tool) {
    return (tool >= ToolI && tool <= ToolD) || tool == ToolF;
}

bool IsCoilTool(int tool) {
    return (tool >= ToolQ && tool <= ToolG) || tool == ToolAs || tool == ToolMd || tool == ToolF;
}

char ToolLetter(int tool) {
    // Indexed by the tool id itself, so the letters must stay in the order of the ids.
    static constexpr char kLetters[] = " IQMTCGD";
    if (tool == ToolF) return 'F';
    return tool >= ToolI && tool <= ToolD ? kLetters[tool] : ' ';
}

// An MD coil arrives here as prefix 'M' with letter 'D', so letter 'M' means a relay. 'S' opens
// the AS page just with prefix 'A'.
int CoilPage(uint8_t prefix, uint8_t letter) {
    switch (letter) {
        case 'C':
            return ToolC;
        case 'D':
            return ToolMd;
        case 'F':
            return ToolF;
        case 'G':
            return ToolG;
        case 'M':
            return ToolM;
        case 'Q':
            return ToolQ;
        case 'T':
            return ToolT;
        case 'S':
            return prefix == 'A' ? ToolAs : ToolEmptyCoil;
        default:
            return ToolEmptyCoil;
    }
}

// Writes two hex digits: 18 becomes '1', '2'. The first digit is formed by plain addition, so the
// number must be below 160.
void WriteNumber(uint8_t* at, int number) {
    at[0] = static_cast<uint8_t>('0' + number / 16);
    at[1] = static_cast<uint8_t>(NibbleToHexChar(static_cast<uint8_t>(number % 16)));
}

bool IsEmptyLetter(uint8_t letter) {
    return letter == ' ' || letter == 0;
}

}  // namespace

// The document is held by reference and the clipboard by address, so both must outlive the editor.
LadderEditor::LadderEditor(LadderDocument& doc, LadderEditorUi& ui, LadderClipboard& clipboard)
    : m_doc(doc), m_ui(ui), m_clipboard(&clipboard) {}

LadderProgram& LadderEditor::Program() {
    return m_doc.Ladder();
}

const LadderProgram& LadderEditor::Program() const {
    return m_doc.Ladder();
}

// The lower bound of 1 keeps LineCount() - 1 from going negative, which would give SetCursor an
// invalid clamp range. The upper bound matches the per-line marks.
int LadderEditor::LineCount() const {
    return std::clamp(m_doc.LineCount(), 1, MaxDisplayLines);
}

uint8_t& LadderEditor::LineByte(int position) {
    return Program().bytes[LadderProgram::LineRecordsStart + static_cast<size_t>(position)];
}

// Takes the same positions as LineByte, so a slot and its map bytes share one index.
uint8_t& LadderEditor::MapByte(int position) {
    return Program().bytes[LadderProgram::LinkMapStart + static_cast<size_t>(position)];
}

// Callers rely on the clamping when they step past the last column or when lines have gone.
void LadderEditor::SetCursor(LadderCellPos cell) {
    m_cursor = {std::clamp(cell.column, 0, kCoilColumn), std::clamp(cell.line, 0, LineCount() - 1)};
}

// Hands the request over once; the next call gives nothing until a new one is set.
std::optional<int> LadderEditor::TakeScrollRequest() {
    return std::exchange(m_scrollTo, std::nullopt);
}

bool LadderEditor::PanelShown(int displayLine) const {
    if (displayLine < 0 || displayLine >= MaxDisplayLines) return false;
    const auto d = static_cast<size_t>(displayLine);
    return m_hover[d] != 0 || m_pinned[d] != 0;
}

// Leaving pointer mode also turns off DoubleClick until CancelTool restores it.
void LadderEditor::PickTool(int tool) {
    m_tool = tool;
    m_pointerMode = false;
}

void LadderEditor::CancelTool() {
    m_tool = ToolNone;
    m_pointerMode = true;
}

void LadderEditor::ApplyTool(LadderPoint point) {
    const std::optional<LadderCellPos> cell = CellAt(point, m_xOrg, LineCount());
    if (!cell || m_tool <= ToolNone) return;
    const bool comment = Program().IsCommentLine(cell->line);
    const bool coilZone = InCoilZone(point.x, m_xOrg);
    // Returns without EndTool because EditCoil sets the modified flag and recounts by itself once
    // the dialog is accepted; a cancelled dialog thus leaves the document unmarked.
    if (coilZone && IsCoilTool(m_tool) && !comment) {
        EditCoil(*cell);
        return;
    }
    // These tools act on a whole line, so they also work in the coil zone, where wire, link and
    // contact tools do nothing.
    const bool lineTool =
        m_tool == ToolDelete || m_tool == ToolInsertLine || m_tool == ToolComment || m_tool == ToolNewLine;
    if (!coilZone || lineTool) {
        if (IsContactTool(m_tool)) {
            if (IsContactColumn(cell->column) && !comment) EditContact(*cell);
        } else if (m_tool == ToolWire) {
            ApplyWire(*cell);
        } else if (m_tool == ToolLink) {
            ApplyLink(*cell);
        } else if (m_tool == ToolDelete) {
            ApplyDelete(*cell);
        } else if (m_tool == ToolInsertLine || m_tool == ToolNewLine) {
            ApplyInsertLine(cell->line, m_tool == ToolNewLine);
        } else if (m_tool == ToolComment) {
            ApplyComment(cell->line);
        }
    }
    EndTool();
}

void LadderEditor::EndTool() {
    m_doc.SetModifiedFlag(true);
    RecountFreeCells();
}

// Edits a copy of the slot's three element bytes and its connector, so cancelling leaves the
// program as it was. Without a contact tool, as after a double click, the dialog starts from the
// slot's present content.
bool LadderEditor::EditContact(LadderCellPos cell) {
    const std::optional<int> position = ElementPosition(Program(), cell);
    if (!position || cell.column == kCoilColumn) return false;
    std::array<uint8_t, 4> slot;
    std::copy_n(&LineByte(*position), 4, slot.begin());
    if (IsContactTool(m_tool)) {
        const bool edge = m_tool == ToolD;
        // The T tool offers "T01"; the D tool offers "D--", since that contact has no number.
        slot = {static_cast<uint8_t>(ToolLetter(m_tool)), static_cast<uint8_t>(edge ? '-' : '0'),
                static_cast<uint8_t>(edge ? '-' : '1'), LadderLine::Wire};
    }
    if (!m_ui.EditContact(slot, m_shift)) return false;
    m_doc.SetModifiedFlag(true);
    // The connector byte is left out here because it may belong to a vertical link.
    std::copy_n(slot.begin(), 3, &LineByte(*position));
    // A connector that carries a vertical link keeps it.
    if (MapByte(*position + 2) != kLinkMark) {
        LineByte(*position + 3) = slot[3];
        MapByte(*position) = 0;
        MapByte(*position + 1) = 0;
    }
    RecountFreeCells();
    // Contact and connector columns alternate, so two columns on is the next element.
    SetCursor({cell.column + 2, cell.line});
    SaveUndoSnapshot();
    return true;
}

// Gives the dialog copies of the coil and of the whole block region, and writes both back after it
// is accepted. A cancelled dialog changes neither.
bool LadderEditor::EditCoil(LadderCellPos cell) {
    const std::optional<int> slotAt = ElementPosition(Program(), {kCoilColumn, cell.line});
    if (!slotAt) return false;
    const int position = *slotAt;
    CoilEdit edit;
    // Slot positions count 16 bytes a program line.
    edit.line = position / static_cast<int>(LadderLine::Size);
    const LadderLine record = Program().Line(edit.line);
    edit.slotKind = CoilKindOfLine(record);
    edit.slotNumber = std::max(record.CoilNumber(), 0);
    if (IsCoilTool(m_tool)) {
        edit.page = m_tool;
    } else {
        edit.page = CoilPage(LineByte(position), LineByte(position + 1));
        // Reads the two hex digits back, the reverse of WriteNumber: '1', '2' gives 18. A
        // character with a negative nibble value counts as 0.
        edit.number = std::max(HexCharToNibble(static_cast<char>(LineByte(position + 2))), 0) * 16 +
                      std::max(HexCharToNibble(static_cast<char>(LineByte(position + 3))), 0);
        edit.modifier = LineByte(position);
    }
    auto blocks = Program().Range(LadderProgram::BlockRegionStart, LadderProgram::BlockRegionSize);
    std::copy(blocks.begin(), blocks.end(), edit.blocks.begin());
    m_editing = true;
    const bool ok = m_ui.EditCoil(edit);
    // Reset before the result is tested, so that a cancelled dialog does not leave the editor in
    // its editing state.
    m_editing = false;
    if (!ok) return false;
    std::ranges::copy(edit.blocks, blocks.begin());
    m_doc.SetModifiedFlag(true);
    uint8_t* slot = &LineByte(position);
    // AS and MD need the first byte for their name, so the modifier is stored just for the other
    // coils.
    if (edit.page == ToolAs || edit.page == ToolMd) {
        slot[0] = edit.page == ToolAs ? 'A' : 'M';
        slot[1] = edit.page == ToolAs ? 'S' : 'D';
        WriteNumber(slot + 2, edit.number);
    } else if (IsCoilTool(edit.page)) {
        slot[0] = edit.modifier;
        slot[1] = static_cast<uint8_t>(ToolLetter(edit.page));
        WriteNumber(slot + 2, edit.number);
    } else {
        // The empty-coil page blanks all four bytes, modifier included.
        std::fill_n(slot, 4, uint8_t{' '});
    }
    // Moves to the start of the next line for further entry; on the last line the cursor stays
    // put. The scroll request uses the cursor after this move.
    if (cell.line + 1 < LineCount()) SetCursor({0, cell.line + 1});
    m_scrollTo = m_cursor.line;
    SaveUndoSnapshot();
    RecountFreeCells();
    return true;
}

void LadderEditor::ApplyWire(LadderCellPos cell) {
    const std::optional<int> position = ElementPosition(Program(), cell);
    if (!position || cell.column == kCoilColumn) return;
    std::fill_n(&LineByte(*position), 3, uint8_t{'-'});
    // A connector that joins a vertical link, up or down, keeps its junction.
    const int mark = *position + 2;
    // The mark for a link going down belongs to the line below, 16 positions on. For slot 4 the
    // two marks are at 6 and 22.
    if (MapByte(mark) != kLinkMark && MapByte(mark + 16) != kLinkMark)
        LineByte(*position + 3) = LadderLine::Wire;
    SetCursor({cell.column + 2, cell.line});
    SaveUndoSnapshot();
    m_doc.SetModifiedFlag(true);
}

// Toggles the vertical link between this connector and the one above it. On two plain connectors
// the lower becomes LinkUp, the upper LinkDown and the mark is set; a second use turns both back
// and clears the mark.
void LadderEditor::ApplyLink(LadderCellPos cell) {
    const std::optional<int> connector = ConnectorPosition(Program(), cell);
    // Positions below 16 lie in the first program line, which has nothing above to link to.
    if (!connector || *connector < 16) return;
    const int c = *connector;
    // Set in advance for the cases that add a link; LinkBoth and LinkUp mean the link already
    // exists, so they clear it again.
    MapByte(c - 1) = kLinkMark;
    uint8_t& lower = LineByte(c);
    switch (lower) {
        case LadderLine::LinkDown:
            lower = LadderLine::LinkBoth;
            break;
        case LadderLine::LinkBoth:
            lower = LadderLine::LinkDown;
            MapByte(c - 1) = 0;
            break;
        case LadderLine::LinkUp:
            lower = LineByte(c - 1) != ' ' ? LadderLine::Wire : LadderLine::NoWire;
            MapByte(c - 1) = 0;
            break;
        default:
            lower = LadderLine::LinkUp;
            break;
    }
    // The same connector one program line up. Its switch mirrors the lower one: LinkUp here leads
    // further up and must survive, so it becomes LinkBoth.
    uint8_t& upper = LineByte(c - 16);
    switch (upper) {
        case LadderLine::LinkUp:
            upper = LadderLine::LinkBoth;
            break;
        case LadderLine::LinkBoth:
            upper = LadderLine::LinkUp;
            break;
        case LadderLine::LinkDown:
            // With the link gone, the connector stays a wire if the slot before it holds an
            // element. For c = 23 the upper connector is 7 and that slot's letter is at 4.
            upper = IsEmptyLetter(LineByte(c - 16 - 3)) ? LadderLine::NoWire : LadderLine::Wire;
            break;
        default:
            upper = LadderLine::LinkDown;
            break;
    }
    MapByte(c - 2) = 0;
    MapByte(c - 3) = 0;
    SaveUndoSnapshot();
}

// Takes the most specific target first: the selection, then a comment line, a link or an element.
// An empty slot or an unlinked connector leads to the question of deleting the whole line.
void LadderEditor::ApplyDelete(LadderCellPos cell) {
    if (m_selection.Any()) {
        DeleteSelection();
        return;
    }
    const LadderProgram& program = Program();
    if (program.IsCommentLine(cell.line)) {
        AskAndDeleteLine(cell.line);
    } else if (IsConnectorColumn(cell.column)) {
        const int c = *ConnectorPosition(program, cell);
        if (c >= 16 && MapByte(c - 1) == kLinkMark) {
            RemoveLinkAt(c);
        } else {
            AskAndDeleteLine(cell.line);
        }
    } else {
        // A coil slot begins with its modifier, so its letter is one byte further on: 13 rather
        // than 12 in the first line. ClearSlot needs the slot start, so the 1 is taken off again.
        const int position = *ElementPosition(program, cell) + (cell.column == kCoilColumn ? 1 : 0);
        if (IsEmptyLetter(LineByte(position))) {
            AskAndDeleteLine(cell.line);
        } else {
            ClearSlot(position - (cell.column == kCoilColumn ? 1 : 0));
        }
    }
    SaveUndoSnapshot();
}

// Empties an element but leaves the mark at position + 2, so a vertical link on its connector
// survives.
void LadderEditor::ClearSlot(int position) {
    // Position 0 has no map byte before it.
    if (position > 0) MapByte(position - 1) = 0;
    MapByte(position) = 0;
    std::fill_n(&LineByte(position), 3, uint8_t{' '});
    // Byte 12 of a line starts the coil, whose fourth byte is a digit. In a contact slot that byte
    // is the connector, which loses a plain wire but keeps a junction.
    if (position % 16 == 12) {
        LineByte(position + 3) = ' ';
    } else if (LineByte(position + 3) == LadderLine::Wire) {
        LineByte(position + 3) = LadderLine::NoWire;
    }
    m_doc.SetModifiedFlag(true);
}

// Removes the link between connector c and the line above, so c must be at least 16. Junctions
// that also link the other way keep that half.
void LadderEditor::RemoveLinkAt(int c) {
    MapByte(c - 1) = 0;
    MapByte(c - 2) = 0;
    MapByte(c - 3) = 0;
    // The lower line keeps a link that goes on down from it.
    uint8_t& lower = LineByte(c);
    if (lower == LadderLine::LinkUp) {
        lower = LineByte(c - 1) != ' ' ? LadderLine::Wire : LadderLine::NoWire;
    } else if (lower == LadderLine::LinkBoth) {
        lower = LadderLine::LinkDown;
    }
    uint8_t& upper = LineByte(c - 16);
    if (upper == LadderLine::LinkDown) {
        upper = IsEmptyLetter(LineByte(c - 16 - 3)) ? LadderLine::NoWire : LadderLine::Wire;
    } else if (upper == LadderLine::LinkBoth) {
        upper = LadderLine::LinkUp;
    }
    m_doc.SetModifiedFlag(true);
}

// The marks are indexed by display line, so they move up with the lines. Setting the cursor to
// itself clamps it to the line count after the deletion.
void LadderEditor::AskAndDeleteLine(int displayLine) {
    if (!m_ui.AskDeleteLine(displayLine)) return;
    DeleteDisplayLine(m_doc, displayLine);
    ShiftMarksUp(displayLine, 1);
    SetCursor(m_cursor);
}

void LadderEditor::ApplyInsertLine(int displayLine, bool below) {
    const bool done = below ? NewLineBelow(m_doc, displayLine) : InsertProgramLine(m_doc, displayLine);
    if (!done) return;
    // Marks move after a successful insertion, starting at the new line's own index, which is one
    // further on when it goes below.
    ShiftMarksDown(below ? displayLine + 1 : displayLine, 1);
    SaveUndoSnapshot();
}

// Tests for room before opening the dialog, so no text is typed in vain. The cursor then goes to
// the line that the comment pushed down.
void LadderEditor::ApplyComment(int displayLine) {
    if (Program().CommentLineCount() >= MaxCommentLines) {
        m_ui.ShowLinesDoNotFit();
        return;
    }
    std::array<std::string, 4> texts;
    if (!m_ui.EditComment(texts) || !InsertCommentLine(m_doc, displayLine, texts)) return;
    ShiftMarksDown(displayLine, 1);
    SetCursor({0, displayLine + 1});
    SaveUndoSnapshot();
}

void LadderEditor::EditCommentLine(int displayLine) {
    LadderProgram& program = Program();
    const std::array<std::string, 4> before = CommentTexts(program, displayLine);
    std::array<std::string, 4> texts = before;
    if (!m_ui.EditComment(texts)) return;
    SetCommentTexts(program, displayLine, texts);
    if (displayLine + 1 < LineCount()) SetCursor({m_cursor.column, displayLine + 1});
    // Compares the text as stored rather than as typed, so an edit that leaves the stored comment
    // the same adds no undo step.
    if (CommentTexts(program, displayLine) != before) {
        m_doc.SetModifiedFlag(true);
        SaveUndoSnapshot();
    }
}

// Works in pointer mode with no tool picked, so the edit methods open the slot's own content
// instead of a tool's preset.
void LadderEditor::DoubleClick(LadderPoint point) {
    if (!m_pointerMode || m_tool > ToolNone) return;
    const std::optional<LadderCellPos> cell = CellAt(point, m_xOrg, LineCount());
    if (!cell) return;
    if (Program().IsCommentLine(cell->line)) {
        EditCommentLine(cell->line);
        return;
    }
    if (cell->column == kCoilColumn) {
        const int position = *ElementPosition(Program(), *cell);
        // While running, an existing coil can still be opened, but an empty coil slot and the
        // contacts cannot.
        if (!(m_running && IsEmptyLetter(LineByte(position + 1)))) EditCoil(*cell);
    } else if (IsContactColumn(cell->column) && !m_running) {
        EditContact(*cell);
    }
    RecountFreeCells();
}

// Copies from the end backwards so that each mark is read before it is overwritten. With from = 2
// and count = 1, entry 3 takes the mark of 2 and entry 2 becomes 0; the last mark drops out.
void LadderEditor::ShiftMarksDown(int from, int count) {
    for (auto* marks : {&m_hover, &m_pinned, &m_suppressed}) {
        for (int d = MaxDisplayLines - 1; d >= from + count; --d)
            (*marks)[static_cast<size_t>(d)] = (*marks)[static_cast<size_t>(d - count)];
        for (int d = from; d < std::min(from + count, MaxDisplayLines); ++d)
            (*marks)[static_cast<size_t>(d)] = 0;
    }
}

void LadderEditor::ShiftMarksUp(int from, int count) {
    for (auto* marks : {&m_hover, &m_pinned, &m_suppressed}) {
        for (int d = from; d < MaxDisplayLines; ++d)
            (*marks)[static_cast<size_t>(d)] =
                d + count < MaxDisplayLines ? (*marks)[static_cast<size_t>(d + count)] : 0;
    }
}

}  // namespace q730
