// A thread with a wait hook, against a peer that answers only when the test
// says so: the hook runs while the exchange waits, and an exchange asked from
// inside the hook on the same thread is refused at once instead of waiting for
// the lock its own thread holds. What the hook handles brings it forward,
// inside a slice.
#include "portwire/line_wait.h"

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "portwire/exchange.h"
#include "portwire/framing.h"
#include "portwire/link_backend.h"
#include "portwire/serial.h"
#include "support/reply_timeouts.h"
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

// The exchange waits for a reply that the peer sends only once the hook has
// run kRuns times: the wait goes on after each run, however long the machine
// makes each slice, and ends with the reply as soon as it comes. A wait in
// one piece, or one that ends at a run of the hook, never sees the reply.
TEST(LineWait, TheHookRunsWhileTheExchangeWaitsAndANestedExchangeIsRefused) {
    constexpr int kRuns = 7;
    SilentLink link;
    ASSERT_TRUE(link.open);
    link.serial.SetReplyTimeout(kReplyPatienceMs);
    uint8_t answer[7] = {0x01, 0x03, 0x02, 0x12, 0x34};
    const uint16_t crc = ModbusCrc16(5, answer);
    answer[5] = static_cast<uint8_t>(crc & 0xFF);
    answer[6] = static_cast<uint8_t>(crc >> 8);
    int runs = 0;
    ExchangeResult nested{};
    SetLineWaitHook([&] {
        EXPECT_TRUE(InLineWait());
        if (++runs == 1) {
            uint8_t reply[7] = {};
            link.serial.CommandSend(kRequest, 8, reply, 7, nested);
            // A value of the link may still be asked.
            EXPECT_TRUE(link.serial.IsOpen());
        }
        if (runs == kRuns) {
            EXPECT_EQ(write(link.peer.Fd(), answer, sizeof answer), 7);
        }
    });
    uint8_t reply[7] = {};
    ExchangeResult result{};
    link.serial.CommandSend(kRequest, 8, reply, 7, result);
    EXPECT_EQ(result.reason, ExchangeReason::Ok);
    EXPECT_EQ(reply[3], 0x12);
    EXPECT_EQ(runs, kRuns);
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

// What the hook handles: input on a descriptor the test signals, or a time by
// which it has work.
class TestWake : public LineWaitWake {
public:
    TestWake() : fd(eventfd(0, EFD_NONBLOCK)) {}
    ~TestWake() override { close(fd); }
    void Watch(std::vector<pollfd>& fds, int64_t& dueNs) override {
        ++watched;
        fds.push_back(pollfd{fd, POLLIN, 0});
        dueNs = std::min(dueNs, due);
    }
    void Unwatch() override { ++unwatched; }
    void Signal() const { (void)eventfd_write(fd, 1); }
    void Take() const {
        eventfd_t value = 0;
        (void)eventfd_read(fd, &value);
    }

    const int fd;
    int64_t due = INT64_MAX;
    int watched = 0;
    int unwatched = 0;
};

// Each way the thread waits on the line, for a time shorter than a slice
// (begun by a run of the hook), so that the hook runs in it only when what
// it handles brings it forward.
struct WaitCase {
    const char* name;
    std::function<void(SilentLink&, const std::function<bool()>& hookRan)> wait;
    bool ends;  // ends before a slice whether the hook runs or not
};

const int64_t kShortWaitNs = kLineWaitSliceNs * 3 / 4;

const WaitCase kWaits[] = {
    {"sleep",
     [](SilentLink&, const std::function<bool()>&) { SleepOnLine(std::chrono::nanoseconds(kShortWaitNs)); },
     true},
    {"reply",
     [](SilentLink& link, const std::function<bool()>&) {
         link.serial.SetReplyTimeout(static_cast<uint32_t>(kShortWaitNs / 1'000'000));
         uint8_t reply[7] = {};
         ExchangeResult result{};
         link.serial.CommandSend(kRequest, 8, reply, 7, result);
         EXPECT_EQ(result.reason, ExchangeReason::Timeout);
     },
     true},
    // Another thread holds the line's lock until the hook has run (or for
    // two seconds: a hook that never runs fails below).
    {"lock held by another thread",
     [](SilentLink&, const std::function<bool()>& hookRan) {
         LineMutex line;
         std::atomic<bool> held{false};
         std::thread other([&] {
             line.lock();
             held = true;
             const int64_t end = MonotonicNs() + 2'000'000'000;
             while (!hookRan() && MonotonicNs() < end)
                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
             line.unlock();
         });
         while (!held) std::this_thread::yield();
         line.lock();
         line.unlock();
         other.join();
     },
     false},
};

// What the hook handles brings it forward, whatever the thread waits for:
// input for it, or a time by which it has work. With nothing for it, a wait
// shorter than a slice runs no hook: the watch does not spin. A run in which
// a busy machine held the thread until the slice had ended (the hook then
// runs for the slice) tells neither and is made again.
TEST(LineWait, WhatTheHookHandlesBringsItForwardInsideASlice) {
    enum class Ready { Input, DueTime, Nothing };
    for (const WaitCase& wait : kWaits) {
        for (const Ready ready : {Ready::Input, Ready::DueTime, Ready::Nothing}) {
            if (ready == Ready::Nothing && !wait.ends) continue;
            SCOPED_TRACE(std::string(wait.name) + ", ready: " +
                         (ready == Ready::Input     ? "input"
                          : ready == Ready::DueTime ? "due time"
                                                    : "nothing"));
            for (int run = 0;; ++run) {
                SilentLink link;
                ASSERT_TRUE(link.open);
                auto wake = std::make_shared<TestWake>();
                std::atomic<int> runs{0};
                std::atomic<int64_t> firstRunNs{0};
                SetLineWaitHook(
                    [&] {
                        if (++runs == 1) firstRunNs = MonotonicNs();
                        wake->Take();
                        wake->due = INT64_MAX;
                    },
                    wake);
                RunLineWaitHook();
                runs = 0;
                const int64_t began = MonotonicNs();
                if (ready == Ready::Input) wake->Signal();
                if (ready == Ready::DueTime) wake->due = began + kShortWaitNs / 3;
                wait.wait(link, [&] { return runs.load() > 0; });
                const int64_t ranAt = ready == Ready::Nothing ? MonotonicNs() : firstRunNs.load();
                if (ranAt - began >= kLineWaitSliceNs && run < 8) continue;
                EXPECT_EQ(wake->watched, wake->unwatched);
                if (ready == Ready::Nothing) {
                    EXPECT_EQ(runs, 0);
                } else {
                    EXPECT_GE(runs, 1);
                    EXPECT_GT(wake->watched, 0);
                }
                break;
            }
        }
    }
}

}  // namespace
