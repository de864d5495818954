// Timing on the line: RTU's silence between frames, and a line that never
// settles.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "drive_end.h"
#include "drivesim/drive_sim.h"
#include "portwire/framing.h"
#include "portwire/link_backend.h"
#include "portwire/serial.h"
#include "portwire/serial_link.h"
#include "shared/link/modbus_frames.h"
#include "support/own_mounts.h"
#include "support/pty_pair.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct LineCase {
    const char* name;
    uint32_t baud;
    uint8_t dataBits;
    uint8_t parity;
    float stopBits;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameGapOnALine : public testing::TestWithParam<LineCase> {};

// The drive replies at the line's speed behind a pseudo terminal that plays
// the line. Every request starts a frame gap or more after the last byte seen
// on the line: the previous reply's last byte, or the last byte of a
// broadcast, which has no reply and is on the wire for its own length after
// it was handed over.
TEST_P(FrameGapOnALine, RequestsKeepTheGapAfterTheLastByteSeen) {
    const LineCase& c = GetParam();
    drivesim::DriveSim sim({.lineBaud = c.baud});
    CSerial link;
    link.SetLineTiming(LineTiming::Always);
    const std::string path = sim.StartPty();
    ASSERT_NE(link.InitComm(path.c_str(), c.baud, c.dataBits, c.parity, c.stopBits, 2048, 2048), 0)
        << link.LastOpenError();
    const int bits = BitsPerCharacter(c.dataBits, c.parity, c.stopBits);
    const auto gap = std::chrono::nanoseconds(RtuFrameGapNs(c.baud, bits));
    const auto character = std::chrono::nanoseconds(int64_t{bits} * 1'000'000'000 / c.baud);

    uint8_t request[8];
    uint8_t reply[25];
    BuildWriteRegisterFrame(0, 0x0100, 7, request);
    uint32_t written = 0;
    const auto beforeBroadcast = Clock::now();
    ASSERT_EQ(link.Write(request, 8, &written, nullptr, 1000), 0u);
    for (uint16_t count = 1; count <= 5; ++count) {
        BuildReadRegistersFrame(1, 0x0100, count, request);
        ASSERT_EQ(link.CommandSend(request, 8, reply, 5u + 2u * count), ErrTypeReply) << count;
    }

    const auto log = sim.RequestLog();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_GE(log[1].received - beforeBroadcast, 8 * character + gap) << "after the broadcast";
    for (size_t i = 2; i < log.size(); ++i) {
        ASSERT_TRUE(log[i - 1].replyLastByte);
        EXPECT_GE(log[i].received - *log[i - 1].replyLastByte, gap) << "request " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, FrameGapOnALine,
                         testing::Values(LineCase{"B9600_8N1", 9600, 8, 0, 1.0f},
                                         LineCase{"B19200_8E1", 19200, 8, 2, 1.0f},
                                         LineCase{"B38400_8N1", 38400, 8, 0, 1.0f},
                                         LineCase{"B115200_8N2", 115200, 8, 0, 2.0f}),
                         [](const auto& i) { return std::string(i.param.name); });

// A pseudo terminal carries no line: by port it gets no wire time and no gap;
// told that its peer plays a line, it gets both. A TCP link never has them.
TEST(LineTimingOfPorts, APseudoTerminalHasNoneUnlessItPlaysALine) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    std::string error;
    for (const LineTiming timing : {LineTiming::ByPort, LineTiming::Always}) {
        std::unique_ptr<LinkBackend> link(OpenSerialLink(pty.Path(), 19200, 8, 0, 1.0f, timing, &error));
        ASSERT_TRUE(link) << error;
        const bool timed = timing == LineTiming::Always;
        EXPECT_EQ(link->FrameGapNs(), timed ? RtuFrameGapNs(19200, 10) : 0);
        EXPECT_EQ(link->WireTimeNs(8), timed ? int64_t{8} * 10 * 1'000'000'000 / 19200 : 0);
        // A frame stalls after RTU's silence on a line (a pseudo terminal's
        // adapter has no latency), after a peer program's pause without one.
        EXPECT_EQ(link->FrameStallNs(), timed ? RtuFrameGapNs(19200, 10) : kPeerFrameStallNs);
        // An adapter latency that the system does not tell is added on a line.
        link.reset();
        link.reset(OpenSerialLink(pty.Path(), 19200, 8, 0, 1.0f, timing, &error, nullptr, 16));
        ASSERT_TRUE(link) << error;
        EXPECT_EQ(link->FrameStallNs(), timed ? RtuFrameGapNs(19200, 10) + 16'000'000 : kPeerFrameStallNs);
    }
}

// A USB serial adapter's latency timer is found under the system's tty class
// by the name of the device node, through a link to it; a port without one
// has none. The test's tty class is mounted over the system's, in a child
// with mounts of its own.
TEST(LineTimingOfPorts, TheAdapterLatencyIsReadWhereLinuxTellsIt) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("adapter-latency-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "class" / "ttyUSB7" / "device");
    fs::create_directories(root / "class" / "ttyS3");
    fs::create_directories(root / "class" / "ttyUSB8" / "device");
    std::ofstream(root / "class" / "ttyUSB7" / "device" / "latency_timer") << "16\n";
    std::ofstream(root / "class" / "ttyUSB8" / "device" / "latency_timer") << "not a number\n";
    for (const char* node : {"ttyUSB7", "ttyS3", "ttyUSB8"}) std::ofstream(root / node) << "";
    fs::create_directories(root / "by-id");
    fs::create_symlink(root / "ttyUSB7", root / "by-id" / "usb-Adapter_A1-if00-port0");
    struct Case {
        const char* port;  // under the test's folder
        int64_t latencyNs;
        const char* why;
    };
    const Case cases[] = {
        {"ttyUSB7", 16'000'000, "a latency timer"},
        {"by-id/usb-Adapter_A1-if00-port0", 16'000'000, "a link to the device node"},
        {"ttyS3", 0, "no latency timer"},
        {"ttyUSB8", 0, "an unreadable one"},
        {"gone", 0, "no such port"},
    };
    const std::string ttyClass = (root / "class").string();
    const std::optional<std::string> told = InOwnMounts([&]() -> std::optional<std::string> {
        if (mount(ttyClass.c_str(), "/sys/class/tty", nullptr, MS_BIND, nullptr) != 0) return std::nullopt;
        std::string found;
        for (const Case& c : cases)
            found += std::to_string(AdapterLatencyNs((root / c.port).string())) + "\n";
        return found;
    });
    fs::remove_all(root);
    if (!told) GTEST_SKIP() << "no tty class of the test's own can be mounted here";
    std::string expected;
    for (const Case& c : cases) expected += std::to_string(c.latencyNs) + "\n";
    EXPECT_EQ(*told, expected) << "one line a case, in order: " << cases[0].why << ", " << cases[1].why
                               << ", " << cases[2].why << ", " << cases[3].why << ", " << cases[4].why;
    EXPECT_EQ(LineFrameStallNs(RtuFrameGapNs(9600, 10), 16'000'000), RtuFrameGapNs(9600, 10) + 16'000'000);
}

// Bytes that reach the drive's end of a pseudo terminal within `waitMs`.
std::vector<uint8_t> Drain(int fd, int waitMs) {
    std::vector<uint8_t> bytes;
    pollfd p{fd, POLLIN, 0};
    uint8_t chunk[64];
    while (poll(&p, 1, waitMs) > 0) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

// A reply that came whole proves its request has left the line, however soon
// it came: from then on the line counts as last busy with the reply's last
// byte, as read, and not with the request still on the wire. A request of
// 2000 bytes is 17 s on the wire at 1200 baud; the other end answers it at
// once, and the time recorded is the read's.
TEST(FrameGapOnALine, CountsFromTheLastByteOfAWholeReply) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    std::string error;
    std::unique_ptr<LinkBackend> link(
        OpenSerialLink(pty.Path(), 1200, 8, 0, 1.0f, LineTiming::Always, &error));
    ASSERT_TRUE(link) << error;
    const std::vector<uint8_t> request(2000, 0x55);
    ASSERT_TRUE(link->SendAll(request.data(), request.size(), MonotonicNs() + 10'000'000'000));
    ASSERT_EQ(Drain(pty.Master(), 100).size(), request.size());
    const uint8_t answer[7] = {0x01, 0x03, 0x02, 0x00, 0x07, 0xF9, 0x86};
    ASSERT_EQ(write(pty.Master(), answer, sizeof answer), static_cast<ssize_t>(sizeof answer));

    std::vector<uint8_t> reply;
    const int64_t readFrom = MonotonicNs();
    while (reply.size() < sizeof answer)
        ASSERT_EQ(link->ReadSome(reply, sizeof answer - reply.size(), MonotonicNs() + 10'000'000'000),
                  LinkBackend::ReadOutcome::Data);
    const int64_t readTo = MonotonicNs();
    link->NoteReplyComplete();
    EXPECT_GE(link->LastByteNs(), readFrom);
    EXPECT_LE(link->LastByteNs(), readTo) << "the request's wire time still counts";
}

// Input that never pauses for the settle time after a failed exchange: the
// next request gives up within twice the quiet time (the settle time, the
// time-out after a time-out) and is not sent into the traffic. Once the line
// falls quiet, requests go out again. A busy machine may hold the talker's
// thread back for a frame stall, a lull in which the request rightly goes
// out: such a run tells nothing and is made again on a fresh line.
TEST(LineSettle, InputThatNeverStopsFailsTheRequestUnsent) {
    constexpr uint32_t kSettleMs = 40;
    constexpr uint32_t kTimeoutMs = 50;
    const auto lull = std::chrono::nanoseconds(kPeerFrameStallNs);
    for (int run = 0; run < 8; ++run) {
        PtyPair pty;
        ASSERT_TRUE(pty.Ok());
        CSerial link;
        link.SetReplyTimeout(kTimeoutMs);
        link.SetSettleTime(kSettleMs);
        ASSERT_NE(link.InitComm(pty.Path().c_str(), 115200, 8, 0, 1.0f, 2048, 2048), 0);
        uint8_t request[8];
        uint8_t reply[8];
        BuildReadRegistersFrame(1, 0x0100, 1, request);
        EXPECT_EQ(link.CommandSend(request, 8, reply, 7), ErrTypeTimeout);  // nobody answers
        EXPECT_EQ(Drain(pty.Master(), 100).size(), 8u);

        const uint8_t noise = 0x55;
        ASSERT_EQ(write(pty.Master(), &noise, 1), 1);
        std::atomic<bool> talking{true};
        Clock::duration quietest{};
        std::thread talker([&] {
            auto last = Clock::now();
            while (talking) {
                std::this_thread::sleep_for(5ms);
                if (write(pty.Master(), &noise, 1) != 1) break;
                const auto now = Clock::now();
                quietest = std::max(quietest, now - last);
                last = now;
            }
        });
        ExchangeResult result;
        const auto start = Clock::now();
        const int sent = link.CommandSend(request, 8, reply, 7, result);
        const auto waited = Clock::now() - start;
        talking = false;
        talker.join();
        if (quietest >= lull * 3 / 4) continue;
        EXPECT_EQ(sent, ErrTypeComm);
        EXPECT_EQ(result.reason, ExchangeReason::LineBusy) << ExchangeReasonText(result.reason);
        EXPECT_LT(waited, std::chrono::milliseconds(2 * std::max(kSettleMs, kTimeoutMs)) + 500ms);
        EXPECT_TRUE(Drain(pty.Master(), 50).empty()) << "nothing may be sent into the traffic";

        EXPECT_EQ(link.CommandSend(request, 8, reply, 7, result), ErrTypeTimeout);
        EXPECT_EQ(Drain(pty.Master(), 100).size(), 8u) << "the quiet line takes requests again";
        return;
    }
    FAIL() << "in 8 runs the machine never let the talker keep the line busy";
}

// Bytes before a request that keep a frame arriving (a 0x01 that may begin
// one, every millisecond) for longer than the reply time-out, on a line
// whose adapter is known to hand over parcels up to a second apart: the
// exchange ends within the time-out, unsent, as a line that never fell
// quiet. Once the line falls quiet, requests go out again.
TEST(StrayInput, AFrameThatKeepsComingFailsTheRequestUnsentWithinTheTimeout) {
    constexpr uint32_t kTimeoutMs = 100;
    CSerial link;
    link.SetReplyTimeout(kTimeoutMs);
    link.SetLineTiming(LineTiming::Always);
    link.SetAdapterLatency(1000);
    DriveEnd drive;
    ASSERT_TRUE(drive.Open(Wire::Pty, link)) << link.LastOpenError();
    ASSERT_TRUE(drive.Send(std::vector<uint8_t>(64, 0x01)));
    ASSERT_TRUE(drive.Arrived(64));
    std::atomic<bool> talking{true};
    std::thread talker([&] {
        while (talking && drive.Send({0x01})) std::this_thread::sleep_for(1ms);
    });
    uint8_t request[8];
    uint8_t reply[8];
    BuildReadRegistersFrame(1, 0x0100, 1, request);
    ExchangeResult result;
    auto exchange =
        std::async(std::launch::async, [&] { return link.CommandSend(request, 8, reply, 7, result); });
    // Bounded by the time-out: it ends while the talker still talks.
    const bool endedWhileTalking = exchange.wait_for(10s) == std::future_status::ready;
    talking = false;
    talker.join();
    EXPECT_TRUE(endedWhileTalking) << "the exchange waited as long as the bytes kept coming";
    EXPECT_EQ(exchange.get(), ErrTypeComm);
    EXPECT_EQ(result.reason, ExchangeReason::LineBusy) << ExchangeReasonText(result.reason);
    EXPECT_TRUE(drive.Silent(50)) << "nothing may be sent into the traffic";

    // The talker's last byte may still wait on a loaded machine; a frame it
    // could begin is waited for as long as the adapter may hold a byte back,
    // which the next request's time-out must allow for.
    link.SetReplyTimeout(3000);
    std::thread answering([&] {
        if (drive.Receive(8).size() == 8) drive.Send({0x01, 0x03, 0x02, 0x00, 0x07, 0xF9, 0x86});
    });
    EXPECT_EQ(link.CommandSend(request, 8, reply, 7, result), ErrTypeReply)
        << ExchangeReasonText(result.reason);
    answering.join();
}

// Whole frames nobody asked for, more of them waiting before a request than
// a purge takes at once: every one is judged and counted, those the purge
// left behind as well, and the reply behind them is taken. A port flushed
// after the purge's reads would lose what they had not reached yet.
TEST(StrayInput, EveryFrameWaitingBeforeARequestIsCounted) {
    constexpr size_t kFrames = 400;  // 3600 bytes: within a pseudo terminal's input buffer
    const std::vector<uint8_t> foreign = {0x02, 0x03, 0x04, 0x11, 0x00, 0x11, 0x01, 0x01, 0x9F};
    ASSERT_TRUE(FrameCrcMatches(foreign.data(), foreign.size()));
    CSerial link;
    link.SetReplyTimeout(kReplyPatienceMs);
    DriveEnd drive;
    ASSERT_TRUE(drive.Open(Wire::Pty, link)) << link.LastOpenError();
    std::vector<uint8_t> waiting;
    for (size_t i = 0; i < kFrames; ++i) waiting.insert(waiting.end(), foreign.begin(), foreign.end());
    ASSERT_GT(waiting.size(), kPurgeMostBytes);
    ASSERT_TRUE(drive.Send(waiting));
    ASSERT_TRUE(drive.Arrived(static_cast<int>(waiting.size())));
    std::thread answering([&] {
        if (drive.Receive(8).size() == 8) drive.Send({0x01, 0x03, 0x02, 0x00, 0x07, 0xF9, 0x86});
    });
    uint8_t request[8];
    uint8_t reply[8];
    BuildReadRegistersFrame(1, 0x0100, 1, request);
    ExchangeResult result;
    EXPECT_EQ(link.CommandSend(request, 8, reply, 7, result), ErrTypeReply)
        << ExchangeReasonText(result.reason);
    answering.join();
    EXPECT_EQ(reply[4], 0x07);
    EXPECT_EQ(link.UnrequestedInput(), kFrames);
}

}  // namespace
