// The ladder printout's page plans: range and page counts, the title block's
// page field, rows, element names and symbols, links through comment rows and
// across pages, and the range that reaches past the program.
#include "q730/ladder/ladder_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "ladder_test_doc.h"
#include "q730/ladder/print_title.h"

using namespace q730;

namespace {

const char* const kLine = "I01 i02-M03\x03\x07Q01";

class LadderPrint : public ::testing::Test {
protected:
    void Fill(int lines) {
        for (int p = 0; p < lines; ++p) doc.SetText(p, kLine);
    }
    PrintSheet Sheet() {
        job = PrepareLadderPrint(doc, settings);
        return LadderPrintSheet(doc, title, settings, job);
    }
    static std::vector<const PrintItem*> Texts(const PrintPage& page, const std::string& text) {
        std::vector<const PrintItem*> found;
        for (const PrintItem& item : page.items) {
            if (item.kind == PrintItem::Kind::Text && item.text == text) found.push_back(&item);
        }
        return found;
    }
    // The printed line numbers of a page ("001" ...).
    static std::vector<std::string> RowNumbers(const PrintPage& page) {
        std::vector<std::string> rows;
        for (const PrintItem& item : page.items) {
            // The title block's labels stand in the same column, above the rows.
            const bool number = item.text.find_first_not_of("0123456789") == std::string::npos;
            if (item.kind == PrintItem::Kind::Text && item.font == kFontFA && item.x == 180 && number)
                rows.push_back(item.text);
        }
        return rows;
    }
    static bool HasLine(const PrintPage& page, int x, int y, int x2, int y2) {
        return std::any_of(page.items.begin(), page.items.end(), [&](const PrintItem& i) {
            return i.kind == PrintItem::Kind::Line && i.x == x && i.y == y && i.x2 == x2 && i.y2 == y2;
        });
    }

    TestLadderDoc doc;
    PrintTitleBlock title;
    LadderPrintSettings settings;
    LadderPrintJob job;
};

TEST_F(LadderPrint, ThirtyLinesGiveThreeLadderPagesAndThePageField) {
    Fill(30);
    struct Case {
        bool blockPages;
        int totalPages;
        const char* pageField;
    };
    for (const Case c : {Case{true, 5, "2/5"}, Case{false, 3, "2/3"}}) {
        settings.printBlockPages = c.blockPages;
        const PrintSheet sheet = Sheet();
        EXPECT_EQ(settings.toLine, 30);
        ASSERT_EQ(sheet.pages.size(), static_cast<size_t>(c.totalPages));
        EXPECT_EQ(RowNumbers(sheet.pages[0]).size(), 12u);
        EXPECT_EQ(RowNumbers(sheet.pages[1]).size(), 12u);
        EXPECT_EQ(RowNumbers(sheet.pages[2]),
                  (std::vector<std::string>{"025", "026", "027", "028", "029", "030"}));
        EXPECT_EQ(Texts(sheet.pages[1], c.pageField).size(), 1u);
        // The block pages carry the title block but no diagram.
        for (size_t p = 3; p < sheet.pages.size(); ++p) EXPECT_TRUE(RowNumbers(sheet.pages[p]).empty());
    }
}

TEST_F(LadderPrint, ANewProgramPrintsOnlyTheBlockPages) {
    const PrintSheet sheet = Sheet();
    EXPECT_EQ(settings.toLine, 0);
    EXPECT_EQ(job.ladderPages, 0);
    EXPECT_EQ(sheet.pages.size(), 2u);
}

TEST_F(LadderPrint, WithoutTheTitleBlockSixteenRowsStartAtTheTop) {
    Fill(20);
    settings.printTitle = false;
    const PrintSheet sheet = Sheet();
    ASSERT_EQ(job.ladderPages, 2);
    EXPECT_EQ(RowNumbers(sheet.pages[0]).size(), 16u);
    EXPECT_TRUE(Texts(sheet.pages[0], "1/4").empty());
    // The column headings lie 13 mm below the base point instead of 43 mm.
    const auto heading = std::find_if(sheet.pages[0].items.begin(), sheet.pages[0].items.end(),
                                      [](const PrintItem& i) { return i.font == kFontFB; });
    ASSERT_NE(heading, sheet.pages[0].items.end());
    EXPECT_EQ(heading->y, 130);
}

TEST_F(LadderPrint, ATypedRangeStaysButOnlyExistingLinesPrint) {
    Fill(5);
    struct Case {
        int from;
        int to;
        int ladderPages;
        const char* lastRow;
    };
    for (const Case c :
         {Case{1, 999, 7, "080"}, Case{70, 200, 1, "080"}, Case{40, 10, 0, ""}, Case{300, 400, 0, ""}}) {
        settings.rangeFixed = true;
        settings.fromLine = c.from;
        settings.toLine = c.to;
        const PrintSheet sheet = Sheet();
        EXPECT_EQ(settings.fromLine, c.from);
        EXPECT_EQ(settings.toLine, c.to);
        ASSERT_EQ(job.ladderPages, c.ladderPages) << c.from << ".." << c.to;
        if (c.ladderPages > 0) {
            EXPECT_EQ(RowNumbers(sheet.pages[static_cast<size_t>(c.ladderPages - 1)]).back(), c.lastRow);
        }
    }
}

TEST_F(LadderPrint, ACommentLineEndsTheRangeOnlyWhenCommentsPrint) {
    Fill(3);
    doc.AddComment(5, "end");
    EXPECT_EQ(LastPrintedLine(doc, true), 6);
    EXPECT_EQ(LastPrintedLine(doc, false), 3);
    const PrintSheet sheet = Sheet();
    const auto comment = Texts(sheet.pages[0], "end");
    ASSERT_EQ(comment.size(), 1u);
    EXPECT_EQ(comment[0]->colour, kCommentColour);
    EXPECT_EQ(comment[0]->charSpacing, 1);
}

TEST_F(LadderPrint, ALinkIsDrawnThroughTheCommentRowsAboveIt) {
    Fill(4);
    doc.AddComment(2, "a");
    doc.AddComment(2, "b");
    // Program line 2 (display line 4) links down at the connector after slot 1.
    doc.Map(2, 2) = LadderLine::LinkDown;
    Sheet();
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(job.links[static_cast<size_t>(row)][0], row >= 2 && row <= 4) << row;
    settings.printComments = false;
    Sheet();
    for (int row = 0; row < 8; ++row) EXPECT_EQ(job.links[static_cast<size_t>(row)][0], row == 2) << row;
}

TEST_F(LadderPrint, CoilsContactsAndNamesAsTheyPrint) {
    doc.SetText(0, "D-- i01 -   PQ01");
    doc.SetText(1, "I01 I02     \xE2Q01");
    doc.SetText(2, "I01         AS02");
    doc.notes.AddList(NoteKindI)->SetText(0, "start");
    const PrintSheet sheet = Sheet();
    const PrintPage& page = sheet.pages[0];
    // Row 0: a pulse coil names PQ01 and holds a "P"; a D contact names only its letter.
    EXPECT_EQ(Texts(page, "PQ01").size(), 1u);
    EXPECT_EQ(Texts(page, "P").size(), 1u);
    EXPECT_EQ(Texts(page, "D").size(), 1u);
    EXPECT_EQ(Texts(page, "AS02").size(), 1u);
    // A set coil names Q01 and draws the arrow's shaft (row 1: a = 400).
    EXPECT_EQ(Texts(page, "Q01").size(), 1u);
    EXPECT_TRUE(HasLine(page, 1356, 300 + 400 + 10, 1356, 300 + 400 + 50));
    // The normally-closed contact of row 0 has its diagonal (a = 540).
    EXPECT_TRUE(HasLine(page, 770, 540 + 10, 730, 540 + 50));
    const auto notes = Texts(page, "start");
    EXPECT_EQ(notes.size(), 3u);  // i01, I01 and I01 share the note of input 1
    for (const PrintItem* note : notes) EXPECT_EQ(note->colour, kNoteColour);
    settings.printNotes = false;
    EXPECT_TRUE(Texts(Sheet().pages[0], "start").empty());
}

TEST_F(LadderPrint, ALinkThatGoesOnToTheNextPageGetsAStub) {
    Fill(14);
    doc.Map(12, 2) = LadderLine::LinkDown;
    for (const bool withTitle : {true, false}) {
        settings.printTitle = withTitle;
        settings.printComments = false;
        const PrintSheet sheet = Sheet();
        const int rows = withTitle ? 12 : 16;
        const int top = withTitle ? 300 : 0;
        const int a = top + 240 + 160 * (rows - 1);
        // Only with twelve rows a page ends right above the linked line.
        EXPECT_EQ(HasLine(sheet.pages[0], 600, a + 30, 600, a + 110), withTitle);
    }
}

TEST_F(LadderPrint, ThePrintDialogsRangeIsFixedOnceConfirmed) {
    Fill(8);
    EXPECT_EQ(PrintDialogRange(doc, settings).to, 8);
    for (const auto& [typed, value] : std::vector<std::pair<std::string, int>>{
             {"25", 25}, {"", 0}, {"  7", 7}, {"abc", 0}, {"007", 7}, {"1234", 123}})
        EXPECT_EQ(LineFieldValue(typed), value) << typed;
    StorePrintRange(settings, {0, 25});
    EXPECT_EQ(settings.fromLine, 1);
    EXPECT_EQ(settings.toLine, 25);
    // A program that grows later still prints up to the stored line.
    Fill(30);
    EXPECT_EQ(PrintDialogRange(doc, settings).to, 25);
    Sheet();
    EXPECT_EQ(job.count, 25);
    StorePrintRange(settings, {0, 0});
    EXPECT_EQ(settings.fromLine, 0);
    EXPECT_EQ(Sheet().pages.size(), 2u);
}

TEST(PrintTitle, FieldsKeepWholeCharacters) {
    PrintTitleBlock block;
    // 13 three-byte characters are 39 bytes; the title holds 26.
    std::string text;
    for (int i = 0; i < 13; ++i) text += "\xE5\x9B\xBE";
    block.SetText(PrintTitleBlock::Title, text);
    EXPECT_EQ(block.Text(PrintTitleBlock::Title), text.substr(0, 24));
    block.SetText(PrintTitleBlock::Version, "12345678901234");
    EXPECT_EQ(block.Text(PrintTitleBlock::Version), "1234567890");
    EXPECT_EQ(block.Text(PrintTitleBlock::Date), "");
}

}  // namespace
