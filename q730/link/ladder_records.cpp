// The function-block records of the ladder program's drive image: which
// registers hold them and how their bytes are sent and read back.
#include <algorithm>

#include "q730/ladder/element_usage.h"
#include "q730/ladder/function_blocks.h"
#include "q730/ladder/ladder_program.h"
#include "q730/link/ladder_image.h"
#include "q730/link/ladder_link_strings.h"

namespace q730 {

namespace {

// What a drive holds in a record from the factory (record bytes from byte 1).
constexpr uint8_t kTimerPattern[] = {0x11, 0, 0, 'L', 'o', 0, 'q', 0, 0, 0};
// Mode 1, a value of 0, and `Lo` for both direction and reset, the two bytes PutElement writes for
// element code 0.
constexpr uint8_t kCounterPattern[] = {0x10, 0, 0, 0, 'L', 'o', 'L', 'o'};
// Mode 1 and the reference 0xD1 in byte 2; bytes 5 to 7 make the value 1, bytes 8 to 10 the value
// 0.
constexpr uint8_t kComparatorPattern[] = {0x10, 0xD1, 0, 0, 0, 0, 1, 0, 0, 0};
constexpr uint8_t kDrivePattern[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 'L', 'o', 'L', 'o'};
constexpr uint8_t kAsPattern[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Three operands of value 1, then 0 in bytes 10 and 11, which means no relay. The AS pattern
// differs only in its operands, which are 0.
constexpr uint8_t kMdPattern[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};

// The start registers leave no gaps: 0xA200 plus eight strides of 5 is 0xA228, where the counters
// begin, and 0xA290 plus four strides of 5 is 0xA2A4. A start or a stride therefore cannot be
// changed alone. The row order is also the order in which ReadBlocks fetches the kinds.
const BlockTable kTables[] = {
    {BlockKind::Timer, "T", TimerBlock::Count, TimerBlock::RegionStart, TimerBlock::Size, 0xA200, 5, 5,
     kTimerPattern, kStrSendingTimers, kStrReadingTimers},
    {BlockKind::Counter, "C", CounterBlock::Count, CounterBlock::RegionStart, CounterBlock::Size, 0xA228, 4,
     4, kCounterPattern, kStrSendingTimers, kStrReadingCounters},
    {BlockKind::Comparator, "G", ComparatorBlock::Count, ComparatorBlock::RegionStart, ComparatorBlock::Size,
     0xA248, 3, 3, kComparatorPattern, kStrSendingComparators, kStrReadingComparators},
    {BlockKind::Drive, "F", InverterBlock::Count, InverterBlock::RegionStart, InverterBlock::Size, 0xA260, 6,
     6, kDrivePattern, kStrSendingDriveBlocks, kStrReadingDriveBlocks},
    {BlockKind::As, "AS", AsBlock::Count, AsBlock::RegionStart, AsBlock::Size, 0xA290, 5, 5, kAsPattern,
     kStrSendingAsBlocks, kStrReadingAsBlocks},
    {BlockKind::Md, "MD", MdBlock::Count, MdBlock::RegionStart, MdBlock::Size, 0xA2A4, 5, 5, kMdPattern,
     kStrSendingMdBlocks, kStrReadingMdBlocks},
};

using Data = std::vector<uint8_t>;
using Code = std::optional<uint8_t>;

// A 16-bit number from BCD bytes, high digits first; its low 16 bits.
uint16_t BcdNumber(std::initializer_list<uint8_t> bytes) {
    uint32_t value = 0;
    for (uint8_t b : bytes) value = value * 100 + static_cast<uint32_t>(BcdToInt(b));
    // 0x06, 0x55, 0x35 gives 65535, the largest number that survives whole; 0x07, 0, 0 gives 70000
    // and is cut to 4464. The sum is kept in 32 bits so that three bytes, up to 999999, cannot
    // overflow before the cut.
    return static_cast<uint16_t>(value & 0xFFFF);
}

// High byte first, the order in which WordAt reads it back.
void PutWord(Data& data, uint16_t word) {
    data.push_back(static_cast<uint8_t>(word >> 8));
    data.push_back(static_cast<uint8_t>(word & 0xFF));
}

// The code of a reference in a T, C, G or F record: reference byte, its
// sub-selector and its number byte. AS and MD results take sub-selector 1 and
// 2 in every field, the second preset of a timer too.
Code ReferenceCode(uint8_t reference, uint8_t sub, uint8_t number) {
    // The high digit of the code tells the kind, the low digit the number. 0xB3 with sub-selector
    // 1 gives 16 + 3 - 1 = 0x12, 0xC1 gives 0x20 and 0xD1 gives 0x31: the 0xD0 kind alone counts
    // from 1 in the low digit, the others from 0. ReferenceOf relies on this when it undoes the
    // code.
    const int x = reference & 0x0F;
    switch (reference & 0xF0) {
        case 0xB0:
            return x >= 1 && x <= 8 ? Code(static_cast<uint8_t>((sub != 0 ? 16 : 0) + x - 1)) : std::nullopt;
        case 0xC0:
            return x >= 1 && x <= 8 ? Code(static_cast<uint8_t>(0x1F + x)) : std::nullopt;
        case 0xD0:
            return x >= 1 && x <= 8 ? Code(static_cast<uint8_t>(0x30 + x)) : std::nullopt;
        case 0xA0:
            // Here the number stands in its own byte, since the low digit of the reference byte is
            // not looked at. Number 2 with sub-selector 2 gives 0x51.
            if ((sub != 1 && sub != 2) || number < 1 || number > kBlockLimitAsMd) return std::nullopt;
            return static_cast<uint8_t>((sub == 1 ? 0x40 : 0x50) + number - 1);
        default:
            return std::nullopt;
    }
}

// The code of a reference in an AS or MD record: kind byte, number, sub-selector.
Code AsMdReferenceCode(uint8_t kind, uint8_t number, uint8_t sub) {
    // The codes are the same as those of ReferenceCode, only the bytes they come from differ, so a
    // change to one must be made in the other. Kinds 0x20 to 0x40 use just the low digit of the
    // number byte, while 0x50 and 0x60 below check the whole byte.
    const int n = number & 0x0F;
    switch (kind) {
        case 0x20:
            return n >= 1 && n <= 8 ? Code(static_cast<uint8_t>((sub != 0 ? 16 : 0) + n - 1)) : std::nullopt;
        case 0x30:
            return n >= 1 && n <= 8 ? Code(static_cast<uint8_t>(0x1F + n)) : std::nullopt;
        case 0x40:
            return n >= 1 && n <= 8 ? Code(static_cast<uint8_t>(0x30 + n)) : std::nullopt;
        case 0x50:
        case 0x60:
            if (number < 1 || number > kBlockLimitAsMd) return std::nullopt;
            return static_cast<uint8_t>((kind == 0x50 ? 0x40 : 0x50) + number - 1);
        default:
            return std::nullopt;
    }
}

// A T, C, G or F operand of three bytes: a BCD value, or 0 and the reference code.
bool PutOperand(Data& data, uint8_t x, uint8_t y, uint8_t z, uint8_t refNumber) {
    // The top byte of a BCD number stays below 0xA0, so this byte alone tells a value from a
    // reference. The word holds no such mark, which is why each encoder also sets a flag bit for
    // its references.
    if (x < 0xA0) {
        PutWord(data, BcdNumber({x, y, z}));
        return true;
    }
    const Code code = ReferenceCode(x, y, refNumber);
    if (!code) return false;
    data.push_back(0);
    data.push_back(*code);
    return true;
}

// A timer preset: four BCD digits in two bytes, or a reference with its number byte.
bool PutPreset(Data& data, uint8_t x, uint8_t y, uint8_t refNumber) {
    // Only y's meaning changes here: for a reference it is the sub-selector, for a value the last
    // two digits. The 0 passed for z is not used on the reference path.
    if (x >= 0xA0) return PutOperand(data, x, y, 0, refNumber);
    PutWord(data, BcdNumber({x, y}));
    return true;
}

// Gives 4 bytes (head, reset element, first preset), and 6 in mode 7, which adds a second preset.
// An impossible mode or base, or a reference or element without a code, gives none, so no
// half-built record is sent.
std::optional<Data> EncodeTimer(std::span<const uint8_t> r, bool& maskBit) {
    const int mode = r[1] >> 4;
    const int base = r[1] & 0x0F;
    const bool ref1 = r[2] >= 0xA0;
    if (mode < 1 || mode > 7 || base < 1 || base > 3 ||
        (mode == 7 && ((r[7] & 0x0F) < 1 || (r[7] & 0x0F) > 3)))
        return std::nullopt;
    Data data;
    // Bits 0-2 hold the mode, bit 3 the first preset's reference flag, bits 4-5 its base and, in
    // mode 7, bits 6-7 the second base. Mode 7 with base 2 and second base 1 gives (1 * 4 + 2) *
    // 16 + 7 = 0x67, or 0x6F when the first preset is a reference.
    const int first = mode < 7 ? base * 16 + mode : (((r[7] & 0x0F) * 4 + base) * 16 + mode) & 0xFF;
    data.push_back(static_cast<uint8_t>(first + (ref1 ? 8 : 0)));
    // Modes 1, 5 and 7 send no reset element, whatever the record holds; code 0 reads back as
    // `Lo`.
    const Code reset = mode == 1 || mode == 5 || mode == 7 ? Code(0) : ElementRefCode(r[4], r[5]);
    if (!reset) return std::nullopt;
    data.push_back(*reset);
    if (!PutPreset(data, r[2], r[3], r[6])) return std::nullopt;
    if (mode == 7) {
        // The head byte has no bit left for the second preset's reference flag, so it travels
        // outside the record. On reading, ReadBlocks takes it from the timer mask register.
        maskBit = r[8] >= 0xA0;
        if (!PutPreset(data, r[8], r[9], r[10])) return std::nullopt;
    }
    return data;
}

// Byte 4 of the record serves twice: as the last two digits of a value or as the number of a
// reference. That is why r[4] is passed for both.
std::optional<Data> EncodeCounter(std::span<const uint8_t> r) {
    const int mode = r[1] >> 4;
    const bool ref = r[2] >= 0xA0;
    const Code direction = ElementRefCode(r[5], r[6]);
    const Code reset = ElementRefCode(r[7], r[8]);
    if (mode < 1 || mode > 4 || !direction || !reset) return std::nullopt;
    // Mode 2 counting to a reference gives 2 + 8 = 0x0A in the second byte.
    Data data = {0, static_cast<uint8_t>(mode + (ref ? 8 : 0)), *direction, *reset};
    if (!PutOperand(data, r[2], r[3], r[4], r[4])) return std::nullopt;
    return data;
}

// The compared quantity in bytes 2 to 4 is a reference in each mode; a plain value there has no
// code and is refused. Mode 1 uses just the limit in bytes 8 to 10, mode 2 just the one in bytes 5
// to 7, and mode 3 both.
std::optional<Data> EncodeComparator(std::span<const uint8_t> r) {
    const int mode = r[1] >> 4;
    const bool ref2 = r[5] >= 0xA0;
    const bool ref3 = r[8] >= 0xA0;
    const Code value = ReferenceCode(r[2], r[3], r[4]);
    if (mode < 1 || mode > 3 || !value) return std::nullopt;
    // Mode 3 with two references gives 3 + 0x10 + 0x08 = 0x1B.
    Data data = {static_cast<uint8_t>(mode + (ref2 ? 0x10 : 0) + (ref3 ? 0x08 : 0)), *value};
    if (mode == 1) {
        // An unused limit still sends a word of 0, so that the other limit keeps its fixed place
        // and the record stays 6 bytes long.
        PutWord(data, 0);
    } else if (!PutOperand(data, r[5], r[6], r[7], r[7])) {
        return std::nullopt;
    }
    if (mode == 2) {
        PutWord(data, 0);
    } else if (!PutOperand(data, r[8], r[9], r[10], r[10])) {
        return std::nullopt;
    }
    return data;
}

// References of the 0xB0 and 0xC0 kinds have codes but are not accepted in this block.
// DriveReferenceFits keeps the same rule for what is read back, so the two must change together.
bool DriveOperandFits(uint8_t x) {
    return x < 0xA0 || (x & 0xF0) == 0xD0 || (x & 0xF0) == 0xA0;
}

std::optional<Data> EncodeDrive(std::span<const uint8_t> r) {
    const Code direction = ElementRefCode(r[13], r[14]);
    const Code speed = ElementRefCode(r[15], r[16]);
    if (!direction || !speed || !DriveOperandFits(r[1]) || !DriveOperandFits(r[4])) return std::nullopt;
    // The drive's order is not the record's: speed goes before direction, though direction comes
    // first in the record, and the two plain numbers of bytes 7 to 12 go before the operands of
    // bytes 1 to 6. DecodeDrive undoes both swaps.
    Data data = {0, static_cast<uint8_t>((r[1] >= 0xA0 ? 2 : 0) + (r[4] >= 0xA0 ? 1 : 0)), *speed,
                 *direction};
    PutWord(data, BcdNumber({r[7], r[8], r[9]}));
    PutWord(data, BcdNumber({r[10], r[11], r[12]}));
    if (!PutOperand(data, r[1], r[2], r[3], r[3]) || !PutOperand(data, r[4], r[5], r[6], r[6]))
        return std::nullopt;
    return data;
}

// Bytes 10 and 11 name the relay that takes the result: byte 10 is 0 for none or 1 for a relay,
// whose number is in byte 11. Any other content is refused.
std::optional<Data> EncodeAsMd(std::span<const uint8_t> r) {
    if (r[10] > 1 || (r[10] == 1 && (r[11] < 1 || r[11] > ElementLimit('M')))) return std::nullopt;
    // Relay 3 gives 3 + 15 = 0x12: high digit 1 for the relay, low digit the number less one.
    Data data = {static_cast<uint8_t>(r[10] == 1 ? r[11] + 15 : 0), 0};
    for (size_t k = 0; k < 3; ++k) {
        const uint8_t* v = &r[1 + 3 * k];
        // Kind bytes start at 0x20 in these records, not at 0xA0 as in the other blocks, so values
        // and references part here.
        if (v[0] < 0x20) {
            PutWord(data, BcdNumber({v[0], v[1], v[2]}));
            continue;
        }
        const Code code = AsMdReferenceCode(v[0], v[1], v[2]);
        if (!code) return std::nullopt;
        // Bit k marks operand k as a reference: with the first and third as references, this byte
        // ends as 5.
        data[1] = static_cast<uint8_t>(data[1] | (1 << k));
        data.push_back(0);
        data.push_back(*code);
    }
    return data;
}

// ---- Reading back ----

struct RecordReference {
    uint8_t reference = 0, sub = 0, number = 0;
};

// A reference code as a T, C, G or F record holds it.
std::optional<RecordReference> ReferenceOf(uint8_t code) {
    // Undoes ReferenceCode: 0x12 gives 0xB3 with sub-selector 1, and 0x51 gives 0xA0 with
    // sub-selector 2 and number 2. Codes that ReferenceCode cannot produce are refused, so a
    // damaged reply does not become a reference to a block that does not exist.
    const int x = code & 0x0F;
    switch (code >> 4) {
        case 0:
        case 1:
            if (x > 7) return std::nullopt;
            return RecordReference{static_cast<uint8_t>(0xB1 + x), static_cast<uint8_t>(code >> 4), 0};
        case 2:
            if (x > 7) return std::nullopt;
            return RecordReference{static_cast<uint8_t>(0xC1 + x), 0, 0};
        case 3:
            if (x < 1 || x > 8) return std::nullopt;
            return RecordReference{static_cast<uint8_t>(0xD0 + x), 0, 0};
        case 4:
        case 5:
            if (x > kBlockLimitAsMd - 1) return std::nullopt;
            return RecordReference{0xA0, static_cast<uint8_t>((code >> 4) - 3), static_cast<uint8_t>(x + 1)};
        default:
            return std::nullopt;
    }
}

// The caller must make sure that at + 1 lies within the data; nothing is checked here.
uint16_t WordAt(std::span<const uint8_t> data, size_t at) {
    return static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
}

bool PutFourDigits(uint16_t value, uint8_t* at) {
    // Two bytes hold just four digits, so a larger word from the drive is refused and not cut
    // short. 1234 becomes 0x12, 0x34.
    if (value > 9999) return false;
    at[0] = IntToBcd(value / 100);
    at[1] = IntToBcd(value % 100);
    return true;
}

// No refusal is needed, as the largest word, 65535, has five digits.
void PutFiveDigits(uint16_t value, uint8_t* at) {
    const auto bytes = FiveDigitBytes(value);
    std::copy(bytes.begin(), bytes.end(), at);
}

bool PutElement(uint8_t code, uint8_t* at) {
    // Code 0 is no element at all; without this case it would be looked up as a letter with number
    // 1.
    if (code == 0) {
        at[0] = 'L';
        at[1] = 'o';
        return true;
    }
    const char letter = CellCodeToLetter(code & 0xF0);
    const int number = (code & 0x0F) + 1;
    // A letter code is not enough: the number must also exist for that letter, or the record would
    // name an element the editor does not have.
    if (letter == 0 || letter == '-' || number > ElementLimit(letter)) return false;
    at[0] = static_cast<uint8_t>(letter);
    at[1] = static_cast<uint8_t>(number);
    return true;
}

// A T, C, G or F operand read back: the reference (reference, sub-selector,
// number into the three places given) or the value of five digits.
bool PutOperandBack(bool isReference, std::span<const uint8_t> d, size_t at, uint8_t* x, uint8_t* y,
                    uint8_t* n, uint8_t* z) {
    // The word's low byte holds the code; its high byte is not looked at. The callers here pass
    // one place for both n and z, since only one of them is written.
    if (isReference) {
        const std::optional<RecordReference> ref = ReferenceOf(d[at + 1]);
        if (!ref) return false;
        *x = ref->reference;
        *y = ref->sub;
        *n = ref->number;
        return true;
    }
    uint8_t bytes[3];
    PutFiveDigits(WordAt(d, at), bytes);
    *x = bytes[0];
    *y = bytes[1];
    *z = bytes[2];
    return true;
}

// Takes apart the head byte EncodeTimer builds: 0x6F gives mode 7, base 2, a reference for the
// first preset and second base 1. The mask bit matters in mode 7 alone.
bool DecodeTimer(std::span<const uint8_t> d, bool maskBit, std::span<uint8_t> r) {
    const int mode = d[0] & 7;
    const int base = (d[0] >> 4) & 3;
    if (mode < 1 || base < 1 || !PutElement(d[1], &r[4])) return false;
    r[1] = static_cast<uint8_t>(mode * 16 + base);
    if (d[0] & 8) {
        const std::optional<RecordReference> ref = ReferenceOf(d[3]);
        if (!ref) return false;
        r[2] = ref->reference;
        r[3] = ref->sub;
        r[6] = ref->number;
    } else if (!PutFourDigits(WordAt(d, 2), &r[2])) {
        return false;
    } else {
        r[6] = 0;
    }
    if (mode != 7) {
        // Without an Off phase the second preset is the factory's.
        r[7] = 'q';
        std::fill(&r[8], &r[11], uint8_t{0});
        return true;
    }
    r[7] = static_cast<uint8_t>(0x70 + (d[0] >> 6));
    if (maskBit) {
        const std::optional<RecordReference> ref = ReferenceOf(d[5]);
        if (!ref) return false;
        r[8] = ref->reference;
        r[9] = ref->sub;
        r[10] = ref->number;
        return true;
    }
    r[10] = 0;
    return PutFourDigits(WordAt(d, 4), &r[8]);
}

// The first data byte, sent as 0, is not checked on reading.
bool DecodeCounter(std::span<const uint8_t> d, std::span<uint8_t> r) {
    const int mode = d[1] & 7;
    if (mode < 1 || mode > 4 || !PutElement(d[2], &r[5]) || !PutElement(d[3], &r[7])) return false;
    r[1] = static_cast<uint8_t>(mode * 16);
    return PutOperandBack(d[1] & 8, d, 4, &r[2], &r[3], &r[4], &r[4]);
}

bool DecodeComparator(std::span<const uint8_t> d, std::span<uint8_t> r) {
    const int mode = d[0] & 7;
    const std::optional<RecordReference> value = ReferenceOf(d[1]);
    if (mode < 1 || mode > 3 || !value) return false;
    r[1] = static_cast<uint8_t>(mode * 16);
    r[2] = value->reference;
    r[3] = value->sub;
    r[4] = value->number;
    // The drive holds only the limits its mode uses; the others keep their bytes.
    if (mode != 1 && !PutOperandBack(d[0] & 0x10, d, 2, &r[5], &r[6], &r[7], &r[7])) return false;
    // Mode 2 ends here with success before the second limit's bytes are touched.
    return mode == 2 || PutOperandBack(d[0] & 0x08, d, 4, &r[8], &r[9], &r[10], &r[10]);
}

bool DriveReferenceFits(std::span<const uint8_t> d, size_t at) {
    // High digits 3 to 5 are the kinds DriveOperandFits lets out; ReferenceOf checks the low digit
    // later.
    const int kind = d[at + 1] >> 4;
    return kind >= 3 && kind <= 5;
}

bool DecodeDrive(std::span<const uint8_t> d, std::span<uint8_t> r) {
    const bool ref1 = d[1] & 2;
    const bool ref2 = d[1] & 1;
    if (!PutElement(d[2], &r[15]) || !PutElement(d[3], &r[13])) return false;
    if ((ref1 && !DriveReferenceFits(d, 8)) || (ref2 && !DriveReferenceFits(d, 10))) return false;
    PutFiveDigits(WordAt(d, 4), &r[7]);
    PutFiveDigits(WordAt(d, 6), &r[10]);
    return PutOperandBack(ref1, d, 8, &r[1], &r[2], &r[3], &r[3]) &&
           PutOperandBack(ref2, d, 10, &r[4], &r[5], &r[6], &r[6]);
}

bool DecodeAsMd(std::span<const uint8_t> d, std::span<uint8_t> r) {
    // A high digit of 0 means no relay, whatever the low digit says.
    if (d[0] >> 4 == 0) {
        r[10] = 0;
        r[11] = 0;
    } else {
        uint8_t kind = 0;
        // 14 in the low digit is relay 15, the last one; 15 would name a sixteenth.
        if (CoilCodeToLetter(d[0] & 0xF0, kind) != 'M' || (d[0] & 0x0F) > 14) return false;
        r[10] = 1;
        r[11] = static_cast<uint8_t>((d[0] & 0x0F) + 1);
    }
    for (size_t k = 0; k < 3; ++k) {
        uint8_t* v = &r[1 + 3 * k];
        const size_t at = 2 + 2 * k;
        if (!((d[1] >> k) & 1)) {
            PutFiveDigits(WordAt(d, at), v);
            continue;
        }
        const uint8_t code = d[at + 1];
        const int cls = code >> 4;
        const int x = code & 0x0F;
        // Indexed by the code's high digit. Classes 0 and 1 share a kind byte and are told apart
        // by the sub-selector in v[2]: code 0x12 gives 0x20, number 3, sub-selector 1.
        static constexpr uint8_t kKinds[] = {0x20, 0x20, 0x30, 0x40, 0x50, 0x60};
        if (cls > 5 || (cls == 3 ? x < 1 || x > 8 : cls >= 4 ? x > 3 : x > 7)) return false;
        v[0] = kKinds[cls];
        v[1] = static_cast<uint8_t>(cls == 3 ? x : x + 1);
        v[2] = cls == 1 ? 1 : 0;
    }
    return true;
}

}  // namespace

std::span<const BlockTable> BlockTables() {
    return kTables;
}

size_t RecordStart(const BlockTable& table, int n) {
    // Blocks count from 1, and the first record starts one byte into its region.
    return table.regionStart + 1 + table.recordSize * static_cast<size_t>(n - 1);
}

bool IsBlockUsed(const UsedBlocks& used, BlockKind kind, int n) {
    const auto at = static_cast<size_t>(n);
    switch (kind) {
        case BlockKind::Timer:
            return used.t[at];
        case BlockKind::Counter:
            return used.c[at];
        case BlockKind::Comparator:
            return used.g[at];
        case BlockKind::Drive:
            return used.f[at];
        case BlockKind::As:
            return used.as[at];
        case BlockKind::Md:
            return used.md[at];
    }
    return false;
}

bool IsDefaultRecord(const BlockTable& table, std::span<const uint8_t> record) {
    // Byte 0 is left out of the comparison, so the record must be at least one byte longer than
    // the pattern.
    return std::equal(table.pattern.begin(), table.pattern.end(), record.begin() + 1);
}

std::optional<std::vector<uint8_t>> EncodeBlock(BlockKind kind, std::span<const uint8_t> record,
                                                bool& maskBit) {
    // Cleared before the choice, so the caller never sees a bit left over from an earlier record.
    maskBit = false;
    switch (kind) {
        case BlockKind::Timer:
            return EncodeTimer(record, maskBit);
        case BlockKind::Counter:
            return EncodeCounter(record);
        case BlockKind::Comparator:
            return EncodeComparator(record);
        case BlockKind::Drive:
            return EncodeDrive(record);
        case BlockKind::As:
        case BlockKind::Md:
            return EncodeAsMd(record);
    }
    return std::nullopt;
}

// A refusal can leave the record partly written, so it should be decoded into a program that may
// be thrown away, as ReadPlcProgram does with its scratch.
bool DecodeBlock(BlockKind kind, std::span<const uint8_t> data, bool maskBit, std::span<uint8_t> record) {
    switch (kind) {
        case BlockKind::Timer:
            return DecodeTimer(data, maskBit, record);
        case BlockKind::Counter:
            return DecodeCounter(data, record);
        case BlockKind::Comparator:
            return DecodeComparator(data, record);
        case BlockKind::Drive:
            return DecodeDrive(data, record);
        case BlockKind::As:
        case BlockKind::Md:
            return DecodeAsMd(data, record);
    }
    return false;
}

}  // namespace q730
