// The PC scan of a ladder program: lines in a short text form, inputs per
// scan, and the outputs, contact states and block states that follow.
#include "q730/ladder/ladder_scan.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace q730;

namespace {

// "I01 D-- --- Q01": three contact slots ("..." empty) and a coil whose
// optional first letter is its modifier: P pulse, S set, R reset, A for an AS
// block ("AS01"), M for an MD block ("MD01").
LadderLine ParseLine(const std::string& text) {
    std::istringstream in(text);
    std::string slot[4];
    in >> slot[0] >> slot[1] >> slot[2] >> slot[3];
    LadderLine line = LadderLine::Fresh();
    for (int k = 0; k < 3; ++k) {
        if (slot[k] == "...") continue;
        for (int i = 0; i < 3; ++i) line.bytes[LadderLine::Offset(k) + i] = static_cast<uint8_t>(slot[k][i]);
        // A filled slot is wired on to the next one. A "..." slot keeps the cell and connector
        // that Fresh gave it.
        line.bytes[LadderLine::Offset(k) + 3] = '-';
    }
    std::string coil = slot[3];
    if (coil.empty() || coil == "...") return line;
    uint8_t modifier = LadderLine::PlainCoil;
    // Four characters mean a leading modifier. S and R are translated to their own byte values,
    // while P, A and M are stored as the letter, so "AS01" becomes modifier 'A' followed by "S01".
    if (coil.size() == 4) {
        const char m = coil[0];
        modifier = m == 'S'   ? LadderLine::SetCoil
                   : m == 'R' ? LadderLine::ResetCoil
                              : static_cast<uint8_t>(m);
        coil = coil.substr(1);
    }
    line.bytes[12] = modifier;
    for (int i = 0; i < 3; ++i) line.bytes[13 + i] = static_cast<uint8_t>(coil[i]);
    return line;
}

// Names the parameterised tests after the case's name field. GoogleTest wants these names unique
// within a suite and made of letters, digits and underscores, so new cases must keep to that.
struct ByName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

// Holds a program and the engine that scans it. The engine works on this very program through the
// pointer given to SetProgram: SetBlock and Link write into it afterwards and still take effect. A
// copied fixture would have its engine looking at the program of the old one.
struct ScanFixture {
    explicit ScanFixture(const std::vector<std::string>& lines) {
        program.Blank();
        for (size_t u = 0; u < lines.size(); ++u) program.SetLine(static_cast<int>(u), ParseLine(lines[u]));
        engine.SetProgram(&program);
    }
    // A vertical link between line u and u + 1 at the connector after slot `column`.
    void Link(int u, int column) {
        // A link is written in two places: an entry in the link map of the lower line, and the
        // connector bytes of both lines. For column 1 these are map byte 2 and connector byte 3,
        // for column 2 map byte 6 and connector byte 7.
        program.LinkMapBytes(u + 1)[static_cast<size_t>(4 * (column - 1) + 2)] = 3;
        program.LineBytes(u)[static_cast<size_t>(4 * column - 1)] = LadderLine::LinkDown;
        program.LineBytes(u + 1)[static_cast<size_t>(4 * column - 1)] = LadderLine::LinkUp;
    }
    template <class Block>
    void SetBlock(int n, const Block& block) {
        // The block type supplies both the start of the record and its size, so one function
        // serves counters, timers, comparators and drive control blocks. Tests pass n counted from
        // 1.
        auto area = program.Range(BlockRecordStart<Block>(n), Block::Size);
        std::copy(block.bytes.begin(), block.bytes.end(), area.begin());
    }
    void Start() { engine.StartSimulation(); }
    void Scan(std::initializer_list<int> in) {
        int i = 0;
        // Sets as many inputs as are given, from I1 on. The rest keep their value from the scan
        // before, so a test that wants I2 off again must pass its 0.
        for (int v : in) engine.inputs[static_cast<size_t>(i++)] = static_cast<uint8_t>(v);
        engine.ScanProgram();
    }

    LadderProgram program;
    LadderScanEngine engine;
};

struct SequenceCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::vector<int>> inputs;  // I1, I2 per scan
    std::vector<int> q1;                   // Q1 after each scan
};

class ScanSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(ScanSequence, OutputFollowsInputsScanByScan) {
    const SequenceCase& c = GetParam();
    ScanFixture f(c.lines);
    // The link is tied to the case by its name. Renaming that case without changing this line
    // would leave its second line unlinked.
    if (std::string(c.name) == "LinkedLinesOr") f.Link(0, 1);
    f.Start();
    for (size_t s = 0; s < c.inputs.size(); ++s) {
        f.engine.inputs[0] = static_cast<uint8_t>(c.inputs[s][0]);
        f.engine.inputs[1] = static_cast<uint8_t>(c.inputs[s].size() > 1 ? c.inputs[s][1] : 0);
        f.engine.ScanProgram();
        // Outputs are compared after every scan, not just at the end, because an edge contact
        // conducts for a single scan and would otherwise go unseen.
        EXPECT_EQ(f.engine.outputs[0], c.q1[s]) << "scan " << s + 1;
    }
}

// An edge contact compares the power reaching it with that of the previous scan. With I1 at 0, 1,
// 1, 1, 0, 1 a D in slot 2 conducts in scans 2 and 6 only. In slot 1 nothing before it ever
// changes, so it never conducts. The pulse coil flips Q1 on each rising input, and an input
// already on in the first scan counts as rising: 1, 1, 0, 1, 0, 1 gives 1, 1, 1, 0, 0, 1.
INSTANTIATE_TEST_SUITE_P(
    Ladder, ScanSequence,
    testing::Values(
        SequenceCase{
            "RisingEdgeInSlot2", {"I01 D-- --- Q01"}, {{0}, {1}, {1}, {1}, {0}, {1}}, {0, 1, 0, 0, 0, 1}},
        SequenceCase{"RisingEdgeInSlot3", {"I01 --- D-- Q01"}, {{0}, {1}, {1}}, {0, 1, 0}},
        SequenceCase{"RisingEdgeInSlot1Never", {"D-- I01 --- Q01"}, {{0}, {1}, {0}, {1}}, {0, 0, 0, 0}},
        SequenceCase{
            "FallingEdgeInSlot2", {"I01 d-- --- Q01"}, {{1}, {1}, {0}, {0}, {1}, {0}}, {0, 0, 1, 0, 0, 1}},
        SequenceCase{"FallingEdgeInSlot1Never", {"d-- --- --- Q01"}, {{1}, {0}, {1}, {0}}, {0, 0, 0, 0}},
        SequenceCase{"NormallyClosed", {"i01 --- --- Q01"}, {{0}, {1}}, {1, 0}},
        SequenceCase{"Series", {"I01 I02 --- Q01"}, {{1, 0}, {1, 1}, {0, 1}}, {0, 1, 0}},
        SequenceCase{
            "LinkedLinesOr", {"I01 --- --- Q01", "I02"}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 1, 1, 1}},
        SequenceCase{"PulseTogglesAlsoInFirstScan",
                     {"I01 --- --- PQ01"},
                     {{1}, {1}, {0}, {1}, {0}, {1}},
                     {1, 1, 1, 0, 0, 1}},
        SequenceCase{"SetAndReset",
                     {"I01 --- --- SQ01", "I02 --- --- RQ01"},
                     {{1, 0}, {0, 0}, {0, 1}, {0, 0}},
                     {1, 1, 0, 0}},
        // Numbers outside an element kind's range are no element.
        SequenceCase{"InputNumberOutOfRange", {"I07 --- --- Q01", "i07 --- --- Q02"}, {{1}}, {0}},
        SequenceCase{"BadHexDigit", {"I0G --- --- Q01", "I01 --- --- Q0Z"}, {{1}}, {0}}),
    ByName());

TEST(LadderScan, CoilNumbersOutOfRangeTouchNothing) {
    // Numbers are hex, so M10 is relay 16. C00 covers the lower end, where an index of number
    // minus one would fall before the array.
    ScanFixture f({"I01 --- --- Q04", "I01 --- --- M10", "I01 --- --- T09", "I01 --- --- C00",
                   "I01 --- --- AS05", "I01 --- --- MD0F", "I01 --- --- F09", "I01 --- --- G0A"});
    f.Start();
    // F09 is no valid drive control coil, so the search finds none and returns -1.
    EXPECT_EQ(f.engine.FindLastInverterCoil(), -1);
    f.Scan({1});
    // A second scan is needed because counters are not evaluated in the first, which alone would
    // prove nothing about C00.
    f.Scan({1});
    for (int q : f.engine.outputs) EXPECT_EQ(q, 0);
    for (int m : f.engine.relays) EXPECT_EQ(m, 0);
}

TEST(LadderScan, ContactOnShowsStatesAndIdlePictureAfterStop) {
    ScanFixture f({"I01 m01 --- Q01"});
    f.Start();
    f.Scan({1});
    EXPECT_EQ(f.engine.contactOn[0][0], 1);
    EXPECT_EQ(f.engine.contactOn[0][1], 1);  // m01: relay off, closed contact conducts
    EXPECT_EQ(f.engine.contactOn[0][2], 1);
    EXPECT_EQ(f.engine.contactOn[0][3], 1);  // the coil shows Q1
    // Put a value in first, so that the reset on stopping can be seen.
    f.engine.analog[2] = 5;
    f.engine.StopSimulation();
    EXPECT_EQ(f.engine.contactOn[0][0], 0);
    // Stopping does not clear the whole picture: the contact I01 goes dark, but the plain wire in
    // slot 3 is still shown as conducting and the current still reaches the coil's node.
    EXPECT_EQ(f.engine.contactOn[0][2], 1);
    EXPECT_EQ(f.engine.nodePower[0][3].current, 1);
    EXPECT_EQ(f.engine.outputs[0], 0);
    EXPECT_FLOAT_EQ(f.engine.analog[2], 0.0f);
    // This value returns to 0.1 rather than 0. AcceptAnalogText refuses 0.05 for the same index,
    // so 0 would not be an acceptable value here.
    EXPECT_FLOAT_EQ(f.engine.analog[5], 0.1f);
}

// ---- Function blocks. ----

TEST(LadderScanBlocks, CounterUpToPresetSwitchesOnAfterTheThirdEdgeAndHolds) {
    ScanFixture f({"I01 --- --- C01"});
    CounterBlock counter = CounterBlock::Default(1);
    counter.bytes[4] = 0x03;  // preset 00003
    f.SetBlock(1, counter);
    f.Start();
    const std::vector<int> input{1, 0, 1, 0, 1, 0, 1, 0, 0};
    // The first scan evaluates no counter; the comparison uses the count before the edge.
    const std::vector<int> count{0, 0, 1, 1, 2, 2, 3, 3, 3};
    // The edge in scan 7 brings the count to 3, but the comparison in that scan still saw 2, so
    // the output comes on in scan 8. It stays on in scan 9 with the input off.
    const std::vector<int> out{0, 0, 0, 0, 0, 0, 0, 1, 1};
    for (size_t s = 0; s < input.size(); ++s) {
        f.Scan({input[s]});
        EXPECT_EQ(f.engine.counters[0].count, count[s]) << "scan " << s + 1;
        EXPECT_EQ(f.engine.counterOut[0], out[s]) << "scan " << s + 1;
    }
}

TEST(LadderScanBlocks, CounterDownAndReset) {
    ScanFixture f({"I01 --- --- C01"});
    CounterBlock counter = CounterBlock::Default(1);
    counter.bytes[1] = 0x10;
    counter.bytes[4] = 0x02;
    counter.bytes[5] = 'I';  // direction: I2 on counts down
    counter.bytes[6] = 2;
    counter.bytes[7] = 'I';  // reset: I3
    counter.bytes[8] = 3;
    f.SetBlock(1, counter);
    f.Start();
    f.Scan({0, 0, 0});  // the first scan evaluates no counter
    f.Scan({0, 1, 1});  // reset while down loads the preset
    EXPECT_EQ(f.engine.counters[0].count, 2);
    // Each rising edge of I1 takes one off while I2 is on: 2, then 1, then 0. The scan between
    // them drops I1, without which there would be no second edge. The output again follows one
    // scan after the count has arrived.
    f.Scan({1, 1, 0});
    f.Scan({0, 1, 0});
    f.Scan({1, 1, 0});
    EXPECT_EQ(f.engine.counters[0].count, 0);
    EXPECT_EQ(f.engine.counterOut[0], 0);
    f.Scan({0, 1, 0});
    EXPECT_EQ(f.engine.counterOut[0], 1);
}

struct TimerCase {
    const char* name;
    uint8_t modeBase;
    int preset;              // four-digit constant
    std::vector<int> input;  // per scan, each scan followed by one 400 ms tick
    std::vector<int> out;
    // Kept last and given a default so that the rows of the table can leave it out. At a base of
    // 0.1 s, 8 means 800 ms, or two ticks.
    int offPreset = 8;  // mode 7's Off time
};

class TimerModes : public testing::TestWithParam<TimerCase> {};

TEST_P(TimerModes, OutputPerScan) {
    const TimerCase& c = GetParam();
    ScanFixture f({"I01 --- --- T01"});
    TimerBlock timer = TimerBlock::Default(1);
    timer.bytes[1] = c.modeBase;
    // The preset is stored as two BCD bytes, high digits first: 12 becomes 0x00 and 0x12. The Off
    // time below is split in the same way.
    timer.bytes[2] = IntToBcd(c.preset / 100);
    timer.bytes[3] = IntToBcd(c.preset % 100);
    timer.bytes[7] = 0x71;
    timer.bytes[8] = IntToBcd(c.offPreset / 100);
    timer.bytes[9] = IntToBcd(c.offPreset % 100);
    f.SetBlock(1, timer);
    f.Start();
    for (size_t s = 0; s < c.input.size(); ++s) {
        f.Scan({c.input[s]});
        // The output is read before the tick, so scan n has seen n - 1 ticks. An on-delay of 1.2 s
        // has its three ticks of 400 ms behind it in scan 4 and switches on there.
        EXPECT_EQ(f.engine.timerOut[0], c.out[s]) << "scan " << s + 1;
        f.engine.AdvanceTimers();
    }
}

// OffDelay with preset 8 loses its input in scan 2, sees 400 ms in scan 3 and 800 ms in scan 4,
// where it goes off. FlickerWhileOn with preset 4 changes at each tick. OnDelaySeconds sees 0.8 s
// in scan 3, still 0 whole seconds, and 1.2 s in scan 4, which counts as 1.
INSTANTIATE_TEST_SUITE_P(
    Ladder, TimerModes,
    testing::Values(TimerCase{"OnDelayPresetZero", 0x11, 0, {1, 1, 0}, {1, 1, 0}},
                    // 1.2 s at 0.1 s: 400 ms per tick, on in the fourth scan.
                    TimerCase{"OnDelay", 0x11, 12, {1, 1, 1, 1, 1, 0}, {0, 0, 0, 1, 1, 0}},
                    // Base 1 s with preset 1 s: elapsed under one whole second counts 0.
                    TimerCase{"OnDelaySeconds", 0x12, 1, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 1}},
                    // Base 1 min: 60 tenths are still 0 minutes.
                    TimerCase{"OnDelayMinutesNotYet", 0x13, 1, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
                    TimerCase{"OffDelay", 0x31, 8, {1, 0, 0, 0, 0}, {1, 1, 1, 0, 0}},
                    TimerCase{"FlickerWhileOn", 0x51, 4, {1, 1, 1, 1, 0}, {1, 0, 1, 0, 0}},
                    // On for one tick, Off for two, repeating while the input is on.
                    TimerCase{"OnOffRepeating", 0x71, 4, {1, 1, 1, 1, 1, 1, 0}, {1, 0, 0, 1, 0, 0, 0}},
                    TimerCase{"ModeZeroKeepsOff", 0x01, 0, {1, 1}, {0, 0}}),
    ByName());

TEST(LadderScanBlocks, ComparatorOffInputGivesZero) {
    ScanFixture f({"I01 --- --- G01"});
    ComparatorBlock g = ComparatorBlock::Default(1);
    g.bytes[1] = 0x10;  // value <= lower
    g.bytes[2] = 0x00;  // value 0 as a constant
    f.SetBlock(1, g);
    f.Start();
    // The comparison holds in both scans, as the second one shows, so the 0 here comes from the
    // input being off and not from the values.
    f.Scan({0});
    EXPECT_EQ(f.engine.comparatorOut[0], 0);
    f.Scan({1});
    EXPECT_EQ(f.engine.comparatorOut[0], 1);
}

struct ArithCase {
    const char* name;
    bool md;
    int v1, v2, v3;
    int outputNumber;
    int result;
    int relayOn;  // relay 1 after the scan with the input on
};

class ArithBlocks : public testing::TestWithParam<ArithCase> {};

TEST_P(ArithBlocks, ResultIsHeldAndOverflowSetsTheRelay) {
    const ArithCase& c = GetParam();
    ScanFixture f({c.md ? "I01 --- --- MD01" : "I01 --- --- AS01"});
    AsMdBlock block;
    // Writes one operand as its three bytes. The operands start at bytes 1, 4 and 7, with the
    // number of the overflow relay at byte 11.
    auto put = [&block](size_t at, int v) {
        const AsMdOperand op = AsMdOperand::Constant(v);
        block.bytes[at] = op.x;
        block.bytes[at + 1] = op.y;
        block.bytes[at + 2] = op.z;
    };
    block.bytes[0] = 0x81;
    put(1, c.v1);
    put(4, c.v2);
    put(7, c.v3);
    block.bytes[10] = 1;
    block.bytes[11] = static_cast<uint8_t>(c.outputNumber);
    // Both kinds of block share one record layout, so the start address alone decides whether the
    // bytes are read as an AS or an MD block.
    auto area = f.program.Range(c.md ? BlockRecordStart<MdBlock>(1) : BlockRecordStart<AsBlock>(1), 20);
    std::copy(block.bytes.begin(), block.bytes.end(), area.begin());
    f.Start();
    f.Scan({1});
    const ArithState& s = c.md ? f.engine.mdBlocks[0] : f.engine.asBlocks[0];
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(f.engine.relays[0], c.relayOn);
    // The block's own output follows its input, even when the result was cut to a limit or the
    // divisor was 0.
    EXPECT_EQ(c.md ? f.engine.mdOut[0] : f.engine.asOut[0], 1);
    f.Scan({0});
    EXPECT_EQ(f.engine.relays[0], 0);
}

// AS computes v1 + v2 - v3 and MD computes v1 * v2 / v3, both held within 0 to 65535. So 1 + 2 - 5
// gives 0 and 159999 + 1 gives 65535, each with the relay on. A divisor of 0 gives 0 without the
// relay. In the last row the result is cut as well, but 16 names no relay and so nothing is
// switched.
INSTANTIATE_TEST_SUITE_P(Ladder, ArithBlocks,
                         testing::Values(ArithCase{"AsSum", false, 100, 200, 50, 1, 250, 0},
                                         ArithCase{"AsBelowZero", false, 1, 2, 5, 1, 0, 1},
                                         ArithCase{"AsAboveMax", false, 159999, 1, 0, 1, 65535, 1},
                                         ArithCase{"MdProduct", true, 300, 200, 3, 1, 20000, 0},
                                         // 159999 x 159999 does not fit 32 bits.
                                         ArithCase{"MdWideProduct", true, 159999, 159999, 159999, 1, 65535,
                                                   1},
                                         ArithCase{"MdByZero", true, 5, 5, 0, 1, 0, 0},
                                         ArithCase{"RelayOutOfRange", true, 159999, 2, 1, 16, 65535, 0}),
                         ByName());

TEST(LadderScanBlocks, OperandReferencesOutOfRangeReadZero) {
    ScanFixture f({});
    // The two timer values differ, so a mixed-up phase would return the wrong one, and the 0 for
    // phase 2 cannot be a value that happened to be empty.
    f.engine.timers[0].value1 = 7;
    f.engine.timers[0].value2 = 9;
    f.engine.analog[5] = 1.5f;
    EXPECT_EQ(f.engine.OperandValue({0xB1, 0, 0}, 3), 7);
    EXPECT_EQ(f.engine.OperandValue({0xB1, 1, 0}, 3), 9);
    EXPECT_EQ(f.engine.OperandValue({0xB1, 2, 0}, 3), 0);   // phase 2 reads nothing
    EXPECT_EQ(f.engine.OperandValue({0xD6, 0, 0}, 3), 15);  // V6 in tenths
    EXPECT_EQ(f.engine.OperandValue({0xA0, 1, 0}, 3), 0);   // AS block 0
    EXPECT_EQ(f.engine.OperandValue({0xA0, 2, 9}, 3), 0);   // MD block 9
    // Three BCD bytes can spell 999999, which is cut to 65535. The second argument says how many
    // bytes count, so two bytes give at most 9999.
    EXPECT_EQ(f.engine.OperandValue({0x99, 0x99, 0x99}, 3), 65535);
    EXPECT_EQ(f.engine.OperandValue({0x99, 0x99, 0}, 2), 9999);
    EXPECT_EQ(f.engine.AsMdOperandValue({0x20, 9, 0}), 0);  // timer 9
    EXPECT_EQ(f.engine.AsMdOperandValue({0x50, 0, 0}), 0);  // AS block 0
    EXPECT_EQ(f.engine.AsMdOperandValue({0x01, 0x59, 0x99}), 15999);
}

TEST(LadderScanBlocks, OnlyTheLaterDriveControlBlockRunsAndSetsV1) {
    ScanFixture f({"I01 --- --- F01", "I02 --- --- F02"});
    InverterBlock f2 = InverterBlock::Default(2);
    f2.bytes[2] = 0x10;  // frequency 1: 01000 = 10.00 Hz
    f2.bytes[13] = 'I';  // direction: I3
    f2.bytes[14] = 3;
    f.SetBlock(2, f2);
    f.engine.SetDriveParams({50.0, 100.0, 0.0, false});
    f.Start();
    EXPECT_EQ(f.engine.lastInverterCoil, 1);
    f.Scan({1, 1, 1});
    EXPECT_EQ(f.engine.inverterOut[0], 0);
    EXPECT_EQ(f.engine.inverterOut[1], 1);
    EXPECT_FLOAT_EQ(f.engine.analog[0], 10.0f);
    EXPECT_EQ(f.engine.directionFlag, 1);
    EXPECT_EQ(f.engine.runFlag, 1);
    f.Scan({0, 0, 0});
    // With the input off, the drive control coil writes V1 back to 0 instead of leaving the last
    // frequency standing.
    EXPECT_FLOAT_EQ(f.engine.analog[0], 0.0f);
}

TEST(LadderScanBlocks, WithoutDriveControlCoilV1StaysTheUsers) {
    ScanFixture f({"I01 --- --- Q01"});
    f.Start();
    f.engine.analog[0] = 12.5f;
    f.Scan({1});
    // No drive control coil means nothing here writes V1, so a value set by hand outlives the
    // scan.
    EXPECT_FLOAT_EQ(f.engine.analog[0], 12.5f);
}

TEST(LadderAnalogSet, ValuesOutsideTheirRangeAreRefused) {
    struct Case {
        int index;
        const char* text;
        bool accepted;
    };
    // A value may overshoot its range by about 0.001, which absorbs rounding: 400.0009 passes and
    // 400.0011 does not, and -0.0009 passes at the lower end. The text must be a number as a
    // whole, so both an empty text and "12x" are refused.
    for (const Case& c :
         {Case{0, "400.0009", true}, Case{0, "400.0011", false}, Case{0, "-0.0009", true},
          Case{2, "10.00", true}, Case{4, "10.01", false}, Case{5, "0.05", false}, Case{5, "999.9", true},
          Case{6, "200.1", false}, Case{7, "12.5", true}, Case{1, "", false}, Case{1, "12x", false}}) {
        EXPECT_EQ(AcceptAnalogText(c.index, c.text).has_value(), c.accepted) << c.index << " " << c.text;
    }
    LadderScanEngine engine;
    // Setting V6 also updates the drive status value it stands for. V8 has no such partner, so
    // there the call must store the analog value and nothing else.
    SetAnalogValue(engine, 5, 12.5f);  // V6 is the output current
    EXPECT_FLOAT_EQ(engine.driveStatus[StatusOutputCurrent], 12.5f);
    SetAnalogValue(engine, 7, 30.0f);  // V8 stands for no status value
    EXPECT_FLOAT_EQ(engine.analog[7], 30.0f);
}

}  // namespace
