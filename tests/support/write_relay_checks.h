// The checks of a command that reads what decides it and then writes, run on
// a line whose relay repeats a reply or holds one back, for both programs'
// write commands: the drive ends with exactly what a clean line writes, or
// with what the command says it wrote.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drivesim/drive_sim.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "support/relay_cases.h"
#include "support/reply_timeouts.h"
#include "support/watch_elsewhere.h"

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
    // Chooses the line the next `prepare` links over: a pseudo terminal or TCP.
    std::function<void(bool pty)> useLine = {};
    // Reads until the link has timed a prompt reply of the drive (see
    // prompt_reply.h), the log cleared after; may be empty. Runs that are
    // compared request by request then make the same requests on a busy
    // machine too: a write whose reply came far sooner than the only replies
    // timed before is read back.
    std::function<void()> knowThePromptDrive = {};
    // Where the command asks the drive a question only to decide whether a
    // few parameters go, a question that fails on the line leaves them out
    // and the command goes on. Whether `got`, with the clean line's writes,
    // is the clean line's ending `right` but for parameters named as left
    // out for that reason, the drive holding its own values of them (checked
    // here). None: the command asks no such question.
    std::function<bool(const WriteOutcome& got, const WriteOutcome& right)> leftOutOnAFailedQuestion = {};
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
// one message that nothing was written, the reads before the write not
// confirmed (in doubt, or not proved in order by the link).
inline void ExpectAllOrNothing(const WriteOutcome& got, const WriteOutcome& right) {
    if (got.writes.empty()) {
        ASSERT_EQ(got.messages.size(), 1u) << testing::PrintToString(got.messages);
        EXPECT_TRUE(TellsWriteRefused(got.messages[0])) << got.messages[0];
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

// A command's link as WaitBrieflyOnlyForFaults sets its time-out.
struct CommandTimeouts {
    const WriteCommand& command;
    void SetReplyTimeout(int ms) const { command.setReplyTimeout(ms); }
};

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
// closing read not there to meet it. The copy goes out `copyAheadMs` ahead of
// the reply it displaces (0: the two in one write).
inline void CheckRepeatedRepliesAtTheReads(const WriteCommand& command, int copyAheadMs = 0) {
    std::vector<drivesim::LoggedRequest> log;
    const WriteOutcome right = CleanWrite(command, log);
    int repeats = 0;
    for (size_t i = 0; i + 1 < log.size(); ++i) {
        const size_t next = write_relay::PastClosingRead(log, i + 1);
        if (next >= log.size() || !write_relay::IsRead(log[next], 1)) break;
        if (!write_relay::IsRead(log[i], 1)) continue;
        SCOPED_TRACE("the reply to request " + std::to_string(i) + " repeated");
        command.prepare();
        command.sim().InjectFault(
            {.kind = drivesim::FaultKind::RepeatReply, .delayMs = copyAheadMs, .skip = static_cast<int>(i)});
        write_relay::ExpectAllOrNothing(command.run(), right);
        ++repeats;
    }
    EXPECT_GE(repeats, 1);
}

// The repeated replies above while another thread's read watch is open on
// the link (`link` gives it once the command is prepared), as a background
// reader's is: the command's reads are its own to prove. The displaced reply
// comes 30 ms after the copy, once the read has ended: only the command's own
// closing read meets it before the command acts.
inline void CheckRepeatedRepliesWhileAnotherThreadWatches(WriteCommand command,
                                                          const std::function<CSerial&()>& link) {
    std::unique_ptr<WatchElsewhere> other;
    const std::function<void()> prepare = command.prepare;
    command.prepare = [&] {
        other.reset();
        prepare();
        other = std::make_unique<WatchElsewhere>(link());
    };
    CheckRepeatedRepliesAtTheReads(command, 30);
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
    write_relay::ExpectAllOrNothing(command.run(), right);
}

// The echoes of the writes themselves, at the first, a middle and the last
// write and where two writes follow each other: a repeated echo is never
// taken for another write's (nor does it hide the drive refusing the next),
// and a held one is the write's answer, brought by the write's read-back
// ahead of that read's own reply: the command writes it all, as the next
// command does.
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
        // Only the held reply is waited for briefly.
        const write_relay::CommandTimeouts timeouts{command};
        WaitBrieflyOnlyForFaults(command.sim(), timeouts);
        command.sim().InjectFault({.kind = drivesim::FaultKind::HoldUntilNext, .skip = writes[n]});
        const WriteOutcome held = command.run();
        command.sim().SetNextReplyWatch(nullptr);
        command.setReplyTimeout(kReplyPatienceMs);
        EXPECT_EQ(held.writes, right.writes);
        EXPECT_EQ(held.messages, right.messages);
        const WriteOutcome again = command.run();
        EXPECT_EQ(again.writes, right.writes);
        EXPECT_EQ(again.messages, right.messages);
    }
}

namespace write_relay {

// What a command did and the registers its clean writes address, as the
// drive holds them afterwards.
struct Held {
    WriteOutcome outcome;
    std::vector<uint16_t> registers;
};

// The registers a clean line's writes address (0x06: its register; 0x10:
// each of its count).
inline std::vector<uint16_t> AddressedRegisters(const std::vector<drivesim::LoggedRequest>& log) {
    std::vector<uint16_t> addresses;
    for (const drivesim::LoggedRequest& request : log) {
        if (!IsWrite(request)) continue;
        const std::vector<uint8_t>& b = request.bytes;
        const uint16_t first = static_cast<uint16_t>(b[2] << 8 | b[3]);
        const int count = b[1] == 0x06 ? 1 : (b[4] << 8 | b[5]);
        for (int i = 0; i < count; ++i) addresses.push_back(static_cast<uint16_t>(first + i));
    }
    return addresses;
}

// The command on a line that echoes every request or not, with the drive
// answering as `fault` says.
// A register the drive holds at another value than the write brings, so
// that the register tells whether the write was taken.
struct Preset {
    uint16_t address;
    uint16_t value;
};

inline Held RunEchoing(const WriteCommand& command, bool echo, const std::optional<drivesim::Fault>& fault,
                       const std::vector<uint16_t>& addresses, int replyTimeoutMs,
                       const std::optional<Preset>& preset = std::nullopt) {
    command.prepare();
    if (command.knowThePromptDrive) command.knowThePromptDrive();
    if (preset) command.sim().SetRegister(preset->address, preset->value);
    // A brief wait is for the replies the fault withholds only: a busy
    // machine never fails the command on the others.
    const CommandTimeouts timeouts{command};
    if (replyTimeoutMs < kReplyPatienceMs) {
        WaitBrieflyOnlyForFaults(command.sim(), timeouts);
    } else {
        command.setReplyTimeout(replyTimeoutMs);
    }
    command.sim().EchoRequests(echo);
    if (fault) command.sim().InjectFault(*fault);
    Held held{command.run(), {}};
    command.sim().SetNextReplyWatch(nullptr);
    for (uint16_t address : addresses) held.registers.push_back(command.sim().GetRegister(address));
    return held;
}

}  // namespace write_relay

// A line whose relay repeats every reply: the reads that decide the write
// stay in doubt, so nothing is sent and the drive keeps every register the
// clean write addresses; the one message says that nothing was written,
// never the read's own text of replies in doubt ("The project is unchanged").
inline void CheckALineThatRepeatsEveryReply(const WriteCommand& command) {
    std::vector<drivesim::LoggedRequest> log;
    CleanWrite(command, log);
    const std::vector<uint16_t> addresses = write_relay::AddressedRegisters(log);
    command.prepare();
    std::vector<uint16_t> before;
    for (uint16_t address : addresses) before.push_back(command.sim().GetRegister(address));
    command.sim().InjectFault({.kind = drivesim::FaultKind::RepeatReply, .times = -1});
    const WriteOutcome got = command.run();
    EXPECT_TRUE(got.writes.empty()) << testing::PrintToString(got.writes);
    std::vector<uint16_t> after;
    for (uint16_t address : addresses) after.push_back(command.sim().GetRegister(address));
    EXPECT_EQ(after, before);
    ASSERT_EQ(got.messages.size(), 1u) << testing::PrintToString(got.messages);
    EXPECT_TRUE(write_relay::TellsWriteRefused(got.messages[0])) << got.messages[0];
    EXPECT_EQ(got.messages[0].find("The project is unchanged"), std::string::npos) << got.messages[0];
}

// A line that hears itself, over a pseudo terminal and over TCP: the drive
// accepting every write, refusing (exception 06) or not answering the first
// write of one register and the first of several, and refusing every write
// from the first on. The command does and says exactly what it does and
// says on a line without echo where the drive answers the same, and leaves
// the drive holding the same: the drive's answer decides, never the echo.
inline void CheckAnEchoingLine(const WriteCommand& command) {
    using drivesim::Fault;
    using drivesim::FaultKind;
    for (bool pty : {false, true}) {
        SCOPED_TRACE(pty ? "over a pseudo terminal" : "over TCP");
        command.useLine(pty);
        std::vector<drivesim::LoggedRequest> log;
        CleanWrite(command, log);
        const std::vector<uint16_t> addresses = write_relay::AddressedRegisters(log);
        std::vector<std::pair<std::string, std::optional<Fault>>> answers = {{"accepting", std::nullopt}};
        // A silent drive behind an echo: the link reads the written register
        // to tell the write's echo from its reply, so the first write of one
        // register meets a value it changes.
        std::optional<write_relay::Preset> preset;
        for (uint8_t function : {uint8_t{0x06}, uint8_t{0x10}}) {
            const auto first =
                std::find_if(log.begin(), log.end(), [&](const drivesim::LoggedRequest& request) {
                    return write_relay::IsWrite(request) && request.bytes[1] == function;
                });
            if (first == log.end()) continue;
            const int at = static_cast<int>(first - log.begin());
            const std::string which =
                function == 0x06 ? "the first write of one register" : "the first write of several registers";
            answers.push_back(
                {"refusing " + which, Fault{.kind = FaultKind::Exception, .exceptionCode = 6, .skip = at}});
            answers.push_back({"silent at " + which, Fault{.kind = FaultKind::Silence, .skip = at}});
            if (function == 0x06) {
                const std::vector<uint8_t>& write = first->bytes;
                const uint16_t written = static_cast<uint16_t>(write[4] << 8 | write[5]);
                preset = write_relay::Preset{static_cast<uint16_t>(write[2] << 8 | write[3]),
                                             static_cast<uint16_t>(written ^ 1)};
                answers.push_back(
                    {"refusing every write from " + which,
                     Fault{.kind = FaultKind::Exception, .exceptionCode = 6, .skip = at, .times = -1}});
            }
        }
        for (const auto& [name, fault] : answers) {
            SCOPED_TRACE("the drive " + name);
            const bool silent = fault && fault->kind == FaultKind::Silence;
            const int timeoutMs = silent ? kSilentDriveTimeoutMs : kReplyPatienceMs;
            const std::optional<write_relay::Preset> changed = silent ? preset : std::nullopt;
            const write_relay::Held plain =
                write_relay::RunEchoing(command, false, fault, addresses, timeoutMs, changed);
            const write_relay::Held echoed =
                write_relay::RunEchoing(command, true, fault, addresses, timeoutMs, changed);
            EXPECT_EQ(echoed.outcome.writes, plain.outcome.writes);
            EXPECT_EQ(echoed.outcome.messages, plain.outcome.messages);
            EXPECT_EQ(echoed.outcome.questions, plain.outcome.questions);
            EXPECT_EQ(echoed.registers, plain.registers);
        }
    }
}

// Another talker on the line while the command runs: it ends while the talker
// talks, having done exactly what a clean line does, the drive holding what
// the clean line leaves it (or that, with parameters it could not ask about
// left out and named so); or having sent what a clean line sends first and
// nothing else, with one message. Once the talker stops, the command runs as
// on a clean line.
inline void CheckAnotherTalkerOnTheLine(const WriteCommand& command) {
    const auto held = [&](const std::vector<uint16_t>& addresses) {
        std::vector<uint16_t> values;
        for (uint16_t address : addresses) values.push_back(command.sim().GetRegister(address));
        return values;
    };
    for (bool pty : {false, true}) {
        command.useLine(pty);
        for (const ChatterCase& talk : kChatterCases) {
            SCOPED_TRACE(std::string(talk.name) + (pty ? " over a pseudo terminal" : " over TCP"));
            std::vector<drivesim::LoggedRequest> log;
            const WriteOutcome right = CleanWrite(command, log);
            const std::vector<uint16_t> addresses = write_relay::AddressedRegisters(log);
            const std::vector<uint16_t> written = held(addresses);
            command.prepare();
            WriteOutcome got;
            EXPECT_TRUE(EndsWhileTalking(command.sim(), talk.chatter, [&] { got = command.run(); }));
            const bool whole =
                got.writes == right.writes &&
                (got.messages == right.messages ||
                 (command.leftOutOnAFailedQuestion && command.leftOutOnAFailedQuestion(got, right)));
            if (whole) {
                EXPECT_EQ(held(addresses), written) << "the drive holds what the clean line wrote";
            } else {
                ASSERT_LE(got.writes.size(), right.writes.size()) << testing::PrintToString(got.writes);
                EXPECT_EQ(got.writes, write_relay::FirstWrites(right, got.writes.size()));
                EXPECT_EQ(got.messages.size(), 1u) << testing::PrintToString(got.messages);
            }
            const WriteOutcome after = command.run();
            EXPECT_EQ(after.writes, right.writes);
            EXPECT_EQ(after.messages, right.messages);
        }
    }
}
