/*
 * Reads the 16-byte line records of a program to find which elements it uses and what each slot is
 * called. RecountFreeCells clears the table and hands each letter position to MarkElementUsed,
 * which sets the '*' that IsUsed later looks for. For a coil the slot functions expect the start
 * of the slot at byte 12, while MarkElementUsed expects the letter at byte 13.
 */
#include "q730/ladder/element_usage.h"

#include <cctype>
#include <cstdio>

#include "q730/ladder/elem_note.h"
#include "q730/ladder/ladder_program.h"
#include "q730/ladder/operand_text.h"

namespace q730 {

namespace {

// A contact's letter opens its slot; the coil's letter comes one byte in, behind the prefix that
// AS and MD use.
constexpr int kSlotLetterOffsets[] = {0, 4, 8, 13};

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

int RowOfLetter(char letter) {
    switch (Upper(letter)) {
        case 'I':
            return ElementUsage::Inputs;
        case 'Q':
            return ElementUsage::Outputs;
        case 'M':
            return ElementUsage::Relays;
        case 'T':
            return ElementUsage::Timers;
        case 'C':
            return ElementUsage::Counters;
        case 'G':
            return ElementUsage::Comparators;
        case 'F':
            return ElementUsage::Drives;
        default:
            return -1;
    }
}

char ByteAt(const LadderProgram& program, int position) {
    // MarkElementUsed asks for position - 1, which is -1 at the very first slot. There is no upper
    // check, so callers must stay within the line records.
    if (position < 0) return 0;
    return static_cast<char>(program.bytes[LadderProgram::LineRecordsStart + static_cast<size_t>(position)]);
}

void Mark(std::string& text, int index) {
    // A number that ElementNumber refused arrives as -2 from the AS and MD rows and is dropped
    // here.
    if (index >= 0 && static_cast<size_t>(index) < text.size()) text[static_cast<size_t>(index)] = '*';
}

}  // namespace

void ElementUsage::RecountFreeCells(const LadderProgram& program) {
    // Number n is marked at index n + 1, behind the label's letter and colon, so T8 needs index 9
    // and a width of 10.
    const size_t widths[RowCount] = {8, 5, 18, 10, 10, 10, 10};
    for (int row = 0; row < RowCount; ++row) rows[row].assign(widths[row], ' ');
    as.assign(4, ' ');
    md.assign(4, ' ');
    dCount = 0;
    freeCells = BaseLineCount * 4;
    for (int line = 0; line < BaseLineCount; ++line) {
        for (int offset : kSlotLetterOffsets) {
            const int position = line * 16 + offset;
            MarkElementUsed(program, position);
            const char letter = ByteAt(program, position);
            // A '-' also lowers the count, although it marks no element.
            if (letter != ' ' && letter != 0) --freeCells;
        }
    }
}

void ElementUsage::MarkElementUsed(const LadderProgram& program, int position) {
    const char letter = ByteAt(program, position);
    const char prefix = ByteAt(program, position - 1);
    const char high = ByteAt(program, position + 1);
    const char low = ByteAt(program, position + 2);
    if (letter == 'D' || letter == 'd') {
        // Only in the coil column is the byte before the letter a prefix; for a contact it lies
        // outside the contact's own slot.
        if (prefix == 'M' && position % 16 == 13) {
            Mark(md, ElementNumber(letter, high, low, kBlockLimitAsMd) - 1);
        } else {
            ++dCount;
        }
        return;
    }
    if (letter == 'S') {
        if (prefix == 'A' && position % 16 == 13)
            Mark(as, ElementNumber(letter, high, low, kBlockLimitAsMd) - 1);
        return;
    }
    const int row = RowOfLetter(letter);
    if (row < 0) return;
    const int number = ElementNumber(letter, high, low);
    if (number > 0) Mark(rows[row], number + 1);
}

// S and D have no row, so this cannot answer for AS and MD blocks.
bool ElementUsage::IsUsed(char letter, int number) const {
    const int row = RowOfLetter(letter);
    if (row < 0 || number < 1) return false;
    const std::string& text = rows[row];
    return static_cast<size_t>(number + 1) < text.size() && text[static_cast<size_t>(number + 1)] == '*';
}

// An MD coil with digits "02" is named "MD02"; with "05" it exceeds the limit of 4 and the name is
// empty.
std::string ElementNameOfSlot(const LadderProgram& program, int position) {
    const bool coil = position % 16 == 12;
    const int letterAt = coil ? position + 1 : position;
    const char letter = ByteAt(program, letterAt);
    const char high = ByteAt(program, letterAt + 1);
    const char low = ByteAt(program, letterAt + 2);
    if (coil && ByteAt(program, position) == 'A' && letter == 'S') {
        const int n = ElementNumber(letter, high, low, kBlockLimitAsMd);
        return n > 0 ? HexNamed("AS", n) : std::string();
    }
    if (coil && ByteAt(program, position) == 'M' && letter == 'D') {
        const int n = ElementNumber(letter, high, low, kBlockLimitAsMd);
        return n > 0 ? HexNamed("MD", n) : std::string();
    }
    if (RowOfLetter(letter) < 0) return {};
    const int n = ElementNumber(letter, high, low);
    return n > 0 ? HexNamed(std::string(1, Upper(letter)), n) : std::string();
}

// The name is upper case, so both cases of a contact letter find the same note.
std::string NoteTextOfSlot(const LadderProgram& program, const CElemNote& notes, int position) {
    const std::string name = ElementNameOfSlot(program, position);
    return name.empty() ? std::string() : notes.GetNoteText(name);
}

std::string SlotLabel(const LadderProgram& program, int position) {
    const bool coil = position % 16 == 12;
    const int letterAt = coil ? position + 1 : position;
    const char letter = ByteAt(program, letterAt);
    // The digits are copied unchecked: T with "09" gets a label, although ElementNameOfSlot
    // returns no name for it.
    const std::string digits = {ByteAt(program, letterAt + 1), ByteAt(program, letterAt + 2)};
    if (coil) {
        if (letter == ' ' || letter == 0 || letter == '-') return {};
        const char prefix = ByteAt(program, position);
        const bool block = (prefix == 'A' && letter == 'S') || (prefix == 'M' && letter == 'D');
        return block ? std::string{prefix, letter} + digits : std::string{letter} + digits;
    }
    // The bounds shut out blank, zero and '-', so an empty contact slot or a wire has no label.
    if (letter < 'B' || letter > 'z') return {};
    if (letter == 'D' || letter == 'd') return std::string{letter};
    return std::string{letter} + digits;
}

}  // namespace q730
