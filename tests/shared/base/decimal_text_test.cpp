// Value texts become register values by exact decimal arithmetic.
#include "shared/base/decimal_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// An epsilonDigits of 0 adds nothing: "12.34" with one decimal stays 123, not 124. An expected
// nullopt covers both a text that does not parse and a value that the scaling refuses.
struct ScaleCase {
    const char* text;
    int decimals;
    int epsilonDigits;
    std::optional<int64_t> expected;
};

// GoogleTest finds this by argument lookup and prints the case with it; otherwise it would show
// the raw bytes of the struct.
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << "text_" << c.text << "_x10e" << c.decimals << "_eps" << c.epsilonDigits;
}

class Q730LinkScale : public ::testing::TestWithParam<ScaleCase> {};

// Comparing optionals makes a refused text differ from a value of 0, so a bad text cannot pass as
// zero.
TEST_P(Q730LinkScale, TruncatesTheExactValue) {
    const ScaleCase& c = GetParam();
    const std::optional<DecimalNumber> number = ParseDecimal(c.text);
    const std::optional<int64_t> value =
        number ? ScaleAndTruncate(*number, c.decimals, c.epsilonDigits) : std::nullopt;
    EXPECT_EQ(value, c.expected) << '"' << c.text << "\" x10^" << c.decimals << " eps 1e-" << c.epsilonDigits;
}

// With epsilon 1e-4, "0.2999999" x 100 is 29.99999, which becomes 30.00009 and gives 30, while
// "0.29999" reaches only 29.9991 and gives 29. For negative values the epsilon moves toward zero:
// -500 becomes -499.9999 and truncates to -499. The 18-digit number is refused although int64_t
// could hold it.
INSTANTIATE_TEST_SUITE_P(
    Texts, Q730LinkScale,
    ::testing::Values(
        // Binary floating point gives 28 for 0.29 x 100; the typed value must reach the drive.
        ScaleCase{"0.29", 2, 0, 29}, ScaleCase{"0.29", 2, 4, 29}, ScaleCase{"12.345", 2, 4, 1234},
        ScaleCase{"12.34", 1, 0, 123}, ScaleCase{"12.34", 2, 4, 1234}, ScaleCase{"-12.5", 1, 0, -125},
        ScaleCase{"-1.0", 1, 0, -10}, ScaleCase{"60.00", 2, 4, 6000}, ScaleCase{"0.2999999", 2, 4, 30},
        ScaleCase{"0.29999", 2, 4, 29}, ScaleCase{"2.619", 3, 0, 2619}, ScaleCase{"1e2", 1, 0, 1000},
        ScaleCase{"1.5E-1", 2, 0, 15}, ScaleCase{" 7 ", 0, 0, 7}, ScaleCase{"+3.", 1, 0, 30},
        ScaleCase{".5", 1, 0, 5}, ScaleCase{"0", 2, 4, 0}, ScaleCase{"-0.00", 2, 4, 0},
        // The epsilon is added as the routines add it, before truncation toward zero.
        ScaleCase{"-5", 2, 4, -499}, ScaleCase{"-0.00001", 2, 4, 0},
        ScaleCase{"123456789012345678", 0, 0, std::nullopt}, ScaleCase{"", 1, 0, std::nullopt},
        ScaleCase{"abc", 1, 0, std::nullopt}, ScaleCase{"12abc", 1, 0, std::nullopt},
        ScaleCase{"1.2.3", 1, 0, std::nullopt}, ScaleCase{"1,5", 1, 0, std::nullopt},
        ScaleCase{"-", 1, 0, std::nullopt}, ScaleCase{"1e", 1, 0, std::nullopt},
        ScaleCase{"--1", 1, 0, std::nullopt}));

// A fraction is accepted only when it is zero: "12.0" is 12, but "12.5" is refused and not
// truncated. Hexadecimal takes blanks, a sign and a 0x prefix, yet the prefix alone is no number.
TEST(Q730LinkDecimalText, WholeNumbersAndHexadecimal) {
    EXPECT_EQ(ParseWholeNumber("12"), 12);
    EXPECT_EQ(ParseWholeNumber("-3"), -3);
    EXPECT_EQ(ParseWholeNumber("12.0"), 12);
    EXPECT_EQ(ParseWholeNumber("12.5"), std::nullopt);
    EXPECT_EQ(ParseWholeNumber(""), std::nullopt);

    EXPECT_EQ(ParseHexNumber("0F"), 15);
    EXPECT_EQ(ParseHexNumber(" 0xff "), 255);
    EXPECT_EQ(ParseHexNumber("-1"), -1);
    EXPECT_EQ(ParseHexNumber("FG"), std::nullopt);
    EXPECT_EQ(ParseHexNumber("0x"), std::nullopt);
    EXPECT_EQ(ParseHexNumber(""), std::nullopt);
}

TEST(Q730LinkDecimalText, FormatsWithoutTheLocale) {
    EXPECT_EQ(FormatFixed(-1, 1), "-0.1");
    EXPECT_EQ(FormatFixed(5, 2), "0.05");
    EXPECT_EQ(FormatFixed(0, 1), "0.0");
    EXPECT_EQ(FormatFixed(65535, 3), "65.535");
    EXPECT_EQ(FormatFixed(42, 0), "42");
    EXPECT_EQ(FormatDouble(4.8f, 1), "4.8");
    EXPECT_EQ(FormatDouble(50.0, 2), "50.00");
    EXPECT_DOUBLE_EQ(LeadingNumber("  60.5Hz"), 60.5);
    EXPECT_DOUBLE_EQ(LeadingNumber("-3"), -3.0);
    EXPECT_DOUBLE_EQ(LeadingNumber("x"), 0.0);
    EXPECT_EQ(FillText("parameter %s is %s, 100%%", {"01-02", "4.8~400.0"}),
              "parameter 01-02 is 4.8~400.0, 100%");
}

}  // namespace
