// The input rules of the element editor's pages: source types, typed element
// numbers, typed values and the number lists' keys.
#include "q730/ladder/element_entry.h"

#include <gtest/gtest.h>

#include <vector>

using namespace q730;

namespace {

using Bytes = std::array<uint8_t, 3>;

TEST(SourceTypes, EachChoiceWritesItsOperandBytes) {
    struct Case {
        SourceList list;
        int index;
        Bytes bytes;
    };
    // A newly chosen source starts at number 1, except on the Frequency list, which starts at 3
    // (0xD3). The Value list lacks the constant, so its entries sit one lower: its index 4 gives
    // the bytes of Preset index 5. The AsMd list has a coding of its own, with the kind in the
    // high half of the first byte and the number in the second.
    const Case cases[] = {
        {SourceList::Preset, 0, {0, 0, 0}},    {SourceList::Preset, 1, {0xB1, 0, 0}},
        {SourceList::Preset, 2, {0xC1, 0, 0}}, {SourceList::Preset, 3, {0xD1, 0, 0}},
        {SourceList::Preset, 4, {0xA0, 1, 1}}, {SourceList::Preset, 5, {0xA0, 2, 1}},
        {SourceList::Value, 0, {0xB1, 0, 0}},  {SourceList::Value, 4, {0xA0, 2, 1}},
        {SourceList::Frequency, 0, {0, 0, 0}}, {SourceList::Frequency, 1, {0xD3, 0, 0}},
        {SourceList::AsMd, 0, {0, 0, 0}},      {SourceList::AsMd, 1, {0x20, 1, 0}},
        {SourceList::AsMd, 5, {0x60, 1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SourceOperandBytes(c.list, c.index), c.bytes) << static_cast<int>(c.list) << "/" << c.index;
}

TEST(SourceTypes, DecodeShowsWhatTheBytesName) {
    struct Case {
        SourceList list;
        Bytes bytes;
        int index, number, phase;
        bool constant;
    };
    // For T, C and V on the Preset list the low half of the first byte is the number and the
    // second byte the phase: 0xB3, 1 is T03 with phase 1. After 0xA0 the second byte chooses AS or
    // MD and the third is the number. On the AsMd list the number is the second byte and the phase
    // the third. Number and phase are still decoded when no entry matches and the index is -1.
    const Case cases[] = {
        {SourceList::Preset, {0x01, 0x23, 0x45}, 0, 0, 0, true},
        {SourceList::Preset, {0xB3, 1, 0}, 1, 3, 1, false},
        {SourceList::Preset, {0xD3, 0, 0}, 3, 3, 0, false},
        {SourceList::Preset, {0xA0, 2, 4}, 5, 4, 0, false},
        {SourceList::Value, {0xC5, 0, 0}, 1, 5, 0, false},
        {SourceList::Frequency, {0xD8, 0, 0}, 1, 8, 0, false},
        // An AS reference the N/V list cannot show leaves it without selection.
        {SourceList::Frequency, {0xA0, 1, 2}, -1, 2, 0, false},
        {SourceList::AsMd, {0x30, 5, 0}, 2, 5, 0, false},
        {SourceList::AsMd, {0x20, 3, 1}, 1, 3, 1, false},
        {SourceList::AsMd, {0x06, 0x55, 0x35}, 0, 0, 0, true},
        // Damaged bytes from a file: no entry, no crash.
        {SourceList::Preset, {0xE7, 0, 0}, -1, 7, 0, false},
        {SourceList::Preset, {0xA0, 9, 1}, -1, 1, 0, false},
        {SourceList::AsMd, {0x90, 1, 0}, -1, 1, 0, false},
    };
    for (const Case& c : cases) {
        const SourceView view = DecodeSource(c.list, c.bytes[0], c.bytes[1], c.bytes[2]);
        EXPECT_EQ(view.index, c.index) << int(c.bytes[0]);
        EXPECT_EQ(view.constant, c.constant) << int(c.bytes[0]);
        // The number of a constant is not compared, so the 0 in those rows promises nothing.
        if (!c.constant) {
            EXPECT_EQ(view.number, c.number) << int(c.bytes[0]);
        }
        EXPECT_EQ(view.phase, c.phase) << int(c.bytes[0]);
    }
}

TEST(SourceTypes, StoredNumbersChangeOnlyTheirBytes) {
    // Where the number goes depends on list and entry: the low half of the first byte for T, C and
    // V, the third byte for AS and MD, and the second byte on the AsMd list. The other bytes are
    // given values other than zero where possible, so that a phase wiped by mistake would show.
    Bytes timer{0xB1, 1, 0x07};
    StoreReferenceNumber(SourceList::Preset, 1, 6, timer);
    EXPECT_EQ(timer, (Bytes{0xB6, 1, 0x07}));
    Bytes as{0xA0, 1, 1};
    StoreReferenceNumber(SourceList::Preset, 4, 3, as);
    EXPECT_EQ(as, (Bytes{0xA0, 1, 3}));
    Bytes asMd{0x20, 1, 1};
    StoreReferenceNumber(SourceList::AsMd, 1, 8, asMd);
    EXPECT_EQ(asMd, (Bytes{0x20, 8, 1}));
    Bytes frequency{0xD3, 0, 0};
    StoreReferenceNumber(SourceList::Frequency, 1, 8, frequency);
    EXPECT_EQ(frequency, (Bytes{0xD8, 0, 0}));
}

// One keystroke in the number field: text and caret are as they stand after the key, before the
// check. A refused case needs no shown text, value or caret, and a value of 0 would leave the
// value uncompared.
struct NumberCase {
    const char* text;
    int caret;
    int sourceIndex;  // Preset list: 1 T, 3 V, 4 AS
    bool accepted;
    const char* shown;
    int value;
    int caretAfter;
};

TEST(NumberEntry, OvertypeRangeAndRefusals) {
    // The field keeps two digits, so a third overtypes one. With "073" and the caret at 2, the 7
    // was just typed and the 3 behind it is dropped, which leaves "07" and sends the caret to 0.
    // Digits are hexadecimal, hence "35" as a constant is 0x35. The range is checked on what
    // remains: "035" typed at the end is refused for a timer but accepted for a constant.
    const NumberCase cases[] = {
        {"5", 1, 1, true, "5", 5, 3},        // one digit stands for 05
        {"9", 1, 1, false, "", 0, 0},        // T has 1 to 8
        {"0", 1, 1, true, "0", 1, 3},        // 0 is kept and stores 1
        {"00", 2, 1, false, "", 0, 0},       // refused outright
        {"", 0, 1, true, "", 1, 0},          // empty stores 1
        {"073", 2, 1, true, "07", 7, 0},     // 03, caret after 0, type 7
        {"035", 3, 1, false, "", 0, 0},      // typed at the end: 35 is no timer
        {"035", 3, 0, true, "35", 0x35, 3},  // the last two remain
        {"703", 0, 0, true, "73", 0x73, 0},  // at the start the first replaces the second
        {"0G", 2, 1, false, "", 0, 0},       // not hexadecimal
        {"08", 2, 3, false, "", 0, 0},       // V has 1 to 7
        {"07", 2, 3, true, "07", 7, 0},     {"05", 2, 4, false, "", 0, 0},  // AS has 1 to 4
        {"FF", 2, 0, true, "FF", 255, 0},                                   // a constant takes any digits
    };
    for (const NumberCase& c : cases) {
        const NumberEntry e = ValidateNumberEntry(c.text, c.caret, c.sourceIndex);
        EXPECT_EQ(e.accepted, c.accepted) << c.text;
        // If the verdict itself was wrong, the remaining fields would only add failures that
        // follow from it.
        if (!c.accepted || !e.accepted) continue;
        EXPECT_EQ(e.text, c.shown) << c.text;
        if (c.value) {
            EXPECT_EQ(e.value, c.value) << c.text;
        }
        EXPECT_EQ(e.caret, c.caretAfter) << c.text;
    }
}

TEST(NumberEntry, RangesOfEachKind) {
    EXPECT_FALSE(CheckContactNumber("07", 2, 1).accepted);  // I 1-6
    EXPECT_TRUE(CheckContactNumber("06", 2, 8).accepted);   // i 1-6
    EXPECT_FALSE(CheckContactNumber("04", 2, 2).accepted);  // Q 1-3
    EXPECT_TRUE(CheckContactNumber("0F", 2, 3).accepted);   // M 1-15
    // The digits are read as hexadecimal, so "10" is 16, one past the last relay, while "0F" is
    // 15.
    EXPECT_FALSE(CheckContactNumber("10", 2, 3).accepted);
    EXPECT_FALSE(CheckContactNumber("09", 2, 14).accepted);  // f 1-8
    EXPECT_TRUE(CheckContactNumber("AB", 2, 0).accepted);    // no contact: anything
    // The same kind has a different index in each list: V is 3 on the Preset list and 2 here, AS
    // is 4 there and 3 here. Passing an index to the wrong check would apply another kind's range.
    EXPECT_TRUE(CheckValueNumber("07", 2, 2).accepted);      // V is entry 2 without "N"
    EXPECT_FALSE(CheckValueNumber("08", 2, 2).accepted);
    EXPECT_FALSE(CheckValueNumber("05", 2, 3).accepted);  // AS
    for (const char* bad : {"06", "07", "01", "02"})
        EXPECT_FALSE(CheckFrequencyNumber(bad, 2).accepted) << bad;
    for (const char* good : {"03", "04", "05", "08"})
        EXPECT_TRUE(CheckFrequencyNumber(good, 2).accepted) << good;
    // An empty field stores 3 rather than 1, because 1 is not among the numbers this list accepts.
    EXPECT_EQ(CheckFrequencyNumber("", 0).value, 3);
    // The last argument decides whether the range applies: with 1 the text "10", which is 16, is
    // refused, and with 0 it passes.
    EXPECT_FALSE(ValidateOutputNumber("10", 2, 1).accepted);
    EXPECT_TRUE(ValidateOutputNumber("10", 2, 0).accepted);
    EXPECT_EQ(ValidateOutputNumber("0F", 2, 1).value, 15);
}

TEST(ContactLetters, ListIndexAndStoredBytes) {
    EXPECT_EQ(ContactLetterIndex('I'), 1);
    EXPECT_EQ(ContactLetterIndex('f'), 14);
    EXPECT_EQ(ContactLetterIndex('L'), 0);
    EXPECT_EQ(ContactLetterIndex('Z'), 0);
    EXPECT_EQ(ContactForLetterIndex(0), (std::array<uint8_t, 2>{'L', 'o'}));
    // The second byte is the plain number 1, not the digit character '1'. Index 0 gives the two
    // letters of "Lo" instead.
    EXPECT_EQ(ContactForLetterIndex(3), (std::array<uint8_t, 2>{'M', 1}));
}

TEST(Values, ReadersRefuseWhatLiesBeyondTheirLimits) {
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing. They fix
        // the extra arguments so that readers with different parameters fit one table.
        std::optional<int> (*read)(std::string_view);
        const char* text;
        std::optional<int> value;
    };
    const auto upper = [](std::string_view t) { return ReadComparatorLimit(t, true); };
    const auto lower = [](std::string_view t) { return ReadComparatorLimit(t, false); };
    const auto five = [](std::string_view t) { return ReadFiveDigitValue(t); };
    const auto v3 = [](std::string_view t) { return ReadFiveDigitValue(t, 1); };
    const auto tenths = [](std::string_view t) { return ReadTimerPreset(t, true); };
    const auto whole = [](std::string_view t) { return ReadTimerPreset(t, false); };
    // Results are whole numbers in the smallest step: hundredths for frequencies ("5.5" gives 550)
    // and tenths for times ("3600.0" gives 36000). The lower comparator limit ends one step below
    // the upper one, at 64999. The five-digit reader stops at the first character that is no
    // digit, so "12a9" gives 12, whereas the frequency reader refuses "5x" as a whole.
    const Case cases[] = {
        {ReadFrequencyText, "650.00", 65000},
        {ReadFrequencyText, "650.01", std::nullopt},
        {ReadFrequencyText, "050.00", 5000},
        {ReadFrequencyText, "50", 5000},
        {ReadFrequencyText, "5.5", 550},
        {ReadFrequencyText, "5x", std::nullopt},
        {ReadTimeText, "0000.0", std::nullopt},
        {ReadTimeText, "3600.0", 36000},
        {ReadTimeText, "3600.1", std::nullopt},
        {ReadTimeText, "0000.1", 1},
        {upper, "650.00", 65000},
        {upper, "650.01", std::nullopt},
        {lower, "649.99", 64999},
        {lower, "650.00", std::nullopt},
        {five, "65535", 65535},
        {five, "70000", std::nullopt},
        {five, "", 0},
        {five, "12a9", 12},
        {v3, "0", std::nullopt},
        {tenths, "12.5", 125},
        {tenths, "12", 120},
        {tenths, "999.9", 9999},
        {whole, "0125", 125},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.value) << c.text;
    // The same stored 125 is shown as 12.5 or as 125; the flag only moves the point, and both
    // forms are padded to four digits.
    EXPECT_EQ(TimerPresetText(125, true), "012.5");
    EXPECT_EQ(TimerPresetText(125, false), "0125");
}

TEST(NumberListKeys, TwoKeysPickOneEntryAndNeverOneBeyondTheList) {
    struct Case {
        NumberListKeys keys;
        std::vector<int> digits;
        std::vector<std::optional<int>> entries;
    };
    // Entries count from 0, and no value means the selection stays as it is. Two keys are joined
    // as hex digits: 1 then 2 is 0x12, beyond AS04, and keeps the selection. After 3 on the same
    // page, or 2 on the block page, a second key that leads beyond the list counts alone, so 2
    // then 7 selects entry 6.
    const std::vector<Case> cases = {
        {AsMdPageKeys(), {3, 2}, {2, 1}},             // 3 opens on 03, 2 then chooses 02
        {AsMdPageKeys(), {1, 2}, {0, std::nullopt}},  // 0x12 lies beyond AS04: keep
        {MPageKeys(), {12}, {11}},                    // C opens the M list on 0C
        {MPageKeys(), {1, 5}, {0, std::nullopt}},     // 0x15 has no M relay
        {BlockPageKeys(), {2, 7}, {1, 6}},            // beyond the limit: the second key alone
        {QPageKeys(), {12}, {std::nullopt}},          // C names no output
        {QPageKeys(), {3, 3, 2}, {2, 2, 1}},          // third key starts again
    };
    // Each case is copied because the keys object remembers the first digit between calls; the
    // copy starts with no key pressed.
    for (Case c : cases) {
        for (size_t k = 0; k < c.digits.size(); ++k) {
            // Taking a key and finding an entry are separate answers: the Q page takes C but
            // selects nothing.
            ASSERT_TRUE(c.keys.Takes(c.digits[k]));
            EXPECT_EQ(c.keys.Key(c.digits[k]), c.entries[k]) << k;
        }
    }
    EXPECT_FALSE(AsMdPageKeys().Takes(5));
    EXPECT_FALSE(BlockPageKeys().Takes(0));
}

}  // namespace
