// The block parameter pages of the ladder printout: the texts of each block
// and where the pages put them.
#include "q730/ladder/block_print_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "ladder_test_doc.h"
#include "q730/ladder/element_usage.h"
#include "q730/ladder/ladder_print.h"
#include "q730/ladder/print_title.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

// The fixture holds one program; GoogleTest builds a new fixture for each test, so a change made
// to it in one test cannot reach another.
class BlockPrintPages : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a bundle that does not
        // load is reported here instead of as a string of text mismatches.
        ASSERT_TRUE(LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin"));
        program.Blank();
    }

    LadderProgram program;
};

TEST_F(BlockPrintPages, NewProgramPrintsFactoryRecords) {
    EXPECT_EQ(TimerModeText(1), "1:On-delay");
    EXPECT_EQ(TimerParameterText(program, 1), "000.0 sec");
    EXPECT_EQ(CounterModeText(1), "1:Counter mode 1");
    EXPECT_EQ(CounterParameterText(program, 8), "00000,Dir:Low,Reset:Low");
    EXPECT_EQ(ComparatorParameterText(program, 1), "T01,000.01,000.00");
    const auto f = InverterParameterLines(program, 1);
    EXPECT_EQ(f[0], "Set:000.00,Seg:000.00");
    EXPECT_EQ(f[1], "Acc:0005.0,Dec:0005.0");
    EXPECT_EQ(f[2], "Fwd/Rev:Low,Speed sel:Low");
    // The last argument chooses the block kind: false reads the AS records, true the MD records.
    // Block numbers start at 1 while the returned lines are indexed from 0.
    EXPECT_EQ(AsMdParameterLines(program, 1, false)[1], "-V3:00000,Out:NOP");
    EXPECT_EQ(AsMdParameterLines(program, 4, true)[0], "V1:00001,*V2:00001");
}

// One patch and the text it must give: bytes overwrites the program from offset start, and text
// then reads the patched program. Whatever the patch leaves alone keeps its blank value, which is
// why the comparator rows still expect T01.
struct RecordCase {
    const char* name;
    size_t start;
    std::vector<uint8_t> bytes;
    std::function<std::string(const LadderProgram&)> text;
    std::string expected;
};

TEST_F(BlockPrintPages, RecordTexts) {
    // Presets hold two decimal digits per byte: 0x01, 0x25 prints as 0125, and 0x06, 0x50, 0x00 as
    // 650.00 in a comparator. A timer's byte 1 carries the mode in its high half and the time base
    // in its low half, so 0x23 is mode 2 in minutes. A contact is a letter and a number, printed
    // in hex: 'M', 15 gives M0F. In the mode 7 row 'L', 'o' fills the slot where mode 2 keeps its
    // reset contact, and the second preset starts at byte 7 with its own base, 0x73.
    const RecordCase cases[] = {
        {"timer preset naming T3 has no point",
         BlockRecordStart<TimerBlock>(2) + 1,
         {0x11, 0xB3, 0x00},
         [](const LadderProgram& p) { return TimerParameterText(p, 2); },
         " T03 sec"},
        {"seconds base prints no point",
         BlockRecordStart<TimerBlock>(2) + 1,
         {0x12, 0x01, 0x25},
         [](const LadderProgram& p) { return TimerParameterText(p, 2); },
         "0125 sec"},
        {"mode 2 adds the reset contact",
         BlockRecordStart<TimerBlock>(3) + 1,
         {0x23, 0x00, 0x10, 'i', 6},
         [](const LadderProgram& p) { return TimerParameterText(p, 3); },
         "0010 min,Reset:i06"},
        {"mode 7 adds the second preset",
         BlockRecordStart<TimerBlock>(4) + 1,
         {0x71, 0x01, 0x50, 'L', 'o', 0, 0x73, 0x00, 0x02},
         [](const LadderProgram& p) { return TimerParameterText(p, 4); },
         "015.0 sec,0002 min"},
        {"mode 0 of a damaged record",
         BlockRecordStart<TimerBlock>(5) + 1,
         {0x01},
         [](const LadderProgram& p) { return TimerModeText(p.Timer(5).Mode()); },
         "0:No mode"},
        {"comparator limit 65000",
         BlockRecordStart<ComparatorBlock>(1) + 5,
         {0x06, 0x50, 0x00},
         [](const LadderProgram& p) { return ComparatorParameterText(p, 1); },
         "T01,650.00,000.00"},
        {"comparator limit naming AS2",
         BlockRecordStart<ComparatorBlock>(1) + 8,
         {0xA0, 0x01, 0x02},
         [](const LadderProgram& p) { return ComparatorParameterText(p, 1); },
         "T01,000.01,AS02"},
        {"drive-control frequency from V3",
         BlockRecordStart<InverterBlock>(2) + 1,
         {0xD3, 0, 0, 0x06, 0x50, 0x00},
         [](const LadderProgram& p) { return InverterParameterLines(p, 2)[0]; },
         "Set:V03,Seg:650.00"},
        {"counter preset 12345 and contacts",
         BlockRecordStart<CounterBlock>(2) + 2,
         {0x01, 0x23, 0x45, 'M', 15, 'I', 4},
         [](const LadderProgram& p) { return CounterParameterText(p, 2); },
         "12345,Dir:M0F,Reset:I04"},
        {"AS output M5",
         BlockRecordStart<AsBlock>(3) + 7,
         {0x30, 0x05, 0x00, 1, 5},
         [](const LadderProgram& p) { return AsMdParameterLines(p, 3, false)[1]; },
         "-V3: C05,Out:M05"},
        {"MD constant 65535",
         BlockRecordStart<MdBlock>(1) + 1,
         {0x06, 0x55, 0x35},
         [](const LadderProgram& p) { return AsMdParameterLines(p, 1, true)[0]; },
         "V1:65535,*V2:00001"},
    };
    for (const RecordCase& c : cases) {
        // Each case starts from its own blank program, since several rows patch the same record:
        // both comparator rows use block 1, and leftovers of the first would change the text of
        // the second.
        LadderProgram p;
        p.Blank();
        // Range gives a writable view into the program, so the copy changes the record itself. The
        // view is sized from the bytes, which keeps the copy within it.
        std::ranges::copy(c.bytes, p.Range(c.start, c.bytes.size()).begin());
        EXPECT_EQ(c.text(p), c.expected) << c.name;
    }
}

// Returns the first text item that equals the whole string, or null when there is none. The
// pointer leads into page.items, so it holds only while the page lives and its items stay
// unchanged.
const PrintItem* FindText(const PrintPage& page, const std::string& text) {
    const auto it = std::ranges::find_if(page.items, [&](const PrintItem& item) {
        return item.kind == PrintItem::Kind::Text && item.text == text;
    });
    return it == page.items.end() ? nullptr : &*it;
}

TEST_F(BlockPrintPages, PagesPlaceTheFrameBelowTheContentTop) {
    TestLadderDoc doc;
    doc.SetText(0, "I01-        \x07T02");
    doc.SetText(1, "I02-        AS04");
    ElementUsage usage;
    // The usage marks checked at the end depend on this count, so it has to follow the SetText
    // calls that put T02 and AS04 into the ladder.
    usage.RecountFreeCells(doc.program);
    PrintSheet sheet;
    std::tm time{};
    time.tm_wday = 3;
    time.tm_hour = 9;
    time.tm_min = 5;
    // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026, printed
    // as 26.12.12; weekday 3 is Wednesday, printed as WE.
    time.tm_year = 126;
    time.tm_mon = 11;
    time.tm_mday = 12;
    std::vector<int> decorated;
    // The first two values are the left edge and the content top. The positions expected below are
    // built on them, so changing them here means changing the 100 and the 400 there too.
    const BlockPagesPlacement placement{100, 400, 5};
    // The 4 is the number of the first page added. The callback runs once for each page with its
    // number, hence 4 and 5 for the two pages.
    AppendBlockParameterPages(sheet, doc.program, usage, placement, time, 4,
                              [&](PrintPage&, int number) { decorated.push_back(number); });
    // Fatal, because the checks below index both pages.
    ASSERT_EQ(sheet.pages.size(), 2u);
    EXPECT_EQ(decorated, (std::vector<int>{4, 5}));
    const PrintPage& first = sheet.pages[0];
    // The frame's top line lies 20 mm below F0 = content top - 3 mm.
    const int f0 = 400 - 30;
    // Takes the first line item in drawing order as the frame's top, so the test also depends on
    // that line being added before the other lines of the page.
    const auto top =
        std::ranges::find_if(first.items, [](const PrintItem& i) { return i.kind == PrintItem::Kind::Line; });
    ASSERT_NE(top, first.items.end());
    // With f0 at 370 the line lies at y 570 and runs from x 250 to 2050.
    EXPECT_EQ(top->y, f0 + 200);
    EXPECT_EQ(top->x, 100 + 150);
    EXPECT_EQ(top->x2, 100 + 1950);
    const PrintItem* title = FindText(first, "Function block parameters");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font, kBlockPageHeadingFont);
    EXPECT_EQ(title->y, f0 + 140);
    for (const char* text : {"WE", "09:05", "26.12.12"}) EXPECT_NE(FindText(first, text), nullptr) << text;
    // T2 sits on the second timer row, used; T1 is not.
    const PrintItem* t2 = FindText(first, "T2");
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->y, f0 + 380);
    // A used block is marked by an asterisk in a column 1840 right of the left edge, at the same y
    // as the block's row. Timer rows are 50 apart: T1 at f0 + 330, T2 at f0 + 380.
    const auto usedOnRow = [&](const PrintPage& page, int y) {
        return std::ranges::any_of(
            page.items, [&](const PrintItem& i) { return i.x == 100 + 1840 && i.y == y && i.text == "*"; });
    };
    EXPECT_TRUE(usedOnRow(first, f0 + 380));
    EXPECT_FALSE(usedOnRow(first, f0 + 330));
    // AS4 is used, on the fourth AS row of the second page; MD4 is not.
    EXPECT_TRUE(usedOnRow(sheet.pages[1], f0 + 1560 + 330));
    EXPECT_FALSE(usedOnRow(sheet.pages[1], f0 + 2010 + 330));
    // The label shows that MD4 is printed at all, so the missing asterisk above does not merely
    // come from a missing block.
    EXPECT_NE(FindText(sheet.pages[1], "MD4"), nullptr);
}

// The room a text takes, in sheet units: the fixed-pitch fonts of the
// printout (the PostScript printer's Courier, the preview's monospaced screen
// font) are 0.6 em wide a character on paper, two for a CJK character, and
// the preview, which rounds letters to whole screen pixels, draws them up to
// a tenth wider; a line is under 1.2 em high from the text's top; a rule is
// as wide as its pen.
struct PaperBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string what;
    // The comparisons include equality, so boxes that share just an edge already meet: one ending
    // at x 200 clashes with one starting at 200 if their heights overlap.
    bool Meets(const PaperBox& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

size_t CharacterCells(const std::string& text) {
    size_t cells = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Continuation bytes of UTF-8 (10xxxxxx) add nothing; a character is counted once, at its
        // lead byte.
        if ((c & 0xC0) == 0x80) continue;
        // CJK characters have lead bytes from 0xE3 up and take two cells. Accented Latin letters
        // (0xC3) and signs such as U+2264 (0xE2) stay below that and take one.
        cells += c >= 0xE3 ? 2 : 1;
    }
    return cells;
}

PaperBox BoxOf(const PrintItem& item, const PrintSheet& sheet) {
    if (item.kind != PrintItem::Kind::Text) {
        const double half = item.penWidth / 2.0;
        // A rule may be drawn in either direction, so min and max put its ends in order before
        // half the pen is added on each side.
        return {std::min(item.x, item.x2) - half, std::min(item.y, item.y2) - half,
                std::max(item.x, item.x2) + half, std::max(item.y, item.y2) + half, "rule"};
    }
    const double em = sheet.fonts.at(static_cast<size_t>(item.font)).height;
    // 0.6 em widened by a tenth is 0.66, taken as 0.67 to stay on the wide side. Five Latin
    // characters at a height of 30 come to 100.5 wide and, by the 1.2 below, 36 high.
    const double width = 0.67 * em * static_cast<double>(CharacterCells(item.text));
    // Only centred text is spread around x; for other alignments x counts as the left edge.
    const double left = item.align == PrintAlign::Centre ? item.x - width / 2 : item.x;
    return {left, static_cast<double>(item.y), left + width, item.y + 1.2 * em, "\"" + item.text + "\""};
}

// Each text that meets another text or a rule, as "a at (x, y) meets b".
std::vector<std::string> Clashes(const PrintSheet& sheet, const PrintPage& page) {
    std::vector<std::string> clashes;
    for (size_t i = 0; i < page.items.size(); ++i) {
        // Rules are passed over here, so two rules that cross, as in a table grid, are not
        // reported.
        if (page.items[i].kind != PrintItem::Kind::Text) continue;
        const PaperBox text = BoxOf(page.items[i], sheet);
        for (size_t j = 0; j < page.items.size(); ++j) {
            // A pair of texts is reported once, from the one with the lower index. A rule is
            // compared whatever its index, because the outer loop never starts from a rule: for
            // text 5, text 2 is skipped but rule 2 is still checked.
            if (j == i || (page.items[j].kind == PrintItem::Kind::Text && j < i)) continue;
            const PaperBox other = BoxOf(page.items[j], sheet);
            if (!text.Meets(other)) continue;
            std::ostringstream clash;
            clash << text.what << " at (" << page.items[i].x << ", " << page.items[i].y << ") meets "
                  << other.what << " at (" << page.items[j].x << ", " << page.items[j].y << ")";
            clashes.push_back(clash.str());
        }
    }
    return clashes;
}

// Both block pages, with and without the title block, filled with the widest
// texts the blocks print: no text touches another text or a rule.
TEST_F(BlockPrintPages, NoTextTouchesAnotherOrARule) {
    TestLadderDoc doc;
    // The mode sits in the high half of byte 1 of both records: 0x30 gives the comparator text
    // "3:Lower <= value <= upper" looked for below, and 0x71 selects timer mode 7, which prints a
    // second preset.
    for (int n = 1; n <= 8; ++n) {
        // Comparators "between the limits", timers with two presets.
        doc.program.Range(BlockRecordStart<ComparatorBlock>(n) + 1, 1)[0] = 0x30;
        doc.program.Range(BlockRecordStart<TimerBlock>(n) + 1, 1)[0] = 0x71;
    }
    doc.SetText(0, "I01-        \x07T02");
    PrintTitleBlock title;
    title.SetText(PrintTitleBlock::Title, "Conveyor 3");
    title.SetText(PrintTitleBlock::Company, "Ferrowen");
    for (const bool withTitle : {true, false}) {
        LadderPrintSettings settings;
        settings.printTitle = withTitle;
        const PrintSheet sheet = PrepareLadderSheet(doc, title, settings);
        ASSERT_GE(sheet.pages.size(), 2u);
        // The block pages are the last two of the sheet, after however many pages come before
        // them. The check above also keeps this unsigned subtraction from wrapping around.
        const size_t first = sheet.pages.size() - 2;
        // The texts the layout has to make room for are there.
        for (const char* text : {"Comparators", "G1", "3:Lower <= value <= upper"})
            EXPECT_NE(FindText(sheet.pages[first], text), nullptr) << text;
        for (const char* text : {"Drive control", "F1", "Fwd/Rev:Low,Speed sel:Low", "MD4"})
            EXPECT_NE(FindText(sheet.pages[first + 1], text), nullptr) << text;
        for (size_t p = first; p < sheet.pages.size(); ++p) {
            const PrintPage& page = sheet.pages[p];
            // Comparing with an empty list, rather than testing for emptiness, makes a failure
            // print each clash with its texts and positions.
            EXPECT_EQ(Clashes(sheet, page), std::vector<std::string>{})
                << "page " << p + 1 << (withTitle ? " with" : " without") << " the title block";
        }
    }
}

}  // namespace
