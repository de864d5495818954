// The ladder printout as page plans: the print settings the ladder view keeps,
// the preparation of a job (line range, pages, the vertical links to draw) and
// every page as lines, ellipses and texts in tenths of a millimetre measured
// from the page's base point. The wx printout adds the base point, which it
// works out from the page bottom, and draws the plan on paper or in the
// preview; everything decided here is tested without a printer.
#pragma once

#include <array>
#include <ctime>
#include <string>

#include "q730/ladder/ladder_program.h"
#include "shared/base/print_sheet.h"

namespace q730 {

class LadderDocument;
struct PrintTitleBlock;

// What the ladder view prints; the view keeps one for its lifetime.
struct LadderPrintSettings {
    bool printTitle = true;
    bool printNotes = true;
    bool printComments = true;
    bool printBlockPages = true;
    // Carried to and from the print dialog; the printout does not use it.
    bool printSymbolList = true;
    // 1-based display lines, as the user typed them once the range is fixed.
    int fromLine = 1;
    int toLine = BaseLineCount;
    // Set once the print dialog was confirmed: the range no longer follows
    // the program.
    bool rangeFixed = false;
    int linesPerPage = 12;
};

// Per printed row: a vertical link ends on this row at the connector after
// contact slot 1, 2, 3.
using PrintLinkTable = std::array<std::array<bool, 3>, MaxDisplayLines>;

// One prepared job.
struct LadderPrintJob {
    // The range drawn: never beyond the lines the program has.
    int from = 0;
    int to = 0;
    int count = 0;
    int linesPerPage = 12;
    int ladderPages = 0;
    int totalPages = 0;
    PrintLinkTable links{};
    // The local time the block parameter pages print.
    std::tm printTime{};
};

// Sheet units: tenths of a millimetre; font 0 is FA, font 1 is FB.
inline constexpr int kLadderUnitsPerInch = 254;
inline constexpr int kFontFA = 0;
inline constexpr int kFontFB = 1;
// The pens of the printout, 5 and 7 pixels of a 600 dpi printer.
inline constexpr int kPenW5 = 2;
inline constexpr int kPenW7 = 3;
inline constexpr unsigned kCommentColour = 0x827302;
inline constexpr unsigned kNoteColour = 0x0000FF;

// The 1-based number of the last display line that prints something: a
// non-empty program line, or a comment line when comment lines print; 0 when
// there is none.
int LastPrintedLine(const LadderDocument& doc, bool comments);

// Works out the range (unless fixed), the lines per page, the page counts and
// the link table. The stored range stays as typed; the job draws only the
// lines that exist.
LadderPrintJob PrepareLadderPrint(const LadderDocument& doc, LadderPrintSettings& settings);

// The range the print dialog opens with: the stored one once it is fixed,
// else 1 to the last printed line (0 to 0 when nothing prints).
struct PrintRange {
    int from = 0;
    int to = 0;
};
PrintRange PrintDialogRange(const LadderDocument& doc, const LadderPrintSettings& settings);
// A line field of the print dialog ("###"): its digits as a number; a field
// without digits reads 0.
int LineFieldValue(const std::string& text);
// The dialog's OK or Print: stores the range (from 0 becomes 1 when to is
// above 0) and fixes it.
void StorePrintRange(LadderPrintSettings& settings, PrintRange range);

// Every page of the job: ladder pages, then the two block parameter pages
// when they print.
PrintSheet LadderPrintSheet(const LadderDocument& doc, const PrintTitleBlock& title,
                            const LadderPrintSettings& settings, const LadderPrintJob& job);

// The preparation and every page in one step: what a printout or a preview
// draws, taken from the program as it is now.
PrintSheet PrepareLadderSheet(const LadderDocument& doc, const PrintTitleBlock& title,
                              LadderPrintSettings& settings);

}  // namespace q730
