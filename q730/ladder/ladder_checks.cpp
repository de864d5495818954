/*
 * Scans the program lines for coils and contacts that break the rules, and collects which function
 * blocks the coils use. Each scan reads a line's contact slots or its coil bytes 12 to 15: prefix,
 * letter and two number digits. An AS or MD coil spreads its name over prefix and letter, so the
 * scans treat that pair apart from single-letter coils. The scans leave the program unchanged and
 * report the first problem in line order.
 */
#include "q730/ladder/ladder_checks.h"

#include <string_view>
#include <vector>

#include "q730/ladder/element_usage.h"
#include "q730/ladder/ladder_program.h"
#include "q730/ladder/ladder_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace q730 {

namespace {

// A space and a zero byte both count as an empty slot.
bool IsBlank(uint8_t letter) {
    return letter == ' ' || letter == 0;
}

bool ContactFits(const LadderLine& line, int slot) {
    const auto at = LadderLine::Offset(slot);
    const char letter = static_cast<char>(line.bytes[at]);
    // Wires and D contacts pass before the number test because they carry no element number; the
    // editor stores a D contact as "D--".
    if (IsBlank(line.bytes[at]) || letter == '-' || letter == 'D' || letter == 'd') return true;
    if (ElementLimit(letter) == 0) return false;
    return ElementNumber(letter, static_cast<char>(line.bytes[at + 1]),
                         static_cast<char>(line.bytes[at + 2])) > 0;
}

bool CoilFits(const LadderLine& line) {
    const uint8_t prefix = line.bytes[12];
    const char letter = line.CoilLetter();
    const char high = static_cast<char>(line.bytes[14]);
    const char low = static_cast<char>(line.bytes[15]);
    if (IsBlank(line.bytes[13])) return true;
    // Tested ahead of the letter list below, which has neither 'S' nor 'D' and would refuse these
    // coils.
    if ((prefix == 'A' && letter == 'S') || (prefix == 'M' && letter == 'D'))
        return ElementNumber(letter, high, low, kBlockLimitAsMd) > 0;
    if (std::string_view("QMTCGF").find(letter) == std::string_view::npos) return false;
    return ElementNumber(letter, high, low) > 0;
}

// Turns zero bytes into spaces, so two slots that differ just in how they store a blank give equal
// text.
std::string SlotText(const LadderLine& line, size_t at, size_t length) {
    std::string text;
    for (size_t i = at; i < at + length; ++i)
        text += IsBlank(line.bytes[i]) ? ' ' : static_cast<char>(line.bytes[i]);
    return text;
}

}  // namespace

UsedBlocks MarkUsedBlocks(const LadderProgram& program) {
    UsedBlocks used;
    for (int n = 0; n < BaseLineCount; ++n) {
        const LadderLine line = program.Line(n);
        const char letter = line.CoilLetter();
        if (letter == ' ') continue;
        const char prefix = static_cast<char>(line.CoilModifier());
        const char high = static_cast<char>(line.bytes[14]);
        const char low = static_cast<char>(line.bytes[15]);
        if ((prefix == 'A' && letter == 'S') || (prefix == 'M' && letter == 'D')) {
            const int number = ElementNumber(letter, high, low, kBlockLimitAsMd);
            // Numbers index the arrays directly and entry 0 stays unused; with five entries, the
            // limit must not exceed 4.
            if (number > 0) (prefix == 'A' ? used.as : used.md)[static_cast<size_t>(number)] = true;
            continue;
        }
        // The limit of 8 matches the nine-entry arrays, whose last index is 8.
        const int number = ElementNumber(letter, high, low, 8);
        if (number <= 0) continue;
        const auto at = static_cast<size_t>(number);
        switch (letter) {
            case 'T':
                used.t[at] = true;
                break;
            case 'C':
                used.c[at] = true;
                break;
            case 'G':
                used.g[at] = true;
                break;
            case 'F':
                used.f[at] = true;
                break;
            default:
                break;
        }
    }
    return used;
}

std::optional<std::string> FindDuplicateCoil(const LadderProgram& program) {
    std::vector<std::string> keys;
    for (int n = 0; n < BaseLineCount; ++n) {
        const LadderLine line = program.Line(n);
        const uint8_t prefix = line.CoilModifier();
        // Any prefix other than 'A' or 'M' is replaced by a space, so the same timer counts as a
        // duplicate even under different modifiers.
        std::string key =
            prefix == 'A' || prefix == 'M' ? SlotText(line, 12, 4) : " " + SlotText(line, 13, 3);
        // Position 1 is the coil letter in both key forms: 'S' in "AS01", 'T' in " T03".
        const char kind = key[1];
        if (kind != ' ' && kind != 'M' && kind != 'Q') {
            for (const std::string& earlier : keys) {
                if (earlier == key) return key;
            }
        }
        keys.push_back(std::move(key));
    }
    return std::nullopt;
}

bool CheckLadderProgram(const LadderProgram& program) {
    const std::optional<std::string> key = FindDuplicateCoil(program);
    if (!key) return true;
    Ui().ShowMessage(FillText(LoadString(kStrCoilUsedTwice), {*key}), MessageKind::Information);
    return false;
}

int DisplayLineOf(const LadderProgram& program, int programLine) {
    for (int d = 0; d < MaxDisplayLines; ++d) {
        if (!program.IsCommentLine(d) && program.ProgramLineOf(d) == programLine) return d;
    }
    return programLine;
}

// Within a line the contacts are tested from left to right before the coil, so the leftmost bad
// slot is reported.
std::optional<BadElement> FindBadElement(const LadderProgram& program) {
    for (int n = 0; n < BaseLineCount; ++n) {
        const LadderLine line = program.Line(n);
        for (int slot = 0; slot < LadderLine::ContactSlots; ++slot) {
            if (!ContactFits(line, slot))
                return BadElement{DisplayLineOf(program, n), SlotText(line, LadderLine::Offset(slot), 3)};
        }
        if (!CoilFits(line)) {
            // An AS or MD name starts in the prefix byte, so the text needs all four bytes; other
            // coils are shown without their modifier.
            const bool block = line.bytes[12] == 'A' || line.bytes[12] == 'M';
            return BadElement{DisplayLineOf(program, n),
                              block ? SlotText(line, 12, 4) : SlotText(line, 13, 3)};
        }
    }
    return std::nullopt;
}

}  // namespace q730
