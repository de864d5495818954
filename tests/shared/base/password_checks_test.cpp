// The password dialogs' tests of what was typed, and the number it spells.
#include "shared/base/password_checks.h"

#include <gtest/gtest.h>

namespace {

// None of the ids is 0, because 0 as a result means that the input was accepted.
constexpr PasswordTexts kTexts{1, 2, 3};  // empty, not digits, differ

TEST(PasswordChecks, EachDialogRefusesInItsOrder) {
    struct Case {
        const char* name;
        int result;
        int expected;
    };
    // The order shows where two rules are broken: "12a4" with unequal new passwords gives 2, not
    // 3. An empty password passes in the change dialog but not in the other two. The range is not
    // tested here, so 99999999 passes.
    const Case cases[] = {
        {"ChangeEmptyOldSameNew", CheckPasswordChange("", "4711", "4711", kTexts), 0},
        {"ChangeLetterInOldBeforeTheComparison", CheckPasswordChange("12a4", "1", "2", kTexts), 2},
        {"ChangeNewDiffers", CheckPasswordChange("12", "1", "2", kTexts), 3},
        {"ChangeNewNotDigits", CheckPasswordChange("12", "1 2", "1 2", kTexts), 2},
        {"ChangeEmptyNew", CheckPasswordChange("12", "", "", kTexts), 0},
        {"SetEmpty", CheckPasswordSet("", "", kTexts), 1},
        {"SetRepeatEmpty", CheckPasswordSet("12", "", kTexts), 1},
        {"SetDiffer", CheckPasswordSet("12", "13", kTexts), 3},
        {"SetBlankInside", CheckPasswordSet("1 3", "1 3", kTexts), 2},
        {"SetGood", CheckPasswordSet("0042", "0042", kTexts), 0},
        {"InputEmpty", CheckPasswordInput("", kTexts), 1},
        {"InputHighByte", CheckPasswordInput("12\xC3\xA9", kTexts), 2},
        {"InputAbove65535", CheckPasswordInput("99999999", kTexts), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

// Leading zeros do not count. 4294967295 is the last number read exactly; above it the cap is
// returned, because 32-bit wrapping would turn 4294967296 into 0, which is within a range.
TEST(PasswordChecks, LongDigitStringsStayAboveEveryRange) {
    EXPECT_EQ(PasswordNumber(""), 0u);
    EXPECT_EQ(PasswordNumber("0065535"), 65535u);
    EXPECT_EQ(PasswordNumber("65536"), 65536u);
    EXPECT_EQ(PasswordNumber("4294967295"), 4294967295u);
    EXPECT_EQ(PasswordNumber("4294967296"), kPasswordNumberCap);
    EXPECT_EQ(PasswordNumber(std::string(200, '9')), kPasswordNumberCap);
}

}  // namespace
