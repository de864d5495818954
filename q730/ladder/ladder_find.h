// Finding ladder elements without a window: the typed element text made into
// the bytes the line records hold, the test of one cell against a target,
// the targets of a symbol (the elements whose note is that text), and the
// searches from the cell cursor: the next match down or up, or every match.
// The find and replace dialogs run these and only move the cursor.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "q730/ladder/ladder_geometry.h"

namespace q730 {

class CElemNote;
class LadderDocument;
struct LadderProgram;

// I1 becomes I01, D becomes D--, - becomes ---, -- becomes ---; shorter texts
// are padded with spaces to three characters (an empty text finds an empty
// cell). For find all a single space becomes five spaces.
std::string NormaliseFindText(std::string text, bool findAll = false);

// True when the slot (0, 1, 2 contacts, 3 the coil) of a program line holds
// the target: three bytes of a contact or of the coil's letter and number,
// or the coil's four bytes for a four-character target. Byte for byte: case
// and the hexadecimal digits count as the records hold them. `everyPair`
// also tries the target's characters from positions 2, 4 ... (find next).
bool CellMatches(const LadderProgram& program, int programLine, int slot, const std::string& target,
                 bool everyPair);

// The names of the elements whose note is exactly `symbol` (I03, AS01), by
// kind and then number.
std::vector<std::string> SymbolTargets(const CElemNote& notes, const std::string& symbol);

// The cursor column of a slot: 0, 2, 4 for the contacts, 6 for the coil.
constexpr int SlotColumn(int slot) {
    return slot == 3 ? kCoilColumn : slot * 2;
}

// The next cell after the cursor (down) or before it (up) that holds one of
// the targets, over the program lines of display lines 0 to 199; none when
// nothing matches.
std::optional<LadderCellPos> FindNextCell(const LadderDocument& doc, LadderCellPos cursor,
                                          const std::vector<std::string>& targets, bool down);

struct FindResult {
    // The target as the result list shows it (D-- shows as "D  ").
    std::string text;
    int displayLine = 0;
    int column = 0;
};
// Every match from the first program line down, one row per target that
// matches a cell.
std::vector<FindResult> FindAllCells(const LadderDocument& doc, const std::vector<std::string>& targets);

}  // namespace q730
