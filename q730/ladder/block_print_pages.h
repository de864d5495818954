// The two closing pages of a ladder printout: every function block of the
// program with its mode, its parameters and whether the program uses it. The
// pages are laid out as data on a PrintSheet (units of 0.1 mm, font 0 the
// fixed-pitch text font, font 1 the heading font), so the printout and the
// preview draw them like the ladder pages and tests read them without a printer.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "shared/base/print_sheet.h"

namespace q730 {

struct LadderProgram;
struct ElementUsage;

// Where the block pages lie on a page, in 0.1 mm from the page origin: the
// horizontal base of the drawing and the top of its content (below the title
// block when one is printed).
struct BlockPagesPlacement {
    int left = 0;
    int contentTop = 0;
    // Pen width of the frame lines, in 0.1 mm.
    int penWidth = 5;
};

// Called for each appended page with its 1-based number in the printout, so the
// caller can add what every page carries (the title block with "page / total").
using BlockPageDecorator = std::function<void(PrintPage& page, int pageNumber)>;

inline constexpr int kBlockPageTextFont = 0;     // FA
inline constexpr int kBlockPageHeadingFont = 1;  // FB

// Appends the timer/counter/comparator page and the drive-control/AS/MD page
// to the sheet. `firstPageNumber` is the number the first of them gets (the
// count of ladder pages + 1); `printTime` is the local time printed on the
// first page.
void AppendBlockParameterPages(PrintSheet& sheet, const LadderProgram& program, const ElementUsage& usage,
                               const BlockPagesPlacement& placement, const std::tm& printTime,
                               int firstPageNumber = 1, const BlockPageDecorator& decorate = {});

// The texts the pages print for one block, exposed for the tests: the mode
// column and the parameter column(s).
std::string TimerModeText(int mode);
std::string TimerParameterText(const LadderProgram& program, int n);
std::string CounterModeText(int mode);
std::string CounterParameterText(const LadderProgram& program, int n);
std::string ComparatorModeText(int mode);
std::string ComparatorParameterText(const LadderProgram& program, int n);
// The three lines of a drive-control block's parameters.
std::array<std::string, 3> InverterParameterLines(const LadderProgram& program, int n);
// The two lines of an AS (md = false) or MD block's parameters.
std::array<std::string, 2> AsMdParameterLines(const LadderProgram& program, int n, bool md);

// An operand text with a "." after its `pointAfter`-th character when it is a
// constant (starts with a digit); a reference stays as it is. 0: no point.
std::string PointedOperandText(uint8_t x, uint8_t y, uint8_t z, int width, int family, int pointAfter);

}  // namespace q730
