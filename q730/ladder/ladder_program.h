// The ladder program of the drive's built-in PLC as the project document holds
// it: one fixed 48000-byte area whose byte positions are also the layout of the
// project file's program block and the source of the drive image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "q730/ladder/function_blocks.h"

namespace q730 {

// The program always has this many program lines of three contacts and a coil.
inline constexpr int BaseLineCount = 80;
// Display lines: the program lines with comment lines between them.
inline constexpr int MaxDisplayLines = 200;
inline constexpr int MaxCommentLines = MaxDisplayLines - BaseLineCount;

// The number of an element kind from its contact letter; lower-case letters are
// the normally-closed contacts.
enum class ElementKind : int {
    None = 0,
    I = 1,
    Q = 2,
    M = 3,
    T = 4,
    C = 5,
    G = 6,
    F = 7,
    ClosedI = 8,
    ClosedQ = 9,
    ClosedM = 10,
    ClosedT = 11,
    ClosedC = 12,
    ClosedG = 13,
    ClosedF = 14,
};

// 1 to 7 for I, Q, M, T, C, G, F; 8 to 14 for i, q, m, t, c, g, f; None for any
// other character (the 'L' of a Low contact included).
ElementKind ElementKindFromLetter(char letter);

// Packed BCD byte: (b >> 4) x 10 + (b & 0x0F). Nibbles above 9 count at face value.
int BcdToInt(uint8_t b);
// The BCD byte of 0 to 99.
uint8_t IntToBcd(int value);

// One program line: three contact slots (letter, two hex digits, connector) and
// the coil slot (modifier or block prefix, letter, two hex digits).
struct LadderLine {
    static constexpr size_t Size = 16;
    static constexpr int ContactSlots = 3;

    // Connector values.
    static constexpr uint8_t NoWire = 0x00;
    static constexpr uint8_t Wire = '-';
    static constexpr uint8_t LinkDown = 0x03;
    static constexpr uint8_t LinkUp = 0x0D;
    static constexpr uint8_t LinkBoth = 0x05;

    // Coil modifiers of Q and M coils (T, C, G and F coils carry Plain).
    static constexpr uint8_t PlainCoil = 0x07;
    static constexpr uint8_t SetCoil = 0xE2;
    static constexpr uint8_t ResetCoil = 0xE3;
    static constexpr uint8_t PulseCoil = 'P';

    std::array<uint8_t, Size> bytes{};

    // A fresh line: spaces everywhere except the three connector bytes, which are 0.
    static LadderLine Fresh();

    char ContactLetter(int slot) const { return static_cast<char>(bytes[Offset(slot)]); }
    // The element number from the two hex digits; -1 when a digit is not hexadecimal.
    int ContactNumber(int slot) const { return NumberAt(Offset(slot) + 1); }
    uint8_t Connector(int slot) const { return bytes[Offset(slot) + 3]; }
    uint8_t CoilModifier() const { return bytes[12]; }
    char CoilLetter() const { return static_cast<char>(bytes[13]); }
    int CoilNumber() const { return NumberAt(14); }

    static constexpr size_t Offset(int slot) { return static_cast<size_t>(slot) * 4; }

private:
    int NumberAt(size_t pos) const;
};

// The one-byte element codes of the drive image.
using LadderCellCode = uint8_t;
inline constexpr LadderCellCode EmptyCell = 0;
inline constexpr LadderCellCode WireCell = 1;
inline constexpr LadderCellCode RisingEdgeCell = 8;
inline constexpr LadderCellCode FallingEdgeCell = 9;

// Code of a contact slot: 0 empty, 1 '-', 8 'D', 9 'd'; otherwise kind x 16 +
// (number - 1) with I 1, T 2, C 3, M 4, F 5, G 6, Q 7 and the lower-case letter
// adding 8. Any other letter gives 0.
LadderCellCode ContactCellCode(char letter, int number);
// Code of a coil slot from its modifier or block prefix byte, letter and number.
LadderCellCode CoilCellCode(uint8_t kindByte, char letter, int number);

struct LadderProgram {
    static constexpr size_t Size = 48000;

    static constexpr size_t CommentSlotSize = 52;
    static constexpr int CommentSlotsPerLine = 4;
    static constexpr size_t CommentBytes = MaxDisplayLines * CommentSlotsPerLine * CommentSlotSize;
    static constexpr size_t LineFlagsStart = 41600;
    static constexpr size_t BlockRegionStart = 41800;
    static constexpr size_t BlockRegionSize = 2200;
    static constexpr size_t LineRecordsStart = 44000;
    static constexpr size_t LinkMapStart = 46000;
    static constexpr int LineRecordCount = 125;
    static constexpr size_t LineRegionSize = LineRecordCount * LadderLine::Size;

    std::array<uint8_t, Size> bytes{};

    // The area of a new program: blank lines 0 to 79 (records 80 to 124 all
    // spaces), no links, flags, comments; the default function-block records
    // with every other byte of the block region 0.
    void Blank();
    // Sets the bytes of every function-block record that a new program presets;
    // the other bytes keep their value.
    void InitBlockTables();

    LadderLine Line(int line) const;
    void SetLine(int line, const LadderLine& record);

    // The 16 bytes of a line record and of its link map, in place.
    std::span<uint8_t, LadderLine::Size> LineBytes(int line);
    std::span<const uint8_t, LadderLine::Size> LineBytes(int line) const;
    std::span<uint8_t, LadderLine::Size> LinkMapBytes(int line);
    std::span<const uint8_t, LadderLine::Size> LinkMapBytes(int line) const;

    // Display-line flags: 1 marks a comment line.
    bool IsCommentLine(int displayLine) const { return bytes[LineFlagsStart + Index(displayLine)] == 1; }
    uint8_t& LineFlag(int displayLine) { return bytes[LineFlagsStart + Index(displayLine)]; }
    // The four comment texts of a display line, 208 bytes in place.
    static constexpr size_t CommentRowSize = CommentSlotsPerLine * CommentSlotSize;
    std::span<uint8_t, CommentRowSize> CommentRow(int displayLine);
    std::span<const uint8_t, CommentRowSize> CommentRow(int displayLine) const;
    int CommentLineCount() const;
    // The program line shown on a display line: d minus the comment lines before it.
    int ProgramLineOf(int displayLine) const;
    // The text of one comment slot, at most 52 bytes (a slot need not hold a NUL).
    std::string CommentText(int displayLine, int slot) const;
    std::span<uint8_t, CommentSlotSize> CommentSlot(int displayLine, int slot);
    std::span<const uint8_t, CommentSlotSize> CommentSlot(int displayLine, int slot) const;

    TimerBlock Timer(int n) const;
    CounterBlock Counter(int n) const;
    ComparatorBlock Comparator(int n) const;
    InverterBlock Inverter(int n) const;
    AsBlock As(int n) const;
    MdBlock Md(int n) const;

    // The bytes of a range of the area; throws std::out_of_range past its end.
    std::span<uint8_t> Range(size_t start, size_t count);
    std::span<const uint8_t> Range(size_t start, size_t count) const;

private:
    static size_t Index(int displayLine);
    static size_t CommentSlotStart(int displayLine, int slot);
};

}  // namespace q730
