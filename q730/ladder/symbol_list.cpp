/*
 * Builds and updates the rows of the symbol list for one element kind. FillSymbolRows names the
 * rows, adds the stored notes and scans the program for used elements; MarkOnRows adds the live
 * states, and SaveSymbolNotes writes edited notes back. Row r stands for element r + 1, and its
 * note is stored under key r. Marking a row as used only adds the star, so a repeated scan keeps
 * earlier marks.
 */
#include "q730/ladder/symbol_list.h"

#include <cctype>

#include "q730/ladder/elem_note.h"
#include "q730/ladder/ladder_program.h"
#include "q730/ladder/operand_text.h"
#include "shared/base/hex_digits.h"

namespace q730 {

namespace {

// Indexed by kind, so ValidKind has to be checked first. The count also limits which element
// numbers can be marked.
constexpr int kRowCounts[] = {0, 6, 3, 15, 8, 8, 8, 8, 4, 4};

bool ValidKind(int kind) {
    return kind >= NoteKindI && kind <= NoteKindMD;
}

char KindLetter(int kind) {
    return CElemNote::KindPrefix(kind)[0];
}

// The element number of two hex digit bytes; -1 when one is not a digit.
int HexNumber(uint8_t high, uint8_t low) {
    // Both digits are hexadecimal: '0' and 'F' give 15, the last relay row.
    const int h = HexCharToNibble(static_cast<char>(high));
    const int l = HexCharToNibble(static_cast<char>(low));
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

void MarkUsedRow(std::vector<SymbolRow>& rows, int number) {
    // Drops the -1 of an unreadable number as well as numbers beyond the table.
    if (number >= 1 && number <= static_cast<int>(rows.size()))
        rows[static_cast<size_t>(number - 1)].used = "*";
}

void MarkContacts(int kind, const LadderLine& line, std::vector<SymbolRow>& rows, bool openOnly) {
    const char upper = KindLetter(kind);
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(upper)));
    for (int slot = 0; slot < LadderLine::ContactSlots; ++slot) {
        const size_t at = LadderLine::Offset(slot);
        const char letter = static_cast<char>(line.bytes[at]);
        // The upper-case letter is accepted in both modes, the lower-case one only when openOnly
        // is false.
        if (letter != upper && (openOnly || letter != lower)) continue;
        // Inputs are numbered 1 to 6: their second digit alone names them.
        const int number = kind == NoteKindI ? HexCharToNibble(static_cast<char>(line.bytes[at + 2]))
                                             : HexNumber(line.bytes[at + 1], line.bytes[at + 2]);
        MarkUsedRow(rows, number);
    }
}

// The coil cell ends in two number digits. AS and MD use both bytes before them as their name; the
// other kinds have the letter in byte 13 and the coil type in byte 12.
void MarkCoil(int kind, const LadderLine& line, std::vector<SymbolRow>& rows) {
    const int number = HexNumber(line.bytes[14], line.bytes[15]);
    const bool blockPrefix = kind == NoteKindAS || kind == NoteKindMD;
    if (blockPrefix) {
        const std::string prefix = CElemNote::KindPrefix(kind);
        if (line.bytes[12] == static_cast<uint8_t>(prefix[0]) &&
            line.bytes[13] == static_cast<uint8_t>(prefix[1]))
            MarkUsedRow(rows, number);
        return;
    }
    if (kind == NoteKindI || line.bytes[13] != static_cast<uint8_t>(KindLetter(kind))) return;
    MarkUsedRow(rows, number);
    // A pulse timer also holds the next timer.
    if (kind == NoteKindT && line.bytes[12] == LadderLine::PulseCoil) MarkUsedRow(rows, number + 1);
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

int SymbolRowCount(int kind) {
    return ValidKind(kind) ? kRowCounts[kind] : 0;
}

std::vector<std::string> SymbolKindTexts() {
    std::vector<std::string> texts;
    // The texts start at NoteKindI, so a position in the list is the kind less NoteKindI.
    for (int kind = NoteKindI; kind <= NoteKindMD; ++kind) texts.push_back(CElemNote::KindPrefix(kind));
    return texts;
}

std::vector<SymbolRow> FillSymbolRows(int kind, const LadderProgram& program, const CElemNote& notes) {
    std::vector<SymbolRow> rows;
    if (!ValidKind(kind)) return rows;
    for (int r = 0; r < SymbolRowCount(kind); ++r) {
        SymbolRow row;
        row.name = HexNamed(CElemNote::KindPrefix(kind), r + 1);
        rows.push_back(std::move(row));
    }
    // Notes whose key has no row are skipped and stay untouched in the list.
    if (const CKeyedTextList* list = notes.FindList(kind)) {
        for (const auto& entry : list->Entries())
            if (entry.key >= 0 && entry.key < static_cast<int>(rows.size()))
                rows[static_cast<size_t>(entry.key)].note = entry.text;
    }
    MarkUsedRows(kind, program, rows, false);
    return rows;
}

void MarkUsedRows(int kind, const LadderProgram& program, std::vector<SymbolRow>& rows,
                  bool openContactsOnly) {
    if (!ValidKind(kind)) return;
    for (int n = 0; n < BaseLineCount; ++n) {
        const LadderLine line = program.Line(n);
        // AS and MD have no contacts here. Their one-letter form would also mislead: MD shortens
        // to 'M', the letter of the relays.
        if (kind != NoteKindAS && kind != NoteKindMD) MarkContacts(kind, line, rows, openContactsOnly);
        MarkCoil(kind, line, rows);
    }
}

// Calls isOn once per row with the number counted from 1, so the function must not be empty when
// there are rows. An off row gets a space, which clears an earlier star. AS and MD rows are left
// as they are.
void MarkOnRows(int kind, std::vector<SymbolRow>& rows, const std::function<bool(int number)>& isOn) {
    if (!ValidKind(kind) || kind == NoteKindAS || kind == NoteKindMD) return;
    for (size_t r = 0; r < rows.size(); ++r) rows[r].on = isOn(static_cast<int>(r) + 1) ? "*" : " ";
}

void SaveSymbolNotes(int kind, const std::vector<SymbolRow>& rows, CElemNote& notes) {
    if (!ValidKind(kind)) return;
    CKeyedTextList* list = notes.FindList(kind);
    if (!list) list = notes.AddList(kind);
    for (const SymbolRow& row : rows) {
        if (row.name.size() < 2) continue;
        // The element number comes from the last two characters of the name, not from the row's
        // position, so the rows may come in any order: "T08" is stored under key 7.
        const int number = HexNumber(static_cast<uint8_t>(row.name[row.name.size() - 2]),
                                     static_cast<uint8_t>(row.name.back()));
        if (number < 1) continue;
        const std::string text = Trimmed(row.note);
        // A note of nothing but spaces and tabs counts as empty and deletes the stored one.
        // Elements without a row keep their notes.
        if (text.empty())
            list->Remove(number - 1);
        else
            list->SetText(number - 1, text);
    }
}

}  // namespace q730
