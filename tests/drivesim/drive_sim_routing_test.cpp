// Which frames the drive answers, what it logs, and how its lines come and go.
#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>
#include <thread>

#include "wire.h"

namespace {

using drivesim::DriveSim;
using drivesim::Fault;
using drivesim::FaultKind;
using wire::Bytes;
using wire::Transport;
using namespace std::chrono_literals;

// The two bytes differ, so a frame with them swapped would not match; the expected replies below
// spell the address out as 0x0A, 0x0B.
constexpr uint16_t kRoutedAddress = 0x0A0B;

// With 1 and 2 served, a test can tell one station's map from the other's, see a broadcast land
// twice, and use 3 or 7 as a station nobody answers for.
drivesim::Options TwoStations() {
    drivesim::Options options;
    options.stations = {1, 2};
    return options;
}

// Runs each test once per transport. The drive is not started until the test calls
// StartAndConnect, and a client local to the test goes before the drive it points to.
class DriveLine : public ::testing::TestWithParam<Transport> {
protected:
    DriveSim m_drive{TwoStations()};
};

TEST_P(DriveLine, ReadsAndWritesRegisters) {
    auto client = wire::StartAndConnect(m_drive, GetParam());
    m_drive.SetRegisters(kRoutedAddress, {11, 22, 33});
    EXPECT_EQ(client->Exchange(wire::ReadRequest(1, kRoutedAddress, 3)), wire::ReadReply(1, {11, 22, 33}));

    // The normal reply to a single write repeats the request, CRC included, so the same bytes
    // serve as both.
    const Bytes write = wire::WriteRequest(2, kRoutedAddress, 0xBEEF);
    EXPECT_EQ(client->Exchange(write), write);
    const Bytes many = wire::WriteManyRequest(2, kRoutedAddress + 1, {0x0102, 0x0304});
    // The reply to a write of several registers carries only the first address and the count:
    // 0x0A0B + 1 = 0x0A0C, then 2.
    EXPECT_EQ(client->Exchange(many), wire::WithCrc({2, 0x10, 0x0A, 0x0C, 0x00, 0x02}));
    // One read spans both writes: the first value comes from the single write, the other two from
    // the write of several.
    EXPECT_EQ(client->Exchange(wire::ReadRequest(2, kRoutedAddress, 3)),
              wire::ReadReply(2, {0xBEEF, 0x0102, 0x0304}));
    EXPECT_EQ(m_drive.GetRegister(kRoutedAddress, 1), 11) << "each station has its own map";
}

TEST_P(DriveLine, SplitsRequestsThatArriveTogether) {
    auto client = wire::StartAndConnect(m_drive, GetParam());
    // An 8-byte read and an 11-byte write go out in one Send with no pause between them, so the
    // drive has to find the boundary at byte 8 from the frame itself. Both replies then come back
    // in request order as one run of bytes.
    Bytes both = wire::ReadRequest(1, drivesim::kRegModelCode, 1);
    const Bytes second = wire::WriteManyRequest(2, kRoutedAddress, {5});
    both.insert(both.end(), second.begin(), second.end());
    Bytes expected = wire::ReadReply(1, {1});
    const Bytes secondReply = wire::WithCrc({2, 0x10, 0x0A, 0x0B, 0x00, 0x01});
    expected.insert(expected.end(), secondReply.begin(), secondReply.end());
    EXPECT_EQ(client->Exchange(both), expected);
}

// A function the drive does not know ends at the pause after it and gets
// libmodbus's "illegal function".
TEST_P(DriveLine, AnswersAnUnknownFunctionWithException1) {
    auto client = wire::StartAndConnect(m_drive, GetParam());
    // 0xC1 is 0x41 with the top bit set, the mark of an exception reply; the 0x01 after it is the
    // exception code.
    EXPECT_EQ(client->Exchange(wire::WithCrc({1, 0x41})), wire::WithCrc({1, 0xC1, 0x01}));
}

TEST_P(DriveLine, StopReturnsPromptlyWithAClientWaitingForADelayedReply) {
    auto client = wire::StartAndConnect(m_drive, GetParam());
    m_drive.InjectFault({.kind = FaultKind::Delay, .delayMs = 10000});
    // Send rather than Exchange, which would sit waiting for the drive to deal with the request
    // and so for the delayed reply.
    client->Send(wire::ReadRequest(1, kRoutedAddress, 1));
    // Makes sure the request has reached the drive, so that Stop meets a pending reply and not an
    // idle line.
    ASSERT_TRUE(m_drive.WaitForRequests(1, 1000));
    const auto start = std::chrono::steady_clock::now();
    m_drive.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "not the reply's 10 s";
}

// The generator ends the test names in Pty or Tcp instead of an index; gtest wants these suffixes
// unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(DriveSim, DriveLine, ::testing::Values(Transport::Pty, Transport::Tcp),
                         [](const auto& instance) { return wire::Name(instance.param); });

// The client is declared after the drive and so destroyed first, which matters because it keeps a
// plain pointer to the drive.
class DriveSimRouting : public ::testing::Test {
protected:
    void SetUp() override { m_client = wire::StartAndConnect(m_drive, Transport::Tcp); }

    DriveSim m_drive{TwoStations()};
    std::unique_ptr<wire::RawClient> m_client;
};

TEST_F(DriveSimRouting, BroadcastWriteLandsOnEveryStationWithoutAnswer) {
    // This client knows its drive, so Exchange goes through Collect and the 150 ms plays no part:
    // silence is judged by what the drive wrote, not by a pause.
    EXPECT_TRUE(m_client->Exchange(wire::WriteRequest(0, kRoutedAddress, 0x5A5A), 150).empty());
    EXPECT_TRUE(m_client->Exchange(wire::WriteManyRequest(0, kRoutedAddress + 1, {6, 7}), 150).empty());
    for (uint8_t station : {1, 2}) {
        EXPECT_EQ(m_drive.GetRegister(kRoutedAddress, station), 0x5A5A) << "station " << int(station);
        // The write of several began at kRoutedAddress + 1, so its second value, 7, belongs at +
        // 2.
        EXPECT_EQ(m_drive.GetRegister(kRoutedAddress + 2, station), 7) << "station " << int(station);
    }
}

TEST_F(DriveSimRouting, BroadcastReadIsNotAnswered) {
    EXPECT_TRUE(m_client->Exchange(wire::ReadRequest(0, drivesim::kRegModelCode, 1), 150).empty());
}

TEST_F(DriveSimRouting, BroadcastDoesNotWriteReadOnlyRegisters) {
    m_client->Exchange(wire::WriteRequest(0, drivesim::kRegFirmware, 9), 100);
    // A broadcast gets no reply to carry a refusal, so the register itself has to show it: 1440
    // still there, not 9.
    EXPECT_EQ(m_drive.GetRegister(drivesim::kRegFirmware, 2), 1440);
}

TEST_F(DriveSimRouting, UnservedStationGetsNoAnswerButIsLogged) {
    const Bytes request = wire::WriteRequest(3, kRoutedAddress, 9);
    EXPECT_TRUE(m_client->Exchange(request, 150).empty());
    ASSERT_TRUE(m_drive.WaitForRequests(1, 500));
    EXPECT_EQ(m_drive.RequestLog().at(0).bytes, request);
}

TEST_F(DriveSimRouting, LogHoldsEveryFrameInOrderUntilCleared) {
    Bytes garbled = wire::ReadRequest(1, kRoutedAddress, 1);
    // Byte 5 is the low byte of the count. Flipping its lowest bit turns 1 into 0 and leaves the
    // length alone, so only the CRC gives the frame away.
    garbled[5] ^= 0x01;
    // One frame of each kind: served, for an unserved station, with a bad CRC, broadcast, and with
    // an unknown function.
    const std::vector<Bytes> frames = {wire::ReadRequest(1, kRoutedAddress, 1), wire::WriteRequest(7, 1, 2),
                                       garbled, wire::WriteRequest(0, kRoutedAddress, 3), wire::WithCrc({2, 0x41})};
    for (const Bytes& frame : frames) {
        // The replies are ignored. Exchange is used because it waits for the drive to deal with
        // each frame before the next one is sent.
        m_client->Exchange(frame, 60);
    }
    ASSERT_TRUE(m_drive.WaitForRequests(frames.size(), 1000));
    const auto log = m_drive.RequestLog();
    // Must be an ASSERT: the loop below indexes the log by the number of frames sent.
    ASSERT_EQ(log.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(log[i].bytes, frames[i]) << "entry " << i;
    }
    m_drive.ClearLog();
    EXPECT_TRUE(m_drive.RequestLog().empty());
    // The wait counts from the cleared log, so the five earlier frames do not satisfy it.
    EXPECT_FALSE(m_drive.WaitForRequests(1, 20));
}

// libmodbus waits its response time-out before some exception replies, as if
// for the rest of a bad request on a real line; the drive must not.
TEST_F(DriveSimRouting, RefusesABadCountAtOnce) {
    // One read may ask for at most 125 registers; 200 is refused with exception 3, under 0x03 |
    // 0x80 = 0x83.
    EXPECT_EQ(m_client->Exchange(wire::ReadRequest(1, 0, 200), 250), wire::WithCrc({1, 0x83, 0x03}));
    EXPECT_EQ(m_client->Exchange(wire::WithCrc({1, 0x41}), 250), wire::WithCrc({1, 0xC1, 0x01}));
}

// A frame longer than its function code says leaves bytes that libmodbus did
// not read; they must not stick to the next request.
TEST_F(DriveSimRouting, GarbageDoesNotSpoilTheNextRequest) {
    EXPECT_TRUE(m_client->Exchange(wire::WithCrc({1, 0x41, 0xAA, 0xBB}), 100).empty());
    EXPECT_EQ(m_client->Exchange(wire::ReadRequest(1, drivesim::kRegModelCode, 1)), wire::ReadReply(1, {1}));
}

// Written while the drive serves: visible in the next reply.
TEST_F(DriveSimRouting, RegistersSetWhileServingAreReadBack) {
    std::thread writer([&] {
        for (uint16_t i = 0; i < 200; ++i) {
            m_drive.SetRegister(kRoutedAddress, i);
        }
    });
    for (int i = 0; i < 5; ++i) {
        // The value depends on how far the writer has got, so only the size is checked: station,
        // function, byte count, one register and the CRC make 7.
        EXPECT_EQ(m_client->Exchange(wire::ReadRequest(1, kRoutedAddress, 1)).size(), 7u);
    }
    writer.join();
    // Read after the join, when the last value, 199, is in place. The setter was given no station,
    // and the value is expected at station 2 as well.
    EXPECT_EQ(m_client->Exchange(wire::ReadRequest(2, kRoutedAddress, 1)), wire::ReadReply(2, {199}));
}

TEST(DriveSimTcp, ServesTheNextClientWhenOneLeaves) {
    DriveSim drive;
    const uint16_t port = drive.StartTcp();
    auto first = wire::RawClient::ConnectTcp(port);
    EXPECT_EQ(first->Exchange(wire::ReadRequest(1, drivesim::kRegModelCode, 1)), wire::ReadReply(1, {1}));
    // Destroying the client closes its socket, which is how the drive learns that the line is
    // free.
    first.reset();
    auto second = wire::RawClient::ConnectTcp(port);
    EXPECT_EQ(second->Exchange(wire::ReadRequest(1, drivesim::kRegModelCode, 1)), wire::ReadReply(1, {1}));
}

// A reply still on its way when its client left must not reach the next client.
TEST(DriveSimTcp, LateReplyDoesNotGoToTheNextClient) {
    DriveSim drive;
    const uint16_t port = drive.StartTcp();
    auto first = wire::RawClient::ConnectTcp(port);
    drive.InjectFault({.kind = FaultKind::Delay, .delayMs = 150});
    first->Send(wire::ReadRequest(1, drivesim::kRegModelCode, 1));
    // Without this wait the client could leave before its request was taken in, and there would be
    // no late reply to test.
    ASSERT_TRUE(drive.WaitForRequests(1, 500));
    first.reset();
    auto second = wire::RawClient::ConnectTcp(port);
    ASSERT_TRUE(drive.WaitUntilDealtWith(0, 10000)) << "the reply went out or was dropped";
    // The second client has sent nothing, so whatever it received could only be meant for the
    // first.
    EXPECT_TRUE(second->Receive(300).bytes.empty());
}

TEST(DriveSimTcp, StopClosesTheClientAndTheDriveCanStartAgain) {
    DriveSim drive;
    drive.SetRegister(kRoutedAddress, 42);
    auto client = wire::RawClient::ConnectTcp(drive.StartTcp());
    // A drive that is already started refuses a second start, and the exchange below shows the
    // first line still works.
    EXPECT_THROW(drive.StartTcp(), std::logic_error);
    ASSERT_EQ(client->Exchange(wire::ReadRequest(1, kRoutedAddress, 1)), wire::ReadReply(1, {42}));
    drive.Stop();
    EXPECT_TRUE(client->Receive().endOfFile);
    // The port is taken afresh from StartTcp, since the second start may get another one. The 42
    // set before the first start must survive Stop.
    auto again = wire::RawClient::ConnectTcp(drive.StartTcp());
    EXPECT_EQ(again->Exchange(wire::ReadRequest(1, kRoutedAddress, 1)), wire::ReadReply(1, {42}));
}

TEST(DriveSimTcp, ServesTheRequestedPort) {
    // Borrows a free port from the system and gives it back, so that the test can ask for a
    // definite number without fixing one in the code.
    DriveSim probe;
    const uint16_t port = probe.StartTcp();
    probe.Stop();
    DriveSim drive;
    ASSERT_EQ(drive.StartTcp(port), port);
    EXPECT_EQ(wire::RawClient::ConnectTcp(port)->Exchange(wire::ReadRequest(1, drivesim::kRegModelCode, 1)),
              wire::ReadReply(1, {1}));
}

TEST(DriveSimApi, RefusesWhatItCannotServe) {
    drivesim::Options tooHigh;
    // Modbus station addresses end at 247. Station 1 is valid, so 248 alone must cause the
    // refusal.
    tooHigh.stations = {1, 248};
    EXPECT_THROW(DriveSim{tooHigh}, std::invalid_argument);

    DriveSim drive;
    DriveSim other;
    // The argument is evaluated first, so `drive` already listens on the port when `other` asks
    // for it.
    EXPECT_THROW(other.StartTcp(drive.StartTcp()), std::system_error) << "the port is taken";
    EXPECT_THROW(drive.GetRegister(0, 2), std::out_of_range);
    EXPECT_THROW(drive.SetRegister(0, 1, 2), std::out_of_range);
    EXPECT_THROW(drive.SetRegisters(0xFFFF, {1, 2}), std::out_of_range);
    // Two registers from 0xFFFE end exactly on the last address, 0xFFFF; from 0xFFFF, as above,
    // the second would lie beyond it.
    drive.SetRegisters(0xFFFE, {1, 2});
    EXPECT_EQ(drive.GetRegister(0xFFFF), 2);
}

TEST(DriveSimApi, DestructorEndsADriveWhileAClientIsOnTheLine) {
    auto drive = std::make_unique<DriveSim>();
    // OpenPty gives a client without a pointer to the drive, so it may outlive the drive here.
    auto client = wire::RawClient::OpenPty(drive->StartPty());
    client->Send(wire::ReadRequest(1, 0, 1));
    ASSERT_TRUE(drive->WaitForRequests(1, 500));
    const auto start = std::chrono::steady_clock::now();
    drive.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "not the reply's 10 s";
}

}  // namespace
