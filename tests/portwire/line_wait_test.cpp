// A thread with a wait hook, against a peer that never answers: the hook runs
// while the exchange waits, and an exchange asked from inside the hook on the
// same thread is refused at once instead of waiting for the lock its own
// thread holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "portwire/exchange.h"
#include "portwire/line_wait.h"
#include "portwire/serial.h"
#include "support/tcp_peer.h"

namespace {

const uint8_t kRequest[8] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};

struct SilentLink {
    SilentLink() {
        serial.m_remoteAddress = Loopback(peer.Port());
        serial.SetReplyTimeout(300);
        open = serial.InitComm("TCPIP", 9600, 8, 0, 1.0f, 0, 0) != 0;
        peer.Accept();
    }
    ~SilentLink() { SetLineWaitHook({}); }

    TcpPeer peer;
    CSerial serial;
    bool open = false;
};

TEST(LineWait, TheHookRunsWhileTheExchangeWaitsAndANestedExchangeIsRefused) {
    SilentLink link;
    ASSERT_TRUE(link.open);
    int runs = 0;
    ExchangeResult nested{};
    SetLineWaitHook([&] {
        EXPECT_TRUE(InLineWait());
        if (runs++ > 0) return;
        uint8_t reply[7] = {};
        link.serial.CommandSend(kRequest, 8, reply, 7, nested);
        // A value of the link may still be asked.
        EXPECT_TRUE(link.serial.IsOpen());
    });
    uint8_t reply[7] = {};
    ExchangeResult result{};
    link.serial.CommandSend(kRequest, 8, reply, 7, result);
    EXPECT_EQ(result.reason, ExchangeReason::Timeout);
    // 300 ms of silence in slices of at most 40 ms.
    EXPECT_GE(runs, 300 / 40);
    EXPECT_EQ(nested.reason, ExchangeReason::AskedInWait);
    EXPECT_FALSE(InLineWait());
}

TEST(LineWait, AThreadWithoutAHookWaitsInOnePiece) {
    SilentLink link;
    ASSERT_TRUE(link.open);
    int runs = 0;
    std::thread other([&] {
        uint8_t reply[7] = {};
        ExchangeResult result{};
        link.serial.CommandSend(kRequest, 8, reply, 7, result);
    });
    SetLineWaitHook([&] { ++runs; });
    other.join();
    EXPECT_EQ(runs, 0);
}

}  // namespace
