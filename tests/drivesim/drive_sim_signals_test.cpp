// Monitor registers that follow a signal: each read gives the shape's next value.
#include <gtest/gtest.h>

#include "wire.h"

namespace {

using drivesim::DriveSim;
using drivesim::MonitorSignal;
using drivesim::SignalShape;

TEST(DriveSimSignals, ReadsFollowRampSineAndSequence) {
    DriveSim drive;
    drive.SetRegister(0x2524, 77);
    drive.SetMonitorSignal({.address = 0x2523, .shape = SignalShape::Ramp, .start = 65534, .step = 1});
    drive.SetMonitorSignal(
        {.address = 0x2525, .shape = SignalShape::Sine, .middle = 1000, .amplitude = 500, .period = 4});
    drive.SetMonitorSignal({.address = 0x0C13, .shape = SignalShape::Sequence, .values = {7, 8}});
    auto client = wire::StartAndConnect(drive, wire::Transport::Tcp);
    const std::vector<std::vector<uint16_t>> expected = {
        {65534, 77, 1000}, {65535, 77, 1500}, {0, 77, 1000}, {1, 77, 500}};
    for (const auto& values : expected) {
        EXPECT_EQ(wire::ReadReply(1, values), client->Exchange(wire::ReadRequest(1, 0x2523, 3)));
    }
    // A read that leaves a signal register out does not advance it.
    EXPECT_EQ(wire::ReadReply(1, {77}), client->Exchange(wire::ReadRequest(1, 0x2524, 1)));
    for (uint16_t v : {7, 8, 7})
        EXPECT_EQ(wire::ReadReply(1, {v}), client->Exchange(wire::ReadRequest(1, 0x0C13, 1)));
    drive.ClearMonitorSignals();
    EXPECT_EQ(wire::ReadReply(1, {7}), client->Exchange(wire::ReadRequest(1, 0x0C13, 1)));
}

}  // namespace
