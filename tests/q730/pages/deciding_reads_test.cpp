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

namespace {

enum class Command { WriteAll, GroupWrite, RowWrite };

struct CommandName {
    std::string operator()(const ::testing::TestParamInfo<Command>& param) const {
        const char* names[] = {"WriteAll", "GroupWrite", "RowWrite"};
        return names[static_cast<int>(param.param)];
    }
};

struct Outcome {
    std::vector<std::string> writes;  // the frames of functions 0x06 and 0x10
    std::vector<std::string> messages;
    std::vector<std::string> questions;
};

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

    Outcome Run() {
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

    // The command on a clean line, and the single-register reads it makes
    // before its first write: where a repeated reply lands.
    Outcome Reference(std::vector<int>& reads) {
        Prepare();
        const Outcome right = Run();
        EXPECT_FALSE(right.writes.empty());
        const std::vector<std::string> requests = drive->Requests();
        for (size_t i = 0; i + 1 < requests.size() && requests[i + 1][0] == 'R'; ++i) {
            if (requests[i].ends_with(" 1") && requests[i + 1].ends_with(" 1")) reads.push_back(static_cast<int>(i));
        }
        EXPECT_GE(reads.size(), 3u);
        return right;
    }

    // Exactly what the clean line wrote, said as it said it; or nothing,
    // with the one message that the replies are in doubt.
    static void ExpectAllOrNothing(const Outcome& got, const Outcome& right) {
        if (got.writes.empty()) {
            EXPECT_EQ(got.messages, std::vector<std::string>{Text(kStrRepliesInDoubt)});
            return;
        }
        EXPECT_EQ(got.writes, right.writes);
        EXPECT_EQ(got.messages, right.messages);
        EXPECT_EQ(got.questions, right.questions);
    }

    ParaPageCore* row = nullptr;
};

TEST_P(Q730DecidingReads, ARepeatedReplyAtEachReadChangesNothingThatIsWritten) {
    std::vector<int> reads;
    const Outcome right = Reference(reads);
    for (int repeated : reads) {
        SCOPED_TRACE("the reply to request " + std::to_string(repeated) + " repeated");
        Prepare();
        drive->sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = repeated});
        ExpectAllOrNothing(Run(), right);
    }
}

TEST_P(Q730DecidingReads, ALateReplyOfAFailedCommandLandsOnTheFirstRead) {
    std::vector<int> reads;
    const Outcome right = Reference(reads);
    Prepare();
    // The command fails: its second read's reply comes only as the next
    // command's first request goes out.
    drive->ExpectTimeouts();
    drive->sim.InjectFault({.kind = drivesim::FaultKind::HoldUntilNext, .skip = 1});
    EXPECT_TRUE(Run().writes.empty());
    drive->transport.SetReplyTimeout(kReplyPatienceMs);
    ExpectAllOrNothing(Run(), right);
}

// A drive that does not answer is told as a time-out.
TEST_P(Q730DecidingReads, ASilentDriveIsATimeOut) {
    Prepare();
    drive->ExpectTimeouts();
    drive->sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    const Outcome got = Run();
    EXPECT_TRUE(got.writes.empty());
    EXPECT_EQ(got.messages, std::vector<std::string>{Text(kStrTimeout)});
}

INSTANTIATE_TEST_SUITE_P(Commands, Q730DecidingReads,
                         ::testing::Values(Command::WriteAll, Command::GroupWrite, Command::RowWrite),
                         CommandName{});

}  // namespace
