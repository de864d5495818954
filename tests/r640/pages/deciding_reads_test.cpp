// The reads that decide what a write does (lock, run state, firmware) on a
// line that repeats a reply or lets a late one land on the next command:
// Write, a group write and a row write each send exactly what a clean line
// sends, or nothing, and the message says which.
#include <string>
#include <vector>

#include "pages_fixture.h"
#include "r640/link/link_texts.h"
#include "r640/shell/drive_commands.h"
#include "support/write_relay_checks.h"

namespace {

using Command = WriteKind;

class R640DecidingReads : public PagesFixture, public ::testing::WithParamInterface<Command> {
protected:
    // A linked drive whose command writes something. 13-07 reads 1 (not
    // locked) and the status word 2 (stopped): a copy of either taken as the
    // other reads as a running or a locked drive.
    void Prepare() {
        Link({.pty = pty});
        drive->sim.SetRegister(0x0D07, 1);
        drive->sim.SetRegister(0x2520, 2);
        link = std::make_unique<ShellLink>(ShellLink{drive->session, drive->transfer, drive->transport});
        switch (GetParam()) {
            case Command::WriteAll:
                break;
            case Command::GroupWrite:
                Group(4).Page(1).Values().SetSelection(1026, 4);
                break;
            case Command::RowWrite:
                row = &Page(kPara00Page2A);
                row->Values().SetText(1034, "599.00");
                break;
        }
    }

    WriteOutcome Run() {
        drive->ClearLog();
        Messages().clear();
        switch (GetParam()) {
            case Command::WriteAll:
                WriteProject(*link, *document, 1);
                break;
            case Command::GroupWrite:
                group->Transmit();
                break;
            case Command::RowWrite:
                row->OnRowButton(0);
                break;
        }
        return {Writes(), Messages(), {}};
    }

    WriteCommand UnderTest() {
        return {.prepare = [this] { Prepare(); },
                .run = [this] { return Run(); },
                .sim = [this]() -> drivesim::DriveSim& { return drive->sim; },
                .setReplyTimeout = [this](int ms) { drive->transport.SetReplyTimeout(ms); },
                .useLine = [this](bool onPty) { pty = onPty; },
                .knowThePromptDrive = [this] { drive->KnowThePromptDrive(0x0D07); }};
    }

    std::unique_ptr<ShellLink> link;
    ParaPageCore* row = nullptr;
    bool pty = false;  // link over a pseudo terminal, else TCP
};

TEST_P(R640DecidingReads, ARepeatedReplyAtEachReadChangesNothingThatIsWritten) {
    CheckRepeatedRepliesAtTheReads(UnderTest());
}

// The command's reads are its own to prove while another thread's watch is
// open, as the watchdog's or a monitoring window's may be.
TEST_P(R640DecidingReads, ARepeatedReplyAtEachReadWhileAnotherThreadWatchesChangesNothing) {
    CheckRepeatedRepliesWhileAnotherThreadWatches(UnderTest(),
                                                  [this]() -> CSerial& { return drive->transport; });
}

// Write, a row write and Transmit Group each tell the refusal, not the read's text.
TEST_P(R640DecidingReads, ALineThatRepeatsEveryReplyWritesNothingAndSaysSo) {
    CheckALineThatRepeatsEveryReply(UnderTest());
}

TEST_P(R640DecidingReads, ALateReplyOfAFailedCommandLandsOnTheFirstRead) {
    CheckALateReplyAtTheFirstRead(UnderTest());
}

TEST_P(R640DecidingReads, WritesBehindARelayLeaveTheDriveWithWhatIsSaid) {
    CheckTheEchoesBehindARelay(UnderTest());
}

// Behind a line that hears itself, the drive's answer decides every write.
TEST_P(R640DecidingReads, ALineThatEchoesRequestsChangesNothing) {
    CheckAnEchoingLine(UnderTest());
}

// Another talker on the line never keeps the command waiting, nor makes it
// write what a clean line does not.
TEST_P(R640DecidingReads, AnotherTalkerOnTheLineEndsTheCommandInTime) {
    CheckAnotherTalkerOnTheLine(UnderTest());
}

INSTANTIATE_TEST_SUITE_P(Commands, R640DecidingReads,
                         ::testing::Values(Command::WriteAll, Command::GroupWrite, Command::RowWrite),
                         WriteKindName{});

}  // namespace
