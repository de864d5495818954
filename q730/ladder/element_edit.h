// The element editor without its window: the kinds of its pages, the working
// copies of the block tables that the pages edit, and the checks and the
// write-back of its OK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "q730/ladder/ladder_editor.h"

namespace q730 {

struct LadderProgram;

// The editor's tabs in order: Q, M, T, C, G, F, AS, MD and the empty coil.
// Page kinds are the coil tools' numbers (ToolEmptyCoil for the empty coil).
inline constexpr int kElementTabCount = 9;
int PageKindOfTab(int tab);
// The tab of a page kind; -1 for a number that names no page.
int TabOfPageKind(int pageKind);
// The tab texts: "Q" ... "MD" and "' '" for the empty coil.
const char* TabText(int tab);

// The page kind a program line's coil holds ('Q', 'M', 'T', 'C', 'G', 'F' in
// byte 13, "AS" and "MD" in bytes 12-13); 0 for any other coil.
int CoilKindOfLine(const LadderLine& line);

// Coil types of Q and M coils (0 plain, 1 set, 2 reset, 3 pulse) and their
// modifier bytes; any other modifier reads as plain.
int CoilTypeFromModifier(uint8_t modifier);
uint8_t ModifierFromCoilType(int coilType);

// A page's working copy of its block table: the region the page edits, taken
// from the editor's copy of the block area. The saved copy lets the page drop
// its edits when another block is chosen.
class BlockTable {
public:
    // The table of a block page kind (T, C, G, F, AS, MD); empty for others.
    static std::optional<BlockTable> ForPage(int pageKind);

    void Fill(const CoilEdit& edit);
    // Puts the saved copy back over the working one.
    void DropEdits() { m_working = m_saved; }
    // The record of block index i (0-based): region offset 1 + size x i.
    std::span<uint8_t> Record(int index);
    std::span<const uint8_t> Record(int index) const;
    int Count() const { return m_count; }
    // Writes the working copy over its region of the editor's block copy.
    void WriteBack(CoilEdit& edit) const;

private:
    BlockTable(size_t offset, size_t size, size_t recordSize, int count)
        : m_offset(offset), m_recordSize(recordSize), m_count(count), m_working(size), m_saved(size) {}

    size_t m_offset;
    size_t m_recordSize;
    int m_count;
    std::vector<uint8_t> m_working;
    std::vector<uint8_t> m_saved;
};

// Why OK was refused: the message's string number and its text, and whether
// the focus goes to the page's number list.
struct ElementEditConflict {
    int stringId = 0;
    std::string text;
    bool focusNumber = true;
};

// What the editor knows at OK: the coil slot it was opened on and the choice
// on the page shown.
struct ElementEditChoice {
    int editedLine = 0;
    int slotKind = 0;
    int slotNumber = 0;
    int pageKind = ToolEmptyCoil;
    // Block or number index of the page (0-based).
    int index = 0;
    int coilType = 0;
};

// The checks of OK: a block kind's number taken by another line's coil, and
// the timer rule (a pulse timer holds its number and the next one).
std::optional<ElementEditConflict> CheckElementEdit(const LadderProgram& program,
                                                    const ElementEditChoice& choice);

// OK after the checks passed: the page's table (when it has one) into the
// editor's block copy, the page kind, number and modifier into the result.
void ApplyElementEdit(const ElementEditChoice& choice, const BlockTable* table, CoilEdit& edit);

}  // namespace q730
