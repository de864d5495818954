// Replies that reach the link in two chunks, as a USB adapter hands them over,
// behind frames that are not the reply: over a pseudo terminal and over TCP,
// with the test playing the drive's end byte by byte. And the edges of a
// reply's framing in time: a reply whole only at the deadline, and the
// request heard back cut short, paused or damaged ahead of the reply.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "drive_end.h"
#include "line_cases.h"
#include "portwire/framing.h"
#include "portwire/link_backend.h"
#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"
#include "support/reply_timeouts.h"

namespace {

using namespace std::chrono_literals;

const std::vector<uint8_t> kNextReply2 = WithCrc({1, 3, 4, 0x22, 0x00, 0x22, 0x01});

class RepliesInTwoChunks : public testing::TestWithParam<Wire> {};

// A link whose frame stall is far longer than a busy machine may keep the
// drive's end from sending its second chunk.
class RoomyLink : public CSerial {
protected:
    int64_t FrameStallNs() const override { return 1'000'000'000; }
};

// The drive's end sends each case's bytes in two chunks, the second once the
// link has read the first, within the link's frame stall: the case's reply
// is the one taken, a frame cut in two is still one whole frame, and the
// next read of two registers is answered right, so nothing of the case was
// left on the line for it.
TEST_P(RepliesInTwoChunks, TheReplyIsTakenWhole) {
    for (const ReadLineCase& c : ReadLineCases()) {
        SCOPED_TRACE(c.name);
        RoomyLink link;
        link.SetReplyTimeout(kReplyPatienceMs);
        DriveEnd drive;
        ASSERT_TRUE(drive.Open(GetParam(), link)) << link.LastOpenError();
        std::thread answering([&] {
            if (drive.Receive(RequestOf(c).size()).size() != RequestOf(c).size()) return;
            const auto cut = c.line.begin() + static_cast<std::ptrdiff_t>(c.cut);
            if (!drive.Send({c.line.begin(), cut}) || !drive.ReadByLink()) return;
            if (!drive.Send({cut, c.line.end()})) return;
            if (drive.Receive(8).size() == 8) drive.Send(kNextReply2);
        });
        uint8_t request[8];
        uint8_t reply[64] = {};
        ExchangeResult result;
        const std::vector<uint8_t> asked = RequestOf(c);
        EXPECT_EQ(
            link.CommandSend(asked.data(), static_cast<uint32_t>(asked.size()), reply, ExpectedOf(c), result),
            ErrTypeReply)
            << ExchangeReasonText(result.reason);
        EXPECT_EQ(std::vector<uint8_t>(reply, reply + c.reply.size()), c.reply);
        BuildReadRegistersFrame(1, 0x0200, 2, request);
        EXPECT_EQ(link.CommandSend(request, 8, reply, 9, result), ErrTypeReply)
            << "next read: " << ExchangeReasonText(result.reason);
        EXPECT_EQ(std::vector<uint8_t>(reply, reply + 9), kNextReply2) << "next read";
        answering.join();
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, RepliesInTwoChunks, testing::Values(Wire::Pty, Wire::Tcp),
                         [](const auto& i) { return i.param == Wire::Pty ? "Pty" : "Tcp"; });

// Station 19's read of 0x0201, whose first seven bytes are its reply where
// the drive holds 0x0100 there, and its write of 0x82AB to 0x0110 by
// function 0x10, whose first eight bytes are its reply.
const std::vector<uint8_t> kRead19 = ReadRequest(19, 0x0201, 1);
const std::vector<uint8_t> kRead19Reply(kRead19.begin(), kRead19.begin() + 7);
const std::vector<uint8_t> kWrite19 = WithCrc({19, 0x10, 0x01, 0x10, 0x00, 0x01, 0x02, 0x82, 0xAB});
const std::vector<uint8_t> kWrite19Reply(kWrite19.begin(), kWrite19.begin() + 8);

struct DeadlineCase {
    const char* name;
    std::vector<uint8_t> request;
    std::vector<uint8_t> reply;  // the drive's reply: the request's first bytes
};

// A reply that begins as its request comes whole while the line has not yet
// been quiet behind it for the frame stall when the time runs out: the
// adapter's latency, and so the frame stall, outlasts the time-out, so that
// every reply comes in the last frame stall before the deadline. Whole at the
// deadline, it is decided: nothing more can come to make it anything else.
TEST(ReplyWholeAtTheDeadline, IsDecided) {
    const DeadlineCase cases[] = {
        {"ReadOfOneRegister", kRead19, kRead19Reply},
        {"WriteOfSeveralRegisters", kWrite19, kWrite19Reply},
    };
    for (const DeadlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSerial link;
        link.SetReplyTimeout(1000);
        link.SetLineTiming(LineTiming::Always);
        link.SetAdapterLatency(60'000);
        DriveEnd drive;
        ASSERT_TRUE(drive.Open(Wire::Pty, link)) << link.LastOpenError();
        std::thread answering([&] {
            if (drive.Receive(c.request.size()).size() == c.request.size()) drive.Send(c.reply);
        });
        uint8_t reply[16] = {};
        ExchangeResult result;
        EXPECT_EQ(link.CommandSend(c.request.data(), static_cast<uint32_t>(c.request.size()), reply,
                                   static_cast<uint32_t>(c.reply.size()), result),
                  ErrTypeReply)
            << ExchangeReasonText(result.reason);
        EXPECT_EQ(result.reason, ExchangeReason::Ok) << ExchangeReasonText(result.reason);
        EXPECT_EQ(std::vector<uint8_t>(reply, reply + c.reply.size()), c.reply);
        answering.join();
    }
}

struct HeardBackCase {
    const char* name;
    std::vector<uint8_t> request;
    std::vector<uint8_t> first;   // what the line carries at once
    bool pause;                   // the line then pauses, longer than the frame stall
    std::vector<uint8_t> then;    // what it carries after that
    std::vector<uint8_t> answer;  // the drive's answer, which the link must take
    ExchangeReason reason;
};

std::vector<uint8_t> Part(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from),
            bytes.begin() + static_cast<std::ptrdiff_t>(to)};
}

// In the order a link meets them: each case after one whose echo was
// damaged needs the line still known to echo. The writes come first, so
// that no read waits for its proof ahead of them.
std::vector<HeardBackCase> HeardBackCases() {
    const std::vector<uint8_t> reply4321 = WithCrc({19, 3, 2, 0x43, 0x21});
    const std::vector<uint8_t> refused = WithCrc({19, 0x90, 2});
    std::vector<uint8_t> readDamaged = kRead19;
    readDamaged[7] ^= 0xFF;
    // A write of several registers whose reply is not its first bytes.
    const std::vector<uint8_t> write1234 = WithCrc({19, 0x10, 0x01, 0x10, 0x00, 0x01, 0x02, 0x12, 0x34});
    return {
        {"WriteEchoCutShortInItsReplysLengthThenTheReply",
         write1234,
         Cat(Part(write1234, 0, 7), kWrite19Reply),
         false,
         {},
         kWrite19Reply,
         ExchangeReason::Ok},
        {"WriteEchoMissingItsLastBytesThenARefusal", kWrite19, Part(kWrite19, 0, 8), true, refused, refused,
         ExchangeReason::Exception},
        {"WriteEchoPausedBeforeItsLastBytesThenARefusal", kWrite19, Part(kWrite19, 0, 8), true,
         Cat(Part(kWrite19, 8, 11), refused), refused, ExchangeReason::Exception},
        {"ReadEchoMissingItsLastByteWithoutAPause",
         kRead19,
         Cat(Part(kRead19, 0, 7), reply4321),
         false,
         {},
         reply4321,
         ExchangeReason::Ok},
        {"ReadEchoMissingItsLastByte", kRead19, Part(kRead19, 0, 7), true, reply4321, reply4321,
         ExchangeReason::Ok},
        {"ReadEchoWithItsLastByteDamaged",
         kRead19,
         Cat(readDamaged, reply4321),
         false,
         {},
         reply4321,
         ExchangeReason::Ok},
        {"ReadEchoPausedBeforeItsLastByte", kRead19, Part(kRead19, 0, 7), true,
         Cat(Part(kRead19, 7, 8), reply4321), reply4321, ExchangeReason::Ok},
    };
}

// On a line that hears itself, the request heard back cut short or damaged
// behind its first bytes, which read as its reply (or are the reply's own
// header), and the drive's answer behind it: the answer is the drive's, and
// the line is still known to echo. Where the line pauses, the peer sends
// what comes after only once the link has read what came before and has had
// ten frame stalls to take it, or has ended the exchange.
TEST(RequestHeardBackCutShortOrDamaged, TheDrivesAnswerIsTaken) {
    CSerial link;
    link.SetReplyTimeout(kReplyPatienceMs);
    DriveEnd drive;
    ASSERT_TRUE(drive.Open(Wire::Pty, link)) << link.LastOpenError();
    uint8_t reply[16] = {};
    ExchangeResult result;
    // The line shows its echo: a write of several registers heard back
    // whole, then its reply.
    const std::vector<uint8_t> shown = WithCrc({19, 0x10, 0x01, 0x10, 0x00, 0x01, 0x02, 0x00, 0x01});
    std::thread echoing([&] {
        if (drive.Receive(shown.size()).size() == shown.size()) drive.Send(Cat(shown, kWrite19Reply));
    });
    ASSERT_EQ(link.CommandSend(shown.data(), static_cast<uint32_t>(shown.size()), reply, 8, result),
              ErrTypeReply)
        << ExchangeReasonText(result.reason);
    echoing.join();
    for (const HeardBackCase& c : HeardBackCases()) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> ended{false};
        std::thread answering([&] {
            if (drive.Receive(c.request.size()).size() != c.request.size() || !drive.Send(c.first)) return;
            if (c.pause) {
                if (!drive.ReadByLink()) return;
                const auto until =
                    std::chrono::steady_clock::now() + 10 * std::chrono::nanoseconds(kPeerFrameStallNs);
                while (!ended && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
            }
            drive.Send(c.then);
        });
        const int errType =
            link.CommandSend(c.request.data(), static_cast<uint32_t>(c.request.size()), reply,
                             c.request[1] == kFnReadRegisters ? 7 : kWriteReplyLength, result);
        ended = true;
        answering.join();
        EXPECT_EQ(errType, ErrTypeReply) << ExchangeReasonText(result.reason);
        EXPECT_EQ(result.reason, c.reason) << ExchangeReasonText(result.reason);
        EXPECT_EQ(std::vector<uint8_t>(reply, reply + c.answer.size()), c.answer);
    }
    EXPECT_EQ(link.UnrequestedInput(), 0u) << "the request heard back is no frame nobody asked for";
}

}  // namespace
