/*
 * Converts between view points, diagram cells and byte positions in the line records, keeping no
 * state.
 */
#include "q730/ladder/ladder_geometry.h"

#include "q730/ladder/ladder_program.h"

namespace q730 {

std::optional<LadderCellPos> CellAt(LadderPoint point, int xOrg, int lineCount) {
    const int dx = point.x - xOrg + 20;
    const int dy = point.y - kLadderTop;
    // Tested before dividing, because integer division rounds towards zero and -5 / 62 would pass
    // as column 0.
    if (dx < 0 || dy < 0) return std::nullopt;
    const LadderCellPos cell{dx / kLadderLineHeight, dy / kLadderLineHeight};
    if (cell.column >= kLadderColumns || cell.line >= lineCount || cell.line >= MaxDisplayLines) {
        return std::nullopt;
    }
    return cell;
}

bool InCoilZone(int x, int xOrg) {
    return x > xOrg + 353 && x < xOrg + 415;
}

// Lies 10 pixels inside the cell's left and top edges, so CellAt with the same origin returns the
// same cell.
LadderPoint CellPoint(LadderCellPos cell, int xOrg) {
    return {xOrg + kLadderLineHeight * cell.column - 10, kLadderLineHeight * cell.line + 30};
}

std::optional<int> ElementPosition(const LadderProgram& program, LadderCellPos cell, bool anyColumn) {
    if (program.IsCommentLine(cell.line)) return std::nullopt;
    if (IsConnectorColumn(cell.column) && !anyColumn) return std::nullopt;
    return 16 * program.ProgramLineOf(cell.line) + 4 * (cell.column / 2);
}

std::optional<int> ConnectorPosition(const LadderProgram& program, LadderCellPos cell) {
    if (program.IsCommentLine(cell.line) || !IsConnectorColumn(cell.column)) return std::nullopt;
    return 16 * program.ProgramLineOf(cell.line) + 4 * ((cell.column + 1) / 2) - 1;
}

}  // namespace q730
