// Replacing elements: the check of typed texts, one replacement with its
// question, the rules that refuse a cell, and replace all.
#include "q730/ladder/ladder_replace.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "q730/ladder/element_ranges.h"
#include "ladder_test_doc.h"

using namespace q730;

namespace {

// ExtendTypedText first brings the typed text to its stored width, then CheckElementText judges
// the completed form, returning 0 for a good text and 2 for a bad one. The order matters, because
// "I1" is only a well-formed element once it has become "I01".
TEST(ReplaceText, TypedTextsAreCompletedAndChecked) {
    struct Case {
        const char* typed;
        bool findText;
        const char* normal;  // nullptr: invalid
    };
    // Surplus zeros are dropped ("I001" becomes "I01") and missing ones added ("T9" becomes "T09",
    // which is then refused for its number). The case of the letter is kept, since it tells open
    // from closed contacts. A lone "D" is filled up with dashes, but the half-typed "D--" is
    // refused.
    const Case cases[] = {
        {"I1", true, "I01"},    {"I001", true, "I01"},  {"i6", true, "i06"},   {"i7", true, nullptr},
        {"Q2", true, "Q02"},    {"Q3", false, "Q03"},   {"Q04", true, nullptr}, {"M0F", true, "M0F"},
        {"M10", true, nullptr},
        {"T08", true, "T08"},   {"T9", true, nullptr},  {"AS1", true, "AS01"}, {"MD04", true, "MD04"},
        {"AS5", true, nullptr}, {"Ia", true, nullptr},  {"I0", true, nullptr}, {"D", true, "D---"},
        {"d", false, "d---"},   {"D--", true, nullptr}, {"-", true, "----"},   {"--", true, "----"},
        {"", false, "    "},    {"X01", true, nullptr}, {"I", true, nullptr},
    };
    for (const Case& c : cases) {
        std::string text = ExtendTypedText(c.typed, c.findText);
        const int result = CheckElementText(text);
        EXPECT_EQ(result, c.normal ? 0 : 2) << c.typed;
        if (c.normal) {
            EXPECT_EQ(text, c.normal) << c.typed;
        }
    }
}

// Find and Replace take exactly the numbers the element editor, the checks,
// download and upload take: the one element table.
TEST(ReplaceText, TheElementTableDecidesEveryNumber) {
    // The texts are built at full width, so they skip ExtendTypedText. %02X writes 10 as "0A" and
    // 16 as "10", the hex form the elements use. The expected answer comes from ElementLimit, so a
    // changed limit needs no change here.
    for (const char letter : std::string("IQMTCGFiqmtcgf")) {
        for (int number = 1; number <= 16; ++number) {
            char typed[8];
            std::snprintf(typed, sizeof typed, "%c%02X", letter, number);
            std::string text = typed;
            EXPECT_EQ(CheckElementText(text) == 0, number <= ElementLimit(letter)) << typed;
        }
    }
    for (const char* block : {"AS", "MD"}) {
        for (int number = 1; number <= 5; ++number) {
            std::string text = block + std::string("0") + std::to_string(number);
            EXPECT_EQ(CheckElementText(text) == 0, number <= kBlockLimitAsMd) << text;
        }
    }
}

// Stands in for the dialogs: it answers from replaceAnswer and goOn and records what it was asked,
// so a test can count questions and compare messages after the call returns.
class ScriptedReplaceUi : public ReplaceUi {
public:
    void ShowInvalidText(const std::string& typed) override { invalid.push_back(typed); }
    void ShowNotFound(const std::string& text) override { notFound.push_back(text); }
    bool AskReplace(const std::string&, const std::string&) override {
        ++asked;
        return replaceAnswer;
    }
    bool AskRefused(const std::string&, const std::string& newText, const std::string& used) override {
        // Joins both texts so that one string tells the reason: "T02|T02" means the coil is
        // already in use, while "I01|" with nothing after the bar means the cell cannot take that
        // kind of element.
        refused.push_back(newText + "|" + used);
        return goOn;
    }
    void ShowCursor(LadderCellPos) override { ++shown; }

    bool replaceAnswer = true;
    bool goOn = true;
    std::vector<std::string> invalid;
    std::vector<std::string> notFound;
    std::vector<std::string> refused;
    int asked = 0;
    int shown = 0;
};

class LadderReplace : public ::testing::Test {
protected:
    LadderReplace() {
        // Columns 0, 4 and 8 of the text hold the contacts and column 12 the coil's modifier, with
        // \x07 for a plain coil. Many expectations below count on I01 standing once in each of
        // these four lines, so a changed line alters their totals.
        doc.SetText(0, "I01 i01 T01 \x07T01");
        doc.SetText(1, "D-- I01     PQ01");
        doc.SetText(2, "I01         \x07T02");
        doc.SetText(3, "I01         AS02");
    }
    std::string Line(int line) const { return doc.Text(line); }

    // Members are built in the order they are declared, and editor and replacer take the ones
    // above them, so this order must stay.
    TestLadderDoc doc;
    ScriptedEditorUi editorUi;
    LadderClipboard clipboard;
    LadderEditor editor{doc, editorUi, clipboard};
    ScriptedReplaceUi ui;
    LadderReplacer replacer{doc, editor, ui};
};

TEST_F(LadderReplace, OneReplacementAfterTheQuestion) {
    editor.SaveUndoSnapshot();
    replacer.Next("I1", "I2", ReplaceDirection::Down);
    EXPECT_EQ(Line(0).substr(0, 8), std::string("I02 i01 "));
    // A cell position is column, then line. Contacts sit at columns 0, 2 and 4 and the coil at 6,
    // so {2, 0} is the cell right after the one replaced. The next search starts there and passes
    // over i01, which differs in case.
    EXPECT_EQ(editor.Cursor(), (LadderCellPos{2, 0}));
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(editor.CanUndo());
    EXPECT_TRUE(editor.Usage().IsUsed('I', 2));
    // No: nothing written, the cursor goes past the found cell.
    ui.replaceAnswer = false;
    replacer.Next("I1", "I2", ReplaceDirection::Down);
    EXPECT_EQ(Line(1).substr(4, 3), "I01");
    EXPECT_EQ(editor.Cursor(), (LadderCellPos{4, 1}));
}

TEST_F(LadderReplace, BadTextsAndMissesChangeNothing) {
    const std::string before = Line(0);
    replacer.Next("I01", "Q04", ReplaceDirection::Down);
    replacer.Next("Z1", "I01", ReplaceDirection::Down);
    replacer.Next("D", "D--", ReplaceDirection::Down);
    // Either text can be the bad one: Q04 and D-- are replacements, Z1 is a find text. They are
    // reported as typed, whereas the miss below is reported in its completed form, M01 for "M1".
    EXPECT_EQ(ui.invalid, (std::vector<std::string>{"Q04", "Z1", "D--"}));
    replacer.Next("M1", "M2", ReplaceDirection::Down);
    EXPECT_EQ(ui.notFound, (std::vector<std::string>{"M01"}));
    EXPECT_EQ(ui.asked, 0);
    EXPECT_EQ(Line(0), before);
    EXPECT_FALSE(doc.modified);
}

TEST_F(LadderReplace, CoilsKeepTheirModifierOrBecomePlain) {
    replacer.Next("Q01", "M0F", ReplaceDirection::Down);
    EXPECT_EQ(Line(1).substr(12), "PM0F");
    // A Q coil written over an AS coil is a plain coil, not "AQ01".
    replacer.Next("AS02", "Q01", ReplaceDirection::All);
    EXPECT_EQ(Line(3).substr(12), "\x07Q01");
    replacer.Next("D", "d", ReplaceDirection::All);
    EXPECT_EQ(Line(1).substr(0, 3), "d--");
}

TEST_F(LadderReplace, RefusedReplacementsLeaveTheCell) {
    struct Case {
        const char* find;
        const char* replacement;
        LadderCellPos from;
        const char* refusal;  // empty: written
    };
    // The cases share one document and run in order, so the MD01 written by the second stays for
    // those after it. The cursor is put on the cell itself, since a downward search begins with
    // the cell under the cursor.
    const Case cases[] = {
        {"T01", "T02", {6, 0}, "T02|T02"},  // T02 is a coil of line 2 already
        {"AS02", "MD01", {6, 3}, ""},       // MD01 is free
        {"Q01", "I01", {6, 1}, "I01|"},     // a coil cannot be an input
        {"I01", "AS03", {0, 0}, "AS03|"},   // nor a contact a block
        {"", "I01", {6, 4}, "I01|"},        // the empty coil of a blank line
    };
    for (const Case& c : cases) {
        ui.refused.clear();
        const std::string before = Line(c.from.line);
        editor.SetCursor(c.from);
        replacer.Next(c.find, c.replacement, ReplaceDirection::Down);
        if (*c.refusal) {
            EXPECT_EQ(ui.refused, (std::vector<std::string>{c.refusal})) << c.find;
            EXPECT_EQ(Line(c.from.line), before) << c.find;
        } else {
            EXPECT_TRUE(ui.refused.empty()) << c.find;
            EXPECT_NE(Line(c.from.line), before) << c.find;
        }
    }
}

// Q03, which the contact dialog offers, is found and replaced by its short text.
TEST_F(LadderReplace, AQ03ContactIsFoundAndReplaced) {
    doc.SetText(4, "Q03 I01     \x07M01");
    replacer.Next("Q3", "Q2", ReplaceDirection::All);
    EXPECT_TRUE(ui.invalid.empty());
    EXPECT_EQ(Line(4).substr(0, 3), "Q02");
    replacer.Next("Q2", "Q3", ReplaceDirection::All);
    EXPECT_EQ(Line(4).substr(0, 3), "Q03");
    EXPECT_EQ(ui.asked, 2);
}

TEST_F(LadderReplace, AnEmptySlotTakesAContact) {
    editor.SetCursor({6, 1});
    replacer.Next("", "I01", ReplaceDirection::Down);
    EXPECT_EQ(Line(2).substr(4, 3), "I01");
}

TEST_F(LadderReplace, ReplaceAllUpwardStopsAtTheFirstLine) {
    editor.SetCursor({0, 2});
    EXPECT_EQ(replacer.ReplaceAll("I1", "I3", ReplaceDirection::Up), 2);
    EXPECT_EQ(Line(0).substr(0, 3), "I03");
    EXPECT_EQ(Line(1).substr(4, 3), "I03");
    EXPECT_EQ(Line(2).substr(0, 3), "I01");
    EXPECT_EQ(Line(3).substr(0, 3), "I01");
    EXPECT_EQ(ui.asked, 1);
}

TEST_F(LadderReplace, ReplaceAllEndsWhenTheNewTextStillMatches) {
    for (const ReplaceDirection direction : {ReplaceDirection::Down, ReplaceDirection::All}) {
        editor.SetCursor({4, 1});
        EXPECT_EQ(replacer.ReplaceAll("I1", "I01", direction), direction == ReplaceDirection::All ? 4 : 2);
    }
    // Down stops at the program's end; all around goes on above the cursor.
    editor.SetCursor({0, 2});
    EXPECT_EQ(replacer.ReplaceAll("I01", "I04", ReplaceDirection::All), 4);
    for (int line = 0; line < 4; ++line) EXPECT_EQ(Line(line).find("I01"), std::string::npos) << line;
}

TEST_F(LadderReplace, ARefusalInReplaceAllSkipsOrEndsTheRun) {
    // Every T coil to T02: line 0 is written, line 2 holds T02 itself.
    doc.SetText(2, "I01         \x07T01");
    ui.goOn = true;
    EXPECT_EQ(replacer.ReplaceAll("T01", "T02", ReplaceDirection::Down), 2);
    EXPECT_EQ(Line(0).substr(12), "\x07T02");
    EXPECT_EQ(Line(2).substr(12), "\x07T01");
    EXPECT_EQ(ui.refused.size(), 1u);
    ui.goOn = false;
    ui.refused.clear();
    editor.SetCursor({0, 0});
    // A contact cannot become a block, so the first I01 is refused. With goOn false the run ends
    // there, which gives a single refusal although more I01 cells follow.
    EXPECT_EQ(replacer.ReplaceAll("I1", "AS01", ReplaceDirection::Down), 0);
    EXPECT_EQ(ui.refused.size(), 1u);
}

}  // namespace
