// The poller on a real link: its worker and the user-interface thread share
// one transport to the simulated drive over TCP on 127.0.0.1, and every
// exchange of both gets its own answer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/line_wait.h"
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

// A test's user-interface services, its simulated drive and the transport
// to it, which LinkTo opens; the services are the test's until it ends.
struct LinkedDrive {
    LinkedDrive() { InstallUiServices(&ui); }
    ~LinkedDrive() {
        transport.Close();
        InstallUiServices(nullptr);
    }
    LinkedDrive(const LinkedDrive&) = delete;
    LinkedDrive& operator=(const LinkedDrive&) = delete;

    QueuedUi ui;
    drivesim::DriveSim sim;
    CTransportHolder transport;
};

// Opens `transport` to the drive over TCP on 127.0.0.1, its replies awaited
// for `replyTimeoutMs`.
testing::AssertionResult LinkTo(drivesim::DriveSim& sim, CTransportHolder& transport, int replyTimeoutMs) {
    transport.SetReplyTimeout(replyTimeoutMs);
    transport.m_remoteAddress = Loopback(sim.StartTcp());
    if (transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048) != 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << transport.LastOpenError();
}

TEST(MonitorPollerLink, WorkerAndUserInterfaceShareTheTransport) {
    LinkedDrive drive;
    QueuedUi& ui = drive.ui;
    drivesim::DriveSim& sim = drive.sim;
    CTransportHolder& transport = drive.transport;
    sim.SetRegister(0x2523, 1234);
    sim.SetRegister(0x0102, 3000);
    ASSERT_TRUE(LinkTo(sim, transport, kReplyPatienceMs));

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
        LinkedDrive drive;
        QueuedUi& ui = drive.ui;
        drivesim::DriveSim& sim = drive.sim;
        CTransportHolder& transport = drive.transport;
        sim.SetRegister(kWord, 0x0010);
        ASSERT_TRUE(LinkTo(sim, transport, kReplyPatienceMs));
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
    }
}

// A command whose exchange finds the line lost (no answer, the connection
// gone) while ticks run ends the run as a failed tick would: the line-lost
// handler makes its outcome, told what went out, and nothing of the
// command's own shows. A command that the drive answered, if only to refuse
// it, shows its own result and the ticks go on. Held ticks change nothing
// of it (a window whose polling a failure ended, while other windows of the
// line may poll again): the handler is told of the hold and of what the
// command would have shown. The handler learns whether a write of the
// command drew the drive's answer before.
TEST(MonitorPollerLink, ACommandThatFindsTheLineLostEndsTheRunAsAFailedTick) {
    constexpr uint16_t kTicked = 0x2523;
    constexpr uint16_t kCommanded = 0x2501;
    constexpr int kProgramsTimeoutMs = 1000;
    const struct {
        const char* name;
        drivesim::FaultKind fault;  // on the command's own request
        bool write;                 // the command writes, else reads
        bool held;                  // ticks held while it runs
        bool lost;                  // the handler makes its outcome
        bool answeredWriteFirst = false;  // a write the drive answers goes before that request
    } cases[] = {
        {"SilentRead", drivesim::FaultKind::Silence, false, false, true},
        {"SilentWrite", drivesim::FaultKind::Silence, true, false, true},
        {"ConnectionGone", drivesim::FaultKind::DropConnection, false, false, true},
        {"RefusedWrite", drivesim::FaultKind::Exception, true, false, false},
        {"SilentWhileHeld", drivesim::FaultKind::Silence, false, true, true},
        {"SilentReadAfterAnAnsweredWrite", drivesim::FaultKind::Silence, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedDrive drive;
        QueuedUi& ui = drive.ui;
        drivesim::DriveSim& sim = drive.sim;
        CTransportHolder& transport = drive.transport;
        sim.SetRegister(kTicked, 7);
        ASSERT_TRUE(LinkTo(sim, transport, kReplyPatienceMs));
        // The fault picks the command's request only: the ticks are answered.
        sim.InjectFault(
            {.kind = c.fault,
             .exceptionCode = 2,
             .skip = c.answeredWriteFirst ? 1 : 0,
             .when = [](const std::vector<uint8_t>& request) {
                 return (request[2] << 8 | request[3]) == kCommanded;
             }});

        MonitorPoller poller(1ms);
        std::atomic<int> ticks{0};
        poller.AddTick([&] { return PollOutcome{ReadOne(transport, kTicked) == 7, [&] { ++ticks; }}; });
        std::optional<LostLine> lost;
        bool toldLost = false;
        poller.SetLineLostHandler([&](const LostLine& line) {
            lost = line;
            return PollOutcome{false, [&] { toldLost = true; }};
        });
        poller.Start();
        ASSERT_TRUE(ui.PumpUntil([&] { return ticks > 0; }, 20s));
        poller.SetHold(c.held);
        bool ownShown = false;
        ASSERT_TRUE(poller.Post([&] {
            uint8_t request[8];
            uint8_t reply[8] = {};
            if (c.answeredWriteFirst) {
                BuildWriteRegisterFrame(1, kCommanded, 0, request);
                transport.CommandSend(request, 8, reply, 8);
            }
            if (c.write) {
                BuildWriteRegisterFrame(1, kCommanded, 1, request);
            } else {
                BuildReadRegistersFrame(1, kCommanded, 1, request);
            }
            // Only the request the drive leaves unanswered is waited for
            // briefly: the ticks and the write before it are answered. A
            // write goes out behind a read that proves the tick's read in
            // order, which the drive answers, so it waits as the programs do.
            if (c.fault == drivesim::FaultKind::Silence)
                transport.SetReplyTimeout(c.write ? kProgramsTimeoutMs : kSilentDriveTimeoutMs);
            transport.CommandSend(request, 8, reply, c.write ? 8 : 7);
            transport.SetReplyTimeout(kReplyPatienceMs);
            return PollOutcome{true, [&] { ownShown = true; }};
        }));
        ASSERT_TRUE(ui.PumpUntil([&] { return toldLost || ownShown; }, 20s));
        EXPECT_EQ(toldLost, c.lost);
        EXPECT_EQ(ownShown, !c.lost);
        EXPECT_EQ(lost.has_value(), c.lost);
        if (lost) {
            EXPECT_TRUE(LineLost(lost->result.reason)) << ExchangeReasonText(lost->result.reason);
            EXPECT_EQ(lost->writeSent, c.write || c.answeredWriteFirst) << "whether the write went out";
            EXPECT_EQ(lost->writeAnswered, c.answeredWriteFirst) << "whether the drive answered a write";
            EXPECT_EQ(lost->ticksHeld, c.held);
            EXPECT_TRUE(static_cast<bool>(lost->own.show)) << "what the command would have shown";
            EXPECT_FALSE(poller.IsRunning()) << "the run ended";
        } else {
            EXPECT_TRUE(poller.IsRunning());
        }
        if (!c.lost && !c.held) {
            const int before = ticks;
            EXPECT_TRUE(ui.PumpUntil([&] { return ticks > before; }, 20s)) << "the ticks go on";
        }
        poller.Stop();
    }
}

// A tick whose exchange found the line lost, and that the end of the run cut
// at its next exchange (as a read whose closing request went unanswered
// reads again), failed all the same: its owner learns once what that
// exchange found. A tick cut after answered exchanges leaves nothing.
TEST(MonitorPollerLink, ATickCutByTheEndOfTheRunAfterALostExchangeLeavesItsLoss) {
    constexpr uint16_t kTicked = 0x2523;
    for (const bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "its first read unanswered" : "its first read answered");
        LinkedDrive drive;
        drivesim::DriveSim& sim = drive.sim;
        CTransportHolder& transport = drive.transport;
        ASSERT_TRUE(LinkTo(sim, transport, kSilentDriveTimeoutMs));
        if (silent) sim.InjectFault({.kind = drivesim::FaultKind::Silence});
        MonitorPoller poller(1ms);
        std::atomic<bool> firstRead{false};
        std::atomic<bool> ending{false};
        std::atomic<bool> secondRead{false};
        poller.AddTick([&] {
            const int value = ReadOne(transport, kTicked);
            firstRead = true;
            // The next exchange waits until the run is ending: it is cut there.
            while (!ending) std::this_thread::sleep_for(1ms);
            ReadOne(transport, kTicked);
            secondRead = true;
            return PollOutcome{value >= 0, {}};
        });
        poller.Start();
        ASSERT_TRUE(drive.ui.PumpUntil([&] { return firstRead.load(); }, 20s));
        // The end's wait for the worker runs the hook once the run is ending.
        SetLineWaitHook([&] { ending = true; });
        poller.Stop();
        SetLineWaitHook({});
        EXPECT_FALSE(secondRead) << "the tick's second read was not cut";
        const std::optional<ExchangeResult> loss = poller.TakeCutTickLoss();
        ASSERT_EQ(loss.has_value(), silent);
        if (silent) {
            EXPECT_EQ(loss->reason, ExchangeReason::Timeout);
        }
        EXPECT_FALSE(poller.TakeCutTickLoss()) << "told once";
    }
}

}  // namespace
