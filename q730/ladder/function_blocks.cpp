/*
 * Converts between numbers and the packed bytes of the function-block records, and builds a
 * starting record for each block kind. An operand is three bytes, and the first tells a constant
 * from a reference: the GetKind methods decode it, the factories encode it. The two operand
 * formats share the five-digit constant but code references differently, so bytes of one must not
 * be read as the other. Each Default starts from a zeroed record and sets just the bytes that
 * differ.
 */
#include "q730/ladder/function_blocks.h"

#include "q730/ladder/ladder_program.h"

namespace q730 {

int FiveDigitValue(uint8_t x, uint8_t y, uint8_t z) {
    return (x & 0x0F) * 10000 + BcdToInt(y) * 100 + BcdToInt(z);
}

// 12345 becomes 0x01, 0x23, 0x45. The value must stay within 0 to 99999 for the first byte to be
// one decimal digit.
std::array<uint8_t, 3> FiveDigitBytes(int value) {
    return {static_cast<uint8_t>(value / 10000), IntToBcd((value % 10000) / 100), IntToBcd(value % 100)};
}

int FourDigitValue(uint8_t x, uint8_t y) {
    return BcdToInt(x) * 100 + BcdToInt(y);
}

// The high half of x names the kind, except that AS and MD share x = 0xA0 and are told apart by y.
BlockOperand::Kind BlockOperand::GetKind() const {
    if (x < 0xA0) {
        return Kind::Constant;
    }
    switch (x & 0xF0) {
        case 0xB0:
            return Kind::TimerValue;
        case 0xC0:
            return Kind::CounterValue;
        case 0xD0:
            return Kind::AnalogValue;
        default:
            break;
    }
    if (x == 0xA0 && y == 1) {
        return Kind::AsResult;
    }
    if (x == 0xA0 && y == 2) {
        return Kind::MdResult;
    }
    return Kind::Unknown;
}

// 0xB3 gives timer 3, while an AS or MD reference uses up x and y, so its number sits in z.
int BlockOperand::Number() const {
    return x == 0xA0 ? z : (x & 0x0F);
}

BlockOperand BlockOperand::Constant(int value) {
    auto b = FiveDigitBytes(value);
    return {b[0], b[1], b[2]};
}

// Up to 9999 the first byte is at most 0x99, below the 0xA0 where references begin.
BlockOperand BlockOperand::FourDigit(int value) {
    return {IntToBcd(value / 100), IntToBcd(value % 100), 0};
}

AsMdOperand::Kind AsMdOperand::GetKind() const {
    if (x <= 0x0F) {
        return Kind::Constant;
    }
    switch (x) {
        case 0x20:
            return Kind::TimerValue;
        case 0x30:
            return Kind::CounterValue;
        case 0x40:
            return Kind::AnalogValue;
        case 0x50:
            return Kind::AsResult;
        case 0x60:
            return Kind::MdResult;
        default:
            return Kind::Unknown;
    }
}

AsMdOperand AsMdOperand::Constant(int value) {
    auto b = FiveDigitBytes(value);
    return {b[0], b[1], b[2]};
}

// Timer 3 with phase 1 becomes 0x20, 3, 1. A kind without a code leaves x at 0, which GetKind
// reads as a constant.
AsMdOperand AsMdOperand::Reference(Kind kind, int n, int phase) {
    uint8_t code = 0;
    switch (kind) {
        case Kind::TimerValue:
            code = 2;
            break;
        case Kind::CounterValue:
            code = 3;
            break;
        case Kind::AnalogValue:
            code = 4;
            break;
        case Kind::AsResult:
            code = 5;
            break;
        case Kind::MdResult:
            code = 6;
            break;
        default:
            break;
    }
    return {static_cast<uint8_t>(code * 16), static_cast<uint8_t>(n),
            static_cast<uint8_t>(kind == Kind::TimerValue ? phase : 0)};
}

TimerBlock TimerBlock::Default(int n) {
    TimerBlock b;
    b.bytes[0] = static_cast<uint8_t>(0x80 + n);
    b.bytes[1] = 0x11;  // mode 1, base 0.1 s
    b.bytes[4] = 'L';
    b.bytes[5] = 'o';
    b.bytes[7] = 0x71;
    return b;
}

CounterBlock CounterBlock::Default(int n) {
    CounterBlock b;
    b.bytes[0] = static_cast<uint8_t>(0x80 + n);
    b.bytes[1] = 0x10;  // mode 1
    b.bytes[5] = 'L';
    b.bytes[6] = 'o';
    b.bytes[7] = 'L';
    b.bytes[8] = 'o';
    return b;
}

ComparatorBlock ComparatorBlock::Default(int /*n*/) {
    ComparatorBlock b;
    b.bytes[1] = 0x10;  // mode 1
    b.bytes[2] = 0xB1;  // value: current value of T1
    b.bytes[7] = 1;     // upper limit 00001
    return b;
}

InverterBlock InverterBlock::Default(int n) {
    InverterBlock b;
    b.bytes[0] = static_cast<uint8_t>(0x80 + n);
    b.bytes[9] = 0x50;   // acceleration 00050 = 5.0 s
    b.bytes[12] = 0x50;  // deceleration 00050
    b.bytes[13] = 'L';
    b.bytes[14] = 'o';
    b.bytes[15] = 'L';
    b.bytes[16] = 'o';
    return b;
}

AsBlock AsBlock::Default(int n) {
    AsBlock b;
    b.bytes[0] = static_cast<uint8_t>(0x80 + n);
    return b;
}

// V3 is the divisor, so it must not be left at 0 like the untouched bytes.
MdBlock MdBlock::Default(int n) {
    MdBlock b;
    b.bytes[0] = static_cast<uint8_t>(0x80 + n);
    b.bytes[3] = 1;  // V1 = V2 = V3 = 00001
    b.bytes[6] = 1;
    b.bytes[9] = 1;
    return b;
}

}  // namespace q730
