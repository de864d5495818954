// Replies that reach the link in two chunks, as a USB adapter hands them over,
// behind frames that are not the reply: over a pseudo terminal and over TCP,
// with the test playing the drive's end byte by byte.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "line_cases.h"
#include "portwire/framing.h"
#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"
#include "support/loopback.h"
#include "support/pty_pair.h"
#include "support/reply_timeouts.h"
#include "support/tcp_peer.h"

namespace {

using namespace std::chrono_literals;

enum class Wire { Pty, Tcp };

// The drive's end of the link: a pseudo terminal's master side or the
// accepted TCP connection.
class DriveEnd {
public:
    // Opens `link` to a new drive end on `wire`; false when that failed.
    bool Open(Wire wire, CSerial& link) {
        if (wire == Wire::Pty) {
            m_pty = std::make_unique<PtyPair>();
            if (!m_pty->Ok() || !link.InitComm(m_pty->Path().c_str(), 9600, 8, 0, 1.0f, 2048, 2048))
                return false;
            m_fd = m_pty->Master();
            return true;
        }
        m_tcp = std::make_unique<TcpPeer>();
        link.m_remoteAddress = Loopback(m_tcp->Port());
        if (!link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048)) return false;
        m_tcp->Accept();
        m_fd = m_tcp->Fd();
        return m_fd >= 0;
    }

    // The next `count` bytes the link sent; fewer when none came for a while.
    std::vector<uint8_t> Receive(size_t count) {
        std::vector<uint8_t> bytes(count);
        size_t have = 0;
        pollfd p{m_fd, POLLIN, 0};
        while (have < count && poll(&p, 1, kReplyPatienceMs) > 0) {
            const ssize_t n = read(m_fd, bytes.data() + have, count - have);
            if (n <= 0) break;
            have += static_cast<size_t>(n);
        }
        bytes.resize(have);
        return bytes;
    }

    bool Send(const std::vector<uint8_t>& bytes) {
        return write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

private:
    std::unique_ptr<PtyPair> m_pty;
    std::unique_ptr<TcpPeer> m_tcp;
    int m_fd = -1;
};

const std::vector<uint8_t> kNextReply2 = WithCrc({1, 3, 4, 0x22, 0x00, 0x22, 0x01});

class RepliesInTwoChunks : public testing::TestWithParam<Wire> {};

// The drive's end sends each case's bytes in two chunks 30 ms apart: the
// case's reply is the one taken, and the next read of two registers is
// answered right, so nothing of the case was left on the line for it.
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
        EXPECT_EQ(link.CommandSend(asked.data(), static_cast<uint32_t>(asked.size()), reply, ExpectedOf(c), result),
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
