// The symbol list's rows: names, notes, used and on marks, and the storing of
// edited notes.
#include "q730/ladder/symbol_list.h"

#include <gtest/gtest.h>

#include "ladder_test_doc.h"
#include "q730/ladder/elem_note.h"

using namespace q730;

namespace {

// These tests build the rows of one element kind from a ladder program and its notes, then run the
// marking and saving steps on those same rows. FillSymbolRows comes first, MarkUsedRows and
// MarkOnRows then change rows in place, and SaveSymbolNotes carries edited notes back into the
// document, where a second fill shows what was kept. UsedColumn reduces the used marks to one
// character a row, '*' for marked and '.' for empty, so a whole list compares as one string.
std::string UsedColumn(const std::vector<SymbolRow>& rows) {
    std::string marks;
    for (const SymbolRow& row : rows) marks += row.used.empty() ? '.' : '*';
    return marks;
}

TEST(SymbolList, RowsAndUsedMarksOfEachKind) {
    TestLadderDoc doc;
    doc.SetText(0, "m03-I02-i05-\x07M05");
    doc.SetText(1, "T01-        PT02");
    doc.SetText(2, "t08-        PT08");
    doc.SetText(3, "I01-        MD04");
    doc.SetText(4, "I01-        \x07Q03");
    doc.SetText(5, "I0Z-        \x07MFF");  // damaged digits mark nothing
    struct Case {
        int kind;
        const char* used;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {NoteKindI, "**..*.", "I01", "I06"},          {NoteKindQ, "..*", "Q01", "Q03"},
        {NoteKindM, "..*.*..........", "M01", "M0F"}, {NoteKindT, "***....*", "T01", "T08"},
        {NoteKindMD, "...*", "MD01", "MD04"},         {NoteKindAS, "....", "AS01", "AS04"},
    };
    for (const Case& c : cases) {
        const auto rows = FillSymbolRows(c.kind, doc.program, doc.notes);
        // With one character for each row, the comparison also fixes the number of rows. The M
        // list has 15, because its names run in hexadecimal from M01 to M0F.
        EXPECT_EQ(UsedColumn(rows), c.used) << c.kind;
        EXPECT_EQ(rows.front().name, c.first);
        EXPECT_EQ(rows.back().name, c.last);
    }
    // A kind that has no list gives no rows rather than an error.
    EXPECT_TRUE(FillSymbolRows(10, doc.program, doc.notes).empty());
}

TEST(SymbolList, RenewalLooksAtOpenContactsOnlyAndOnlyAdds) {
    TestLadderDoc doc;
    auto rows = FillSymbolRows(NoteKindM, doc.program, doc.notes);
    // Marked by hand with no M01 in the program. The mark must outlast the renewal, which shows
    // that renewal does not clear old marks.
    rows[0].used = "*";
    doc.SetText(0, "m03-M02-    \x07Q01");
    MarkUsedRows(NoteKindM, doc.program, rows, true);
    // The upper-case M02 gains a mark in the second row, while the lower-case m03 leaves the third
    // row empty.
    EXPECT_EQ(UsedColumn(rows), "**.............");
}

TEST(SymbolList, OnMarksWhileRunning) {
    TestLadderDoc doc;
    auto q = FillSymbolRows(NoteKindQ, doc.program, doc.notes);
    // The callback gets the element's number counted from one, so 2 marks row index 1, which is
    // Q02. A row that is off gets a space, not an empty text.
    MarkOnRows(NoteKindQ, q, [](int n) { return n == 2; });
    EXPECT_EQ(q[0].on, " ");
    EXPECT_EQ(q[1].on, "*");
    auto as = FillSymbolRows(NoteKindAS, doc.program, doc.notes);
    MarkOnRows(NoteKindAS, as, [](int) { return true; });
    // The callback says on for whatever it is asked, yet the text stays empty: this kind takes no
    // on mark at all.
    EXPECT_EQ(as[0].on, "");
}

TEST(SymbolList, SavedNotesComeBackAndBlankNotesAreRemoved) {
    TestLadderDoc doc;
    // Note positions count from zero like the rows, so position 3 is the fourth row.
    doc.notes.AddList(NoteKindI)->SetText(3, "old");
    auto rows = FillSymbolRows(NoteKindI, doc.program, doc.notes);
    EXPECT_EQ(rows[3].note, "old");
    rows[1].note = "  pump ";
    // Spaces alone count as no note, so saving has to drop the old entry instead of storing an
    // empty one. The entry count of 1 below shows this, since only the trimmed "pump" is left.
    rows[3].note = "   ";
    SaveSymbolNotes(NoteKindI, rows, doc.notes);
    const auto again = FillSymbolRows(NoteKindI, doc.program, doc.notes);
    EXPECT_EQ(again[1].note, "pump");
    EXPECT_EQ(again[3].note, "");
    EXPECT_EQ(doc.notes.FindList(NoteKindI)->Entries().size(), 1u);
    // A kind without notes gets an empty list of its own.
    SaveSymbolNotes(NoteKindMD, FillSymbolRows(NoteKindMD, doc.program, doc.notes), doc.notes);
    ASSERT_NE(doc.notes.FindList(NoteKindMD), nullptr);
    EXPECT_TRUE(doc.notes.FindList(NoteKindMD)->Entries().empty());
}

}  // namespace
