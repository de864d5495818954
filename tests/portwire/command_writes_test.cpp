// A command's writes of one register followed past their exchanges: a
// refusal that comes behind one is told by the command that sent it, once;
// a refusal frame that a relay repeats decides nothing; and nothing of one
// command is left to the next. The drive's registers and its request log
// judge each case, over a pseudo terminal and over TCP.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/command_writes.h"
#include "portwire/framing.h"
#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"
#include "sim_link.h"
#include "support/loopback.h"
#include "support/prompt_reply.h"
#include "support/reply_timeouts.h"

namespace {

using drivesim::FaultKind;

constexpr uint16_t kOther = 0x0106;

std::vector<uint8_t> WriteOf(uint16_t reg, uint16_t value) {
    uint8_t frame[8];
    BuildWriteRegisterFrame(1, reg, value, frame);
    return {frame, frame + 8};
}

std::vector<uint8_t> ReadOf(uint16_t reg) {
    uint8_t frame[8];
    BuildReadRegistersFrame(1, reg, 1, frame);
    return {frame, frame + 8};
}

// The drive's refusal of a write of one register: exception `code`.
std::vector<uint8_t> RefusalFrame(uint8_t code) {
    std::vector<uint8_t> frame{1, 0x86, code};
    const uint16_t crc = ModbusCrc16(3, frame.data());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

class CommandWritesTest : public testing::TestWithParam<Wire> {
protected:
    void SetUp() override {
        m_sim.SetRegister(kRegister, kBefore);
        m_sim.SetRegister(kOther, kBefore);
        m_link.SetReplyTimeout(kReplyPatienceMs);
        ASSERT_TRUE(OpenTo(m_sim, GetParam(), m_link)) << m_link.LastOpenError();
    }

    int Send(const std::vector<uint8_t>& request, ExchangeResult& result) {
        const uint32_t expected = request[1] == 0x03 ? 7 : 8;
        return m_link.CommandSend(request.data(), static_cast<uint32_t>(request.size()), m_reply, expected,
                                  result);
    }
    void ExpectAnswered(const std::vector<uint8_t>& request) {
        ExchangeResult result;
        EXPECT_EQ(Send(request, result), ErrTypeReply) << ExchangeReasonText(result.reason);
        EXPECT_EQ(result.reason, ExchangeReason::Ok) << ExchangeReasonText(result.reason);
    }

    // The line hears back only the write of kWritten to kRegister, which
    // the drive refuses (the register is read-only) well behind it: the
    // exchange takes the write heard back for its reply.
    void RefuseBehindItsEcho() {
        const std::vector<uint8_t> write = WriteOf(kRegister, kWritten);
        m_sim.SetReadOnly(kRegister);
        m_sim.EchoRequestsWhen([write](const std::vector<uint8_t>& request) { return request == write; });
        m_sim.InjectFault({.kind = FaultKind::Delay,
                           .delayMs = 100,
                           .when = [write](const std::vector<uint8_t>& request) { return request == write; }});
    }

    // Makes the drive's reply time on this link known as one too prompt to
    // tell an echo from a reply by, which turns the link's timing evidence
    // off (LineEvidence): a write of one register whose frame came far sooner
    // than the drive's fastest timed reply is read back, and on a busy
    // machine the only reply timed so far may have been slowed by the load.
    // A read whose whole call took less than that bound was timed under it;
    // a write then proves that read in order before anything is counted.
    void KnowThePromptDrive() {
        ASSERT_TRUE(TimeAPromptReply([this] {
            ExchangeResult result;
            return Send(ReadOf(kOther), result) == ErrTypeReply;
        }));
        ExpectAnswered(WriteOf(kOther, kBefore));
    }

    size_t Requests(const std::vector<uint8_t>& request) const {
        const auto log = m_sim.RequestLog();
        return static_cast<size_t>(
            std::count_if(log.begin(), log.end(), [&](const auto& r) { return r.bytes == request; }));
    }

    // How many requests the drive took after the last `request`.
    size_t RequestsAfter(const std::vector<uint8_t>& request) const {
        const auto log = m_sim.RequestLog();
        const auto last =
            std::find_if(log.rbegin(), log.rend(), [&](const auto& r) { return r.bytes == request; });
        return static_cast<size_t>(last - log.rbegin());
    }

    // The drive's request log, one frame a line, for a failure to show.
    std::string LogText() const {
        std::string text;
        char hex[4];
        for (const auto& r : m_sim.RequestLog()) {
            for (const uint8_t b : r.bytes) {
                std::snprintf(hex, sizeof hex, "%02X ", b);
                text += hex;
            }
            text += '\n';
        }
        return text;
    }

    drivesim::DriveSim m_sim;
    CSerial m_link;
    uint8_t m_reply[16] = {};
};

// The command's next exchange finds the refusal ahead of its own reply: the
// command is told, once, what the drive refused, and the drive holds what
// it held.
TEST_P(CommandWritesTest, ARefusalBehindAWriteIsToldByItsCommandOnce) {
    RefuseBehindItsEcho();
    CommandWrites writes(m_link);
    ExpectAnswered(WriteOf(kRegister, kWritten));
    ExpectAnswered(ReadOf(kOther));
    EXPECT_EQ(m_reply[3] << 8 | m_reply[4], kBefore) << "the read gets its own reply";
    const std::optional<CommandWrites::Refusal> refusal = writes.TakeRefusal();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->reg, kRegister);
    EXPECT_EQ(refusal->value, kWritten);
    EXPECT_EQ(refusal->exceptionCode, 2);
    EXPECT_FALSE(writes.TakeRefusal().has_value()) << "told once";
    EXPECT_EQ(m_sim.GetRegister(kRegister), kBefore);
    EXPECT_EQ(m_link.UnrequestedInput(), 0u) << "the refusal is the write's answer";
}

// A refusal that comes once the command that sent the write has ended
// answers no request of the next command: it is a frame nobody asked for,
// and that command has nothing to tell.
TEST_P(CommandWritesTest, ARefusalAfterItsCommandEndedDecidesNothing) {
    RefuseBehindItsEcho();
    {
        CommandWrites writes(m_link);
        ExpectAnswered(WriteOf(kRegister, kWritten));
    }
    CommandWrites next(m_link);
    ExpectAnswered(ReadOf(kOther));
    EXPECT_FALSE(next.TakeRefusal().has_value());
    EXPECT_FALSE(next.Conclude().has_value());
    EXPECT_EQ(m_link.UnrequestedInput(), 1u);
}

// A repeating relay sends a refusal frame behind a good write's reply: in
// the same read as the reply, or 30 ms after it. The drive holds the value,
// so the frame is one nobody asked for, judged so by one read of the
// register, wherever it came: the write is done, and the command has no
// refusal to tell. It does not make the line one that echoes: the writes
// after it cost one exchange each, and only the one read that judged the
// frame was added, however long the drive took to answer that read. A write
// outside a command is judged alike.
TEST_P(CommandWritesTest, ARepeatedRefusalFrameDecidesNothing) {
    const struct {
        const char* what;
        int delayMs;
        bool inACommand;
        int judgedAfterMs;  // how long the drive takes to answer the read that judges the frame
    } cases[] = {
        {"in the same read, the read that judges it answered slowly", 0, true, 30},
        {"in the same read as the reply", 0, true, 0},
        {"30 ms behind the reply", 30, true, 0},
        {"in the same read, outside a command", 0, false, 0},
    };
    const std::vector<uint8_t> first = WriteOf(kRegister, kWritten);
    ASSERT_NO_FATAL_FAILURE(KnowThePromptDrive());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_sim.SetRegister(kRegister, kBefore);
        m_sim.ClearLog();
        const uint64_t unrequested = m_link.UnrequestedInput();
        m_sim.InjectFault({.kind = FaultKind::TrailingBytes,
                           .delayMs = c.delayMs,
                           .trailingBytes = RefusalFrame(2),
                           .when = [first](const std::vector<uint8_t>& request) { return request == first; }});
        const std::vector<uint8_t> judge = ReadOf(kRegister);
        if (c.judgedAfterMs > 0) {
            m_sim.InjectFault({.kind = FaultKind::Delay,
                               .delayMs = c.judgedAfterMs,
                               .when = [judge](const std::vector<uint8_t>& request) { return request == judge; }});
        }
        std::optional<CommandWrites> writes;
        if (c.inACommand) writes.emplace(m_link);
        ExpectAnswered(first);
        // Sent with the reply, or as a write of its own behind it.
        ASSERT_TRUE(m_sim.WaitForWrites(c.delayMs == 0 ? 1 : 2, kReplyPatienceMs))
            << "the relay's frame went out";
        constexpr int kWrites = 20;
        for (int i = 0; i < kWrites; ++i) {
            SCOPED_TRACE(i);
            ExpectAnswered(WriteOf(kOther, static_cast<uint16_t>(0x4000 + i)));
            EXPECT_EQ(m_sim.GetRegister(kOther), 0x4000 + i);
        }
        if (writes) {
            EXPECT_FALSE(writes->TakeRefusal().has_value());
            EXPECT_FALSE(writes->Conclude().has_value());
        }
        writes.reset();
        m_sim.ClearFaults();
        EXPECT_EQ(m_sim.GetRegister(kRegister), kWritten);
        EXPECT_EQ(m_link.UnrequestedInput(), unrequested + 1);
        EXPECT_EQ(m_sim.RequestLog().size(), static_cast<size_t>(kWrites + 2)) << LogText();
        EXPECT_EQ(Requests(judge), 1u) << "one read judged the frame";
    }
}

// A repeating relay sends a refusal frame 150 ms behind a good write's
// reply, after the next request, a write of one register, has gone out: the
// frame comes ahead of that write's reply, which the drive holds back 400 ms
// more, and far later than this drive answers. (Held back less, on a busy
// machine the link may find the frame and the reply in one read, and a frame
// in the same read is judged by the reply: the case below.) A refusal names no register;
// the drive answers in order, so the next write's own answer, taken by a read
// of its register sent at once, decides: the drive took both writes, and the
// frame is one nobody asked for. In a command the first write, followed past
// its exchange, is judged by a read of its own register, unless the next
// write replaced its value. A frame just ahead of the write's reply, in the
// same read, is judged by that reply with no read. A drive that refuses the
// next write itself as late sends no answer of its own behind its refusal:
// that write is refused. A refusal that comes as the drive answers, with
// nothing behind it, is the write's own, as on a clean line, and costs no
// read.
TEST_P(CommandWritesTest, ARefusalFrameAheadOfTheNextWritesReplyIsJudgedByARead) {
    enum class Ahead { RelayLate, RelayInTheSameRead, DriveRefusesLate, DriveRefusesAtOnce };
    constexpr int kRelayGapMs = 150;
    constexpr int kHeldMs = 400;
    constexpr int kLateRefusalMs = 150;
    const struct {
        const char* what;
        bool inACommand;
        uint16_t nextRegister;
        Ahead ahead;
        size_t nextJudged;   // reads of the next write's register
        size_t firstJudged;  // reads of the first write's register besides the next write's
    } cases[] = {
        {"outside a command", false, kOther, Ahead::RelayLate, 1, 0},
        {"outside a command, the same register", false, kRegister, Ahead::RelayLate, 1, 0},
        {"in a command", true, kOther, Ahead::RelayLate, 1, 1},
        {"in a command, the same register", true, kRegister, Ahead::RelayLate, 1, 0},
        {"just ahead of the reply, in the same read", false, kOther, Ahead::RelayInTheSameRead, 0, 0},
        {"the drive refuses the next write late", true, kOther, Ahead::DriveRefusesLate, 1, 0},
        {"the drive refuses the next write at once", false, kOther, Ahead::DriveRefusesAtOnce, 0, 0},
    };
    const std::vector<uint8_t> first = WriteOf(kRegister, kWritten);
    ASSERT_NO_FATAL_FAILURE(KnowThePromptDrive());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool relay = c.ahead == Ahead::RelayLate || c.ahead == Ahead::RelayInTheSameRead;
        m_sim.SetRegister(kRegister, kBefore);
        m_sim.SetRegister(kOther, kBefore);
        m_sim.SetReadOnly(kOther, !relay);
        const std::vector<uint8_t> next = WriteOf(c.nextRegister, 0x4444);
        const auto isFirst = [first](const std::vector<uint8_t>& request) { return request == first; };
        const auto isNext = [next](const std::vector<uint8_t>& request) { return request == next; };
        switch (c.ahead) {
            case Ahead::RelayLate:
                m_sim.InjectFault({.kind = FaultKind::TrailingBytes,
                                   .delayMs = kRelayGapMs,
                                   .trailingBytes = RefusalFrame(2),
                                   .when = isFirst});
                m_sim.InjectFault({.kind = FaultKind::Delay, .delayMs = kHeldMs, .when = isNext});
                break;
            case Ahead::RelayInTheSameRead:
                m_sim.InjectFault(
                    {.kind = FaultKind::LeadingBytes, .leadingBytes = RefusalFrame(2), .when = isNext});
                break;
            case Ahead::DriveRefusesLate:
                m_sim.InjectFault({.kind = FaultKind::Delay, .delayMs = kLateRefusalMs, .when = isNext});
                break;
            case Ahead::DriveRefusesAtOnce:
                break;
        }
        std::optional<CommandWrites> writes;
        if (c.inACommand) writes.emplace(m_link);
        // A read first, so that the drive's last reply before the first
        // write is none of a write's.
        ExpectAnswered(ReadOf(kOther));
        m_sim.ClearLog();
        const uint64_t unrequested = m_link.UnrequestedInput();
        ExpectAnswered(first);
        ExchangeResult result;
        EXPECT_EQ(Send(next, result), ErrTypeReply);
        EXPECT_EQ(result.reason, relay ? ExchangeReason::Ok : ExchangeReason::Exception)
            << ExchangeReasonText(result.reason);
        if (writes) {
            EXPECT_FALSE(writes->TakeRefusal().has_value());
            EXPECT_FALSE(writes->Conclude().has_value());
        }
        writes.reset();
        m_sim.ClearFaults();
        m_sim.SetReadOnly(kOther, false);
        EXPECT_EQ(m_sim.GetRegister(c.nextRegister), relay ? 0x4444 : kBefore);
        if (c.nextRegister != kRegister) {
            EXPECT_EQ(m_sim.GetRegister(kRegister), kWritten);
        }
        EXPECT_EQ(m_link.UnrequestedInput(), unrequested + (relay ? 1 : 0));
        EXPECT_EQ(Requests(ReadOf(kOther)), c.nextRegister == kOther ? c.nextJudged : 0u) << LogText();
        EXPECT_EQ(Requests(ReadOf(kRegister)), c.nextRegister == kRegister ? c.nextJudged : c.firstJudged)
            << LogText();
        // Those reads decide by the answers they bring, not by values to be
        // proved: nothing else follows the next write.
        EXPECT_EQ(RequestsAfter(next), c.nextJudged + c.firstJudged) << LogText();
    }
}

// On a line that echoed once and is clean again, the command's last write
// of one register is read back once before the command tells its end: the
// read tells a refusal that comes behind the write, heard back where its
// echo appears again, and a drive that took it. The line is never waited on
// for the write's time-out.
TEST_P(CommandWritesTest, TheLastWriteOnALineThatEchoedIsReadBackOnce) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "taken");
        m_sim.ClearFaults();
        m_sim.SetReadOnly(kRegister, false);
        m_sim.SetRegister(kRegister, kBefore);
        m_sim.EchoRequests(true);
        ExpectAnswered(ReadOf(kOther));
        m_sim.EchoRequests(false);
        // The first write after the echo stopped is read back at once, which
        // finds the line clean.
        ExpectAnswered(WriteOf(kOther, 1));
        if (refused) RefuseBehindItsEcho();
        m_sim.ClearLog();
        CommandWrites writes(m_link);
        ExpectAnswered(WriteOf(kRegister, kWritten));
        const std::optional<CommandWrites::Refusal> refusal = writes.Conclude();
        EXPECT_EQ(refusal.has_value(), refused);
        if (refusal) {
            EXPECT_EQ(refusal->exceptionCode, 2);
        }
        EXPECT_EQ(m_sim.GetRegister(kRegister), refused ? kBefore : kWritten);
        // The read-back; a refusal that came makes it one that decides,
        // proved in order by a closing read.
        const auto log = m_sim.RequestLog();
        ASSERT_EQ(log.size(), refused ? 3u : 2u);
        EXPECT_EQ(log[1].bytes, ReadOf(kRegister));
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, CommandWritesTest, testing::Values(Wire::Pty, Wire::Tcp),
                         [](const auto& i) { return i.param == Wire::Pty ? "Pty" : "Tcp"; });

}  // namespace

