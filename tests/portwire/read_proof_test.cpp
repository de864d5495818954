// The link's proof of reads before writes, and each calling thread's own
// watch, against the simulated drive over a pseudo terminal and over TCP.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/framing.h"
#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"
#include "support/loopback.h"

namespace {

using drivesim::Fault;
using drivesim::FaultKind;

constexpr uint16_t kRead = 0x0100;     // registers 0x0100..0x0109 hold 0x1100..0x1109
constexpr uint16_t kWritten = 0x0200;  // the register the writes go to

class ReadProofTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_link.SetReplyTimeout(300);
        m_link.SetSettleTime(30);
        for (uint16_t i = 0; i < 10; ++i) m_sim.SetRegister(kRead + i, static_cast<uint16_t>(0x1100 + i));
        m_sim.SetRegister(kWritten, 0);
        if (GetParam()) {
            const std::string path = m_sim.StartPty();
            ASSERT_NE(m_link.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048), 0);
        } else {
            m_link.m_remoteAddress = Loopback(m_sim.StartTcp());
            ASSERT_NE(m_link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048), 0);
        }
    }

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
        BuildWriteRegisterFrame(1, kWritten, value, request);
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

    drivesim::DriveSim m_sim;
    CSerial m_link;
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
    EXPECT_EQ(requests[1], ReadFrame(kRead, 2));
    EXPECT_TRUE(IsWrite(requests[2]));
    // Reads inside an open watch before a write inside it are proved too.
    m_sim.ClearLog();
    m_link.BeginReadWatch();
    Read(kRead, 1);
    ASSERT_EQ(Write(4, result), ErrTypeReply);
    EXPECT_TRUE(m_link.CloseReadWatch());
    requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1], ReadFrame(kRead, 2));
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
    {"ClosingReadUnanswered", {.kind = FaultKind::Silence, .skip = 2}},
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
        EXPECT_EQ(m_sim.GetRegister(kWritten), 0);
        // The broadcast write is refused the same way.
        m_sim.ClearFaults();
        m_sim.InjectFault(c.fault);
        Read(kRead, 1);
        Read(kRead + 1, 1);
        uint8_t broadcast[8];
        BuildWriteRegisterFrame(0, kWritten, 0x5A5A, broadcast);
        uint32_t written = 0;
        EXPECT_EQ(m_link.Write(broadcast, 8, &written, nullptr, 300), CSerial::kWriteUnproven);
        EXPECT_EQ(written, 0u);
        // The next command reads on a clean line and writes.
        m_sim.ClearFaults();
        Read(kRead, 1);
        EXPECT_EQ(Write(7, result), ErrTypeReply);
        EXPECT_EQ(m_sim.GetRegister(kWritten), 7);
        m_sim.SetRegister(kWritten, 0);
    }
}

// A plain read, then a watch whose closing read finds a reply nobody asked
// for: the watch's reads run again and close clean, but the plain read
// before them stays in doubt, so the thread's next write is refused; the
// write after it goes out.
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
    EXPECT_EQ(m_sim.GetRegister(kWritten), 0);
    EXPECT_EQ(Write(2, result), ErrTypeReply);
    EXPECT_EQ(m_sim.GetRegister(kWritten), 2);
}

// A watch of one thread that closes while another thread's watch is open
// sends its own closing read, of a count that neither thread's reads used,
// from the register its own thread read.
TEST_P(ReadProofTest, EachThreadClosesItsOwnWatch) {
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
    EXPECT_TRUE(otherClosed);
    EXPECT_TRUE(m_link.CloseReadWatch());
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2], ReadFrame(kRead + 5, 3));
    EXPECT_EQ(requests[3], ReadFrame(kRead, 4));
}

// A background reader (closing each pass as the auto-refresh does) and a
// command that reads a value and writes it back, behind a relay that repeats
// replies now and then: no write goes out with a value read from another
// request's reply, and no pass that closed clean took a wrong value.
TEST_P(ReadProofTest, ABackgroundReaderAndACommandEachProveTheirOwnReads) {
    constexpr int kRounds = 12;
    std::atomic<bool> stop{false};
    std::atomic<int> wrongPasses{0}, passes{0}, tries{0};
    m_link.SetReplyTimeout(150);
    std::thread background([&] {
        while (!stop) {
            const uint64_t before = m_link.UnrequestedInput();
            m_link.BeginReadWatch();
            const int value = Read(kRead + 3, 1);
            ++tries;
            if (value < 0) {
                m_link.DropReadWatch();
                continue;
            }
            if (m_link.CloseReadWatch() && m_link.UnrequestedInput() == before) {
                ++passes;
                if (value != 0x1103) ++wrongPasses;
            }
        }
    });
    // Each round of the command waits for a read of the reader's, so that
    // the two take turns on the line.
    auto turn = [&, seen = 0]() mutable {
        while (tries == seen) std::this_thread::yield();
        seen = tries;
    };
    // The command: reads 0x0100 + 1 and writes what it read.
    int written = 0;
    const auto command = [&](const std::string& trace) {
        turn();
        const int value = Read(kRead + 1, 1);
        if (value < 0) return;
        ExchangeResult result;
        if (Write(static_cast<uint16_t>(value), result) == ErrTypeReply) {
            ++written;
            EXPECT_EQ(m_sim.GetRegister(kWritten), 0x1101) << trace;
        } else {
            EXPECT_EQ(result.reason, ExchangeReason::ReadsInDoubt)
                << trace << ExchangeReasonText(result.reason);
        }
        m_sim.SetRegister(kWritten, 0);
    };
    for (int round = 0; round < kRounds; ++round) {
        m_sim.InjectFault({.kind = FaultKind::RepeatReply, .skip = round % 3});
        command("round " + std::to_string(round));
    }
    // A clean line at last: both close clean again.
    m_sim.ClearFaults();
    for (int round = 0; (passes == 0 || written == 0) && round < 200; ++round) command("clean");
    stop = true;
    background.join();
    EXPECT_EQ(wrongPasses, 0);
    EXPECT_GT(passes, 0);
    EXPECT_GT(written, 0);
}

INSTANTIATE_TEST_SUITE_P(Wires, ReadProofTest, testing::Bool(),
                         [](const auto& i) { return i.param ? "Pty" : "Tcp"; });

}  // namespace
