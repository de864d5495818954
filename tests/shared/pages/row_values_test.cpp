// Range tests on exact decimal texts, the register values of the send forms,
// and the live filters that have no table of their own.
#include "shared/pages/row_values.h"

#include <gtest/gtest.h>

#include "shared/pages/input_filters.h"

namespace {

// These tests pass table rows straight to the free functions, with no page, document or drive in
// between. A range test has three outcomes, so that text which is no number is told apart from a
// number beyond its bounds. A register conversion gives either the exact integer or nothing. A
// live filter takes the text before and after an edit and returns what the field keeps, which is
// the earlier text when the edit is refused.
TEST(RowRange, SlackAtBothBoundsOnTheExactText) {
    struct Case {
        const char* text;
        RangeResult result;
    };
    // The default slack ends just short of 0.000001: 0.0999995 misses the lower bound by 0.0000005
    // and passes, while 109.000001 exceeds the upper one by exactly 0.000001 and fails. The empty
    // text fails here because 0 lies below 0.1.
    const RangeSpec range = Range("0.1", "109.0");
    const Case cases[] = {
        {"0.1", RangeResult::Inside},         {"0.0999995", RangeResult::Inside},
        {"0.099999", RangeResult::Outside},   {"109.0", RangeResult::Inside},
        {"109.0000005", RangeResult::Inside}, {"109.000001", RangeResult::Outside},
        {"", RangeResult::Outside},           {"abc", RangeResult::NotANumber},
        {"1e2", RangeResult::Inside},         {"-0", RangeResult::Outside},
    };
    for (const Case& c : cases) EXPECT_EQ(TestRange(c.text, range), c.result) << c.text;
    // An empty text reads as 0.
    EXPECT_EQ(TestRange("", Range("0.0", "1.0")), RangeResult::Inside);
    // Other slacks, and whole ranges with both bounds included.
    EXPECT_EQ(TestRange("655.35", Range("0.00", "655.34", 4)), RangeResult::Outside);
    // With 4 the slack grows to 0.0001: this text is 0.0000999 above the bound and still passes.
    EXPECT_EQ(TestRange("655.3400999", Range("0.00", "655.34", 4)), RangeResult::Inside);
    EXPECT_EQ(TestRange("32000", WholeRange("50", "32000")), RangeResult::Inside);
    EXPECT_EQ(TestRange("49", WholeRange("50", "32000")), RangeResult::Outside);
    // A fraction is no whole number, so the answer is NotANumber although 50.5 lies between the
    // bounds.
    EXPECT_EQ(TestRange("50.5", WholeRange("50", "32000")), RangeResult::NotANumber);
    EXPECT_EQ(TestRange("-100.0", Range("-100.0", "100.0")), RangeResult::Inside);
    EXPECT_EQ(TestRange("-100.000001", Range("-100.0", "100.0")), RangeResult::Outside);
}

TEST(RowRange, SinglePrecisionRangesRoundValueAndBounds) {
    RangeSpec range = Range("0.00", "49.99");
    range.single = true;
    EXPECT_EQ(TestRange("49.99", range), RangeResult::Inside);
    EXPECT_EQ(TestRange("50.00", range), RangeResult::Outside);
    range.high = "50.00";
    // Near 50 neighbouring floats lie about 0.000004 apart, so 50.000001 becomes exactly 50. On
    // the exact text, an excess of 0.000001 is refused.
    EXPECT_EQ(TestRange("50.000001", range), RangeResult::Inside);
    EXPECT_EQ(TestRange("50.01", range), RangeResult::Outside);
}

TEST(RowRegister, SendFormsNeverCutAValue) {
    struct Case {
        SendForm form;
        int decimals;
        int epsilon;
        const char* text;
        std::optional<int64_t> value;
    };
    // The pairs sit on the limits of 16 bits: 6553.5 gives 65535 and 6553.6 would need 65536;
    // -3276.9 would need -32769, below the signed minimum. 0.29 is there because 0.29 times 100
    // falls slightly under 29 in binary floating point, and plain truncation would send 28.
    const Case cases[] = {
        {SendForm::Scaled, 1, 3, "12.5", 125},
        {SendForm::Scaled, 2, 3, "0.29", 29},
        {SendForm::Scaled, 1, 3, "6553.5", 65535},
        {SendForm::Scaled, 1, 3, "6553.6", std::nullopt},
        {SendForm::Scaled, 1, 3, "-1.0", std::nullopt},
        {SendForm::Scaled, 1, 3, "12,5", std::nullopt},
        {SendForm::Signed, 1, 3, "-12.5", -125},
        {SendForm::Signed, 1, 4, "-0.1", -1},
        {SendForm::Signed, 1, 3, "-3276.9", std::nullopt},
        {SendForm::Integer, 0, 0, "65535", 65535},
        {SendForm::Integer, 0, 0, "65536", std::nullopt},
        {SendForm::Integer, 0, 0, "", std::nullopt},
        {SendForm::Code, 0, 0, "33-34", 3334},
        {SendForm::Code, 0, 0, "1x", std::nullopt},
        {SendForm::Hex, 0, 0, "FF", 255},
        {SendForm::Hex, 0, 0, "zz", std::nullopt},
    };
    for (const Case& c : cases) {
        RowSpec row;
        row.send = c.form;
        row.sendDecimals = c.decimals;
        row.epsilonDigits = c.epsilon;
        EXPECT_EQ(RegisterValueOf(row, c.text, {}), c.value) << c.text;
    }
    RowSpec frequency;
    frequency.send = SendForm::Frequency;
    frequency.epsilonDigits = 3;
    // A p0102 up to and including 3000 sends hundredths, so 50.00 becomes 5000; above that it
    // sends tenths, 500.
    EXPECT_EQ(RegisterValueOf(frequency, "50.00", {.p0102 = 600}), 5000);
    EXPECT_EQ(RegisterValueOf(frequency, "50.00", {.p0102 = 4000}), 500);
    EXPECT_EQ(RegisterValueOf(frequency, "50.00", {.p0102 = 3000}), 5000);
}

TEST(RowFilters, CodeHexAndIntegerText) {
    // The code is compared without its dash: 24-08 is 2408 and equals the highest code, 24-09 is
    // one more and is refused.
    EXPECT_EQ(FilterCode("24-0", "24-08", 2408), "24-08");
    EXPECT_EQ(FilterCode("24-0", "24-09", 2408), "24-0");
    EXPECT_EQ(FilterHex("", "F"), "F");
    EXPECT_EQ(FilterHex("F", "FF"), "FF");
    EXPECT_EQ(FilterHex("1", "10"), "1");
    EXPECT_EQ(FilterHex("", "f"), "");
    EXPECT_EQ(FilterHex("", "G"), "");
    // Clearing the field has to be possible while typing, so the empty text is kept rather than
    // replaced by the old one.
    EXPECT_EQ(FilterIntegerText("5", "", 1000), "");
    EXPECT_EQ(FilterIntegerText("5", "5a", 1000), "5");
    EXPECT_EQ(FilterIntegerText("100", "1001", 1000), "100");
    // A minus anywhere, or only first; a negative lower bound is kept while typing.
    const RangeSpec signedRange = Range("-100.0", "100.0");
    EXPECT_EQ(FilterDecimal("5", "5-2", &signedRange, 1, MinusRule::Leading), "5");
    // A lone minus is no number yet, but refusing it would make a negative value impossible to
    // type.
    EXPECT_EQ(FilterDecimal("", "-", &signedRange, 1, MinusRule::Leading), "-");
    EXPECT_EQ(FilterDecimal("-100", "-100.5", &signedRange, 1, MinusRule::Leading), "-100");
    const RangeSpec positive = Range("0.0", "400.0");
    // The minus rule is separate from the range: under Anywhere the trailing minus stays although
    // the range has no negative part.
    EXPECT_EQ(FilterDecimal("5", "5-", &positive, 1, MinusRule::Anywhere), "5-");
    EXPECT_EQ(FilterDecimal("5", "-5", &positive, 1, MinusRule::None), "5");
    // Without a range only the point rules apply; a pasted text loses its extra decimals.
    EXPECT_EQ(FilterDecimal("", "9x9", nullptr, 1, MinusRule::None), "9x9");
    // The surplus digits are cut, not the whole edit refused, so a pasted 1.2345 leaves 1.2.
    EXPECT_EQ(FilterDecimal("", "1.2345", &positive, 1, MinusRule::None), "1.2");
}

}  // namespace
