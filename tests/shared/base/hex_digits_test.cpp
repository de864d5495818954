/*
 * Checks the conversions between a nibble and its hex digit or key code, refusals included.
 */
#include "shared/base/hex_digits.h"

#include <gtest/gtest.h>

namespace {

TEST(HexDigits, ConversionsEachWay) {
    struct Case {
        int input;
        int virtualKey;
        int hexChar;
    };
    // 'a' is 0x61: as a key code it gives 1, as a character 10; 0x69 gives 9 as a key.
    const Case cases[] = {
        {'0', 0, 0},  {'9', 9, 9},  {'A', 10, 10}, {'F', 15, 15}, {'G', -1, -1},
        {'a', 1, 10}, {'f', 6, 15}, {0x69, 9, -1}, {'/', -1, -1}, {' ', -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualKeyToNibble(c.input), c.virtualKey) << c.input;
        EXPECT_EQ(HexCharToNibble(static_cast<char>(c.input)), c.hexChar) << c.input;
    }
    EXPECT_EQ(NibbleToHexChar(0), '0');
    EXPECT_EQ(NibbleToHexChar(9), '9');
    EXPECT_EQ(NibbleToHexChar(10), 'A');
    EXPECT_EQ(NibbleToHexChar(15), 'F');
}

}  // namespace
