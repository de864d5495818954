/*
 * Pins the byte layout of the function block tables to literal offsets and bytes: where numbered
 * records start, what default records hold and how operands pack into x, y and z. Most checks use
 * the record and operand types on their own, through BlockRecordStart, Default and the operand
 * factories; a LadderProgram is built just for the padding and range checks. Because the expected
 * values are literals, an encoding change shows up here even when its writer and reader change
 * together.
 */
#include "q730/ladder/function_blocks.h"

#include <gtest/gtest.h>

#include "q730/ladder/ladder_program.h"

using namespace q730;

namespace {

TEST(FunctionBlocks, RecordsSitOneByteIntoTheirRegions) {
    EXPECT_EQ(BlockRecordStart<TimerBlock>(1), 41801u);
    EXPECT_EQ(BlockRecordStart<TimerBlock>(2), 41821u);
    EXPECT_EQ(BlockRecordStart<CounterBlock>(2), 42211u);  // counter records are 10 bytes
    EXPECT_EQ(BlockRecordStart<ComparatorBlock>(8), 42741u);
    EXPECT_EQ(BlockRecordStart<AsBlock>(4), 43061u);
    EXPECT_EQ(BlockRecordStart<MdBlock>(1), 43401u);
    EXPECT_EQ(BlockRecordStart<InverterBlock>(8), 43941u);
    // Record 8 of the timer table ends at region offset 160; the rest of the region stays 0.
    LadderProgram program;
    program.Blank();
    // Timer records are 20 bytes apart, so record 8 starts at 41801 + 7 * 20 = 41941. Adding its
    // 20 bytes and taking off the region start 41800 gives 161, the first offset past the record,
    // where the loop below begins.
    EXPECT_EQ(BlockRecordStart<TimerBlock>(8) + TimerBlock::Size - TimerBlock::RegionStart, 161u);
    for (size_t i = TimerBlock::RegionStart + 161; i < TimerBlock::RegionStart + TimerBlock::RegionSize;
         ++i) {
        ASSERT_EQ(program.bytes[i], 0) << i;
    }
    // Block numbers count from 1, so 0 is refused just like the number after the last record of a
    // table.
    EXPECT_THROW(program.Timer(9), std::out_of_range);
    EXPECT_THROW(program.As(5), std::out_of_range);
    EXPECT_THROW(program.Counter(0), std::out_of_range);
}

TEST(FunctionBlocks, DefaultRecordsOfANewProgram) {
    TimerBlock t = TimerBlock::Default(3);
    EXPECT_EQ(t.BlockNumber(), 3);
    EXPECT_EQ(t.Mode(), 1);
    EXPECT_EQ(t.TimeBase(), 1);
    EXPECT_TRUE(t.ResetContact().IsLow());
    EXPECT_EQ(t.bytes[7], 0x71);
    CounterBlock c = CounterBlock::Default(8);
    EXPECT_EQ(c.bytes[0], 0x88);
    EXPECT_TRUE(c.DirectionContact().IsLow());  // neither a direction nor a reset input
    EXPECT_TRUE(c.ResetContact().IsLow());
    ComparatorBlock g = ComparatorBlock::Default(2);
    EXPECT_EQ(g.bytes[0], 0);
    // The default operand refers to timer 1 although the comparator is number 2: it does not
    // follow the block's own number.
    EXPECT_EQ(g.CompareValue().GetKind(), BlockOperand::Kind::TimerValue);
    EXPECT_EQ(g.CompareValue().Number(), 1);
    EXPECT_EQ(g.UpperLimit().ConstantValue(), 1);
    EXPECT_EQ(g.LowerLimit().ConstantValue(), 0);
    InverterBlock f = InverterBlock::Default(1);
    EXPECT_EQ(f.AccelTime(), 50);
    EXPECT_EQ(f.DecelTime(), 50);
    EXPECT_TRUE(f.SpeedSelectContact().IsLow());
    MdBlock md = MdBlock::Default(4);
    EXPECT_EQ(md.BlockNumber(), 4);
    EXPECT_EQ(md.V1().ConstantValue(), 1);
    EXPECT_EQ(md.V3().ConstantValue(), 1);
    EXPECT_EQ(AsBlock::Default(2).V2().ConstantValue(), 0);
}

TEST(FunctionBlocks, ConstantsAreBcd) {
    EXPECT_EQ(BlockOperand::FourDigit(9999).x, 0x99);
    EXPECT_EQ(BlockOperand::FourDigit(9999).y, 0x99);
    EXPECT_EQ(BlockOperand::FourDigit(1234).FourDigitConstant(), 1234);
    BlockOperand preset = BlockOperand::Constant(12345);
    EXPECT_EQ(preset.x, 0x01);
    EXPECT_EQ(preset.y, 0x23);
    EXPECT_EQ(preset.z, 0x45);
    EXPECT_EQ(preset.ConstantValue(), 12345);
    // Five digits leave the high half of x free: 65535 packs as 06 55 35. References put their
    // kind in that half (0x20 timer, 0x30 counter), so a constant stays distinguishable from them.
    AsMdOperand max = AsMdOperand::Constant(65535);
    EXPECT_EQ(max.x, 0x06);
    EXPECT_EQ(max.y, 0x55);
    EXPECT_EQ(max.z, 0x35);
    EXPECT_EQ(max.GetKind(), AsMdOperand::Kind::Constant);
}

TEST(FunctionBlocks, ReferencesOfBothOperandKinds) {
    // BlockOperand keeps kind and number together in x: 0xB3 is a timer value with number 3, and y
    // selects the phase. AsMdOperand below differs, with the kind in x and the number in y.
    BlockOperand offPhase{0xB3, 1, 0};
    EXPECT_EQ(offPhase.GetKind(), BlockOperand::Kind::TimerValue);
    EXPECT_EQ(offPhase.Number(), 3);
    EXPECT_EQ(offPhase.TimerPhase(), 1);
    EXPECT_EQ((BlockOperand{0xB3, 0, 0}).TimerPhase(), 0);
    BlockOperand counter = BlockOperand::Counter(5);
    EXPECT_EQ(counter.x, 0xC5);
    EXPECT_EQ(BlockOperand::As(2).GetKind(), BlockOperand::Kind::AsResult);
    EXPECT_EQ(BlockOperand::Md(3).Number(), 3);
    EXPECT_EQ(BlockOperand::Analog(7).GetKind(), BlockOperand::Kind::AnalogValue);
    EXPECT_EQ((BlockOperand{0xA0, 3, 1}).GetKind(), BlockOperand::Kind::Unknown);

    AsMdOperand c5{0x30, 0x05, 0x00};
    EXPECT_EQ(c5.GetKind(), AsMdOperand::Kind::CounterValue);
    EXPECT_EQ(c5.Number(), 5);
    AsMdOperand t2 = AsMdOperand::Reference(AsMdOperand::Kind::TimerValue, 2, 1);
    EXPECT_EQ(t2.x, 0x20);
    EXPECT_EQ(t2.TimerPhase(), 1);
    EXPECT_EQ(AsMdOperand::Reference(AsMdOperand::Kind::MdResult, 4).x, 0x60);
    EXPECT_EQ((AsMdOperand{0x70, 1, 0}).GetKind(), AsMdOperand::Kind::Unknown);
}

}  // namespace
