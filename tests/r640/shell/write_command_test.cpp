// The Write command's core: the digit fields, the checks before a write and
// the group writes against the simulated drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>

#include "portwire/read_proof.h"
#include "r640/link/link_procedure.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/unwritten_codes.h"
#include "shared/link/deciding_reads.h"
#include "shell_fixture.h"
#include "support/frame_text.h"
#include "support/reply_timeouts.h"
#include "support/stopped_account.h"

namespace {

TEST(DigitFields, BecomeTheNumberOfTheirBase) {
    struct Case {
        const char* text;
        int base;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"10011", 2, 19},
        {"1", 2, 16},
        {"", 2, 0},
        {"12345", 8, 5349},
        {"00101", 2, 5},
        {"123456", 2, std::nullopt},
        {"1a", 2, std::nullopt},
        {"-1", 8, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DigitsValue(c.text, c.base), c.value) << c.text;
}

class WriteCommand : public ShellFixture {
protected:
    WriteCommand() { MakeWritable(); }
};

TEST_F(WriteCommand, ConvertsTheDigitFieldsOfEachFamily) {
    SetText(3, 8, "10011");
    SetText(8, 0, "1");
    SetText(12, 0, "12345");
    SetText(8, 5, "00101");
    for (int family : {1, 2}) {
        std::string message;
        const auto collected = CollectWriteValues(document->Groups(), family, &message);
        ASSERT_TRUE(collected) << message;
        EXPECT_EQ((*collected)[3][8], "19");
        EXPECT_EQ((*collected)[8][0], "16");
        EXPECT_EQ((*collected)[12][0], "5349");
        // Only the second family reads 08-05 as digits of base 2.
        EXPECT_EQ((*collected)[8][5], family == 2 ? "5" : "00101");
    }
}

TEST_F(WriteCommand, RefusesADigitFieldThatIsNoFiveDigitNumberNamingIt) {
    for (const char* text : {"100110", "1x011"}) {
        SetText(3, 8, text);
        std::string message;
        EXPECT_FALSE(CollectWriteValues(document->Groups(), 1, &message)) << text;
        EXPECT_NE(message.find("03-09"), std::string::npos) << message;
    }
}

TEST_F(WriteCommand, WritesEveryGroupAndClearsTheChangedFlags) {
    SetText(3, 8, "10011");
    SetText(12, 0, "12345");
    document->m_paramChanged[3 * 100 + 8] = 1;
    document->m_paramChanged[12 * 100] = 1;
    ASSERT_TRUE(WriteProject(link, *document, 1)) << testing::PrintToString(TakeMessages());
    EXPECT_EQ(drive.sim.GetRegister(0x0309), 19);
    EXPECT_EQ(drive.sim.GetRegister(0x0C00), 5349);
    EXPECT_EQ(document->m_paramChanged[3 * 100 + 8], 0);
    EXPECT_EQ(document->m_paramChanged[12 * 100], 0);
    EXPECT_FLOAT_EQ(document->m_fFirmwareVersion, 1.5f);
    EXPECT_EQ(drive.fields.m_bWriting, 0);
}

// The parameter codes ("07-09") of the registers a command wrote, in order,
// from its frames ("01 10 07 09 00 01 ...", "01 06 0D 07 ...").
std::vector<std::string> WrittenCodes(const std::vector<std::string>& frames) {
    std::vector<std::string> codes;
    for (const std::string& frame : frames) {
        const auto byte = [&frame](size_t i) { return std::stoi(frame.substr(i * 3, 2), nullptr, 16); };
        if (frame.size() < 17 || (byte(1) != 0x10 && byte(1) != 0x06)) continue;
        const int count = byte(1) == 0x10 ? byte(4) * 256 + byte(5) : 1;
        for (int i = 0; i < count; ++i) codes.push_back(FormatParamCode(byte(2) * 100 + byte(3) + i));
    }
    return codes;
}

// The registers ("07-09") that a command's frames read, from "01 03 07 00 00 0A ...".
std::set<std::string> ReadCodes(const std::vector<std::string>& frames) {
    std::set<std::string> codes;
    for (const std::string& frame : frames) {
        const auto byte = [&frame](size_t i) { return std::stoi(frame.substr(i * 3, 2), nullptr, 16); };
        if (frame.size() < 17 || byte(1) != 0x03) continue;
        for (int i = 0; i < byte(4) * 256 + byte(5); ++i)
            codes.insert(FormatParamCode(byte(2) * 100 + byte(3) + i));
    }
    return codes;
}

uint16_t RegisterOf(const std::string& code) {
    const int number = ParseParamCode(code);
    return static_cast<uint16_t>((number / 100) << 8 | (number % 100));
}

struct DriveAt {
    uint16_t firmwareWord;
    uint16_t runSource;              // the drive's 00-02: 00-01 goes only while it is 0
    std::vector<std::string> named;  // among what the message names
};

// Write names, once and in project order, every parameter of the project
// that it writes to some drive of the model (at any version, with any run
// source) and that this write did not send; the drive holds exactly what it
// does not name, and what it names keeps its changed flag.
TEST_F(WriteCommand, NamesEveryParameterItWritesToSomeDriveAndDidNotSend) {
    const auto write = [this](uint16_t word, uint16_t runSource) {
        drive.sim.SetRegister(kRegFirmwareVersion, word);
        drive.sim.SetRegister(0x0002, runSource);
        document->m_paramChanged.fill(1);
        drive.ClearLog();
        EXPECT_TRUE(WriteProjectTold(link, *document, 1)) << testing::PrintToString(TakeMessages());
    };
    std::set<std::string> some;
    std::set<std::string> read;
    for (uint16_t word : {300, 400, 1000, 1030, 1040, 1100, 1310, 1400, 1500}) {
        for (uint16_t runSource : {0, 1}) {
            write(word, runSource);
            const std::vector<std::string> written = WrittenCodes(Frames());
            some.insert(written.begin(), written.end());
            const std::set<std::string> reads = ReadCodes(Frames());
            read.insert(reads.begin(), reads.end());
        }
    }
    TakeMessages();
    const DriveAt drives[] = {
        {300, 0, {"07-09", "08-10"}},
        {1000, 1, {"00-01", "02-04", "08-10"}},
        {1400, 1, {"00-01"}},
        {1500, 0, {}},
    };
    std::vector<std::string> project;
    for (const ParamGroup& group : document->Groups()) {
        for (const ParamEntry& entry : group.m_entries) project.push_back(entry.m_strText.substr(0, 5));
    }
    for (const DriveAt& at : drives) {
        SCOPED_TRACE(at.firmwareWord * 10 + at.runSource);
        for (const std::string& code : project) {
            if (!read.count(code)) drive.sim.SetRegister(RegisterOf(code), 0xBEEF);
        }
        write(at.firmwareWord, at.runSource);
        const std::vector<std::string> sent = WrittenCodes(Frames());
        std::vector<std::string> expected;
        for (const std::string& code : project) {
            if (some.count(code) && std::find(sent.begin(), sent.end(), code) == sent.end() &&
                std::find(expected.begin(), expected.end(), code) == expected.end())
                expected.push_back(code);
        }
        for (const std::string& code : at.named)
            EXPECT_NE(std::find(expected.begin(), expected.end(), code), expected.end()) << code;
        std::vector<std::string> messages{"Write successful!"};
        if (!expected.empty())
            messages.push_back(
                "The drive does not take these parameters of the project, so they were not "
                "written: " +
                JoinCodes(expected));
        EXPECT_EQ(TakeMessages(), messages);
        for (size_t g = 0; g < document->Groups().size(); ++g) {
            const std::vector<ParamEntry>& entries = document->Groups()[g].m_entries;
            for (size_t e = 0; e < entries.size(); ++e) {
                const std::string code = entries[e].m_strText.substr(0, 5);
                if (!some.count(code) || read.count(code)) continue;
                const bool named = std::find(expected.begin(), expected.end(), code) != expected.end();
                EXPECT_EQ(drive.sim.GetRegister(RegisterOf(code)) == 0xBEEF, named) << code;
                EXPECT_EQ(document->m_paramChanged[g * 100 + e], named ? 1 : 0) << code;
            }
        }
    }
}

// Records the progress steps a command reports.
class StepRecorder : public HeadlessUiServices {
public:
    void ReportProgress(const std::string& text, int, int) override {
        if (!text.empty()) steps.push_back(text);
    }
    std::vector<std::string> steps;
};

// Write's step has a blank before the station, Read's has none.
TEST_F(WriteCommand, ProgressStepsOfWriteAndRead) {
    StepRecorder recorder;
    InstallUiServices(&recorder);
    const bool written = WriteProject(link, *document, 1);
    const bool read = ReadProject(link, *document, 1);
    InstallUiServices(&ui);
    ASSERT_TRUE(written) << testing::PrintToString(recorder.messages);
    ASSERT_TRUE(read) << testing::PrintToString(recorder.messages);
    ASSERT_EQ(recorder.steps.size(), 2u * (kGroupCount + 1));
    EXPECT_EQ(recorder.steps.front(), "Write Inverter function parameter...,  00-XX -- Station Num:1");
    EXPECT_EQ(recorder.steps[kGroupCount + 1], "Read Inverter function parameter...,  00-XX --Station Num:1");
}

class LockedStations : public ShellFixture {
protected:
    // Both stations' parameters locked by a password.
    LockedStations() : ShellFixture(R640Setup{.stations = {1, 3}, .parameterPassword = 4711}) {}
};

// One message names the station and why; the project keeps every modified mark.
// The lock read is closed by a read of two words before the refusal.
TEST_F(LockedStations, ALockedStationGetsOnlyTheCheckedLockRead) {
    document->m_paramChanged.fill(1);
    drive.ClearLog();
    EXPECT_FALSE(WriteProject(link, *document, 3));
    EXPECT_EQ(Frames(), (std::vector<std::string>{"03 03 0D 07 00 01 36 85", "03 03 0D 07 00 02 76 84"}));
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"The station num 3 has exist password, can't write parameter value!"});
    EXPECT_EQ(std::count(document->m_paramChanged.begin(), document->m_paramChanged.end(), 0), 0);
}

TEST_F(WriteCommand, ARunningDriveIsRefusedBeforeItsVersionIsRead) {
    drive.sim.SetRegister(kRegStatusWord, 3);
    drive.ClearLog();
    EXPECT_FALSE(WriteProject(link, *document, 1));
    // The lock read, the run-state read and the one closing read of both.
    const std::vector<std::string> frames = Frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2], "01 03 0D 07 00 02 77 66");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"INV is running,please stop it first."});
}

TEST_F(WriteCommand, AFailureKeepsTheFlagsOfTheGroupsNotWritten) {
    // Where group 07's first write goes in a whole write.
    ASSERT_TRUE(WriteProject(link, *document, 1)) << testing::PrintToString(TakeMessages());
    const auto frames = Frames();
    int group07 = -1;
    for (size_t i = 0; i < frames.size() && group07 < 0; ++i)
        if (frames[i].rfind("01 10 07", 0) == 0) group07 = static_cast<int>(i);
    ASSERT_GT(group07, 0);
    TakeMessages();
    document->m_paramChanged.fill(1);
    drive.ClearLog();
    drive.ExpectTimeoutsOnlyAtFaults();
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = group07, .times = -1});
    EXPECT_FALSE(WriteProject(link, *document, 1));
    EXPECT_EQ(TakeMessages().size(), 1u);
    for (int g = 0; g < kGroupCount; ++g)
        EXPECT_EQ(document->m_paramChanged[static_cast<size_t>(g * 100)], g < 7 ? 0 : 1) << "group " << g;
    EXPECT_EQ(drive.fields.m_bWriting, 0);
}

// The registers and values the write frames ("01 10 07 00 00 03 06 ...",
// "01 06 0D 07 ...") set.
std::map<uint16_t, uint16_t> WrittenBy(const std::vector<std::string>& frames) {
    std::map<uint16_t, uint16_t> written;
    for (const std::string& frame : frames) {
        const auto byte = [&frame](size_t i) { return std::stoi(frame.substr(i * 3, 2), nullptr, 16); };
        if (frame.size() < 17 || (byte(1) != 0x10 && byte(1) != 0x06)) continue;
        const auto first = static_cast<uint16_t>(byte(2) << 8 | byte(3));
        if (byte(1) == 0x06) {
            written[first] = static_cast<uint16_t>(byte(4) << 8 | byte(5));
            continue;
        }
        for (int i = 0; i < byte(4) * 256 + byte(5); ++i)
            written[static_cast<uint16_t>(first + i)] = static_cast<uint16_t>(byte(7 + 2 * i) << 8 | byte(8 + 2 * i));
    }
    return written;
}

struct AccountCase {
    const char* name;
    const char* at;  // the frame of a whole write from which the line fails
    drivesim::Fault fault;
    bool echoes = false;  // the line hears every request back
};

// A write that stops names as written only what the drive holds: each code
// named holds what a whole write puts there, each group named whole holds it
// in every register a whole write sets in that group, and a group named
// whole sent something. The project's values differ from the drive's.
TEST_F(WriteCommand, AStoppedWriteNamesOnlyWhatTheDriveHolds) {
    const AccountCase cases[] = {
        {"SilentAtGroup07", "01 10 07", {.kind = drivesim::FaultKind::Silence, .times = -1}},
        {"KilledAtGroup07", "01 10 07", {.kind = drivesim::FaultKind::DropConnection}},
        {"SilentAtGroup13", "01 10 0D", {.kind = drivesim::FaultKind::Silence, .times = -1}},
        {"EchoingSilentAtGroup07", "01 10 07", {.kind = drivesim::FaultKind::Silence, .times = -1}, true},
    };
    ASSERT_TRUE(WriteProject(link, *document, 1)) << testing::PrintToString(TakeMessages());
    const std::vector<std::string> whole = Frames();
    const std::map<uint16_t, uint16_t> wholeWrite = WrittenBy(whole);
    for (const AccountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto at = std::find_if(whole.begin(), whole.end(),
                                     [&c](const std::string& f) { return f.starts_with(c.at); });
        ASSERT_NE(at, whole.end());
        R640Drive stopped;
        for (const auto& [reg, value] : wholeWrite) stopped.sim.SetRegister(reg, static_cast<uint16_t>(value ^ 1));
        // What decides the write as on the first drive: the identity, the run state and the lock.
        for (uint16_t reg : {kRegFirmwareVersion, uint16_t{0x0002}, uint16_t{0x0D07}})
            stopped.sim.SetRegister(reg, drive.sim.GetRegister(reg));
        ShellLink stoppedLink{stopped.session, stopped.transfer, stopped.transport};
        drivesim::Fault fault = c.fault;
        fault.skip = static_cast<int>(at - whole.begin());
        stopped.ExpectTimeoutsOnlyAtFaults();
        if (c.echoes) stopped.sim.EchoRequestsWhen([](const std::vector<uint8_t>&) { return true; });
        stopped.sim.InjectFault(fault);
        TakeMessages();
        EXPECT_FALSE(WriteProject(stoppedLink, *document, 1));
        const std::vector<std::string> messages = TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        const std::vector<std::string> named = NamedWritten(messages[0]);
        ASSERT_FALSE(named.empty()) << messages[0];
        for (const std::string& code : named) {
            SCOPED_TRACE(code);
            const int group = std::stoi(code.substr(0, 2));
            const bool wholeGroup = code.substr(3) == "XX";
            bool any = false;
            for (const auto& [reg, value] : wholeWrite) {
                if (reg >> 8 != group || (!wholeGroup && (reg & 0xFF) != std::stoi(code.substr(3)))) continue;
                any = true;
                EXPECT_EQ(stopped.sim.GetRegister(reg), value) << "register " << reg;
            }
            EXPECT_TRUE(any) << "a whole write sets it";
        }
    }
}

// A live window's read drew its reply late (its "TimeOut!"), after the
// Connect's reads; the window closed, Connect opened the link again, Read
// went through: the next Write goes out, as the doubt that late reply cast
// was about a link that is gone.
TEST_F(WriteCommand, AWriteAfterConnectAgainGoesOutThoughALateReplyCameBefore) {
    link.Fields().m_stations = {1};
    ASSERT_TRUE(LinkStations(drive.session, drive.transport)) << testing::PrintToString(TakeMessages());
    {
        const ProofContext window;
        const ProofContextScope live(window);
        // The reply comes later than the line's settling after a time-out
        // waits for: the window's next tick meets it on the line.
        drive.transport.SetSettleTime(0);
        drive.transport.SetReplyTimeout(kSilentDriveTimeoutMs);
        drive.sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = 3 * kSilentDriveTimeoutMs});
        uint16_t word = 0;
        uint8_t reply[7] = {};
        EXPECT_EQ(drive.session.ExchangeRead(1, 0x0700, {&word, 1}, reply), ErrTypeTimeout);
        drive.transport.SetReplyTimeout(kReplyPatienceMs);
        const uint64_t unrequested = drive.transport.UnrequestedInput();
        // Ticks until the late reply has come, however long a loaded machine
        // makes the drive's delay.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (drive.transport.UnrequestedInput() == unrequested && std::chrono::steady_clock::now() < until)
            EXPECT_EQ(drive.session.ExchangeRead(1, 0x0701, {&word, 1}, reply), ErrTypeReply);
        ASSERT_NE(drive.transport.UnrequestedInput(), unrequested) << "the late reply came";
        drive.transport.SetSettleTime(CSerial::kDefaultSettleMs);
    }
    drive.transport.Close();
    ASSERT_TRUE(drive.transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048));
    ASSERT_TRUE(LinkStations(drive.session, drive.transport)) << testing::PrintToString(TakeMessages());
    ASSERT_TRUE(ReadProject(link, *document, 1)) << testing::PrintToString(TakeMessages());
    MakeWritable();
    SetText(12, 0, "12345");
    drive.ClearLog();
    TakeMessages();
    EXPECT_TRUE(WriteProject(link, *document, 1)) << testing::PrintToString(TakeMessages());
    EXPECT_EQ(drive.sim.GetRegister(0x0C00), 5349);
}

// A read that decides a later group's write (one register, after writes
// went out) stays in doubt, every reply repeated from it on: the write stops
// there, and its one message names what went out (the groups before whole,
// then the codes of that group sent), never that nothing was written. Where
// bytes that make no frame came within the read's first round too (its
// closing read's reply behind them), as another device sending on the line
// leaves them, the message says so on a line of its own.
TEST_F(WriteCommand, StoppedPartWayByRepliesInDoubtNamesWhatWentOut) {
    const drivesim::Fault repeatedFromHereOn{.kind = drivesim::FaultKind::RepeatReply, .times = -1};
    const struct {
        const char* name;
        std::vector<drivesim::Fault> faults;  // from the read on
        bool heard;
    } cases[] = {
        {"NothingHeard", {repeatedFromHereOn}, false},
        {"NoiseInTheFirstRound",
         {{.kind = drivesim::FaultKind::RepeatReply},
          {.kind = drivesim::FaultKind::LeadingBytes, .leadingBytes = {0x00, 0x01}},
          repeatedFromHereOn},
         true},
    };
    const auto isWrite = [](const std::string& f) {
        return f.rfind("01 10", 0) == 0 || f.rfind("01 06", 0) == 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A clean write first: the read, and what went out before it. (A
        // write after one that stopped reads more before its first write.)
        drive.ClearLog();
        ASSERT_TRUE(WriteProject(link, *document, 1)) << testing::PrintToString(TakeMessages());
        const std::vector<std::string> frames = Frames();
        size_t at = 0;
        for (size_t i = 1; i < frames.size() && at == 0; ++i) {
            const bool afterAWrite =
                std::any_of(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(i), isWrite);
            if (afterAWrite && frames[i].rfind("01 03", 0) == 0 && frames[i].compare(12, 5, "00 01") == 0)
                at = i;
        }
        ASSERT_GT(at, 0u);
        const auto next =
            std::find_if(frames.begin() + static_cast<std::ptrdiff_t>(at), frames.end(), isWrite);
        ASSERT_NE(next, frames.end());
        const int group = std::stoi(next->substr(6, 2), nullptr, 16);
        const std::vector<std::string> before(frames.begin(),
                                              frames.begin() + static_cast<std::ptrdiff_t>(at));
        std::vector<std::string> wentOut;
        for (int g = 0; g < group; ++g) wentOut.push_back(WholeGroupCode(g));
        for (const std::string& code : WrittenCodes(before))
            if (ParseParamCode(code) / 100 == group) wentOut.push_back(code);

        TakeMessages();
        drive.ClearLog();
        std::vector<drivesim::Fault> faults = c.faults;
        // The read after the first write, as in the clean write.
        faults.front().when = [read = frames[at],
                               wrote = std::make_shared<bool>(false)](const std::vector<uint8_t>& r) {
            *wrote = *wrote || r[1] == 0x10 || r[1] == 0x06;
            return *wrote && FrameText(r) == read;
        };
        for (const drivesim::Fault& fault : faults) drive.sim.InjectFault(fault);
        EXPECT_FALSE(WriteProject(link, *document, 1));
        drive.sim.ClearFaults();
        EXPECT_EQ(WrittenCodes(Frames()), WrittenCodes(before));
        std::string told =
            FillText(LoadString(kStrWriteStoppedPartWay), {JoinCodes(wentOut, CodeList::WentOut)});
        if (c.heard) told += "\n" + LoadString(kStrTalkerDuringReads);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{told});
    }
}

}  // namespace
