/*
 * Edits whole lines of a ladder program held in two parallel layers: display rows, with a flag and
 * comments, and program lines, with text and a link map. A comment line takes a display row but no
 * program line, so the two layers often shift by different amounts. The four move functions do the
 * shifting, and the insert, delete and paste functions choose the starting points and counts for
 * each layer. Inserting or pasting program lines pushes lines off the end, so those edits first
 * check that the tail is empty. The line count changes only by the comment lines gained or lost.
 */
#include "q730/ladder/ladder_lines.h"

#include <algorithm>

#include "q730/ladder/ladder_document.h"
#include "shared/base/utf8_text.h"

namespace q730 {

namespace {

void CopyDisplayRow(LadderProgram& program, int to, int from) {
    program.LineFlag(to) = program.LineFlag(from);
    auto source = program.CommentRow(from);
    std::copy(source.begin(), source.end(), program.CommentRow(to).begin());
}

void ClearDisplayRow(LadderProgram& program, int row) {
    program.LineFlag(row) = 0;
    auto comments = program.CommentRow(row);
    std::fill(comments.begin(), comments.end(), uint8_t{0});
}

// Text and link map travel as a pair; a map left behind would attach its links to another line's
// elements.
void CopyProgramLine(LadderProgram& program, int to, int from) {
    auto text = program.LineBytes(from);
    std::copy(text.begin(), text.end(), program.LineBytes(to).begin());
    auto map = program.LinkMapBytes(from);
    std::copy(map.begin(), map.end(), program.LinkMapBytes(to).begin());
}

// The link map is zeroed with the new record, so that no vertical link of the previous line
// survives on it.
void SetProgramLine(LadderProgram& program, int line, const LadderLine& record) {
    program.SetLine(line, record);
    auto map = program.LinkMapBytes(line);
    std::fill(map.begin(), map.end(), uint8_t{0});
}

void ClearLinkMapOfFirstLine(LadderProgram& program) {
    auto map = program.LinkMapBytes(0);
    std::fill(map.begin(), map.end(), uint8_t{0});
}

// Both ends count: rows 3 to 6 with a comment line at row 5 give 3.
int ProgramLinesIn(const LadderProgram& program, int lo, int hi) {
    int count = 0;
    for (int d = lo; d <= hi; ++d) count += program.IsCommentLine(d) ? 0 : 1;
    return count;
}

}  // namespace

// Stamps a fresh record at each record step, so entries past the next copy's lines hold no
// leftovers. The text region must be a whole number of records long, or the last copy would run
// past it.
void LadderClipboard::Reset() {
    const LadderLine fresh = LadderLine::Fresh();
    for (size_t at = 0; at < lineText.size(); at += LadderLine::Size)
        std::copy(fresh.bytes.begin(), fresh.bytes.end(), lineText.begin() + static_cast<std::ptrdiff_t>(at));
    linkMap.fill(0);
    flags.fill(0);
    comments.fill(0);
    displayLines = 0;
    programLines = 0;
}

LadderLine BlankLine() {
    LadderLine line;
    line.bytes.fill(' ');
    return line;
}

bool IsLineEmpty(const LadderProgram& program, int displayLine) {
    if (program.IsCommentLine(displayLine)) return false;
    const int line = program.ProgramLineOf(displayLine);
    // A display line beyond the last program line counts as not empty, which also keeps the reads
    // below in range.
    if (line >= BaseLineCount) return false;
    auto text = program.LineBytes(line);
    // The first three slots start at 0, 4 and 8, but the last pair is 13 and 14, because the
    // coil's letter stands one byte into its slot. Byte 12 and the remaining bytes are not tested.
    for (size_t at : {0, 1, 4, 5, 8, 9, 13, 14}) {
        if (text[at] != ' ') return false;
    }
    auto map = program.LinkMapBytes(line);
    return std::all_of(map.begin(), map.end(), [](uint8_t b) { return b <= 1; });
}

// A comment line ends the count just as a filled line does. With 82 lines, rows 79 to 81 empty and
// row 78 filled, the result is 3; a negative start is taken as 0.
int EmptyLinesAtEnd(const LadderDocument& doc, int fromLine) {
    int count = 0;
    for (int d = std::min(doc.LineCount(), MaxDisplayLines) - 1; d >= std::max(fromLine, 0); --d) {
        if (!IsLineEmpty(doc.Ladder(), d)) break;
        ++count;
    }
    return count;
}

// Adding a program line pushes the last one out, so that one must be empty. A document with no
// lines has no room.
bool HasRoomForLine(const LadderDocument& doc) {
    const int last = std::min(doc.LineCount(), MaxDisplayLines) - 1;
    return last >= 0 && IsLineEmpty(doc.Ladder(), last);
}

void MoveDisplayRowsDown(LadderProgram& program, int from, int count) {
    if (count <= 0 || from < 0) return;
    // Runs from the bottom up so that each source row is read before it is overwritten. With
    // `from` 5 and `count` 2, row 7 takes row 5, and then rows 5 and 6 are cleared.
    for (int row = MaxDisplayLines - 1; row >= from + count; --row) CopyDisplayRow(program, row, row - count);
    for (int row = from; row < std::min(from + count, MaxDisplayLines); ++row) ClearDisplayRow(program, row);
}

void MoveDisplayRowsUp(LadderProgram& program, int from, int count) {
    if (count <= 0 || from < 0) return;
    // Runs from the top down, the reverse of the downward move, because here the source lies below
    // its target.
    for (int row = from; row < MaxDisplayLines; ++row) {
        if (row + count < MaxDisplayLines) {
            CopyDisplayRow(program, row, row + count);
        } else {
            ClearDisplayRow(program, row);
        }
    }
}

void MoveProgramLinesDown(LadderProgram& program, int from, int count) {
    if (count <= 0 || from < 0) return;
    for (int line = BaseLineCount - 1; line >= from + count; --line)
        CopyProgramLine(program, line, line - count);
    // Freed lines get spaces throughout, whereas the upward move fills the end with fresh records.
    // The bound matters when `count` reaches past the last program line.
    for (int line = from; line < std::min(from + count, BaseLineCount); ++line)
        SetProgramLine(program, line, BlankLine());
}

void MoveProgramLinesUp(LadderProgram& program, int from, int count) {
    // Nothing moves without a program line to remove; line 79 keeps its contents.
    if (count <= 0 || from < 0) return;
    for (int line = from; line < BaseLineCount; ++line) {
        if (line + count < BaseLineCount) {
            CopyProgramLine(program, line, line + count);
        } else {
            SetProgramLine(program, line, LadderLine::Fresh());
        }
    }
}

bool InsertProgramLine(LadderDocument& doc, int displayLine) {
    if (!HasRoomForLine(doc)) return false;
    LadderProgram& program = doc.Ladder();
    // Both layers shift by one and the empty last line drops out, so the line count stays as it
    // is. On a comment line the program line is the next one below it.
    MoveProgramLinesDown(program, program.ProgramLineOf(displayLine), 1);
    MoveDisplayRowsDown(program, displayLine, 1);
    return true;
}

bool NewLineBelow(LadderDocument& doc, int displayLine) {
    if (!HasRoomForLine(doc)) return false;
    LadderProgram& program = doc.Ladder();
    // A comment line has no program line of its own, so its number already is that of the program
    // line below and nothing is added. For a program line the new one goes one further down.
    const int line = program.ProgramLineOf(displayLine) + (program.IsCommentLine(displayLine) ? 0 : 1);
    if (line < BaseLineCount) MoveProgramLinesDown(program, line, 1);
    if (displayLine < MaxDisplayLines - 1) MoveDisplayRowsDown(program, displayLine + 1, 1);
    return true;
}

// The two kinds differ in what shrinks. A comment line shortens the document, while a deleted
// program line is made up for by a fresh one at the end, so the line count stays.
void DeleteDisplayLine(LadderDocument& doc, int displayLine) {
    LadderProgram& program = doc.Ladder();
    if (program.IsCommentLine(displayLine)) {
        MoveDisplayRowsUp(program, displayLine, 1);
        doc.SetLineCount(doc.LineCount() - 1);
        doc.SetLadderCounter(doc.LadderCounter() - 1);
    } else {
        const int line = program.ProgramLineOf(displayLine);
        MoveDisplayRowsUp(program, displayLine, 1);
        MoveProgramLinesUp(program, line, 1);
        ClearLinkMapOfFirstLine(program);
    }
    doc.SetModifiedFlag(true);
}

bool InsertCommentLine(LadderDocument& doc, int displayLine, const std::array<std::string, 4>& texts) {
    LadderProgram& program = doc.Ladder();
    // Besides the limit on comment lines, the last possible display row is refused.
    if (program.CommentLineCount() >= MaxCommentLines || displayLine >= MaxDisplayLines - 1) return false;
    doc.SetLineCount(doc.LineCount() + 1);
    // Only the display rows move; the program lines keep their numbers and merely show one row
    // lower. The flag is set after the move, because the move clears the freed row.
    MoveDisplayRowsDown(program, displayLine, 1);
    program.LineFlag(displayLine) = 1;
    SetCommentTexts(program, displayLine, texts);
    return true;
}

std::array<std::string, 4> CommentTexts(const LadderProgram& program, int displayLine) {
    std::array<std::string, 4> texts;
    for (int slot = 0; slot < LadderProgram::CommentSlotsPerLine; ++slot)
        texts[static_cast<size_t>(slot)] = program.CommentText(displayLine, slot);
    return texts;
}

void SetCommentTexts(LadderProgram& program, int displayLine, const std::array<std::string, 4>& texts) {
    auto row = program.CommentRow(displayLine);
    // Zeroing the row first removes the tail of a longer old text and leaves the NUL behind each
    // new one, since the copy below writes no terminator.
    std::fill(row.begin(), row.end(), uint8_t{0});
    for (int slot = 0; slot < LadderProgram::CommentSlotsPerLine; ++slot) {
        const std::string_view text = FitUtf8(texts[static_cast<size_t>(slot)], kCommentTextBytes);
        std::copy(text.begin(), text.end(), program.CommentSlot(displayLine, slot).begin());
    }
}

// Flags and comments are stored by display row, but program lines are packed without gaps. For
// rows 10 to 12 with a comment line at 11, the flags are 0, 1, 0 and the text of row 12 is the
// second record. The range must have `lo` not above `hi`.
void CopyLines(LadderDocument& doc, int lo, int hi, LadderClipboard& clip) {
    const LadderProgram& program = doc.Ladder();
    clip.Reset();
    int held = 0;
    for (int d = lo; d <= hi; ++d) {
        const size_t row = static_cast<size_t>(d - lo);
        clip.flags[row] = program.IsCommentLine(d) ? 1 : 0;
        if (program.IsCommentLine(d)) {
            doc.SetLadderCounter(doc.LadderCounter() - 1);
        } else {
            const int line = program.ProgramLineOf(d);
            const auto at =
                static_cast<std::ptrdiff_t>(held++) * static_cast<std::ptrdiff_t>(LadderLine::Size);
            std::ranges::copy(program.LineBytes(line), clip.lineText.begin() + at);
            std::ranges::copy(program.LinkMapBytes(line), clip.linkMap.begin() + at);
        }
        std::ranges::copy(
            program.CommentRow(d),
            clip.comments.begin() + static_cast<std::ptrdiff_t>(row * LadderProgram::CommentRowSize));
    }
    clip.displayLines = hi - lo + 1;
    clip.programLines = held;
    clip.copied = true;
    clip.filled = true;
    clip.cut = false;
}

void DeleteLines(LadderDocument& doc, int lo, int hi) {
    LadderProgram& program = doc.Ladder();
    // Must be counted before the rows move, because the flags that tell the two kinds apart are
    // overwritten. For a range of comment lines only it is 0, and the program lines stay where
    // they are.
    const int removed = ProgramLinesIn(program, lo, hi);
    const int rows = hi - lo + 1;
    MoveProgramLinesUp(program, program.ProgramLineOf(lo), removed);
    MoveDisplayRowsUp(program, lo, rows);
    // Takes off just the comment lines: four rows with three program lines lower the count by 1.
    doc.SetLineCount(doc.LineCount() + removed - rows);
    ClearLinkMapOfFirstLine(program);
    doc.SetModifiedFlag(true);
}

// The copy has to come first, as the delete overwrites the range. It marks the clipboard as
// copied, so the marks are changed to cut afterwards.
void CutLines(LadderDocument& doc, int lo, int hi, LadderClipboard& clip) {
    CopyLines(doc, lo, hi, clip);
    DeleteLines(doc, lo, hi);
    clip.cut = true;
    clip.filled = true;
    clip.copied = false;
}

bool PasteLines(LadderDocument& doc, const LadderClipboard& clip, int displayLine) {
    LadderProgram& program = doc.Ladder();
    // Three held rows with two program lines make one comment line: the paste then needs two empty
    // lines at the end and raises the line count by 1.
    const int heldComments = clip.displayLines - clip.programLines;
    if (EmptyLinesAtEnd(doc, displayLine) < clip.programLines ||
        program.CommentLineCount() + heldComments > MaxCommentLines) {
        return false;
    }
    const int line = program.ProgramLineOf(displayLine);
    MoveProgramLinesDown(program, line, clip.programLines);
    for (int i = 0; i < clip.programLines && line + i < BaseLineCount; ++i) {
        const auto at = static_cast<std::ptrdiff_t>(i) * static_cast<std::ptrdiff_t>(LadderLine::Size);
        std::copy_n(clip.lineText.begin() + at, LadderLine::Size, program.LineBytes(line + i).begin());
        std::copy_n(clip.linkMap.begin() + at, LadderLine::Size, program.LinkMapBytes(line + i).begin());
    }
    ClearLinkMapOfFirstLine(program);
    MoveDisplayRowsDown(program, displayLine, clip.displayLines);
    for (int i = 0; i < clip.displayLines && displayLine + i < MaxDisplayLines; ++i) {
        const auto row = static_cast<size_t>(i);
        program.LineFlag(displayLine + i) = clip.flags[row];
        std::copy_n(clip.comments.begin() + static_cast<std::ptrdiff_t>(row * LadderProgram::CommentRowSize),
                    LadderProgram::CommentRowSize, program.CommentRow(displayLine + i).begin());
    }
    doc.SetLineCount(doc.LineCount() + heldComments);
    doc.SetModifiedFlag(true);
    return true;
}

// Acts only when the line count shows comment lines. Zeroing the flags makes display line and
// program line numbers equal again; the program lines themselves are not touched.
void ClearProgram(LadderDocument& doc) {
    if (doc.LineCount() <= BaseLineCount) return;
    doc.SetLineCount(BaseLineCount);
    LadderProgram& program = doc.Ladder();
    auto flags = program.Range(LadderProgram::LineFlagsStart, MaxDisplayLines);
    std::fill(flags.begin(), flags.end(), uint8_t{0});
    auto comments = program.Range(0, LadderProgram::CommentBytes);
    std::fill(comments.begin(), comments.end(), uint8_t{0});
    doc.SetModifiedFlag(true);
}

}  // namespace q730
