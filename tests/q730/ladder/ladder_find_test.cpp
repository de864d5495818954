// Finding elements: the typed text's normal form, byte-for-byte cell tests,
// find next down and up from the cursor, find all, and symbols.
#include "q730/ladder/ladder_find.h"

#include <gtest/gtest.h>

#include "ladder_test_doc.h"

using namespace q730;

namespace {

TEST(LadderFindText, TypedTextsBecomeCellBytes) {
    struct Case {
        const char* typed;
        bool findAll;
        const char* normal;
    };
    for (const Case c : {Case{"I1", false, "I01"}, Case{"i1", false, "i01"}, Case{"mA", false, "m0A"},
                         Case{"I0", false, "I0 "}, Case{"D", false, "D--"}, Case{"-", false, "---"},
                         Case{"--", false, "---"}, Case{"", false, "   "}, Case{"AS01", false, "AS01"},
                         Case{" ", true, "     "}, Case{" ", false, "   "}}) {
        EXPECT_EQ(NormaliseFindText(c.typed, c.findAll), c.normal) << c.typed;
    }
}

class LadderFind : public ::testing::Test {
protected:
    LadderFind() {
        doc.SetText(0, "I01 i01 M0A \x07Q01");
        doc.SetText(1, "Q01 D-- --- PQ01");
        doc.SetText(2, "I02 I01 I03 AS01");
    }
    std::optional<LadderCellPos> Next(const char* typed, LadderCellPos from, bool down = true) {
        return FindNextCell(doc, from, {NormaliseFindText(typed)}, down);
    }
    TestLadderDoc doc;
};

TEST_F(LadderFind, FindNextComparesByteForByte) {
    struct Case {
        const char* typed;
        LadderCellPos from;
        bool down;
        std::optional<LadderCellPos> found;
    };
    const Case cases[] = {
        {"i1", {0, 0}, true, LadderCellPos{2, 0}},   // never the normally-open I01
        {"I1", {0, 0}, true, LadderCellPos{2, 2}},   // down starts after the cursor's cell
        {"I1", {6, 2}, false, LadderCellPos{2, 2}},  // up from the coil
        {"I1", {0, 2}, false, LadderCellPos{0, 0}},  // up from column 0 goes on at the line above
        {"m0a", {0, 0}, true, std::nullopt},         // digits are upper case in the records
        {"Q1", {0, 0}, true, LadderCellPos{6, 0}},   // the coil's letter and number
        {"Q1", {6, 0}, true, LadderCellPos{0, 1}},
        {"Q1", {0, 1}, true, LadderCellPos{6, 1}},    // a pulse coil Q01 is Q01 too
        {"AS1", {0, 0}, true, std::nullopt},          // AS1 is no name find completes
        {"AS01", {0, 0}, true, LadderCellPos{6, 2}},  // four characters: the whole coil
        {"D", {0, 0}, true, LadderCellPos{2, 1}},
        {"-", {0, 0}, true, LadderCellPos{4, 1}},
        {"", {6, 2}, true, LadderCellPos{0, 3}},  // the next empty slot
        {"Q1", {6, 79}, true, std::nullopt},      // nothing after the last coil
    };
    for (const Case& c : cases) EXPECT_EQ(Next(c.typed, c.from, c.down), c.found) << c.typed;
}

TEST_F(LadderFind, CommentLinesAreSkippedAndLinesCountAsDisplayed) {
    doc.AddComment(1, "I01");
    EXPECT_EQ(Next("I1", {0, 0}), (LadderCellPos{2, 3}));
    EXPECT_EQ(Next("I1", {6, 3}, false), (LadderCellPos{2, 3}));
    EXPECT_EQ(Next("I1", {0, 2}, false), (LadderCellPos{0, 0}));
}

TEST_F(LadderFind, FindAllListsEveryCellWithItsLine) {
    doc.SetText(3, "        Q01 \x07Q01");
    const auto results = FindAllCells(doc, {NormaliseFindText("Q1", true)});
    std::vector<std::pair<int, int>> cells;
    for (const FindResult& r : results) cells.emplace_back(r.displayLine, r.column);
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 6}, {1, 0}, {1, 6}, {3, 4}, {3, 6}}));
    EXPECT_EQ(results[0].text, "Q01");
    const auto edges = FindAllCells(doc, {NormaliseFindText("D", true)});
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0].text, "D  ");
}

TEST_F(LadderFind, FindAllKeepsEveryMatch) {
    // A blank program has 320 empty cells (an empty slot is three spaces).
    TestLadderDoc blank;
    EXPECT_EQ(FindAllCells(blank, {NormaliseFindText(" ", true)}).size(), 320u);
}

TEST_F(LadderFind, SymbolsFindTheElementsOfTheirNotes) {
    doc.notes.AddList(NoteKindM)->SetText(9, "pump");
    doc.notes.AddList(NoteKindI)->SetText(0, "pump");
    doc.notes.FindList(NoteKindI)->SetText(2, "fan");
    const auto targets = SymbolTargets(doc.notes, "pump");
    EXPECT_EQ(targets, (std::vector<std::string>{"I01", "M0A"}));
    EXPECT_EQ(FindNextCell(doc, {0, 0}, targets, true), (LadderCellPos{4, 0}));
    EXPECT_EQ(FindNextCell(doc, {6, 2}, targets, false), (LadderCellPos{2, 2}));
    EXPECT_TRUE(SymbolTargets(doc.notes, "pum").empty());
    // Two targets on one cell give two rows.
    EXPECT_EQ(FindAllCells(doc, {"I01", "I01"}).size(), 4u);
}

}  // namespace
