// The reads that decide what a write does (lock, run state, firmware) on a
// line that repeats a reply or lets a late one land on the next command:
// Write, a group write and a row write each send exactly what a clean line
// sends, or nothing, and the message says which.
#include <string>
#include <vector>

#include "pages_fixture.h"
#include "r640/link/link_texts.h"
#include "r640/shell/drive_commands.h"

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
};

class R640DecidingReads : public PagesFixture, public ::testing::WithParamInterface<Command> {
protected:
    // A linked drive whose command writes something. 13-07 reads 1 (not
    // locked) and the status word 2 (stopped): a copy of either taken as the
    // other reads as a running or a locked drive.
    void Prepare() {
        Link();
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

    Outcome Run() {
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
        return {Writes(), Messages()};
    }

    // The command on a clean line, and the reads of one register it makes
    // before its first write: where a repeated reply lands.
    Outcome Reference(std::vector<int>& reads) {
        Prepare();
        const Outcome right = Run();
        EXPECT_FALSE(right.writes.empty()) << testing::PrintToString(right.messages);
        const std::vector<std::string> frames = Frames();
        const auto singleRead = [](const std::string& frame) {
            return frame.substr(3, 2) == "03" && frame.substr(12, 5) == "00 01";
        };
        for (size_t i = 0; i + 1 < frames.size() && singleRead(frames[i + 1]); ++i) {
            if (singleRead(frames[i])) reads.push_back(static_cast<int>(i));
        }
        EXPECT_GE(reads.size(), 1u);
        return right;
    }

    // Exactly what the clean line wrote, said as it said it; or nothing,
    // with the one message that the replies are in doubt.
    static void ExpectAllOrNothing(const Outcome& got, const Outcome& right) {
        if (got.writes.empty()) {
            EXPECT_EQ(got.messages, std::vector<std::string>{kTextRepliesInDoubt});
            return;
        }
        EXPECT_EQ(got.writes, right.writes);
        EXPECT_EQ(got.messages, right.messages);
    }

    std::unique_ptr<ShellLink> link;
    ParaPageCore* row = nullptr;
};

TEST_P(R640DecidingReads, ARepeatedReplyAtEachReadChangesNothingThatIsWritten) {
    std::vector<int> reads;
    const Outcome right = Reference(reads);
    for (int repeated : reads) {
        SCOPED_TRACE("the reply to request " + std::to_string(repeated) + " repeated");
        Prepare();
        drive->sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = repeated});
        ExpectAllOrNothing(Run(), right);
    }
}

TEST_P(R640DecidingReads, ALateReplyOfAFailedCommandLandsOnTheFirstRead) {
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

// The echoes of the writes themselves, at the first, a middle and the last
// write: a repeated echo is never taken for another write's (nor does it hide
// the drive refusing the next), and a held one stops the command with its
// one message, the drive holding what went out before it; the next command
// meets the held echo and writes it all.
TEST_P(R640DecidingReads, WritesBehindARelayLeaveTheDriveWithWhatIsSaid) {
    std::vector<int> reads;
    const Outcome right = Reference(reads);
    std::vector<int> writes;
    const std::vector<std::string> frames = Frames();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].substr(3, 2) == "06" || frames[i].substr(3, 2) == "10") writes.push_back(static_cast<int>(i));
    }
    ASSERT_FALSE(writes.empty());
    // Where two writes follow each other, the second may take the first's copy.
    size_t pair = 0;
    while (pair + 1 < writes.size() && writes[pair + 1] != writes[pair] + 1) ++pair;
    for (size_t n : {size_t{0}, pair, writes.size() / 2, writes.size() - 1}) {
        SCOPED_TRACE("at " + frames[static_cast<size_t>(writes[n])]);
        Prepare();
        drive->sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = writes[n]});
        const Outcome repeated = Run();
        EXPECT_EQ(repeated.writes, right.writes);
        EXPECT_EQ(repeated.messages, right.messages);
        if (n + 1 < writes.size() && writes[n + 1] == writes[n] + 1) {
            // The drive refuses the next write: its refusal, not the copy
            // ahead of it, is the answer, and the command stops there.
            Prepare();
            drive->sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = writes[n]});
            drive->sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 3});
            const Outcome refused = Run();
            EXPECT_EQ(refused.writes, std::vector<std::string>(right.writes.begin(), right.writes.begin() + n + 2));
            ASSERT_EQ(refused.messages.size(), 1u);
            EXPECT_TRUE(right.messages.empty() || refused.messages[0] != right.messages.back())
                << "a write that stopped does not say it is done";
        }

        Prepare();
        drive->ExpectTimeouts();
        drive->sim.InjectFault({.kind = drivesim::FaultKind::HoldUntilNext, .skip = writes[n]});
        const Outcome held = Run();
        // The drive took the write whose echo was held: it is the last one.
        EXPECT_EQ(held.writes, std::vector<std::string>(right.writes.begin(), right.writes.begin() + n + 1));
        ASSERT_EQ(held.messages.size(), 1u);
        EXPECT_TRUE(right.messages.empty() || held.messages[0] != right.messages.back())
            << "a write that stopped does not say it is done";
        drive->transport.SetReplyTimeout(kReplyPatienceMs);
        const Outcome again = Run();
        EXPECT_EQ(again.writes, right.writes);
        EXPECT_EQ(again.messages, right.messages);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, R640DecidingReads,
                         ::testing::Values(Command::WriteAll, Command::GroupWrite, Command::RowWrite),
                         CommandName{});

}  // namespace
