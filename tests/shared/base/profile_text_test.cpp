// A damaged profile is read for what it holds: the lines that the toolkit's
// reader would stop on (with its debug box) are left out, the rest kept.
#include "shared/base/profile_text.h"

#include <gtest/gtest.h>

namespace {

// The texts are std::string because one holds a NUL; its length of 10 is given by hand, as a plain
// literal would end at the NUL.
struct TextCase {
    const char* name;
    std::string text;
    std::string kept;
};

// A refused group line takes its entries along up to the next good group line; kept, they would
// fall into the group before. A group given again loses even its new keys: j=3 under [G] goes,
// although [g] has no j. Of repeated keys the first stays. What is kept ends in a bare line feed,
// whatever ended it before. Some literals are split after \x01 because the b that follows would be
// read as a further hex digit.
const TextCase kCases[] = {
    {"a whole profile",
     "; comment\n# comment\n\n[Recent File List]\nFile1=/home/u/проект 1.qpc\nFile2 = \"/tmp/a b \"\n",
     "; comment\n# comment\n\n[Recent File List]\nFile1=/home/u/проект 1.qpc\nFile2 = \"/tmp/a b \"\n"},
    {"an entry without a key", "=x\nk=v\n", "k=v\n"},
    {"a key that is the mark of a fixed entry, also escaped", "!=x\n!k=v\n\\!=x\n\\!k=v\n", ""},
    {"a key with a path", "a/b=1\na\\/b=1\n", ""},
    {"keys with blanks, brackets and quotes", "a b=1\na[1]=2\na\"b=3\n", "a b=1\na[1]=2\na\"b=3\n"},
    {"names the toolkit escaped", "[My\\ File\\ List]\nMy\\ File\\=1=x\n",
     "[My\\ File\\ List]\nMy\\ File\\=1=x\n"},
    {"a backslash ending a name", "[a\\]\nk=1\n[b]\nk\\=1\nj\\\n", "[b]\n"},
    {"a line that is no entry", "junk\nk=v\n", "k=v\n"},
    {"a key given twice, letter case aside", "[g]\nk=1\nK=2\nk=3\n", "[g]\nk=1\n"},
    {"a group given twice, with its entries", "[g]\nk=1\n[G]\nk=2\nj=3\n[h]\nk=4\n", "[g]\nk=1\n[h]\nk=4\n"},
    {"damaged group lines, with their entries",
     "[]\na=1\n[a//b]\nb=1\n[..]\nc=1\n[a\nd=1\n[x]y]\ne=1\n[ok/sub]\nf=1\n", "[ok/sub]\nf=1\n"},
    {"a backslash at the end", "k=a\\\nj=1\n", "j=1\n"},
    {"an escape the reader does not know", "k=a\\qb\n", "k=a\\qb\n"},
    {"escapes it knows", "k=a\\\\b\\\"c\\n\\t\\r\n", "k=a\\\\b\\\"c\\n\\t\\r\n"},
    {"a quoted value with a quote before its end", "h=\"a\" \ng=\"a\"b\"\nf=\"\"\"\n", ""},
    {"quotes the reader takes", "k=\"abc\nj=a\"b\ni=\"\nh=\"a\\\"b\"\ng=Pump \"A\" speed\nf=a\"\n",
     "k=\"abc\nj=a\"b\ni=\"\nh=\"a\\\"b\"\ng=Pump \"A\" speed\nf=a\"\n"},
    {"blanks after a value", "k=a \nj= \"b\"\n", "k=a \nj= \"b\"\n"},
    {"a group line of bytes that are no UTF-8", "[a]\nj=1\n[g\xff]\nk=1\n", "[a]\nj=1\n"},
    {"bytes that are no UTF-8", "k=\xff\nj=\xc0\x80\ni=\xed\xa0\x80\nh=\xe4\xbd\n", ""},
    {"control characters the toolkit writes in values",
     "k=a\x01"
     "b\nj=a\x7f\ni=\x1b[1m\n# \x1b\n",
     "k=a\x01"
     "b\nj=a\x7f\ni=\x1b[1m\n# \x1b\n"},
    {"a NUL, which ends the reader's text", std::string("i=a\0b\nj=1\n", 10), "j=1\n"},
    {"a carriage return, which ends the reader's line", "k=a\rb\n\rj=1\ni=1\r\r\nh=1\n", "h=1\n"},
    {"a control character in a group line, with its entries",
     "[a\x1b]\nk=1\n[b]\x1b\nk=2\n[c]\v\nk=3\n[d]\nk=4\n", "[d]\nk=4\n"},
    {"blanks the reader skips", "\vk=1\n\fj =\v2\ni=\v\"a\"\nh=\f\"a\"b\"\ng=a\v\n",
     "\vk=1\n\fj =\v2\ni=\v\"a\"\ng=a\v\n"},
    {"line ends of the other systems", "[g]\r\nk=v\r\n", "[g]\nk=v\n"},
    {"a byte-order mark", "\xEF\xBB\xBF[g]\nk=v\n", "[g]\nk=v\n"},
    {"a last line without its end", "k=v", "k=v\n"},
};

TEST(ProfileText, KeepsWhatTheReaderTakesWhole) {
    // One loop for all texts: a mismatch is reported under the case's name and the rest still run.
    // Where text and kept are the same, the case guards against removing too much.
    for (const TextCase& c : kCases) {
        EXPECT_EQ(SanitiseProfileText(c.text), c.kept) << c.name;
    }
}

}  // namespace
