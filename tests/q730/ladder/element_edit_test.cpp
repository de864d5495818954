// The element editor's OK: reuse of block numbers, the pulse-timer rule and
// what reaches the block copy and the coil.
#include "q730/ladder/element_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ladder_test_doc.h"
#include "q730/ladder/element_strings.h"
#include "q730/ladder/ladder_strings.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

// Loads the string bundle before each test, since the tests look for element names in the
// conflict's text. A failed load is fatal in SetUp, so the test body is then not run.
class ElementEditOk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin")); }

    // Takes the page number as it is shown, from 1, and passes it on counted from 0; the slot
    // number goes through unchanged. Slot kind 0 with number 0 stands for a slot that held no
    // element before.
    std::optional<ElementEditConflict> Check(int editedLine, int slotKind, int slotNumber, int pageKind,
                                             int number, int coilType = 0) {
        return CheckElementEdit(doc.program,
                                {editedLine, slotKind, slotNumber, pageKind, number - 1, coilType});
    }

    TestLadderDoc doc;
};

TEST_F(ElementEditOk, ReuseAndTimerRules) {
    // A line is twelve characters of contacts and wires, then four for the coil: a modifier and a
    // three-character name. P as modifier makes a pulse timer, and the two-letter kinds use the
    // modifier's place for their first letter.
    doc.SetText(0, "I01-        \x07T03");
    doc.SetText(1, "I02-        PT04");
    // The literal is split because C, 0 and 3 are hex digits and would otherwise be taken into the
    // \x07 escape.
    doc.SetText(2,
                "I03-        \x07"
                "C03");
    doc.SetText(3, "I04-        AS02");
    doc.SetText(4, "I05-        \x07Q01");
    doc.SetText(6, "I06-        \x07T07");
    struct Case {
        const char* name;
        int line, slotKind, slotNumber, pageKind, number, coilType;
        const char* named;  // empty: accepted
        int stringId;
    };
    const Case cases[] = {
        {"T03 edited in place", 0, ToolT, 3, ToolT, 3, 0, "", 0},
        {"T03 to C03 held elsewhere", 0, ToolT, 3, ToolC, 3, 0, "C03", kStrCoilUsedTwice},
        {"pulse T04 elsewhere blocks T05", 5, 0, 0, ToolT, 5, 0, "T05", kStrCoilUsedTwice},
        {"pulse T04 elsewhere blocks T04", 5, 0, 0, ToolT, 4, 0, "T04", kStrCoilUsedTwice},
        {"plain T07 elsewhere blocks a pulse T06", 5, 0, 0, ToolT, 6, 3, "T07", kStrCoilUsedTwice},
        {"pulse T02 would hold T03 held elsewhere", 5, 0, 0, ToolT, 2, 3, "T03", kStrCoilUsedTwice},
        {"pulse T01 is free", 5, 0, 0, ToolT, 1, 3, "", 0},
        {"AS02 held elsewhere", 5, 0, 0, ToolAs, 2, 0, "AS02", kStrBlockUsedTwice},
        {"AS03 is free", 5, 0, 0, ToolAs, 3, 0, "", 0},
        {"Q01 may be held twice", 5, 0, 0, ToolQ, 1, 0, "", 0},
        {"the empty coil", 5, 0, 0, ToolEmptyCoil, 1, 0, "", 0},
    };
    for (const Case& c : cases) {
        const auto conflict = Check(c.line, c.slotKind, c.slotNumber, c.pageKind, c.number, c.coilType);
        if (*c.named == 0) {
            // The message is evaluated only when the expectation fails, and conflict then holds a
            // value to read.
            EXPECT_FALSE(conflict) << c.name << ": " << conflict->text;
            continue;
        }
        ASSERT_TRUE(conflict) << c.name;
        EXPECT_EQ(conflict->stringId, c.stringId) << c.name;
        EXPECT_NE(conflict->text.find(c.named), std::string::npos) << c.name << ": " << conflict->text;
    }
}

TEST_F(ElementEditOk, EditingATimerInPlaceIgnoresItsOwnLine) {
    doc.SetText(0, "I01-        PT03");
    EXPECT_FALSE(Check(0, ToolT, 3, ToolT, 3, 3));
    // The pulse T03 on this line also holds T04. Changing it to a plain T04 is accepted because
    // the edited line does not count against itself.
    EXPECT_FALSE(Check(0, ToolT, 3, ToolT, 4, 0));
}

TEST(ElementEditApply, OnlyThePageRegionReachesTheBlockCopy) {
    CoilEdit edit;
    // A background other than 0x77 and 0 makes the count below exact: the edited byte must arrive,
    // and arrive once.
    edit.blocks.fill(0x11);
    for (int page : {ToolT, ToolC, ToolG, ToolF, ToolAs, ToolMd}) {
        auto table = BlockTable::ForPage(page);
        ASSERT_TRUE(table);
        table->Fill(edit);
        // The last record is edited because a copy that stopped short of the page's end would lose
        // it.
        table->Record(table->Count() - 1)[1] = 0x77;
        CoilEdit after = edit;
        ApplyElementEdit({0, 0, 0, page, table->Count() - 1, 0}, &*table, after);
        const auto changed = std::ranges::count_if(after.blocks, [](uint8_t b) { return b == 0x77; });
        EXPECT_EQ(changed, 1) << page;
        // The number goes in counted from 0 and is stored counted from 1, so the last index gives
        // Count().
        EXPECT_EQ(after.number, table->Count()) << page;
        EXPECT_EQ(after.modifier, LadderLine::PlainCoil) << page;
    }
}

TEST(ElementEditApply, MdPageWritesNoByteOfTheDriveControlRegion) {
    CoilEdit edit;
    auto md = BlockTable::ForPage(ToolMd);
    md->Fill(edit);
    md->Record(3)[19] = 0x55;  // the last byte of MD04
    ApplyElementEdit({0, 0, 0, ToolMd, 3, 0}, &*md, edit);
    const size_t fStart = 43800 - LadderProgram::BlockRegionStart;
    EXPECT_TRUE(
        std::all_of(edit.blocks.begin() + fStart, edit.blocks.end(), [](uint8_t b) { return b == 0; }));
    // The offset from 43400 is one leading byte, three records of 20 bytes for MD01 to MD03, and
    // byte 19 of MD04. That is 43480, well below the 43800 where the other region starts.
    EXPECT_EQ(edit.blocks[43400 - LadderProgram::BlockRegionStart + 1 + 60 + 19], 0x55);
}

TEST(ElementEditApply, DroppedEditsAndModifiers) {
    CoilEdit edit;
    auto timers = BlockTable::ForPage(ToolT);
    timers->Fill(edit);
    timers->Record(0)[1] = 0x71;
    timers->DropEdits();
    // The blocks of a new CoilEdit are zero, so the record must read 0 again once the edit is
    // dropped.
    EXPECT_EQ(timers->Record(0)[1], 0);
    struct Case {
        int page, coilType;
        uint8_t modifier;
    };
    // Coil type 3 gives the pulse modifier P on relay and timer pages, but a counter falls back to
    // 0x07. These calls pass no block table; modifier and number are set all the same.
    const Case cases[] = {{ToolQ, 1, 0xE2}, {ToolM, 2, 0xE3}, {ToolM, 3, 'P'},
                          {ToolQ, 0, 0x07}, {ToolT, 3, 'P'},  {ToolC, 3, 0x07}};
    for (const Case& c : cases) {
        CoilEdit result;
        ApplyElementEdit({0, 0, 0, c.page, 1, c.coilType}, nullptr, result);
        EXPECT_EQ(result.modifier, c.modifier) << c.page << "/" << c.coilType;
        EXPECT_EQ(result.number, 2);
    }
    EXPECT_EQ(CoilTypeFromModifier(0xE2), 1);
    // A modifier that names no type reads as type 0.
    EXPECT_EQ(CoilTypeFromModifier(0x99), 0);
}

TEST(ElementEditTabs, PagesAndCoilKinds) {
    // Going from tab to kind and back must end on the same tab, which fails as soon as two tabs
    // share a kind.
    for (int tab = 0; tab < kElementTabCount; ++tab) EXPECT_EQ(TabOfPageKind(PageKindOfTab(tab)), tab);
    EXPECT_STREQ(TabText(8), "' '");
    struct Case {
        const char* coil;
        int kind;
    };
    const Case cases[] = {{"AS02", ToolAs},
                          {"MD01", ToolMd},
                          {"\x07M03", ToolM},
                          {"\x07"
                           "F01",
                           ToolF},
                          {"    ", 0},
                          {"XS01", 0}};
    for (const Case& c : cases) {
        LadderLine line = LadderLine::Fresh();
        // The coil fills bytes 12 to 15. Exactly four bytes are copied, so the literal's NUL stays
        // out of the line and each case must supply four characters.
        std::memcpy(&line.bytes[12], c.coil, 4);
        EXPECT_EQ(CoilKindOfLine(line), c.kind) << c.coil;
    }
}

}  // namespace
