/*
 * Pins down the stored bytes of a ladder program and its print title: where lines, comments and
 * flags lie, and what the accessors make of them. Most tests start from a blank program, write
 * through a setter or straight into the byte array, then read back through the other route, so a
 * shifted offset shows up as a wrong value. Two further tests need no program and check the
 * conversions of letters, BCD bytes and cell codes. The title block is tested in the same way, by
 * field size and start.
 */
#include "q730/ladder/ladder_program.h"

#include <gtest/gtest.h>

#include "q730/ladder/print_title.h"

using namespace q730;

namespace {

TEST(LadderProgram, ABlankProgramHasEightyEmptyLines) {
    LadderProgram program;
    // Start from junk, so that a byte Blank leaves out shows up instead of passing as a lucky
    // zero.
    program.bytes.fill(0xEE);
    program.Blank();
    LadderLine line = program.Line(0);
    EXPECT_EQ(line.ContactLetter(0), ' ');
    EXPECT_EQ(line.Connector(2), LadderLine::NoWire);
    EXPECT_EQ(line.CoilLetter(), ' ');
    EXPECT_EQ(line.ContactNumber(1), -1);  // "  " is no number
    EXPECT_EQ(program.Line(79).bytes, LadderLine::Fresh().bytes);
    LadderLine spaces;
    spaces.bytes.fill(' ');
    EXPECT_EQ(program.Line(80).bytes, spaces.bytes);
    EXPECT_EQ(program.Line(124).bytes, spaces.bytes);
    EXPECT_EQ(program.CommentLineCount(), 0);
    EXPECT_EQ(program.CommentText(199, 3), "");
    EXPECT_THROW(program.Line(125), std::out_of_range);
}

TEST(LadderProgram, LineRecordsReadTheirSlots) {
    LadderProgram program;
    program.Blank();
    LadderLine line = LadderLine::Fresh();
    const char text[] = "I01-m0F\x03---\x05\x07Q03";
    // Sixteen bytes make one record: three cells of three characters plus a connector, then the
    // coil's modifier and its three characters. The count of 16 leaves out the literal's closing
    // NUL.
    std::copy(text, text + 16, line.bytes.begin());
    program.SetLine(7, line);
    LadderLine read = program.Line(7);
    EXPECT_EQ(read.ContactLetter(0), 'I');
    EXPECT_EQ(read.ContactNumber(0), 1);
    EXPECT_EQ(read.Connector(0), '-');
    EXPECT_EQ(ElementKindFromLetter(read.ContactLetter(1)), ElementKind::ClosedM);
    // Numbers are two hex digits, so "0F" reads as 15.
    EXPECT_EQ(read.ContactNumber(1), 15);
    EXPECT_EQ(read.Connector(1), LadderLine::LinkDown);
    EXPECT_EQ(read.Connector(2), LadderLine::LinkBoth);
    EXPECT_EQ(read.CoilModifier(), LadderLine::PlainCoil);
    EXPECT_EQ(read.CoilLetter(), 'Q');
    EXPECT_EQ(read.CoilNumber(), 3);
    EXPECT_EQ(program.bytes[LadderProgram::LineRecordsStart + 7 * 16], 'I');
}

TEST(LadderProgram, CommentLinesMoveProgramLinesDown) {
    LadderProgram program;
    program.Blank();
    for (int d : {2, 5, 6, 9, 11}) {
        program.bytes[LadderProgram::LineFlagsStart + static_cast<size_t>(d)] = 1;
    }
    EXPECT_EQ(program.CommentLineCount(), 5);
    EXPECT_TRUE(program.IsCommentLine(5));
    EXPECT_EQ(program.ProgramLineOf(4), 3);
    EXPECT_EQ(program.ProgramLineOf(7), 4);  // three comment lines before it
    EXPECT_EQ(program.ProgramLineOf(0), 0);
}

TEST(LadderProgram, ACommentSlotWithoutNulEndsAtItsSize) {
    LadderProgram program;
    program.Blank();
    auto slot = program.CommentSlot(199, 3);  // the last slot borders on the line flags
    std::fill(slot.begin(), slot.end(), uint8_t{'c'});
    program.bytes[LadderProgram::LineFlagsStart] = 1;
    // The byte after the slot is the flag set to 1 above. A reader that looked for a NUL alone
    // would run on into the flags and return more than 52 characters.
    EXPECT_EQ(program.CommentText(199, 3), std::string(52, 'c'));
    EXPECT_EQ(program.CommentSlot(1, 2).data() - program.bytes.data(), (4 * 1 + 2) * 52);
    EXPECT_THROW(program.CommentSlot(200, 0), std::out_of_range);
    EXPECT_THROW(program.CommentSlot(0, 4), std::out_of_range);
}

TEST(LadderProgram, ElementKindsAndBcd) {
    const std::pair<char, ElementKind> kinds[] = {
        {'I', ElementKind::I},       {'F', ElementKind::F},    {'i', ElementKind::ClosedI},
        {'f', ElementKind::ClosedF}, {'L', ElementKind::None}, {'D', ElementKind::None},
        {'-', ElementKind::None},
    };
    for (auto [letter, kind] : kinds) {
        EXPECT_EQ(ElementKindFromLetter(letter), kind) << letter;
    }
    EXPECT_EQ(BcdToInt(0x59), 59);
    // The tens nibble A counts as 10, so the result is 10 * 10 + 0 and no error is raised.
    EXPECT_EQ(BcdToInt(0xA0), 100);  // nibbles count at face value
    EXPECT_EQ(IntToBcd(99), 0x99);
}

TEST(LadderProgram, CellCodesOfTheDriveImage) {
    // Number 1 is stored as 0 in the low nibble, so T8 gives 0x27. A closed contact adds 0x80 to
    // the open one: Q is 0x7n and q is 0xFn. An unknown letter such as X gives 0, the same code as
    // an empty cell.
    const std::tuple<char, int, LadderCellCode> contacts[] = {
        {' ', 0, 0},    {'-', 0, 1},    {'D', 0, 8},    {'d', 0, 9},     {'I', 1, 0x10}, {'T', 8, 0x27},
        {'Q', 3, 0x72}, {'i', 6, 0x95}, {'q', 1, 0xF0}, {'m', 15, 0xCE}, {'X', 1, 0},
    };
    for (auto [letter, number, code] : contacts) {
        EXPECT_EQ(ContactCellCode(letter, number), code) << letter << number;
    }
    EXPECT_EQ(CoilCellCode(LadderLine::PlainCoil, 'T', 1), 0x20);
    EXPECT_EQ(CoilCellCode('A', 'S', 4), 0x73);
    EXPECT_EQ(CoilCellCode('M', 'D', 1), 0xB0);
    EXPECT_EQ(CoilCellCode(LadderLine::SetCoil, 'M', 2), 0x51);
    EXPECT_EQ(CoilCellCode(LadderLine::PulseCoil, 'Q', 1), 0xC8);
    EXPECT_EQ(CoilCellCode(' ', ' ', 0), 0);
}

TEST(PrintTitle, FieldsAreCutToTheirSize) {
    PrintTitleBlock title;
    title.SetText(PrintTitleBlock::Version, "V1.23456789012");
    EXPECT_EQ(title.Text(PrintTitleBlock::Version), "V1.2345678");
    EXPECT_EQ(PrintTitleBlock::FieldStart(PrintTitleBlock::Remark3), 197u);
    title.SetText(PrintTitleBlock::Title, "T");
    EXPECT_EQ(title.bytes[0], 'T');
    EXPECT_EQ(title.bytes[1], 0);
    // With the whole tail filled, the field's size alone ends the text, here after 51 characters.
    std::fill(title.bytes.begin() + 197, title.bytes.end(), uint8_t{'r'});  // no NUL in the field
    EXPECT_EQ(title.Text(PrintTitleBlock::Remark3), std::string(51, 'r'));
}

}  // namespace
