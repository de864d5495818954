// The symbol list without its window: the rows of one element kind with their
// notes, used marks and on marks, and the storing of edited notes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace q730 {

struct LadderProgram;
class CElemNote;

struct SymbolRow {
    std::string name;  // "I01", "MD04"
    std::string note;
    std::string used;  // "*" or empty
    std::string on;    // "*", " " or empty
};

// The kinds are numbered as the notes number them (NoteKind 1 I .. 9 MD).
// Rows per kind: I 6, Q 3, M 15, T, C, G, F 8, AS, MD 4; 0 for another kind.
int SymbolRowCount(int kind);
// The kind list's texts in order: "I" .. "F", "AS", "MD" (selection = kind - 1).
std::vector<std::string> SymbolKindTexts();

// The rows of a kind: names, the notes of that kind, the used marks of every
// contact (either case) and coil of the program. Empty for an unknown kind.
std::vector<SymbolRow> FillSymbolRows(int kind, const LadderProgram& program, const CElemNote& notes);
// Adds the used marks the program gives; `openContactsOnly` looks at contacts
// with the upper-case letter only (the periodic renewal). Marks are only
// added.
void MarkUsedRows(int kind, const LadderProgram& program, std::vector<SymbolRow>& rows,
                  bool openContactsOnly);
// The on marks while the program runs: "*" for an element that is on, " " for
// one that is off; AS and MD show none. `isOn` takes the element number.
void MarkOnRows(int kind, std::vector<SymbolRow>& rows, const std::function<bool(int number)>& isOn);
// Stores the note column as the kind's notes: texts trimmed of blanks, an
// empty one removes the element's note. A kind without a notes list gets one,
// even when every note is empty.
void SaveSymbolNotes(int kind, const std::vector<SymbolRow>& rows, CElemNote& notes);

// The longest note the cell editor takes, in characters.
inline constexpr int kSymbolNoteLimit = 12;

}  // namespace q730
