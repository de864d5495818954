/*
 * Translates between the choices and texts of the element pages and the bytes and numbers behind
 * them. The operand functions bring a list's entry index to the common Preset numbering and then
 * use one of two byte layouts, one for AS and MD records and one for the others.
 * SourceOperandBytes writes a new operand, StoreReferenceNumber changes its number and
 * DecodeSource reads it back. The element number checks differ in the range and empty value they
 * hand to EnterElementNumber. NumberListKeys alone keeps state between calls.
 */
#include "q730/ladder/element_entry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "q730/ladder/element_usage.h"
#include "shared/base/hex_digits.h"

namespace q730 {

namespace {

// Entry index of the N/T/C/V/AS/MD lists.
enum PresetIndex { kN = 0, kT = 1, kC = 2, kV = 3, kAs = 4, kMd = 5 };

// The Value list has no "N": its entry k is the Preset list's entry k + 1.
int AsPresetIndex(SourceList list, int index) {
    // With Value, an index of -1 turns into kN, so later code treats it as the constant.
    switch (list) {
        case SourceList::Value:
            return index + 1;
        case SourceList::Frequency:
            return index == 1 ? kV : (index == 0 ? kN : -1);
        default:
            return index;
    }
}

// The inverse of AsPresetIndex. A kind the list does not offer, such as T in the frequency list,
// comes out as -1.
int FromPresetIndex(SourceList list, int presetIndex) {
    switch (list) {
        case SourceList::Value:
            return presetIndex >= kT ? presetIndex - 1 : -1;
        case SourceList::Frequency:
            return presetIndex == kN ? 0 : (presetIndex == kV ? 1 : -1);
        default:
            return presetIndex;
    }
}

// The high nibble of x is the kind and the low nibble the number: 0xB3 is T3 with its phase in y.
// AS and MD need all three bytes, so 0xA0, 2, 4 is MD4.
SourceView DecodeBlockOperand(uint8_t x, uint8_t y, uint8_t z) {
    SourceView view;
    if (x < 0xA0) {
        view.index = kN;
        view.constant = true;
        return view;
    }
    if (x == 0xA0) {
        view.index = y == 1 ? kAs : (y == 2 ? kMd : -1);
        view.number = z;
        return view;
    }
    view.number = x & 0x0F;
    switch (x & 0xF0) {
        case 0xB0:
            view.index = kT;
            view.timer = true;
            view.phase = y;
            break;
        case 0xC0:
            view.index = kC;
            break;
        case 0xD0:
            view.index = kV;
            break;
        // 0xA1 to 0xAF also land here, since only exactly 0xA0 names AS or MD.
        default:
            view.index = -1;
    }
    return view;
}

SourceView DecodeAsMdOperand(uint8_t x, uint8_t y, uint8_t z) {
    SourceView view;
    if (x <= 0x0F) {
        view.index = kN;
        view.constant = true;
        return view;
    }
    // 0x20 gives kT and 0x60 gives kMd. 0x10 gives 0, which is no constant here and ends as -1,
    // like 0x70 and above.
    const int kind = x / 16 - 1;
    view.index = kind >= kT && kind <= kMd ? kind : -1;
    view.number = y;
    view.timer = kind == kT;
    view.phase = view.timer ? z : 0;
    return view;
}

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

NumberRange Between(int low, int high) {
    return [low, high](int n) { return n >= low && n <= high; };
}

// The reference range of a Preset-list entry: T and C 1-8, V 1-7, AS and MD 1-4.
NumberRange ReferenceRange(int presetIndex) {
    switch (presetIndex) {
        case kT:
        case kC:
            return Between(1, 8);
        case kV:
            return Between(1, 7);
        case kAs:
        case kMd:
            return Between(1, kBlockLimitAsMd);
        // The empty range lets any two hex digits through, for the constant as well as for an
        // unknown kind.
        default:
            return {};
    }
}

}  // namespace

std::array<uint8_t, 3> SourceOperandBytes(SourceList list, int index) {
    const int k = AsPresetIndex(list, index);
    if (list == SourceList::AsMd) {
        // The reverse of DecodeAsMdOperand: T is 0x20, MD is 0x60, and the number 1 goes into y.
        if (k >= kT && k <= kMd) return {static_cast<uint8_t>((k + 1) * 16), 1, 0};
        return {0, 0, 0};
    }
    // Must come before the switch, which would write V1, a number that CheckFrequencyNumber
    // refuses.
    if (list == SourceList::Frequency && k == kV) return {0xD3, 0, 0};
    switch (k) {
        case kT:
            return {0xB1, 0, 0};
        case kC:
            return {0xC1, 0, 0};
        case kV:
            return {0xD1, 0, 0};
        case kAs:
            return {0xA0, 1, 1};
        case kMd:
            return {0xA0, 2, 1};
        default:
            return {0, 0, 0};
    }
}

// AS and MD keep their number in z, so a reference to them is incomplete without it.
bool TimerPresetWritesZ(int index) {
    return index == kAs || index == kMd;
}

SourceView DecodeSource(SourceList list, uint8_t x, uint8_t y, uint8_t z) {
    SourceView view = list == SourceList::AsMd ? DecodeAsMdOperand(x, y, z) : DecodeBlockOperand(x, y, z);
    // Only the index is translated: a constant in the Value list gets index -1 while its constant
    // flag stays true.
    if (view.index >= 0) view.index = FromPresetIndex(list, view.index);
    return view;
}

// n is added to the kind nibble, so it must stay below 16: 0xB0 + 16 would read as a counter.
void StoreReferenceNumber(SourceList list, int index, int n, std::array<uint8_t, 3>& operand) {
    const int k = AsPresetIndex(list, index);
    const auto number = static_cast<uint8_t>(n);
    if (list == SourceList::AsMd) {
        if (k != kN) operand[1] = number;
        return;
    }
    switch (k) {
        case kT:
            operand[0] = static_cast<uint8_t>(0xB0 + n);
            break;
        case kC:
            operand[0] = static_cast<uint8_t>(0xC0 + n);
            break;
        case kV:
            operand[0] = static_cast<uint8_t>(0xD0 + n);
            if (list == SourceList::Frequency) operand[1] = operand[2] = 0;
            break;
        case kAs:
            operand = {0xA0, 1, number};
            break;
        case kMd:
            operand = {0xA0, 2, number};
            break;
        default:
            break;
    }
}

// Overtypes down to two characters, pads to two digits, then checks digits and range. After a
// refusal the text and caret may already be filled in, so callers must look at accepted first.
NumberEntry EnterElementNumber(std::string_view typed, int caret, const NumberRange& range, int emptyValue) {
    NumberEntry entry;
    std::string t(typed);
    if (t == "00") return entry;
    entry.caret = caret;
    if (t.size() == 1) {
        entry.caret = 3;
    } else if (t.size() >= 3) {
        // Overtype: the character before the caret replaces the one after it.
        const size_t at = caret <= 0 ? 1 : static_cast<size_t>(caret);
        // With 5 typed at the start of "01", t is "501" and caret 1: the 0 goes and "51" is left.
        // Typed at the end, t is "015" and caret 3, so nothing is erased and the cut below leaves
        // "15".
        if (at < t.size()) {
            if (caret <= 0) t[1] = t[0];
            t.erase(caret <= 0 ? 0 : at, 1);
        }
        t = t.substr(t.size() - 2);
        if (caret == 2) entry.caret = 0;
    } else if (caret == 2) {
        entry.caret = 0;
    }
    entry.text = t;
    // Only the stored form is padded; entry.text keeps a single character as typed. "00" can still
    // arise from an overtype such as "000" and then counts as empty.
    const std::string stored =
        t.empty() || t == "0" || t == "00" ? std::string() : (t.size() == 1 ? "0" + t : t);
    if (stored.empty()) {
        // The range is not applied to emptyValue, so the caller must pass one that fits, as
        // CheckFrequencyNumber does with 3.
        entry.accepted = true;
        entry.value = emptyValue;
        return entry;
    }
    if (!IsHex(stored[0]) || !IsHex(stored[1])) return entry;
    const int n = HexCharToNibble(stored[0]) * 16 + HexCharToNibble(stored[1]);
    if (range && !range(n)) return entry;
    entry.accepted = true;
    entry.value = n;
    return entry;
}

NumberEntry ValidateNumberEntry(std::string_view text, int caret, int sourceIndex) {
    return EnterElementNumber(text, caret, ReferenceRange(sourceIndex));
}

// The shift by one reaches the Preset numbering: entry 2 is V, with 1 to 7.
NumberEntry CheckValueNumber(std::string_view text, int caret, int sourceIndex) {
    return EnterElementNumber(text, caret, ReferenceRange(sourceIndex + 1));
}

NumberEntry CheckContactNumber(std::string_view text, int caret, int letterIndex) {
    if (letterIndex < 1 || letterIndex > static_cast<int>(kContactLetters.size()))
        return EnterElementNumber(text, caret, {});
    const int limit = ElementLimit(kContactLetters[static_cast<size_t>(letterIndex - 1)]);
    return EnterElementNumber(text, caret, Between(1, limit));
}

NumberEntry CheckFrequencyNumber(std::string_view text, int caret) {
    return EnterElementNumber(
        text, caret, [](int n) { return n == 3 || n == 4 || n == 5 || n == 8; }, 3);
}

NumberEntry ValidateOutputNumber(std::string_view text, int caret, int outputKind) {
    return EnterElementNumber(text, caret, outputKind == 1 ? Between(1, 15) : NumberRange{});
}

int ContactLetterIndex(uint8_t letter) {
    const size_t at = kContactLetters.find(static_cast<char>(letter));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The number is the byte value 1, not the character '1'.
std::array<uint8_t, 2> ContactForLetterIndex(int index) {
    if (index < 1 || index > static_cast<int>(kContactLetters.size())) return {'L', 'o'};
    return {static_cast<uint8_t>(kContactLetters[static_cast<size_t>(index - 1)]), 1};
}

// The bound is tested after each digit, so a long run of digits is refused before value can
// overflow. "12 5" reads as 12.
std::optional<int> ReadFiveDigitValue(std::string_view text, int low, int high) {
    long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + (c - '0');
        if (value > high) return std::nullopt;
    }
    if (value < low) return std::nullopt;
    return static_cast<int>(value);
}

// Builds one integer from both parts: "12.5" with two decimals goes from 12 to 125 to 1250. Empty
// text counts as 0, which ReadTimeText refuses and ReadFrequencyText accepts.
std::optional<int> ReadDecimalValue(std::string_view text, int decimals, int low, int high) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (fraction.size() > static_cast<size_t>(decimals)) return std::nullopt;
    long value = 0;
    for (char c : whole) {
        if (c == ' ') continue;  // an unfilled position of a masked edit
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
        // Testing the unscaled part here keeps value small before the decimals multiply it; the
        // test at the end is the exact one.
        if (value > high) return std::nullopt;
    }
    for (int d = 0; d < decimals; ++d) {
        const char c = static_cast<size_t>(d) < fraction.size() ? fraction[static_cast<size_t>(d)] : '0';
        const char digit = c == ' ' ? '0' : c;
        if (!std::isdigit(static_cast<unsigned char>(digit))) return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> ReadFrequencyText(std::string_view text) {
    return ReadDecimalValue(text, 2, 0, 65000);
}

std::optional<int> ReadTimeText(std::string_view text) {
    return ReadDecimalValue(text, 1, 1, 36000);
}

std::optional<int> ReadComparatorLimit(std::string_view text, bool upper) {
    return ReadDecimalValue(text, 2, 0, upper ? 65000 : 64999);
}

// The bound applies to the preset's units, so 9999 means 999.9 with tenths.
std::optional<int> ReadTimerPreset(std::string_view text, bool tenths) {
    return ReadDecimalValue(text, tenths ? 1 : 0, 0, 9999);
}

std::string TimerPresetText(int value, bool tenths) {
    char text[16];
    if (tenths)
        std::snprintf(text, sizeof text, "%03d.%d", value / 10, value % 10);
    else
        std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

// The open flag flips before the entry is checked, so a key without a matching entry still counts
// as the first or second key.
std::optional<int> NumberListKeys::Key(int digit) {
    int entry = 0;
    if (!m_open) {
        m_open = true;
        m_first = digit;
        entry = std::max(digit - 1, 0);
    } else {
        m_open = false;
        const int v = m_first * 16 + digit;
        // On the timer page, 1 then 3 gives 19, below 32, so entry 18, which the list of 8 lacks.
        // 2 then 3 gives 35, so the second key alone selects entry 2.
        entry = v < m_limit ? std::max(v - 1, 0) : digit - 1;
    }
    if (entry < 0 || entry >= m_entryCount) return std::nullopt;
    return entry;
}

// The values are the highest key, the limit for two combined keys and the entry count. F is taken,
// but a first key above 3 finds no entry.
NumberListKeys QPageKeys() {
    return {15, 9, ElementLimit('Q')};
}
NumberListKeys MPageKeys() {
    return {15, 64, ElementLimit('M')};
}
NumberListKeys TimerPageKeys() {
    return {8, 32, 8};
}
NumberListKeys BlockPageKeys() {
    return {8, 32, 8};
}
NumberListKeys AsMdPageKeys() {
    return {kBlockLimitAsMd, 32, kBlockLimitAsMd};
}

}  // namespace q730
