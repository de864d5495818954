/*
 * Turns the fixed byte area of a ladder program into lines, comments and block records, and ladder
 * elements into the one-byte codes of the drive image. The accessors check a line, slot or block
 * number and then turn it into an offset into one shared array. Line and the block readers return
 * copies, while the spans point into the array, so a write through them changes the program at
 * once. Line records and link maps are counted by program line, comments and flags by display
 * line; ProgramLineOf leads from the second count to the first.
 */
#include "q730/ladder/ladder_program.h"

#include <algorithm>
#include <stdexcept>

#include "q730/ladder/function_blocks.h"
#include "shared/base/hex_digits.h"

namespace q730 {

// The table follows the order of the enum, so index plus one is the enum value: 'q' stands at
// index 8 and gives 9, ClosedQ. Reordering only one of the two breaks the cast.
ElementKind ElementKindFromLetter(char letter) {
    static constexpr char kLetters[] = "IQMTCGFiqmtcgf";
    // The bound of 14 leaves out the string's closing NUL, so a zero byte gives None.
    for (int i = 0; i < 14; ++i) {
        if (kLetters[i] == letter) {
            return static_cast<ElementKind>(i + 1);
        }
    }
    return ElementKind::None;
}

int BcdToInt(uint8_t b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

// Tens go into the high nibble and units into the low one: 47 becomes 0x47. The tens are taken
// modulo 10, so hundreds are dropped and 123 becomes 0x23.
uint8_t IntToBcd(int value) {
    return static_cast<uint8_t>(((value / 10) % 10) << 4 | (value % 10));
}

LadderLine LadderLine::Fresh() {
    LadderLine line;
    line.bytes.fill(' ');
    // The connectors are bytes 3, 7 and 11. They need a real 0, because a space is not the NoWire
    // value.
    for (int slot = 0; slot < ContactSlots; ++slot) {
        line.bytes[Offset(slot) + 3] = NoWire;
    }
    return line;
}

// The high digit comes first and the number is hexadecimal: "0F" gives 15 and "10" gives 16.
int LadderLine::NumberAt(size_t pos) const {
    int high = HexCharToNibble(static_cast<char>(bytes[pos]));
    int low = HexCharToNibble(static_cast<char>(bytes[pos + 1]));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The kind fills the high nibble and number - 1 the low one: M with 3 gives 4 x 16 + 2 = 0x42, m
// with 3 gives 0xC2. The number is not checked here and has to be 1 to 16; a 0 would borrow from
// the kind, so that M gives 0x3F.
LadderCellCode ContactCellCode(char letter, int number) {
    switch (letter) {
        case ' ':
            return EmptyCell;
        case '-':
            return WireCell;
        case 'D':
            return RisingEdgeCell;
        case 'd':
            return FallingEdgeCell;
        default:
            break;
    }
    // This is the order of the image codes. It differs from the order of ElementKind, so the two
    // numberings cannot stand in for each other.
    static constexpr char kLetters[] = "ITCMFGQ";
    for (int kind = 1; kind <= 7; ++kind) {
        char upper = kLetters[kind - 1];
        char lower = static_cast<char>(upper - 'A' + 'a');
        if (letter == upper || letter == lower) {
            int code = (letter == upper ? kind : kind + 8) * 16 + (number - 1);
            return static_cast<LadderCellCode>(code);
        }
    }
    return EmptyCell;
}

namespace {

// Class nibble of a Q or M coil by its modifier byte.
int CoilClass(uint8_t kindByte, int plain, int set, int reset, int pulse) {
    switch (kindByte) {
        case LadderLine::PlainCoil:
            return plain;
        case LadderLine::SetCoil:
            return set;
        case LadderLine::ResetCoil:
            return reset;
        default:
            return pulse;
    }
}

}  // namespace

// Each coil family has a base to which the number, counted from 1, is added: T1 is 0x20, F1 0x30,
// C1 0x60 and G1 0xA0. A letter without a case gives 0, the empty code.
LadderCellCode CoilCellCode(uint8_t kindByte, char letter, int number) {
    int code = 0;
    switch (letter) {
        case 'T':
            code = 0x1F + number;
            break;
        case 'F':
            code = 0x2F + number;
            break;
        case 'C':
            code = 0x5F + number;
            break;
        case 'G':
            code = 0xA0 + number - 1;
            break;
        // S and D are the second letters of AS and MD, so the byte before them has to confirm the
        // block; with another prefix the code is 0. AS1 gives 0x70 and MD1 gives 0xB0.
        case 'S':
            code = kindByte == 'A' ? 0x6F + number : 0;
            break;
        case 'D':
            code = kindByte == 'M' ? 0xB0 + number - 1 : 0;
            break;
        // The modifier picks the high nibble in steps of 4: M1 is 0x10 plain, 0x50 set, 0x90 reset
        // and 0xD0 pulse. Q uses the nibble values below those of M and starts at 8 in the low
        // nibble, so Q1 is 0x08, 0x48, 0x88 and 0xC8.
        case 'M':
            code = CoilClass(kindByte, 1, 5, 9, 13) * 16 + number - 1;
            break;
        case 'Q':
            code = CoilClass(kindByte, 0, 4, 8, 12) * 16 + number + 7;
            break;
        default:
            break;
    }
    return static_cast<LadderCellCode>(code);
}

// Negative values have to be rejected before the cast, which would turn them into huge offsets.
size_t LadderProgram::Index(int displayLine) {
    if (displayLine < 0 || displayLine >= MaxDisplayLines) {
        throw std::out_of_range("display line out of range");
    }
    return static_cast<size_t>(displayLine);
}

namespace {

// Copies bytes InitFirst to InitLast of each default record, both included, hence the + 1 on the
// end iterator. The record's other bytes are left alone.
template <class Block>
void PresetTable(LadderProgram& program) {
    for (int n = 1; n <= Block::Count; ++n) {
        Block block = Block::Default(n);
        auto first = block.bytes.begin() + static_cast<std::ptrdiff_t>(Block::InitFirst);
        auto last = block.bytes.begin() + static_cast<std::ptrdiff_t>(Block::InitLast + 1);
        std::copy(first, last,
                  program.bytes.begin() +
                      static_cast<std::ptrdiff_t>(BlockRecordStart<Block>(n) + Block::InitFirst));
    }
}

// Block numbers count from 1. The result is a copy, so changing it does not change the program.
template <class Block>
Block ReadBlock(const LadderProgram& program, int n) {
    if (n < 1 || n > Block::Count) {
        throw std::out_of_range("function block number out of range");
    }
    Block block;
    auto src = program.Range(BlockRecordStart<Block>(n), Block::Size);
    std::copy(src.begin(), src.end(), block.bytes.begin());
    return block;
}

}  // namespace

// The order matters: zeroing first clears comments, flags and link maps, and done later it would
// wipe the spaces and the block presets. The space fill covers 125 x 16 = 2000 bytes from 44000
// and so stops exactly where the link maps begin.
void LadderProgram::Blank() {
    bytes.fill(0);
    auto lines = Range(LineRecordsStart, LineRegionSize);
    std::fill(lines.begin(), lines.end(), uint8_t{' '});
    for (int line = 0; line < BaseLineCount; ++line) {
        SetLine(line, LadderLine::Fresh());
    }
    InitBlockTables();
}

void LadderProgram::InitBlockTables() {
    PresetTable<TimerBlock>(*this);
    PresetTable<CounterBlock>(*this);
    PresetTable<ComparatorBlock>(*this);
    PresetTable<InverterBlock>(*this);
    PresetTable<AsBlock>(*this);
    PresetTable<MdBlock>(*this);
}

LadderLine LadderProgram::Line(int line) const {
    if (line < 0 || line >= LineRecordCount) {
        throw std::out_of_range("ladder line out of range");
    }
    LadderLine record;
    auto src = Range(LineRecordsStart + static_cast<size_t>(line) * LadderLine::Size, LadderLine::Size);
    std::copy(src.begin(), src.end(), record.bytes.begin());
    return record;
}

void LadderProgram::SetLine(int line, const LadderLine& record) {
    if (line < 0 || line >= LineRecordCount) {
        throw std::out_of_range("ladder line out of range");
    }
    std::copy(record.bytes.begin(), record.bytes.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(LineRecordsStart +
                                                          static_cast<size_t>(line) * LadderLine::Size));
}

namespace {

size_t LineRecordIndex(int line) {
    if (line < 0 || line >= LadderProgram::LineRecordCount) {
        throw std::out_of_range("ladder line out of range");
    }
    return static_cast<size_t>(line) * LadderLine::Size;
}

}  // namespace

std::span<uint8_t, LadderLine::Size> LadderProgram::LineBytes(int line) {
    return std::span<uint8_t, LadderLine::Size>(bytes.data() + LineRecordsStart + LineRecordIndex(line),
                                                LadderLine::Size);
}

std::span<const uint8_t, LadderLine::Size> LadderProgram::LineBytes(int line) const {
    return std::span<const uint8_t, LadderLine::Size>(bytes.data() + LineRecordsStart + LineRecordIndex(line),
                                                      LadderLine::Size);
}

std::span<uint8_t, LadderLine::Size> LadderProgram::LinkMapBytes(int line) {
    return std::span<uint8_t, LadderLine::Size>(bytes.data() + LinkMapStart + LineRecordIndex(line),
                                                LadderLine::Size);
}

std::span<const uint8_t, LadderLine::Size> LadderProgram::LinkMapBytes(int line) const {
    return std::span<const uint8_t, LadderLine::Size>(bytes.data() + LinkMapStart + LineRecordIndex(line),
                                                      LadderLine::Size);
}

std::span<uint8_t, LadderProgram::CommentRowSize> LadderProgram::CommentRow(int displayLine) {
    return std::span<uint8_t, CommentRowSize>(bytes.data() + Index(displayLine) * CommentRowSize,
                                              CommentRowSize);
}

std::span<const uint8_t, LadderProgram::CommentRowSize> LadderProgram::CommentRow(int displayLine) const {
    return std::span<const uint8_t, CommentRowSize>(bytes.data() + Index(displayLine) * CommentRowSize,
                                                    CommentRowSize);
}

// A flag counts when it is exactly 1, the same test as in IsCommentLine; the two have to agree.
int LadderProgram::CommentLineCount() const {
    auto flags = Range(LineFlagsStart, MaxDisplayLines);
    return static_cast<int>(std::count(flags.begin(), flags.end(), uint8_t{1}));
}

int LadderProgram::ProgramLineOf(int displayLine) const {
    auto flags = Range(LineFlagsStart, Index(displayLine));
    return displayLine - static_cast<int>(std::count(flags.begin(), flags.end(), uint8_t{1}));
}

size_t LadderProgram::CommentSlotStart(int displayLine, int slot) {
    if (slot < 0 || slot >= CommentSlotsPerLine) {
        throw std::out_of_range("comment slot out of range");
    }
    return (Index(displayLine) * CommentSlotsPerLine + static_cast<size_t>(slot)) * CommentSlotSize;
}

std::span<uint8_t, LadderProgram::CommentSlotSize> LadderProgram::CommentSlot(int displayLine, int slot) {
    return std::span<uint8_t, CommentSlotSize>(bytes.data() + CommentSlotStart(displayLine, slot),
                                               CommentSlotSize);
}

std::span<const uint8_t, LadderProgram::CommentSlotSize> LadderProgram::CommentSlot(int displayLine,
                                                                                    int slot) const {
    return std::span<const uint8_t, CommentSlotSize>(bytes.data() + CommentSlotStart(displayLine, slot),
                                                     CommentSlotSize);
}

std::string LadderProgram::CommentText(int displayLine, int slot) const {
    auto slotBytes = CommentSlot(displayLine, slot);
    auto end = std::find(slotBytes.begin(), slotBytes.end(), uint8_t{0});
    return std::string(slotBytes.begin(), end);
}

// Comparing count with Size - start avoids the sum start + count, which could wrap round for a
// huge count. An empty range at exactly 48000 is allowed.
std::span<uint8_t> LadderProgram::Range(size_t start, size_t count) {
    if (start > Size || count > Size - start) {
        throw std::out_of_range("ladder area range out of range");
    }
    return std::span<uint8_t>(bytes.data() + start, count);
}

std::span<const uint8_t> LadderProgram::Range(size_t start, size_t count) const {
    if (start > Size || count > Size - start) {
        throw std::out_of_range("ladder area range out of range");
    }
    return std::span<const uint8_t>(bytes.data() + start, count);
}

TimerBlock LadderProgram::Timer(int n) const {
    return ReadBlock<TimerBlock>(*this, n);
}
CounterBlock LadderProgram::Counter(int n) const {
    return ReadBlock<CounterBlock>(*this, n);
}
ComparatorBlock LadderProgram::Comparator(int n) const {
    return ReadBlock<ComparatorBlock>(*this, n);
}
InverterBlock LadderProgram::Inverter(int n) const {
    return ReadBlock<InverterBlock>(*this, n);
}
AsBlock LadderProgram::As(int n) const {
    return ReadBlock<AsBlock>(*this, n);
}
MdBlock LadderProgram::Md(int n) const {
    return ReadBlock<MdBlock>(*this, n);
}

}  // namespace q730
