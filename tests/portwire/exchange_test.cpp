// Exchanges with the simulated drive, over a pseudo terminal and over TCP.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/framing.h"
#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"
#include "support/loopback.h"
#include "support/reply_timeouts.h"
#include "support/tcp_peer.h"
#include "wire.h"

namespace {

using Clock = std::chrono::steady_clock;
using drivesim::Fault;
using drivesim::FaultKind;

class ExchangeTest : public testing::TestWithParam<Wire> {
protected:
    void SetUp() override {
        m_link.SetReplyTimeout(kTimeoutMs);
        for (uint16_t i = 0; i < 10; ++i) m_sim.SetRegister(0x0100 + i, static_cast<uint16_t>(0x1100 + i));
        if (GetParam() == Wire::Pty) {
            const std::string path = m_sim.StartPty();
            ASSERT_NE(m_link.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048), 0)
                << m_link.LastOpenError();
        } else {
            m_link.m_remoteAddress = Loopback(m_sim.StartTcp());
            ASSERT_NE(m_link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048), 0) << m_link.LastOpenError();
        }
    }

    // Reads `count` registers from 0x0100 of station 1.
    int ReadBlock(uint16_t count, ExchangeResult& result, uint8_t station = 1) {
        uint8_t request[8];
        BuildReadRegistersFrame(station, 0x0100, count, request);
        return m_link.CommandSend(request, 8, m_reply, 5u + 2u * count, result);
    }

    // Reads `count` registers from `first` of station 1 and returns them.
    std::vector<uint16_t> ReadValues(uint16_t first, uint16_t count, ExchangeResult& result) {
        uint8_t request[8];
        BuildReadRegistersFrame(1, first, count, request);
        std::vector<uint16_t> values;
        if (m_link.CommandSend(request, 8, m_reply, 5u + 2u * count, result) == ErrTypeReply) {
            for (uint16_t i = 0; i < count; ++i) {
                values.push_back(static_cast<uint16_t>(m_reply[3 + 2 * i] << 8 | m_reply[4 + 2 * i]));
            }
        }
        return values;
    }

    static constexpr uint32_t kTimeoutMs = 400;
    // For tests that time out on purpose and do not test the settling itself.
    static constexpr uint32_t kShortSettleMs = 30;
    drivesim::DriveSim m_sim;
    CSerial m_link;
    uint8_t m_reply[80] = {};
};

TEST_P(ExchangeTest, NormalReplyEndsAtItsLengthWithoutWaitingOutTheTimeout) {
    m_link.SetReplyTimeout(3000);
    ExchangeResult result;
    const auto start = Clock::now();
    ASSERT_EQ(ReadBlock(10, result), ErrTypeReply);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(result.reason, ExchangeReason::Ok);
    EXPECT_EQ(m_reply[2], 20);
    EXPECT_EQ(m_reply[3], 0x11);
    EXPECT_EQ(m_reply[4 + 2 * 9], 0x09);

    uint8_t write[8];
    BuildWriteRegisterFrame(1, 0x0105, 0xBEEF, write);
    ASSERT_EQ(m_link.CommandSend(write, 8, m_reply, 8, result), ErrTypeReply);
    EXPECT_EQ(m_sim.GetRegister(0x0105), 0xBEEF);
}

TEST_P(ExchangeTest, WriteOfSeveralRegisters) {
    uint8_t request[13] = {1, 0x10, 0x02, 0x00, 0x00, 0x02, 0x04, 0x12, 0x34, 0x56, 0x78};
    const uint16_t crc = ModbusCrc16(11, request);
    request[11] = static_cast<uint8_t>(crc & 0xFF);
    request[12] = static_cast<uint8_t>(crc >> 8);
    ExchangeResult result;
    ASSERT_EQ(m_link.CommandSend(request, 13, m_reply, 8, result), ErrTypeReply);
    EXPECT_EQ(m_sim.GetRegister(0x0200), 0x1234);
    EXPECT_EQ(m_sim.GetRegister(0x0201), 0x5678);
}

TEST_P(ExchangeTest, ExceptionRepliesArriveAsRepliesWithTheirCode) {
    m_link.SetReplyTimeout(3000);
    for (uint8_t code : {1, 2, 3, 4, 0x51, 0x52, 0x53, 0x54}) {
        m_sim.InjectFault({.kind = FaultKind::Exception, .exceptionCode = code});
        ExchangeResult result;
        const auto start = Clock::now();
        EXPECT_EQ(ReadBlock(3, result), ErrTypeReply) << int(code);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000)) << "waited for more than 5 bytes";
        EXPECT_EQ(result.reason, ExchangeReason::Exception);
        EXPECT_EQ(result.exceptionCode, code);
        EXPECT_EQ(m_reply[1], 0x83);
        EXPECT_EQ(m_reply[2], code);
    }
}

struct FaultCase {
    const char* name;
    Fault fault;
    int errType;
    ExchangeReason reason;
};

const FaultCase kFaultCases[] = {
    {"Silence", {.kind = FaultKind::Silence}, ErrTypeTimeout, ExchangeReason::Timeout},
    {"BadCrc", {.kind = FaultKind::BadCrc}, ErrTypeCrc, ExchangeReason::CrcError},
    {"ShortReply",
     {.kind = FaultKind::ShortReply, .dropBytes = 3},
     ErrTypeTimeout,
     ExchangeReason::ShortReply},
    {"WrongStation", {.kind = FaultKind::WrongStation}, ErrTypeTimeout, ExchangeReason::ForeignReply},
    // A byte count one too small makes the frame end early, where its CRC cannot match.
    {"WrongByteCount", {.kind = FaultKind::WrongByteCount}, ErrTypeCrc, ExchangeReason::CrcError},
    {"Trickle", {.kind = FaultKind::Trickle, .delayMs = 5}, ErrTypeReply, ExchangeReason::Ok},
};

TEST_P(ExchangeTest, FaultsGiveTheirKinds) {
    m_link.SetSettleTime(kShortSettleMs);
    for (const auto& c : kFaultCases) {
        m_sim.InjectFault(c.fault);
        ExchangeResult result;
        const auto start = Clock::now();
        EXPECT_EQ(ReadBlock(4, result), c.errType) << c.name;
        EXPECT_EQ(result.reason, c.reason) << c.name << ": " << ExchangeReasonText(result.reason);
        EXPECT_EQ(result.systemError, 0) << c.name << ": the link itself did not fail";
        if (c.errType == ErrTypeTimeout) {
            EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kTimeoutMs)) << c.name;
        }
        // The link is usable again at once.
        m_sim.ClearFaults();
        EXPECT_EQ(ReadBlock(1, result), ErrTypeReply) << "after " << c.name;
    }
}

// Only bytes that make no frame (0x00 begins none) heard while a reply was
// awaited tell that another device was on the line, and only where that
// reply did not come through. Bytes that came with an earlier reply, or on
// the idle line a while before the request (1.5 and 5 time-outs), say
// nothing of why its reply did not come.
TEST_P(ExchangeTest, AReplyThatDidNotComeThroughTellsWhetherAnotherDeviceWasHeardWhileItWaited) {
    m_link.SetSettleTime(kShortSettleMs);
    enum class Before { Nothing, WithAnEarlierReply, OnTheIdleLine };
    // The reply to ReadBlock(2), its CRC spoilt.
    std::vector<uint8_t> spoilt = {0x01, 0x03, 0x04, 0x11, 0x00, 0x11, 0x01};
    const uint16_t crc = ModbusCrc16(static_cast<uint16_t>(spoilt.size()), spoilt.data());
    spoilt.push_back(static_cast<uint8_t>(~crc & 0xFF));
    spoilt.push_back(static_cast<uint8_t>(crc >> 8));
    std::vector<uint8_t> noiseThenSpoilt = {0x00, 0x00};
    noiseThenSpoilt.insert(noiseThenSpoilt.end(), spoilt.begin(), spoilt.end());
    const struct {
        const char* name;
        Before before;
        int idleTimeouts10;  // OnTheIdleLine: how long before the request, in tenths of a time-out
        Fault fault;
        std::vector<uint8_t> whileAwaited;  // sent once the request is in; the drive stays silent
        bool told;
    } cases[] = {
        {"silence alone", Before::Nothing, 0, {.kind = FaultKind::Silence}, {}, false},
        {"a spoilt reply alone", Before::Nothing, 0, {.kind = FaultKind::BadCrc}, {}, false},
        {"noise ahead of a reply that came through",
         Before::Nothing,
         0,
         {.kind = FaultKind::LeadingBytes, .leadingBytes = {0x00, 0x00}},
         {},
         false},
        {"noise with an earlier reply, then silence", Before::WithAnEarlierReply, 0, {.kind = FaultKind::Silence},
         {}, false},
        {"a byte on the idle line 1.5 time-outs before, then silence", Before::OnTheIdleLine, 15,
         {.kind = FaultKind::Silence}, {}, false},
        {"a byte on the idle line 5 time-outs before, then silence", Before::OnTheIdleLine, 50,
         {.kind = FaultKind::Silence}, {}, false},
        {"noise while the reply was awaited, then silence", Before::Nothing, 0, {.kind = FaultKind::Silence},
         {0x00, 0x00}, true},
        {"noise while the reply was awaited, then a spoilt reply", Before::Nothing, 0,
         {.kind = FaultKind::Silence}, noiseThenSpoilt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeResult result;
        if (c.before == Before::WithAnEarlierReply) {
            m_sim.InjectFault({.kind = FaultKind::LeadingBytes, .leadingBytes = {0x00, 0x00}});
            ASSERT_EQ(ReadBlock(2, result), ErrTypeReply) << ExchangeReasonText(result.reason);
            EXPECT_FALSE(result.otherTalker) << "the reply came through";
        }
        if (c.before == Before::OnTheIdleLine) {
            ASSERT_EQ(ReadBlock(1, result), ErrTypeReply) << ExchangeReasonText(result.reason);
            const size_t writes = m_sim.WriteLog().size();
            m_sim.StartChatter({.bytes = {0x00}, .times = 1});
            ASSERT_TRUE(m_sim.WaitForWrites(writes + 1, 10'000)) << "the stray byte went out";
            std::this_thread::sleep_for(std::chrono::milliseconds(kTimeoutMs * c.idleTimeouts10 / 10));
        }
        m_sim.ClearLog();
        m_sim.InjectFault(c.fault);
        std::thread read([&] { ReadBlock(2, result); });
        if (!c.whileAwaited.empty()) {
            EXPECT_TRUE(m_sim.WaitForRequests(1, 10'000)) << "the request went out";
            m_sim.StartChatter({.bytes = c.whileAwaited, .times = 1});
        }
        read.join();
        m_sim.StopChatter();
        EXPECT_EQ(result.otherTalker, c.told) << ExchangeReasonText(result.reason);
        m_sim.ClearFaults();
    }
}

// A silent drive on a line that another talker keeps busy (a byte every
// 15 ms, never a frame stall apart) times out: the talker's bytes in hand as
// the time runs out are no reply that stopped short, and noise is no reply
// of another station. Either would tell a STOP or a poll that the drive
// still answers. The talker begins once the request has gone out.
TEST_P(ExchangeTest, ASilentDriveOnALineAnotherTalkerKeepsBusyTimesOut) {
    const struct {
        const char* what;
        uint8_t byte;
    } cases[] = {
        {"bytes that may each begin a frame", 0x01},
        {"bytes that begin none", 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_sim.ClearLog();
        m_sim.InjectFault({.kind = FaultKind::Silence});
        ExchangeResult result;
        std::thread read([&] { ReadBlock(2, result); });
        const auto sent = Clock::now();
        while (m_sim.RequestLog().empty() && Clock::now() - sent < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_sim.StartChatter({.bytes = {c.byte}, .every = std::chrono::milliseconds(15)});
        read.join();
        m_sim.StopChatter();
        EXPECT_EQ(result.errType, ErrTypeTimeout);
        EXPECT_EQ(result.reason, ExchangeReason::Timeout) << ExchangeReasonText(result.reason);
        EXPECT_TRUE(result.otherTalker) << "the talker was heard";
        // The link is usable again once the talker is quiet.
        m_sim.ClearFaults();
        EXPECT_EQ(ReadBlock(1, result), ErrTypeReply) << ExchangeReasonText(result.reason);
    }
}

// Another talker's single bytes on the line after a time-out: each a 0x01,
// which may begin a frame, `first` after the time-out ended and then
// `every` apart, `times` of them (-1: on and on). The reads after it are
// made `readAt` after the time-out, one after another.
struct LullCase {
    const char* name;
    std::chrono::milliseconds first;
    std::chrono::milliseconds every;
    int times;
    std::chrono::milliseconds readAt;
    int reads;
};

const LullCase kLullCases[] = {
    {"a byte at +500 ms and one at +1300 ms", std::chrono::milliseconds(500), std::chrono::milliseconds(800),
     2, std::chrono::milliseconds(0), 1},
    {"a byte at +900 ms and one at +1200 ms", std::chrono::milliseconds(900), std::chrono::milliseconds(300),
     2, std::chrono::milliseconds(0), 1},
    {"a byte at +1480 ms and one at +1800 ms, the read made at +1400 ms", std::chrono::milliseconds(1480),
     std::chrono::milliseconds(320), 2, std::chrono::milliseconds(1400), 1},
    {"a byte every 700 ms, ten reads", std::chrono::milliseconds(200), std::chrono::milliseconds(700), -1,
     std::chrono::milliseconds(0), 10},
};

// Stray bytes after a time-out keep no request back while the line has
// lulls: the first read goes out in the first lull after the late reply's
// time (the reply time-out once more), the bytes that came before it
// whatever they were, and every read is answered. With the programs' time-out
// of 1 s and the link's own settle time. Judged by the drive's log.
TEST_P(ExchangeTest, RequestsAfterATimeOutGoOutInTheFirstLullOfTheLine) {
    ASSERT_EQ(m_link.SettleTime(), CSerial::kDefaultSettleMs);
    m_link.SetReplyTimeout(kProgramsTimeoutMs);
    for (const LullCase& c : kLullCases) {
        SCOPED_TRACE(c.name);
        m_sim.InjectFault({.kind = FaultKind::Silence});
        ExchangeResult result;
        ASSERT_EQ(ReadBlock(2, result), ErrTypeTimeout);
        const auto timedOut = Clock::now();
        m_sim.ClearLog();
        std::thread talker([&] {
            std::this_thread::sleep_until(timedOut + c.first);
            m_sim.StartChatter({.bytes = {0x01}, .every = c.every, .times = c.times});
        });
        std::this_thread::sleep_until(timedOut + c.readAt);
        for (int n = 0; n < c.reads; ++n) {
            EXPECT_EQ(ReadValues(0x0100, 2, result), (std::vector<uint16_t>{0x1100, 0x1101}))
                << "read " << n << ": " << ExchangeReasonText(result.reason);
        }
        talker.join();
        m_sim.StopChatter();
        const auto log = m_sim.RequestLog();
        EXPECT_EQ(log.size(), static_cast<size_t>(c.reads)) << "requests the drive received";
        const auto due = std::max(std::chrono::milliseconds(kProgramsTimeoutMs), c.readAt);
        if (!log.empty()) {
            EXPECT_LT(log[0].received - timedOut, due + std::chrono::milliseconds(600))
                << "the first lull after the late reply's time";
        }
    }
}

struct StrayCase {
    const char* name;
    std::vector<uint8_t> bytes;  // sent just before the reply
};

// Noise as a line driver turns around, or the rest of a frame cut short, ahead
// of the reply: the reply behind it is taken, whatever the bytes' header
// would claim as a frame's length.
const StrayCase kStrayCases[] = {
    {"OneZero", {0x00}},
    {"OneLikeTheStation", {0x01}},
    {"Several", {0xFF, 0x00, 0x7E, 0x13}},
    {"PartialReadOfAnotherStation", {0x02, 0x03, 0x04, 0x11}},
    {"PartialWriteOfAnotherStation", {0x02, 0x10, 0x01}},
    {"PartialExceptionOfAnotherStation", {0x03, 0x83}},
};

TEST_P(ExchangeTest, ReplyBehindStrayBytesIsTaken) {
    for (const auto& c : kStrayCases) {
        m_sim.InjectFault({.kind = FaultKind::LeadingBytes, .leadingBytes = c.bytes});
        ExchangeResult result;
        EXPECT_EQ(ReadValues(0x0100, 2, result), (std::vector<uint16_t>{0x1100, 0x1101}))
            << c.name << ": " << ExchangeReasonText(result.reason);
        m_sim.InjectFault({.kind = FaultKind::LeadingBytes, .leadingBytes = c.bytes});
        uint8_t write[8];
        BuildWriteRegisterFrame(1, 0x0105, 0xBEEF, write);
        EXPECT_EQ(m_link.CommandSend(write, 8, m_reply, 8, result), ErrTypeReply)
            << c.name << ": " << ExchangeReasonText(result.reason);
        EXPECT_EQ(m_sim.GetRegister(0x0105), 0xBEEF) << c.name;
        m_sim.SetRegister(0x0105, 0x1105);
    }
}

TEST_P(ExchangeTest, LateReplyIsNotTakenAsTheNextAnswer) {
    m_sim.InjectFault({.kind = FaultKind::Delay, .delayMs = static_cast<int>(kTimeoutMs) + 150});
    ExchangeResult result;
    EXPECT_EQ(ReadBlock(2, result), ErrTypeTimeout);
    // The late reply (2 registers) arrives while the next exchange (3 registers) waits.
    m_link.SetReplyTimeout(2000);
    ASSERT_EQ(ReadBlock(3, result), ErrTypeReply) << ExchangeReasonText(result.reason);
    EXPECT_EQ(m_reply[2], 6);
}

// The drive answers 200 ms after the time-out, as a real one was seen to do,
// while the next read of other registers (same station, function and byte
// count) is due: no check on the frame can tell the late reply from the right
// one, so the line must settle first. Runs with the default settle time.
TEST_P(ExchangeTest, LateReplyOfTheSameShapeIsNotTakenAsTheNextAnswer) {
    ASSERT_EQ(m_link.SettleTime(), CSerial::kDefaultSettleMs);
    m_sim.SetRegisters(0x0200, {0x2200, 0x2201});
    m_sim.InjectFault({.kind = FaultKind::Delay, .delayMs = static_cast<int>(kTimeoutMs) + 200});
    ExchangeResult result;
    EXPECT_TRUE(ReadValues(0x0100, 2, result).empty());
    EXPECT_EQ(result.reason, ExchangeReason::Timeout);
    EXPECT_EQ(ReadValues(0x0200, 2, result), (std::vector<uint16_t>{0x2200, 0x2201}))
        << ExchangeReasonText(result.reason);
    EXPECT_EQ(ReadValues(0x0100, 2, result), (std::vector<uint16_t>{0x1100, 0x1101})) << "in step again";
}

// How late a drive answers, in percent of the reply time-out.
struct LateCase {
    const char* name;
    int percent;
};

const LateCase kLateCases[] = {
    {"AQuarterTimeoutLate", 125},
    {"HalfATimeoutLate", 150},
    {"ThreeQuarterTimeoutsLate", 175},
};

// Behind a serial server or a radio link a drive answers past the time-out,
// here by up to twice the time-out, while the next read of other registers
// (same station, function and byte count) is due. The line stays quiet for
// the time-out once more after a time-out, so each late reply is dropped and
// the next read gets its own answer. The time-out is longer than the settle
// time, which would otherwise cover these delays by itself.
TEST_P(ExchangeTest, RepliesUpToTwiceTheTimeoutLateAreNotTakenAsTheNextAnswer) {
    constexpr uint32_t kLongTimeoutMs = 800;
    ASSERT_EQ(m_link.SettleTime(), CSerial::kDefaultSettleMs);
    ASSERT_GT(kLongTimeoutMs, CSerial::kDefaultSettleMs);
    m_link.SetReplyTimeout(kLongTimeoutMs);
    m_sim.SetRegisters(0x0200, {0x2200, 0x2201});
    for (const LateCase& c : kLateCases) {
        m_sim.InjectFault(
            {.kind = FaultKind::Delay, .delayMs = static_cast<int>(kLongTimeoutMs) * c.percent / 100});
        ExchangeResult result;
        EXPECT_TRUE(ReadValues(0x0100, 2, result).empty()) << c.name;
        EXPECT_EQ(result.reason, ExchangeReason::Timeout) << c.name;
        EXPECT_EQ(ReadValues(0x0200, 2, result), (std::vector<uint16_t>{0x2200, 0x2201}))
            << c.name << ": " << ExchangeReasonText(result.reason);
    }
}

struct UnaskedCase {
    const char* name;
    Fault fault;           // on the first of two reads; kind None: none
    uint16_t secondCount;  // registers of the second read (the first reads 2)
    bool inDoubt;          // the link must tell that input came unasked
};

// A relay repeats a reply, or holds one back, and lets it go as the next
// request passes: taken or dropped, the link tells that input came unasked
// (before the next request, after the taken reply, or ahead of the answer to
// the watch's closing read), however long the true reply trails the copy.
// Noise ahead of or behind a reply is no frame and tells nothing.
const UnaskedCase kUnaskedCases[] = {
    {"Clean", {}, 2, false},
    {"NoiseAheadOfTheReply", {.kind = FaultKind::LeadingBytes, .leadingBytes = {0x00, 0x01}}, 2, false},
    {"NoiseWithTheReply", {.kind = FaultKind::TrailingBytes, .times = 2, .trailingBytes = {0x00}}, 2, false},
    {"NoiseAfterTheReply",
     {.kind = FaultKind::TrailingBytes, .delayMs = 1, .times = 2, .trailingBytes = {0xFF, 0xFF, 0x00}},
     2,
     false},
    {"RepeatedReplyOfTheSameShape", {.kind = FaultKind::RepeatReply}, 2, true},
    {"RepeatedReplyOfAnotherShape", {.kind = FaultKind::RepeatReply}, 3, true},
    {"HeldReplyOfTheSameShape", {.kind = FaultKind::HoldUntilNext}, 2, true},
    {"TrueReplyTrailsTheCopyBy40ms", {.kind = FaultKind::RepeatReply, .delayMs = 40}, 2, true},
    {"TrueReplyTrailsTheCopyBy300ms", {.kind = FaultKind::RepeatReply, .delayMs = 300}, 2, true},
    // The second read's reply is repeated: the copy comes ahead of the
    // answer to the closing read.
    {"LastReplyRepeated", {.kind = FaultKind::RepeatReply, .skip = 1}, 2, true},
};

TEST_P(ExchangeTest, InputThatComesUnaskedIsTold) {
    m_link.SetSettleTime(kShortSettleMs);
    m_sim.SetRegisters(0x0200, {0x2200, 0x2201, 0x2202});
    for (const auto& c : kUnaskedCases) {
        if (c.fault.kind != FaultKind::None) m_sim.InjectFault(c.fault);
        const uint64_t before = m_link.UnrequestedInput();
        ExchangeResult result;
        m_link.BeginReadWatch();
        ReadValues(0x0100, 2, result);
        const std::vector<uint16_t> second = ReadValues(0x0200, c.secondCount, result);
        const bool closed = m_link.CloseReadWatch();
        EXPECT_EQ(!closed || m_link.UnrequestedInput() != before, c.inDoubt) << c.name;
        if (!c.inDoubt) {
            EXPECT_EQ(second, (std::vector<uint16_t>{0x2200, 0x2201})) << c.name;
        } else if (c.secondCount == 3) {
            EXPECT_EQ(second, (std::vector<uint16_t>{0x2200, 0x2201, 0x2202})) << c.name << ": copy dropped";
        }
        // The line is clean again: the next read gets its own values, and
        // nothing more comes.
        m_sim.ClearFaults();
        const uint64_t after = m_link.UnrequestedInput();
        m_link.BeginReadWatch();
        EXPECT_EQ(ReadValues(0x0100, 2, result), (std::vector<uint16_t>{0x1100, 0x1101})) << c.name;
        EXPECT_TRUE(m_link.CloseReadWatch()) << c.name;
        EXPECT_EQ(m_link.UnrequestedInput(), after) << c.name;
    }
}

// The closing read of a watch is one short read of a shape the watched reads
// never used, within registers the station answered.
TEST_P(ExchangeTest, TheClosingReadUsesAShapeTheReadsDidNot) {
    ExchangeResult result;
    m_sim.ClearLog();
    m_link.BeginReadWatch();
    ReadValues(0x0100, 1, result);
    ReadValues(0x0100, 4, result);
    ReadValues(0x0102, 2, result);
    ASSERT_TRUE(m_link.CloseReadWatch());
    const auto log = m_sim.RequestLog();
    ASSERT_EQ(log.size(), 4u);
    uint8_t closing[8];
    BuildReadRegistersFrame(1, 0x0100, 3, closing);
    EXPECT_EQ(log[3].bytes, std::vector<uint8_t>(closing, closing + 8));
    // A watch within a watch sends nothing of its own.
    m_sim.ClearLog();
    m_link.BeginReadWatch();
    m_link.BeginReadWatch();
    ReadValues(0x0100, 1, result);
    EXPECT_TRUE(m_link.CloseReadWatch());
    EXPECT_EQ(m_sim.RequestLog().size(), 1u);
    EXPECT_TRUE(m_link.CloseReadWatch());
    EXPECT_EQ(m_sim.RequestLog().size(), 2u);
}

struct EndingCase {
    const char* name;
    Fault fault;  // kind None: a normal reply
    bool settles;
};

const EndingCase kEndingCases[] = {
    {"Reply", {}, false},
    {"Exception", {.kind = FaultKind::Exception, .exceptionCode = 2}, false},
    {"Silence", {.kind = FaultKind::Silence}, true},
    {"ShortReply", {.kind = FaultKind::ShortReply, .dropBytes = 3}, true},
    {"WrongStation", {.kind = FaultKind::WrongStation}, true},
    {"BadCrc", {.kind = FaultKind::BadCrc}, true},
    {"WrongByteCount", {.kind = FaultKind::WrongByteCount}, true},
};

// Only an exchange that ended on a whole reply lets the next request go at
// once; after any other ending the next request waits for the settle time.
TEST_P(ExchangeTest, NextRequestWaitsForTheLineToSettleOnlyAfterAnUncleanEnding) {
    constexpr auto kSettle = std::chrono::milliseconds(250);
    m_link.SetReplyTimeout(100);
    m_link.SetSettleTime(static_cast<uint32_t>(kSettle.count()));
    for (const auto& c : kEndingCases) {
        if (c.fault.kind != FaultKind::None) m_sim.InjectFault(c.fault);
        m_sim.ClearLog();
        ExchangeResult result;
        const auto start = Clock::now();
        ReadBlock(2, result);
        ASSERT_EQ(ReadBlock(2, result), ErrTypeReply) << c.name << ": " << ExchangeReasonText(result.reason);
        const auto log = m_sim.RequestLog();
        ASSERT_EQ(log.size(), 2u) << c.name;
        if (c.settles) {
            EXPECT_GE(log[1].received - start, kSettle) << c.name;
        } else {
            ASSERT_TRUE(log[0].replyLastByte) << c.name;
            EXPECT_LT(log[1].received - *log[0].replyLastByte, kSettle / 2) << c.name;
        }
    }
}

TEST_P(ExchangeTest, OtherStationGetsNoAnswerAndStationZeroNeither) {
    m_link.SetSettleTime(kShortSettleMs);
    ExchangeResult result;
    EXPECT_EQ(ReadBlock(1, result, 7), ErrTypeTimeout);
    EXPECT_EQ(ReadBlock(1, result, 0), ErrTypeTimeout);
}

TEST_P(ExchangeTest, ConcurrentCallersNeverInterleave) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 25;
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                uint8_t request[8];
                uint8_t reply[8];
                const auto reg = static_cast<uint16_t>(0x0100 + t);
                BuildReadRegistersFrame(1, reg, 1, request);
                if (m_link.CommandSend(request, 8, reply, 7) != ErrTypeReply || reply[4] != t) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    const auto log = m_sim.RequestLog();
    EXPECT_EQ(log.size(), size_t{kThreads * kRounds});
    for (const auto& request : log) EXPECT_TRUE(FrameCrcMatches(request.bytes.data(), request.bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Wires, ExchangeTest, testing::Values(Wire::Pty, Wire::Tcp),
                         [](const auto& i) { return i.param == Wire::Pty ? "Pty" : "Tcp"; });

TEST(TcpExchange, DroppedConnectionIsACommunicationErrorAndStaysOne) {
    drivesim::DriveSim sim;
    CSerial link;
    link.SetReplyTimeout(2000);
    link.m_remoteAddress = Loopback(sim.StartTcp());
    ASSERT_NE(link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048), 0);
    sim.InjectFault({.kind = FaultKind::DropConnection});
    uint8_t request[8];
    uint8_t reply[8];
    BuildReadRegistersFrame(1, 0x0D00, 1, request);
    ExchangeResult result;
    const auto start = Clock::now();
    EXPECT_EQ(link.CommandSend(request, 8, reply, 7, result), ErrTypeComm);
    EXPECT_EQ(result.reason, ExchangeReason::LinkClosed);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_EQ(link.CommandSend(request, 8, reply, 7, result), ErrTypeComm);
    EXPECT_EQ(result.reason, ExchangeReason::LinkClosed);
}

enum class LinkLoss { PtyPeerGone, TcpReset, TcpEndedInOrder };

struct LinkLossCase {
    const char* name;
    LinkLoss loss;
    std::vector<int> systemErrors;  // any of these
};

void PrintTo(const LinkLossCase& c, std::ostream* out) {
    *out << c.name;
}

class LinkLossTest : public testing::TestWithParam<LinkLossCase> {};

// A lost link names the system's reason, and keeps naming it on the next try.
TEST_P(LinkLossTest, NamesTheSystemError) {
    const LinkLossCase& c = GetParam();
    drivesim::DriveSim sim;
    TcpPeer peer;
    CSerial link;
    if (c.loss == LinkLoss::PtyPeerGone) {
        const std::string path = sim.StartPty();
        ASSERT_NE(link.InitComm(path.c_str(), 115200, 8, 0, 1.0f, 2048, 2048), 0);
        sim.Stop();
    } else {
        link.m_remoteAddress = Loopback(peer.Port());
        ASSERT_NE(link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048), 0);
        peer.Accept();
        peer.End(c.loss == LinkLoss::TcpReset);
    }
    uint8_t request[8];
    uint8_t reply[8];
    BuildReadRegistersFrame(1, 0x0D00, 1, request);
    ExchangeResult first;
    EXPECT_EQ(link.CommandSend(request, 8, reply, 7, first), ErrTypeComm);
    EXPECT_EQ(first.reason, ExchangeReason::LinkClosed) << ExchangeReasonText(first.reason);
    EXPECT_THAT(c.systemErrors, testing::Contains(first.systemError)) << std::strerror(first.systemError);
    ExchangeResult again;
    EXPECT_EQ(link.CommandSend(request, 8, reply, 7, again), ErrTypeComm);
    EXPECT_EQ(again.reason, ExchangeReason::LinkClosed);
    EXPECT_EQ(again.systemError, first.systemError);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkLossTest,
                         testing::Values(LinkLossCase{"PtyPeerGone", LinkLoss::PtyPeerGone, {EIO}},
                                         LinkLossCase{"TcpReset", LinkLoss::TcpReset, {ECONNRESET, EPIPE}},
                                         // An end of stream carries no system error.
                                         LinkLossCase{"TcpEndedInOrder", LinkLoss::TcpEndedInOrder, {0}}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
