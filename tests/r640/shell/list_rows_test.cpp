// The rows of the R640 parameter list: headings, entries and cell texts in
// both list modes.
#include "r640/shell/list_rows.h"

#include <gtest/gtest.h>

using namespace r640;

namespace {

// Checks how R640ListRows turns row numbers into headings and parameters. The fixture builds a
// document, then swaps its groups for three of 10, 12 and 5 entries, so expected rows can be
// worked out by hand. Each test puts a list over that document, and SetShownGroup narrows it from
// all groups to one.
class ListRows : public testing::Test {
protected:
    ListRows() {
        values.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        document = std::make_unique<CR640Doc>(values);
        auto& groups = document->Groups();
        groups.assign(3, {});
        const int sizes[] = {10, 12, 5};
        for (size_t g = 0; g < groups.size(); ++g) {
            groups[g].m_strName = "Group " + std::to_string(g);
            groups[g].m_entries.resize(static_cast<size_t>(sizes[g]));
            for (size_t e = 0; e < groups[g].m_entries.size(); ++e) {
                ParamEntry& entry = groups[g].m_entries[e];
                entry.m_strText =
                    "0" + std::to_string(g) + "-" + (e < 10 ? "0" : "") + std::to_string(e) + " x";
                entry.m_strFactory = "f";
                entry.m_strSet = "12.5";
            }
        }
    }
    ProjectValues values;
    std::unique_ptr<CR640Doc> document;
};

TEST_F(ListRows, AllGroupsHaveAHeadingRowEach) {
    R640ListRows rows(*document);
    // 27 entries and 3 headings make 30 rows. A heading follows the earlier groups with their
    // headings: group 1 at 1 + 10 = 11, group 2 at 11 + 1 + 12 = 24.
    EXPECT_EQ(rows.RowCount(), 30);
    EXPECT_EQ(rows.HeadingRow(0), 0);
    EXPECT_EQ(rows.HeadingRow(1), 11);
    EXPECT_EQ(rows.HeadingRow(2), 24);
    EXPECT_EQ(rows.HeaderGroup(11), 1);
    struct Case {
        int row;
        std::optional<std::pair<int, int>> place;
    };
    // Headings and rows outside 0 to 29 have no place. Row 29 is entry 29 - 24 - 1 = 4 of group 2.
    const Case cases[] = {{0, std::nullopt},     {1, std::pair{0, 0}},  {11, std::nullopt},
                          {12, std::pair{1, 0}}, {29, std::pair{2, 4}}, {30, std::nullopt},
                          {-1, std::nullopt}};
    for (const Case& c : cases) {
        const auto place = rows.PlaceOf(c.row);
        ASSERT_EQ(place.has_value(), c.place.has_value()) << c.row;
        if (place) {
            EXPECT_EQ(std::pair(place->group, place->entry), *c.place) << c.row;
        }
    }
}

TEST_F(ListRows, OneGroupShownHasItsHeadingInRowZero) {
    R640ListRows rows(*document);
    rows.SetShownGroup(1);
    EXPECT_EQ(rows.RowCount(), 13);
    EXPECT_EQ(rows.HeadingRow(1), 0);
    // -1 tells that the group has no heading row in this mode.
    EXPECT_EQ(rows.HeadingRow(0), -1);
    EXPECT_FALSE(rows.PlaceOf(0));
    ASSERT_TRUE(rows.PlaceOf(1));
    EXPECT_EQ(rows.PlaceOf(1)->group, 1);
    EXPECT_EQ(rows.PlaceOf(1)->entry, 0);
}

TEST_F(ListRows, CellsCarryTheirLeadingBlanksAndColumnZeroStaysEmpty) {
    R640ListRows rows(*document);
    EXPECT_EQ(rows.CellText(0, 1), "  Group 0");
    EXPECT_EQ(rows.CellText(0, 2), "");
    EXPECT_EQ(rows.CellText(1, 0), "");
    EXPECT_EQ(rows.CellText(1, 1), "    00-00 x");
    EXPECT_EQ(rows.CellText(1, 2), "  f");
    EXPECT_EQ(rows.CellText(1, 3), "  12.5");
    // The blanks belong to the cell text; the stored value stays without them.
    EXPECT_EQ(document->Groups()[0].m_entries[0].m_strSet, "12.5");
}

TEST_F(ListRows, ChangedMarksFollowTheRowsOfTheirParameters) {
    // Marks are indexed by group * 100 + entry, so 102 is entry 2 of group 1: row 11 + 1 + 2 = 14
    // in the full list, row 3 when the group stands alone.
    document->m_paramChanged[100 + 2] = 1;
    R640ListRows rows(*document);
    EXPECT_TRUE(rows.IsRowChanged(14));
    EXPECT_FALSE(rows.IsRowChanged(11));
    rows.SetShownGroup(1);
    EXPECT_TRUE(rows.IsRowChanged(3));
    EXPECT_FALSE(rows.IsRowChanged(0));
}

}  // namespace
