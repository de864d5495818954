// Time on the drive's line: replies at a line's speed, and the times the log
// keeps of requests and replies.
#include <gtest/gtest.h>

#include "wire.h"

namespace {

using drivesim::DriveSim;
using drivesim::FaultKind;
using wire::Transport;
using namespace std::chrono_literals;

constexpr uint16_t kPacedAddress = 0x0300;

class DriveLineTime : public ::testing::TestWithParam<Transport> {};

// At 9600 baud a character takes 10/9600 s. The 8-byte request would take 8 of
// them to arrive; each of the 25 reply bytes is whole one character later.
// The times are the drive's own, taken as it read and wrote.
TEST_P(DriveLineTime, LineBaudPacesTheReplyAfterTheRequestWouldHaveArrived) {
    DriveSim drive({.lineBaud = 9600});
    auto client = wire::StartAndConnect(drive, GetParam());
    const auto character = std::chrono::nanoseconds(int64_t{10} * 1'000'000'000 / 9600);
    ASSERT_EQ(client->Exchange(wire::ReadRequest(1, kPacedAddress, 10)),
              wire::ReadReply(1, std::vector<uint16_t>(10, 0)));
    // Each byte on the schedule of the line: one late may let the next go at once.
    const std::vector<drivesim::LineWrite> writes = drive.WriteLog();
    ASSERT_EQ(writes.size(), 25u) << "a byte at a time";
    const auto received = drive.RequestLog().at(0).received;
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_GE(writes[i].at - received, static_cast<int64_t>(8 + 1 + i) * character) << "byte " << i;
    }
}

TEST_P(DriveLineTime, LogTellsWhenARequestCameAndItsReplyLeft) {
    DriveSim drive;
    auto client = wire::StartAndConnect(drive, GetParam());
    const auto sent = std::chrono::steady_clock::now();
    client->Send(wire::ReadRequest(1, kPacedAddress, 2));
    const wire::Received got = client->Receive();
    ASSERT_EQ(got.bytes.size(), 9u);
    drive.InjectFault({.kind = FaultKind::Silence});
    EXPECT_TRUE(client->Exchange(wire::ReadRequest(1, kPacedAddress, 2), 100).empty());
    ASSERT_TRUE(drive.WaitForRequests(2, 1000));

    const auto log = drive.RequestLog();
    EXPECT_GE(log[0].received, sent);
    EXPECT_LE(log[0].received, got.first);
    ASSERT_TRUE(log[0].replyLastByte);
    EXPECT_GE(*log[0].replyLastByte, log[0].received);
    EXPECT_LE(*log[0].replyLastByte, got.last) << "taken before the last byte could be read";
    EXPECT_FALSE(log[1].replyLastByte) << "no reply went out";
}

INSTANTIATE_TEST_SUITE_P(DriveSim, DriveLineTime, ::testing::Values(Transport::Pty, Transport::Tcp),
                         [](const auto& instance) { return wire::Name(instance.param); });

}  // namespace
