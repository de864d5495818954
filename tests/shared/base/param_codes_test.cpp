/*
 * Checks how parameter codes are read, written and turned from one form to the other, and the bit
 * strings and number reading beside them.
 */
#include "shared/base/param_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(ParamCodes, ParseReadsBothPartsAsAtoiDoes) {
    // A missing part counts as 0: "-5" gives 5 and "12-" gives 1200.
    const std::pair<const char*, int> cases[] = {
        {"01-02", 102}, {"1-2", 102},  {"0102", 102},    {"102", 102}, {"", 0},
        {"-5", 5},      {"12-", 1200}, {" 24-05", 2405}, {"x-y", 0},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(ParseParamCode(text), number) << text;
}

TEST(ParamCodes, FormatAndReformat) {
    EXPECT_EQ(FormatParamCode(0), "00-00");
    EXPECT_EQ(FormatParamCode(102), "01-02");
    EXPECT_EQ(FormatParamCode(2405), "24-05");
    EXPECT_EQ(ReformatParamCode("1-2"), "01-02");
    EXPECT_EQ(ReformatParamCode("0102"), "01-02");
}

TEST(ParamCodes, NormaliseHasTwoDirections) {
    // Without a hyphen the last four digits count; with one it is only dropped, so "1-2" becomes
    // "12" and then "0012", not "0102".
    const std::pair<const char*, const char*> cases[] = {
        {"102", "01-02"}, {"1205", "12-05"}, {"12345", "23-45"},
        {"", "00-00"},    {"01-02", "0102"}, {"1-2", "0012"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(NormaliseParamCode(in), out) << in;
}

TEST(ParamCodes, BitStrings) {
    EXPECT_EQ(BitString(8, 5), "00000101");
    EXPECT_EQ(BitString(8, 0x1FF), "11111111");
    // A negative value gives zeros, not its two's complement bits.
    EXPECT_EQ(BitString(8, -1), "00000000");
    EXPECT_EQ(BitString(0, 5), "");
    EXPECT_EQ(BitString(3, 4), "100");
}

TEST(ParamCodes, AtoiSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(AtoiLike("99999999999"), 2147483647);
    EXPECT_EQ(AtoiLike("-99999999999"), -2147483647 - 1);
    EXPECT_EQ(AtoiLike("  +42abc"), 42);
}

}  // namespace
