/*
 * Maps between tabs, page kinds and coil bytes, checks an edited coil against the rest of the
 * program and carries the choice into a CoilEdit. A BlockTable is a working copy of one parameter
 * region: ForPage picks the region, Fill loads it from the edit, Record exposes single records for
 * change, and WriteBack returns the region. CheckElementEdit belongs before ApplyElementEdit,
 * which performs no checks of its own.
 */
#include "q730/ladder/element_edit.h"

#include <algorithm>
#include <array>

#include "q730/ladder/element_strings.h"
#include "q730/ladder/function_blocks.h"
#include "q730/ladder/ladder_program.h"
#include "q730/ladder/ladder_strings.h"
#include "q730/ladder/operand_text.h"
#include "shared/base/hex_digits.h"
#include "shared/base/string_table.h"

namespace q730 {

namespace {

constexpr std::array<int, kElementTabCount> kTabPages = {ToolQ, ToolM,  ToolT,  ToolC,        ToolG,
                                                         ToolF, ToolAs, ToolMd, ToolEmptyCoil};
constexpr std::array<const char*, kElementTabCount> kTabTexts = {"Q", "M",  "T",  "C",  "G",
                                                                 "F", "AS", "MD", "' '"};

// Q, M and the empty coil are left out, so CheckReuse lets their numbers repeat on several lines.
bool IsBlockKind(int kind) {
    return kind == ToolT || kind == ToolC || kind == ToolG || kind == ToolF || kind == ToolAs ||
           kind == ToolMd;
}

// Bytes 14 and 15 hold the number as two hex digits: '1' and 'A' give 26. Other characters give
// -1.
int LineNumber(const LadderLine& line) {
    const int high = HexCharToNibble(static_cast<char>(line.bytes[14]));
    const int low = HexCharToNibble(static_cast<char>(line.bytes[15]));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Replaces the first "%s" of a resource text; the texts are ours, but a
// user's program never reaches a printf format.
std::string WithName(int stringId, const std::string& name) {
    std::string text = LoadString(stringId);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

ElementEditConflict UsedByAnother(const LadderLine& line, int number) {
    const char prefix0 = static_cast<char>(line.bytes[12]);
    const char prefix1 = static_cast<char>(line.bytes[13]);
    const std::string digits = HexNamed("", number);
    // AS and MD spend bytes 12 and 13 on their two letters. For the other kinds byte 12 is the
    // modifier, so their message takes prefix1 alone.
    if ((prefix0 == 'A' && prefix1 == 'S') || (prefix0 == 'M' && prefix1 == 'D')) {
        std::string text = LoadString(kStrBlockUsedTwice);
        const size_t at = text.find("%c%c%s");
        if (at != std::string::npos) text.replace(at, 6, std::string{prefix0, prefix1} + digits);
        return {kStrBlockUsedTwice, text, true};
    }
    return {kStrCoilUsedTwice, WithName(kStrCoilUsedTwice, std::string(1, prefix1) + digits), true};
}

std::optional<ElementEditConflict> CheckReuse(const LadderProgram& program, const ElementEditChoice& choice) {
    const int number = choice.index + 1;
    if (!IsBlockKind(choice.pageKind)) return std::nullopt;
    // The scan below does not skip the edited line, so a slot that keeps its own kind and number
    // has to leave here or it would clash with itself.
    if (choice.pageKind == choice.slotKind && number == choice.slotNumber) return std::nullopt;
    for (int line = 0; line < BaseLineCount; ++line) {
        const LadderLine record = program.Line(line);
        if (CoilKindOfLine(record) == choice.pageKind && LineNumber(record) == number)
            return UsedByAnother(record, number);
    }
    return std::nullopt;
}

ElementEditConflict TimerConflict(int number, bool focusNumber) {
    return {kStrCoilUsedTwice, WithName(kStrCoilUsedTwice, HexNamed("T", number)), focusNumber};
}

// A pulse timer holds its own number and the next one.
std::optional<ElementEditConflict> CheckTimers(const LadderProgram& program,
                                               const ElementEditChoice& choice) {
    const int t = choice.index + 1;
    const bool pulse = choice.coilType == 3;
    for (int line = 0; line < BaseLineCount; ++line) {
        if (line == choice.editedLine) continue;
        const LadderLine record = program.Line(line);
        if (record.bytes[13] != 'T') continue;
        const int m = LineNumber(record);
        if (m < 0) continue;
        const bool otherPulse = record.bytes[12] == LadderLine::PulseCoil;
        // A pulse timer 4 takes 4 and 5, so a timer 4 or 5 on another line clashes. Equal numbers
        // get this far just when CheckReuse passed the choice as the slot's own.
        if (m == t || (pulse && m == t + 1)) return TimerConflict(m, !pulse);
        // The reverse case: a pulse timer 3 on another line already holds 4, so timer 4 is
        // refused, pulse or not.
        if (otherPulse && t == m + 1) return TimerConflict(m + 1, !pulse);
    }
    return std::nullopt;
}

}  // namespace

int PageKindOfTab(int tab) {
    return tab >= 0 && tab < kElementTabCount ? kTabPages[static_cast<size_t>(tab)] : ToolEmptyCoil;
}

int TabOfPageKind(int pageKind) {
    const auto it = std::ranges::find(kTabPages, pageKind);
    return it == kTabPages.end() ? -1 : static_cast<int>(it - kTabPages.begin());
}

const char* TabText(int tab) {
    return tab >= 0 && tab < kElementTabCount ? kTabTexts[static_cast<size_t>(tab)] : "";
}

// The kind letter sits in byte 13. 'S' needs an 'A' in byte 12 to count as AS, while 'D' is taken
// as MD without that test. 0 means no kind matched.
int CoilKindOfLine(const LadderLine& line) {
    switch (line.bytes[13]) {
        case 'Q':
            return ToolQ;
        case 'M':
            return ToolM;
        case 'T':
            return ToolT;
        case 'C':
            return ToolC;
        case 'G':
            return ToolG;
        case 'F':
            return ToolF;
        case 'D':
            return ToolMd;
        case 'S':
            return line.bytes[12] == 'A' ? ToolAs : 0;
        default:
            return 0;
    }
}

int CoilTypeFromModifier(uint8_t modifier) {
    switch (modifier) {
        case LadderLine::SetCoil:
            return 1;
        case LadderLine::ResetCoil:
            return 2;
        case LadderLine::PulseCoil:
            return 3;
        default:
            return 0;
    }
}

// Inverse of CoilTypeFromModifier for types 0 to 3; a type out of range gives a plain coil instead
// of reading past the array.
uint8_t ModifierFromCoilType(int coilType) {
    constexpr uint8_t kModifiers[] = {LadderLine::PlainCoil, LadderLine::SetCoil, LadderLine::ResetCoil,
                                      LadderLine::PulseCoil};
    return coilType >= 0 && coilType <= 3 ? kModifiers[coilType] : LadderLine::PlainCoil;
}

std::optional<BlockTable> BlockTable::ForPage(int pageKind) {
    const auto table = [](size_t start, size_t size, size_t recordSize, int count) {
        // CoilEdit::blocks begins at BlockRegionStart, so the region's start is made relative to
        // it before it serves as an offset there.
        return BlockTable(start - LadderProgram::BlockRegionStart, size, recordSize, count);
    };
    switch (pageKind) {
        case ToolT:
            return table(TimerBlock::RegionStart, TimerBlock::RegionSize, TimerBlock::Size,
                         TimerBlock::Count);
        case ToolC:
            return table(CounterBlock::RegionStart, CounterBlock::RegionSize, CounterBlock::Size,
                         CounterBlock::Count);
        case ToolG:
            return table(ComparatorBlock::RegionStart, ComparatorBlock::RegionSize, ComparatorBlock::Size,
                         ComparatorBlock::Count);
        case ToolF:
            return table(InverterBlock::RegionStart, InverterBlock::RegionSize, InverterBlock::Size,
                         InverterBlock::Count);
        case ToolAs:
            return table(AsBlock::RegionStart, AsBlock::RegionSize, AsBlock::Size, AsBlock::Count);
        case ToolMd:
            // The MD page works on the MD region alone, as its write-back does.
            return table(MdBlock::RegionStart, MdBlock::RegionSize, MdBlock::Size, MdBlock::Count);
        default:
            return std::nullopt;
    }
}

void BlockTable::Fill(const CoilEdit& edit) {
    const auto first = edit.blocks.begin() + static_cast<std::ptrdiff_t>(m_offset);
    std::copy(first, first + static_cast<std::ptrdiff_t>(m_working.size()), m_working.begin());
    m_saved = m_working;
}

std::span<uint8_t> BlockTable::Record(int index) {
    // An index out of range is pulled to the nearest record, so -1 yields the first. Records begin
    // after one leading byte: with a record size of 6, index 2 would start at 1 + 6 * 2 = 13. The
    // span points into m_working, so writes through it change the table directly.
    const int i = std::clamp(index, 0, m_count - 1);
    return std::span<uint8_t>(m_working).subspan(1 + m_recordSize * static_cast<size_t>(i), m_recordSize);
}

std::span<const uint8_t> BlockTable::Record(int index) const {
    const int i = std::clamp(index, 0, m_count - 1);
    return std::span<const uint8_t>(m_working).subspan(1 + m_recordSize * static_cast<size_t>(i),
                                                       m_recordSize);
}

void BlockTable::WriteBack(CoilEdit& edit) const {
    // The whole region goes back, so changes to other records of the same page are stored along
    // with the chosen one.
    std::ranges::copy(m_working, edit.blocks.begin() + static_cast<std::ptrdiff_t>(m_offset));
}

std::optional<ElementEditConflict> CheckElementEdit(const LadderProgram& program,
                                                    const ElementEditChoice& choice) {
    // A reuse conflict wins for timers too. CheckTimers then covers the second number of pulse
    // timers and repeats of the slot's own number on other lines.
    if (auto conflict = CheckReuse(program, choice)) return conflict;
    if (choice.pageKind == ToolT) return CheckTimers(program, choice);
    return std::nullopt;
}

void ApplyElementEdit(const ElementEditChoice& choice, const BlockTable* table, CoilEdit& edit) {
    edit.page = choice.pageKind;
    // An empty coil sets the page alone; number, modifier and blocks keep their earlier values,
    // even when a table is passed.
    if (choice.pageKind == ToolEmptyCoil) return;
    edit.number = choice.index + 1;
    const bool typed = choice.pageKind == ToolQ || choice.pageKind == ToolM;
    // Q and M take the four coil types. For a timer type 3 alone counts, so type 1 on a timer ends
    // up as a plain coil.
    const bool pulseTimer = choice.pageKind == ToolT && choice.coilType == 3;
    edit.modifier = typed ? ModifierFromCoilType(choice.coilType)
                          : (pulseTimer ? LadderLine::PulseCoil : LadderLine::PlainCoil);
    if (table) table->WriteBack(edit);
}

}  // namespace q730
