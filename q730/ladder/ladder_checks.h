// Checks of a ladder program before it is saved, downloaded, simulated or
// monitored, and the blocks its coils use.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace q730 {

struct LadderProgram;

// The function blocks that the coils of the 80 lines use, by number from 1.
struct UsedBlocks {
    std::array<bool, 9> t{}, c{}, g{}, f{};
    std::array<bool, 5> as{}, md{};
};
UsedBlocks MarkUsedBlocks(const LadderProgram& program);

// The key of the first function-block coil used in a second line (" T03",
// "AS01"); output and relay coils may repeat.
std::optional<std::string> FindDuplicateCoil(const LadderProgram& program);
// True when no function-block coil is used twice; else shows message 61488
// with the coil's key and gives false.
bool CheckLadderProgram(const LadderProgram& program);

// A slot whose element the drive image cannot carry: a letter with a number
// out of its range (T09, F00, a digit that is no hex digit) or an unknown
// letter. `displayLine` is the line as the view numbers it, from 0.
struct BadElement {
    int displayLine = 0;
    std::string text;
};
std::optional<BadElement> FindBadElement(const LadderProgram& program);

// The display line that shows a program line.
int DisplayLineOf(const LadderProgram& program, int programLine);

}  // namespace q730
