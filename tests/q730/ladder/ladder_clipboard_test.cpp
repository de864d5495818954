// Line selection, the line clipboard and the undo ring of the ladder editor.
#include <gtest/gtest.h>

#include "ladder_test_doc.h"
#include "q730/ladder/ladder_editor.h"
#include "q730/ladder/ladder_lines.h"

using namespace q730;

namespace {

class LadderClipboardTest : public ::testing::Test {
protected:
    LadderClipboardTest() {
        editor.SetOrigin(kOrigin);
        for (int n = 0; n < 8; ++n) doc.SetText(n, ("M0" + std::to_string(n + 1) + "-            ").c_str());
        // Records the seeded program as the first snapshot; an Undo after a single edit needs this
        // earlier state to go back to.
        editor.SaveUndoSnapshot();
    }
    // Selects display lines as the context menu does.
    void Select(int start, int end) {
        // SelectStart and SelectEnd take no line of their own, so a right click has to come before
        // each of them to set it.
        editor.RightDown(CellPoint({0, start}, kOrigin));
        editor.SelectStart();
        editor.RightDown(CellPoint({0, end}, kOrigin));
        editor.SelectEnd();
    }
    void FillComments(int count) {
        while (doc.program.CommentLineCount() < count) doc.AddComment(70, "");
    }

    TestLadderDoc doc;
    ScriptedEditorUi ui;
    LadderClipboard clipboard;
    // Must stay the last member: it is constructed from the three above, and members are
    // constructed in order of declaration.
    LadderEditor editor{doc, ui, clipboard};
};

TEST_F(LadderClipboardTest, CopyHoldsDisplayAndProgramLines) {
    doc.AddComment(4, "between");
    Select(3, 5);
    editor.Copy();
    EXPECT_EQ(clipboard.displayLines, 3);
    EXPECT_EQ(clipboard.programLines, 2);
    EXPECT_EQ(doc.counter, -1);
    EXPECT_TRUE(clipboard.copied && clipboard.filled && !clipboard.cut);
    EXPECT_FALSE(editor.Selection().Any());
    // Program lines lie 16 bytes apart in lineText and the comment takes no place among them, so
    // M05, the second one, starts at byte 16.
    EXPECT_EQ(std::string(clipboard.lineText.begin() + 16, clipboard.lineText.begin() + 19), "M05");
    // Pasting brings the comment line along and the lines below move down.
    editor.SetCursor({2, 0});
    ASSERT_TRUE(editor.Paste());
    // The document had 81 lines with its one comment. The pasted program lines push empty ones off
    // the end, so only the pasted comment adds to the count.
    EXPECT_EQ(doc.lineCount, 82);
    EXPECT_EQ(doc.Text(0).substr(0, 3), "M04");
    EXPECT_TRUE(doc.program.IsCommentLine(1));
    EXPECT_EQ(doc.program.CommentText(1, 0), "between");
    EXPECT_EQ(doc.Text(1).substr(0, 3), "M05");
    EXPECT_EQ(doc.Text(2).substr(0, 3), "M01");
    EXPECT_EQ(editor.Cursor(), (LadderCellPos{2, 3}));
    EXPECT_TRUE(doc.modified);
    // The clipboard keeps its lines for another paste.
    EXPECT_TRUE(editor.Paste());
}

TEST_F(LadderClipboardTest, CutRemovesTheLinesAndDeleteKeepsLineSeventyNine) {
    Select(1, 2);
    editor.Cut();
    EXPECT_TRUE(clipboard.cut && !clipboard.copied);
    EXPECT_EQ(doc.Text(1).substr(0, 3), "M04");
    EXPECT_EQ(doc.Text(78).substr(0, 3), "   ");
    // Deleting a range of comment lines only leaves every program line in place.
    doc.SetText(79, "Q01-            ");
    doc.AddComment(10, "a");
    doc.AddComment(11, "b");
    Select(10, 11);
    editor.DeleteSelection();
    EXPECT_EQ(doc.lineCount, 80);
    EXPECT_EQ(doc.Text(79).substr(0, 3), "Q01");
    EXPECT_FALSE(clipboard.copied);
}

TEST_F(LadderClipboardTest, PasteLimits) {
    struct Case {
        int commentsBefore;
        bool fits;
    };
    // Five comment lines held: refused at 118, accepted at 115.
    for (const Case c : {Case{118, false}, Case{115, true}}) {
        TestLadderDoc source;
        for (int i = 0; i < 5; ++i) source.AddComment(0, "c");
        LadderClipboard held;
        CopyLines(source, 0, 5, held);
        TestLadderDoc target;
        while (target.program.CommentLineCount() < c.commentsBefore) target.AddComment(0, "");
        const int lines = target.lineCount;
        // The limit is 120 comment lines: 118 + 5 = 123 is refused, while 115 + 5 = 120 just fits.
        EXPECT_EQ(PasteLines(target, held, 0), c.fits) << c.commentsBefore;
        EXPECT_EQ(target.lineCount, c.fits ? lines + 5 : lines);
    }
    // Two program lines held and one empty line left at the end.
    Select(0, 1);
    editor.Copy();
    for (int n = 8; n < 79; ++n) doc.SetText(n, "I01-            ");
    const LadderProgram before = doc.program;
    editor.SetCursor({0, 3});
    EXPECT_FALSE(editor.Paste());
    EXPECT_EQ(ui.doNotFit, 1);
    // Comparing all bytes shows that a refused paste leaves nothing half moved.
    EXPECT_EQ(doc.program.bytes, before.bytes);
}

TEST_F(LadderClipboardTest, DraggingSelectsFromTheAnchorLine) {
    editor.LeftDown(CellPoint({0, 2}, kOrigin));
    editor.LeftDrag(CellPoint({0, 3}, kOrigin));
    editor.LeftDrag(CellPoint({0, 5}, kOrigin));
    // The start stays at the line of the button press while each drag replaces the end, first 3
    // and then 5.
    EXPECT_EQ(editor.Selection().start, 2);
    EXPECT_EQ(editor.Selection().end, 5);
    editor.LeftDown(CellPoint({0, 2}, kOrigin));
    EXPECT_FALSE(editor.Selection().Any());
}

TEST_F(LadderClipboardTest, UndoGoesBackThreeEdits) {
    const auto edit = [&](const char* text) {
        doc.SetText(20, text);
        editor.SaveUndoSnapshot();
    };
    edit("I01-            ");
    edit("I02-            ");
    edit("I03-            ");
    edit("I04-            ");
    doc.modified = false;
    // Five snapshots were saved, the fixture's and four edits. Three steps lead from I04 to I01
    // and then no more are left, so the fixture's state has already dropped out of the ring.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(doc.Text(20).substr(0, 3), "I01");
    EXPECT_FALSE(editor.CanUndo());
    // The flag was cleared before the loop, so this shows that Undo does not set it again.
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(editor.Redo());
    EXPECT_EQ(doc.Text(20).substr(0, 3), "I02");
    // A new edit after an undo drops the redo steps.
    edit("I05-            ");
    EXPECT_FALSE(editor.CanRedo());
}

TEST_F(LadderClipboardTest, UndoRestoresTimersButNotAsBlocks) {
    // Both ranges look into the program's own bytes: writing through them edits the program, and
    // after Undo they show the current bytes without being fetched again.
    auto t8 = doc.program.Range(BlockRecordStart<TimerBlock>(8), 2);
    auto as1 = doc.program.Range(BlockRecordStart<AsBlock>(1) + 1, 1);
    t8[1] = 0x72;
    as1[0] = 0x05;
    editor.SaveUndoSnapshot();
    const LadderCellPos cursor = editor.Cursor();
    t8[1] = 0x33;
    as1[0] = 0x06;
    // The line count is set directly, without adding comment lines, just to see Undo bring back
    // the 80 of the snapshot.
    doc.lineCount = 85;
    editor.SetCursor({5, 40});
    editor.SaveUndoSnapshot();
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(t8[1], 0x72);
    // The AS byte keeps the later 0x06 although the snapshot was taken with 0x05, while the timer
    // byte goes back.
    EXPECT_EQ(as1[0], 0x06);
    EXPECT_EQ(doc.lineCount, 80);
    EXPECT_EQ(editor.Cursor(), cursor);
}

}  // namespace
