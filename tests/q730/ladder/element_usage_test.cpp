// The element usage table, element names and notes, operand texts and the
// program checks.
#include "q730/ladder/element_usage.h"

#include <gtest/gtest.h>

#include "ladder_test_doc.h"
#include "q730/ladder/ladder_checks.h"
#include "q730/ladder/operand_text.h"

using namespace q730;

namespace {

// One program and the usage expected from it. The name becomes part of the test's name, so it must
// be unique and may hold only letters and digits here.
struct UsageCase {
    std::string name;
    std::vector<std::string> lines;
    // One character per element, with a star for a used one. In inputs, relays and timers the star
    // for number n is at index n + 1, so I06 is at 7 and M0F at 16; in md it is at n - 1, so MD02
    // is at 1.
    std::string inputs, relays, timers, md;
    int dCount;
    int freeCells;
};

class ElementUsageTable : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ElementUsageTable, MarksTheElementsOfTheProgram) {
    const UsageCase& c = GetParam();
    TestLadderDoc doc;
    for (size_t n = 0; n < c.lines.size(); ++n) doc.SetText(static_cast<int>(n), c.lines[n].c_str());
    ElementUsage usage;
    // This one call fills the marks and the D count as well as the free cells; nothing else runs
    // before they are compared.
    usage.RecountFreeCells(doc.program);
    EXPECT_EQ(usage.rows[ElementUsage::Inputs], c.inputs);
    EXPECT_EQ(usage.rows[ElementUsage::Relays], c.relays);
    EXPECT_EQ(usage.rows[ElementUsage::Timers], c.timers);
    EXPECT_EQ(usage.md, c.md);
    EXPECT_EQ(usage.dCount, c.dCount);
    EXPECT_EQ(usage.freeCells, c.freeCells);
}

const std::string kNoRelays(18, ' ');
const std::string kNoTimers(10, ' ');

// An empty program has 320 free cells, and each occupied group of four characters takes one. Wires
// and elements with impossible numbers count too: the last case marks only T08 yet uses four
// cells. I01 and i01 share one mark.
INSTANTIATE_TEST_SUITE_P(
    Programs, ElementUsageTable,
    ::testing::Values(
        UsageCase{"Empty", {}, "        ", kNoRelays, kNoTimers, "    ", 0, 320},
        UsageCase{"InputsOneAndSix", {"I01-i01-I06-    "}, "  *    *", kNoRelays, kNoTimers, "    ", 0, 317},
        UsageCase{
            "MdCoilAndEdgeContact", {"D---        MD02"}, "        ", kNoRelays, kNoTimers, " *  ", 1, 318},
        UsageCase{"WireAndCoil",
                  {"        ----\x07M0F"},
                  "        ",
                  "                * ",
                  kNoTimers,
                  "    ",
                  0,
                  318},
        // Numbers out of range, or digits that are no hex digits, name no element.
        UsageCase{"NumbersOutOfRange",
                  {"T09-M00-I0G-\x07T08"},
                  "        ",
                  kNoRelays,
                  "         *",
                  "    ",
                  0,
                  316}),
    [](const ::testing::TestParamInfo<UsageCase>& param) { return param.param.name; });

TEST(ElementNames, NamesNotesAndLabelsOfSlots) {
    TestLadderDoc doc;
    doc.SetText(0, "i03-D---M0F-MD02");
    doc.SetText(1, "---- 0F-T09-PM0A");
    // Note keys count from 0, so key 2 belongs to I03. The contact is written as i03, and the note
    // must be found for the lower-case form too.
    doc.notes.AddList(NoteKindI)->SetText(2, "start button");
    doc.notes.AddList(NoteKindMD)->SetText(1, "scale");
    struct Case {
        int position;
        std::string name, note, label;
    };
    // Positions are byte offsets, 16 to a line and 4 to a slot, so 24 is the third slot of the
    // second line. T09 has a label but no name, because timers end at T08. A wire or a slot
    // without its letter has neither, and the P of a pulse coil appears in neither.
    const Case cases[] = {
        {0, "I03", "start button", "i03"},
        {4, "", "", "D"},
        {8, "M0F", "", "M0F"},
        {12, "MD02", "scale", "MD02"},
        {16, "", "", ""},
        {20, "", "", ""},
        {24, "", "", "T09"},
        {28, "M0A", "", "M0A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElementNameOfSlot(doc.program, c.position), c.name) << c.position;
        EXPECT_EQ(NoteTextOfSlot(doc.program, doc.notes, c.position), c.note) << c.position;
        EXPECT_EQ(SlotLabel(doc.program, c.position), c.label) << c.position;
    }
}

TEST(OperandText, BothFamiliesInEveryWidth) {
    struct Case {
        uint8_t x, y, z;
        int width, family;
        std::string text;
    };
    // Constants hold one decimal digit per half byte. Width 4 shows the first four digits, width 5
    // in family 1 the last five, and width 6 all six. In family 2 a first half byte of 1 is a
    // minus sign, so 0x12 0x34 0x56 becomes "-23456". Number 0 and unknown kinds are shown as
    // zeros, not as a name.
    const Case cases[] = {
        {0x01, 0x50, 0x00, 4, 1, "0150"},   {0x01, 0x23, 0x45, 5, 1, "12345"},
        {0x06, 0x55, 0x35, 6, 1, "065535"}, {0xB3, 0x01, 0x00, 4, 1, " T03"},
        {0xC5, 0x00, 0x00, 5, 1, "C05"},    {0xA0, 0x02, 0x04, 4, 1, "MD04"},
        {0xD7, 0x00, 0x00, 6, 1, " V07  "}, {0xB0, 0x00, 0x00, 4, 1, "0000"},
        {0xE1, 0x00, 0x00, 6, 1, "000000"}, {0x30, 0x05, 0x00, 5, 2, " C05"},
        {0x50, 0x02, 0x00, 5, 2, "AS02"},   {0x12, 0x34, 0x56, 5, 2, "-23456"},
        {0x70, 0x01, 0x00, 4, 2, "0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatOperandText(c.x, c.y, c.z, c.width, c.family), c.text)
            << std::hex << int(c.x) << " " << int(c.y) << " " << int(c.z) << " w" << c.width;
}

TEST(LadderChecks, DuplicateBlockCoilsAndElementsTheDriveCannotHold) {
    TestLadderDoc doc;
    doc.SetText(0, "            \x07M01");
    doc.SetText(1, "            \xE2M01");
    doc.SetText(2, "            \x07Q02");
    doc.SetText(3, "            \x07Q02");
    // Relays and outputs may be driven from several lines, so neither the two M01 coils nor the
    // two Q02 coils count as duplicates.
    EXPECT_EQ(FindDuplicateCoil(doc.program), std::nullopt);
    doc.SetText(5, "            \x07T03");
    doc.SetText(9, "            \x07T03");
    // The name comes back four characters wide, with a blank where the modifier stood.
    EXPECT_EQ(FindDuplicateCoil(doc.program), " T03");
    const UsedBlocks used = MarkUsedBlocks(doc.program);
    // These flags are indexed by the element number itself, so T03 is at 3, unlike the note keys
    // that count from 0.
    EXPECT_TRUE(used.t[3]);
    EXPECT_FALSE(used.t[4]);

    EXPECT_EQ(FindBadElement(doc.program), std::nullopt);
    doc.AddComment(2, "");
    struct Case {
        const char* text;
        std::string element;
    };
    for (const Case& c :
         {Case{"I01-T09-        ", "T09"}, Case{"F00-            ", "F00"}, Case{"X01-            ", "X01"},
          Case{"            AS05", "AS05"}, Case{"            \x07Q0G", "Q0G"}}) {
        // Each text overwrites the same line, so the previous bad element is gone. The first case
        // puts a valid I01 ahead of T09, which must be passed over.
        doc.SetText(6, c.text);
        const std::optional<BadElement> bad = FindBadElement(doc.program);
        ASSERT_TRUE(bad) << c.text;
        EXPECT_EQ(bad->displayLine, 7);
        EXPECT_EQ(bad->text, c.element);
    }
}

}  // namespace
