/*
 * Times SendPaced and checks its results, with a transport holder talking to a simulated drive
 * over a pseudo-terminal. Both tests open the line first, then send the same one-register read
 * request. The first measures the whole call, then provokes a time-out and a CRC error; the second
 * compares the moment of each call with the arrival time in the drive's log.
 */
#include <gtest/gtest.h>

#include <chrono>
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
    // The reply expected below is 7 bytes: station, function, byte count, two data bytes and two
    // CRC bytes.
    uint8_t reply[8];
    BuildReadRegistersFrame(1, drivesim::kRegFirmware, 1, request);

    const auto start = Clock::now();
    EXPECT_EQ(holder.SendPaced(request, 8, reply, 7), ErrTypeReply);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(10));

    // Set only after the good exchange, so that the withheld reply below does not cost the full
    // patience.
    WaitBrieflyOnlyForFaults(sim, holder);
    sim.InjectFault({.kind = drivesim::FaultKind::Silence});
    EXPECT_EQ(holder.SendPaced(request, 8, reply, 7), ErrTypeTimeout);
    sim.InjectFault({.kind = drivesim::FaultKind::BadCrc});
    EXPECT_EQ(holder.SendPaced(request, 8, reply, 7), ErrTypeCrc);
}

// The pause comes first: each request reaches the drive no sooner than its
// pause after SendPaced was called, 10 ms unless set otherwise.
TEST(PacedSend, PausesBeforeTheRequestLeaves) {
    for (const int pauseMs : {0, 10, 60}) {
        drivesim::DriveSim sim;
        CTransportHolder holder;
        holder.SetReplyTimeout(kReplyPatienceMs);
        // The 10 ms round leaves the pause unset and so tests the default.
        if (pauseMs != 10) holder.SetPacedPause(std::chrono::milliseconds(pauseMs));
        const std::string path = sim.StartPty();
        ASSERT_NE(holder.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048), 0);
        uint8_t request[8];
        uint8_t reply[8];
        BuildReadRegistersFrame(1, drivesim::kRegFirmware, 1, request);
        std::vector<Clock::time_point> calls;
        for (int i = 0; i < 2; ++i) {
            // Taken before the send, so that calls[i] pairs with log[i].
            calls.push_back(Clock::now());
            EXPECT_EQ(holder.SendPaced(request, 8, reply, 7), ErrTypeReply) << pauseMs;
        }
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        ASSERT_EQ(log.size(), 2u) << pauseMs;
        for (size_t i = 0; i < 2; ++i)
            EXPECT_GE(log[i].received - calls[i], std::chrono::milliseconds(pauseMs)) << pauseMs << " ms, request " << i;
    }
}

}  // namespace
