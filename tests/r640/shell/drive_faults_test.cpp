// Read and Write of the whole project against a drive that fails part way, in
// each way a line fails: one message, and the project as it was (Read) or
// flagged changed wherever the drive did not take a group (Write).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "shell_fixture.h"

namespace {

struct FaultCase {
    const char* name;
    drivesim::Fault fault;  // `skip` is set to reach group 07
    bool pty;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

std::string NameOf(const testing::TestParamInfo<FaultCase>& info) {
    return info.param.name;
}

const FaultCase kFaults[] = {
    {"Silent", {.kind = drivesim::FaultKind::Silence, .times = -1}, false},
    {"BadCrc", {.kind = drivesim::FaultKind::BadCrc}, false},
    {"BadCrcOnPty", {.kind = drivesim::FaultKind::BadCrc}, true},
    {"AddressError", {.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x52}, false},
    {"DataOverRange", {.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x54}, false},
    {"WrongStation", {.kind = drivesim::FaultKind::WrongStation}, true},
    {"DroppedConnection", {.kind = drivesim::FaultKind::DropConnection}, false},
};

class DriveFaults : public ShellFixture, public testing::WithParamInterface<FaultCase> {
protected:
    DriveFaults() : ShellFixture(R640Setup{.pty = GetParam().pty}) {}

    // The index of the first request of group 07 in a whole run of `run`.
    int FirstOfGroup07(const std::function<bool()>& run, const char* prefix) {
        EXPECT_TRUE(run()) << testing::PrintToString(TakeMessages());
        const auto frames = Frames();
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    }
    void InjectAt(int skip) {
        drivesim::Fault fault = GetParam().fault;
        fault.skip = skip;
        drive.ClearLog();
        drive.ExpectTimeoutsOnlyAtFaults();
        drive.sim.InjectFault(fault);
    }
};

TEST_P(DriveFaults, ReadKeepsTheProjectAndItsModel) {
    const int group07 = FirstOfGroup07([&] { return ReadProject(link, *document, 1); }, "01 03 07");
    ASSERT_GT(group07, 0);
    TakeMessages();
    for (ParamGroup& group : document->Groups())
        for (ParamEntry& entry : group.m_entries) entry.m_strSet = "kept";
    document->m_paramChanged.fill(1);
    const auto before = SetValues();
    const int model = document->Project().m_nModelCode;
    // A drive of the other family: a whole read would take the project over.
    drive.sim.SetRegister(kRegSeries, kSecondFamilySeries);
    InjectAt(group07);
    EXPECT_FALSE(ReadProject(link, *document, 1));
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(SetValues(), before);
    EXPECT_EQ(document->Project().m_nModelCode, model);
    EXPECT_EQ(document->m_paramChanged[700], 1);
    EXPECT_EQ(drive.session.ReadGroups(), &document->Groups());
    EXPECT_EQ(drive.fields.m_bReading, 0);
}

TEST_P(DriveFaults, WriteKeepsTheFlagsOfEveryGroupNotTaken) {
    MakeWritable();
    const int group07 = FirstOfGroup07([&] { return WriteProject(link, *document, 1); }, "01 10 07");
    ASSERT_GT(group07, 0);
    TakeMessages();
    document->m_paramChanged.fill(1);
    ASSERT_TRUE(WriteProject(link, *document, 1));
    const auto cleared = document->m_paramChanged;  // by a write that went through
    document->m_paramChanged.fill(1);
    InjectAt(group07);
    // A reply spoilt or sent elsewhere after the drive took group 07 is a lost
    // answer: read back, the drive holds the group and the write goes on.
    const drivesim::FaultKind kind = GetParam().fault.kind;
    const bool taken = kind == drivesim::FaultKind::BadCrc || kind == drivesim::FaultKind::WrongStation;
    EXPECT_EQ(WriteProject(link, *document, 1), taken);
    EXPECT_EQ(TakeMessages().size(), taken ? 0u : 1u);
    if (taken) {
        EXPECT_EQ(document->m_paramChanged, cleared);
    }
    for (int g = 0; g < kGroupCount && !taken; ++g)
        EXPECT_EQ(document->m_paramChanged[static_cast<size_t>(g * 100)], g < 7 ? 0 : 1) << "group " << g;
    EXPECT_EQ(drive.fields.m_bWriting, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, DriveFaults, testing::ValuesIn(kFaults), NameOf);

// Station 1 linked, with the frame's check of the linked stations after a
// time-out: the watchdog's tick, its dropped stations' text.
class OneMessage : public ShellFixture {
protected:
    OneMessage() {
        drive.fields.m_stations = {1};
        drive.fields.m_bLinked = 1;
        link.checkStations = [this] {
            ++checks;
            const WatchdogTick tick = RunWatchdogTick(link);
            return tick.dropped.empty() ? std::string() : DroppedStationsText(tick.dropped);
        };
        MakeWritable();
    }
    // Fails the request at `skip` of the command (and, silent, all after it).
    void FailAt(int skip, drivesim::FaultKind kind) {
        drive.ClearLog();
        drive.ExpectTimeoutsOnlyAtFaults();
        drive.sim.InjectFault(
            {.kind = kind, .skip = skip, .times = kind == drivesim::FaultKind::Silence ? -1 : 1});
    }
    // The drive's faults cleared and station 1 linked again, over a new connection.
    bool LinkAgain() {
        drive.sim.ClearFaults();
        drive.fields.m_stations = {1};
        drive.fields.m_bLinked = 1;
        checks = 0;
        return drive.transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048);
    }
    // The index of the first request of group 07 in a whole Write.
    int Group07OfAWrite() {
        drive.ClearLog();
        EXPECT_TRUE(WriteProject(link, *document, 1)) << testing::PrintToString(TakeMessages());
        TakeMessages();
        const auto frames = Frames();
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].rfind("01 10 07", 0) == 0) return static_cast<int>(i);
        return -1;
    }
    int checks = 0;
};

// A drive gone during a command: one message with the failure and the
// stations that no longer answer, and they are no longer linked, so that no
// watchdog message follows for the same event.
TEST_F(OneMessage, ADriveGoneDuringReadIsOneMessageWithTheStationsDropped) {
    FailAt(5, drivesim::FaultKind::Silence);
    EXPECT_FALSE(ReadProject(link, *document, 1));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"TimeOut!\nThe station num 1 communcation error!"});
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(drive.fields.m_bLinked, 0);
}

// A drive lost in the reads before the groups (identity and firmware; lock
// and run state) or on a closed line ends as a lost group does: one message
// with the failure told as what it is and the stations a check then dropped.
// A drive that answered, however badly, asks for no check.
TEST_F(OneMessage, ADriveLostAtAnyStepOfReadOrWriteIsOneMessage) {
    using drivesim::FaultKind;
    const std::string dropped = "\nThe station num 1 communcation error!";
    const std::string closed = "The connection to the drive was closed.";
    struct Case {
        const char* what;
        bool write;
        int skip;
        FaultKind kind;
        std::string message;
    };
    const Case cases[] = {
        {"series code silent", false, 0, FaultKind::Silence, "TimeOut!" + dropped},
        {"firmware silent", false, 2, FaultKind::Silence, "TimeOut!" + dropped},
        {"line closed at the firmware", false, 2, FaultKind::DropConnection, closed + dropped},
        {"line closed in a group", false, 5, FaultKind::DropConnection, closed + dropped},
        {"lock silent", true, 0, FaultKind::Silence, "TimeOut!" + dropped},
        {"line closed at the lock", true, 0, FaultKind::DropConnection, closed + dropped},
        {"run state silent", true, 1, FaultKind::Silence, "TimeOut!" + dropped},
        {"firmware of Write silent", true, 2, FaultKind::Silence, "TimeOut!" + dropped},
        {"lock with a bad CRC", true, 0, FaultKind::BadCrc, "CRC parity error!"},
        {"run state with a bad CRC", true, 1, FaultKind::BadCrc, "CRC parity error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LinkAgain());
        FailAt(c.skip, c.kind);
        EXPECT_FALSE(c.write ? WriteProject(link, *document, 1) : ReadProject(link, *document, 1));
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
        const bool lost = c.kind != FaultKind::BadCrc;
        EXPECT_EQ(checks, lost ? 1 : 0);
        EXPECT_EQ(drive.fields.m_bLinked, lost ? 0 : 1);
    }
}

// The line closed on one of the reads a Write makes between its groups'
// blocks (the drive's 00-02 before group 00, its 02-01 before 02-00): told
// as a closed connection, as at the reads before the groups, with the
// groups written before it as the other stopped writes name them, and the
// drive holds none of the write's step.
TEST_F(OneMessage, ALineClosedOnAReadBetweenTheBlocksOfAWriteIsToldAsClosed) {
    const std::string told = "The connection to the drive was closed.";
    const std::string dropped = "\nThe station num 1 communcation error!";
    const struct {
        const char* what;
        uint16_t reg;
        std::string message;
    } cases[] = {
        {"00-02 before group 00", 0x0002, told + dropped},
        {"02-01 before 02-00", 0x0201,
         told + "\nWritten before it stopped: 00-XX,01-XX. The rest was not written." + dropped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LinkAgain());
        // Every reply the drive sends is waited for patiently: a closed line
        // ends its exchange at once.
        drive.ClearLog();
        const uint16_t reg = c.reg;
        drive.sim.InjectFault({.kind = drivesim::FaultKind::DropConnection, .when = [reg](const auto& request) {
                                   return request[1] == 0x03 && request[2] * 256 + request[3] == reg &&
                                          request[4] == 0 && request[5] == 1;
                               }});
        EXPECT_FALSE(WriteProject(link, *document, 1));
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
        EXPECT_EQ(drive.fields.m_bLinked, 0);
        // The read reached the drive, and no write went out after it.
        const auto frames = Frames();
        char read[16];
        std::snprintf(read, sizeof read, "01 03 %02X %02X", reg >> 8, reg & 0xFF);
        const auto at = std::find_if(frames.begin(), frames.end(),
                                     [&](const std::string& frame) { return frame.rfind(read, 0) == 0; });
        ASSERT_NE(at, frames.end());
        for (auto after = at + 1; after != frames.end(); ++after)
            EXPECT_EQ(after->rfind("01 03", 0), 0u) << "after the closed read: " << *after;
    }
}

// A Write stopped part-way also says which groups the drive now holds.
TEST_F(OneMessage, AWriteStoppedPartWaySaysUpToWhichGroupItWrote) {
    const int group07 = Group07OfAWrite();
    ASSERT_GT(group07, 0);
    // The drive took group 07 and then said nothing readable: whether it
    // holds group 07 is not known, and the message says so.
    drive.ClearLog();
    drive.ExpectTimeoutsOnlyAtFaults();
    drive.sim.InjectFault({.kind = drivesim::FaultKind::BadCrc, .skip = group07, .times = -1});
    EXPECT_FALSE(WriteProject(link, *document, 1));
    const std::string group7 = "07-00,07-01,07-02,07-03,07-04,07-05,07-06,07-07,07-08";
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                  "Station Num 1:write parameter group 7 CRC parity error!\n"
                                  "Written before it stopped: 00-XX,01-XX,02-XX,03-XX,04-XX,05-XX,06-XX. "
                                  "The drive's answer was lost and it could not be read back, so whether "
                                  "it took " +
                                  group7 + " is not known. The rest was not written."});
    drive.sim.ClearFaults();
    FailAt(group07, drivesim::FaultKind::Silence);
    EXPECT_FALSE(WriteProject(link, *document, 1));
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Station Num 1:write parameter group 7 TimeOut!\n"
                                       "Written before it stopped: 00-XX,01-XX,02-XX,03-XX,04-XX,"
                                       "05-XX,06-XX. The drive's answer was lost and it could not "
                                       "be read back, so whether it took " +
                                       group7 +
                                       " is not known. The rest was not written.\n"
                                       "The station num 1 communcation error!"});
    EXPECT_EQ(drive.fields.m_stations, StationList{});
}

}  // namespace
