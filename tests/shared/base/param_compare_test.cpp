// The comparison of two value columns: which parameters differ, the saved
// text file and the printout's pages.
#include "shared/base/param_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/base/string_table.h"

namespace {

// The fields stand in the order of the braces in SmallTable: code text, factory value, edited
// value, value read from the drive.
struct Entry {
    std::string code, factory, set, read;
};
struct Group {
    std::string name;
    std::vector<Entry> entries;
};

// A source held in memory. BuildDifferences sees it only through the CompareSource interface, so a
// test can state its columns in place.
class Table : public CompareSource {
public:
    explicit Table(std::vector<Group> groups) : m_groups(std::move(groups)) {}
    size_t GroupCount() const override { return m_groups.size(); }
    // The view points into m_groups, so it holds only as long as the table does.
    std::string_view GroupName(size_t g) const override { return m_groups[g].name; }
    size_t EntryCount(size_t g) const override { return m_groups[g].entries.size(); }
    ComparedValues Entry(size_t g, size_t k) const override {
        // Inside the class the name Entry means this method, which hides the struct; auto avoids
        // having to name the type.
        const auto& e = m_groups[g].entries[k];
        return {e.code, e.factory, e.set, e.read};
    }

private:
    std::vector<Group> m_groups;
};

// Eleven different ids, one for each field: a text that comes out as "text5" shows that the field
// holding 5 was used.
constexpr CompareStrings kStrings = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Each difference pattern occurs: Mode differs only in its set text, Dir and Rated only in the
// read one, Poles in the factory one. Curve is the same in all three columns, so its group must be
// missing from every list.
Table SmallTable() {
    return Table({
        {"00 Basic", {{"00-00 Mode", "1.0", "1.00", "1.0"}, {"00-01 Dir", "0", "0", "1"}}},
        {"01 V/F", {{"01-00 Curve", "5", "5", "5"}}},
        {"02 Motor", {{"02-00 Rated", "2.5", "2.5", "3"}, {"02-01 Poles", "4", "6", "6"}}},
    });
}

// Joins group and code text, so that one comparison checks the entries, their order and the group
// each stands in.
std::vector<std::string> Codes(const DifferenceList& list) {
    std::vector<std::string> codes;
    for (const auto& group : list)
        for (const auto& entry : group.entries) codes.push_back(group.name + "/" + entry.code);
    return codes;
}

TEST(Comparison, ListsTheParametersWhoseTwoTextsDifferByKind) {
    const Table table = SmallTable();
    using V = std::vector<std::string>;
    // Values are compared as texts, not as numbers, which is why Mode is listed here.
    EXPECT_EQ(Codes(BuildDifferences(table, CompareKind::FactoryAgainstSet)),
              (V{"00 Basic/00-00 Mode", "02 Motor/02-01 Poles"}))
        << "1.0 against 1.00 differs";
    EXPECT_EQ(Codes(BuildDifferences(table, CompareKind::FactoryAgainstRead)),
              (V{"00 Basic/00-01 Dir", "02 Motor/02-00 Rated", "02 Motor/02-01 Poles"}));
    EXPECT_EQ(Codes(BuildDifferences(table, CompareKind::SetAgainstRead)),
              (V{"00 Basic/00-00 Mode", "00 Basic/00-01 Dir", "02 Motor/02-00 Rated"}));
    // The kind also decides the sides: a is the column named first, b the second. Mode has 1.00
    // set and 1.0 read.
    const DifferenceList list = BuildDifferences(table, CompareKind::SetAgainstRead);
    EXPECT_EQ(list[0].entries[0].a, "1.00");
    EXPECT_EQ(list[0].entries[0].b, "1.0");
    // A group without differences leaves no empty group behind; otherwise this list would hold
    // "same".
    EXPECT_TRUE(
        BuildDifferences(Table({{"same", {{"03-00 X", "1", "1", "1"}}}}), CompareKind::FactoryAgainstSet)
            .empty());
}

TEST(Comparison, RowsSplitTheCodeTextIntoCodeAndName) {
    // Only the first blank separates: "Step 1" keeps its own. "05-1" has no blank, so all of it is
    // the code and the name stays empty.
    const DifferenceList list = {{"g", {{"05-17 Step 1", "a", "b"}, {"05-1", "c", "d"}}}};
    const std::vector<CompareRow> rows = CompareRows(list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, "05-17");
    EXPECT_EQ(rows[0].name, "Step 1");
    EXPECT_EQ(rows[0].a, "a");
    EXPECT_EQ(rows[1].code, "05-1");
    EXPECT_EQ(rows[1].name, "");
}

TEST(Comparison, SavedTextPadsTheCodeTextTo100Characters) {
    // Longer than the padding width, to show that a long code text is neither cut nor padded.
    const std::string longCode(120, 'x');
    const DifferenceList list = {{"00 Basic", {{"00-00 Mode", "1.00", "1.0"}, {longCode, "a", ""}}}};
    // "00-00 Mode" has 10 characters, so 90 blanks follow. Lines end in CR LF, and an empty value
    // still has the tab before it.
    const std::string expected =
        "00 Basic\r\n00-00 Mode" + std::string(90, ' ') + "\t1.00\t1.0\r\n" + longCode + "\ta\t\r\n";
    EXPECT_EQ(CompareText(list), expected);
    EXPECT_EQ(CompareText({}), "");
}

// The printout takes its words from the loaded string table. The fixture loads one in which id n
// reads "textn", save for the page line.
class ComparePrint : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id = 1; id <= 11; ++id) texts.push_back("text" + std::to_string(id));
        // The texts must be filled before this call, which writes them to the file. A failure here
        // keeps the test body from running.
        ASSERT_TRUE(LoadStringBundleFromTexts());
    }
    bool LoadStringBundleFromTexts() {
        // Page line 8 takes the page number. A file of the test's own: tests
        // run side by side share the temporary folder.
        const std::string path = ::testing::TempDir() + "compare-strings-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        FILE* file = std::fopen(path.c_str(), "w");
        if (!file) return false;
        for (int id = 1; id <= 11; ++id)
            std::fprintf(file, "%d \"%s\"\n", id,
                         id == 8 ? "Page %d" : texts[static_cast<size_t>(id - 1)].c_str());
        std::fclose(file);
        return LoadStringTable(path);
    }
    // The two leading blanks are there to be removed by the printout. The digit comes from i % 10,
    // so codes repeat after ten rows, and row 0 is "  00-01".
    static std::vector<CompareRow> Rows(int n) {
        std::vector<CompareRow> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({"  0" + std::to_string(i % 10) + "-01", "Name", "A", "B"});
        return rows;
    }
    // Counts rows by their first text, at x 60. The expected 40 and 1 hold only if each row has
    // one text there and the headings and page number stand elsewhere.
    static int TextRows(const PrintPage& page) {
        int rows = 0;
        for (const PrintItem& item : page.items) rows += item.kind == PrintItem::Kind::Text && item.x == 60;
        return rows;
    }
    std::vector<std::string> texts;
};

TEST_F(ComparePrint, FortyOneDifferencesPrintFortyAndOne) {
    const PrintArea area{2400, 3200};
    const PrintSheet sheet = ComparePrintout(Rows(41), CompareKind::FactoryAgainstRead, kStrings, area);
    EXPECT_EQ(sheet.unitsPerInch, 300);
    ASSERT_EQ(sheet.pages.size(), 2u);
    EXPECT_EQ(TextRows(sheet.pages[0]), 40);
    EXPECT_EQ(TextRows(sheet.pages[1]), 1);
    // 2200 here, so the title stands at 2200 / 2 + 150 = 1250, and the line ends at 2300.
    const int L = area.width - 200;
    for (int p = 0; p < 2; ++p) {
        const auto& items = sheet.pages[static_cast<size_t>(p)].items;
        SCOPED_TRACE(p);
        ASSERT_GE(items.size(), 5u);
        EXPECT_EQ(items[0].text, "text7");
        EXPECT_EQ(items[0].x, L / 2 + 150);
        EXPECT_EQ(items[2].text, "text3") << "kind 1 prints the factory title";
        EXPECT_EQ(items[3].text, "text6") << "and the read title";
        EXPECT_EQ(items[4].kind, PrintItem::Kind::Line);
        EXPECT_EQ(items[4].x2, area.width - 100);
        EXPECT_EQ(items.back().text, "Page " + std::to_string(p + 1));
        EXPECT_EQ(items.back().y, area.height - 160);
    }
    // The four heading texts and the line take items 0 to 4; then each row adds three items: code
    // with name, first value, second value.
    const PrintItem& first = sheet.pages[0].items[5];
    EXPECT_EQ(first.text, "00-01 Name") << "the code without leading blanks, a blank and the name";
    EXPECT_EQ(first.y, 310);
    // The product comes before the division: 4 * 2200 / 5 + 130 = 1890 for the first value, and 10
    // * 2200 / 11 + 150 = 2150 for the second.
    EXPECT_EQ(sheet.pages[0].items[6].x, 4 * L / 5 + 130);
    EXPECT_EQ(sheet.pages[0].items[7].x, 10 * L / 11 + 150);
    EXPECT_EQ(sheet.pages[0].items[5 + 3 * 39].y, 310 + 75 * 39);
}

TEST_F(ComparePrint, PrintedTitlesFollowTheKind) {
    const struct {
        CompareKind kind;
        const char* a;
        const char* b;
    } cases[] = {{CompareKind::FactoryAgainstSet, "text3", "text5"},
                 {CompareKind::SetAgainstRead, "text5", "text6"}};
    // With the test above, all three kinds are covered: factory prints text3, set text5 and read
    // text6, whichever side they are on.
    for (const auto& c : cases) {
        const PrintSheet sheet = ComparePrintout(Rows(1), c.kind, kStrings, {2400, 3200});
        ASSERT_EQ(sheet.pages.size(), 1u);
        EXPECT_EQ(sheet.pages[0].items[2].text, c.a);
        EXPECT_EQ(sheet.pages[0].items[3].text, c.b);
    }
    // The edited value has two titles: text4 on the list, text5 on paper.
    EXPECT_EQ(TitlesOf(CompareKind::SetAgainstRead, kStrings).listA, "text4")
        << "the edited value in the list";
    // No differences means no page at all, not a page with headings only.
    EXPECT_TRUE(ComparePrintout({}, CompareKind::FactoryAgainstSet, kStrings, {2400, 3200}).pages.empty());
}

}  // namespace
