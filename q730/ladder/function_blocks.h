// The function-block records of the ladder program: fixed-size byte records in
// per-kind tables of the program area. Their bytes are a file and drive format,
// so the records are kept as bytes and read through accessors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace q730 {

// Five-digit constant in three bytes: (x & 0x0F) x 10000 + BCD(y) x 100 + BCD(z).
int FiveDigitValue(uint8_t x, uint8_t y, uint8_t z);
std::array<uint8_t, 3> FiveDigitBytes(int value);
// Four-digit constant in two BCD bytes (timer presets): BCD(x) x 100 + BCD(y).
int FourDigitValue(uint8_t x, uint8_t y);

// Operand of a T, C, G or F record: a constant, or a reference to another
// element's current value when the first byte is 0xA0 or more.
struct BlockOperand {
    enum class Kind { Constant, TimerValue, CounterValue, AnalogValue, AsResult, MdResult, Unknown };

    uint8_t x = 0, y = 0, z = 0;

    Kind GetKind() const;
    // The referenced element's number (timer, counter, analog value, AS or MD).
    int Number() const;
    // A timer reference's phase: 1 selects the Off phase of a mode-7 timer.
    int TimerPhase() const { return y; }
    int ConstantValue() const { return FiveDigitValue(x, y, z); }
    // A timer preset's four-digit constant (bytes x, y).
    int FourDigitConstant() const { return FourDigitValue(x, y); }

    static BlockOperand Constant(int value);
    static BlockOperand FourDigit(int value);
    static BlockOperand Timer(int n, int phase) {
        return {static_cast<uint8_t>(0xB0 + n), static_cast<uint8_t>(phase), 0};
    }
    static BlockOperand Counter(int n) { return {static_cast<uint8_t>(0xC0 + n), 0, 0}; }
    static BlockOperand Analog(int n) { return {static_cast<uint8_t>(0xD0 + n), 0, 0}; }
    static BlockOperand As(int n) { return {0xA0, 1, static_cast<uint8_t>(n)}; }
    static BlockOperand Md(int n) { return {0xA0, 2, static_cast<uint8_t>(n)}; }
};

// Operand of an AS or MD record: a five-digit constant when x <= 0x0F, else
// kind x 16 (2 timer, 3 counter, 4 analog value, 5 AS, 6 MD), number, phase.
struct AsMdOperand {
    enum class Kind { Constant, TimerValue, CounterValue, AnalogValue, AsResult, MdResult, Unknown };

    uint8_t x = 0, y = 0, z = 0;

    Kind GetKind() const;
    int Number() const { return y; }
    int TimerPhase() const { return z; }
    int ConstantValue() const { return FiveDigitValue(x, y, z); }

    static AsMdOperand Constant(int value);
    static AsMdOperand Reference(Kind kind, int n, int phase = 0);
};

// An input of a block: element letter and plain number; 'L', 'o' means Low
// (no contact, never on).
struct ContactRef {
    uint8_t letter = 'L';
    uint8_t number = 'o';

    bool IsLow() const { return letter == 'L' && number == 'o'; }
};

// A record of Size bytes at a fixed place of a table in the program area.
template <size_t N>
struct BlockRecord {
    static constexpr size_t Size = N;
    std::array<uint8_t, N> bytes{};

protected:
    BlockOperand OperandAt(size_t a, size_t b, size_t c) const { return {bytes[a], bytes[b], bytes[c]}; }
    AsMdOperand AsMdOperandAt(size_t pos) const { return {bytes[pos], bytes[pos + 1], bytes[pos + 2]}; }
    ContactRef ContactAt(size_t pos) const { return {bytes[pos], bytes[pos + 1]}; }
};

// Every table: region start in the area, record count; record n (from 1)
// starts at region start + 1 + size x (n - 1). InitFirst..InitLast are the
// bytes that a new program presets (the rest of the region is 0).
struct TimerBlock : BlockRecord<20> {
    static constexpr size_t RegionStart = 41800, RegionSize = 400;
    static constexpr int Count = 8;
    static constexpr size_t InitFirst = 0, InitLast = 12;

    int BlockNumber() const { return bytes[0] - 0x80; }
    int Mode() const { return bytes[1] >> 4; }
    // Time base of Preset1: 1 = 0.1 s, 2 = 1 s, 3 = 1 min.
    int TimeBase() const { return bytes[1] & 0x0F; }
    BlockOperand Preset1() const { return OperandAt(2, 3, 6); }
    ContactRef ResetContact() const { return ContactAt(4); }
    int TimeBase2() const { return bytes[7] & 0x0F; }
    BlockOperand Preset2() const { return OperandAt(8, 9, 10); }

    static TimerBlock Default(int n);
};

struct CounterBlock : BlockRecord<10> {
    static constexpr size_t RegionStart = 42200, RegionSize = 400;
    static constexpr int Count = 8;
    static constexpr size_t InitFirst = 0, InitLast = 9;

    int BlockNumber() const { return bytes[0] - 0x80; }
    int Mode() const { return bytes[1] >> 4; }
    BlockOperand Preset() const { return OperandAt(2, 3, 4); }
    // While on, the counter counts down.
    ContactRef DirectionContact() const { return ContactAt(5); }
    ContactRef ResetContact() const { return ContactAt(7); }

    static CounterBlock Default(int n);
};

struct ComparatorBlock : BlockRecord<20> {
    static constexpr size_t RegionStart = 42600, RegionSize = 400;
    static constexpr int Count = 8;
    // Byte 0 carries no block number and is not preset.
    static constexpr size_t InitFirst = 1, InitLast = 12;

    // 1: on while value <= lower limit; 2: value >= upper limit; 3: between them.
    int Mode() const { return bytes[1] >> 4; }
    BlockOperand CompareValue() const { return OperandAt(2, 3, 4); }
    BlockOperand UpperLimit() const { return OperandAt(5, 6, 7); }
    BlockOperand LowerLimit() const { return OperandAt(8, 9, 10); }

    static ComparatorBlock Default(int n);
};

struct InverterBlock : BlockRecord<20> {
    static constexpr size_t RegionStart = 43800, RegionSize = 200;
    static constexpr int Count = 8;
    static constexpr size_t InitFirst = 0, InitLast = 18;

    int BlockNumber() const { return bytes[0] - 0x80; }
    // Frequencies in 0.01 Hz; times in 0.1 s.
    BlockOperand Frequency1() const { return OperandAt(1, 2, 3); }
    BlockOperand Frequency2() const { return OperandAt(4, 5, 6); }
    int AccelTime() const { return FiveDigitValue(bytes[7], bytes[8], bytes[9]); }
    int DecelTime() const { return FiveDigitValue(bytes[10], bytes[11], bytes[12]); }
    ContactRef DirectionContact() const { return ContactAt(13); }
    // While on, Frequency2 applies instead of Frequency1.
    ContactRef SpeedSelectContact() const { return ContactAt(15); }

    static InverterBlock Default(int n);
};

// AS computes V1 + V2 - V3, MD computes V1 x V2 / V3; same layout.
struct AsMdBlock : BlockRecord<20> {
    int BlockNumber() const { return bytes[0] - 0x80; }
    AsMdOperand V1() const { return AsMdOperandAt(1); }
    AsMdOperand V2() const { return AsMdOperandAt(4); }
    AsMdOperand V3() const { return AsMdOperandAt(7); }
    // 0 = NOP, 1 = an overflow sets relay M(OutputNumber).
    int OutputKind() const { return bytes[10]; }
    int OutputNumber() const { return bytes[11]; }
};

struct AsBlock : AsMdBlock {
    static constexpr size_t RegionStart = 43000, RegionSize = 400;
    static constexpr int Count = 4;
    static constexpr size_t InitFirst = 0, InitLast = 11;

    static AsBlock Default(int n);
};

struct MdBlock : AsMdBlock {
    static constexpr size_t RegionStart = 43400, RegionSize = 400;
    static constexpr int Count = 4;
    static constexpr size_t InitFirst = 0, InitLast = 11;

    static MdBlock Default(int n);
};

// Where record n (from 1) of a table starts in the program area.
template <class Block>
constexpr size_t BlockRecordStart(int n) {
    return Block::RegionStart + 1 + Block::Size * static_cast<size_t>(n - 1);
}

}  // namespace q730
