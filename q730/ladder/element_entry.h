// The input rules of the element editor's pages, without a window: what each
// source-type choice writes into an operand, how typed element numbers and
// values are checked and stored, and the block-number keys of the number lists.
// The pages only move texts between their controls and these functions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace q730 {

// ---- Source types of an operand ----

// The drop lists that choose what an operand is.
enum class SourceList {
    Preset,     // "N", "T", "C", "V", "AS", "MD": timer and counter presets, comparator limits
    Value,      // "T", "C", "V", "AS", "MD": the comparator's compared value (never a constant)
    Frequency,  // "N", "V": the drive-control block's frequencies
    AsMd,       // "N", "T", "C", "V", "AS", "MD" of an AS or MD record (AsMdOperand)
};

// The operand bytes x, y, z that choosing entry `index` of a list writes: the
// constant 0 or a reference to element 1 (V3 for a frequency). The timer page
// keeps byte z of a constant or T/C/V reference (TimerPresetWritesZ).
std::array<uint8_t, 3> SourceOperandBytes(SourceList list, int index);
bool TimerPresetWritesZ(int index);

// What a page shows for an operand's bytes: the list entry (-1 when the bytes
// name nothing the list has), the referenced number, the timer phase, and
// whether it is a constant. Bytes from a file or an upload may be anything:
// they are shown as far as they can be and never changed by showing them.
struct SourceView {
    int index = -1;
    int number = 0;
    int phase = 0;
    bool constant = false;
    bool timer = false;
};
SourceView DecodeSource(SourceList list, uint8_t x, uint8_t y, uint8_t z);

// Stores an accepted element number n into an operand of list entry `index`:
// T, C and V change only the first byte (a T, C, G or F record) or only byte y
// (an AS or MD record); AS and MD references rewrite all three bytes.
void StoreReferenceNumber(SourceList list, int index, int n, std::array<uint8_t, 3>& operand);

// ---- Element numbers typed as two hexadecimal digits ----

// The result of a typed element number: refused (the page puts the previous
// text back and stores nothing), or accepted with the text to show, the value
// to store and where the caret goes.
struct NumberEntry {
    bool accepted = false;
    std::string text;
    int value = 0;
    int caret = 0;
};

// The allowed numbers of an entry; an empty function accepts any two digits.
using NumberRange = std::function<bool(int)>;

// The number entry all block pages share. `text` is the edit's text after the
// change, `caret` the caret position after it. "0" is accepted as it stands,
// "00" refused; one character stands for "0" and it; three or more overtype:
// the character before the caret replaces the one after it (at the very start
// the first replaces the second) and the last two characters remain. Both must
// be hexadecimal and in range. An empty text, "0" and "00" store
// `emptyValue`.
NumberEntry EnterElementNumber(std::string_view text, int caret, const NumberRange& range,
                               int emptyValue = 1);

// The ranges of the pages' number entries:
// - a reference chosen in a Preset or AsMd list (T and C 1-8, V 1-7, AS and MD 1-4);
NumberEntry ValidateNumberEntry(std::string_view text, int caret, int sourceIndex);
// - the compared value of a comparator (its list starts at "T");
NumberEntry CheckValueNumber(std::string_view text, int caret, int sourceIndex);
// - a contact of the letter list (index 0 "no contact", then "IQMTCGFiqmtcgf");
NumberEntry CheckContactNumber(std::string_view text, int caret, int letterIndex);
// - an analog value feeding a frequency: V3, V4, V5 or V8 (empty counts as 3);
NumberEntry CheckFrequencyNumber(std::string_view text, int caret);
// - the overflow relay of an AS or MD block: M1-M15 when the output kind is M.
NumberEntry ValidateOutputNumber(std::string_view text, int caret, int outputKind);

// The contact letters of the pages' letter lists, index 1 to 14; index 0 is
// "no contact" ('L', 'o').
inline constexpr std::string_view kContactLetters = "IQMTCGFiqmtcgf";
// The list index of a contact's letter; 0 for Low or any other byte.
int ContactLetterIndex(uint8_t letter);
// The contact bytes that choosing a letter entry writes: Low, or the letter with number 1.
std::array<uint8_t, 2> ContactForLetterIndex(int index);

// ---- Values ----

// A five-digit constant typed in a masked edit: the digits up to the first
// other character (none: 0). Empty when the value lies outside low..high.
std::optional<int> ReadFiveDigitValue(std::string_view text, int low = 0, int high = 65535);
// A decimal text read in units of 10^-decimals ("650.00" -> 65000 with two):
// a text without a point is whole units. Empty when it holds anything but
// digits and one point, has more decimals, or lies outside low..high.
std::optional<int> ReadDecimalValue(std::string_view text, int decimals, int low, int high);
// A frequency in hundredths of a hertz, 0.00 to 650.00.
std::optional<int> ReadFrequencyText(std::string_view text);
// A time in tenths of a second, 0.1 to 3600.0.
std::optional<int> ReadTimeText(std::string_view text);
// A comparator limit in hundredths: the upper up to 650.00, the lower up to 649.99.
std::optional<int> ReadComparatorLimit(std::string_view text, bool upper);
// A timer preset by its edit's mask: "###.#" (time base 0.1 s, tenths) or
// "####" (whole units); 0 to 9999 in the preset's units.
std::optional<int> ReadTimerPreset(std::string_view text, bool tenths);
// The preset's text for its edit: "012.5" with tenths, "0125" without.
std::string TimerPresetText(int value, bool tenths);

// ---- Number lists ----

// The two-key rule of the pages' number lists. A key while the list is
// closed selects entry digit - 1 and opens it; the next key closes it and
// selects entry v - 1 of v = first x 16 + second when v is below the page's
// limit, else entry second - 1. An entry the list does not have keeps the
// current one (empty result).
class NumberListKeys {
public:
    NumberListKeys(int highestKey, int limit, int entryCount)
        : m_highestKey(highestKey), m_limit(limit), m_entryCount(entryCount) {}

    // True when the page takes the digit (1 to its highest key).
    bool Takes(int digit) const { return digit >= 1 && digit <= m_highestKey; }
    // The entry to select after a key the page takes.
    std::optional<int> Key(int digit);
    bool IsOpen() const { return m_open; }
    void Close() { m_open = false; }

private:
    int m_highestKey;
    int m_limit;
    int m_entryCount;
    bool m_open = false;
    int m_first = 0;
};

// The key rules of each page: Q and M take 1-F, the timer and block pages 1-8,
// the AS and MD pages 1-4.
NumberListKeys QPageKeys();
NumberListKeys MPageKeys();
NumberListKeys TimerPageKeys();
NumberListKeys BlockPageKeys();  // counter, comparator, drive control
NumberListKeys AsMdPageKeys();

}  // namespace q730
