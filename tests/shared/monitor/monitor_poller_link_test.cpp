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

// A window keeps what its poller's tick read across the poller's runs (a
// failed tick or a hide ends one, and the next has a new worker). A command
// decided on that value, on the next run's worker or on the window thread
// while the poller stands still, writes only once the tick's read is proved:
// when its reply was repeated, the write is refused and the drive keeps its
// word; on a clean line it goes out after one closing read.
TEST(MonitorPollerLink, AWriteOnWhatAnEarlierRunReadWaitsForItsProof) {
    constexpr uint16_t kWord = 0x2501;
    const struct {
        const char* name;
        bool repeated;   // the tick's reply comes twice
        bool restarted;  // the command runs on the next run's worker
    } cases[] = {
        {"RepeatedOnTheNextWorker", true, true},
        {"RepeatedOnTheWindowThread", true, false},
        {"CleanOnTheNextWorker", false, true},
        {"CleanOnTheWindowThread", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueuedUi ui;
        InstallUiServices(&ui);
        drivesim::DriveSim sim;
        sim.SetRegister(kWord, 0x0010);
        CTransportHolder transport;
        transport.SetReplyTimeout(kReplyPatienceMs);
        transport.m_remoteAddress = Loopback(sim.StartTcp());
        ASSERT_NE(0, transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048)) << transport.LastOpenError();
        if (c.repeated) sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply});

        // One tick per run: the period outlasts the test.
        MonitorPoller poller(std::chrono::hours(1));
        int polled = -1;
        poller.AddTick([&] {
            polled = ReadOne(transport, kWord);
            return PollOutcome{};
        });
        poller.Start();
        ASSERT_TRUE(ui.PumpUntil([&] { return poller.PeriodsDone() >= 1; }, 20s));
        poller.Stop();
        ASSERT_EQ(polled, 0x0010);

        sim.ClearLog();
        int kind = -1;
        bool shown = false;
        const auto jog = [&] {
            uint8_t request[8];
            uint8_t reply[8] = {};
            BuildWriteRegisterFrame(1, kWord, static_cast<uint16_t>(polled & ~0x0010), request);
            kind = transport.CommandSend(request, 8, reply, 8);
            return PollOutcome{true, [&] { shown = true; }};
        };
        if (c.restarted) {
            poller.SetHold(true);
            poller.Start();
        }
        ASSERT_TRUE(poller.Post(jog));
        ASSERT_TRUE(ui.PumpUntil([&] { return shown; }, 20s));
        poller.Stop();
        const auto log = sim.RequestLog();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0].bytes[1], 0x03) << "the tick's closing read goes first";
        EXPECT_EQ(kind, c.repeated ? ErrTypeUnproven : ErrTypeReply);
        EXPECT_EQ(sim.GetRegister(kWord), c.repeated ? 0x0010 : 0);
        transport.Close();
        InstallUiServices(nullptr);
    }
}

}  // namespace
