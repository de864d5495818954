// The element usage table left of the ladder diagram: per element kind, a '*'
// under each number that the program uses, the count of D contacts and the
// free element cells. It is rebuilt after every edit and never stored.
#pragma once

#include <string>

#include "q730/ladder/element_ranges.h"

namespace q730 {

struct LadderProgram;
class CElemNote;

struct ElementUsage {
    // The row labels, drawn with the usage texts 17 pixels below them: digit
    // k of a label stands above index k of its text.
    static constexpr const char* kLabels[] = {"I:123456",   "Q:123",      "M:123456789ABCDEF", "T:12345678",
                                              "C:12345678", "G:12345678", "F:12345678"};
    enum Row { Inputs, Outputs, Relays, Timers, Counters, Comparators, Drives, RowCount };

    // Usage texts while editing; the AS and MD rows have no label.
    std::string rows[RowCount] = {std::string(8, ' '),  std::string(5, ' '),  std::string(18, ' '),
                                  std::string(11, ' '), std::string(11, ' '), std::string(11, ' '),
                                  std::string(11, ' ')};
    std::string as = std::string(4, ' ');
    std::string md = std::string(4, ' ');
    // Run-state texts: '*' while the element is on (the simulation and the
    // online monitor fill them).
    std::string runRows[RowCount] = {std::string(8, ' '),  std::string(5, ' '),  std::string(18, ' '),
                                     std::string(11, ' '), std::string(11, ' '), std::string(11, ' '),
                                     std::string(11, ' ')};
    int dCount = 0;
    int freeCells = 320;

    // Rebuilds the table from the 80 program lines.
    void RecountFreeCells(const LadderProgram& program);
    // Marks the element whose letter lies at a position of the line records
    // (a contact letter or the coil letter at byte 13 of its line).
    void MarkElementUsed(const LadderProgram& program, int position);
    // True when element n of a row's letter is marked used.
    bool IsUsed(char letter, int number) const;
};

// The name of the element in a slot (slot position 16 x line + 0, 4, 8 or
// 12): the upper-case letter, "AS" or "MD" for those coils, and the number as
// two hex digits ("I01", "MD02"); empty for an empty slot, a wire, a D contact
// or a number out of range.
std::string ElementNameOfSlot(const LadderProgram& program, int position);
// The element note of a slot's element; empty when it has none.
std::string NoteTextOfSlot(const LadderProgram& program, const CElemNote& notes, int position);
// The text the diagram shows for a slot: a contact's letter and its two digit
// bytes (a D or d contact the letter alone), a coil's prefix, letter and digits
// for AS and MD, else its letter and digits; empty for anything else.
std::string SlotLabel(const LadderProgram& program, int position);

}  // namespace q730
