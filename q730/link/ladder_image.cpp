// Codes, line blocks and the order of the download requests of the ladder
// program's drive image.
#include "q730/link/ladder_image.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "q730/ladder/element_usage.h"
#include "q730/ladder/ladder_program.h"
#include "q730/ladder/operand_text.h"
#include "q730/link/ladder_link_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/hex_digits.h"
#include "shared/base/string_table.h"

namespace q730 {

namespace {

// Indexed by the low three bits of a cell code's high nibble, less one: nibble 1 gives I, 7 gives
// Q. The order is part of the code format.
constexpr char kKindLetters[] = "ITCMFGQ";

// A slot is four bytes: letter, two digits, connector. The wire and the two edges carry no number,
// so they are coded before ElementNumber is asked; a number below 1 gives the empty cell.
uint8_t ContactCode(const uint8_t* slot) {
    const char letter = static_cast<char>(slot[0]);
    if (letter == '-' || letter == 'D' || letter == 'd') return ContactCellCode(letter, 0);
    const int number = ElementNumber(letter, static_cast<char>(slot[1]), static_cast<char>(slot[2]));
    return number < 1 ? EmptyCell : ContactCellCode(letter, number);
}

uint8_t CoilCode(const uint8_t* slot) {
    const char letter = static_cast<char>(slot[1]);
    // AS and MD put their first letter in the modifier byte, so both bytes must match before the
    // block limit replaces the default one.
    const bool block = (slot[0] == 'A' && letter == 'S') || (slot[0] == 'M' && letter == 'D');
    const int number = ElementNumber(letter, static_cast<char>(slot[2]), static_cast<char>(slot[3]),
                                     block ? kBlockLimitAsMd : 0);
    return number < 1 ? EmptyCell : CoilCellCode(slot[0], letter, number);
}

// Only the last digit is hexadecimal, so 16 is written as "10" and 10 as a "0" followed by the hex
// digit for ten.
void WriteDigits(uint8_t* at, int number) {
    at[0] = static_cast<uint8_t>('0' + number / 16);
    at[1] = static_cast<uint8_t>(NibbleToHexChar(static_cast<uint8_t>(number % 16)));
}

// Reverses ContactCode. 0x4B splits into 0x40, letter M, and 0x0B + 1 = 12. A code that names no
// element returns false before the slot is touched.
bool DecodeContact(uint8_t code, uint8_t* slot) {
    uint8_t letter = ' ';
    uint8_t digits[2] = {' ', ' '};
    uint8_t connector = ' ';
    if (code == WireCell || code == RisingEdgeCell || code == FallingEdgeCell) {
        letter = static_cast<uint8_t>(CellCodeToLetter(code));
        digits[0] = digits[1] = '-';
        connector = '-';
    } else if (code != EmptyCell) {
        letter = static_cast<uint8_t>(CellCodeToLetter(code & 0xF0));
        const int number = (code & 0x0F) + 1;
        if (letter == 0 || number > ElementLimit(static_cast<char>(letter))) return false;
        WriteDigits(digits, number);
        connector = '-';
    }
    slot[0] = letter;
    slot[1] = digits[0];
    slot[2] = digits[1];
    // A connector that is already there may be a link set by DecodeLinkNibble for the block above,
    // so it must survive.
    if (slot[3] == 0) slot[3] = connector;
    return true;
}

bool DecodeCoil(uint8_t code, uint8_t* slot) {
    if (code == 0) {
        std::fill_n(slot, 4, uint8_t{' '});
        return true;
    }
    // Plain Q coils are the bare codes 8 to 10. Their high nibble is 0 and would match no class,
    // so the whole code is passed on.
    const int coilClass = code >= 8 && code <= 10 ? code : (code & 0xF0);
    uint8_t kind = 0;
    const char letter = CoilCodeToLetter(coilClass, kind);
    const int low = code & 0x0F;
    // Q numbers start at low nibble 8, the other coils at 0: 0x48 is a set coil on Q1, 0x72 is AS
    // number 3. 0x47 would give Q0 and is refused below.
    const int number = letter == 'Q' ? low - 7 : low + 1;
    const bool block = letter == 'S' || letter == 'D';
    const int limit = block ? kBlockLimitAsMd : ElementLimit(letter);
    if (letter == 0 || number < 1 || number > limit) return false;
    slot[0] = kind;
    slot[1] = static_cast<uint8_t>(letter);
    WriteDigits(slot + 2, number);
    return true;
}

bool IsBlank(uint8_t b) {
    return b == ' ' || b == 0;
}

}  // namespace

std::optional<uint8_t> ElementRefCode(uint8_t letter, uint8_t number) {
    if (letter == 'L') return uint8_t{0};
    if (number < 1 || number > ElementLimit(static_cast<char>(letter))) return std::nullopt;
    return ContactCellCode(static_cast<char>(letter), number);
}

char CellCodeToLetter(int code) {
    switch (code) {
        case 1:
            return '-';
        case 8:
            return 'D';
        case 9:
            return 'd';
        default:
            break;
    }
    const int high = (code >> 4) & 0x0F;
    // High nibble 8 must be refused here, as (8 & 7) - 1 would index in front of the table. 0xC0
    // passes: 12 & 7 is 4, which picks M, and being above 8 it becomes m.
    if (code < 16 || high == 8) return 0;
    const char letter = kKindLetters[(high & 7) - 1];
    return high > 8 ? static_cast<char>(std::tolower(letter)) : letter;
}

// kindByte is written only when a letter is found; after a return of 0 it still holds what the
// caller put there.
char CoilCodeToLetter(int coilClass, uint8_t& kindByte) {
    struct Coil {
        int coilClass;
        char letter;
        uint8_t kind;
    };
    static constexpr Coil kCoils[] = {
        {0x40, 'Q', LadderLine::SetCoil},
        {0x80, 'Q', LadderLine::ResetCoil},
        {0xC0, 'Q', LadderLine::PulseCoil},
        {0x10, 'M', LadderLine::PlainCoil},
        {0x50, 'M', LadderLine::SetCoil},
        {0x90, 'M', LadderLine::ResetCoil},
        {0xD0, 'M', LadderLine::PulseCoil},
        {0x20, 'T', LadderLine::PlainCoil},
        {0x30, 'F', LadderLine::PlainCoil},
        {0x60, 'C', LadderLine::PlainCoil},
        {0xA0, 'G', LadderLine::PlainCoil},
        {0x70, 'S', 'A'},
        {0xB0, 'D', 'M'},
    };
    if (coilClass >= 8 && coilClass <= 10) {
        kindByte = LadderLine::PlainCoil;
        return 'Q';
    }
    for (const Coil& coil : kCoils) {
        if (coil.coilClass == coilClass) {
            kindByte = coil.kind;
            return coil.letter;
        }
    }
    return 0;
}

// The image is laid out by column, not by line: bytes 0 to 3 hold the first contact of the four
// lines, 4 to 11 the next two columns, 12 to 15 the coils. The second contact of the third line
// lands in byte 4 * 1 + 2 = 6. Bytes 16 to 19 stay 0.
LineBlockImage EncodeLineBlock(std::span<const uint8_t, 64> lineText) {
    LineBlockImage image{};
    for (size_t j = 0; j < 4; ++j) {
        const uint8_t* line = lineText.data() + 16 * j;
        for (size_t c = 0; c < 3; ++c) image[4 * c + j] = ContactCode(line + 4 * c);
        image[12 + j] = CoilCode(line + 12);
    }
    return image;
}

// Adds the links that EncodeLineBlock cannot see, because the last one joins this block to the
// first line of the next. Bit 4 + j of byte 16 + c joins line j to the line below it in column c.
// DecodeLinkNibble takes the same bits shifted down to 0 to 3.
LineBlockImage EncodeLineBlockOf(const LadderProgram& program, int block) {
    const auto text = program.Range(LadderProgram::LineRecordsStart + static_cast<size_t>(block) * 64, 64);
    LineBlockImage image = EncodeLineBlock(std::span<const uint8_t, 64>(text.data(), 64));
    for (int j = 0; j < 4; ++j) {
        const int below = 4 * block + j + 1;
        // The last line of the last block has no line below it; reading on would leave the line
        // records.
        if (below >= BaseLineCount) break;
        const auto line = program.LineBytes(below);
        for (size_t c = 0; c < 3; ++c) {
            // A link is taken from the lower line's connector, where both LinkUp and LinkBoth mean
            // that it reaches upwards.
            const uint8_t connector = line[4 * c + 3];
            if (connector == LadderLine::LinkBoth || connector == LadderLine::LinkUp)
                image[16 + c] = static_cast<uint8_t>(image[16 + c] | (1 << (4 + j)));
        }
    }
    return image;
}

bool LineBlockHasContent(const LadderProgram& program, int block) {
    const auto text = program.Range(LadderProgram::LineRecordsStart + static_cast<size_t>(block) * 64, 64);
    return std::any_of(text.begin(), text.end(), [](uint8_t b) { return !IsBlank(b); });
}

// Stops at the first bad code, with the cells before it already written, so after false the
// program is partly changed. Bytes 16 to 18 are not applied here; the links need DecodeLinkNibble.
bool DecodeLineBlock(const LineBlockImage& image, LadderProgram& program, int firstLine) {
    for (int j = 0; j < 4; ++j) {
        const auto line = program.LineBytes(firstLine + j);
        for (size_t c = 0; c < 3; ++c) {
            if (!DecodeContact(image[4 * c + static_cast<size_t>(j)], line.data() + 4 * c)) return false;
        }
        if (!DecodeCoil(image[12 + static_cast<size_t>(j)], line.data() + 12)) return false;
    }
    return true;
}

void DecodeLinkNibble(LadderProgram& program, uint8_t nibble, int firstLine, int column) {
    const size_t connector = 4 * static_cast<size_t>(column) + 3;
    for (int j = 0; j < 4; ++j) {
        const int lower = firstLine + j + 1;
        // The last block's links would reach past the 80 lines.
        if (lower >= BaseLineCount) break;
        const bool set = (nibble >> j) & 1;
        program.LinkMapBytes(lower)[connector - 1] = set ? 0x03 : 0x00;
        if (!set) continue;
        program.LineBytes(lower)[connector] = LadderLine::LinkUp;
        uint8_t& upper = program.LineBytes(firstLine + j)[connector];
        // Inside the block the previous bit tells whether the upper line is also linked upwards.
        // For the first line that bit belongs to the block above, so the connector is asked
        // instead.
        const bool fromAbove = j >= 1 ? ((nibble >> (j - 1)) & 1) != 0 : upper == LadderLine::LinkUp;
        upper = fromAbove ? LadderLine::LinkBoth : LadderLine::LinkDown;
    }
}

// An odd last byte is dropped by the division. The bytes 0x12 0x34 become 0x1234.
std::vector<uint16_t> WordsOf(std::span<const uint8_t> data) {
    std::vector<uint16_t> words(data.size() / 2);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>(data[2 * i] << 8 | data[2 * i + 1]);
    return words;
}

std::vector<uint8_t> BytesOf(std::span<const uint16_t> words) {
    std::vector<uint8_t> data;
    for (uint16_t word : words) {
        data.push_back(static_cast<uint8_t>(word >> 8));
        data.push_back(static_cast<uint8_t>(word & 0xFF));
    }
    return data;
}

namespace {

// The download has one progress text for timers and counters together.
int BlockProgressText(const BlockTable& table) {
    return table.kind == BlockKind::Counter ? kStrSendingTimers : table.downloadText;
}

}  // namespace

// On false, writes still holds the requests built before the failing record, so the caller must
// not send them.
bool BuildLadderImage(const LadderProgram& program, std::vector<ImageWrite>& writes, std::string* problem) {
    writes.clear();
    for (int k = 0; k < kLineBlockCount; ++k) {
        if (!LineBlockHasContent(program, k)) continue;
        const LineBlockImage image = EncodeLineBlockOf(program, k);
        writes.push_back({static_cast<uint16_t>(kRegLineBlocks + kLineBlockRegisters * k), WordsOf(image),
                          FillText(LoadString(kStrLineBlock), {std::to_string(k + 1)}), kStrSendingLines, k,
                          kLineBlockCount});
    }
    const UsedBlocks used = MarkUsedBlocks(program);
    uint16_t mask = 0;
    for (const BlockTable& table : BlockTables()) {
        for (int n = 1; n <= table.count; ++n) {
            const auto record = program.Range(RecordStart(table, n), table.recordSize);
            // A skipped timer also leaves its bit in the mask clear.
            if (!IsBlockUsed(used, table.kind, n) || IsDefaultRecord(table, record)) continue;
            bool maskBit = false;
            const std::optional<std::vector<uint8_t>> data = EncodeBlock(table.kind, record, maskBit);
            if (!data) {
                if (problem) *problem = HexNamed(table.name, n);
                return false;
            }
            // Timer 1 owns bit 0, so timer 3 sets 0x0004.
            if (maskBit) mask = static_cast<uint16_t>(mask | (1 << (n - 1)));
            writes.push_back({static_cast<uint16_t>(table.firstRegister + table.stride * (n - 1)),
                              WordsOf(*data), HexNamed(table.name, n), BlockProgressText(table), n - 1,
                              table.count});
        }
        // The mask is complete only once the loop over the timers has ended. It is queued even
        // when it is 0 and no timer was queued.
        if (table.kind == BlockKind::Timer)
            writes.push_back({kRegTimerMask,
                              {mask},
                              LoadString(kStrTimerMask),
                              kStrSendingTimers,
                              table.count,
                              table.count + 1});
    }
    return true;
}

}  // namespace q730
