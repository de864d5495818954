// A line that hears itself: every request comes back ahead of its reply. A
// write is answered by the drive, never by its own echo, and a line that
// starts or stops echoing, or whose reply begins as its request, is judged
// by each exchange's own bytes; over a pseudo terminal and over TCP.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"
#include "sim_link.h"
#include "support/echoing_line.h"
#include "support/loopback.h"
#include "support/prompt_reply.h"
#include "support/reply_timeouts.h"

namespace {

using drivesim::FaultKind;


// What the drive answers a write.
enum class Answer { Accepts, Refuses, Silent };

struct EchoCase {
    std::string name;
    Wire wire;
    bool severalRegisters;  // function 0x10, else 0x06
    Answer answer;
};

void PrintTo(const EchoCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<EchoCase> EchoCases() {
    std::vector<EchoCase> cases;
    const char* answers[] = {"Accepts", "Refuses", "Silent"};
    for (Wire wire : {Wire::Pty, Wire::Tcp}) {
        for (bool several : {false, true}) {
            for (Answer answer : {Answer::Accepts, Answer::Refuses, Answer::Silent}) {
                cases.push_back({std::string(wire == Wire::Pty ? "Pty" : "Tcp") +
                                     (several ? "Fn10" : "Fn06") + answers[static_cast<int>(answer)],
                                 wire, several, answer});
            }
        }
    }
    return cases;
}

class EchoingLine : public testing::TestWithParam<EchoCase> {
protected:
    void SetUp() override {
        m_sim.SetRegister(kRegister, kBefore);
        m_sim.EchoRequests(true);
        m_link.SetReplyTimeout(kReplyPatienceMs);
        ASSERT_TRUE(OpenTo(m_sim, GetParam().wire, m_link)) << m_link.LastOpenError();
    }

    // A read of the register, through its echo.
    int Read(ExchangeResult& result) {
        uint8_t request[8];
        BuildReadRegistersFrame(1, kRegister, 1, request);
        return m_link.CommandSend(request, 8, m_reply, 7, result);
    }

    int Write(ExchangeResult& result) {
        if (GetParam().severalRegisters) {
            const uint16_t values[2] = {kWritten, kWritten};
            const std::vector<uint8_t> request = BuildWriteRegistersFrame(1, kRegister, values);
            return m_link.CommandSend(request.data(), static_cast<uint32_t>(request.size()), m_reply, 8,
                                      result);
        }
        uint8_t request[8];
        BuildWriteRegisterFrame(1, kRegister, kWritten, request);
        return m_link.CommandSend(request, 8, m_reply, 8, result);
    }

    drivesim::DriveSim m_sim;
    CSerial m_link;
    uint8_t m_reply[32] = {};
};

// The drive's answer decides: it holds the value exactly when the write is
// confirmed; a refusal is its exception; silence a time-out.
TEST_P(EchoingLine, TheDrivesAnswerDecidesAWrite) {
    const EchoCase& c = GetParam();
    ExchangeResult result;
    // The read is proved in its own watch, so that the write goes out next
    // and the drive's answer below is the write's.
    m_link.BeginReadWatch();
    ASSERT_EQ(Read(result), ErrTypeReply) << ExchangeReasonText(result.reason);
    EXPECT_EQ(m_reply[4], kBefore & 0xFF) << "the read is answered through its echo";
    ASSERT_TRUE(m_link.CloseReadWatch()) << "the closing read is answered through its echo too";
    if (c.answer == Answer::Refuses) m_sim.InjectFault({.kind = FaultKind::Exception, .exceptionCode = 6});
    if (c.answer == Answer::Silent) {
        m_sim.InjectFault({.kind = FaultKind::Silence});
        m_link.SetReplyTimeout(kSilentDriveTimeoutMs);
    }
    const int errType = Write(result);
    switch (c.answer) {
        case Answer::Accepts:
            EXPECT_EQ(errType, ErrTypeReply) << ExchangeReasonText(result.reason);
            EXPECT_EQ(result.reason, ExchangeReason::Ok);
            EXPECT_EQ(m_sim.GetRegister(kRegister), kWritten);
            break;
        case Answer::Refuses:
            EXPECT_EQ(errType, ErrTypeReply);
            EXPECT_EQ(result.reason, ExchangeReason::Exception) << ExchangeReasonText(result.reason);
            EXPECT_EQ(result.exceptionCode, 6);
            EXPECT_EQ(m_sim.GetRegister(kRegister), kBefore);
            break;
        case Answer::Silent:
            EXPECT_EQ(errType, ErrTypeTimeout) << ExchangeReasonText(result.reason);
            EXPECT_EQ(m_sim.GetRegister(kRegister), kBefore);
            break;
    }
    // The line stays usable, its echoes still skipped.
    m_link.SetReplyTimeout(kReplyPatienceMs);
    EXPECT_EQ(Read(result), ErrTypeReply) << ExchangeReasonText(result.reason);
    EXPECT_EQ(m_link.UnrequestedInput(), 0u) << "an echo is not a reply nobody asked for";
}

INSTANTIATE_TEST_SUITE_P(Cases, EchoingLine, testing::ValuesIn(EchoCases()),
                         [](const auto& i) { return i.param.name; });

// What the link learnt of one line it forgets when it opens another: behind
// a line that does not echo, the reply of a write of one register is the
// first frame that comes, and nothing more is asked to tell it.
TEST(EchoingLine, IsForgottenWhenTheLinkOpensAgain) {
    drivesim::DriveSim sim;
    CSerial link;
    link.SetReplyTimeout(kReplyPatienceMs);
    sim.EchoRequests(true);
    ASSERT_TRUE(OpenTo(sim, Wire::Pty, link)) << link.LastOpenError();
    uint8_t request[8];
    uint8_t reply[8];
    BuildReadRegistersFrame(1, kRegister, 1, request);
    ASSERT_EQ(link.CommandSend(request, 8, reply, 7), ErrTypeReply);
    sim.Stop();
    sim.EchoRequests(false);
    ASSERT_TRUE(OpenTo(sim, Wire::Pty, link)) << link.LastOpenError();
    BuildWriteRegisterFrame(1, kRegister, kWritten, request);
    ExchangeResult result;
    EXPECT_EQ(link.CommandSend(request, 8, reply, 8, result), ErrTypeReply)
        << ExchangeReasonText(result.reason);
    EXPECT_EQ(sim.GetRegister(kRegister), kWritten);
    ASSERT_FALSE(sim.RequestLog().empty());
    EXPECT_EQ(sim.RequestLog().back().bytes, std::vector<uint8_t>(request, request + 8))
        << "nothing went out after the write";
}

// How many requests of the log read one register at kRegister.
size_t ReadsOfTheRegister(const std::vector<drivesim::LoggedRequest>& log) {
    uint8_t read[8];
    BuildReadRegistersFrame(1, kRegister, 1, read);
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&read](const auto& request) {
        return request.bytes == std::vector<uint8_t>(read, read + 8);
    }));
}

// On an echoing line whose drive leaves a write of one register unanswered,
// the frame taken for its echo is all that comes: the write is read back
// once, and that one read tells both the line's echo and what the drive
// holds.
TEST(EchoingLine, AWriteIsReadBackOnce) {
    for (Wire wire : {Wire::Pty, Wire::Tcp}) {
        SCOPED_TRACE(wire == Wire::Pty ? "pty" : "tcp");
        drivesim::DriveSim sim;
        sim.SetRegister(kRegister, kBefore);
        sim.EchoRequests(true);
        CSerial link;
        ASSERT_TRUE(OpenTo(sim, wire, link)) << link.LastOpenError();
        // The frame taken for the write's echo is waited behind for the
        // whole time-out, and the read-back is answered within it.
        link.SetReplyTimeout(1000);
        uint8_t request[8];
        uint8_t reply[8];
        BuildReadRegistersFrame(1, kRegister - 2, 1, request);
        ASSERT_EQ(link.CommandSend(request, 8, reply, 7), ErrTypeReply) << "the read shows the echo";
        sim.ClearLog();
        sim.InjectFault({.kind = FaultKind::Silence,
                         .when = [](const std::vector<uint8_t>& asked) { return asked[1] == 0x06; }});
        BuildWriteRegisterFrame(1, kRegister, kWritten, request);
        ExchangeResult result;
        EXPECT_EQ(link.CommandSend(request, 8, reply, 8, result), ErrTypeTimeout)
            << ExchangeReasonText(result.reason);
        EXPECT_EQ(result.writeFate, WriteFate::NotHeld);
        EXPECT_EQ(sim.GetRegister(kRegister), kBefore);
        EXPECT_EQ(ReadsOfTheRegister(sim.RequestLog()), 1u);
    }
}

// A line that echoed once and is clean again: the first write of one
// register after it is read back at once (its frame may be its echo), which
// finds the line clean; the writes after it cost nothing more.
TEST(EchoingLine, AnEchoThatStoppedCostsOneReadBack) {
    for (Wire wire : {Wire::Pty, Wire::Tcp}) {
        SCOPED_TRACE(wire == Wire::Pty ? "pty" : "tcp");
        drivesim::DriveSim sim;
        sim.EchoRequests(true);
        CSerial link;
        link.SetReplyTimeout(kReplyPatienceMs);
        ASSERT_TRUE(OpenTo(sim, wire, link)) << link.LastOpenError();
        uint8_t request[8];
        uint8_t reply[8];
        BuildReadRegistersFrame(1, kRegister - 2, 1, request);
        ASSERT_EQ(link.CommandSend(request, 8, reply, 7), ErrTypeReply) << "the read shows the echo";
        sim.EchoRequests(false);
        const uint16_t pair[2] = {1, 2};
        const std::vector<uint8_t> several = BuildWriteRegistersFrame(1, kRegister - 4, pair);
        ASSERT_EQ(link.CommandSend(several.data(), static_cast<uint32_t>(several.size()), reply, 8),
                  ErrTypeReply)
            << "the write of two registers shows the line clean";
        sim.ClearLog();
        constexpr int kWrites = 10;
        for (int i = 0; i < kWrites; ++i) {
            BuildWriteRegisterFrame(1, kRegister, static_cast<uint16_t>(0x4000 + i), request);
            ExchangeResult result;
            ASSERT_EQ(link.CommandSend(request, 8, reply, 8, result), ErrTypeReply)
                << ExchangeReasonText(result.reason);
            EXPECT_EQ(sim.GetRegister(kRegister), 0x4000 + i);
        }
        const auto log = sim.RequestLog();
        EXPECT_EQ(ReadsOfTheRegister(log), 1u);
        EXPECT_EQ(log.size(), static_cast<size_t>(kWrites + 1));
    }
}

// A drive that answers late, on a line that never echoed: a write of one
// register whose frame comes far sooner than the drive has ever answered on
// the link is heard back, and is read back at once; the drive's answer to
// the write comes ahead of that read's reply and decides it. A write whose
// frame comes as late as the drive answers costs nothing more than its
// exchange, and a drive that comes to answer at once costs one read-back.
struct SlowDriveCase {
    const char* name;
    bool heardBack;       // the line hears back the first write, and nothing else
    bool refused;         // the drive refuses the writes (a read-only register)
    int driveMsAtWrite;   // how late the drive answers from the first write on
    int writes;           // writes of the register, each of another value
    ExchangeReason ends;  // how each write ends
    size_t readBacks;
};

struct SlowDriveParam {
    SlowDriveCase c;
    Wire wire;
};

void PrintTo(const SlowDriveParam& p, std::ostream* out) {
    *out << p.c.name;
}

class SlowDrive : public testing::TestWithParam<SlowDriveParam> {};

constexpr int kSlowMs = 300;

TEST_P(SlowDrive, AWriteHeardBackSoonerThanTheDriveAnswersIsReadBack) {
    const SlowDriveCase& c = GetParam().c;
    drivesim::DriveSim sim;
    sim.SetRegister(kRegister, kBefore);
    sim.SetReplyDelay(std::chrono::milliseconds(kSlowMs));
    CSerial link;
    link.SetReplyTimeout(kReplyPatienceMs);
    ASSERT_TRUE(OpenTo(sim, GetParam().wire, link)) << link.LastOpenError();
    uint8_t request[8];
    uint8_t reply[8];
    // The read is proved in its own watch, so that only the writes and
    // their read-backs go out below.
    link.BeginReadWatch();
    BuildReadRegistersFrame(1, kRegister - 2, 1, request);
    ASSERT_EQ(link.CommandSend(request, 8, reply, 7), ErrTypeReply) << "the drive answers late";
    ASSERT_TRUE(link.CloseReadWatch());
    sim.SetReplyDelay(std::chrono::milliseconds(c.driveMsAtWrite));
    if (c.refused) sim.SetReadOnly(kRegister);
    uint8_t first[8];
    BuildWriteRegisterFrame(1, kRegister, 0x4000, first);
    if (c.heardBack) {
        sim.EchoRequestsWhen([heard = std::vector<uint8_t>(first, first + 8)](
                                 const std::vector<uint8_t>& asked) { return asked == heard; });
    }
    sim.ClearLog();
    for (int i = 0; i < c.writes; ++i) {
        SCOPED_TRACE(i);
        BuildWriteRegisterFrame(1, kRegister, static_cast<uint16_t>(0x4000 + i), request);
        ExchangeResult result;
        EXPECT_EQ(link.CommandSend(request, 8, reply, 8, result), ErrTypeReply)
            << ExchangeReasonText(result.reason);
        EXPECT_EQ(result.reason, c.ends) << ExchangeReasonText(result.reason);
        EXPECT_EQ(sim.GetRegister(kRegister), c.refused ? kBefore : 0x4000 + i);
    }
    const auto log = sim.RequestLog();
    EXPECT_EQ(ReadsOfTheRegister(log), c.readBacks);
    EXPECT_EQ(log.size(), static_cast<size_t>(c.writes) + c.readBacks);
    EXPECT_EQ(link.UnrequestedInput(), 0u) << "the drive's answer is the write's";
}

std::vector<SlowDriveParam> SlowDriveParams() {
    const SlowDriveCase cases[] = {
        {"CleanTaken", false, false, kSlowMs, 2, ExchangeReason::Ok, 0},
        {"CleanRefused", false, true, kSlowMs, 1, ExchangeReason::Exception, 0},
        {"HeardBackTaken", true, false, kSlowMs, 1, ExchangeReason::Ok, 1},
        {"HeardBackRefused", true, true, kSlowMs, 1, ExchangeReason::Exception, 1},
        {"DriveComesToAnswerAtOnce", false, false, 0, 3, ExchangeReason::Ok, 1},
    };
    std::vector<SlowDriveParam> params;
    for (Wire wire : {Wire::Pty, Wire::Tcp}) {
        for (const SlowDriveCase& c : cases) params.push_back({c, wire});
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowDrive, testing::ValuesIn(SlowDriveParams()), [](const auto& i) {
    return std::string(i.param.wire == Wire::Pty ? "Pty" : "Tcp") + i.param.c.name;
});

// A drive that answers at once on a line timed at 9600 baud: a read of 125
// registers takes some 270 ms on the wire, a write of one register some
// 20 ms. What the wire takes is not the drive's answering time, so the
// writes after such reads (another thread's, as a window polls, so that
// the writes need no closing read) cost nothing more than their exchanges.
// The reads go on until one came within the drive's prompt time beyond its
// wire time (a busy machine may hold the drive's answers back); a link that
// counted the wire time as the drive's would still take every read's reply
// for a slow drive's, and read the writes back.
TEST(SlowDrive, ALongReplyOnASlowLineIsNoSlowDrive) {
    drivesim::DriveSim sim({.lineBaud = 9600});
    CSerial link;
    link.SetLineTiming(LineTiming::Always);
    link.SetReplyTimeout(kReplyPatienceMs);
    const std::string path = sim.StartPty();
    ASSERT_NE(link.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048), 0) << link.LastOpenError();
    std::thread([&link] {
        constexpr uint16_t kLongRead = 125;
        uint8_t request[8];
        std::vector<uint8_t> reply(5 + 2 * kLongRead);
        BuildReadRegistersFrame(1, 0x0200, kLongRead, request);
        // Ten bits a byte (8N1) at 9600 baud, the request and the reply.
        const auto wire = std::chrono::nanoseconds(int64_t{1'000'000'000} * 10 * (8 + reply.size()) / 9600);
        EXPECT_TRUE(TimeAPromptReply(
            [&] {
                return link.CommandSend(request, 8, reply.data(), static_cast<uint32_t>(reply.size())) ==
                       ErrTypeReply;
            },
            wire));
    }).join();
    sim.ClearLog();
    constexpr int kWrites = 3;
    for (int i = 0; i < kWrites; ++i) {
        uint8_t request[8];
        uint8_t reply[8];
        BuildWriteRegisterFrame(1, kRegister, static_cast<uint16_t>(0x4000 + i), request);
        ExchangeResult result;
        ASSERT_EQ(link.CommandSend(request, 8, reply, 8, result), ErrTypeReply)
            << ExchangeReasonText(result.reason);
        EXPECT_EQ(sim.GetRegister(kRegister), 0x4000 + i);
    }
    EXPECT_EQ(sim.RequestLog().size(), static_cast<size_t>(kWrites)) << "no write was read back";
}

// One exchange of a sequence, with the line echoing its request or not.
enum class Op {
    Read,           // the register, two before the write's
    ReadAsRequest,  // six registers whose reply begins byte for byte as its request
    Write06,        // a write of one register the drive takes
    Refused06,      // a write of one register the drive refuses (a read-only register)
    Write10,        // a write of two registers
    // Station 19's read of 0x0201, whose request's first seven bytes read as
    // a reply of good CRC holding 0x0100.
    ReadHoldingAReply,
    // A write of one register to 0x0201 that the drive does not answer (its
    // read back is station 19's read of 0x0201).
    Unanswered06,
};

struct Step {
    bool echo;
    Op op;
    // A write of one register heard back where the line was last seen clean:
    // its echo is taken for its reply (the drive takes it), and the drive's
    // own reply behind it is a frame nobody asked for.
    bool heardAsItsReply = false;
    // The line hears back only reads (an echo that comes and goes): the
    // read that tells a write's echo from its reply is heard back, the
    // write is not.
    bool echoReadsOnly = false;
    // The drive's reply is taken for the echo, and the link waits out its
    // time-out for a reply that has come already: the programs' 1 s then,
    // which a drive that answers at once keeps well within, rather than the
    // patient wait of the other steps.
    bool waitsOut = false;
};

struct SequenceCase {
    std::string name;
    std::vector<Step> steps;
    uint8_t station = 1;
};

void PrintTo(const SequenceCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr uint16_t kReadOnly = 0x0107;
constexpr uint16_t kPair = 0x0110;
constexpr uint16_t kAsRequestFirst = 0x0C24;  // 12-36: its high byte is twice six
constexpr uint16_t kHoldingAReply = 0x0201;
constexpr uint16_t kHeldThere = 0x4321;
std::vector<SequenceCase> SequenceCases() {
    return {
        // A clean line: a reply that begins as its request is the reply, and
        // a write of one register after it is done on its reply.
        {"CleanReplyBeginsAsItsRequest",
         {{false, Op::ReadAsRequest}, {false, Op::Write06}, {false, Op::Refused06}, {false, Op::Write06}}},
        // Echo that begins: a read shows it, and the writes after it are
        // answered by the drive behind their echoes.
        {"EchoBeginsAtARead",
         {{false, Op::Read},
          {true, Op::Read},
          {true, Op::Write06},
          {true, Op::Refused06},
          {true, Op::Write06}}},
        {"EchoBeginsAtAWriteOfSeveral", {{false, Op::Read}, {true, Op::Write10}, {true, Op::Refused06}}},
        // Echo heard once (a repeater, another master's poll of the same
        // shape): the next read shows the line clean again.
        {"EchoHeardOnce",
         {{true, Op::Read},
          {false, Op::Read},
          {false, Op::Write06},
          {false, Op::Refused06},
          {false, Op::Write06}}},
        {"EchoStopsAtAReply", {{true, Op::ReadAsRequest}, {false, Op::ReadAsRequest}, {false, Op::Write06}}},
        // Echo that stops at a write of one register: the drive's reply is
        // first taken for the echo; once the time-out has passed, a read
        // shows the line clean, and the write is done.
        {"EchoStopsAtAWriteOfOne",
         {{true, Op::Write10}, {.echo = false, .op = Op::Write06, .waitsOut = true}, {false, Op::Write06}}},
        {"EchoStopsAtARefusedWrite", {{true, Op::Write10}, {false, Op::Refused06}, {false, Op::Write06}}},
        // The write's reply was taken for its echo, and the read after the
        // time-out is heard back: the register holding the value written
        // tells that the frame was the reply.
        {"EchoLeavesAWriteOfOneButNotTheReadAfterIt",
         {{true, Op::Write10},
          {.echo = true, .op = Op::Write06, .echoReadsOnly = true, .waitsOut = true},
          {.echo = false, .op = Op::Write06, .waitsOut = true}}},
        // Echo now and then, and a write of one register heard back on a line
        // last seen clean: the line has echoed, so the drive's answer behind
        // the write's frame decides it.
        {"EchoNowAndThen",
         {{false, Op::Read},
          {true, Op::ReadAsRequest},
          {false, Op::Write10},
          {true, Op::Read},
          {true, Op::Refused06},
          {false, Op::Read},
          {true, Op::Write06},
          {false, Op::Write10},
          {true, Op::Write06},
          {false, Op::Read}}},
        // Station 19's read of 0x0201 heard back is never its own reply,
        // however its first bytes read; nor the read after a write the drive
        // left unanswered.
        {"RequestHoldingAReply",
         {{true, Op::ReadHoldingAReply},
          {false, Op::ReadHoldingAReply},
          {true, Op::ReadHoldingAReply},
          {true, Op::Unanswered06},
          {true, Op::Write10},
          {false, Op::Unanswered06},
          {false, Op::ReadHoldingAReply}},
         19},
        // Echo that begins at the very write the drive refuses, or takes,
        // after an exchange that showed the line clean: the drive's answer
        // behind the write's frame decides it.
        {"EchoBeginsAtAWriteAfterACleanRead",
         {{true, Op::Read},
          {false, Op::Read},
          {true, Op::Refused06},
          {false, Op::ReadHoldingAReply},
          {true, Op::Write06},
          {false, Op::Write10},
          {true, Op::Refused06},
          {true, Op::Refused06},
          {true, Op::Read},
          {false, Op::Read},
          {true, Op::Write06}},
         19},
        // Nothing yet shows the line's echo: a write of one register heard
        // back is taken for its reply, until an exchange whose lengths differ
        // shows the echo.
        {"EchoingFromTheStartAtAWrite",
         {{true, Op::Write06, true}, {true, Op::Write10}, {true, Op::Refused06}}},
        {"CleanFromTheStartAtAWrite", {{false, Op::Write06}, {false, Op::Refused06}}},
    };
}

class ChangingEcho : public testing::TestWithParam<std::tuple<SequenceCase, Wire>> {
protected:
    void SetUp() override {
        m_sim.SetRegister(kRegister, kBefore);
        m_sim.SetRegister(kRegister - 2, 0x0203);
        m_sim.SetRegister(kReadOnly, 0x0707);
        m_sim.SetReadOnly(kReadOnly);
        m_sim.SetRegister(kHoldingAReply, kHeldThere);
        m_asRequest = ValuesEchoingTheirRead(Station(), kAsRequestFirst, 6);
        ASSERT_FALSE(m_asRequest.empty());
        m_sim.SetRegisters(kAsRequestFirst, m_asRequest, Station());
        m_link.SetReplyTimeout(kReplyPatienceMs);
        ASSERT_TRUE(OpenTo(m_sim, std::get<1>(GetParam()), m_link)) << m_link.LastOpenError();
    }

    // A step's request and the length of its reply.
    struct Asked {
        std::vector<uint8_t> request;
        uint32_t expected;
    };

    uint8_t Station() const { return std::get<0>(GetParam()).station; }

    Asked AskedBy(Op op, uint16_t value) const {
        const uint8_t station = Station();
        uint8_t frame[8];
        switch (op) {
            case Op::Read:
                BuildReadRegistersFrame(station, kRegister - 2, 1, frame);
                return {{frame, frame + 8}, 7};
            case Op::ReadAsRequest:
                BuildReadRegistersFrame(station, kAsRequestFirst, 6, frame);
                return {{frame, frame + 8}, 17};
            case Op::ReadHoldingAReply:
                BuildReadRegistersFrame(station, kHoldingAReply, 1, frame);
                return {{frame, frame + 8}, 7};
            case Op::Write06:
            case Op::Refused06:
            case Op::Unanswered06: {
                const uint16_t reg = op == Op::Write06     ? kRegister
                                     : op == Op::Refused06 ? kReadOnly
                                                           : kHoldingAReply;
                BuildWriteRegisterFrame(station, reg, value, frame);
                return {{frame, frame + 8}, 8};
            }
            case Op::Write10: {
                const uint16_t values[2] = {value, static_cast<uint16_t>(value + 1)};
                return {BuildWriteRegistersFrame(station, kPair, values), 8};
            }
        }
        return {};
    }

    // What the drive answers a step: its exception, nothing, or its reply.
    static ExchangeReason AnswerTo(Op op) {
        return op == Op::Refused06      ? ExchangeReason::Exception
               : op == Op::Unanswered06 ? ExchangeReason::Timeout
                                        : ExchangeReason::Ok;
    }

    // Runs one step; the drive's registers and the answer judge it.
    void Run(const Step& step, int index) {
        const uint16_t value = static_cast<uint16_t>(0x4000 + index);
        const Asked asked = AskedBy(step.op, value);
        uint8_t reply[32] = {};
        ExchangeResult result;
        const bool unanswered = step.op == Op::Unanswered06;
        if (unanswered) {
            m_sim.InjectFault({.kind = FaultKind::Silence});
            m_link.SetReplyTimeout(kSilentDriveTimeoutMs);
        } else if (step.waitsOut) {
            m_link.SetReplyTimeout(kProgramsTimeoutMs);
        }
        const int errType = m_link.CommandSend(
            asked.request.data(), static_cast<uint32_t>(asked.request.size()), reply, asked.expected, result);
        m_link.SetReplyTimeout(kReplyPatienceMs);
        ASSERT_EQ(errType, unanswered ? ErrTypeTimeout : ErrTypeReply) << ExchangeReasonText(result.reason);
        ASSERT_EQ(result.reason, AnswerTo(step.op)) << ExchangeReasonText(result.reason);
        switch (step.op) {
            case Op::Read:
                EXPECT_EQ(reply[3] << 8 | reply[4], 0x0203);
                break;
            case Op::ReadHoldingAReply:
                EXPECT_EQ(reply[3] << 8 | reply[4], kHeldThere);
                break;
            case Op::Unanswered06:
                EXPECT_EQ(m_sim.GetRegister(kHoldingAReply, Station()), kHeldThere);
                break;
            case Op::ReadAsRequest:
                for (size_t i = 0; i < 6; ++i)
                    EXPECT_EQ(reply[3 + 2 * i] << 8 | reply[4 + 2 * i], m_asRequest[i]);
                break;
            case Op::Write06:
                // Taken from its echo, the write may not be in the drive
                // yet: the next step's answer comes after the drive took it.
                if (!step.heardAsItsReply) {
                    EXPECT_EQ(m_sim.GetRegister(kRegister, Station()), value);
                }
                break;
            case Op::Refused06:
                EXPECT_EQ(result.exceptionCode, 2);
                EXPECT_EQ(m_sim.GetRegister(kReadOnly, Station()), 0x0707);
                break;
            case Op::Write10:
                EXPECT_EQ(m_sim.GetRegister(kPair + 1, Station()), value + 1);
                break;
        }
    }

    drivesim::DriveSim m_sim{drivesim::Options{.stations = {1, 19}}};
    CSerial m_link;
    std::vector<uint16_t> m_asRequest;
};

// Each step's answer is the drive's: a read gets the drive's values, a write
// is done exactly when the drive holds its value, refused when the drive
// refused it. An echo is never input nobody asked for.
TEST_P(ChangingEcho, EachExchangeIsAnsweredByTheDrive) {
    const SequenceCase& c = std::get<0>(GetParam());
    uint64_t unrequested = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        if (c.steps[i].echoReadsOnly) {
            m_sim.EchoRequestsWhen([](const std::vector<uint8_t>& request) { return request[1] == 0x03; });
        } else {
            m_sim.EchoRequests(c.steps[i].echo);
        }
        Run(c.steps[i], static_cast<int>(i));
        if (HasFatalFailure()) return;
        if (i > 0 && c.steps[i - 1].heardAsItsReply) {
            EXPECT_EQ(m_sim.GetRegister(kRegister, Station()), 0x4000 + i - 1)
                << "the write heard back went in";
        }
        if (c.steps[i].heardAsItsReply) ++unrequested;
    }
    EXPECT_EQ(m_link.UnrequestedInput(), unrequested);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ChangingEcho,
                         testing::Combine(testing::ValuesIn(SequenceCases()),
                                          testing::Values(Wire::Pty, Wire::Tcp)),
                         [](const auto& i) {
                             return std::get<0>(i.param).name +
                                    (std::get<1>(i.param) == Wire::Pty ? "Pty" : "Tcp");
                         });

}  // namespace
