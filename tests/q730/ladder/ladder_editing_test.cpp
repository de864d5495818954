// Editing the ladder program as the view's tools, keys and mouse do it.
#include <gtest/gtest.h>

#include "ladder_test_doc.h"
#include "q730/ladder/ladder_editor.h"
#include "q730/ladder/ladder_geometry.h"

using namespace q730;

namespace {

// The length must be given because the connector bytes are zero; without it the string would end
// after three spaces. The 16 bytes are three contact slots of three characters, each followed by
// its connector, and four bytes of coil.
const std::string kFresh = std::string("   \0   \0   \0    ", 16);

// Drives a LadderEditor through clicks and keys while ScriptedEditorUi gives the prepared dialog
// answers and records what was shown. Columns 0, 2 and 4 are contacts (text bytes 0, 4 and 8),
// columns 1, 3 and 5 the connectors after them (bytes 3, 7 and 11), and column 6 is the coil
// (bytes 12 to 15).
class LadderEditing : public ::testing::Test {
protected:
    LadderEditing() { editor.SetOrigin(kOrigin); }

    LadderPoint At(int column, int line) const { return CellPoint({column, line}, kOrigin); }
    // Picks a tool and clicks a cell, as the mouse does.
    void Click(int tool, int column, int line) {
        editor.PickTool(tool);
        editor.LeftDown(At(column, line));
    }
    // Passes Shift as not held; tests that need Shift call KeyDown themselves.
    bool Key(LadderEditor::Key key, char letter = 0, bool ctrl = false) {
        return editor.KeyDown(key, letter, ctrl, false, 10);
    }
    void CursorTo(int column, int line) { editor.SetCursor({column, line}); }

    TestLadderDoc doc;
    ScriptedEditorUi ui;
    LadderClipboard clipboard;
    LadderEditor editor{doc, ui, clipboard};
};

TEST(LadderGeometry, HitTestAndScrollSizes) {
    struct Case {
        LadderPoint point;
        std::optional<LadderCellPos> cell;
    };
    // Cells are 62 pixels square, with {0,0} starting at x kOrigin - 20 and y 20. The cases probe
    // both sides of the edges: kOrigin + 41 is the last x of column 0, and -20 + 7 * 62 = 414 is
    // the first x past column 6.
    const Case cases[] = {
        {{kOrigin - 20, 20}, LadderCellPos{0, 0}},
        {{kOrigin - 21, 20}, std::nullopt},
        {{kOrigin + 41, 81}, LadderCellPos{0, 0}},
        {{kOrigin + 42, 82}, LadderCellPos{1, 1}},
        {{kOrigin + 413, 30}, LadderCellPos{6, 0}},
        {{kOrigin + 414, 30}, std::nullopt},
        {{kOrigin, 19}, std::nullopt},
        {{kOrigin, 20 + 62 * 79 + 61}, LadderCellPos{0, 79}},
        {{kOrigin, 20 + 62 * 80}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellAt(c.point, kOrigin, 80), c.cell) << c.point.x << "," << c.point.y;
    // CellPoint must land inside the cell it is given for, since the click helpers of the editor
    // tests rely on it.
    for (int column = 0; column < kLadderColumns; ++column)
        EXPECT_EQ(CellAt(CellPoint({column, 7}, kOrigin), kOrigin, 80), (LadderCellPos{column, 7}));
    EXPECT_TRUE(InCoilZone(CellPoint({6, 0}, kOrigin).x, kOrigin));
    // Column 6 begins at -20 + 6 * 62 = 352, so this point is inside the column and still outside
    // the coil zone, which starts further right.
    EXPECT_FALSE(InCoilZone(kOrigin + 353, kOrigin));
    EXPECT_EQ(LadderScrollWidth(900), 1004);
    EXPECT_EQ(LadderScrollWidth(1300), 1280);
    // 20 pixels above the first line plus 80 * 62 gives 4980; a further line adds 62.
    EXPECT_EQ(LadderScrollHeight(80), 4980);
    EXPECT_EQ(LadderScrollHeight(81), 4980 + 62);
}

// The status band's mode: at x_org + 450 with the mode beside it when the
// window is wide, moved left to end inside a narrower window, never over the
// free-cell texts before it.
TEST(LadderGeometry, StatusModeEndsInsideTheWindow) {
    // The mode sits 8 pixels after its label and ends 8 pixels before the right edge. At 800 that
    // gives 800 - 8 - 70 = 722 for the mode and 722 - 8 - 35 = 679 for the label. At 600 the label
    // would fall to 479, so leftmost 560 wins and the mode follows at 560 + 35 + 8 = 603.
    struct Case {
        const char* name;
        int visibleRight;
        int leftmost;
        StatusModePlace place;
    };
    // x_org 300, "Mode:" 35 pixels, "Monitoring" 70.
    const Case cases[] = {
        {"wide window", 1400, 0, {750, 793}},
        {"just wide enough", 750 + 35 + 8 + 70 + 8, 0, {750, 793}},
        {"narrower", 800, 0, {679, 722}},
        {"too narrow for both", 600, 560, {560, 603}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceStatusMode(300, c.visibleRight, c.leftmost, 35, 70), c.place) << c.name;
}

TEST_F(LadderEditing, SlotPositionsSkipCommentLines) {
    doc.AddComment(2, "x");
    EXPECT_EQ(ElementPosition(doc.program, {0, 2}), std::nullopt);
    EXPECT_EQ(ElementPosition(doc.program, {6, 3}), 16 * 2 + 12);
    EXPECT_EQ(ElementPosition(doc.program, {3, 3}), std::nullopt);
    // With the last argument set, a connector column yields the contact slot to its left: column 3
    // gives the slot of column 2, at byte 4 of the line.
    EXPECT_EQ(ElementPosition(doc.program, {3, 3}, true), 16 * 2 + 4);
    EXPECT_EQ(ConnectorPosition(doc.program, {5, 3}), 16 * 2 + 11);
    EXPECT_EQ(ConnectorPosition(doc.program, {4, 3}), std::nullopt);
}

TEST_F(LadderEditing, QOnTheCoilColumnOpensTheElementEditorAndWritesThePlainCoil) {
    // Accepts the dialog without changing anything, so the coil written is the editor's own
    // preset.
    ui.coilAnswer = [](CoilEdit&) { return true; };
    CursorTo(6, 0);
    ASSERT_TRUE(Key(LadderEditor::Key::Other, 'Q'));
    ASSERT_EQ(ui.coilShown.size(), 1u);
    EXPECT_EQ(ui.coilShown[0].page, ToolQ);
    EXPECT_EQ(ui.coilShown[0].number, 1);
    EXPECT_EQ(ui.coilShown[0].modifier, LadderLine::PlainCoil);
    // Byte 12 holds the coil's modifier and the three bytes after it the name.
    EXPECT_EQ(doc.Text(0).substr(12), "\x07Q01");
    // A coil ends its line, so the cursor goes on to the first contact of the next one.
    EXPECT_EQ(editor.Cursor(), (LadderCellPos{0, 1}));
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(editor.Tool(), ToolAfterKey);
    EXPECT_TRUE(editor.PointerMode());
}

TEST_F(LadderEditing, ElementEditorWritesEachPageAndItsBlockTables) {
    struct Case {
        int page;
        int number;
        uint8_t modifier;
        std::string coil;
    };
    // M numbers are written as one hexadecimal digit, 15 as 0F. AS and MD names fill all four coil
    // bytes, which leaves no room for a modifier.
    const Case cases[] = {
        {ToolM, 15, LadderLine::SetCoil, "\xE2M0F"},
        {ToolT, 8, LadderLine::PlainCoil, "\x07T08"},
        {ToolAs, 2, 0, "AS02"},
        {ToolMd, 4, 0, "MD04"},
        {ToolEmptyCoil, 0, 0, "    "},
    };
    for (const Case& c : cases) {
        // The lambda refers to the loop's case by reference, so it must not be called after its
        // iteration; a new answer replaces it below the loop.
        ui.coilAnswer = [&](CoilEdit& edit) {
            edit.page = c.page;
            edit.number = c.number;
            edit.modifier = c.modifier;
            // The dialog's block bytes begin at the start of the timer region, so T02 is at 41821
            // - 41800 = 21.
            edit.blocks[21] = 0x42;  // T02's first byte
            return true;
        };
        editor.DoubleClick(At(6, 5));
        EXPECT_EQ(doc.Text(5).substr(12), c.coil) << c.page;
        EXPECT_EQ(doc.program.Timer(2).bytes[0], 0x42);
    }
    // Cancel changes nothing; the editor saw the coil as it stands.
    ui.coilAnswer = [](CoilEdit& edit) {
        // Wiping the dialog's copy before cancelling makes any write-back visible: T02 would lose
        // its 0x42.
        edit.blocks.fill(0);
        return false;
    };
    // The text holds a zero connector byte, so its length is given here, and SetText has to read
    // on past that byte for the coil Q03 to arrive.
    doc.SetText(5, std::string("           \0\xE3Q03", 16).c_str());
    editor.DoubleClick(At(6, 5));
    EXPECT_EQ(ui.coilShown.back().page, ToolQ);
    EXPECT_EQ(ui.coilShown.back().number, 3);
    EXPECT_EQ(ui.coilShown.back().modifier, LadderLine::ResetCoil);
    EXPECT_EQ(doc.program.Timer(2).bytes[0], 0x42);
}

TEST_F(LadderEditing, ContactDialogPresetsAndWrites) {
    ui.contactAnswer = Slot("i03-");
    Click(ToolT, 2, 4);
    EXPECT_EQ(ui.contactShown.back(), "T01-");
    EXPECT_EQ(doc.Text(4).substr(4, 4), "i03-");
    EXPECT_EQ(editor.Cursor(), (LadderCellPos{4, 4}));
    Click(ToolD, 0, 4);
    EXPECT_EQ(ui.contactShown.back(), "D---");
    // In pointer mode the dialog starts from the slot; Shift presets "normally closed".
    editor.CancelTool();
    // Only the held Shift matters in this call; there is no letter to pick a tool.
    editor.KeyDown(LadderEditor::Key::Other, 0, false, true, 10);
    editor.DoubleClick(At(2, 4));
    EXPECT_EQ(ui.contactShown.back(), "i03-");
    EXPECT_TRUE(ui.closedPreset);
    // A connector that carries a vertical link keeps it.
    doc.Map(4, 6) = 0x03;
    // The link is set up by hand in both places that describe it, the map entry and the connector
    // byte. The map's second index is twice the column, so 6 belongs to column 3, whose byte is 7.
    doc.program.LineBytes(4)[7] = LadderLine::LinkUp;
    ui.contactAnswer = Slot("Q02-");
    editor.DoubleClick(At(2, 4));
    // The answer's plain wire "-" is not copied over the link; the connector gets 0x0D instead.
    EXPECT_EQ(doc.Text(4).substr(4, 4), "Q02\x0D");
}

TEST_F(LadderEditing, LinkToggledTwiceRestoresBothConnectors) {
    struct Case {
        std::string upper;
        std::string lower;
    };
    // One pair has wires at the connector and the other zero bytes, because removing a link has to
    // bring back whichever was there.
    const Case cases[] = {
        {"I01-            ", "M02-            "},
        {std::string("   \0            ", 16), std::string("   \0            ", 16)},
    };
    for (const Case& c : cases) {
        doc.SetText(4, c.upper.c_str());
        doc.SetText(5, c.lower.c_str());
        const std::string upper = doc.Text(4), lower = doc.Text(5);
        Click(ToolLink, 1, 5);
        EXPECT_EQ(doc.Text(4)[3], LadderLine::LinkDown);
        EXPECT_EQ(doc.Text(5)[3], LadderLine::LinkUp);
        EXPECT_EQ(doc.Map(5, 2), 0x03);
        Click(ToolLink, 1, 5);
        EXPECT_EQ(doc.Text(4), upper);
        EXPECT_EQ(doc.Text(5), lower);
        EXPECT_EQ(doc.Map(5, 2), 0);
    }
    // A link between three lines makes a junction both ways on the middle one.
    Click(ToolLink, 3, 5);
    Click(ToolLink, 3, 6);
    EXPECT_EQ(doc.Text(5)[7], LadderLine::LinkBoth);
    // The first line has no line above to link to.
    Click(ToolLink, 1, 0);
    EXPECT_EQ(doc.Text(0), kFresh);
}

TEST_F(LadderEditing, DeletingALinkKeepsTheLinkBelowIt) {
    Click(ToolLink, 3, 5);
    Click(ToolLink, 3, 6);
    Click(ToolDelete, 3, 5);
    EXPECT_EQ(doc.Text(4)[7], LadderLine::NoWire);
    EXPECT_EQ(doc.Text(5)[7], LadderLine::LinkDown);
    EXPECT_EQ(doc.Text(6)[7], LadderLine::LinkUp);
    EXPECT_EQ(doc.Map(5, 6), 0);
    EXPECT_EQ(doc.Map(6, 6), 0x03);
    // The click took away a link, so the question about deleting the whole line must not come up.
    EXPECT_TRUE(ui.deleteAsked.empty());
}

TEST_F(LadderEditing, WireToolAndDeleteToolOnSlots) {
    Click(ToolWire, 2, 3);
    EXPECT_EQ(doc.Text(3).substr(4, 4), "----");
    EXPECT_EQ(editor.Cursor(), (LadderCellPos{4, 3}));
    // The wire keeps a junction to the line below, on the first line too.
    Click(ToolLink, 1, 1);
    Click(ToolWire, 0, 0);
    EXPECT_EQ(doc.Text(0).substr(0, 4), "---\x03");
    // Delete clears a slot; its plain wire goes, a junction stays.
    Click(ToolDelete, 2, 3);
    EXPECT_EQ(doc.Text(3).substr(4, 4), std::string("   \0", 4));
    Click(ToolDelete, 0, 0);
    EXPECT_EQ(doc.Text(0).substr(0, 4), "   \x03");
    doc.SetText(7, "            \x07T02");
    Click(ToolDelete, 6, 7);
    // A coil has no connector after it, so its four bytes become spaces, with no zero byte as in a
    // cleared contact slot.
    EXPECT_EQ(doc.Text(7).substr(12), "    ");
    EXPECT_TRUE(ui.deleteAsked.empty());
}

TEST_F(LadderEditing, DeletingLines) {
    for (int n = 0; n < BaseLineCount; ++n)
        doc.SetText(n, ("I0" + std::to_string(n % 6 + 1) + "-            ").c_str());
    const std::string line4 = doc.Text(4);
    ui.deleteAnswer = false;
    Click(ToolDelete, 3, 3);  // a connector without a link asks for the line
    EXPECT_EQ(ui.deleteAsked, std::vector<int>{3});
    EXPECT_EQ(doc.Text(3)[0], 'I');
    ui.deleteAnswer = true;
    Click(ToolDelete, 3, 3);
    EXPECT_EQ(doc.Text(3), line4);
    // The line that comes in at the end has zero connectors like a new program's, unlike an
    // inserted line, which is 16 spaces.
    EXPECT_EQ(doc.Text(79), kFresh);
    EXPECT_EQ(doc.lineCount, 80);
    doc.AddComment(10, "note");
    Click(ToolDelete, 0, 10);
    // Deleting a comment line shortens the document from 81 to 80, whereas deleting a program line
    // above left the count at 80.
    EXPECT_EQ(doc.lineCount, 80);
    EXPECT_EQ(doc.counter, -1);
    EXPECT_EQ(doc.program.CommentLineCount(), 0);
}

TEST_F(LadderEditing, InsertingProgramLines) {
    doc.SetText(2, "I01-            ");
    Click(ToolInsertLine, 0, 2);
    EXPECT_EQ(doc.Text(2), std::string(16, ' '));
    EXPECT_EQ(doc.Text(3).substr(0, 3), "I01");
    // Enter adds a line below the cursor's.
    editor.CancelTool();
    CursorTo(0, 3);
    EXPECT_TRUE(Key(LadderEditor::Key::Enter));
    EXPECT_EQ(doc.Text(3).substr(0, 3), "I01");
    EXPECT_EQ(doc.Text(4), std::string(16, ' '));
    EXPECT_EQ(editor.Cursor().line, 4);
    // With a full program (the last line not empty) Enter and Insert do nothing.
    doc.SetText(79, "I02-            ");
    const LadderProgram before = doc.program;
    CursorTo(0, 79);
    Key(LadderEditor::Key::Enter);
    CursorTo(0, 0);
    Key(LadderEditor::Key::Insert);
    EXPECT_EQ(doc.program.bytes, before.bytes);
}

TEST_F(LadderEditing, CommentLinesStopAtTheirLimit) {
    ui.commentAnswer = std::array<std::string, 4>{"pump", "", "", ""};
    CursorTo(0, 5);
    Key(LadderEditor::Key::Other, 'W');
    EXPECT_TRUE(doc.program.IsCommentLine(5));
    EXPECT_EQ(doc.program.CommentText(5, 0), "pump");
    EXPECT_EQ(doc.lineCount, 81);
    EXPECT_EQ(editor.Cursor(), (LadderCellPos{0, 6}));
    while (doc.program.CommentLineCount() < MaxCommentLines) doc.AddComment(0, "");
    const int shown = ui.commentShown;
    CursorTo(0, 3);
    Key(LadderEditor::Key::Other, 'W');
    EXPECT_EQ(ui.doNotFit, 1);
    // The limit is checked before the dialog opens, so nobody types a text that cannot be stored.
    EXPECT_EQ(ui.commentShown, shown);
    // 80 program lines and 120 comment lines.
    EXPECT_EQ(doc.lineCount, 200);
}

TEST_F(LadderEditing, CommentTextsAreCutAtACharacterBoundary) {
    doc.AddComment(0, "");
    // 17 three-byte characters are 51 bytes; the 18th does not fit.
    std::string chinese;
    for (int i = 0; i < 18; ++i) chinese += "\xE6\xB3\xB5";
    ui.commentAnswer = std::array<std::string, 4>{chinese, std::string(60, 'x'), "", ""};
    editor.DoubleClick(At(0, 0));
    EXPECT_EQ(doc.program.CommentText(0, 0), chinese.substr(0, 51));
    EXPECT_EQ(doc.program.CommentText(0, 1), std::string(51, 'x'));
    // A text may use 51 bytes of its slot; the next byte stays zero to end it.
    EXPECT_EQ(doc.program.CommentSlot(0, 1)[51], 0);
    EXPECT_EQ(editor.UndoRing().UndoCount(), 0);
}

TEST_F(LadderEditing, CursorKeys) {
    struct Case {
        LadderCellPos from;
        LadderEditor::Key key;
        bool ctrl;
        LadderCellPos to;
    };
    doc.SetText(5, "I01-            ");
    doc.SetText(9, "I02-            ");
    // Left and Right wrap between lines but stop at the first and last cell, and paging stops at
    // the first and last line. Ctrl+Home and Ctrl+End go to the first and last lines in use, here
    // 5 and 9, and not to the ends of the program.
    const Case cases[] = {
        {{0, 3}, LadderEditor::Key::Left, false, {6, 2}},
        {{6, 3}, LadderEditor::Key::Right, false, {0, 4}},
        {{0, 0}, LadderEditor::Key::Left, false, {0, 0}},
        {{6, 79}, LadderEditor::Key::Right, false, {6, 79}},
        {{2, 75}, LadderEditor::Key::PageDown, false, {2, 79}},
        {{2, 7}, LadderEditor::Key::PageUp, false, {2, 0}},
        {{4, 7}, LadderEditor::Key::Home, true, {0, 5}},
        {{4, 7}, LadderEditor::Key::End, true, {6, 9}},
        {{4, 7}, LadderEditor::Key::End, false, {6, 7}},
    };
    for (const Case& c : cases) {
        CursorTo(c.from.column, c.from.line);
        Key(c.key, 0, c.ctrl);
        EXPECT_EQ(editor.Cursor(), c.to) << c.from.column << "," << c.from.line;
    }
    // A letter whose tool does not apply there does nothing.
    CursorTo(1, 3);
    EXPECT_FALSE(Key(LadderEditor::Key::Other, 'I'));
    CursorTo(0, 3);
    EXPECT_FALSE(Key(LadderEditor::Key::Other, 'S'));
    // While the program runs, only Esc, Space and the arrows act.
    editor.SetRunning(true);
    EXPECT_FALSE(Key(LadderEditor::Key::Delete));
    EXPECT_TRUE(Key(LadderEditor::Key::Down));
}

TEST_F(LadderEditing, MouseMarksAndTools) {
    doc.SetText(3, "            \x07T01");
    editor.LeftDown(At(6, 3));
    EXPECT_TRUE(editor.PanelShown(3));
    // A second click on the coil hides the panel and also suppresses it, so the next mouse move
    // over the same cell must not bring it straight back.
    editor.LeftDown(At(6, 3));
    EXPECT_FALSE(editor.PanelShown(3));
    editor.MouseMove(At(6, 3));  // clears the suppression first
    EXPECT_FALSE(editor.PanelShown(3));
    editor.MouseMove(At(6, 3));
    EXPECT_TRUE(editor.PanelShown(3));
    editor.MouseMove(At(0, 3));
    EXPECT_FALSE(editor.PanelShown(3));
    // Contact tools do nothing on a connector column; the right button drops the tool.
    editor.PickTool(ToolI);
    editor.LeftDown(At(1, 2));
    EXPECT_TRUE(ui.contactShown.empty());
    // The result tells whether the click is free for the context menu: the first right click is
    // used up by dropping the tool, the second one selects the line.
    EXPECT_FALSE(editor.RightDown(At(0, 2)));
    EXPECT_EQ(editor.Tool(), ToolNone);
    EXPECT_TRUE(editor.RightDown(At(0, 2)));
    EXPECT_EQ(editor.RightClickedLine(), 2);
}

// The key-up of Shift+letter goes to the contact dialog the key opened, not to
// the view: the next letter typed without Shift presets the open contact.
TEST_F(LadderEditing, ShiftPresetsOnlyTheContactOfItsOwnKey) {
    ui.contactAnswer = Slot("Q01-");
    // No key-up follows this call, so the editor must not carry the Shift state over to the next
    // key.
    EXPECT_TRUE(editor.KeyDown(LadderEditor::Key::Other, 'Q', false, true, 10));
    EXPECT_TRUE(ui.closedPreset);
    // Writing the contact moved the cursor on, so it is put back on a contact column, where M
    // applies.
    CursorTo(0, 1);
    ui.contactAnswer = Slot("M01-");
    EXPECT_TRUE(Key(LadderEditor::Key::Other, 'M'));
    EXPECT_EQ(ui.contactShown.back(), "M01-");
    EXPECT_FALSE(ui.closedPreset);
}

}  // namespace
