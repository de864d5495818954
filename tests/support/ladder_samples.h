// Ladder programs for the tests and benchmarks: a sample with something of
// every kind the editor, the drawing and the drive image know, and a full
// program that fills every line and uses every function block.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "q730/ladder/function_blocks.h"
#include "q730/ladder/ladder_program.h"

namespace q730 {

// Writes a 16-byte line record given as a literal, NULs included.
inline void SetLineText(LadderProgram& program, int line, const char (&text)[17]) {
    LadderLine record;
    std::memcpy(record.bytes.data(), text, LadderLine::Size);
    program.SetLine(line, record);
}

inline void SetRecordBytes(LadderProgram& program, size_t start, std::initializer_list<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), program.Range(start, bytes.size()).begin());
}

// Contacts of every kind, a vertical link, coils of every kind with their
// records changed from the factory's (a mode-7 timer among them).
inline void FillSampleLadder(LadderProgram& p) {
    SetLineText(p, 0, "I01-i02\x03T01-\x07Q01");
    SetLineText(p, 1, "m0F-D---d---\xE2M03");
    p.LineBytes(1)[7] = LadderLine::LinkUp;
    p.LinkMapBytes(1)[6] = 0x03;
    SetLineText(p, 2, "G01-f08-q03-\x07T01");
    SetLineText(p, 3, "----C02-F01-PM0F");
    SetLineText(p, 4,
                "I06-    ----\x07"
                "C02");
    SetLineText(p, 5, "t01-        \x07G01");
    SetLineText(p, 6,
                "c02-        \x07"
                "F01");
    SetLineText(p, 7, "M01-        AS02");
    SetLineText(p, 8, "I03-        MD04");
    SetLineText(p, 79, "I04-        MD03");
    SetRecordBytes(p, BlockRecordStart<TimerBlock>(1) + 1,
                   {0x71, 0x01, 0x50, 'L', 'o', 0, 0x72, 0xA0, 0x02, 0x02});
    SetRecordBytes(p, BlockRecordStart<CounterBlock>(2) + 1, {0x20, 0x01, 0x23, 0x45, 'M', 15, 'I', 4});
    SetRecordBytes(p, BlockRecordStart<ComparatorBlock>(1) + 1,
                   {0x30, 0xD2, 0, 0, 0xC5, 0, 0, 0x01, 0x00, 0x00});
    SetRecordBytes(p, BlockRecordStart<InverterBlock>(1) + 1,
                   {0x06, 0x50, 0x00, 0xD4, 0, 0, 0, 0, 0x50, 0x03, 0x60, 0x00});
    SetRecordBytes(p, BlockRecordStart<AsBlock>(2) + 1,
                   {0x06, 0x55, 0x35, 0x30, 0x05, 0x00, 0x20, 0x02, 0x01, 1, 3});
    SetRecordBytes(p, BlockRecordStart<MdBlock>(4) + 1,
                   {0x50, 0x02, 0x00, 0x40, 0x07, 0x00, 0x00, 0x00, 0x01, 0, 0});
}

// Every line holds three contacts, a junction and a coil: the T, C, G and F
// blocks on lines 0-31, AS and MD on 32-39, relays after them; every block
// record differs from the factory's, so that a download sends it.
inline void FillFullLadder(LadderProgram& program) {
    static constexpr const char* kCoils[] = {"\x07T0",
                                             "\x07"
                                             "C0",
                                             "\x07G0",
                                             "\x07"
                                             "F0"};
    for (int line = 0; line < BaseLineCount; ++line) {
        const std::string n = std::to_string(line % 8 + 1);
        const std::string coil = line < 32   ? std::string(kCoils[line / 8]) + n
                                 : line < 36 ? "AS0" + std::to_string(line - 31)
                                 : line < 40 ? "MD0" + std::to_string(line - 35)
                                             : "\x07M0" + n;
        const std::string text = "I0" + std::to_string(line % 6 + 1) + "-m0" + n + "-t0" + n + "-" + coil;
        LadderLine record;
        std::copy(text.begin(), text.end(), record.bytes.begin());
        record.bytes[3] = LadderLine::LinkBoth;
        program.SetLine(line, record);
        if (line > 0) program.LinkMapBytes(line)[2] = 0x03;
    }
    for (int n = 1; n <= 8; ++n) {
        program.bytes[BlockRecordStart<TimerBlock>(n) + 2] = 0x01;
        program.bytes[BlockRecordStart<CounterBlock>(n) + 3] = 0x01;
        program.bytes[BlockRecordStart<InverterBlock>(n) + 2] = 0x01;
    }
    for (int n = 1; n <= 4; ++n) {
        program.bytes[BlockRecordStart<AsBlock>(n) + 3] = 0x01;
        program.bytes[BlockRecordStart<MdBlock>(n) + 3] = 0x02;
    }
}

}  // namespace q730
