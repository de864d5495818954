// Whole-line edits of the ladder program: the empty-line test, inserting and
// deleting program lines and comment lines, the copy, cut, delete and paste of
// a range of display lines through the program's private line clipboard, and
// the clear-program step after an upload. Display line d shows program line
// d minus the comment lines above it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "q730/ladder/ladder_program.h"

namespace q730 {

class LadderDocument;

// The lines last copied or cut, private to the program: nothing goes to the
// system clipboard or into the project file. The main frame holds it, so it
// outlives the ladder view.
struct LadderClipboard {
    std::array<uint8_t, LadderProgram::LineRegionSize> lineText{};
    std::array<uint8_t, LadderProgram::LineRegionSize> linkMap{};
    std::array<uint8_t, MaxDisplayLines> flags{};
    std::array<uint8_t, MaxDisplayLines * LadderProgram::CommentRowSize> comments{};
    int displayLines = 0;
    int programLines = 0;
    bool copied = false;  // the last fill was a copy
    bool cut = false;     // the last fill was a cut
    bool filled = false;  // something was copied or cut

    LadderClipboard() { Reset(); }
    // Spaces in every line-text byte but the connector bytes, which hold 0;
    // zeros in the link map, the display-line flags and the comments. The
    // copied, cut and filled flags stay.
    void Reset();
    bool CanPaste() const { return filled || cut; }
};

// A line record of spaces only, connector bytes included (inserted lines).
LadderLine BlankLine();

// False for a comment line; otherwise true when the letters and number bytes
// of the four slots are spaces and no link-map byte is above 1.
bool IsLineEmpty(const LadderProgram& program, int displayLine);
// The empty program lines at the end, counted upward from the last display
// line and not above `fromLine`.
int EmptyLinesAtEnd(const LadderDocument& doc, int fromLine);
// True when the last display line is an empty program line (a line may be added).
bool HasRoomForLine(const LadderDocument& doc);

// Display rows (flag and comments) from `from` move down by `count`; rows
// pushed past the last are lost. The freed rows get flag 0 and no comments.
void MoveDisplayRowsDown(LadderProgram& program, int from, int count);
// Display rows from `from` take the rows `count` below them; rows with no
// source get flag 0 and no comments.
void MoveDisplayRowsUp(LadderProgram& program, int from, int count);
// Program lines from `from` move down by `count` (line text and link map
// together); lines pushed past line 79 are lost. The freed lines become blank.
void MoveProgramLinesDown(LadderProgram& program, int from, int count);
// Program lines from `from` take the lines `count` below them; the last
// `count` lines, and line 79 in every case, become fresh lines.
void MoveProgramLinesUp(LadderProgram& program, int from, int count);

// Tool 11: an empty program line at display line d. False, with nothing
// changed, when the last display line is not an empty program line.
bool InsertProgramLine(LadderDocument& doc, int displayLine);
// Tool 17 (Enter): an empty program line below display line d; same condition.
bool NewLineBelow(LadderDocument& doc, int displayLine);
// Deletes display line d: a program line (the lines below move up, line 79
// becomes fresh) or a comment line (the line count and the comment-drop
// counter go down by one).
void DeleteDisplayLine(LadderDocument& doc, int displayLine);
// Tool 12: a comment line at display line d with four texts. False, with
// nothing changed, when the program holds its 120 comment lines already.
bool InsertCommentLine(LadderDocument& doc, int displayLine, const std::array<std::string, 4>& texts);

// The four comment texts of a display line, and storing them: each cut to 51
// bytes at a character boundary so that its NUL fits the 52-byte field.
std::array<std::string, 4> CommentTexts(const LadderProgram& program, int displayLine);
void SetCommentTexts(LadderProgram& program, int displayLine, const std::array<std::string, 4>& texts);
inline constexpr size_t kCommentTextBytes = LadderProgram::CommentSlotSize - 1;

// The selected range of display lines lo..hi.
void CopyLines(LadderDocument& doc, int lo, int hi, LadderClipboard& clip);
void DeleteLines(LadderDocument& doc, int lo, int hi);
void CutLines(LadderDocument& doc, int lo, int hi, LadderClipboard& clip);
// Pastes the clipboard at display line j. False, with nothing changed, when
// too few empty program lines remain at the end or the comment lines would
// pass 120.
bool PasteLines(LadderDocument& doc, const LadderClipboard& clip, int displayLine);

// After an upload into a project whose notes and comments the drive does not
// hold: back to 80 display lines without comments (modified when it changed).
void ClearProgram(LadderDocument& doc);

}  // namespace q730
