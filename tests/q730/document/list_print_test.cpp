// The printout of the parameter list: pages of the rows the list shows, group
// headers in brackets, values as listed.
#include "q730/document/list_print.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "project_fixture.h"
#include "q730/document/list_strings.h"
#include "shared/base/string_table.h"

namespace {

// Groups with the given entry counts; entry k of group g is "GG-KK Name".
std::vector<ParamGroup> MakeGroups(const std::vector<int>& counts) {
    std::vector<ParamGroup> groups;
    for (size_t g = 0; g < counts.size(); ++g) {
        ParamGroup group;
        group.name = "Group " + std::to_string(g);
        for (int k = 0; k < counts[g]; ++k) {
            const std::string code =
                (g < 10 ? "0" : "") + std::to_string(g) + "-" + (k < 10 ? "0" : "") + std::to_string(k);
            group.entries.push_back({code + " Name", "1.5", "2.5", "", ""});
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// The 801 entries of the drive's 24 groups.
std::vector<ParamGroup> DriveGroups() {
    return MakeGroups(
        {49, 15, 19, 40, 16, 49, 48, 34, 32, 11, 44, 62, 65, 46, 48, 33, 38, 14, 7, 20, 4, 25, 65, 17});
}

// The row texts of a page: the texts left of the factory column.
std::vector<std::string> RowTexts(const PrintPage& page) {
    std::vector<std::string> rows;
    for (const PrintItem& item : page.items)
        if (item.kind == PrintItem::Kind::Text && item.y >= 300 && (item.x == 30 || item.x == 50))
            rows.push_back(item.text);
    return rows;
}

class ListPrint : public ::testing::Test {
protected:
    void SetUp() override { LoadDocumentStrings(); }
    const PrintArea a4{2100, 2970};
};

TEST_F(ListPrint, EveryRowOfTheFullListOnFortyNineRowPages) {
    const PrintSheet sheet = ListPrintout(DriveGroups(), -1, a4);
    EXPECT_EQ(sheet.unitsPerInch, 254);
    ASSERT_EQ(sheet.pages.size(), 17u) << "825 rows";
    const auto first = RowTexts(sheet.pages[0]);
    ASSERT_EQ(first.size(), 49u);
    EXPECT_EQ(first[0], "[Group 0]");
    EXPECT_EQ(first[1], "00-00 Name");
    EXPECT_EQ(first[48], "00-47 Name");
    EXPECT_EQ(RowTexts(sheet.pages[16]).size(), 825u - 16 * 49);
    const PrintItem& pageLine = sheet.pages[16].items.back();
    EXPECT_EQ(pageLine.text, FormatString(kStrPageLine, 17));
    EXPECT_LT(pageLine.y + 30, a4.height) << "the page line stays on the page";
    EXPECT_GT(pageLine.y, 300 + 50 * 48 + 30) << "below the last row";
}

TEST_F(ListPrint, ValuesKeepTheirBlanksAndTheirPlaceOnEveryPage) {
    const PrintSheet sheet = ListPrintout(DriveGroups(), -1, a4);
    const int W = a4.width - 100;
    for (size_t p : {size_t{0}, size_t{9}}) {
        const auto& items = sheet.pages[p].items;
        auto factory = std::find_if(items.begin(), items.end(), [&](const PrintItem& i) {
            return i.x == W * 7 / 10 + 150 && i.y >= 300;
        });
        auto set = std::find_if(items.begin(), items.end(),
                                [&](const PrintItem& i) { return i.x == W * 10 / 11 + 70 && i.y >= 300; });
        ASSERT_NE(factory, items.end());
        ASSERT_NE(set, items.end());
        EXPECT_EQ(factory->text, "  1.5");
        EXPECT_EQ(set->text, "  2.5");
    }
    EXPECT_EQ(sheet.pages[0].items[0].text, LoadString(kStrPrintTitle));
    EXPECT_EQ(sheet.pages[0].items[4].kind, PrintItem::Kind::Line);
    EXPECT_EQ(sheet.pages[0].items[4].x2, W + 50);
}

// Widths as a fixed-pitch font prints them: 0.6 of the character height a character.
int FixedPitchWidth(const std::string& text, const PrintFont& font) {
    return static_cast<int>(text.size()) * font.height * 6 / 10;
}

// The x of every value text of the sheet by column: factory values at the
// first x a row prints after its code, set values at the second.
struct ValuePlaces {
    std::set<int> factory;
    std::set<int> set;
    int rightmostEnd = 0;
    int factoryEndBeforeSet = 1 << 30;  // the least room from a factory value's end to the set column
};

ValuePlaces PlacesOf(const PrintSheet& sheet) {
    ValuePlaces places;
    for (const PrintPage& page : sheet.pages) {
        std::map<int, std::vector<const PrintItem*>> rows;
        for (const PrintItem& item : page.items)
            if (item.kind == PrintItem::Kind::Text && item.y >= 300 && item.x > 50)
                rows[item.y].push_back(&item);
        for (const auto& [y, items] : rows) {
            if (items.size() != 2) continue;  // the page line
            const PrintItem& factory = *items[0];
            const PrintItem& set = *items[1];
            const PrintFont& font = sheet.fonts[size_t(set.font)];
            places.factory.insert(factory.x);
            places.set.insert(set.x);
            places.rightmostEnd = std::max(places.rightmostEnd, set.x + FixedPitchWidth(set.text, font));
            places.factoryEndBeforeSet =
                std::min(places.factoryEndBeforeSet, set.x - factory.x - FixedPitchWidth(factory.text, font));
        }
    }
    return places;
}

// Values too wide for the place of their column (group 12's terminal states)
// would run past the page's right edge: their column moves left so that the
// widest ends with the rule, the same on every page, and the factory column
// keeps clear of it. Values that fit keep the fixed places.
TEST_F(ListPrint, ValueColumnsMoveLeftOnlyAsFarAsTheirWidestValueNeeds) {
    const int W = a4.width - 100;
    const std::string terminals = "0000 00000000";
    const struct {
        const char* what;
        std::string factory;
        std::string set;
        bool fixed;
    } cases[] = {
        {"short values", "1.5", "2.5", true},
        {"terminal states in both columns", terminals, terminals, false},
        {"a terminal state set", "0", terminals, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ParamGroup> groups = DriveGroups();
        for (ParamEntry& entry : groups[12].entries) {
            entry.factory = c.factory;
            entry.setValue = c.set;
        }
        PrintArea area = a4;
        area.textWidth = FixedPitchWidth;
        for (const int shown : {-1, 12}) {
            const ValuePlaces places = PlacesOf(ListPrintout(groups, shown, area));
            ASSERT_EQ(places.set.size(), 1u) << "one place for the set column on every page";
            ASSERT_EQ(places.factory.size(), 1u);
            EXPECT_LE(places.rightmostEnd, W + 50) << "the widest value ends by the rule's end";
            EXPECT_GE(places.factoryEndBeforeSet, 30) << "factory values keep clear of the set column";
            if (c.fixed) {
                EXPECT_EQ(*places.factory.begin(), W * 7 / 10 + 150);
                EXPECT_EQ(*places.set.begin(), W * 10 / 11 + 70);
            } else {
                EXPECT_EQ(places.rightmostEnd, W + 50) << "no further left than needed";
            }
        }
    }
}

TEST_F(ListPrint, FoldedGroupsPrintTheirHeaderOnly) {
    std::vector<ParamGroup> groups = DriveGroups();
    groups[0].collapsed = 1;
    const PrintSheet sheet = ListPrintout(groups, -1, a4);
    const auto first = RowTexts(sheet.pages[0]);
    EXPECT_EQ(first[1], "[Group 1]");
    EXPECT_EQ(sheet.pages.size(), 16u) << "776 rows";
}

TEST_F(ListPrint, PageCountAtTheEdgeOfAPage) {
    const struct {
        std::vector<int> counts;
        int shown;
        size_t pages;
    } cases[] = {
        {{12}, 0, 1},       // one group shown: its header and 12 rows
        {{48}, -1, 1},      // 49 rows
        {{48, 0}, -1, 2},   // 50 rows
        {{48, 48}, -1, 2},  // 98 rows
    };
    for (const auto& c : cases) {
        const PrintSheet sheet = ListPrintout(MakeGroups(c.counts), c.shown, a4);
        EXPECT_EQ(sheet.pages.size(), c.pages) << c.counts.size() << " groups";
    }
    EXPECT_EQ(RowTexts(ListPrintout(MakeGroups({3, 12}), 1, a4).pages[0]).front(), "[Group 1]");
}

TEST_F(ListPrint, ShortPagesTakeFewerRows) {
    EXPECT_EQ(ListLinesPerPage(2970), 49);
    EXPECT_EQ(ListLinesPerPage(2794 - 100), 47) << "letter paper with margins";
    EXPECT_EQ(ListLinesPerPage(100), 1);
    const PrintSheet sheet = ListPrintout(DriveGroups(), -1, {2100, 2000});
    const int lines = ListLinesPerPage(2000);
    EXPECT_EQ(RowTexts(sheet.pages[0]).size(), static_cast<size_t>(lines));
    EXPECT_LE(sheet.pages[0].items.back().y + 30, 2000);
}

}  // namespace
