// A stop posted while another poller's request waits for the line: the
// request took its turn before the line kept it back (a settle after a
// time-out, a line another talker stalls), and the stop still goes first
// once the line lets a request out. Over TCP on 127.0.0.1 and over a pseudo
// terminal; the order is judged by the simulated drive's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "poller_line.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "shared/monitor/monitor_poller.h"
#include "support/queued_ui.h"
#include "support/reply_timeouts.h"

using namespace std::chrono_literals;

namespace {

// The other poller's tick reads these two, one after the other.
constexpr uint16_t kFirstRead = 0x0C30;
constexpr uint16_t kSecondRead = 0x0C31;
bool IsReadOf(const drivesim::LoggedRequest& request, uint16_t reg) {
    const std::vector<uint8_t>& b = request.bytes;
    return b.size() == 8 && b[1] == 0x03 && (b[2] << 8 | b[3]) == reg;
}

bool IsStop(const drivesim::LoggedRequest& request) {
    const std::vector<uint8_t>& b = request.bytes;
    return b.size() == 8 && b[1] == 0x06 && (b[2] << 8 | b[3]) == kControlWord && (b[4] << 8 | b[5]) == 0;
}

class StopAheadOfAWaitingRequest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        InstallUiServices(&ui);
        link.SetReplyTimeout(kProgramsTimeoutMs);
        ASSERT_EQ(OpenToDrive(link, sim, GetParam()), "");
    }
    void TearDown() override {
        sim.StopChatter();
        sim.ClearFaults();
        stopper.Stop();
        other.Stop();
        link.Close();
        InstallUiServices(nullptr);
    }

    QueuedUi ui;
    drivesim::DriveSim sim;
    CTransportHolder link;
    // The window whose STOP is pressed (no ticks of its own), and another
    // window of the line that polls.
    MonitorPoller stopper{1ms};
    MonitorPoller other{1ms};
};

// The other window's tick reads twice; its first read ends unanswered in
// its time (the drive's reply comes 1.5 s late, or never while another
// talker starts on the line), so that its second read waits for the line
// to settle. STOP is pressed while it waits: the drive's log shows STOP's
// write as the first request after the press, ahead of that second read,
// which goes after it.
TEST_P(StopAheadOfAWaitingRequest, AStopPressedWhileARequestWaitsForTheLineGoesFirst) {
    const struct {
        const char* what;
        bool talker;  // another device talks on the line after the first read, for a while
    } cases[] = {{"the late reply's time after a time-out", false},
                 {"a line another talker stalls after a time-out", true}};
    std::atomic<bool> firstFailed{false};
    std::atomic<int> ticks{0};
    other.AddTick([&] {
        if (ReadOne(link, kFirstRead) < 0) firstFailed = true;
        ReadOne(link, kSecondRead);
        return PollOutcome{true, [&] { ++ticks; }};
    });
    other.Start();
    stopper.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.SetRegister(kControlWord, 1);
        ASSERT_TRUE(ui.PumpUntil([&] { return ticks >= 1; }, 20s));
        firstFailed = false;
        sim.ClearLog();
        const auto isFirst = [](const std::vector<uint8_t>& request) {
            return request.size() == 8 && request[1] == 0x03 && (request[2] << 8 | request[3]) == kFirstRead;
        };
        if (c.talker) {
            sim.InjectFault({.kind = drivesim::FaultKind::Silence, .when = isFirst});
        } else {
            sim.InjectFault(
                {.kind = drivesim::FaultKind::Delay, .delayMs = kProgramsTimeoutMs * 3 / 2, .when = isFirst});
        }
        ASSERT_TRUE(ui.PumpUntil([&] { return firstFailed.load(); }, 20s)) << "the first read timed out";
        // The second read waits for the line now: until the late reply has
        // come, or while the talker has spoken a few times.
        const size_t spoken = sim.WriteLog().size();
        if (c.talker) sim.StartChatter({.bytes = {0x01}, .every = 15ms});
        ASSERT_TRUE(sim.WaitForWrites(spoken + (c.talker ? 4 : 1), 20000));
        const size_t pressed = sim.RequestLog().size();
        bool written = false;
        ASSERT_TRUE(stopper.Post(
            [&] {
                const bool done = WriteOne(link, kControlWord, 0);
                return PollOutcome{true, [&written, done] { written = done; }};
            },
            CommandKind::Stop));
        // The talker falls quiet: the line lets a request out.
        if (c.talker) sim.StopChatter();
        ASSERT_TRUE(ui.PumpUntil([&] { return written; }, 20s)) << "STOP written";
        ASSERT_TRUE(ui.PumpUntil(
            [&] {
                const auto log = sim.RequestLog();
                return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(pressed), log.end(),
                                   [](const auto& request) { return IsReadOf(request, kSecondRead); });
            },
            20s))
            << "the second read went after STOP";
        const auto log = sim.RequestLog();
        const std::vector<drivesim::LoggedRequest> after(log.begin() + static_cast<std::ptrdiff_t>(pressed),
                                                         log.end());
        ASSERT_FALSE(after.empty());
        EXPECT_TRUE(IsStop(after.front()))
            << "the first request after STOP was pressed: " << Described(after);
        EXPECT_EQ(sim.GetRegister(kControlWord), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, StopAheadOfAWaitingRequest, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "Pty" : "Tcp"; });

}  // namespace
