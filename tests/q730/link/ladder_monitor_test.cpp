// Watching the ladder program in the drive's PLC against the simulated drive:
// the start checks, the state pass, the status and block values, forcing, and
// a link that fails mid-pass.
#include "q730/link/ladder_monitor.h"

#include <gtest/gtest.h>

#include "link_test_support.h"
#include "q730/link/link_strings.h"
#include "shared/link/deciding_reads.h"

namespace {

class LadderMonitor : public testing::TestWithParam<bool> {
protected:
    LadderMonitor() : link(DriveSetup{.pty = GetParam()}) {
        program.Blank();
        engine.SetProgram(&program);
        link.ClearLog();
    }
    void SetLine(int u, const char* text) {
        LadderLine line;
        std::copy(text, text + LadderLine::Size, line.bytes.begin());
        program.SetLine(u, line);
    }

    // The start check runs twice, the drive's PLC in state `plcRun`; its
    // last reply comes again as the next request goes out (a relay on the
    // line): what the second check read is in doubt.
    void CheckWhoseLastReplyComesAgain(uint16_t plcRun) {
        int upper = 0, lower = 0;
        link.sim.SetRegister(0x0002, 3);
        ASSERT_EQ(monitor.CheckStart(1, upper, lower), MonitorStartCheck::Ok);
        const int lastRead = static_cast<int>(link.Requests().size()) - 1;
        link.sim.SetRegister(0xA600, plcRun);
        link.ClearLog();
        link.sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = lastRead});
        ASSERT_EQ(monitor.CheckStart(1, upper, lower), MonitorStartCheck::Ok);
    }

    LinkedDrive link;
    LadderMonitorLink monitor{link.session};
    LadderProgram program;
    LadderScanEngine engine;
};

TEST_P(LadderMonitor, StartNeedsThePlcAsRunSourceAndWritesNothingOtherwise) {
    int upper = 0, lower = 0;
    link.sim.SetRegister(0x0002, 2);
    EXPECT_EQ(monitor.CheckStart(1, upper, lower), MonitorStartCheck::NotPlcSource);
    EXPECT_EQ(link.Requests(), std::vector<std::string>{"R 0002 1"});

    link.sim.SetRegister(0x0002, 3);
    link.sim.SetRegister(0x000C, 100);
    link.sim.SetRegister(0x000D, 10);
    link.sim.SetRegister(0x0102, 500);
    EXPECT_EQ(monitor.CheckStart(1, upper, lower), MonitorStartCheck::Ok);
    EXPECT_EQ(upper, 500);
    EXPECT_EQ(lower, 50);

    link.ExpectTimeouts();
    link.sim.InjectFault({.kind = drivesim::FaultKind::Silence});
    EXPECT_EQ(monitor.CheckStart(1, upper, lower), MonitorStartCheck::CommFailure);
}

TEST_P(LadderMonitor, RunAndStopWriteTheRunRegister) {
    ASSERT_TRUE(monitor.WritePlcRun(1, 1));
    ASSERT_TRUE(monitor.WritePlcRun(1, 0));
    EXPECT_EQ(link.Frames(),
              (std::vector<std::string>{"01 06 A6 00 00 01 6A 82", "01 06 A6 00 00 00 AB 42"}));
    link.sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 4});
    EXPECT_FALSE(monitor.WritePlcRun(1, 0));
}

// The start check's last reply comes again as the run command's closing read
// goes out: the link cannot prove what the check read, sends no run command,
// and the failure's text is the refusal's; a write the drive refuses keeps
// the window's own text.
TEST_P(LadderMonitor, ARunCommandOnACheckInDoubtIsRefusedAndToldSo) {
    int upper = 0, lower = 0;
    CheckWhoseLastReplyComesAgain(0);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(monitor.WritePlcRun(1, 1));
    EXPECT_EQ(link.sim.GetRegister(0xA600), 0) << "no run command went out";
    EXPECT_EQ(monitor.FailedWriteText(61593), kStrWriteUnproven);
    EXPECT_FALSE(monitor.WritePlcRun(1, 1)) << "sent at once again, on the same check";
    EXPECT_EQ(link.sim.GetRegister(0xA600), 0);

    // A start checks the drive again before its run command, which goes out
    // after the check's closing read.
    ASSERT_EQ(monitor.CheckStart(1, upper, lower), MonitorStartCheck::Ok);
    link.sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 4, .skip = 1});
    EXPECT_FALSE(monitor.WritePlcRun(1, 1));
    EXPECT_EQ(monitor.FailedWriteText(61593), 61593);
    EXPECT_TRUE(monitor.WritePlcRun(1, 1));
    EXPECT_EQ(link.sim.GetRegister(0xA600), 1);
}

// The same doubt on the caller's reads, then the PLC stopped: the stop is a
// constant that no read decides, and goes out; the run command that the
// reads in doubt would decide is still refused.
TEST_P(LadderMonitor, ThePlcStopGoesOutWhateverDoubtFallsOnEarlierReads) {
    CheckWhoseLastReplyComesAgain(1);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(monitor.WritePlcRun(1, 1)) << "the doubt refuses what the check decides";
    EXPECT_TRUE(monitor.StopPlc(1));
    EXPECT_EQ(link.sim.GetRegister(0xA600), 0) << "the stop reached the drive";
    EXPECT_FALSE(monitor.WritePlcRun(1, 1)) << "the doubt stays on the check";
    EXPECT_EQ(link.sim.GetRegister(0xA600), 0);
}

TEST_P(LadderMonitor, AStatePassReadsEveryElementKind) {
    link.sim.SetRegister(0xA600, 1);
    // I1+I3, T2, C8, M1 and M9+MF, F1, G4, Q3.
    link.sim.SetRegisters(0xA401, {0x0500, 0x0200, 0x8000, 0x0141, 0x0100, 0x0800, 0x0400});
    const PlcStateSnapshot snapshot = monitor.ReadPlcState(1);
    ASSERT_TRUE(snapshot.ok);
    ASSERT_TRUE(snapshot.running);
    EXPECT_EQ(link.Requests(), (std::vector<std::string>{"R A600 1", "R A401 7"}));

    SetLine(0, "I01-i02-T02-\x07Q01");
    engine.StartMonitoring();
    engine.ApplyMonitorPass(snapshot.elements);
    EXPECT_EQ(engine.inputs, (std::array<uint8_t, 6>{1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(engine.timerOut[1], 1);
    EXPECT_EQ(engine.counterOut[7], 1);
    EXPECT_EQ(engine.relays[0], 1);
    EXPECT_EQ(engine.relays[8], 1);
    EXPECT_EQ(engine.relays[14], 1);
    EXPECT_EQ(engine.relays[1], 0);
    EXPECT_EQ(engine.inverterOut[0], 1);
    EXPECT_EQ(engine.comparatorOut[3], 1);
    EXPECT_EQ(engine.outputs[2], 1);
    EXPECT_EQ(engine.contactOn[0][0], 1);
    EXPECT_EQ(engine.contactOn[0][1], 1);
    EXPECT_EQ(engine.contactOn[0][2], 1);

    link.sim.SetRegister(0xA600, 0);
    const PlcStateSnapshot stopped = monitor.ReadPlcState(1);
    EXPECT_TRUE(stopped.ok);
    EXPECT_FALSE(stopped.running);
}

TEST_P(LadderMonitor, AFailedPassIsReportedNotHidden) {
    link.sim.SetRegister(0xA600, 1);
    link.ExpectTimeouts();
    for (auto kind :
         {drivesim::FaultKind::Silence, drivesim::FaultKind::BadCrc, drivesim::FaultKind::Exception}) {
        link.sim.ClearFaults();
        link.sim.InjectFault({.kind = kind, .exceptionCode = 2, .skip = 1});
        EXPECT_FALSE(monitor.ReadPlcState(1).ok);
    }
}

// A pass that loses the drive tells why as the keypad and Control do: a
// time-out as one, a closed connection as closed, a spoilt reply as a CRC
// error; only a drive that answered otherwise is a wrong answer.
TEST_P(LadderMonitor, AFailedPassTellsItsOwnReason) {
    struct Case {
        drivesim::Fault fault;
        int text;
    };
    std::vector<Case> cases = {
        {{.kind = drivesim::FaultKind::Silence, .times = -1}, kStrTimeout},
        {{.kind = drivesim::FaultKind::BadCrc, .times = -1}, kStrCrcError},
        {{.kind = drivesim::FaultKind::Exception, .exceptionCode = 2}, kStrReadFailed}};
    if (!GetParam()) cases.push_back({{.kind = drivesim::FaultKind::DropConnection}, kStrLinkClosed});
    link.sim.SetRegister(0xA600, 1);
    // Only a reply a silence withholds is waited for briefly: a busy drive's
    // spoilt reply comes late, and is still the one to judge.
    link.ExpectTimeoutsOnlyAtFaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        link.sim.ClearFaults();
        link.ClearLog();
        link.sim.InjectFault(c.fault);
        LadderScanEngine values = engine;
        const MonitorPass pass = monitor.ReadPass(1, values, false, 5000, 0);
        EXPECT_EQ(pass.check, ReadCheck::Failed);
        EXPECT_EQ(pass.failureText, c.text);
        // Each pass ends at its first request, the same in every case: the
        // drive takes it under this case's fault before the next case's comes.
        // A busy drive may read the silent case's request after the link gave
        // up on it and spoil or answer it under the next case's fault.
        ASSERT_TRUE(link.sim.WaitForRequests(1, kReplyPatienceMs));
    }
}

TEST_P(LadderMonitor, ForcingAnInputWritesOnlyThatInput) {
    ASSERT_TRUE(monitor.ForceElement(1, 'I', 1, true));
    ASSERT_TRUE(monitor.ForceElement(1, 'I', 3, true));
    ASSERT_TRUE(monitor.ForceElement(1, 'I', 3, false));
    EXPECT_EQ(link.Frames()[1], "01 06 A4 01 04 00 F9 FA");
    EXPECT_EQ(link.Requests()[2], "S A401");
    EXPECT_EQ(link.sim.GetRegister(0xA401), 0);  // I1 released too
    EXPECT_FALSE(monitor.ForceElement(1, 'I', 7, true));
}

TEST_P(LadderMonitor, ForcingARelayKeepsTheOtherBits) {
    link.KnowThePromptDrive(0xA404);
    link.sim.SetRegister(0xA404, 0x8001);
    ASSERT_TRUE(monitor.ForceElement(1, 'M', 10, true));
    EXPECT_EQ(link.sim.GetRegister(0xA404), 0x8003);
    ASSERT_TRUE(monitor.ForceElement(1, 'M', 8, false));
    EXPECT_EQ(link.sim.GetRegister(0xA404), 0x0003);
    // Each read of the word is proved by its closing read before the write.
    EXPECT_EQ(link.Requests(),
              (std::vector<std::string>{"R A404 1", "R A404 2", "S A404", "R A404 1", "R A404 2", "S A404"}));
    link.sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 4, .skip = 2});
    EXPECT_FALSE(monitor.ForceElement(1, 'M', 1, true));
}

TEST_P(LadderMonitor, DriveValuesAndBlockValues) {
    link.sim.SetRegisters(0x2520, {0x0003, 7, 0, 5000, 4990, 0, 5400, 123, 0, 0, 0, 0, 250, 480, 0});
    link.sim.SetRegister(0x0501, 333);
    link.sim.SetRegister(0x0C13, 2200);
    link.sim.SetRegister(0x0C1B, 955);
    link.sim.SetRegisters(0xA203 + 5, {42, 9});  // T2 current values
    link.sim.SetRegister(0xA22B + 4, 17);        // C2 count
    SetLine(0,
            "I01--------\x00\x07"
            "T02");
    SetLine(1,
            "I01--------\x00\x07"
            "C01");
    // C1's preset refers to C2's count; a reference to counter 0 names nothing.
    CounterBlock counter = CounterBlock::Default(1);
    counter.bytes[2] = 0xC2;
    auto area = program.Range(BlockRecordStart<CounterBlock>(1), CounterBlock::Size);
    std::copy(counter.bytes.begin(), counter.bytes.end(), area.begin());
    int fault = 0;
    ASSERT_TRUE(monitor.ReadDriveValues(1, engine, fault));
    EXPECT_EQ(fault, 7);
    EXPECT_EQ(engine.runFlag, 1);
    EXPECT_EQ(engine.directionFlag, 1);
    EXPECT_FLOAT_EQ(engine.driveStatus[StatusSetFrequency], 50.0f);
    EXPECT_FLOAT_EQ(engine.driveStatus[StatusOutputFrequency], 49.9f);
    EXPECT_FLOAT_EQ(engine.driveStatus[StatusOutputCurrent], 12.3f);
    EXPECT_FLOAT_EQ(engine.driveStatus[StatusAvi], 2.5f);
    EXPECT_FLOAT_EQ(engine.driveStatus[StatusPotentiometer], 3.33f);
    EXPECT_FLOAT_EQ(engine.driveStatus[StatusOutputTorque], 95.5f);
    EXPECT_EQ(engine.timers[1].value1, 42);
    EXPECT_EQ(engine.timers[1].value2, 0);  // not a mode-7 timer

    link.ClearLog();
    ASSERT_TRUE(monitor.ReadBlockValues(1, engine, 5000, 0));
    EXPECT_EQ(engine.counters[0].preset, 17);
    EXPECT_EQ(link.Requests(), (std::vector<std::string>{"R A22F 1"}));
}

// Every pass reads 01-02; that pass's status frequencies and V1, V2 and V8
// references take its resolution, whatever the flag was when the watch began.
TEST_P(LadderMonitor, EachPassTakesTheResolutionOfIts0102) {
    struct Case {
        uint16_t p0102;
        bool tenthsBefore;
        float frequency;  // of the words 4000
    };
    const Case cases[] = {{4000, false, 400.0f}, {600, true, 40.0f}, {3001, true, 400.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p0102);
        ScanDriveParams params = engine.DriveParams();
        params.resolutionTenth = c.tenthsBefore;
        engine.SetDriveParams(params);
        link.state.highFrequency = c.tenthsBefore ? 1 : 0;
        link.sim.SetRegister(0x0102, c.p0102);
        link.sim.SetRegisters(0x2520, {0x0001, 0, 0, 4000, 4000, 0, 5400, 0, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(monitor.ReadMaxFrequency(1, engine));
        EXPECT_EQ(link.state.highFrequency, c.p0102 > 3000 ? 1 : 0);
        int fault = 0;
        ASSERT_TRUE(monitor.ReadDriveValues(1, engine, fault));
        EXPECT_FLOAT_EQ(engine.driveStatus[StatusSetFrequency], c.frequency);
        EXPECT_FLOAT_EQ(engine.driveStatus[StatusOutputFrequency], c.frequency);
        bool ok = true;
        for (const int v : {1, 2, 8}) {
            const ClassifiedOperand reference{ClassifiedOperand::Kind::Analog, 0, v, 0};
            EXPECT_EQ(monitor.ReadOperandFromDrive(1, reference, engine, ok), 4000) << "V" << v;
        }
        EXPECT_TRUE(ok);
    }
    link.ExpectTimeouts();
    link.sim.InjectFault({.kind = drivesim::FaultKind::Silence});
    EXPECT_FALSE(monitor.ReadMaxFrequency(1, engine));
}

// A pass of the watch is taken only when beyond doubt. A line that repeats
// 01-02's reply (0 here) gives it to the run register's read, which would
// say that the PLC stopped; the pass runs again and takes the drive's state.
// A line that repeats every reply keeps the pass in doubt: nothing is taken,
// so the window shows nothing and no forcing is decided on it.
TEST_P(LadderMonitor, APassIsTakenOnlyBeyondDoubt) {
    struct Case {
        const char* name;
        int times;  // replies repeated from the pass's first on; 0: none
        ReadCheck check;
    };
    const Case cases[] = {{"clean", 0, ReadCheck::Clean},
                          {"01-02's reply repeated once", 1, ReadCheck::Clean},
                          {"every reply repeated", -1, ReadCheck::InDoubt}};
    SetLine(0,
            "I01---------\x07"
            "C02");
    link.sim.SetRegister(0x0102, 0);
    link.sim.SetRegister(0xA600, 1);
    link.sim.SetRegisters(0xA401, {0x0400, 0, 0, 0, 0, 0, 0x0100});
    link.sim.SetRegisters(0x2520, {0x0001, 9, 0, 5000, 4990, 0, 5400, 123, 0, 0, 0, 0, 0, 0, 0});
    link.sim.SetRegister(0xA22B + 4, 17);  // C2 count
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.sim.ClearFaults();
        if (c.times != 0) link.sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .times = c.times});
        LadderScanEngine values = engine;
        values.driveStatus[StatusOutputCurrent] = 1.0f;
        link.ClearLog();
        const MonitorPass pass = monitor.ReadPass(1, values, true, 5000, 0);
        EXPECT_EQ(pass.check, c.check);
        const std::vector<std::string> requests = link.Requests();
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "R 0102 1"), c.times == 0 ? 1 : 2)
            << "a pass with input nobody asked for runs once more";
        if (c.check != ReadCheck::Clean) {
            EXPECT_FLOAT_EQ(values.driveStatus[StatusOutputCurrent], 1.0f) << "nothing taken";
            EXPECT_EQ(values.counters[1].count, 0);
            continue;
        }
        EXPECT_TRUE(pass.state.running);
        EXPECT_EQ(pass.state.elements[0], 0x0400);
        EXPECT_EQ(pass.state.elements[6], 0x0100);
        EXPECT_TRUE(pass.driveValues);
        EXPECT_EQ(pass.faultCode, 9);
        EXPECT_FLOAT_EQ(values.driveStatus[StatusOutputCurrent], 12.3f);
        EXPECT_EQ(values.counters[1].count, 17);
        // The window's engine takes the drive values, not the program's states.
        LadderScanEngine shown = engine;
        TakeDriveValues(shown, values);
        EXPECT_FLOAT_EQ(shown.driveStatus[StatusOutputCurrent], 12.3f);
        EXPECT_EQ(shown.counters[1].count, 17);
        EXPECT_EQ(shown.runFlag, 1);
    }
    // A read that fails ends the pass as failed.
    link.sim.ClearFaults();
    link.ExpectTimeouts();
    link.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 1});
    LadderScanEngine values = engine;
    EXPECT_EQ(monitor.ReadPass(1, values, false, 5000, 0).check, ReadCheck::Failed);
}

std::string LineName(const testing::TestParamInfo<bool>& param) {
    return param.param ? "Pty" : "Tcp";
}

INSTANTIATE_TEST_SUITE_P(Link, LadderMonitor, testing::Values(false, true), LineName);

TEST(LadderMonitorOperands, ClassifyTakesOnlyNumbersTheKindHas) {
    using Kind = ClassifiedOperand::Kind;
    struct Case {
        BlockOperand op;
        Kind kind;
        int number;
        int64_t value;
    };
    for (const Case& c :
         {Case{{0x01, 0x23, 0x45}, Kind::Constant, 0, 12345}, Case{{0xB3, 1, 0}, Kind::Timer, 3, 0},
          Case{{0xC0, 0, 0}, Kind::Constant, 0, 0},                                          // timer 0
          Case{{0xB9, 0, 0}, Kind::Constant, 0, 0},                                          // timer 9
          Case{{0xD0, 0, 0}, Kind::Constant, 0, 0},                                          // counter 0
          Case{{0xD8, 0, 0}, Kind::Analog, 8, 0}, Case{{0xE0, 0, 0}, Kind::Constant, 0, 0},  // V0
          Case{{0xA0, 1, 4}, Kind::As, 4, 0}, Case{{0xA0, 2, 5}, Kind::Constant, 0, 0},      // MD 5
          Case{{0xF1, 0, 0}, Kind::Constant, 0, 0}}) {
        const ClassifiedOperand got = ClassifyOperand(c.op);
        EXPECT_EQ(got.kind, c.kind) << int(c.op.x);
        EXPECT_EQ(got.number, c.number) << int(c.op.x);
        EXPECT_EQ(got.value, c.value) << int(c.op.x);
    }
    EXPECT_EQ(ClassifyOperand(AsMdOperand{0x12, 0x34, 0x56}).value, -23456);
    EXPECT_EQ(ClassifyOperand(AsMdOperand{0x12, 0x34, 0xFF}).value, 1234);
    EXPECT_EQ(ClassifyOperand(AsMdOperand{0x30, 9, 0}).kind, Kind::Constant);  // counter 9
}

}  // namespace
