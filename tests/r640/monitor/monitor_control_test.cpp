// The R640 monitor control window's drive side: the control word buttons on a
// fresh read, the jogs against the last poll, the frequency command within
// the limits and the frequency filter.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "live_support.h"
#include "r640/monitor/control_core.h"
#include "r640/monitor/live_texts.h"
#include "shared/base/field_value.h"
#include "shared/base/string_table.h"
#include "support/refused_write.h"

using namespace r640;

namespace {

class MonitorControl : public ::testing::Test {
protected:
    LiveDrive drive;
    MonitorControlCore core{drive.port};
};

TEST_F(MonitorControl, ButtonsChangeOneBitOfTheWordAsRead) {
    const struct {
        ControlButton button;
        uint16_t before;
        uint16_t written;
    } cases[] = {
        {ControlButton::Run, 0x0102, 0x0103},
        {ControlButton::Run, 0x0001, 0x0001},  // written unchanged on a running drive
        {ControlButton::Stop, 0x0003, 0x0002},
        {ControlButton::Forward, 0x0003, 0x0001},
        {ControlButton::Reverse, 0x0001, 0x0003},
        {ControlButton::Abnormal, 0x0001, 0x0005},
        {ControlButton::FaultReset, 0x0004, 0x000C},  // the reset bit stays set
    };
    drive.KnowThePromptDrive(0x2501);
    for (const auto& c : cases) {
        drive.sim.SetRegister(0x2501, c.before);
        drive.ClearLog();
        EXPECT_EQ(core.Press(1, c.button), "");
        // The word's read, its closing read, the write; STOP's read of the
        // word after it, to see the drive hold it.
        ASSERT_EQ(drive.Frames().size(), c.button == ControlButton::Stop ? 4u : 3u);
        EXPECT_EQ(drive.Frames()[0], "01 03 25 01 00 01 DE C6");
        EXPECT_EQ(drive.sim.GetRegister(0x2501), c.written) << std::hex << c.before;
    }
}

TEST_F(MonitorControl, FailedReadSendsNoWrite) {
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x52});
    EXPECT_EQ(core.Press(1, ControlButton::Run), "Communication error!");
    EXPECT_EQ(drive.Frames().size(), 1u);
    drive.ExpectTimeouts();
    // A drive silent once may answer STOP's read again; one that stays
    // silent fails it, and no write goes out.
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    drive.sim.SetRegister(0x2501, 1);
    EXPECT_EQ(core.Press(1, ControlButton::Stop), "TimeOut!");
    EXPECT_EQ(drive.sim.GetRegister(0x2501), 1);
}

// RUN whose answer was lost while the drive took it: read back, the drive
// holds the word with the run bit, and RUN is done, not a time-out.
TEST_F(MonitorControl, ARunWhoseAnswerWasLostIsDoneWhenTheDriveRuns) {
    drive.ExpectTimeoutsOnlyAtFaults();
    drive.sim.SetRegister(0x2501, 0x0102);
    drive.sim.InjectFault({.kind = drivesim::FaultKind::ShortReply,
                           .dropBytes = 3,
                           .when = [](const std::vector<uint8_t>& request) { return request[1] == 0x06; }});
    EXPECT_EQ(core.Press(1, ControlButton::Run), "");
    EXPECT_EQ(drive.sim.GetRegister(0x2501), 0x0103);
}

// The drive refuses a button's write or the frequency command: its refusal
// is told, and it holds what it held.
TEST_F(MonitorControl, AWriteTheDriveRefusesIsToldByItsRefusal) {
    drive.sim.SetRegisters(0x000C, {6000, 0});
    drive.sim.SetRegister(0x2502, 2500);
    const RefusedPress cases[] = {
        {"RUN", [&] { return core.Press(1, ControlButton::Run); }, 0x2501, 0x54,
         "Station Num 1\nDATA Over Range"},
        {"fault reset", [&] { return core.Press(1, ControlButton::FaultReset); }, 0x2501, 0x52,
         "Station Num 1\nAddress Error "},
        {"jog", [&] { return core.Jog(1, JogButton::Forward); }, 0x2501, 0x51,
         "Station Num 1\nFunction Code Error "},
        {"frequency", [&] { return core.SetFrequency(1, "20"); }, 0x2502, 0x54,
         "Station Num 1\nDATA Over Range"},
    };
    std::string polled;
    ASSERT_TRUE(core.Poll(1, polled));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t held = drive.sim.GetRegister(c.reg);
        drive.sim.InjectFault(RefusedWriteOf(c.reg, c.code));
        EXPECT_EQ(c.press(), c.told);
        EXPECT_EQ(drive.sim.GetRegister(c.reg), held) << "the drive holds what it held";
        drive.sim.ClearFaults();
    }
}

TEST_F(MonitorControl, JogsWaitForAPollAndToggleOnAFreshWord) {
    EXPECT_EQ(core.Jog(1, JogButton::Forward), "");
    EXPECT_TRUE(drive.Frames().empty()) << "no word polled yet: nothing is sent";

    std::string message;
    ASSERT_TRUE(core.Poll(1, message));
    EXPECT_EQ(core.JogLabel(JogButton::Forward), kStrJogForward);
    // Run was pressed elsewhere after the poll: the jog must not undo it.
    drive.sim.SetRegister(0x2501, 0x0001);
    EXPECT_EQ(core.Jog(1, JogButton::Forward), "");
    EXPECT_EQ(drive.sim.GetRegister(0x2501), 0x0011);

    ASSERT_TRUE(core.Poll(1, message));
    EXPECT_EQ(core.JogLabel(JogButton::Forward), kStrStopJogForward);
    EXPECT_EQ(core.JogLabel(JogButton::Reverse), kStrJogReverse);
    EXPECT_EQ(core.Jog(1, JogButton::Forward), "");
    EXPECT_EQ(drive.sim.GetRegister(0x2501), 0x0001);
}

TEST_F(MonitorControl, PollFailureKeepsTheLastWord) {
    std::string message;
    drive.sim.SetRegister(0x2501, 0x0020);
    ASSERT_TRUE(core.Poll(1, message));
    drive.sim.InjectFault({.kind = drivesim::FaultKind::BadCrc});
    EXPECT_FALSE(core.Poll(1, message));
    EXPECT_EQ(message, "CRC parity error!");
    EXPECT_EQ(core.JogLabel(JogButton::Reverse), kStrStopJogReverse);
}

TEST_F(MonitorControl, SetFrequencyWithinTheLimits) {
    drive.KnowThePromptDrive(0x000C, 2);
    drive.sim.SetRegisters(0x000C, {6000, 0});
    EXPECT_EQ(core.SetFrequency(1, "50.01"), "");
    EXPECT_EQ(drive.Frames(), (std::vector<std::string>{"01 03 00 0C 00 02 04 08", "01 03 00 0C 00 01 44 09",
                                                        "01 06 25 02 13 89 EF 90"}));
    EXPECT_EQ(drive.sim.GetRegister(0x2523), 5001) << "the drive takes the command";

    drive.ClearLog();
    EXPECT_EQ(core.SetFrequency(1, "700"), LoadString(kStrFrequencyBeyondLimits));
    EXPECT_EQ(drive.Frames().size(), 1u) << "only the limits are read";

    drive.sim.SetRegisters(0x000C, {6000, 1000});
    EXPECT_EQ(core.SetFrequency(1, "9.99"), LoadString(kStrFrequencyBeyondLimits));
    EXPECT_EQ(core.SetFrequency(1, "10"), "");
    EXPECT_EQ(drive.sim.GetRegister(0x2502), 1000);
}

// A frequency field left empty, or holding blanks only, is no value: Set
// reads and writes nothing and says what is missing.
TEST_F(MonitorControl, AnEmptyFrequencySendsNothing) {
    drive.sim.SetRegisters(0x000C, {6000, 0});
    for (const char* text : {"", " "}) EXPECT_EQ(core.SetFrequency(1, text), LoadString(kStrFieldEmpty));
    EXPECT_TRUE(drive.Frames().empty());
}

TEST(ControlFrequencyFilter, KeepsOrRestores) {
    const struct {
        const char* old;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"120", "1200", "1200"},
        {"1200.0", "1200.01", "1200.0"},
        {"12.34", "12.345", "12.34"},
        {"", ".5", ""},
        {"1.", "1..", "1."},
        {"1", "1a", "1"},
        {"5", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterControlFrequency(c.old, c.typed), c.kept) << c.typed;
}

}  // namespace
