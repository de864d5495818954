// Replies that reach the link in two chunks, as a USB adapter hands them over,
// behind frames that are not the reply: over a pseudo terminal and over TCP,
// with the test playing the drive's end byte by byte.
#include <gtest/gtest.h>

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

// The drive's end sends each case's bytes in two chunks 30 ms apart (within
// the frame stall of a link to a program, kPeerFrameStallNs): the case's
// reply is the one taken, a frame cut in two is still one whole frame, and
// the next read of two registers is answered right, so nothing of the case
// was left on the line for it.
TEST_P(RepliesInTwoChunks, TheReplyIsTakenWhole) {
    for (const ReadLineCase& c : ReadLineCases()) {
        SCOPED_TRACE(c.name);
        CSerial link;
        link.SetReplyTimeout(kReplyPatienceMs);
        DriveEnd drive;
        ASSERT_TRUE(drive.Open(GetParam(), link)) << link.LastOpenError();
        std::thread answering([&] {
            if (drive.Receive(RequestOf(c).size()).size() != RequestOf(c).size()) return;
            const auto cut = c.line.begin() + static_cast<std::ptrdiff_t>(c.cut);
            if (!drive.Send({c.line.begin(), cut})) return;
            std::this_thread::sleep_for(30ms);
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

}  // namespace
