// The poller on a real link: its worker and the user-interface thread share
// one transport to the simulated drive over TCP on 127.0.0.1, and every
// exchange of both gets its own answer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "drivesim/drive_sim.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "shared/monitor/monitor_poller.h"
#include "support/loopback.h"
#include "support/queued_ui.h"
#include "support/reply_timeouts.h"

using namespace std::chrono_literals;

namespace {

// Reads one register; the value, or -1 when the exchange failed.
int ReadOne(CTransportHolder& transport, uint16_t reg) {
    uint8_t request[8];
    uint8_t reply[7] = {};
    BuildReadRegistersFrame(1, reg, 1, request);
    if (transport.CommandSend(request, 8, reply, 7) != 0 || reply[1] != 0x03) return -1;
    return reply[3] << 8 | reply[4];
}

TEST(MonitorPollerLink, WorkerAndUserInterfaceShareTheTransport) {
    QueuedUi ui;
    InstallUiServices(&ui);
    drivesim::DriveSim sim;
    sim.SetRegister(0x2523, 1234);
    sim.SetRegister(0x0102, 3000);
    CTransportHolder transport;
    transport.SetReplyTimeout(kReplyPatienceMs);
    transport.m_remoteAddress = Loopback(sim.StartTcp());
    ASSERT_NE(0, transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048)) << transport.LastOpenError();

    MonitorPoller poller(1ms);
    std::atomic<int> wrong{0};
    int shown = 0;
    poller.AddTick([&] {
        const int value = ReadOne(transport, 0x2523);
        if (value != 1234) ++wrong;
        return PollOutcome{value >= 0, [&] { ++shown; }};
    });
    poller.Start();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(3000, ReadOne(transport, 0x0102));
        ui.PumpFor(0ms);
    }
    ASSERT_TRUE(ui.PumpUntil([&] { return shown >= 20; }, 20s));
    poller.Stop();
    EXPECT_EQ(0, wrong.load());
    EXPECT_FALSE(poller.IsRunning());
    transport.Close();
    InstallUiServices(nullptr);
}

}  // namespace
