// The rows of the parameter list: layout with folded groups, the cell texts,
// the double click target, the modified flag of a row and the table of
// parameters that exist on the drive.
#include "q730/document/list_rows.h"

#include <gtest/gtest.h>

#include "document_test_base.h"

namespace {

// Groups() hands out the document's own groups by reference, so a test folds a group or edits an
// entry in place and the next call of a row function sees it. Entries() counts a group's entries
// whether or not it is folded.
class ListRowsTest : public DocumentTestBase {
protected:
    std::vector<ParamGroup>& Groups() { return doc->Groups(); }
    int Entries(int g) { return static_cast<int>(Groups()[static_cast<size_t>(g)].entries.size()); }
};

TEST_F(ListRowsTest, FoldingAGroupLiftsTheLaterGroupsByItsEntries) {
    ASSERT_EQ(Entries(0), 49);
    const int before = GroupHeaderRow(Groups(), -1, 5);
    // Rows count from 0 and a header takes one row: group 0 fills row 0 and rows 1 to 49, so the
    // next header is at 1 + 49 = 50.
    EXPECT_EQ(GroupHeaderRow(Groups(), -1, 1), 50);
    Groups()[0].collapsed = 1;
    EXPECT_EQ(GroupHeaderRow(Groups(), -1, 0), 0);
    EXPECT_EQ(GroupHeaderRow(Groups(), -1, 1), 1);
    // Only the 49 entries go. The folded group keeps its header row, so the drop is 49 and not 50.
    EXPECT_EQ(GroupHeaderRow(Groups(), -1, 5), before - 49);
    EXPECT_EQ(RowAt(Groups(), -1, 1), (ListRow{1, -1})) << "the next header, not a parameter";
    EXPECT_EQ(RowAt(Groups(), -1, 2), (ListRow{1, 0}));
    Groups()[0].collapsed = 0;
    EXPECT_EQ(GroupHeaderRow(Groups(), -1, 5), before);
}

TEST_F(ListRowsTest, RowCountFollowsTheShownGroupAndFolding) {
    int all = 0;
    for (const ParamGroup& group : Groups()) all += 1 + static_cast<int>(group.entries.size());
    EXPECT_EQ(ListRowCount(Groups(), -1), all);
    EXPECT_EQ(ListRowCount(Groups(), 3), 1 + Entries(3));
    Groups()[3].collapsed = 1;
    EXPECT_EQ(ListRowCount(Groups(), 3), 1);
    EXPECT_EQ(ListRowCount(Groups(), -1), all - Entries(3));
    EXPECT_EQ(ListRowCount(Groups(), -2), 0) << "the ladder program shown: no rows";
    // The groups are numbered 0 to 23, so 24 is the first number past them and gives no rows.
    EXPECT_EQ(ListRowCount(Groups(), 24), 0);
    // Rows run from 0 to the count less 1, so the count itself is the first row past the end and
    // yields a default ListRow.
    EXPECT_EQ(RowAt(Groups(), -1, ListRowCount(Groups(), -1)), ListRow{});
    EXPECT_EQ(GroupHeaderRow(Groups(), 3, 4), -1) << "a group not shown has no header row";
}

TEST_F(ListRowsTest, CellTextsOfHeaderAndParameterRows) {
    ParamEntry& entry = Groups()[2].entries[1];
    entry.factory = "1.5";
    entry.setValue = "2.5";
    const ListRow header{2, -1};
    const ListRow parameter{2, 1};
    EXPECT_EQ(CellText(Groups(), header, kCodeColumn), "  " + Groups()[2].name);
    EXPECT_EQ(CellText(Groups(), header, kSetColumn), "");
    EXPECT_EQ(CellText(Groups(), parameter, kGlyphColumn), "");
    // The texts carry their own indent: two blanks before a group name, four before a code, two
    // before a value.
    EXPECT_EQ(CellText(Groups(), parameter, kCodeColumn), "    " + entry.code);
    EXPECT_EQ(CellText(Groups(), parameter, kFactoryColumn), "  1.5");
    EXPECT_EQ(CellText(Groups(), parameter, kSetColumn), "  2.5");
    EXPECT_EQ(CellText(Groups(), ListRow{}, kCodeColumn), "");
}

TEST_F(ListRowsTest, DoubleClickOpensTheGroupAtTheEntryOnlyFromAParameterCell) {
    // A row's offset from its header is one more than the entry index: header5 + 1 is entry 0, so
    // header5 + 3 is entry 2.
    const int header5 = GroupHeaderRow(Groups(), -1, 5);
    const int last = ListRowCount(Groups(), -1) - 1;
    struct Case {
        const char* what;
        int shown;
        int row;
        int column;
        std::optional<GroupPageTarget> target;
    };
    const Case cases[] = {
        {"third parameter of group 05", -1, header5 + 3, kCodeColumn, GroupPageTarget{5, 2}},
        {"a value column", -1, header5 + 3, kSetColumn, GroupPageTarget{5, 2}},
        {"the glyph column", -1, header5 + 3, kGlyphColumn, std::nullopt},
        {"a header row", -1, header5, kCodeColumn, std::nullopt},
        {"row 0", -1, 0, kCodeColumn, std::nullopt},
        {"the last row", -1, last, kCodeColumn, GroupPageTarget{23, Entries(23) - 1}},
        {"below the last row", -1, last + 1, kCodeColumn, std::nullopt},
        {"one group shown, row 1", 7, 1, kCodeColumn, GroupPageTarget{7, 0}},
        {"one group shown, its header", 7, 0, kFactoryColumn, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoubleClickTarget(Groups(), c.shown, c.row, c.column), c.target) << c.what;
}

TEST_F(ListRowsTest, ModifiedFlagOfARowFollowsTheLayout) {
    // The mark is set by group and entry, not by row, so the same entry is found at header1 + 1 in
    // the whole list, at row 1 with group 1 shown alone and at row 2 once group 0 is folded.
    doc->SetParamChanged(1, 0);
    const int header1 = GroupHeaderRow(Groups(), -1, 1);
    EXPECT_TRUE(IsRowChanged(*doc, -1, header1 + 1));
    EXPECT_FALSE(IsRowChanged(*doc, -1, header1));
    EXPECT_TRUE(IsRowChanged(*doc, 1, 1));
    EXPECT_FALSE(IsRowChanged(*doc, 1, 0));
    Groups()[0].collapsed = 1;
    EXPECT_TRUE(IsRowChanged(*doc, -1, 2)) << "group 01 starts at row 1 once group 00 is folded";
    Groups()[1].collapsed = 1;
    EXPECT_FALSE(IsRowChanged(*doc, 1, 1)) << "a folded group has no parameter rows";
}

TEST_F(ListRowsTest, ModelAnswersForTheShownGroup) {
    ParamListRows rows(*doc);
    EXPECT_EQ(rows.HeaderGroup(0), 0);
    EXPECT_EQ(rows.HeaderGroup(1), -1);
    rows.SetShownGroup(19);
    EXPECT_EQ(rows.RowCount(), 1 + Entries(19));
    EXPECT_EQ(rows.HeaderGroup(0), 19);
    EXPECT_EQ(rows.CellText(1, kCodeColumn), "    " + Groups()[19].entries[0].code);
    // The fold is made in the document after the model was built, and the model answers by it
    // without being told.
    Groups()[19].collapsed = 1;
    EXPECT_TRUE(rows.IsGroupCollapsed(19));
    EXPECT_FALSE(rows.IsGroupCollapsed(24));
    EXPECT_EQ(rows.RowCount(), 1);
}

TEST(ParameterPresence, FixedTableOfTheDrive) {
    // Many cases sit on both sides of an edge, such as 9 and 10 or 516 and 517, so a range that is
    // off by one fails here.
    const std::pair<int, int> cases[] = {
        {102, 1},  {101, 0},  {1900, 0}, {1999, 0}, {2107, 1}, {2104, 0}, {2500, 1}, {0, 1},
        {9, 1},    {10, 0},   {56, 1},   {57, 0},   {516, 0},  {517, 1},  {548, 1},  {549, 0},
        {1241, 1}, {1242, 0}, {2408, 1}, {2409, 0}, {2370, 1}, {2371, 0}, {-1, 0},
    };
    for (auto [number, present] : cases) EXPECT_EQ(IsParameterPresent(number), present) << number;
}

}  // namespace
