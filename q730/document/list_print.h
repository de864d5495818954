// The printout of the parameter list: the rows the list shows, as the list
// shows them, under a title, column titles and a rule, with a page line. All
// in 0.1 mm from the top left of the printable area.
#pragma once

#include <vector>

#include "q730/document/param_types.h"
#include "shared/base/param_compare.h"
#include "shared/base/print_sheet.h"

namespace q730 {

// Rows a page holds: 49, fewer when the printable height cannot take them
// above the page line. `printableHeight` in 0.1 mm.
int ListLinesPerPage(int printableHeight);

// The printout of the list of `shownGroup` (-1 every group) on a printable
// area given in 0.1 mm.
PrintSheet ListPrintout(const std::vector<ParamGroup>& groups, int shownGroup, PrintArea area);

// The differences of the project's table for a comparison of `kind`.
DifferenceList CompareDocument(const std::vector<ParamGroup>& groups, CompareKind kind);

}  // namespace q730
