// The comma-separated file class: bytes written, lines and fields read back,
// and files replaced whole.
#include "shared/base/csv_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_folder.h"

namespace {

using Texts = std::vector<std::string>;
using namespace std::string_literals;

// The text is taken from Bytes() without a Close, so these tests compare what would be written and
// need no file on disk.
std::string Written(const Texts& lines) {
    CCsvFile file;
    file.OpenForWriting("unused");
    file.WriteLines(lines);
    return file.Bytes();
}

// OpenBytes feeds the reader directly. The list starts empty because ReadLines adds to what is
// already there.
Texts LinesOf(const std::string& bytes) {
    CCsvFile file;
    file.OpenBytes(bytes);
    Texts lines;
    file.ReadLines(lines);
    return lines;
}

Texts FieldsOf(const std::string& line) {
    Texts fields;
    CCsvFile::SplitLine(line, fields);
    return fields;
}

// The separator stands between lines, so two empty lines give a single CR LF. JoinFields does not
// protect a comma inside a field: "x,y" and "z" join to "x,y,z", which SplitLine takes apart into
// three fields.
TEST(CsvFile, WritesLinesSeparatedByCrLfWithNoEndAfterTheLast) {
    EXPECT_EQ(Written({"a", "b", "c"}), "a\r\nb\r\nc");
    EXPECT_EQ(Written({}), "");
    EXPECT_EQ(Written({"", ""}), "\r\n");
    EXPECT_EQ(CCsvFile::JoinFields({}), "");
    EXPECT_EQ(CCsvFile::JoinFields({"a", "", "b"}), "a,,b");
    EXPECT_EQ(CCsvFile::JoinFields({"x,y", "z"}), "x,y,z") << "nothing is quoted";
}

// A line end closes its line and opens no new one, so "a\r\nb\r\n" is two lines, while an empty
// line in the middle is kept. A NUL inside a line stays, but a line that begins with one adds
// nothing to the list. The s suffix keeps the bytes after the NUL in the literal.
TEST(CsvFile, ReadsLinesEndedByCrLfCrOrLf) {
    const struct {
        std::string bytes;
        Texts lines;
    } cases[] = {
        {"a\r\n\r\nb", {"a", "", "b"}}, {"a\r\nb\r\n", {"a", "b"}}, {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},     {"a\rb", {"a", "b"}},       {"", {}},
        {"a\0b"s, {"a\0b"s}},           {"a\r\n\0x"s, {"a"}},
    };
    for (const auto& c : cases) EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.bytes;
}

TEST(CsvFile, ReadLinesAppendsToTheList) {
    CCsvFile file;
    file.OpenBytes("b");
    Texts lines{"a"};
    file.ReadLines(lines);
    EXPECT_EQ(lines, (Texts{"a", "b"}));
    file.ReadLines(lines);
    EXPECT_EQ(lines.size(), 2u) << "the reading position is at the end";
}

// A comma at the end adds no empty field, one at the start or in the middle does. A NUL is
// dropped, so "a\0b" becomes "ab".
TEST(CsvFile, SplitsLinesAtEveryComma) {
    const struct {
        std::string line;
        Texts fields;
    } cases[] = {
        {"a,b,", {"a", "b"}},     {",a", {"", "a"}},          {"a,,b", {"a", "", "b"}}, {"", {}},
        {"a\0b,c"s, {"ab", "c"}}, {"x,y,z", {"x", "y", "z"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldsOf(c.line), c.fields) << c.line;
}

TEST(CsvFile, WrittenFileReadsBack) {
    TestFolder folder;
    const std::string path = folder.File("list.csv");
    CCsvFile out;
    out.OpenForWriting(path);
    out.WriteLines({CCsvFile::JoinFields({"01-02 Maximum", "50.00"}), "end"});
    std::string reason;
    ASSERT_TRUE(out.Close(&reason)) << reason;
    CCsvFile in;
    ASSERT_TRUE(in.OpenForReading(path, &reason)) << reason;
    Texts lines;
    in.ReadLines(lines);
    EXPECT_EQ(lines, (Texts{"01-02 Maximum,50.00", "end"}));
}

// OpenForWriting gives no result here, so a folder that does not exist shows up only at Close. The
// reason is cleared between the two halves, or the text of the first failure would satisfy the
// second check.
TEST(CsvFile, FilesThatCannotBeWrittenOrReadSayWhy) {
    TestFolder folder;
    std::string reason;
    CCsvFile out;
    out.OpenForWriting(folder.File("no folder/list.csv"));
    out.WriteLines({"new"});
    EXPECT_FALSE(out.Close(&reason));
    EXPECT_FALSE(reason.empty());
    reason.clear();
    CCsvFile missing;
    EXPECT_FALSE(missing.OpenForReading(folder.File("none.csv"), &reason));
    EXPECT_FALSE(reason.empty());
}

}  // namespace
