// The Q730 drive's PLC registers: the factory records of the function blocks
// and the lock of the ladder program.
#include <gtest/gtest.h>

#include "wire.h"

namespace {

using drivesim::DriveSim;
using wire::Bytes;

TEST(DrivePlc, HoldsTheFactoryRecordsOfTheBlocks) {
    DriveSim drive;
    EXPECT_EQ(drive.GetRegister(0xA200), 0x1100) << "T1: mode 1 at 0.1 s";
    EXPECT_EQ(drive.GetRegister(0xA200 + 5 * 7), 0x1100) << "T8";
    EXPECT_EQ(drive.GetRegister(0xA228), 0x0001) << "C1: mode 1";
    EXPECT_EQ(drive.GetRegister(0xA248), 0x0131) << "G1: V1 in mode 1";
    EXPECT_EQ(drive.GetRegister(0xA260 + 2), 0x0001) << "F1: ramp";
    EXPECT_EQ(drive.GetRegister(0xA2A4 + 1), 0x0001) << "MD1: 1 x 1 / 1";
    EXPECT_EQ(drive.GetRegister(0xA290), 0x0000);
    drivesim::Options r640;
    r640.series = drivesim::DriveSeries::R640;
    EXPECT_EQ(DriveSim(r640).GetRegister(0xA200), 0) << "only the Q730 has a PLC";
}

TEST(DrivePlc, AProgramPasswordLocksUntilItIsEntered) {
    DriveSim drive;
    auto client = wire::StartAndConnect(drive, wire::Transport::Tcp);
    const Bytes readLock = wire::ReadRequest(1, drivesim::kRegPlcLockState, 1);
    EXPECT_EQ(client->Exchange(readLock), wire::ReadReply(1, {0}));
    drive.SetPlcPassword(4321);
    EXPECT_EQ(client->Exchange(readLock), wire::ReadReply(1, {1}));
    // A wrong password is refused with exception 3, the lock state cannot be written.
    EXPECT_EQ(client->Exchange(wire::WriteRequest(1, drivesim::kRegPlcPasswordEntry, 1234)),
              wire::WithCrc({1, 0x86, 0x03}));
    EXPECT_EQ(client->Exchange(wire::WriteRequest(1, drivesim::kRegPlcLockState, 0)),
              wire::WithCrc({1, 0x86, 0x02}));
    const Bytes right = wire::WriteRequest(1, drivesim::kRegPlcPasswordEntry, 4321);
    EXPECT_EQ(client->Exchange(right), right);
    EXPECT_EQ(client->Exchange(readLock), wire::ReadReply(1, {0}));
    // Unlocked, 0xAA01 sets a new password, which locks again; a wrong one there keeps it locked.
    EXPECT_EQ(client->Exchange(wire::WriteRequest(1, drivesim::kRegPlcPassword, 77)),
              wire::WriteRequest(1, drivesim::kRegPlcPassword, 77));
    EXPECT_EQ(client->Exchange(wire::WriteRequest(1, drivesim::kRegPlcPassword, 78)),
              wire::WriteRequest(1, drivesim::kRegPlcPassword, 78));
    EXPECT_EQ(client->Exchange(readLock), wire::ReadReply(1, {1}));
    EXPECT_EQ(client->Exchange(wire::WriteRequest(1, drivesim::kRegPlcPassword, 77)),
              wire::WriteRequest(1, drivesim::kRegPlcPassword, 77));
    EXPECT_EQ(client->Exchange(readLock), wire::ReadReply(1, {0}));
}

}  // namespace
