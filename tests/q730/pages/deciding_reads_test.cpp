// The reads that decide what a write does (lock, run state, drive code,
// model variant, firmware, control mode) on a line that repeats a reply or
// lets a late one land on the next command: Write, a group write and a row
// write each send exactly what a clean line sends, or nothing, and the
// message says which.
#include <string>
#include <vector>

#include "pages_test_support.h"
#include "q730/link/link_strings.h"
#include "q730/link/write_all.h"
#include "support/write_relay_checks.h"

namespace {

using Command = WriteKind;

class Q730DecidingReads : public PagesFixture, public ::testing::WithParamInterface<Command> {
protected:
    // A drive of firmware 1.44 linked to a project whose command writes
    // something. The lock word reads 1 (not locked) and the status word 2
    // (stopped): a copy of either taken as the other reads as a running or
    // a locked drive.
    void Prepare() {
        Link();
        drive->sim.SetRegister(0x0D07, 1);
        drive->sim.SetRegister(0x2520, 2);
        drive->ui.answer = true;
        switch (GetParam()) {
            case Command::WriteAll:
                break;
            case Command::GroupWrite:
                Group(0).Page(0).Values().SetSelection(1003, 1);
                break;
            case Command::RowWrite:
                row = &Page(kPara00Page1);
                row->Values().SetSelection(1003, 1);
                break;
        }
    }

    WriteOutcome Run() {
        drive->ClearLog();
        Messages().clear();
        drive->ui.questions.clear();
        switch (GetParam()) {
            case Command::WriteAll:
                WriteToDrive(drive->session, drive->transfer, {.station = 1});
                break;
            case Command::GroupWrite:
                group->Transmit();
                break;
            case Command::RowWrite:
                row->OnRowButton(1);
                break;
        }
        return {Writes(), Messages(), drive->ui.questions};
    }

    WriteCommand UnderTest() {
        return {.prepare = [this] { Prepare(); },
                .run = [this] { return Run(); },
                .sim = [this]() -> drivesim::DriveSim& { return drive->sim; },
                .setReplyTimeout = [this](int ms) { drive->transport.SetReplyTimeout(ms); },
                .doubtText = Text(kStrRepliesInDoubt)};
    }

    ParaPageCore* row = nullptr;
};

TEST_P(Q730DecidingReads, ARepeatedReplyAtEachReadChangesNothingThatIsWritten) {
    CheckRepeatedRepliesAtTheReads(UnderTest());
}

TEST_P(Q730DecidingReads, ALateReplyOfAFailedCommandLandsOnTheFirstRead) {
    CheckALateReplyAtTheFirstRead(UnderTest());
}

TEST_P(Q730DecidingReads, WritesBehindARelayLeaveTheDriveWithWhatIsSaid) {
    CheckTheEchoesBehindARelay(UnderTest());
}

// A drive that does not answer is told as a time-out.
TEST_P(Q730DecidingReads, ASilentDriveIsATimeOut) {
    Prepare();
    drive->ExpectTimeouts();
    drive->sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    const WriteOutcome got = Run();
    EXPECT_TRUE(got.writes.empty());
    EXPECT_EQ(got.messages, std::vector<std::string>{Text(kStrTimeout)});
}

INSTANTIATE_TEST_SUITE_P(Commands, Q730DecidingReads,
                         ::testing::Values(Command::WriteAll, Command::GroupWrite, Command::RowWrite),
                         WriteKindName{});

}  // namespace
