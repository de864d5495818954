// The link's proof of reads before writes, and each proof context's own
// watch, against the simulated drive over a pseudo terminal and over TCP.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/command_writes.h"
#include "portwire/framing.h"
#include "portwire/line_turns.h"
#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"
#include "support/loopback.h"
#include "support/prompt_reply.h"

namespace {

using drivesim::Fault;
using drivesim::FaultKind;

constexpr uint16_t kRead = 0x0100;     // registers 0x0100..0x0109 hold 0x1100..0x1109
constexpr uint16_t kProvedRegister = 0x0200;  // the register the writes go to

// A thread of its own that runs what it is given, one job at a time, while
// the test waits: a background reader whose steps the test puts in order.
class Worker {
public:
    Worker() : m_thread([this] { Serve(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    template <class Job>
    auto Run(Job job) {
        std::packaged_task<decltype(job())()> task(std::move(job));
        auto done = task.get_future();
        {
            std::lock_guard lock(m_mutex);
            m_jobs.emplace_back([&task] { task(); });
        }
        m_changed.notify_all();
        return done.get();
    }

private:
    void Serve() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty()) return;
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

class ReadProofTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_link.SetReplyTimeout(300);
        m_link.SetSettleTime(30);
        for (uint16_t i = 0; i < 10; ++i) m_sim.SetRegister(kRead + i, static_cast<uint16_t>(0x1100 + i));
        m_sim.SetRegister(kProvedRegister, 0);
        if (GetParam()) {
            m_port = m_sim.StartPty();
        } else {
            m_port = "TCPIP";
            m_link.m_remoteAddress = Loopback(m_sim.StartTcp());
        }
        Reopen();
        KnowThePromptDrive();
    }

    // The tests count the frames a write of one register costs. Such a write
    // whose reply came far sooner than the fastest reply the link has timed
    // may be the request heard back, and the link reads it back; on a busy
    // machine the only replies timed so far may have been slowed by the load.
    // A prompt read is timed first, and a write of the register it read, its
    // value unchanged, proves it, so that the test starts with nothing to
    // prove and an empty log.
    void KnowThePromptDrive() {
        ASSERT_TRUE(TimeAPromptReply([this] { return Read(kRead + 9, 1) >= 0; }));
        uint8_t request[8];
        uint8_t reply[8];
        BuildWriteRegisterFrame(1, kRead + 9, 0x1109, request);
        ASSERT_EQ(m_link.CommandSend(request, 8, reply, 8), ErrTypeReply);
        m_sim.ClearLog();
    }

public:
    // Opens the link (again), as Connect does.
    void Reopen() { ASSERT_NE(m_link.InitComm(m_port.c_str(), 9600, 8, 0, 1.0f, 2048, 2048), 0); }

    // The first of `count` registers from `first`, or -1 when the read failed.
    int Read(uint16_t first, uint16_t count) {
        uint8_t request[8];
        uint8_t reply[5 + 2 * 10];
        BuildReadRegistersFrame(1, first, count, request);
        if (m_link.CommandSend(request, 8, reply, 5u + 2u * count) != ErrTypeReply || reply[1] != 0x03)
            return -1;
        return reply[3] << 8 | reply[4];
    }

    int Write(uint16_t value, ExchangeResult& result) {
        uint8_t request[8];
        uint8_t reply[8];
        BuildWriteRegisterFrame(1, kProvedRegister, value, request);
        return m_link.CommandSend(request, 8, reply, 8, result);
    }

    static std::vector<uint8_t> ReadFrame(uint16_t first, uint16_t count) {
        uint8_t frame[8];
        BuildReadRegistersFrame(1, first, count, frame);
        return {frame, frame + 8};
    }

    std::vector<std::vector<uint8_t>> Requests() {
        std::vector<std::vector<uint8_t>> requests;
        for (const auto& logged : m_sim.RequestLog()) requests.push_back(logged.bytes);
        return requests;
    }

    static bool IsWrite(const std::vector<uint8_t>& request) { return request[1] == 0x06; }

    // Writes `value` after reads of which one reply was `repeated`, or none:
    // `closing`, the reads' closing read, goes first, and the write is then
    // refused with nothing written, or goes out.
    void ExpectProvedWrite(bool repeated, const std::vector<uint8_t>& closing, uint16_t value) {
        m_sim.ClearLog();
        ExchangeResult result;
        const int kind = Write(value, result);
        const auto requests = Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests[0], closing) << "the closing read goes first";
        EXPECT_EQ(kind, repeated ? ErrTypeUnproven : ErrTypeReply) << ExchangeReasonText(result.reason);
        EXPECT_EQ(m_sim.GetRegister(kProvedRegister), repeated ? 0 : value);
        m_sim.SetRegister(kProvedRegister, 0);
    }

    drivesim::DriveSim m_sim;
    CSerial m_link;
    std::string m_port;
};

// A write after plain reads first sends their closing read; a write after
// proved reads, or after another write, sends none.
TEST_P(ReadProofTest, AWriteGoesOutOnlyOnProvedReads) {
    ExchangeResult result;
    m_sim.ClearLog();
    Read(kRead, 1);
    Read(kRead + 2, 2);
    ASSERT_EQ(Write(1, result), ErrTypeReply);
    ASSERT_EQ(Write(2, result), ErrTypeReply);
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[2], ReadFrame(kRead + 2, 3)) << "the closing read, of a count the reads did not use";
    EXPECT_TRUE(IsWrite(requests[3]) && IsWrite(requests[4]));
    // A watch that closed proved its reads.
    m_sim.ClearLog();
    m_link.BeginReadWatch();
    Read(kRead, 1);
    ASSERT_TRUE(m_link.CloseReadWatch());
    ASSERT_EQ(Write(3, result), ErrTypeReply);
    requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Inside registers the drive answered as data: kRead + 1 never was.
    EXPECT_EQ(requests[1], ReadFrame(kRead + 2, 2));
    EXPECT_TRUE(IsWrite(requests[2]));
    // Reads inside an open watch before a write inside it are proved too.
    m_sim.ClearLog();
    m_link.BeginReadWatch();
    Read(kRead, 1);
    ASSERT_EQ(Write(4, result), ErrTypeReply);
    EXPECT_TRUE(m_link.CloseReadWatch());
    requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1], ReadFrame(kRead + 2, 2));
}

// A write's closing read is an exchange of its own: a stop posted while it
// is under way goes ahead of the write (the thread's turn gate ends the
// work there), and the write is not sent. A command cut between its read
// and its write leaves the drive as it was.
TEST_P(ReadProofTest, AStopPostedDuringAWritesClosingReadGoesAheadOfTheWrite) {
    struct Cut {};
    // Yields, ending the work, once the drive has heard more than `heard`
    // requests: the stop was posted while the last of them was under way.
    class StopAfter final : public TurnGate {
    public:
        StopAfter(const drivesim::DriveSim& sim, size_t heard) : m_sim(sim), m_heard(heard) {}
        bool MustYield(const CSerial* /*line*/) override { return m_sim.RequestLog().size() > m_heard; }
        void Yield(const CSerial* /*line*/) override { throw Cut{}; }

    private:
        const drivesim::DriveSim& m_sim;
        size_t m_heard;
    };
    m_sim.ClearLog();
    ASSERT_EQ(Read(kRead, 1), 0x1100);
    StopAfter gate(m_sim, 1);
    SetTurnGate(&gate);
    ExchangeResult result;
    EXPECT_THROW(Write(1, result), Cut) << "the write went on after its closing read";
    SetTurnGate(nullptr);
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u) << "the read and its closing read, no write";
    EXPECT_EQ(requests[1], ReadFrame(kRead, 2));
    EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 0);
}

struct DoubtCase {
    const char* name;
    Fault fault;
};

// The reads before the write took a wrong reply, or a reply came that no
// request asked for: the write is refused and nothing is sent.
const DoubtCase kDoubtCases[] = {
    // The copy of the first read's reply answers the second.
    {"RepeatedReply", {.kind = FaultKind::RepeatReply}},
    // The copy of the second read's reply comes ahead of the closing read's.
    {"LastReplyRepeated", {.kind = FaultKind::RepeatReply, .skip = 1}},
    // The first read times out; its reply, held back, answers the second.
    {"HeldReply", {.kind = FaultKind::HoldUntilNext}},
};

TEST_P(ReadProofTest, AWriteOnReadsInDoubtIsRefusedAndNothingIsSent) {
    for (const DoubtCase& c : kDoubtCases) {
        SCOPED_TRACE(c.name);
        m_sim.ClearFaults();
        m_sim.InjectFault(c.fault);
        m_sim.ClearLog();
        Read(kRead, 1);
        Read(kRead + 1, 1);
        ExchangeResult result;
        EXPECT_EQ(Write(0x5A5A, result), ErrTypeUnproven);
        EXPECT_EQ(result.reason, ExchangeReason::ReadsInDoubt);
        for (const auto& request : Requests()) EXPECT_FALSE(IsWrite(request));
        EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 0);
        // The broadcast write is refused the same way.
        m_sim.ClearFaults();
        m_sim.InjectFault(c.fault);
        Read(kRead, 1);
        Read(kRead + 1, 1);
        uint8_t broadcast[8];
        BuildWriteRegisterFrame(0, kProvedRegister, 0x5A5A, broadcast);
        uint32_t written = 0;
        EXPECT_EQ(m_link.Write(broadcast, 8, &written, nullptr, 300), static_cast<uint32_t>(ErrTypeUnproven));
        EXPECT_EQ(written, 0u);
        // The next command reads on a clean line and writes.
        m_sim.ClearFaults();
        Read(kRead, 1);
        EXPECT_EQ(Write(7, result), ErrTypeReply);
        EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 7);
        m_sim.SetRegister(kProvedRegister, 0);
    }
}

struct HeardCase {
    const char* name;
    std::vector<Fault> faults;  // on the two reads, then the closing read, in order
    bool noiseBefore;           // a read with noise ahead of its reply, and a write it decided, come first
    bool heard;                 // the refusal tells that another device was heard
};

// Noise: bytes that make no frame, as another device on the line sends.
const std::vector<uint8_t> kNoise{0x00, 0x01};

// A write refused for reads in doubt tells whether another device was heard
// while those reads and their closing read were made: noise ahead of a
// reply, or ahead of the closing read's, is; noise before the reads, whose
// write went out on its own proof, is not. So does the write after it, which
// is refused until the context reads again.
const HeardCase kHeardCases[] = {
    {"NothingHeard", {{.kind = FaultKind::RepeatReply, .skip = 1}}, false, false},
    {"NoiseAheadOfAReadsReply",
     {{.kind = FaultKind::LeadingBytes, .leadingBytes = kNoise}, {.kind = FaultKind::RepeatReply}},
     false,
     true},
    {"NoiseAheadOfTheClosingReadsReply",
     {{.kind = FaultKind::RepeatReply, .skip = 1}, {.kind = FaultKind::LeadingBytes, .leadingBytes = kNoise}},
     false,
     true},
    {"NoiseBeforeTheReads", {{.kind = FaultKind::RepeatReply, .skip = 1}}, true, false},
};

TEST_P(ReadProofTest, AWriteRefusedForDoubtTellsWhetherAnotherDeviceWasHeardMeanwhile) {
    for (const HeardCase& c : kHeardCases) {
        SCOPED_TRACE(c.name);
        m_sim.ClearFaults();
        m_sim.ClearLog();
        ExchangeResult result;
        if (c.noiseBefore) {
            m_sim.InjectFault({.kind = FaultKind::LeadingBytes, .leadingBytes = kNoise});
            ASSERT_EQ(Read(kRead, 1), 0x1100);
            ASSERT_EQ(Write(1, result), ErrTypeReply);
            m_sim.SetRegister(kProvedRegister, 0);
            m_sim.ClearLog();
        }
        for (const Fault& fault : c.faults) m_sim.InjectFault(fault);
        Read(kRead, 1);
        Read(kRead + 1, 1);
        for (int write = 0; write < 2; ++write) {
            result = {};
            EXPECT_EQ(Write(0x5A5A, result), ErrTypeUnproven) << "write " << write;
            EXPECT_EQ(result.reason, ExchangeReason::ReadsInDoubt) << "write " << write;
            EXPECT_EQ(result.otherTalker, c.heard) << "write " << write;
        }
        for (const auto& request : Requests()) EXPECT_FALSE(IsWrite(request));
        EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 0);
        // The next command reads on a clean line and writes.
        m_sim.ClearFaults();
        Read(kRead, 1);
        ASSERT_EQ(Write(7, result), ErrTypeReply);
        EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 7);
        m_sim.SetRegister(kProvedRegister, 0);
    }
}

struct ClosingCase {
    const char* name;
    std::vector<Fault> faults;  // the two reads, then the closing read
    int errType;                // the write's
    ExchangeReason reason;
};

// The closing read fails: the write is refused with that failure, not as a
// doubt, nothing is sent, and the reads are still to be proved, so the next
// write sends a closing read again. An exception is the closing read's own
// answer unless a read drew one too.
const ClosingCase kClosingCases[] = {
    {"Unanswered", {{.kind = FaultKind::Silence, .skip = 2}}, ErrTypeTimeout, ExchangeReason::Timeout},
    {"CutShort", {{.kind = FaultKind::ShortReply, .skip = 2}}, ErrTypeTimeout, ExchangeReason::ShortReply},
    {"BadCrc", {{.kind = FaultKind::BadCrc, .skip = 2}}, ErrTypeCrc, ExchangeReason::CrcError},
    {"ExceptionItDrew",
     {{.kind = FaultKind::Exception, .exceptionCode = 2, .skip = 2}},
     ErrTypeReply,
     ExchangeReason::Ok},
    {"ExceptionAReadDrewToo",
     {{.kind = FaultKind::Exception, .exceptionCode = 2},
      {.kind = FaultKind::Exception, .exceptionCode = 2, .skip = 1}},
     ErrTypeUnproven,
     ExchangeReason::ReadsInDoubt},
};

TEST_P(ReadProofTest, AWriteIsRefusedWithWhatItsClosingReadMet) {
    for (const ClosingCase& c : kClosingCases) {
        SCOPED_TRACE(c.name);
        const bool failed = c.errType != ErrTypeReply && c.errType != ErrTypeUnproven;
        const auto inject = [&] {
            m_sim.ClearFaults();
            for (const Fault& fault : c.faults) m_sim.InjectFault(fault);
        };
        inject();
        Read(kRead, 1);
        Read(kRead + 1, 1);
        ExchangeResult result;
        EXPECT_EQ(Write(0x5A5A, result), c.errType);
        EXPECT_EQ(result.reason, c.reason) << ExchangeReasonText(result.reason);
        EXPECT_EQ(m_sim.GetRegister(kProvedRegister), c.errType == ErrTypeReply ? 0x5A5A : 0);
        // A broadcast write is refused with the same code.
        m_sim.SetRegister(kProvedRegister, 0);
        inject();
        m_sim.ClearLog();
        Read(kRead, 1);
        Read(kRead + 1, 1);
        uint8_t broadcast[8];
        BuildWriteRegisterFrame(0, kProvedRegister, 0x5A5A, broadcast);
        uint32_t written = 0;
        EXPECT_EQ(m_link.Write(broadcast, 8, &written, nullptr, 300), static_cast<uint32_t>(c.errType));
        if (c.errType == ErrTypeReply) {
            // The two reads, the closing read and the broadcast, which no reply tells.
            ASSERT_TRUE(m_sim.WaitForRequests(4, 10000));
            EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 0x5A5A);
        } else {
            for (const auto& request : Requests()) EXPECT_FALSE(IsWrite(request));
        }
        // On a clean line the next write goes out, after a closing read only
        // where the last one failed. Reads in doubt decide no write until
        // they are read again.
        m_sim.ClearFaults();
        if (c.errType == ErrTypeUnproven) {
            EXPECT_EQ(Write(7, result), ErrTypeUnproven);
            Read(kRead, 1);
        }
        m_sim.ClearLog();
        EXPECT_EQ(Write(7, result), ErrTypeReply);
        EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 7);
        EXPECT_EQ(Requests().size(), failed || c.errType == ErrTypeUnproven ? 2u : 1u);
        m_sim.SetRegister(kProvedRegister, 0);
    }
}

// A watch whose closing read gets no answer proves nothing and finds no
// doubt: its reads are still to be proved, so the thread's next write sends
// a closing read for them first.
TEST_P(ReadProofTest, AWatchWhoseClosingReadFailedLeavesItsReadsToBeProved) {
    m_link.BeginReadWatch();
    Read(kRead, 1);
    m_sim.InjectFault({.kind = FaultKind::Silence});
    EXPECT_FALSE(m_link.CloseReadWatch());
    m_sim.ClearLog();
    ExchangeResult result;
    EXPECT_EQ(Write(1, result), ErrTypeReply);
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], ReadFrame(kRead, 3)) << "the write's closing read, of a count none used";
}

// A plain read, then a watch whose closing read finds a reply nobody asked
// for: the watch's reads run again and close clean, but the plain read
// before them stays in doubt, so the thread's next write is refused, and so
// is the one after it; a write after a fresh read goes out.
TEST_P(ReadProofTest, DoubtFoundByAWatchStaysWithTheReadsBeforeIt) {
    m_sim.InjectFault({.kind = FaultKind::RepeatReply});
    Read(kRead, 1);
    m_link.BeginReadWatch();
    Read(kRead + 1, 1);
    EXPECT_FALSE(m_link.CloseReadWatch());
    m_link.BeginReadWatch();
    EXPECT_EQ(Read(kRead + 1, 1), 0x1101);
    EXPECT_TRUE(m_link.CloseReadWatch());
    ExchangeResult result;
    EXPECT_EQ(Write(1, result), ErrTypeUnproven);
    EXPECT_EQ(Write(2, result), ErrTypeUnproven);
    EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 0);
    Read(kRead, 1);
    EXPECT_EQ(Write(3, result), ErrTypeReply);
    EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 3);
}

// The doubt a watch found about a read before it ends when that read is
// read again and proved, or when the link opens again: a write then goes
// out. A read again of other registers ends nothing.
struct DoubtEnding {
    const char* name;
    std::function<void(ReadProofTest&)> end;
};

TEST_P(ReadProofTest, ADoubtEndsWhenWhatItDoubtedIsReadAgainOrTheLinkOpensAgain) {
    const DoubtEnding cases[] = {
        {"ReadAgainInAWatch",
         [](ReadProofTest& t) {
             t.m_link.BeginReadWatch();
             EXPECT_EQ(t.Read(kRead, 2), 0x1100);
             EXPECT_TRUE(t.m_link.CloseReadWatch());
         }},
        {"LinkOpenedAgain", [](ReadProofTest& t) { t.Reopen(); }},
    };
    for (const DoubtEnding& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim.ClearFaults();
        m_sim.InjectFault({.kind = FaultKind::RepeatReply});
        Read(kRead, 1);
        m_link.BeginReadWatch();
        Read(kRead + 1, 1);
        EXPECT_FALSE(m_link.CloseReadWatch()) << "the repeated reply is found";
        c.end(*this);
        m_sim.ClearLog();
        ExchangeResult result;
        EXPECT_EQ(Write(5, result), ErrTypeReply) << ExchangeReasonText(result.reason);
        EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 5);
        m_sim.SetRegister(kProvedRegister, 0);
    }
}

// What a command's reads left ends with the command: a doubt a watch found,
// writes refused for it (within the command, every write after it is), and
// reads not yet proved. The next command writes on its own reads: its write
// goes out alone.
TEST_P(ReadProofTest, WhatACommandsReadsLeftEndsWithIt) {
    const struct {
        const char* name;
        bool doubt;   // a watch of the command finds the reads before it in doubt
        int refused;  // writes of the command, each refused for that doubt
    } cases[] = {{"DoubtLeft", true, 0}, {"WritesRefused", true, 2}, {"ReadsNotProved", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim.ClearFaults();
        if (c.doubt) m_sim.InjectFault({.kind = FaultKind::RepeatReply});
        ExchangeResult result;
        {
            CommandWrites command(m_link);
            Read(kRead, 1);
            if (c.doubt) {
                m_link.BeginReadWatch();
                Read(kRead + 1, 1);
                EXPECT_FALSE(m_link.CloseReadWatch());
            }
            for (int i = 0; i < c.refused; ++i) {
                EXPECT_EQ(Write(1, result), ErrTypeUnproven);
                EXPECT_EQ(result.reason, ExchangeReason::ReadsInDoubt);
            }
        }
        m_sim.ClearLog();
        CommandWrites next(m_link);
        EXPECT_EQ(Write(5, result), ErrTypeReply) << ExchangeReasonText(result.reason);
        EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 5);
        EXPECT_EQ(Requests().size(), 1u);
        m_sim.SetRegister(kProvedRegister, 0);
    }
}

// A write refused for doubt is refused again until its context reads; a
// link opened again in between ends that too.
TEST_P(ReadProofTest, ARefusalForDoubtEndsWhenTheLinkOpensAgain) {
    m_sim.InjectFault({.kind = FaultKind::RepeatReply});
    Read(kRead, 1);
    ExchangeResult result;
    ASSERT_EQ(Write(1, result), ErrTypeUnproven);
    Reopen();
    m_sim.ClearLog();
    EXPECT_EQ(Write(2, result), ErrTypeReply) << ExchangeReasonText(result.reason);
    EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 2);
    EXPECT_EQ(Requests().size(), 1u) << "nothing from the link before is left to prove";
}

// A watch of one thread that closes while another thread's watch is open
// sends its own closing read, from the register its own thread read, of a
// count that no read whose reply may still be due used: the other thread's
// read and closing read, once that proved them (each had its own reply), are
// avoided no more; when its closing read went unanswered, they still are.
TEST_P(ReadProofTest, EachThreadClosesItsOwnWatch) {
    const struct {
        const char* name;
        bool othersAnswered;
        uint16_t first;  // of this thread's closing read: inside registers answered as data where any hold it
        uint16_t count;
    } cases[] = {
        {"OthersProved", true, kRead + 5, 2},
        {"OthersUnanswered", false, kRead, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim.ClearFaults();
        if (!c.othersAnswered) m_sim.InjectFault({.kind = FaultKind::Silence, .skip = 2});
        m_sim.ClearLog();
        m_link.BeginReadWatch();
        Read(kRead, 1);
        bool otherClosed = false;
        std::thread other([&] {
            m_link.BeginReadWatch();
            Read(kRead + 5, 2);
            otherClosed = m_link.CloseReadWatch();
        });
        other.join();
        EXPECT_EQ(otherClosed, c.othersAnswered);
        EXPECT_TRUE(m_link.CloseReadWatch());
        const auto requests = Requests();
        ASSERT_EQ(requests.size(), 4u);
        EXPECT_EQ(requests[2], ReadFrame(kRead + 5, 3));
        EXPECT_EQ(requests[3], ReadFrame(c.first, c.count));
    }
}

// A background reader (a watch around each pass, as the auto-refresh closes
// its passes) and a command that reads a value and writes it back take turns
// on a line that repeats one reply: its copy answers the other thread's read
// (both read one register). No write goes out with a value read from
// another request's reply, whether the reader's pass closes before or after
// it, and no pass that closed clean took a wrong value.
TEST_P(ReadProofTest, ABackgroundReaderAndACommandEachProveTheirOwnReads) {
    const struct {
        const char* name;
        bool repeated;      // the first read's reply is repeated
        bool commandFirst;  // the command reads first
        bool writeFirst;    // the command writes before the reader's pass closes
    } cases[] = {
        {"CommandTakesTheReadersReply", true, false, false},
        {"CommandTakesTheReadersReplyAndWritesFirst", true, false, true},
        {"ReaderTakesTheCommandsReply", true, true, false},
        {"CleanLine", false, false, false},
    };
    Worker background;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim.ClearFaults();
        if (c.repeated) m_sim.InjectFault({.kind = FaultKind::RepeatReply});
        int passValue = -1;
        uint64_t passBefore = 0;
        const auto readPass = [&] {
            background.Run([&] {
                passBefore = m_link.UnrequestedInput();
                m_link.BeginReadWatch();
                passValue = Read(kRead + 3, 1);
                return 0;
            });
        };
        bool passClean = false;
        const auto closePass = [&] {
            passClean = background.Run(
                [&] { return m_link.CloseReadWatch() && m_link.UnrequestedInput() == passBefore; });
        };
        int commandValue = -1;
        if (c.commandFirst) commandValue = Read(kRead + 1, 1);
        readPass();
        if (!c.commandFirst) commandValue = Read(kRead + 1, 1);
        ExchangeResult result;
        int kind = -1;
        if (c.writeFirst) kind = Write(static_cast<uint16_t>(commandValue), result);
        closePass();
        if (!c.writeFirst) kind = Write(static_cast<uint16_t>(commandValue), result);

        EXPECT_EQ(passClean, !c.repeated);
        if (passClean) {
            EXPECT_EQ(passValue, 0x1103);
        }
        EXPECT_EQ(kind, c.repeated ? ErrTypeUnproven : ErrTypeReply) << ExchangeReasonText(result.reason);
        EXPECT_EQ(m_sim.GetRegister(kProvedRegister), c.repeated ? 0 : 0x1101);
        m_sim.SetRegister(kProvedRegister, 0);
    }
}

// Another thread reads a great deal, or many threads read and live on,
// between a read of this thread and its write: the write still waits for
// its closing read, which finds the read in doubt (its reply repeated) or
// proves it.
TEST_P(ReadProofTest, AThreadsReadsWaitForTheirProofHoweverMuchOthersRead) {
    const struct {
        const char* name;
        int threads;
        int readsEach;
    } loads[] = {
        {"AThreadReading1100Times", 1, 1100},
        {"SeventyThreadsReading", 70, 1},
    };
    for (const auto& load : loads) {
        for (const bool repeated : {true, false}) {
            SCOPED_TRACE(std::string(load.name) + (repeated ? " repeated" : " clean"));
            m_sim.ClearFaults();
            if (repeated) m_sim.InjectFault({.kind = FaultKind::RepeatReply});
            Read(kRead, 1);
            std::vector<std::unique_ptr<Worker>> others;
            for (int t = 0; t < load.threads; ++t) {
                others.push_back(std::make_unique<Worker>());
                others.back()->Run([&] {
                    for (int n = 0; n < load.readsEach; ++n) Read(kRead + 5, 2);
                    return 0;
                });
            }
            m_sim.ClearLog();
            ExchangeResult result;
            const int kind = Write(9, result);
            const auto requests = Requests();
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(requests[0][1], 0x03) << "the closing read goes first";
            EXPECT_EQ(requests[0][2] << 8 | requests[0][3], kRead);
            if (repeated) {
                EXPECT_EQ(kind, ErrTypeUnproven);
                EXPECT_EQ(result.reason, ExchangeReason::ReadsInDoubt);
                EXPECT_EQ(requests.size(), 1u);
                EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 0);
            } else {
                EXPECT_EQ(kind, ErrTypeReply);
                EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 9);
            }
            m_sim.SetRegister(kProvedRegister, 0);
        }
    }
}

// A thread that has ended writes no more: its unproved reads go with it, and
// the closing read of a thread that reads after it may take their shape.
TEST_P(ReadProofTest, AThreadThatEndedHoldsNoReads) {
    {
        Worker ended;
        ended.Run([&] { return Read(kRead, 1); });
    }
    m_sim.ClearLog();
    Read(kRead, 2);
    ExchangeResult result;
    ASSERT_EQ(Write(1, result), ErrTypeReply);
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1], ReadFrame(kRead, 1));
}

// What a context read decides a write whichever thread makes it: a live
// window's poller reads on one worker and writes on the next (or on the
// window thread), the window keeping the values between them. The reading
// thread has ended by the write; the write still waits for the read's
// closing read, which finds it in doubt when its reply was repeated.
TEST_P(ReadProofTest, AContextsReadsWaitForTheirProofWhicheverThreadWrites) {
    for (const bool repeated : {true, false}) {
        SCOPED_TRACE(repeated ? "repeated" : "clean");
        m_sim.ClearFaults();
        if (repeated) m_sim.InjectFault({.kind = FaultKind::RepeatReply});
        const ProofContext window;
        {
            Worker reader;
            reader.Run([&] {
                const ProofContextScope bound(window);
                return Read(kRead, 1);
            });
        }
        const ProofContextScope bound(window);
        ExpectProvedWrite(repeated, ReadFrame(kRead, 2), 9);
    }
}

// A watch whose read failed drops that read, but not the context's reads
// from before it: a plain read, a watched read that gets no answer, the
// drop, then a write sends the plain read's closing read first, which finds
// it in doubt when its reply was repeated (the copy came during the watched
// read, of another shape).
TEST_P(ReadProofTest, AFailedWatchLeavesTheReadsBeforeItToBeProved) {
    for (const bool repeated : {true, false}) {
        SCOPED_TRACE(repeated ? "repeated" : "clean");
        m_sim.ClearFaults();
        if (repeated) m_sim.InjectFault({.kind = FaultKind::RepeatReply});
        m_sim.InjectFault({.kind = FaultKind::Silence, .skip = repeated ? 0 : 1});
        ASSERT_EQ(Read(kRead, 1), 0x1100);
        m_link.BeginReadWatch();
        ASSERT_EQ(Read(kRead, 2), -1);
        m_link.DropReadWatch();
        ExpectProvedWrite(repeated, ReadFrame(kRead, 3), 5);
    }
}

// A write refused for doubt leaves what it was decided on in doubt: the
// same write again, or a broadcast, is refused with nothing sent until the
// context reads again; after that read's closing read the write goes out.
TEST_P(ReadProofTest, AWriteRefusedForDoubtIsRefusedAgainUntilItsContextReads) {
    m_sim.InjectFault({.kind = FaultKind::RepeatReply});
    Read(kRead, 1);
    ExchangeResult result;
    ASSERT_EQ(Write(1, result), ErrTypeUnproven);
    m_sim.ClearLog();
    EXPECT_EQ(Write(1, result), ErrTypeUnproven);
    EXPECT_EQ(result.reason, ExchangeReason::ReadsInDoubt);
    uint8_t broadcast[8];
    BuildWriteRegisterFrame(0, kProvedRegister, 1, broadcast);
    uint32_t written = 0;
    EXPECT_EQ(m_link.Write(broadcast, 8, &written, nullptr, 300), static_cast<uint32_t>(ErrTypeUnproven));
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Read(kRead, 1), 0x1100);
    m_sim.ClearLog();
    EXPECT_EQ(Write(1, result), ErrTypeReply);
    EXPECT_EQ(Requests().size(), 2u);
    EXPECT_EQ(m_sim.GetRegister(kProvedRegister), 1);
}

// A context that read and waits (a window between two ticks) keeps the
// reads since its read from being forgotten; the others' closing reads,
// once they proved their reads, are not among them. So on a clean line
// every write goes out, after one closing read each, however many there are.
TEST_P(ReadProofTest, AReadLeftOpenNeverGetsTheOthersWritesRefused) {
    const ProofContext waiting;
    {
        const ProofContextScope bound(waiting);
        ASSERT_EQ(Read(kRead, 1), 0x1100);
    }
    for (int n = 0; n < 300; ++n) {
        m_sim.ClearLog();
        const auto first = static_cast<uint16_t>(kRead + n % 3);
        ASSERT_EQ(Read(first, static_cast<uint16_t>(1 + n % 3)), 0x1100 + n % 3);
        ExchangeResult result;
        ASSERT_EQ(Write(static_cast<uint16_t>(n), result), ErrTypeReply)
            << "write " << n << ": " << ExchangeReasonText(result.reason);
        ASSERT_EQ(Requests().size(), 3u) << "write " << n << ": one closing read";
    }
}

// A frame nobody asked for (a late answer to a write, as a relay on the
// line lets it go) comes while the second of two reads waits: those two may
// have taken replies due to other requests. Reads after it that cover both register
// ranges, each answered, are what a write is decided on, and the write goes
// out on their proof; reads after it that leave one range unread leave the
// write refused, nothing written.
TEST_P(ReadProofTest, AFrameNobodyAskedForCastsNoDoubtPastTheReadsAfterIt) {
    const struct {
        const char* name;
        std::vector<std::pair<uint16_t, uint16_t>> readAgain;  // first, count
        int errType;
    } cases[] = {
        {"both read again", {{kRead, 2}, {kRead + 5, 1}}, ErrTypeReply},
        {"one read again, in a read that covers it", {{kRead + 4, 3}}, ErrTypeUnproven},
        {"one read again", {{kRead, 2}}, ErrTypeUnproven},
    };
    uint8_t late[8] = {0x01, 0x06, 0x02, 0x00, 0x00, 0x05};
    const uint16_t crc = ModbusCrc16(6, late);
    late[6] = static_cast<uint8_t>(crc & 0xFF);
    late[7] = static_cast<uint8_t>(crc >> 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim.ClearFaults();
        m_sim.InjectFault({.kind = FaultKind::TrailingBytes, .delayMs = 50, .trailingBytes = {late, late + 8}});
        const uint64_t unrequested = m_link.UnrequestedInput();
        ASSERT_NE(Read(kRead, 2), -1);
        Read(kRead + 5, 1);
        ASSERT_EQ(m_link.UnrequestedInput(), unrequested + 1) << "the late frame came while the second read waited";
        for (const auto& [first, count] : c.readAgain) ASSERT_NE(Read(first, count), -1);
        ExchangeResult result;
        EXPECT_EQ(Write(0x33, result), c.errType) << ExchangeReasonText(result.reason);
        EXPECT_EQ(m_sim.GetRegister(kProvedRegister), c.errType == ErrTypeReply ? 0x33 : 0);
        m_sim.SetRegister(kProvedRegister, 0);
        // Whatever became of it, the next command reads and writes.
        Read(kRead, 1);
        EXPECT_EQ(Write(7, result), ErrTypeReply);
        m_sim.SetRegister(kProvedRegister, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, ReadProofTest, testing::Bool(),
                         [](const auto& i) { return i.param ? "Pty" : "Tcp"; });

}  // namespace
