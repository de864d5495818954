// Texts from files made valid UTF-8 for the windows: what cannot be decoded
// becomes U+FFFD, the rest stays as it was.
#include "shared/base/utf8_text.h"

#include <gtest/gtest.h>

namespace {

// The three bytes of U+FFFD in UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

// The number of replacements matters: a character cut short gives one for all its bytes, so E9 94
// before z becomes one. Bytes that cannot belong together give one each: after E0 no 80 may
// follow, so E0 80 AF becomes three.
TEST(ValidUtf8, KeepsValidTextAndReplacesEachUndecodablePart) {
    const struct {
        const char* what;
        // A string rather than a char pointer, so that the case with a NUL keeps its three bytes.
        std::string given;
        std::string expected;
    } cases[] = {
        {"ASCII", "00-01 Run,5", "00-01 Run,5"},
        {"Cyrillic and Chinese", "\xD0\x9F\xD1\x83\xD1\x81\xD0\xBA \xE9\x94\x99",
         "\xD0\x9F\xD1\x83\xD1\x81\xD0\xBA \xE9\x94\x99"},
        {"a character of four bytes", "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80"},
        {"a NUL inside", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"cp1251 letters", "00-01 \xCF\xF3\xF1\xEA,5",
         "00-01 " + kReplacement + kReplacement + kReplacement + kReplacement + ",5"},
        {"a lone continuation byte", "a\x80z", "a" + kReplacement + "z"},
        {"a cut character at the end", "ab\xE9\x94", "ab" + kReplacement},
        {"a cut character before ASCII", "\xE9\x94z", kReplacement + "z"},
        {"an overlong NUL", "\xC0\x80", kReplacement + kReplacement},
        {"an overlong three-byte form", "\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},
        {"an encoded surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
        {"a byte no UTF-8 holds", "\xFF", kReplacement},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidUtf8(c.given), c.expected) << c.what;
}

// What a message quotes of a file's line: text as it stands (within the
// length), a text in another encoding too, and nothing of a binary file's line.
TEST(QuotableLine, QuotesTextAndNothingOfBinaryBytes) {
    // It comes on top of the length: of twelve characters ten are kept and this is added.
    const std::string ellipsis = "\xE2\x80\xA6";
    const struct {
        const char* what;
        // Literals are split where a digit or a to f follows a hex escape, which would otherwise
        // take it in as part of the escape.
        std::string line;
        // Undecodable bytes stay raw here, unlike with ValidUtf8, and count as one character each:
        // six ASCII characters and four cp1251 letters fill the length of 10. An empty result
        // stands for a refused line as well as an empty one.
        std::string quoted;
    } cases[] = {
        {"ASCII", "01 Run,5", "01 Run,5"},
        {"Chinese and a tab", "\xE9\x94\x99\t1", "\xE9\x94\x99\t1"},
        {"cp1251 letters", "01 \xCF\xF3\xF1\xEA,5", "01 \xCF\xF3\xF1\xEA,5"},
        {"cp1251 letters beyond the length", "00-01 \xCF\xF3\xF1\xEA,5", "00-01 \xCF\xF3\xF1\xEA" + ellipsis},
        {"exactly the length", "0123456789", "0123456789"},
        {"longer than the length, by characters", std::string("\xE9\x94\x99") + "123456789ab",
         std::string("\xE9\x94\x99") + "123456789" + ellipsis},
        {"binary bytes with a NUL", std::string("\x89PNG\0\x1A\xE9\x98\xA3Z", 10), ""},
        {"binary bytes with a control character", "\xC3\xA9\x10\xE9\x98\xA3Z^", ""},
        {"a C1 control", "a\xC2\x85z", ""},
        {"DEL", "a\x7Fz", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotableLine(c.line, 10), c.quoted) << c.what;
}

}  // namespace
