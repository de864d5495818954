// The simulated drive's R640 profile: the identity of each model family, the
// drive's own exception codes, and station 0 writing to every station.
#include <gtest/gtest.h>

#include "wire.h"

namespace {

using drivesim::DriveSim;
using wire::Bytes;

constexpr uint16_t kR640Address = 0x0105;

TEST(DriveSimR640, EachFamilyAnswersItsIdentity) {
    for (auto [family, series] : {std::pair{1, 0x0100}, std::pair{2, 0x0110}}) {
        DriveSim drive(drivesim::R640Options(family));
        auto client = wire::StartAndConnect(drive, wire::Transport::Tcp);
        EXPECT_EQ(client->Exchange(wire::ReadRequest(1, drivesim::kRegSeriesCode, 1)),
                  wire::ReadReply(1, {static_cast<uint16_t>(series)}))
            << family;
        EXPECT_EQ(client->Exchange(wire::ReadRequest(1, drivesim::kRegModelCode, 2)),
                  wire::ReadReply(1, {0x04B5, 1500}));
    }
}

struct OwnCodeCase {
    const char* name;
    Bytes request;
    uint8_t code;
};

class DriveSimR640Exception : public testing::TestWithParam<OwnCodeCase> {};

// Where a standard slave answers 1 to 4 the R640 answers 0x51 to 0x54.
TEST_P(DriveSimR640Exception, AnswersItsOwnCode) {
    const OwnCodeCase& c = GetParam();
    DriveSim drive(drivesim::R640Options(1));
    auto client = wire::StartAndConnect(drive, wire::Transport::Pty);
    const Bytes reply = client->Exchange(c.request);
    ASSERT_EQ(reply.size(), 5u);
    EXPECT_EQ(reply[1], c.request[1] | 0x80);
    EXPECT_EQ(reply[2], c.code);
    EXPECT_TRUE(wire::CrcIsValid(reply));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriveSimR640Exception,
    testing::Values(OwnCodeCase{"ReadOnlyStatusWord", wire::WriteRequest(1, drivesim::kRegRunStatus, 1),
                                  0x52},
                    OwnCodeCase{"PastTheMap", wire::ReadRequest(1, 0xFFFF, 2), 0x52},
                    OwnCodeCase{"TooManyRegisters", wire::ReadRequest(1, kR640Address, 126), 0x53}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A code given on cue goes out as given.
TEST(DriveSimR640, InjectedCodesGoOutAsGiven) {
    DriveSim drive(drivesim::R640Options(2));
    auto client = wire::StartAndConnect(drive, wire::Transport::Tcp);
    for (uint8_t code : {0x02, 0x51, 0x54}) {
        drive.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = code});
        EXPECT_EQ(client->Exchange(wire::ReadRequest(1, kR640Address, 1)), wire::WithCrc({1, 0x83, code}));
    }
}

// The live registers take writes; the status word does not.
TEST(DriveSimR640, StationZeroWritesToAllAndAnswersNone) {
    DriveSim drive(drivesim::R640Options(1, {1, 2, 5}));
    auto client = wire::StartAndConnect(drive, wire::Transport::Tcp);
    EXPECT_TRUE(client->Exchange(wire::WriteManyRequest(0, kR640Address, {11, 12}), 150).empty());
    EXPECT_TRUE(client->Exchange(wire::WriteRequest(0, drivesim::kRegFrequencyCommand, 5000), 150).empty());
    for (uint8_t station : {1, 2, 5}) {
        EXPECT_EQ(drive.GetRegister(kR640Address + 1, station), 12) << int(station);
        EXPECT_EQ(drive.GetRegister(drivesim::kRegFrequencyCommand, station), 5000) << int(station);
    }
}

// 13-07 reads 2 while the parameter password is in force; the password
// entered once unlocks it.
TEST(DriveSimR640, PasswordLocksTheParameters) {
    drivesim::Options options = drivesim::R640Options(1);
    options.passwords = true;
    options.parameterPassword = 65535;
    DriveSim drive(options);
    auto client = wire::StartAndConnect(drive, wire::Transport::Tcp);
    const Bytes readLock = wire::ReadRequest(1, drivesim::kRegLockState, 1);
    EXPECT_EQ(client->Exchange(readLock), wire::ReadReply(1, {drivesim::kLockedReading}));
    client->Exchange(wire::WriteRequest(1, drivesim::kRegLockState, 65535));
    EXPECT_EQ(client->Exchange(readLock), wire::ReadReply(1, {1}));
}

}  // namespace
