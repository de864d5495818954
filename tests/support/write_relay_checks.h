// The checks of a command that reads what decides it and then writes, run on
// a line whose relay repeats a reply or holds one back, for both programs'
// write commands: the drive ends with exactly what a clean line writes, or
// with what the command says it wrote.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "support/reply_timeouts.h"

// The commands that write: Write (all), a group write, a row write.
enum class WriteKind { WriteAll, GroupWrite, RowWrite };

struct WriteKindName {
    std::string operator()(const ::testing::TestParamInfo<WriteKind>& param) const {
        const char* names[] = {"WriteAll", "GroupWrite", "RowWrite"};
        return names[static_cast<int>(param.param)];
    }
};

struct WriteOutcome {
    std::vector<std::string> writes;  // the frames of functions 0x06 and 0x10
    std::vector<std::string> messages;
    std::vector<std::string> questions;
};

// One command under test. `prepare` links a fresh drive and sets the command
// up; `run` carries it out with a fresh request log and no messages.
struct WriteCommand {
    std::function<void()> prepare;
    std::function<WriteOutcome()> run;
    std::function<drivesim::DriveSim&()> sim;
    std::function<void(int ms)> setReplyTimeout;
    std::string doubtText;  // the program's text of replies in doubt
};

namespace write_relay {

inline bool IsRead(const drivesim::LoggedRequest& request, int count) {
    const std::vector<uint8_t>& b = request.bytes;
    return b.size() >= 6 && b[1] == 0x03 && (b[4] << 8 | b[5]) == count;
}

// Position `at`, or the one after it when `at` is a read of more than one
// register: the closing read of a check whose reads took one register each.
inline size_t PastClosingRead(const std::vector<drivesim::LoggedRequest>& log, size_t at) {
    const bool closing =
        at < log.size() && log[at].bytes.size() >= 6 && log[at].bytes[1] == 0x03 && !IsRead(log[at], 1);
    return closing ? at + 1 : at;
}

inline bool IsWrite(const drivesim::LoggedRequest& request) {
    return request.bytes.size() >= 2 && (request.bytes[1] == 0x06 || request.bytes[1] == 0x10);
}

// Whether a message tells that the link refused a write, its reads not
// proved in order (after what the command names of the write).
inline bool TellsWriteRefused(const std::string& message) {
    return message.ends_with(LoadString(kStrWriteUnproven));
}

// Exactly what the clean line wrote, said as it said it; or nothing, with the
// one message that the replies are in doubt, or that the link refused the
// write on them.
inline void ExpectAllOrNothing(const WriteCommand& command, const WriteOutcome& got,
                               const WriteOutcome& right) {
    if (got.writes.empty()) {
        ASSERT_EQ(got.messages.size(), 1u) << testing::PrintToString(got.messages);
        if (!TellsWriteRefused(got.messages[0])) {
            EXPECT_EQ(got.messages[0], command.doubtText);
        }
        return;
    }
    EXPECT_EQ(got.writes, right.writes);
    EXPECT_EQ(got.messages, right.messages);
    EXPECT_EQ(got.questions, right.questions);
}

// The first `count` writes of a clean line.
inline std::vector<std::string> FirstWrites(const WriteOutcome& right, size_t count) {
    return {right.writes.begin(), right.writes.begin() + static_cast<std::ptrdiff_t>(count)};
}

inline void ExpectStoppedAfter(const WriteOutcome& got, const WriteOutcome& right, size_t count) {
    EXPECT_EQ(got.writes, FirstWrites(right, count));
    ASSERT_EQ(got.messages.size(), 1u);
    EXPECT_TRUE(right.messages.empty() || got.messages[0] != right.messages.back())
        << "a write that stopped does not say it is done";
}

}  // namespace write_relay

// The command on a clean line, with the request log it leaves.
inline WriteOutcome CleanWrite(const WriteCommand& command, std::vector<drivesim::LoggedRequest>& log) {
    command.prepare();
    WriteOutcome right = command.run();
    EXPECT_FALSE(right.writes.empty()) << testing::PrintToString(right.messages);
    log = command.sim().RequestLog();
    return right;
}

// A reply repeated at each read of one register that another such read
// follows before the first write, at most a closing read of more registers
// between them: where the copy lands on a deciding read, or would, were the
// closing read not there to meet it.
inline void CheckRepeatedRepliesAtTheReads(const WriteCommand& command) {
    std::vector<drivesim::LoggedRequest> log;
    const WriteOutcome right = CleanWrite(command, log);
    int repeats = 0;
    for (size_t i = 0; i + 1 < log.size(); ++i) {
        const size_t next = write_relay::PastClosingRead(log, i + 1);
        if (next >= log.size() || !write_relay::IsRead(log[next], 1)) break;
        if (!write_relay::IsRead(log[i], 1)) continue;
        SCOPED_TRACE("the reply to request " + std::to_string(i) + " repeated");
        command.prepare();
        command.sim().InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = static_cast<int>(i)});
        write_relay::ExpectAllOrNothing(command, command.run(), right);
        ++repeats;
    }
    EXPECT_GE(repeats, 1);
}

// The command fails, its second read's reply held back; the next one meets
// that reply at its first read.
inline void CheckALateReplyAtTheFirstRead(const WriteCommand& command) {
    std::vector<drivesim::LoggedRequest> log;
    const WriteOutcome right = CleanWrite(command, log);
    command.prepare();
    command.setReplyTimeout(kSilentDriveTimeoutMs);
    command.sim().InjectFault({.kind = drivesim::FaultKind::HoldUntilNext, .skip = 1});
    EXPECT_TRUE(command.run().writes.empty());
    command.setReplyTimeout(kReplyPatienceMs);
    write_relay::ExpectAllOrNothing(command, command.run(), right);
}

// The echoes of the writes themselves, at the first, a middle and the last
// write and where two writes follow each other: a repeated echo is never
// taken for another write's (nor does it hide the drive refusing the next),
// and a held one stops the command with its one message, the drive holding
// what went out up to it; the next command meets the held echo and writes it
// all.
inline void CheckTheEchoesBehindARelay(const WriteCommand& command) {
    std::vector<drivesim::LoggedRequest> log;
    const WriteOutcome right = CleanWrite(command, log);
    std::vector<int> writes;
    for (size_t i = 0; i < log.size(); ++i) {
        if (write_relay::IsWrite(log[i])) writes.push_back(static_cast<int>(i));
    }
    ASSERT_FALSE(writes.empty());
    size_t pair = 0;
    while (pair + 1 < writes.size() && writes[pair + 1] != writes[pair] + 1) ++pair;
    for (size_t n : {size_t{0}, pair, writes.size() / 2, writes.size() - 1}) {
        SCOPED_TRACE("at write " + std::to_string(n));
        command.prepare();
        command.sim().InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = writes[n]});
        const WriteOutcome repeated = command.run();
        EXPECT_EQ(repeated.writes, right.writes);
        EXPECT_EQ(repeated.messages, right.messages);
        if (n + 1 < writes.size() && writes[n + 1] == writes[n] + 1) {
            // The drive refuses the next write: its refusal, not the copy
            // ahead of it, is the answer, and the command stops there.
            command.prepare();
            command.sim().InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = writes[n]});
            command.sim().InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 3});
            write_relay::ExpectStoppedAfter(command.run(), right, n + 2);
        }
        command.prepare();
        command.setReplyTimeout(kSilentDriveTimeoutMs);
        command.sim().InjectFault({.kind = drivesim::FaultKind::HoldUntilNext, .skip = writes[n]});
        // The drive took the write whose echo was held: it is the last one.
        write_relay::ExpectStoppedAfter(command.run(), right, n + 1);
        command.setReplyTimeout(kReplyPatienceMs);
        const WriteOutcome again = command.run();
        EXPECT_EQ(again.writes, right.writes);
        EXPECT_EQ(again.messages, right.messages);
    }
}
