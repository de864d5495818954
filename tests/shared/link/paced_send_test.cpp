#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

#include "drivesim/drive_sim.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "support/reply_timeouts.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(PacedSend, WaitsTenMillisecondsAndPassesResultsThrough) {
    drivesim::DriveSim sim;
    CTransportHolder holder;
    holder.SetReplyTimeout(kReplyPatienceMs);
    const std::string path = sim.StartPty();
    ASSERT_NE(holder.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048), 0);
    uint8_t request[8];
    uint8_t reply[8];
    BuildReadRegistersFrame(1, drivesim::kRegFirmware, 1, request);

    const auto start = Clock::now();
    EXPECT_EQ(holder.SendPaced(request, 8, reply, 7), ErrTypeReply);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(10));

    WaitBrieflyOnlyForFaults(sim, holder);
    sim.InjectFault({.kind = drivesim::FaultKind::Silence});
    EXPECT_EQ(holder.SendPaced(request, 8, reply, 7), ErrTypeTimeout);
    sim.InjectFault({.kind = drivesim::FaultKind::BadCrc});
    EXPECT_EQ(holder.SendPaced(request, 8, reply, 7), ErrTypeCrc);
}

// The pause comes first and is 10 ms, whatever the exchange does.
TEST(PacedSend, PausesBeforeTheRequestLeaves) {
    drivesim::DriveSim sim;
    CTransportHolder holder;
    holder.SetReplyTimeout(kReplyPatienceMs);
    const std::string path = sim.StartPty();
    ASSERT_NE(holder.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048), 0);
    std::vector<std::pair<std::chrono::milliseconds, size_t>>
        pauses;  // the pause and the requests seen so far
    holder.m_pacedSleep = [&](std::chrono::milliseconds pause) {
        pauses.emplace_back(pause, sim.RequestLog().size());
    };
    uint8_t request[8];
    uint8_t reply[8];
    BuildReadRegistersFrame(1, drivesim::kRegFirmware, 1, request);
    EXPECT_EQ(holder.SendPaced(request, 8, reply, 7), ErrTypeReply);
    EXPECT_EQ(holder.SendPaced(request, 8, reply, 7), ErrTypeReply);
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0], std::make_pair(std::chrono::milliseconds(10), size_t{0}));
    EXPECT_EQ(pauses[1], std::make_pair(std::chrono::milliseconds(10), size_t{1}));
}

}  // namespace
