/*
 * Turns a ladder program into page plans in two steps. The preparation settles the line range,
 * page counts, link table and time in a job, and the sheet builder then draws from that job, with
 * a painter for each diagram page and an optional title block. Rows are counted as display lines
 * when comment lines print and as program lines when they do not, and the link table follows the
 * same choice. A job must therefore be drawn with the settings and program it was prepared from.
 * Block parameter pages, when wanted, follow the diagram and continue its page numbers.
 */
#include "q730/ladder/ladder_print.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "q730/ladder/block_print_pages.h"
#include "q730/ladder/element_usage.h"
#include "q730/ladder/ladder_document.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/print_title.h"
#include "shared/base/string_table.h"

namespace q730 {

namespace {

// Labels of the title block and the column headings of the diagram.
constexpr int kStrTitleLabel = 61545;
constexpr int kStrCompanyLabel = 61546;
constexpr int kStrProgrammerLabel = 61547;
constexpr int kStrRemarkLabel = 61548;
constexpr int kStrVersionLabel = 61549;
constexpr int kStrDateLabel = 61550;
constexpr int kStrPageLabel = 61551;
constexpr int kStrLineHeading = 61552;
constexpr int kStrDiagramHeading = 61553;

// Where the diagram starts below the base point with and without the title block.
constexpr int kTitleTop = 300;
// A full page with the title block ends its frame at 300 + 200 + 12 * 160 = 2420, and one without
// it at 200 + 16 * 160 = 2760.
constexpr int kRowHeight = 160;

// The horizontal stops of one contact: wire from `from` to `leftBar`, a gap between the bars, wire
// from `rightBar` to `to`.
struct ContactCell {
    int from;
    int leftBar;
    int rightBar;
    int to;
};
// Each cell ends where the next begins, and the last ends at 1240 where the coil's wire starts, so
// a filled row forms one unbroken rail. The connector positions below are these same ends and must
// change with them.
constexpr ContactCell kContactCells[LadderLine::ContactSlots] = {
    {250, 380, 420, 600}, {600, 730, 770, 920}, {920, 1030, 1070, 1240}};
// The name offsets of the slots 1, 2, 3 and the coil; the connectors after slots 1, 2, 3.
constexpr int kNameOffset[4] = {0, 340, 650, 950};
constexpr int kConnectorX[3] = {600, 920, 1240};

PrintItem Text(int x, int y, std::string text, int font) {
    return PrintText(x, y, std::move(text), font);
}

PrintItem Coloured(PrintItem item, unsigned colour) {
    item.colour = colour;
    return item;
}

// Both limits belong to the range.
bool ByteInRange(uint8_t b, uint8_t lo, uint8_t hi) {
    return b >= lo && b <= hi;
}

// The block covers 1800 by 300 units from (150, 100), so it ends at 400, just above the diagram
// headings, which stand at 430 on a page with a title.
void AddTitleBlock(PrintPage& page, const PrintTitleBlock& title, int pageNo, int lastPage) {
    constexpr int x0 = 150;
    constexpr int y0 = 100;
    static constexpr int kLines[][4] = {{0, 0, 1800, 0},       {0, 50, 1800, 50},    {0, 100, 1800, 100},
                                        {0, 150, 1800, 150},   {0, 300, 1800, 300},  {230, 200, 1800, 200},
                                        {230, 250, 1800, 250}, {0, 0, 0, 300},       {230, 0, 230, 50},
                                        {370, 50, 370, 100},   {310, 100, 310, 150}, {230, 150, 230, 300},
                                        {1210, 0, 1210, 150},  {1800, 0, 1800, 300}};
    for (const auto& l : kLines)
        page.items.push_back(PrintLine(x0 + l[0], y0 + l[1], x0 + l[2], y0 + l[3], kPenW5));
    struct Placed {
        int x;
        int y;
        std::string text;
    };
    char pages[32];
    // `lastPage` is the total with the block parameter pages, so the first of three diagram pages
    // followed by those two reads "1/5".
    std::snprintf(pages, sizeof pages, "%d/%d", pageNo, lastPage);
    using F = PrintTitleBlock;
    // The labels on the left stand 3 mm in, not 5: the preview draws letters
    // up to a tenth wider than paper does, and "Remarks:" then still ends
    // clear of the rule beside it.
    const Placed texts[] = {{30, 6, LoadString(kStrTitleLabel)},        {280, 5, title.Text(F::Title)},
                            {30, 55, LoadString(kStrCompanyLabel)},     {420, 55, title.Text(F::Company)},
                            {30, 105, LoadString(kStrProgrammerLabel)}, {360, 105, title.Text(F::Programmer)},
                            {30, 205, LoadString(kStrRemarkLabel)},     {280, 155, title.Text(F::Remark1)},
                            {280, 205, title.Text(F::Remark2)},         {280, 255, title.Text(F::Remark3)},
                            {1280, 6, LoadString(kStrVersionLabel)},    {1550, 5, title.Text(F::Version)},
                            {1320, 55, LoadString(kStrDateLabel)},      {1550, 55, title.Text(F::Date)},
                            {1320, 105, LoadString(kStrPageLabel)},     {1550, 105, pages}};
    // Title fields left empty add no item to the page.
    for (const Placed& t : texts) {
        if (!t.text.empty()) page.items.push_back(Text(x0 + t.x, y0 + t.y, t.text, kFontFA));
    }
}

// Draws one page of the diagram: the rows of display lines f to f + n - 1.
class RowPainter {
public:
    // Keeps references only, so the document, settings, job and page must outlive the painter.
    RowPainter(const LadderDocument& doc, const LadderPrintSettings& settings, const LadderPrintJob& job,
               PrintPage& page, int top)
        : m_doc(doc), m_settings(settings), m_job(job), m_page(page), m_top(top) {}

    void Paint(int first, int rows) {
        Frame(first, rows);
        const LadderProgram& program = m_doc.Ladder();
        int line = first;
        if (m_settings.printComments) {
            line = 0;
            for (int d = 0; d < first; ++d) line += program.IsCommentLine(d) ? 0 : 1;
        }
        for (int k = 0; k < rows; ++k) {
            const int d = first + k;
            // `a` is the reference height of the row from which its parts are placed; the rail
            // lies at `a + 30`. The third row of a page with a title has 300 + 240 + 320 = 860.
            const int a = m_top + 240 + kRowHeight * k;
            if (m_settings.printComments && program.IsCommentLine(d)) {
                CommentRow(d, a);
            } else if (line < BaseLineCount) {
                ProgramRow(line, a);
                ++line;
            }
            // The link table is indexed by display line or by program line, as the job was
            // prepared. `line` has already moved on to the next program line, hence the 1 taken
            // off.
            const int linkRow = m_settings.printComments ? d : line - 1;
            Links(linkRow, d, k, a);
        }
    }

private:
    void Line(int x, int y, int x2, int y2, int pen) { m_page.items.push_back(PrintLine(x, y, x2, y2, pen)); }

    void Frame(int first, int rows) {
        const int t = m_top;
        m_page.items.push_back(Text(150, t + 130, LoadString(kStrLineHeading), kFontFB));
        m_page.items.push_back(Text(350, t + 130, LoadString(kStrDiagramHeading), kFontFB));
        // The frame is only as tall as the rows drawn, so a short last page gets a short frame. It
        // ends 120 units below the last row's `a`.
        const int bottom = t + kRowHeight * rows + 200;
        Line(150, t + 200, 1950, t + 200, kPenW5);
        for (int x : {150, 250, 1570, 1950}) Line(x, t + 200, x, bottom, kPenW5);
        // The closing line sits just below the frame's corners.
        Line(150, bottom + 3, 1950, bottom + 3, kPenW5);
        for (int k = 0; k < rows; ++k) {
            char number[16];
            // Numbers are 1-based and padded to three digits: `first` 12 and `k` 0 give "013".
            std::snprintf(number, sizeof number, "%.3d", first + k + 1);
            m_page.items.push_back(Text(180, t + 250 + kRowHeight * k, number, kFontFA));
        }
    }

    void CommentRow(int d, int a) {
        for (int slot = 0; slot < LadderProgram::CommentSlotsPerLine; ++slot) {
            const std::string text = m_doc.Ladder().CommentText(d, slot);
            if (text.empty()) continue;
            // The four slots stand 40 units apart and so fill the 160 units of a row. An empty
            // slot is skipped but keeps its place, and the texts after it do not move up.
            PrintItem item = Coloured(Text(270, a - 30 + 40 * slot, text, kFontFB), kCommentColour);
            item.charSpacing = 1;
            m_page.items.push_back(std::move(item));
        }
    }

    // A dash is plain wire. Letters B to Z give two bars and b to z the same with a slash;
    // anything else, a space included, draws nothing and leaves the rail open.
    void Contact(const ContactCell& cell, uint8_t letter, int a) {
        const int rail = a + 30;
        if (letter == '-') {
            Line(cell.from, rail, cell.to, rail, kPenW5);
            return;
        }
        const bool open = ByteInRange(letter, 'B', 'Z');
        if (!open && !ByteInRange(letter, 'b', 'z')) return;
        Line(cell.from, rail, cell.leftBar, rail, kPenW5);
        Line(cell.rightBar, rail, cell.to, rail, kPenW5);
        Line(cell.leftBar, a, cell.leftBar, a + 60, kPenW7);
        Line(cell.rightBar, a, cell.rightBar, a + 60, kPenW7);
        // The slash marks the lower-case letters, and is the only difference between the two kinds
        // of contact.
        if (!open) Line(cell.rightBar, a + 10, cell.leftBar, a + 50, kPenW7);
    }

    void Coil(const LadderLine& line, int a) {
        // Only B to Z at byte 13 makes a coil. Otherwise the circle and its wires to the rail and
        // to the rule at 1570 are both left out.
        if (!ByteInRange(line.bytes[13], 'B', 'Z')) return;
        const int rail = a + 30;
        m_page.items.push_back(PrintEllipse(1320, a, 1390, a + 70, kPenW7));
        Line(1240, rail, 1320, rail, kPenW5);
        Line(1390, rail, 1570, rail, kPenW5);
        const uint8_t modifier = line.CoilModifier();
        // The set arrow has its head at the top and the reset arrow at the bottom. With another
        // modifier the circle stays empty.
        if (modifier == LadderLine::PulseCoil) {
            m_page.items.push_back(Text(1350, a + 10, "P", kFontFB));
        } else if (modifier == LadderLine::SetCoil) {
            Line(1356, a + 10, 1356, a + 50, kPenW5);
            Line(1355, a + 10, 1335, rail, kPenW5);
            Line(1355, a + 10, 1375, rail, kPenW5);
        } else if (modifier == LadderLine::ResetCoil) {
            Line(1356, a + 10, 1356, a + 50, kPenW5);
            Line(1356, a + 50, 1336, rail, kPenW5);
            Line(1356, a + 50, 1376, rail, kPenW5);
        }
    }

    // Places the name just right of the symbol: for slot index 0 that is 435, with the right bar
    // at 420.
    void Name(const LadderLine& line, int slot, int a) {
        const auto& b = line.bytes;
        const int x = kNameOffset[slot] + 435;
        // Two letters at bytes 12 and 13 mean a name that fills the coil's whole slot, so all four
        // bytes are printed. A single letter falls to the branch below, which starts at byte 13.
        if (slot == 3 && ByteInRange(b[12], 0x41, 0x7A) && ByteInRange(b[13], 0x41, 0x7A)) {
            m_page.items.push_back(Text(1390, a - 30, std::string(b.begin() + 12, b.begin() + 16), kFontFB));
        } else {
            const size_t at = slot == 3 ? 13 : LadderLine::Offset(slot);
            const char letter = static_cast<char>(b[at]);
            if (ByteInRange(b[at], 0x41, 0x7A)) {
                // D and d print as the bare letter; other names take the letter and the two bytes
                // after it, such as "M05".
                const bool edge = letter == 'D' || letter == 'd';
                const std::string text =
                    edge ? std::string(1, letter) : std::string(b.begin() + at, b.begin() + at + 3);
                m_page.items.push_back(Text(x, a - 30, text, kFontFB));
            }
        }
    }

    void Note(int programLine, int slot, int a) {
        const int position = programLine * 16 + slot * 4;
        const std::string note = NoteTextOfSlot(m_doc.Ladder(), m_doc.Notes(), position);
        if (!note.empty())
            m_page.items.push_back(
                Coloured(Text(kNameOffset[slot] + 350, a + 70, note, kFontFB), kNoteColour));
    }

    void ProgramRow(int programLine, int a) {
        const LadderLine line = m_doc.Ladder().Line(programLine);
        // The parts are independent of each other: a slot whose symbol is not drawn can still get
        // its name or note.
        for (int slot = 0; slot < LadderLine::ContactSlots; ++slot)
            Contact(kContactCells[slot], line.bytes[LadderLine::Offset(slot)], a);
        Coil(line, a);
        for (int slot = 0; slot < 4; ++slot) {
            Name(line, slot, a);
            if (m_settings.printNotes) Note(programLine, slot, a);
        }
    }

    void Links(int row, int d, int k, int a) {
        // The row is -1 when no program line has been drawn yet, so it is checked before the table
        // is read.
        if (row < 0 || row >= MaxDisplayLines) return;
        const bool lastOfFullPage = k == m_job.linesPerPage - 1;
        for (int c = 0; c < 3; ++c) {
            const int x = kConnectorX[c];
            if (m_job.links[static_cast<size_t>(row)][static_cast<size_t>(c)])
                Line(x, k == 0 ? a - 20 : a - 130, x, a + 30, kPenW5);
            // The stub towards the link that continues on the next page.
            if (lastOfFullPage && d != 0 && row + 1 < MaxDisplayLines &&
                m_job.links[static_cast<size_t>(row + 1)][static_cast<size_t>(c)])
                Line(x, a + 30, x, a + 110, kPenW5);
        }
    }

    const LadderDocument& m_doc;
    const LadderPrintSettings& m_settings;
    const LadderPrintJob& m_job;
    PrintPage& m_page;
    int m_top;
};

// Comment lines between two program lines would interrupt a link, so when they print they are
// marked too. With program lines at rows 4 and 7 and comment lines at 5 and 6, a link on row 7
// marks rows 5, 6 and 7, and the segments join up to the rail of row 4.
PrintLinkTable BuildLinkTable(const LadderDocument& doc, bool comments) {
    PrintLinkTable table{};
    const LadderProgram& program = doc.Ladder();
    int p = -1;
    int commentsAbove = 0;
    const int lines = std::min(doc.LineCount(), MaxDisplayLines);
    for (int d = 0; d < lines; ++d) {
        if (program.IsCommentLine(d)) {
            ++commentsAbove;
            continue;
        }
        if (++p >= BaseLineCount) break;
        const auto map = program.LinkMapBytes(p);
        for (size_t k = 0; k < 3; ++k) {
            // Bytes 2, 6 and 10 of the map hold the links at the three connectors.
            if (map[4 * k + 2] != LadderLine::LinkDown) continue;
            if (comments) {
                for (int r = d - commentsAbove; r <= d; ++r) table[static_cast<size_t>(r)][k] = true;
            } else {
                table[static_cast<size_t>(p)][k] = true;
            }
        }
        // Reset after each program line, so the next link reaches back only over the comment lines
        // directly above it.
        commentsAbove = 0;
    }
    return table;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

// Searches from the end and trims only the tail; empty lines above the last printed one stay in
// the range.
int LastPrintedLine(const LadderDocument& doc, bool comments) {
    const LadderProgram& program = doc.Ladder();
    for (int d = std::min(doc.LineCount(), MaxDisplayLines) - 1; d >= 0; --d) {
        if (program.IsCommentLine(d)) {
            if (comments) return d + 1;
            continue;
        }
        if (!IsLineEmpty(program, d)) return d + 1;
    }
    return 0;
}

// Also writes back to `settings`: the lines per page, and the end of the range unless the user has
// fixed it.
LadderPrintJob PrepareLadderPrint(const LadderDocument& doc, LadderPrintSettings& settings) {
    if (!settings.rangeFixed) settings.toLine = LastPrintedLine(doc, settings.printComments);
    settings.linesPerPage = settings.printTitle ? 12 : 16;
    LadderPrintJob job;
    job.linesPerPage = settings.linesPerPage;
    // Rows print from line 1 up to the last line the program has, whatever range was typed.
    const int last = settings.printComments ? std::min(doc.LineCount(), MaxDisplayLines) : BaseLineCount;
    job.from = std::max(settings.fromLine, 1);
    job.to = std::min(settings.toLine, last);
    // An end before the start, as in an empty program with 1 to 0, gives no rows and no diagram
    // pages.
    job.count = std::max(job.to - job.from + 1, 0);
    // Rounds up: 30 rows at 12 to a page give 41 / 12 = 3 pages.
    job.ladderPages = (job.count + job.linesPerPage - 1) / job.linesPerPage;
    job.totalPages = job.ladderPages + (settings.printBlockPages ? 2 : 0);
    job.links = BuildLinkTable(doc, settings.printComments);
    job.printTime = LocalNow();
    return job;
}

PrintRange PrintDialogRange(const LadderDocument& doc, const LadderPrintSettings& settings) {
    if (settings.rangeFixed) return {settings.fromLine, settings.toLine};
    const int last = LastPrintedLine(doc, settings.printComments);
    return {last > 0 ? 1 : 0, last};
}

// Characters other than digits are skipped, not treated as an end: "1 2" reads 12. Stopping after
// three digits keeps the value at 999 or less.
int LineFieldValue(const std::string& text) {
    int value = 0;
    int digits = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') continue;
        // The field holds three digits; more cannot come from it.
        if (++digits > 3) break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A range of 0 to 0 is stored as it is. Once fixed, the end is no longer recomputed when a job is
// prepared.
void StorePrintRange(LadderPrintSettings& settings, PrintRange range) {
    if (range.from == 0 && range.to > 0) range.from = 1;
    settings.fromLine = range.from;
    settings.toLine = range.to;
    settings.rangeFixed = true;
}

PrintSheet LadderPrintSheet(const LadderDocument& doc, const PrintTitleBlock& title,
                            const LadderPrintSettings& settings, const LadderPrintJob& job) {
    PrintSheet sheet;
    sheet.unitsPerInch = kLadderUnitsPerInch;
    // The order counts, because the font constants are indexes into this list.
    sheet.fonts = {PrintFont{35, 100, true}, PrintFont{35, 800, true}};
    sheet.pages.resize(static_cast<size_t>(job.ladderPages));
    const int top = settings.printTitle ? kTitleTop : 0;
    for (int p = 1; p <= job.ladderPages; ++p) {
        PrintPage& page = sheet.pages[static_cast<size_t>(p - 1)];
        if (settings.printTitle) AddTitleBlock(page, title, p, job.totalPages);
        const int L = job.linesPerPage;
        // Only the last page can be short: 30 rows at 12 to a page give 12, 12 and 6. A remainder
        // of 0 means the last page is full, not empty.
        const int rows = (p == job.ladderPages && job.count % L != 0) ? job.count % L : L;
        RowPainter(doc, settings, job, page, top).Paint(job.from - 1 + (p - 1) * L, rows);
    }
    if (settings.printBlockPages) {
        // The function blocks' parameters on the two pages after the diagram,
        // with the title block of every page.
        ElementUsage usage;
        // The new usage object is filled from the program before the parameter pages use it.
        usage.RecountFreeCells(doc.Ladder());
        // Handed on with the first page number after the diagram, so these pages carry the same
        // title block and total.
        const auto decorate = [&](PrintPage& page, int pageNumber) {
            if (settings.printTitle) AddTitleBlock(page, title, pageNumber, job.totalPages);
        };
        AppendBlockParameterPages(sheet, doc.Ladder(), usage, {0, top, kPenW5}, job.printTime,
                                  job.ladderPages + 1, decorate);
    }
    return sheet;
}

PrintSheet PrepareLadderSheet(const LadderDocument& doc, const PrintTitleBlock& title,
                              LadderPrintSettings& settings) {
    // Must run first, as it updates the lines per page and the range in the settings that are then
    // passed on for drawing.
    const LadderPrintJob job = PrepareLadderPrint(doc, settings);
    return LadderPrintSheet(doc, title, settings, job);
}

}  // namespace q730
