/*
 * Turns typed text or a symbol into target strings and compares them with the raw bytes of the
 * line records. NormaliseFindText and SymbolTargets produce the targets, and both searches test
 * each slot through CellMatches. FindNextCell stops at the first match beyond the cursor, while
 * FindAllCells collects a row for each match. Both walk display lines, skip comment lines and map
 * the rest to program lines. Nothing here changes the document or keeps state between calls.
 */
#include "q730/ladder/ladder_find.h"

#include <algorithm>
#include <cstring>

#include "q730/ladder/elem_note.h"
#include "q730/ladder/ladder_document.h"
#include "q730/ladder/operand_text.h"

namespace q730 {

namespace {

// '0' does not count, so NormaliseFindText leaves "I0" without an inserted zero and pads it to "I0
// ".
bool IsHexDigit(char c, bool lower) {
    return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'F') || (lower && c >= 'a' && c <= 'f');
}

// The character of a target at a position; NUL past its end, as the bytes
// after a C string's end compare.
char CharAt(const std::string& text, size_t pos) {
    return pos < text.size() ? text[pos] : '\0';
}

// `from + i` may run past the target; CharAt then gives NUL, so the missing characters match only
// zero bytes.
bool BytesEqual(const uint8_t* bytes, const std::string& target, size_t from, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (static_cast<char>(bytes[i]) != CharAt(target, from + i)) return false;
    }
    return true;
}

bool AnyTargetMatches(const LadderProgram& program, int line, int slot,
                      const std::vector<std::string>& targets, bool everyPair) {
    for (const std::string& target : targets) {
        if (CellMatches(program, line, slot, target, everyPair)) return true;
    }
    return false;
}

// Display line d is a program line the searches visit: not a comment line,
// and one of the 80 program lines.
bool SearchedLine(const LadderProgram& program, int d, int& line) {
    // False has two meanings that callers tell apart with IsCommentLine: a comment line is passed
    // over, while a line past the program lines ends a downward search.
    if (program.IsCommentLine(d)) return false;
    line = program.ProgramLineOf(d);
    return line < BaseLineCount;
}

}  // namespace

std::string NormaliseFindText(std::string text, bool findAll) {
    static constexpr const char* kLetters = "CFGIMQTcfgimqt";
    // The case of the letter and digit is kept: "ma" becomes "m0a".
    if (text.size() == 2 && std::strchr(kLetters, text[0]) && IsHexDigit(text[1], true)) {
        text.insert(1, "0");
    } else if (text == "D" || text == "d" || text == "-") {
        text += "--";
    } else if (text == "--") {
        text += "-";
    } else if (findAll && text == " ") {
        text += "    ";
    }
    // Only lengthens; longer texts stay whole, and CellMatches relies on the length to recognise a
    // four-character coil target.
    if (text.size() < 3) text.resize(3, ' ');
    return text;
}

bool CellMatches(const LadderProgram& program, int programLine, int slot, const std::string& target,
                 bool everyPair) {
    const auto bytes = program.LineBytes(programLine);
    const bool coil = slot == 3;
    const bool wholeCoil = coil && target.size() == 4;
    // The coil slot starts at byte 12 and its letter is at 13, so a three-character target skips
    // the first byte and a four-character one includes it.
    const uint8_t* cell = bytes.data() + (coil ? (wholeCoil ? 12 : 13) : LadderLine::Offset(slot));
    const size_t count = wholeCoil ? 4 : 3;
    const size_t half = target.size() / 2;
    // Position 0 is tried even for an empty target. With `everyPair`, "AS01" has half = 2 and is
    // also tried from position 2, as "01" followed by NULs; a three-character target has half = 1
    // and gets no second try.
    for (size_t pos = 0; pos == 0 || (everyPair && pos / 2 < half); pos += 2) {
        if (BytesEqual(cell, target, pos, count)) return true;
    }
    return false;
}

std::vector<std::string> SymbolTargets(const CElemNote& notes, const std::string& symbol) {
    std::vector<std::string> targets;
    for (int32_t kind = 1; kind <= 26; ++kind) {
        if (kind > 14 && kind < 20) continue;
        const CKeyedTextList* list = notes.FindList(kind);
        if (!list) continue;
        for (const CKeyedTextList::Entry& entry : list->Entries()) {
            // Keys count from 0 and element numbers from 1, so key 2 names element 3. Several
            // elements may share a note, and each becomes a target.
            if (entry.text == symbol) targets.push_back(HexNamed(CElemNote::KindPrefix(kind), entry.key + 1));
        }
    }
    return targets;
}

std::optional<LadderCellPos> FindNextCell(const LadderDocument& doc, LadderCellPos cursor,
                                          const std::vector<std::string>& targets, bool down) {
    const LadderProgram& program = doc.Ladder();
    if (targets.empty()) return std::nullopt;
    int line = 0;
    // The cursor's own slot is left out, so repeating the search moves on. Column 2 starts at slot
    // 2; the coil column gives 4, which skips the slot loop and goes to the next line.
    if (down) {
        // A cursor above the first line starts at its first slot.
        int first = cursor.line < 0 ? 0 : cursor.column / 2 + 1;
        for (int d = std::max(cursor.line, 0); d < MaxDisplayLines; ++d, first = 0) {
            if (!SearchedLine(program, d, line)) {
                if (!program.IsCommentLine(d)) break;
                continue;
            }
            for (int slot = first; slot <= 3; ++slot) {
                if (AnyTargetMatches(program, line, slot, targets, true))
                    return LadderCellPos{SlotColumn(slot), d};
            }
        }
        return std::nullopt;
    }
    // Column 6 starts at slot 2 and column 3 at slot 1. Column 0 gives -1, so the search goes
    // straight to the coil of the line above.
    int first = (cursor.column + 1) / 2 - 1;
    for (int d = std::min(cursor.line, MaxDisplayLines - 1); d >= 0; --d, first = 3) {
        // No break here, unlike the downward search: from below the last program line, going up
        // can still reach lines to search.
        if (!SearchedLine(program, d, line)) continue;
        for (int slot = first; slot >= 0; --slot) {
            if (AnyTargetMatches(program, line, slot, targets, true))
                return LadderCellPos{SlotColumn(slot), d};
        }
    }
    return std::nullopt;
}

std::vector<FindResult> FindAllCells(const LadderDocument& doc, const std::vector<std::string>& targets) {
    const LadderProgram& program = doc.Ladder();
    std::vector<FindResult> results;
    int line = 0;
    for (int d = 0; d < MaxDisplayLines; ++d) {
        if (!SearchedLine(program, d, line)) {
            if (!program.IsCommentLine(d)) break;
            continue;
        }
        for (int slot = 0; slot <= 3; ++slot) {
            for (const std::string& target : targets) {
                // Targets are compared from their first character only. One cell can add several
                // rows when several targets match it.
                if (!CellMatches(program, line, slot, target, false)) continue;
                std::string shown = target;
                if (shown == "D--" || shown == "d--") shown.replace(1, 2, "  ");
                results.push_back({shown, d, SlotColumn(slot)});
            }
        }
    }
    return results;
}

}  // namespace q730
