/*
 * Finds ladder cells by element text and overwrites them in the line records, asking the user
 * through ReplaceUi. Both typed texts are first completed and normalised, then SearchNext puts the
 * editor's cursor on a match and returns its byte position, from which Apply checks the rules and
 * Write changes the bytes. The cursor is the state that links one step to the next: each search
 * starts from it, so it has to be moved past a handled cell before searching down again. Free
 * cells and the undo snapshot are brought up to date after the writing.
 */
#include "q730/ladder/ladder_replace.h"

#include <cstring>

#include "q730/ladder/element_ranges.h"
#include "q730/ladder/ladder_document.h"
#include "q730/ladder/ladder_editor.h"
#include "q730/ladder/ladder_find.h"

namespace q730 {

namespace {

// Accepts upper-case hex digits only; a lower-case 'a' makes the text invalid.
bool IsDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Needs a character that IsDigit has accepted: '7' gives 7 and 'C' gives 12.
int DigitValue(char c) {
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

bool IsBlockName(const std::string& text) {
    return text.size() >= 2 && ((text[0] == 'A' && text[1] == 'S') || (text[0] == 'M' && text[1] == 'D'));
}

// The element table's range: AS and MD blocks, else the letter's.
int MaxNumber(const std::string& text) {
    return IsBlockName(text) ? kBlockLimitAsMd : ElementLimit(text[0]);
}

// AS and MD: a hex digit, then a digit or a space (AS1 becomes AS01).
bool NormaliseBlockName(std::string& text, int& number) {
    // The caller has padded the text to at least four characters, so indexes 2 and 3 exist. "AS1 "
    // becomes "AS01 ", is cut to "AS01" and gives 1.
    if (!IsDigit(text[2])) return false;
    if (text[3] == ' ')
        text.insert(2, "0");
    else if (!IsDigit(text[3]))
        return false;
    text.resize(4);
    number = DigitValue(text[2]) * 16 + DigitValue(text[3]);
    return true;
}

// Elements with a letter: I1 becomes I01, I001 becomes I01.
bool NormaliseElementName(std::string& text, int& number) {
    if (!IsDigit(text[1])) return false;
    // A single digit gets its leading zero: "I1  " becomes "I01".
    if (text[2] == ' ' && text[3] == ' ') {
        text.insert(1, "0");
    } else {
        if (!IsDigit(text[2]) || (text[3] != ' ' && !IsDigit(text[3]))) return false;
        // Of three digits a leading zero is dropped, so "I001" becomes "I01". The number is then
        // read as hexadecimal: "M0F" is 15, while "M15" is 21 and fails the range check for M.
        if (text[3] != ' ' && text[1] == '0') text.erase(1, 1);
    }
    text.resize(3);
    number = DigitValue(text[1]) * 16 + DigitValue(text[2]);
    return true;
}

bool IsCoilPosition(int position) {
    return position % 16 == 13;
}

}  // namespace

std::string ExtendTypedText(const std::string& typed, bool findText) {
    if (typed == "D" || typed == "d" || typed == "-") return typed + "---";
    if (findText && typed == "--") return "----";
    if (typed.empty()) return "    ";
    return typed;
}

int CheckElementText(std::string& text) {
    constexpr int kValid = 0;
    constexpr int kInvalid = 2;
    // D, d and - have already been extended to four characters, so a single character left here is
    // an element letter without a number or no element.
    if (text.size() == 1 && text != " ") return kInvalid;
    // The padding has to come before the normalising, which reads up to index 3.
    if (text.size() < 4) text.resize(4, ' ');
    int number = -1;
    // Blocks are tested first, because the M of MD would otherwise be taken for an M element.
    if (IsBlockName(text)) {
        // A valid block name leaves here with four characters, another numbered element with
        // three. Write and UsedCoil rely on these lengths.
        if (!NormaliseBlockName(text, number)) return kInvalid;
    } else if (text[0] != '\0' && std::strchr("CFGIMQTcfgimqt", text[0])) {
        if (!NormaliseElementName(text, number)) return kInvalid;
    } else if (text == "    " || text[0] == '-') {
        return kValid;
    } else if (text[0] == 'D' || text[0] == 'd') {
        // Only the letter alone, which the dialog completes to D---.
        return text.substr(1) == "---" ? kValid : kInvalid;
    } else {
        return kInvalid;
    }
    return number >= 1 && number <= MaxNumber(text) ? kValid : kInvalid;
}

LadderReplacer::LadderReplacer(LadderDocument& doc, LadderEditor& editor, ReplaceUi& ui)
    : m_doc(doc), m_editor(editor), m_ui(ui) {}

// The find text is checked first and the first failure ends the check, so the user sees one
// message at a time. It shows the text as typed, not the completed form.
bool LadderReplacer::CheckTexts(const std::string& findTyped, const std::string& newTyped,
                                std::string& findText, std::string& newText) {
    findText = ExtendTypedText(findTyped, true);
    if (CheckElementText(findText) != 0) {
        m_ui.ShowInvalidText(findTyped);
        return false;
    }
    newText = ExtendTypedText(newTyped, false);
    if (CheckElementText(newText) != 0) {
        m_ui.ShowInvalidText(newTyped);
        return false;
    }
    return true;
}

std::optional<int> LadderReplacer::SearchNext(const std::string& findText, ReplaceDirection direction) {
    const std::vector<std::string> targets = {NormaliseFindText(findText)};
    const LadderProgram& program = m_doc.Ladder();
    const LadderCellPos cursor = m_editor.Cursor();
    std::optional<LadderCellPos> found;
    if (direction == ReplaceDirection::Up) {
        found = FindNextCell(m_doc, cursor, targets, false);
    } else {
        // The down search starts at the cursor's own cell: one column before it.
        const int slot = (cursor.column + 1) / 2;
        const LadderCellPos before = slot == 0 ? LadderCellPos{kCoilColumn, cursor.line - 1}
                                               : LadderCellPos{SlotColumn(slot - 1), cursor.line};
        found = FindNextCell(m_doc, before, targets, true);
        // All around: from the first line again, up to the cursor's line.
        if (!found && direction == ReplaceDirection::All) {
            found = FindNextCell(m_doc, {kCoilColumn, -1}, targets, true);
            if (found && found->line > cursor.line) found.reset();
        }
    }
    // Cleared before the test, so that FoundPosition does not return an earlier hit after a failed
    // search.
    m_found.reset();
    if (!found) return std::nullopt;
    const int line = program.ProgramLineOf(found->line);
    m_found = line * 16 + (found->column == kCoilColumn ? 13 : found->column * 2);
    m_editor.SetCursor(*found);
    m_ui.ShowCursor(m_editor.Cursor());
    return m_found;
}

void LadderReplacer::MoveCursor(int n) {
    const LadderCellPos cursor = m_editor.Cursor();
    const int last = m_doc.LineCount() - 1;
    LadderCellPos next;
    if (cursor.column == 0 && n < 0) {
        next = {kCoilColumn, cursor.line - 1};
    } else {
        // Columns beyond the last carry over into the next line. A step back from column 0 is
        // handled above, since a negative column would not carry that way.
        const int column = cursor.column + n;
        next = {column % kLadderColumns, cursor.line + column / kLadderColumns};
    }
    // Past the end the cursor stays on the last coil, so a search down can find that cell again;
    // ReplaceAll ends on such a repeat.
    if (next.line > last) next = {kCoilColumn, last};
    if (next.line < 0) next = {0, 0};
    m_editor.SetCursor(next);
    m_ui.ShowCursor(m_editor.Cursor());
}

void LadderReplacer::StepPast(int position, ReplaceDirection direction) {
    // The next slot is two columns from a contact, with the connector between them, but one column
    // from a coil.
    if (direction != ReplaceDirection::Up) MoveCursor(IsCoilPosition(position) ? 1 : 2);
}

// Looks through the coil slots of all 125 records, including the cell about to be replaced. A
// block is compared with its prefix from byte 12, other coils from byte 13, so their modifier does
// not matter.
std::string LadderReplacer::UsedCoil(const std::string& newText) const {
    const LadderProgram& program = m_doc.Ladder();
    const bool block = IsBlockName(newText);
    for (int line = 0; line < LadderProgram::LineRecordCount; ++line) {
        const auto bytes = program.LineBytes(line);
        const bool same = block ? std::memcmp(bytes.data() + 12, newText.data(), 4) == 0
                                : std::memcmp(bytes.data() + 13, newText.data(), 3) == 0;
        if (same) return block ? newText : newText.substr(0, 3);
    }
    return {};
}

void LadderReplacer::Write(int position, const std::string& newText) {
    auto bytes = m_doc.Ladder().LineBytes(position / 16);
    const size_t at = static_cast<size_t>(position % 16);
    const char c = newText[0];
    if (IsCoilPosition(position)) {
        if (IsBlockName(newText)) {
            std::memcpy(bytes.data() + 12, newText.data(), 4);
            return;
        }
        // Has to be read before the name is overwritten. A Q or M written over another Q or M
        // keeps the modifier, so a set coil stays set.
        const bool wasBlock =
            (bytes[12] == 'A' && bytes[13] == 'S') || (bytes[12] == 'M' && bytes[13] == 'D');
        // A plain coil: no block prefix stays behind in the modifier byte.
        if (std::strchr("CFGT", c) || wasBlock) bytes[12] = c == ' ' ? uint8_t{' '} : LadderLine::PlainCoil;
    }
    // Three bytes are copied, letter and two digits, even from a four-character text such as
    // "D---". In a contact slot the connector behind them, and with it the wiring, stays
    // unchanged.
    std::memcpy(bytes.data() + at, newText.data(), 3);
}

LadderReplacer::Applied LadderReplacer::Apply(int position, const std::string& findText,
                                              const std::string& newText) {
    const bool coil = IsCoilPosition(position);
    const char c = newText[0];
    const bool block = IsBlockName(newText);
    // strchr also finds the closing NUL of its string, hence the extra test for '\0'.
    const bool contactOnly = std::strchr("-DIcdfgimqt", c) != nullptr && c != '\0';
    std::string used;
    bool refused = (contactOnly && coil) || (block && !coil);
    // The search for a used coil runs only if the slot can take the kind, so an empty `used` tells
    // the user interface that the kind was the reason.
    if (!refused && coil && (block || std::strchr("CFGT", c))) {
        used = UsedCoil(newText);
        refused = !used.empty();
    }
    if (refused) {
        const std::string shown = (c == 'D' || c == 'd') ? std::string(1, c) : newText;
        return m_ui.AskRefused(findText, shown, used) ? Applied::Refused : Applied::Stop;
    }
    Write(position, newText);
    m_doc.SetModifiedFlag();
    return Applied::Written;
}

// Runs after the cells are changed, so that the count and the snapshot include them.
void LadderReplacer::AfterWrite() {
    m_editor.RecountFreeCells();
    m_editor.SaveUndoSnapshot();
    m_ui.ShowCursor(m_editor.Cursor());
}

void LadderReplacer::Next(const std::string& findTyped, const std::string& newTyped,
                          ReplaceDirection direction) {
    std::string findText;
    std::string newText;
    if (!CheckTexts(findTyped, newTyped, findText, newText)) return;
    const std::optional<int> position = SearchNext(findText, direction);
    if (!position) {
        m_ui.ShowNotFound(findText);
        return;
    }
    if (!m_ui.AskReplace(findTyped, newTyped)) {
        StepPast(*position, direction);
        return;
    }
    // Apply gets the typed find text, which it needs just for the question on a refusal.
    switch (Apply(*position, findTyped, newText)) {
        case Applied::Written:
            MoveCursor(IsCoilPosition(*position) ? 1 : 2);
            AfterWrite();
            break;
        case Applied::Refused:
            StepPast(*position, direction);
            break;
        case Applied::Stop:
            break;
    }
}

int LadderReplacer::ReplaceAll(const std::string& findTyped, const std::string& newTyped,
                               ReplaceDirection direction) {
    std::string findText;
    std::string newText;
    if (!CheckTexts(findTyped, newTyped, findText, newText)) return 0;
    std::optional<int> position = SearchNext(findText, direction);
    if (!position) {
        m_ui.ShowNotFound(findText);
        return 0;
    }
    if (!m_ui.AskReplace(findTyped, newTyped)) return 0;
    std::set<int> visited;
    int written = 0;
    // A refused cell still matches, and so may a rewritten one. The run ends at the first position
    // that comes up a second time, which also ends an all-around search.
    while (position && visited.insert(*position).second) {
        const Applied applied = Apply(*position, findTyped, newText);
        if (applied == Applied::Stop) break;
        if (applied == Applied::Written) ++written;
        StepPast(*position, direction);
        position = SearchNext(findText, direction);
    }
    // Cells written before a stop stay written and are counted; one snapshot follows the whole
    // run.
    if (written > 0) AfterWrite();
    return written;
}

}  // namespace q730
