// The ladder program's drive image: cell and coil codes, line blocks with
// their link bits, the function-block records both ways, and the order of a
// download's requests.
#include "q730/link/ladder_image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "q730/ladder/ladder_program.h"

using namespace q730;

namespace {

LadderProgram BlankProgram() {
    LadderProgram program;
    program.Blank();
    return program;
}

void SetText(LadderProgram& program, int line, const std::string& text) {
    LadderLine record;
    std::memcpy(record.bytes.data(), text.data(), LadderLine::Size);
    program.SetLine(line, record);
}

// A line of 16 bytes written as a literal, NULs included.
void SetText(LadderProgram& program, int line, const char (&text)[17]) {
    SetText(program, line, std::string(text, 16));
}

std::string Text(const LadderProgram& program, int line) {
    const auto bytes = program.LineBytes(line);
    return std::string(bytes.begin(), bytes.end());
}

TEST(LadderImage, LineBlockCodes) {
    LadderProgram program = BlankProgram();
    SetText(program, 0, "I01-i06-T08-\x07Q01");
    SetText(program, 1, "---\0D---d---\xE2Q03");
    SetText(program, 2, "M0F-q01-F08-PM0F");
    SetText(program, 3, "G01-c02-g08-MD02");
    const LineBlockImage image = EncodeLineBlockOf(program, 0);
    const LineBlockImage expected = {0x10, 0x01, 0x4E, 0x60, 0x95, 0x08, 0xF0, 0xB1, 0x27, 0x09,
                                     0x57, 0xE7, 0x08, 0x4A, 0xDE, 0xB1, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(image, expected);
    // Read back into a cleared area, the lines are what they were.
    LadderProgram read;
    ASSERT_TRUE(DecodeLineBlock(image, read, 0));
    EXPECT_EQ(Text(read, 0), Text(program, 0));
    EXPECT_EQ(Text(read, 1), std::string("----D---d---\xE2Q03", 16));
    EXPECT_EQ(Text(read, 2), Text(program, 2));
    EXPECT_EQ(Text(read, 3), Text(program, 3));

    struct Coil {
        std::string slot;
        uint8_t code;
    };
    for (const Coil& c :
         {Coil{"\x07M01", 0x10}, Coil{"\xE3M02", 0x91}, Coil{"PQ02", 0xC9}, Coil{"\x07T01", 0x20},
          Coil{"\x07"
               "F01",
               0x30},
          Coil{"\x07"
               "C02",
               0x61},
          Coil{"AS04", 0x73}, Coil{"\x07G01", 0xA0}}) {
        SetText(program, 0, "            " + c.slot);
        EXPECT_EQ(EncodeLineBlockOf(program, 0)[12], c.code) << c.slot;
    }
}

TEST(LadderImage, CodesThatNameNoElementAreRefused) {
    struct Case {
        size_t at;
        uint8_t code;
    };
    // Contacts: no kind, I7, kind 8, Q4; coils: no class, M16, T9, AS5, Q set with number 0.
    for (const Case& c : {Case{0, 0x02}, Case{0, 0x16}, Case{4, 0x80}, Case{8, 0x73}, Case{12, 0x0B},
                          Case{13, 0x1F}, Case{14, 0x28}, Case{15, 0x74}, Case{12, 0x47}}) {
        LineBlockImage image{};
        image[c.at] = c.code;
        LadderProgram program;
        EXPECT_FALSE(DecodeLineBlock(image, program, 0)) << c.at << ": " << int(c.code);
    }
}

TEST(LadderImage, LinkBitsBothWays) {
    LadderProgram program = BlankProgram();
    // A link from line 0 down to line 1 and from line 3 down to line 4 (the
    // next block's first line) after contact 1.
    program.LineBytes(0)[3] = LadderLine::LinkDown;
    program.LineBytes(1)[3] = LadderLine::LinkUp;
    program.LineBytes(3)[3] = LadderLine::LinkDown;
    program.LineBytes(4)[3] = LadderLine::LinkBoth;
    program.LineBytes(5)[3] = LadderLine::LinkUp;
    EXPECT_EQ(EncodeLineBlockOf(program, 0)[16], 0x90);
    EXPECT_EQ(EncodeLineBlockOf(program, 1)[16], 0x10);
    // Read back: nibble 9 of the first block, then nibble 1 of the second.
    LadderProgram read;
    DecodeLinkNibble(read, 0x9, 0, 0);
    DecodeLinkNibble(read, 0x1, 4, 0);
    for (int line = 0; line < 6; ++line)
        EXPECT_EQ(read.LineBytes(line)[3], program.LineBytes(line)[3]) << line;
    EXPECT_EQ(read.LinkMapBytes(1)[2], 0x03);
    EXPECT_EQ(read.LinkMapBytes(2)[2], 0x00);
    EXPECT_EQ(read.LinkMapBytes(4)[2], 0x03);
    EXPECT_EQ(read.LinkMapBytes(5)[2], 0x03);
}

struct RecordCase {
    std::string name;
    BlockKind kind;
    std::vector<uint8_t> record;  // bytes 0 .. of the record
    std::vector<uint8_t> data;    // D0, D1 ...
    bool maskBit;
};

class LadderRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(LadderRecords, EncodeAndReadBack) {
    const RecordCase& c = GetParam();
    bool maskBit = false;
    const std::optional<std::vector<uint8_t>> data = EncodeBlock(c.kind, c.record, maskBit);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, c.data);
    EXPECT_EQ(maskBit, c.maskBit);
    std::vector<uint8_t> read(c.record.size());
    read[0] = c.record[0];
    std::vector<uint8_t> words = c.data;
    words.resize(12);
    ASSERT_TRUE(DecodeBlock(c.kind, words, maskBit, read));
    EXPECT_EQ(read, c.record);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, LadderRecords,
    ::testing::Values(
        // Mode 7, 0.1 s, On time 15.0 s, Off time the result of MD2 (sub-selector 2 = MD).
        RecordCase{"TimerMode7",
                   BlockKind::Timer,
                   {0x81, 0x71, 0x01, 0x50, 'L', 'o', 0, 0x72, 0xA0, 0x02, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   {0x97, 0x00, 0x00, 0x96, 0x00, 0x51},
                   true},
        RecordCase{"TimerMode2ResetByI3RefAs1",
                   BlockKind::Timer,
                   {0x82, 0x22, 0xA0, 0x01, 'I', 3, 1, 'q', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   {0x2A, 0x12, 0x00, 0x40},
                   false},
        RecordCase{"CounterPreset12345DownByM15",
                   BlockKind::Counter,
                   {0x81, 0x20, 0x01, 0x23, 0x45, 'M', 15, 'L', 'o', 0},
                   {0x00, 0x02, 0x4E, 0x00, 0x30, 0x39},
                   false},
        RecordCase{"CounterPresetFromTimer3Off",
                   BlockKind::Counter,
                   {0x81, 0x40, 0xB3, 0x01, 0x00, 'L', 'o', 'c', 2, 0},
                   {0x00, 0x0C, 0x00, 0xB1, 0x00, 0x12},
                   false},
        RecordCase{"ComparatorBetweenV2AndC5",
                   BlockKind::Comparator,
                   {0, 0x30, 0xD2, 0, 0, 0xC5, 0, 0, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   {0x13, 0x32, 0x00, 0x24, 0x27, 0x10},
                   false},
        RecordCase{
            "DriveBlock",
            BlockKind::Drive,
            {0x81, 0x06, 0x50, 0x00, 0xD4, 0, 0, 0x00, 0x00, 0x50, 0x03, 0x60, 0x00, 'I', 1, 'i', 2, 0, 0, 0},
            {0x00, 0x01, 0x91, 0x10, 0x00, 0x32, 0x8C, 0xA0, 0xFD, 0xE8, 0x00, 0x34},
            false},
        RecordCase{"AsOverflowToM3",
                   BlockKind::As,
                   {0x81, 0x06, 0x55, 0x35, 0x30, 0x05, 0x00, 0x20, 0x02, 0x01, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0},
                   {0x12, 0x06, 0xFF, 0xFF, 0x00, 0x24, 0x00, 0x11},
                   false},
        RecordCase{"MdFromAs2AndV7",
                   BlockKind::Md,
                   {0x82, 0x50, 0x02, 0x00, 0x40, 0x07, 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   {0x00, 0x03, 0x00, 0x41, 0x00, 0x37, 0x00, 0x01},
                   false}),
    [](const ::testing::TestParamInfo<RecordCase>& param) { return param.param.name; });

TEST(LadderImage, RecordsTheDriveCannotHold) {
    bool mask = false;
    const std::vector<uint8_t> badMode = {0x81, 0x81, 0, 0, 'L', 'o', 0, 'q', 0, 0};
    const std::vector<uint8_t> badReset = {0x81, 0x21, 0, 0, 'I', 7, 0, 'q', 0, 0};
    EXPECT_FALSE(EncodeBlock(BlockKind::Timer, badMode, mask));
    EXPECT_FALSE(EncodeBlock(BlockKind::Timer, badReset, mask));
    const std::vector<uint8_t> driveFromTimer = {0x81, 0xB1, 0, 0, 0,   0,   0,   0,  0,
                                                 1,    0,    0, 1, 'L', 'o', 'L', 'o'};
    EXPECT_FALSE(EncodeBlock(BlockKind::Drive, driveFromTimer, mask));
    // Read back: a preset above 9999, mode 0, a reference of class 6.
    std::vector<uint8_t> record(20);
    EXPECT_FALSE(DecodeBlock(BlockKind::Timer, std::vector<uint8_t>{0x11, 0, 0x27, 0x10, 0, 0, 0, 0, 0, 0},
                             false, record));
    EXPECT_FALSE(DecodeBlock(BlockKind::Timer, std::vector<uint8_t>(10, 0), false, record));
    EXPECT_FALSE(
        DecodeBlock(BlockKind::Counter, std::vector<uint8_t>{0, 0x09, 0, 0, 0, 0x60, 0, 0}, false, record));
}

TEST(LadderImage, WhatADownloadSends) {
    LadderProgram program = BlankProgram();
    std::vector<ImageWrite> writes;
    ASSERT_TRUE(BuildLadderImage(program, writes, nullptr));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].first, kRegTimerMask);
    EXPECT_EQ(writes[0].words, std::vector<uint16_t>{0});
    // A used timer with its factory record is not sent; a used comparator
    // that was never edited is (its value is T1, the factory's V1); a line
    // block whose only content is a connector is sent.
    SetText(program, 5, "            \x07T01");
    SetText(program, 6, "            \x07G02");
    program.LineBytes(41)[7] = LadderLine::LinkUp;
    ASSERT_TRUE(BuildLadderImage(program, writes, nullptr));
    std::vector<uint16_t> firsts;
    for (const ImageWrite& write : writes) firsts.push_back(write.first);
    EXPECT_EQ(firsts, (std::vector<uint16_t>{0xA00A, 0xA064, kRegTimerMask, 0xA24B}));
    EXPECT_EQ(writes[3].what, "G02");
    // A record that cannot be sent is named, and nothing goes.
    program.Range(RecordStart(BlockTables()[1], 3) + 1, 1)[0] = 0x90;
    SetText(program, 7,
            "            \x07"
            "C03");
    std::string problem;
    EXPECT_FALSE(BuildLadderImage(program, writes, &problem));
    EXPECT_EQ(problem, "C03");
}

}  // namespace
