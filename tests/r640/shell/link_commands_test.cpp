// The watchdog, the password commands and the first link of a hand-over
// against the simulated drive.
#include <gtest/gtest.h>

#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "shell_fixture.h"
#include "support/loopback.h"

namespace {

class Watchdog : public ShellFixture {
protected:
    // Station 3 is linked but the drive serves station 1 only.
    Watchdog() : ShellFixture(R640Setup{.stations = {1}}) {
        drive.fields.m_stations = {1, 3};
        drive.fields.m_bLinked = 1;
        drive.ExpectTimeouts();
    }
};

TEST_F(Watchdog, DropsASilentStationAndNeverAsksItAgain) {
    drive.fields.m_nRefreshStation = 3;
    drive.fields.m_bAutoRefresh = 1;
    drive.ClearLog();
    const WatchdogTick tick = RunWatchdogTick(link);
    EXPECT_EQ(tick.dropped, std::vector<int>{3});
    EXPECT_FALSE(tick.unlinked);
    EXPECT_TRUE(tick.stopRefresh);
    EXPECT_EQ(drive.fields.m_bAutoRefresh, 0);
    EXPECT_EQ(drive.fields.m_stations, (StationList{1}));
    EXPECT_EQ(StationsText(drive.fields.m_stations), "1");
    EXPECT_TRUE(TakeMessages().empty());
    drive.ClearLog();
    RunWatchdogTick(link);
    for (const std::string& frame : Frames()) EXPECT_NE(frame, "03 03 25 01 00 01 DF 24");
    EXPECT_EQ(Frames().size(), 1u);
}

TEST_F(Watchdog, NoStationLeftUnlinksAndClosesThePort) {
    drive.ExpectTimeouts();
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    const WatchdogTick tick = RunWatchdogTick(link);
    EXPECT_EQ(tick.dropped, (std::vector<int>{1, 3}));
    EXPECT_TRUE(tick.unlinked);
    EXPECT_EQ(drive.fields.m_bLinked, 0);
    EXPECT_FALSE(drive.transport.IsOpen());
    // One message names every station that failed.
    EXPECT_EQ(DroppedStationsText(tick.dropped), "The station num 1,3 communcation error!");
}

TEST_F(Watchdog, SendsNothingWhileUnlinked) {
    drive.fields.m_bLinked = 0;
    drive.ClearLog();
    EXPECT_TRUE(RunWatchdogTick(link).dropped.empty());
    EXPECT_TRUE(Frames().empty());
}

// Stations 1 to 3 linked; the drive serves 1 and 3, so 2 is silent.
class WatchdogOfThree : public ShellFixture {
protected:
    WatchdogOfThree() : ShellFixture(R640Setup{.stations = {1, 3}}) {
        drive.fields.m_stations = {1, 2, 3};
        drive.fields.m_bLinked = 1;
        drive.ExpectTimeouts();
    }
};

// A byte of noise as the line turns around, just before station 3's reply:
// station 3 answered and stays; only the silent station is named.
TEST_F(WatchdogOfThree, AStrayByteBeforeAReplyDropsOnlyTheSilentStation) {
    drive.sim.InjectFault({.kind = drivesim::FaultKind::LeadingBytes, .skip = 1, .leadingBytes = {0x00}});
    const WatchdogTick tick = RunWatchdogTick(link);
    EXPECT_EQ(tick.dropped, std::vector<int>{2});
    EXPECT_EQ(drive.fields.m_stations, (StationList{1, 3}));
    EXPECT_EQ(DroppedStationsText(tick.dropped), "The station num 2 communcation error!");
}

class Passwords : public ShellFixture {
protected:
    // The function byte of each request since the log was cleared.
    std::vector<std::string> Functions() const {
        std::vector<std::string> out;
        for (const std::string& frame : Frames()) out.push_back(frame.substr(3, 2));
        return out;
    }
};

TEST_F(Passwords, ChangeUnlocksChecksAndWritesTheNewOneTwice) {
    drive.sim.SetRegister(kRegParamPassword, 2);
    drive.ClearLog();
    EXPECT_TRUE(ChangePassword(link, 1, 65535, 1234));
    // The lock read that decides the new password's writes is proved first.
    EXPECT_EQ(Functions(), (std::vector<std::string>{"06", "03", "03", "06", "06"}));
    EXPECT_EQ(Frames()[0].substr(0, 17), "01 06 0D 07 FF FF");
    EXPECT_EQ(Frames()[2].substr(0, 17), "01 03 0D 07 00 02");
    EXPECT_EQ(Frames()[3], Frames()[4]);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Passwords, AStillLockedDriveGetsNoNewPassword) {
    drive.sim.SetRegister(kRegParamPassword, 2);
    drive.sim.SetReadOnly(kRegParamPassword);
    drive.ClearLog();
    EXPECT_FALSE(ChangePassword(link, 1, 1, 1234));
    EXPECT_EQ(Functions(), std::vector<std::string>{"06"});
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Disable password error !"});
}

TEST_F(Passwords, ATimeOutOnTheFirstWriteSendsNoSecond) {
    drive.ExpectTimeouts();
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence});
    drive.ClearLog();
    EXPECT_FALSE(SetPassword(link, 1, 7));
    // The write, its read-back and the read-back's closing read: 13-07
    // reads the lock, so the drive cannot show whether it took the password.
    EXPECT_EQ(Functions(), (std::vector<std::string>{"06", "03", "03"}));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"TimeOut!\nThe drive's answer was lost and it could "
                                                       "not be read back, so whether it took 13-07 is not "
                                                       "known."});
}

// A clear whose answer was lost: the drive may have taken it, and the lock
// read after it tells. Unlocked, the clear is done; still locked (the write
// never reached the drive), the write's time-out is told. A clear whose
// write was answered and whose lock read was lost is told with what the
// drive holds: the password went in (the drive is unlocked).
class LockedDrive : public ShellFixture {
protected:
    LockedDrive() : ShellFixture({.parameterPassword = 4711}) {}
};

TEST_F(LockedDrive, AClearWhoseAnswerOrLockReadWasLostIsJudgedByTheLock) {
    drive.ExpectTimeoutsOnlyAtFaults();
    const auto isLockRead = [](const std::vector<uint8_t>& request) {
        return request[1] == 0x03 && request[2] == 0x0D && request[3] == 0x07;
    };
    const struct {
        const char* name;
        drivesim::Fault fault;
        bool cleared;
        std::vector<std::string> messages;
    } cases[] = {
        {"the write's answer cut short", {.kind = drivesim::FaultKind::ShortReply, .dropBytes = 3}, true, {}},
        {"the write unanswered", {.kind = drivesim::FaultKind::Silence}, false, {"TimeOut!"}},
        {"the lock read unanswered",
         {.kind = drivesim::FaultKind::Silence, .when = isLockRead},
         false,
         {"TimeOut!\nWritten before it stopped: 13-07."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drive.sim.ClearFaults();
        drive.sim.LockPasswords();
        ASSERT_EQ(drive.sim.GetRegister(kRegParamPassword), 2) << "locked";
        drive.sim.InjectFault(c.fault);
        EXPECT_EQ(ClearPassword(link, 1, 4711), c.cleared);
        const bool unlocked = c.cleared || c.fault.when;
        EXPECT_EQ(drive.sim.GetRegister(kRegParamPassword), unlocked ? 1 : 2);
        EXPECT_EQ(TakeMessages(), c.messages);
    }
}

struct ChangeStop {
    const char* name;
    drivesim::Fault fault;
    bool changed;  // the new password went in; else the link refused it
    // How the change's failure begins, its answer lost (a transport result);
    // ErrTypeReply: the change is done, its late answer taken.
    int told = ErrTypeReply;
    // Every reply 300 ms late, the time-out 2 s; else prompt replies and
    // a brief wait for the one a fault withholds.
    bool slowLine = false;
};

void PrintTo(const ChangeStop& c, std::ostream* out) {
    *out << c.name;
}

class LockedDriveChange : public LockedDrive, public testing::WithParamInterface<ChangeStop> {};

bool IsNewPassword(const std::vector<uint8_t>& request) {
    return request[1] == 0x06 && request[4] == 0x04 && request[5] == 0xD2;
}

bool IsLockRead(const std::vector<uint8_t>& request) {
    return request[1] == 0x03 && request[2] == 0x0D && request[3] == 0x07 && request[5] == 1;
}

const std::string kMayHave =
    "The drive's answer was lost and it could not be read back, so whether it took 13-07 is not known.";

// A change on a line that loses or repeats replies: the drive cannot show a
// password, so a write of it whose answer was lost may have gone in, and
// the message says so after what went in before it (the old password,
// which unlocked the drive); one whose answer came late is done. A new
// password refused as the lock read before it was repeated names the unlock
// that went in. The drive, locked again, opens with the new password
// exactly when it went in.
TEST_P(LockedDriveChange, NamesWhatWentInAndWhatMayHave) {
    const ChangeStop& c = GetParam();
    if (c.slowLine) {
        drive.sim.SetReplyDelay(std::chrono::milliseconds(300));
        drive.transport.SetReplyTimeout(2000);
    } else {
        drive.ExpectTimeoutsOnlyAtFaults();
    }
    drive.sim.InjectFault(c.fault);
    const bool done = c.changed && c.told == ErrTypeReply;
    EXPECT_EQ(ChangePassword(link, 1, 4711, 1234), done);
    EXPECT_EQ(drive.sim.GetRegister(kRegParamPassword), 1) << "the old password went in";
    std::vector<std::string> messages;
    if (!c.changed) {
        messages = {StoppedWriteText(LoadString(kStrWriteUnproven), std::vector<std::string>{"13-07"})};
    } else if (!done) {
        messages = {TransportFailureText(c.told) + "\nWritten before it stopped: 13-07. " + kMayHave};
    }
    EXPECT_EQ(TakeMessages(), messages);
    drive.sim.SetReplyDelay(std::chrono::milliseconds(0));
    drive.ExpectTimeoutsOnlyAtFaults();
    drive.sim.ClearFaults();
    drive.sim.LockPasswords();
    uint16_t word = 0;
    uint8_t reply[7] = {};
    ASSERT_EQ(drive.session.ExchangeRead(1, kRegParamPassword, {&word, 1}, reply), ErrTypeReply);
    EXPECT_EQ(ClearPassword(link, 1, 1234), c.changed) << "the drive's password is the new one";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockedDriveChange,
    testing::Values(
        ChangeStop{"LockReadRepeated", {.kind = drivesim::FaultKind::RepeatReply, .when = IsLockRead}, false},
        ChangeStop{"SecondNewPasswordLost",
                   {.kind = drivesim::FaultKind::BadCrc, .skip = 1, .when = IsNewPassword},
                   true,
                   ErrTypeCrc},
        // The drive took it and its whole answer was lost on the way.
        ChangeStop{
            "SecondNewPasswordLostOnASlowLine",
            {.kind = drivesim::FaultKind::ShortReply, .dropBytes = 8, .skip = 1, .when = IsNewPassword},
            true,
            ErrTypeTimeout,
            true},
        // Its answer comes after the time-out, ahead of the reply
        // to the read sent at the time-out: the drive told that
        // it took it.
        ChangeStop{"SecondNewPasswordLateOnASlowLine",
                   {.kind = drivesim::FaultKind::Delay, .delayMs = 2500, .skip = 1, .when = IsNewPassword},
                   true,
                   ErrTypeReply,
                   true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Passwords, ClearReportsAWrongReplyAsASetFailure) {
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x52});
    EXPECT_FALSE(ClearPassword(link, 1, 7));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Set password failure!"});
}

// A transport that records how the hand-over opens it, then opens the
// simulated drive on loopback.
class RecordingTransport : public CTransportHolder {
public:
    int InitComm(const char* port, uint32_t baud, uint8_t dataBits, uint8_t parity, float stopBits,
                 uint32_t in, uint32_t out) override {
        opened = {port, baud, dataBits, parity, stopBits};
        return CTransportHolder::InitComm("TCPIP", 9600, 8, 0, 1.0f, in, out);
    }
    struct Opening {
        std::string port;
        uint32_t baud;
        int dataBits, parity;
        float stopBits;
    } opened{};
};

TEST_F(Passwords, HandoverLinkOpensWithTheRawValuesAndStoresTheIndexes) {
    RecordingTransport transport;
    transport.m_remoteAddress = drive.transport.m_remoteAddress;
    drive.transport.Close();
    LinkFields fields;
    DriveSession session(transport, fields);
    CParamTransfer transfer(session);
    ShellLink handed{session, transfer, transport};
    transport.SetPacedPause(std::chrono::milliseconds(0));
    HandoverLink offered;
    offered.portText = "/dev/ttyUSB0";
    offered.baud = 115200;
    offered.dataBitsDigit = 7;
    offered.parityDigit = 0;
    offered.stopBitsDigit = 2;
    offered.station = 1;
    offered.stationText = "1";
    PortSettings settings = R640DefaultPortSettings();
    int saved = 0;
    ASSERT_TRUE(RunHandoverLink(handed, offered, settings, [&] { ++saved; }))
        << testing::PrintToString(TakeMessages());
    EXPECT_EQ(transport.opened.port, "/dev/ttyUSB0");
    EXPECT_EQ(transport.opened.baud, 115200u);
    EXPECT_EQ(transport.opened.dataBits, 7);
    EXPECT_EQ(transport.opened.parity, 0);
    EXPECT_FLOAT_EQ(transport.opened.stopBits, 2.0f);
    EXPECT_EQ(saved, 1);
    EXPECT_NE(FormatPortSettings(settings).find("\n021\n"), std::string::npos)
        << FormatPortSettings(settings);
    EXPECT_EQ(fields.m_bLinked, 1);
    EXPECT_EQ(fields.m_nModelCode, 1205);
    EXPECT_EQ(fields.m_stationVersions, std::vector<int>{1500});
}

TEST(HandoverSettings, RawValuesMapToTheR640Indexes) {
    struct Case {
        uint32_t baud;
        int data, parity, stop;
        int baudIndex, dataIndex, parityIndex, stopIndex;
    };
    const Case cases[] = {
        {4800, 8, 2, 1, 0, 1, 0, 0},
        {9600, 7, 1, 2, 1, 0, 1, 1},
        {38400, 8, 0, 1, 3, 1, 2, 0},
        {19200, 9, 5, 3, 2, 1, 2, 1},  // digits outside the lists keep the defaults
    };
    for (const Case& c : cases) {
        PortSettings settings = R640DefaultPortSettings();
        HandoverLink link;
        link.baud = c.baud;
        link.dataBitsDigit = c.data;
        link.parityDigit = c.parity;
        link.stopBitsDigit = c.stop;
        ApplyHandoverLink(link, settings);
        EXPECT_EQ(settings.baudIndex, c.baudIndex) << c.baud;
        EXPECT_EQ(settings.dataBitsIndex, c.dataIndex) << c.baud;
        EXPECT_EQ(settings.parityIndex, c.parityIndex) << c.baud;
        EXPECT_EQ(settings.stopBitsIndex, c.stopIndex) << c.baud;
    }
}

TEST(HandoverSettings, AFileValueOutsideItsListKeepsTheSetting) {
    PortSettings settings = R640DefaultPortSettings();
    ParseR640PortSettings("/dev/ttyUSB1\n5\n102\n1,3\n", settings);
    EXPECT_EQ(settings.baudIndex, 2);
    EXPECT_EQ(settings.portName, "/dev/ttyUSB1");
    EXPECT_EQ(settings.stationText, "1,3");
    ParseR640PortSettings("/dev/ttyUSB1\n1\n9x9\n", settings);
    EXPECT_EQ(settings.baudIndex, 1);
    EXPECT_EQ(settings.dataBitsIndex, 1);
}

TEST(ModelClass, VoltageClassOfModelCodes) {
    const std::pair<int, int> cases[] = {
        {1205, 100}, {399, 100}, {1102, 100}, {2205, 400}, {0x1100000 + 201, 100}, {0x1100000 + 2205, 400},
        {400, 400}};
    for (const auto& [code, expected] : cases) EXPECT_EQ(ModelClassOf(code), expected) << code;
}

}  // namespace
