// Writing a whole project to a drive: the order of the exchanges, the
// refusals before anything is sent, the flags of what went in, the message of
// a write that stops on the way, and the frequencies left unwritten.
#include "q730/link/write_all.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "link_test_support.h"
#include "portwire/link_backend.h"
#include "q730/link/link_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/unwritten_codes.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/write_fate.h"
#include "support/stopped_account.h"
#include "support/talker_quiet.h"

using namespace q730;

namespace {

using drivesim::Fault;
using drivesim::FaultKind;

void SetFlag(LinkedDrive& link, int group, int number) {
    link.document->SetParamChanged(GroupIndexOf(group), link.document->ParamIndex(group, number));
}

bool Flag(LinkedDrive& link, int group, int number) {
    return link.document->IsParamChanged(GroupIndexOf(group), link.document->ParamIndex(group, number));
}

bool Writes(const std::vector<std::string>& requests) {
    return std::any_of(requests.begin(), requests.end(),
                       [](const std::string& r) { return r[0] == 'W' || r[0] == 'S'; });
}

size_t IndexOf(const std::vector<std::string>& requests, const std::string& request) {
    return static_cast<size_t>(std::find(requests.begin(), requests.end(), request) - requests.begin());
}

// The requests of a complete write of the factory project to a fresh drive.
std::vector<std::string> RequestsOfAWholeWrite(const DriveSetup& setup) {
    LinkedDrive link(setup);
    link.ClearLog();
    EXPECT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    return link.Requests();
}

class Q730LinkWriteAll : public ::testing::TestWithParam<bool> {};

TEST_P(Q730LinkWriteAll, WritesTheProjectAndClearsTheFlagsOfWhatWentIn) {
    LinkedDrive link({.firmware = 1.51f, .pty = GetParam()});
    EntryOf(link, 7, 2).setValue = "1";
    EntryOf(link, 16, 12).setValue = "08:30";
    EntryOf(link, 23, 28).setValue = "12.34";
    for (auto [group, number] : {std::pair{7, 2}, {7, 29}, {9, 0}, {14, 0}, {20, 0}, {13, 6}, {1, 0}, {0, 1}})
        SetFlag(link, group, number);
    link.ClearLog();

    ASSERT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    const std::vector<std::string> requests = link.Requests();
    ASSERT_GT(requests.size(), 60u);
    // The identity is one check and the run state with the mode another, each
    // closed by one read of two words from the check's first register; so are
    // 00-02 and 11-00 before 00-01, whose closing read goes inside registers
    // the drive answered as data (00-12 and 00-13 were read two at a time).
    EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 9),
              (std::vector<std::string>{"R 0D00 1", "R 252F 1", "R 0D01 1", "R 0D00 2", "R 2520 1",
                                        "R 0000 1", "R 2520 2", "S 0100", "R 0102 1"}));
    EXPECT_EQ(std::vector<std::string>(requests.end() - 5, requests.end()),
              (std::vector<std::string>{"S 0D06", "R 0002 1", "R 0B00 1", "R 000C 2", "S 0001"}));
    EXPECT_EQ(link.sim.GetRegister(0x0702), 1);
    EXPECT_EQ(link.sim.GetRegister(0x100C), 510);
    EXPECT_EQ(link.sim.GetRegister(0x171C), 1234);
    // The newest drive does not take what only older versions or a window of
    // versions take, nor 24-00 while its pump card is off: they are named.
    EXPECT_EQ(link.ui.messages,
              (std::vector<std::string>{LoadString(kStrWritten),
                                        FillText(LoadString(kStrUnwrittenParameters),
                                                 {"07-30,10-08,10-15,10-16,10-28,10-41,16-06,24-00"})}));
    // Flags go only for what reached the drive.
    EXPECT_FALSE(Flag(link, 7, 2));
    EXPECT_FALSE(Flag(link, 7, 29));
    EXPECT_FALSE(Flag(link, 13, 6));
    EXPECT_FALSE(Flag(link, 1, 0));
    EXPECT_FALSE(Flag(link, 0, 1));
    EXPECT_TRUE(Flag(link, 9, 0));   // 09-00 is never written
    EXPECT_TRUE(Flag(link, 14, 0));  // group 14 is read only
    EXPECT_TRUE(Flag(link, 20, 0));  // control mode 0 writes nothing of group 20
    // A step per group written; the last one ends the progress.
    ASSERT_EQ(link.ui.progress.size(), 24u);
    EXPECT_EQ(link.ui.progress[15], LoadString(kStrWritingGroup16) + " 14/22");
    EXPECT_EQ(link.ui.progress.back(), LoadString(kStrWritingParameters) + " 22/22");
}

INSTANTIATE_TEST_SUITE_P(Links, Q730LinkWriteAll, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& link) {
                             return link.param ? "Pty" : "Tcp";
                         });

struct Refusal {
    const char* name;
    DriveSetup setup;
    std::vector<std::pair<uint16_t, uint16_t>> registers;
    std::vector<std::pair<std::pair<int, int>, std::string>> texts;  // (group, number) set values
    bool answer;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
};

void PrintTo(const Refusal& c, std::ostream* out) {
    *out << c.name;
}

class Q730LinkWriteAllRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(Q730LinkWriteAllRefusal, SendsNothing) {
    const Refusal& c = GetParam();
    LinkedDrive link(c.setup);
    for (auto [reg, value] : c.registers) link.sim.SetRegister(reg, value);
    for (const auto& [code, text] : c.texts) EntryOf(link, code.first, code.second).setValue = text;
    link.state.frame.modelCode = c.setup.modelCode;
    link.ui.answer = c.answer;
    link.ClearLog();
    EXPECT_FALSE(WriteToDrive(link.session, link.transfer, {.station = 1}));
    EXPECT_FALSE(Writes(link.Requests())) << ::testing::PrintToString(link.Requests());
    EXPECT_EQ(link.ui.messages, c.messages);
    EXPECT_EQ(link.ui.questions, c.questions);
}

std::string Text(int id) {
    LoadLinkStrings();
    return LoadString(id);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Q730LinkWriteAllRefusal,
    ::testing::Values(
        Refusal{"DriveRuns", {}, {{0x2520, 1}}, {}, true, {Text(kStrDriveRunning)}, {}},
        // Drive code 33 against a project for model 1: another voltage class.
        Refusal{"OtherModelClass", {}, {{0x0D00, 33}}, {}, false, {}, {Text(kStrModelClassDiffers)}},
        Refusal{"OtherModel", {.modelCode = 7}, {{0x0D00, 5}}, {}, false, {}, {Text(kStrModelDiffers)}},
        Refusal{"NotConfirmed", {}, {}, {}, false, {}, {Text(kStrConfirmWrite)}},
        Refusal{"LimitBroken",
                {},
                {},
                {{{8, 21}, "0"}},
                true,
                {"The value range of parameter 08-21 is 1~100 in the Q730 version !"},
                {Text(kStrConfirmWrite)}},
        Refusal{
            "TimeIsNoTime",
            {.firmware = 1.51f},
            {},
            {{{16, 12}, "8:3x"}},
            true,
            {"The value \"8:3x\" of parameter 16-12 is not a number this parameter can take. Nothing of its "
             "group was written."},
            {Text(kStrConfirmWrite)}}),
    CaseName());

struct Stop {
    const char* name;
    std::string at;  // the request that fails, of a whole write
    Fault fault;
    std::string message;
};

void PrintTo(const Stop& c, std::ostream* out) {
    *out << c.name;
}

class Q730LinkWriteAllStop : public ::testing::TestWithParam<Stop> {};

// What a whole write has sent before group 07 and before 13-06: groups 00
// and 13 by their codes, as 00-01 and 13-06 go alone after every group;
// groups 20 to 22, of which control mode 0 writes nothing, not at all.
const std::string kGroup00WentIn =
    "00-00,00-02,00-03,00-04,00-05,00-06,00-07,00-09,00-10,00-11,00-12,00-13,00-14,00-15,00-16,00-17,\n"
    "00-18,00-19,00-20,00-21,00-22,00-23,00-24,00-25,00-26,00-28,00-32,00-33,00-41,00-42,00-43,00-44,"
    "00-45,00-46,00-47,00-48,00-49,00-50,00-51,00-52,00-53,00-54,00-55,00-56";
const std::string kWentInBefore07 =
    "Written before it stopped: 01-00," + kGroup00WentIn + ",01-XX,02-XX,03-XX,04-XX,05-XX,06-XX.";
const std::string kWentInBefore13 = "Written before it stopped: 01-00," + kGroup00WentIn +
                                    ",01-XX,02-XX,03-XX,04-XX,05-XX,06-XX,07-XX,08-XX,09-XX,10-XX,11-XX,"
                                    "12-XX,13-02,13-05,13-09,13-14,16-XX,17-XX,18-XX,23-XX,24-XX.";
const std::string kWentInBefore24 = "Written before it stopped: 01-00," + kGroup00WentIn +
                                    ",01-XX,02-XX,03-XX,04-XX,05-XX,06-XX,07-XX,08-XX,09-XX,10-XX,11-XX,"
                                    "12-XX,13-02,13-05,13-09,13-14,16-XX,17-XX,18-XX,23-XX,24-01,24-02,"
                                    "24-03,24-04,24-05,24-06,24-07,24-08.";
const std::string kRestNotWritten = "The rest was not written.";

std::string NotKnown(const std::string& codes) {
    return "The drive's answer was lost and it could not be read back, so whether it took " + codes +
           " is not known.";
}

// The write stops at the failing exchange with the station and what was being
// written; what went before has its flags cleared, the rest keeps them.
TEST_P(Q730LinkWriteAllStop, NamesTheStationAndWhatWasBeingWritten) {
    const Stop& c = GetParam();
    const DriveSetup setup{.firmware = 1.51f};
    const std::vector<std::string> whole = RequestsOfAWholeWrite(setup);
    const size_t at = IndexOf(whole, c.at);
    ASSERT_LT(at, whole.size()) << c.at;

    LinkedDrive link(setup);
    for (auto [group, number] : {std::pair{0, 2}, {6, 1}, {7, 0}, {24, 3}}) SetFlag(link, group, number);
    Fault fault = c.fault;
    fault.skip = static_cast<int>(at);
    link.ExpectTimeouts();
    link.sim.InjectFault(fault);
    link.ClearLog();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WriteToDrive(link.session, link.transfer, {.station = 1}));
    // It ends instead of trying on: well within a user's patience, however busy the machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(Flag(link, 0, 2), at <= IndexOf(whole, "W 0002 1"));
    EXPECT_EQ(Flag(link, 6, 1), at <= IndexOf(whole, "W 0601 1"));
    EXPECT_EQ(Flag(link, 7, 0), at <= IndexOf(whole, "W 0700 3"));
    EXPECT_EQ(Flag(link, 24, 3), at <= IndexOf(whole, "W 1801 6"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Q730LinkWriteAllStop,
    ::testing::Values(
        Stop{"Curve",
             "S 0100",
             {.kind = FaultKind::Exception, .exceptionCode = 2},
             "Station 1: writing parameter 01-00 did not go through. Address Error "},
        // A silent drive cannot be read back: what went in is named, and
        // the group under way may be in the drive.
        Stop{"Group07Silent",
             "W 0700 3",
             {.kind = FaultKind::Silence, .times = -1},
             "Station 1: writing group 07-XX did not go through. Communication time-out!\n" +
                 kWentInBefore07 + " " + NotKnown("07-00,07-01,07-02") + " " + kRestNotWritten},
        Stop{"Group07Dropped",
             "W 0700 3",
             {.kind = FaultKind::DropConnection},
             "Station 1: writing group 07-XX did not go through. The connection to the drive "
             "was closed.\n" +
                 kWentInBefore07 + " " + NotKnown("07-00,07-01,07-02") + " " + kRestNotWritten},
        Stop{"Group00Exception",
             "W 0002 1",
             {.kind = FaultKind::Exception, .exceptionCode = 3},
             "Station 1: writing group 00-XX did not go through. Data Amount Error\n"
             "Written before it stopped: 01-00,00-00. " +
                 kRestNotWritten},
        // The connection closes on the question whether 24-00 goes: the
        // write ends there, told as a connection closed.
        Stop{"PumpCardQuestionDropped",
             "R 1807 1",
             {.kind = FaultKind::DropConnection},
             "Station 1: writing group 24-XX did not go through. The connection to the drive "
             "was closed.\n" +
                 kWentInBefore24 + " " + kRestNotWritten},
        // The drive took 13-06 but says nothing readable afterwards.
        Stop{"Lock",
             "S 0D06",
             {.kind = FaultKind::BadCrc, .times = -1},
             "Station 1: writing parameter 13-06 did not go through. CRC error!\n" + kWentInBefore13 + " " +
                 NotKnown("13-06") + " " + kRestNotWritten},
        // A drive that refuses 13-06 says so with the parameter and what went in.
        Stop{"LockRefused",
             "S 0D06",
             {.kind = FaultKind::Exception, .exceptionCode = 2},
             "Station 1: writing parameter 13-06 did not go through. Address Error \n" + kWentInBefore13 +
                 " " + kRestNotWritten},
        // Every parameter but 00-01 is in when the line dies at the check before it.
        Stop{"DirectionCheckSilent",
             "R 0002 1",
             {.kind = FaultKind::Silence, .times = -1},
             "The parameter are writed successfu except for00-01.\t\nCommunication time-out!"},
        Stop{"DirectionCheckDropped",
             "R 0002 1",
             {.kind = FaultKind::DropConnection},
             "The parameter are writed successfu except for00-01.\t\nThe connection to the drive "
             "was closed."},
        Stop{"DirectionRefused",
             "S 0001",
             {.kind = FaultKind::Exception, .exceptionCode = 2},
             "The parameter are writed successfu except for00-01.\t\nStation 1: writing parameter "
             "00-01 did not go through. Address Error "}),
    CaseName());

// The registers a write request sets and the values it carries: function
// 0x06 one, function 0x10 its count from its first register.
std::map<uint16_t, uint16_t> WrittenBy(const std::vector<drivesim::LoggedRequest>& log) {
    std::map<uint16_t, uint16_t> written;
    for (const drivesim::LoggedRequest& request : log) {
        const std::vector<uint8_t>& b = request.bytes;
        if (b.size() < 8) continue;
        const auto first = static_cast<uint16_t>(b[2] << 8 | b[3]);
        if (b[1] == 0x06) written[first] = static_cast<uint16_t>(b[4] << 8 | b[5]);
        if (b[1] != 0x10 || b.size() < 9u + b[6]) continue;
        for (size_t i = 0; i < b[6] / 2u; ++i)
            written[static_cast<uint16_t>(first + i)] = static_cast<uint16_t>(b[7 + 2 * i] << 8 | b[8 + 2 * i]);
    }
    return written;
}

// Each code the message names as written holds in the drive what a whole
// write (`wholeWrite`) puts there, and each group it names whole holds it in
// every register a whole write sets in that group.
void ExpectHeldAsNamed(const LinkedDrive& link, const std::string& message,
                       const std::map<uint16_t, uint16_t>& wholeWrite) {
    const std::vector<std::string> named = NamedWritten(message);
    ASSERT_FALSE(named.empty()) << message;
    for (const std::string& code : named) {
        SCOPED_TRACE(code);
        ASSERT_EQ(code.size(), 5u);
        const int group = std::stoi(code.substr(0, 2));
        const bool wholeGroup = code.substr(3) == "XX";
        const int number = wholeGroup ? 0 : std::stoi(code.substr(3));
        bool any = false;
        for (const auto& [reg, value] : wholeWrite) {
            if (reg >> 8 != group || (!wholeGroup && (reg & 0xFF) != number)) continue;
            any = true;
            EXPECT_EQ(link.sim.GetRegister(reg), value) << "register " << reg;
        }
        EXPECT_TRUE(any) << "a whole write sets it";
    }
}

// The project's values that differ from a fresh drive's where the write
// sends them alone: 00-01 and 13-06.
void ProjectDiffersAtTheLastWrites(LinkedDrive& link) {
    EntryOf(link, 0, 1).setValue = "1";
    EntryOf(link, 7, 0).setValue = "1";
    EntryOf(link, 13, 6).setValue = "0";
    link.sim.SetRegister(0x0D06, 1);
}

// The registers and values a whole write of the project sets, and its requests.
std::map<uint16_t, uint16_t> WholeWrite(const DriveSetup& setup, std::vector<std::string>& requests) {
    LinkedDrive whole(setup);
    ProjectDiffersAtTheLastWrites(whole);
    whole.ClearLog();
    EXPECT_TRUE(WriteToDrive(whole.session, whole.transfer, {.station = 1})) << whole.state.lastError;
    requests = whole.Requests();
    return WrittenBy(whole.sim.RequestLog());
}

struct AccountCase {
    const char* name;
    std::string at;  // the request of a whole write from which the line fails
    Fault fault;
    bool echoes = false;  // the line hears every request back
};

void PrintTo(const AccountCase& c, std::ostream* out) {
    *out << c.name;
}

class Q730LinkWriteAllAccount : public ::testing::TestWithParam<AccountCase> {};

// A write that stops names as written only what the drive holds: each code
// named holds what a whole write puts there, and each group named whole
// holds it in every register a whole write sets in that group. 00-01 and
// 13-06, which go alone after the groups and differ in the drive, show a
// group named whole before they went in.
TEST_P(Q730LinkWriteAllAccount, NamesOnlyWhatTheDriveHolds) {
    const AccountCase& c = GetParam();
    const DriveSetup setup{.firmware = 1.51f};
    std::vector<std::string> requests;
    const std::map<uint16_t, uint16_t> wholeWrite = WholeWrite(setup, requests);
    ASSERT_EQ(wholeWrite.at(0x0001), 1);
    ASSERT_EQ(wholeWrite.at(0x0D06), 0);
    const auto at = std::find_if(requests.begin(), requests.end(),
                                 [&](const std::string& r) { return r.starts_with(c.at); });
    ASSERT_NE(at, requests.end()) << c.at;

    LinkedDrive link(setup);
    ProjectDiffersAtTheLastWrites(link);
    Fault fault = c.fault;
    fault.skip = static_cast<int>(at - requests.begin());
    link.ExpectTimeouts();
    if (c.echoes) link.sim.EchoRequestsWhen([](const std::vector<uint8_t>&) { return true; });
    link.sim.InjectFault(fault);
    EXPECT_FALSE(WriteToDrive(link.session, link.transfer, {.station = 1}));
    ASSERT_EQ(link.ui.messages.size(), 1u);
    ExpectHeldAsNamed(link, link.ui.messages[0], wholeWrite);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, Q730LinkWriteAllAccount,
    ::testing::Values(
        AccountCase{"SilentAtGroup07", "W 0700", {.kind = FaultKind::Silence, .times = -1}},
        AccountCase{"SilentAtGroup13", "W 0D", {.kind = FaultKind::Silence, .times = -1}},
        AccountCase{"SilentAt1306", "S 0D06", {.kind = FaultKind::Silence, .times = -1}},
        AccountCase{"KilledAtGroup07", "W 0700", {.kind = FaultKind::DropConnection}},
        AccountCase{"KilledAt1306", "S 0D06", {.kind = FaultKind::DropConnection}},
        AccountCase{"RefusedAt1306", "S 0D06", {.kind = FaultKind::Exception, .exceptionCode = 2}},
        AccountCase{"EchoingSilentAtGroup07", "W 0700", {.kind = FaultKind::Silence, .times = -1}, true},
        AccountCase{"EchoingSilentAtGroup24", "W 18", {.kind = FaultKind::Silence, .times = -1}, true}),
    CaseName());

// The reads that decide 00-01, or the start of a PLC the download stopped,
// stay in doubt (a relay repeats a reply in each of their two rounds) after
// every other parameter went in: the write stopped part-way, and the message
// names what the drive holds, never that nothing was written.
TEST(Q730LinkWriteAll, ReadsInDoubtAfterTheParametersTellWhatWentIn) {
    const DriveSetup setup{.firmware = 1.51f};
    std::vector<std::string> requests;
    const std::map<uint16_t, uint16_t> wholeWrite = WholeWrite(setup, requests);
    const size_t lock = IndexOf(requests, "S 0D06");
    ASSERT_LT(lock, requests.size());
    const struct {
        const char* name;
        bool plcStopped;  // the download stopped the drive's PLC
        std::vector<Fault> faults;
    } cases[] = {
        // Each round's first reply repeated onto its second read, of the same shape.
        {"Before0001",
         false,
         {{.kind = FaultKind::RepeatReply, .skip = static_cast<int>(lock) + 1},
          {.kind = FaultKind::RepeatReply, .skip = 2}}},
        // 13-06's reply repeated onto the round's read, then the first
        // round's closing reply onto the second round's read.
        {"BeforeThePlcStart",
         true,
         {{.kind = FaultKind::RepeatReply, .skip = static_cast<int>(lock)},
          {.kind = FaultKind::RepeatReply, .skip = 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedDrive link(setup);
        ProjectDiffersAtTheLastWrites(link);
        for (const Fault& fault : c.faults) link.sim.InjectFault(fault);
        WriteHooks hooks;
        if (c.plcStopped) {
            hooks.downloadLadder = [](int, bool& plcWasRunning) { return plcWasRunning = true; };
            hooks.startPlc = [](int) { return true; };
        }
        link.ClearLog();
        EXPECT_FALSE(WriteToDrive(link.session, link.transfer, {.station = 1, .program = c.plcStopped}, hooks));
        const std::vector<std::string> sent = link.Requests();
        ASSERT_GT(sent.size(), lock);
        EXPECT_FALSE(Writes({sent.begin() + static_cast<std::ptrdiff_t>(lock) + 1, sent.end()}))
            << "nothing after 13-06 is written";
        EXPECT_EQ(link.sim.GetRegister(0x0001), 0);
        EXPECT_EQ(link.sim.GetRegister(0x0D06), 0);
        ASSERT_EQ(link.ui.messages.size(), 1u);
        const std::string partWay = LoadString(kStrWriteStoppedPartWay);
        EXPECT_TRUE(link.ui.messages[0].starts_with(partWay.substr(0, partWay.find("%s"))))
            << link.ui.messages[0];
        ExpectHeldAsNamed(link, link.ui.messages[0], wholeWrite);
    }
}

// A test's user interface that starts another talker on the line as the
// write reports a group: a byte of 0x01 (which may begin a frame) every
// `every` (by default 5 ms, never a frame stall apart however busy the
// machine), its first bytes on the link's line before the write goes on.
class TalkerAtGroup : public QueuedUiServices {
public:
    TalkerAtGroup(drivesim::DriveSim& sim, std::string groupText,
                  std::chrono::milliseconds every = std::chrono::milliseconds(5))
        : m_sim(sim), m_progress(std::move(groupText)), m_every(every) {}
    void ReportProgress(const std::string& text, int position, int total) override {
        QueuedUiServices::ReportProgress(text, position, total);
        if (text != m_progress || m_talking) return;
        const size_t written = m_sim.WriteLog().size();
        m_sim.StartChatter({.bytes = {0x01}, .every = m_every});
        // Two of its bytes: the first is on the line by the time the second goes.
        m_talking = m_sim.WaitForWrites(written + 2, kReplyPatienceMs);
    }
    bool Talking() const { return m_talking; }

private:
    drivesim::DriveSim& m_sim;
    std::string m_progress;
    std::chrono::milliseconds m_every;
    bool m_talking = false;
};

// What a write with another talker on the line came to: whether it went
// through, its messages, and the longest the talker kept quiet once it had
// begun, by the times at which it sent its bytes.
struct TalkedOver {
    bool written = false;
    std::vector<std::string> messages;
    std::chrono::steady_clock::duration longestQuiet{};
};

// Writes the project, which differs at the last writes, with the programs'
// time-out of 1 s, another talker sending a byte of 0x01 every `every` from
// group 07 on.
TalkedOver WriteWithATalker(LinkedDrive& link, std::chrono::milliseconds every) {
    ProjectDiffersAtTheLastWrites(link);
    TalkerAtGroup ui(link.sim, LoadString(kStrWritingGroup00 + 7), every);
    InstallUiServices(&ui);
    link.transport.SetReplyTimeout(1000);
    link.ClearLog();
    TalkedOver outcome;
    outcome.written = WriteToDrive(link.session, link.transfer, {.station = 1});
    link.sim.StopChatter();
    InstallUiServices(&link.ui);
    EXPECT_TRUE(ui.Talking());
    outcome.messages = ui.messages;
    outcome.longestQuiet = LongestQuiet(link.sim.WriteLog(), {0x01});
    return outcome;
}

// The write stopped with one message, which says `text` where it tells what
// did not go through and names only what the drive holds as written (of
// `wholeWrite`, what a whole write sets).
void ExpectStoppedBy(LinkedDrive& link, const TalkedOver& outcome, int text,
                     const std::map<uint16_t, uint16_t>& wholeWrite) {
    EXPECT_FALSE(outcome.written);
    ASSERT_EQ(outcome.messages.size(), 1u);
    const std::string& message = outcome.messages[0];
    EXPECT_TRUE(message.starts_with("Station 1: writing ")) << message;
    EXPECT_NE(message.find(" did not go through. " + LoadString(text) + "\n"), std::string::npos) << message;
    ExpectHeldAsNamed(link, message, wholeWrite);
}

// Another device keeps the line busy from group 07 on: the write stops
// there, and its message says that the line was busy, not a bare
// communication error, naming only what the drive holds as written. Over a
// pseudo terminal and TCP, with the programs' time-out of 1 s.
//
// The talker sends a byte every 5 ms; the link takes a line quiet for its
// frame stall (50 ms) for a lull, in which a request goes out. A machine so
// busy that it held the talker back that long left the line with a lull, not
// busy: the times at which the talker sent its bytes show it, and such a run
// tells nothing of a busy line. The write is then made again on a fresh link,
// until the talker kept the line busy (within a margin for the moment between
// a byte's time and its send).
TEST_P(Q730LinkWriteAll, ALineAnotherDeviceKeepsBusyIsToldAsBusy) {
    constexpr int kRuns = 8;
    const auto busy = std::chrono::nanoseconds(kPeerFrameStallNs) - std::chrono::milliseconds(10);
    const DriveSetup setup{.firmware = 1.51f, .pty = GetParam()};
    std::vector<std::string> requests;
    const std::map<uint16_t, uint16_t> wholeWrite = WholeWrite(setup, requests);
    std::vector<int64_t> quietMs;
    for (int run = 0; run < kRuns; ++run) {
        LinkedDrive link(setup);
        const TalkedOver outcome = WriteWithATalker(link, std::chrono::milliseconds(5));
        if (outcome.longestQuiet >= busy) {
            quietMs.push_back(
                std::chrono::duration_cast<std::chrono::milliseconds>(outcome.longestQuiet).count());
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectStoppedBy(link, outcome, kStrLineBusy, wholeWrite));
        const std::vector<std::string> sent = link.Requests();
        ASSERT_LE(sent.size(), requests.size());
        EXPECT_TRUE(std::equal(sent.begin(), sent.end(), requests.begin()))
            << "a whole write's requests, cut short";
        return;
    }
    FAIL() << "the machine held the talker back for a lull of the line in every run: "
           << testing::PrintToString(quietMs) << " ms";
}

// Another device sends a byte of 0x01 every 15 ms from group 07 on, on a
// line of 9600 baud that plays each reply byte by byte (8 ms for a write's):
// the line has lulls, so the requests go out, and the talker's bytes fall
// into the drive's replies. The write stops where no whole reply came
// through, and its message says that another device was sending on the line,
// not a bare CRC error or time-out, naming only what the drive holds as
// written.
TEST(Q730LinkWriteAll, RepliesAnotherDeviceSendsIntoAreToldAsSuch) {
    std::vector<std::string> requests;
    const std::map<uint16_t, uint16_t> wholeWrite = WholeWrite({.firmware = 1.51f}, requests);
    LinkedDrive link({.firmware = 1.51f, .pty = true, .lineBaud = 9600});
    ExpectStoppedBy(link, WriteWithATalker(link, std::chrono::milliseconds(15)), kStrOtherTalker, wholeWrite);
}

// The refresh of 01-02 before group 00, with 01-00 written, stays in doubt:
// a relay repeats a reply in each of its two rounds. Where bytes that make
// no frame come within those rounds too, as another device sending on the
// line leaves them, the message says so on a line of its own below the
// part-way text; without them it says nothing of another device. Either way
// the drive saw no write after 01-00's. Over a pseudo terminal and TCP.
TEST_P(Q730LinkWriteAll, ReadsInDoubtWhileAnotherDeviceWasHeardSaySo) {
    const DriveSetup setup{.firmware = 1.51f, .pty = GetParam()};
    const std::vector<std::string> whole = RequestsOfAWholeWrite(setup);
    const size_t at = IndexOf(whole, "R 0102 1");
    ASSERT_LT(at, whole.size());
    ASSERT_EQ(whole[at - 1], "S 0100");
    const Fault repeatedFromHereOn{.kind = FaultKind::RepeatReply, .times = -1};
    const struct {
        const char* name;
        std::vector<Fault> faults;  // from the refresh's first read on
        bool heard;
    } cases[] = {
        {"NothingHeard", {repeatedFromHereOn}, false},
        // The first round's read repeated, its closing read's reply behind
        // noise, every reply after it repeated.
        {"NoiseInTheFirstRound",
         {{.kind = FaultKind::RepeatReply},
          {.kind = FaultKind::LeadingBytes, .leadingBytes = {0x00, 0x01}},
          repeatedFromHereOn},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedDrive link(setup);
        std::vector<Fault> faults = c.faults;
        faults.front().skip = static_cast<int>(at);
        for (const Fault& fault : faults) link.sim.InjectFault(fault);
        link.ClearLog();
        EXPECT_FALSE(WriteToDrive(link.session, link.transfer, {.station = 1}));
        const std::vector<std::string> sent = link.Requests();
        ASSERT_GT(sent.size(), at);
        EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(at)),
                  std::vector<std::string>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(at)));
        EXPECT_FALSE(Writes({sent.begin() + static_cast<std::ptrdiff_t>(at), sent.end()}))
            << ::testing::PrintToString(sent);
        std::string told = FillText(LoadString(kStrWriteStoppedPartWay), {"01-00"});
        if (c.heard) told += "\n" + LoadString(kStrTalkerDuringReads);
        EXPECT_EQ(link.ui.messages, std::vector<std::string>{told});
    }
}

struct LostAnswer {
    const char* name;
    std::string at;  // the write whose answer is lost, of a whole write
    Fault fault;
};

void PrintTo(const LostAnswer& c, std::ostream* out) {
    *out << c.name;
}

class Q730LinkWriteAllLostAnswer : public ::testing::TestWithParam<LostAnswer> {};

// A write the drive took whose answer was lost on the way is read back: the
// drive holds it, so the write goes on and ends complete, every value in.
TEST_P(Q730LinkWriteAllLostAnswer, IsReadBackAndTheWriteGoesOn) {
    const LostAnswer& c = GetParam();
    const DriveSetup setup{.firmware = 1.51f};
    const std::vector<std::string> whole = RequestsOfAWholeWrite(setup);
    const size_t at = IndexOf(whole, c.at);
    ASSERT_LT(at, whole.size()) << c.at;

    LinkedDrive link(setup);
    EntryOf(link, 7, 0).setValue = "1";
    EntryOf(link, 7, 2).setValue = "1";
    EntryOf(link, 13, 6).setValue = "0";
    link.sim.SetRegister(0x0D06, 1);
    Fault fault = c.fault;
    fault.skip = static_cast<int>(at);
    link.ExpectTimeoutsOnlyAtFaults();
    link.sim.InjectFault(fault);
    ASSERT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    ASSERT_FALSE(link.ui.messages.empty());
    EXPECT_EQ(link.ui.messages.front(), LoadString(kStrWritten));
    EXPECT_EQ(link.sim.GetRegister(0x0700), 1);
    EXPECT_EQ(link.sim.GetRegister(0x0702), 1);
    EXPECT_EQ(link.sim.GetRegister(0x0D06), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Q730LinkWriteAllLostAnswer,
    ::testing::Values(LostAnswer{"GroupSpoilt", "W 0700 3", {.kind = FaultKind::BadCrc}},
                      LostAnswer{
                          "GroupCutShort", "W 0700 3", {.kind = FaultKind::ShortReply, .dropBytes = 2}},
                      LostAnswer{"GroupElsewhere", "W 0700 3", {.kind = FaultKind::WrongStation}},
                      LostAnswer{"LockSpoilt", "S 0D06", {.kind = FaultKind::BadCrc}},
                      LostAnswer{"LockHeld", "S 0D06", {.kind = FaultKind::Delay, .delayMs = 400}}),
    CaseName());

// A drive whose parameter password is in force refuses the first parameter
// write: one message with the station and the drive's refusal, nothing more
// sent, and every modified mark of the project kept.
TEST(Q730LinkWriteAll, ALockedDriveStopsItAtTheFirstWriteWithOneMessage) {
    LinkedDrive link({.passwords = true, .parameterPassword = 4711});
    const std::pair<int, int> marked[] = {{0, 2}, {1, 0}, {6, 1}, {13, 6}, {0, 1}};
    for (auto [group, number] : marked) SetFlag(link, group, number);
    link.ClearLog();
    EXPECT_FALSE(WriteToDrive(link.session, link.transfer, {.station = 1}));
    EXPECT_EQ(link.ui.messages,
              std::vector<std::string>{
                  "Station 1: writing parameter 01-00 did not go through. Writing Mode Error "});
    const std::vector<std::string> requests = link.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "S 0100");
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& r) { return r[0] == 'W' || r[0] == 'S'; }),
              1);
    for (auto [group, number] : marked) EXPECT_TRUE(Flag(link, group, number)) << group << "-" << number;
}

TEST(Q730LinkWriteAll, A0002Or1100NotZeroKeeps0001) {
    LinkedDrive link({.firmware = 1.51f});
    EntryOf(link, 11, 0).setValue = "1";
    SetFlag(link, 0, 1);
    link.ClearLog();
    EXPECT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1}));
    // 11-00 read, then the check's closing read, inside registers answered as data.
    EXPECT_EQ(link.Requests().back(), "R 000C 2");
    // Its own message names 00-01; the list of what the drive does not take does not.
    ASSERT_EQ(link.ui.messages.size(), 2u);
    EXPECT_EQ(link.ui.messages[0],
              "The parameter are writed successfu except for00-01.\t\nwhen the value of "
              "00-02 and 11-00 both are equal to 0,\t\n00-01 can be writed !");
    EXPECT_EQ(link.ui.messages[1].find("00-01"), std::string::npos) << link.ui.messages[1];
    EXPECT_TRUE(Flag(link, 0, 1));
}

TEST(Q730LinkWriteAll, AUserCurveAlsoWrites0102OutsideControlMode5) {
    for (int mode : {0, 5}) {
        LinkedDrive link({.controlMode = mode});
        EntryOf(link, 1, 0).setValue = "F";
        EntryOf(link, 1, 2).setValue = "55.5";
        link.ClearLog();
        ASSERT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
        const std::vector<std::string> requests = link.Requests();
        const size_t curve = IndexOf(requests, "S 0100");
        ASSERT_LT(curve + 1, requests.size());
        EXPECT_EQ(requests[curve + 1] == "S 0102", mode == 0) << mode;
        if (mode == 0) {
            EXPECT_EQ(link.sim.GetRegister(0x0102), 555);
        }
    }
}

TEST(Q730LinkWriteAll, FrequenciesOutsideTheDrivesLimitsAreListed) {
    LinkedDrive link;
    EntryOf(link, 0, 12).setValue = "50.0";  // upper limit 50 % of 01-02 (60.0 Hz)
    EntryOf(link, 5, 1).setValue = "40.00";
    EntryOf(link, 5, 3).setValue = "30.01";
    SetFlag(link, 5, 1);
    ASSERT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    EXPECT_EQ(link.state.unwrittenFrequencies, (std::vector<std::string>{"05-01", "05-03"}));
    // The drive's older version leaves out other parameters too, told after
    // the frequencies and without them.
    ASSERT_EQ(link.ui.messages.size(), 3u);
    EXPECT_EQ(link.ui.messages[1],
              "The frequency parameter 05-01,05-03 can't be writed,please write again after modifying the "
              "parameter value.");
    EXPECT_EQ(link.ui.messages[2],
              FillText(LoadString(kStrUnwrittenParameters), {JoinCodes(link.state.unwrittenParameters)}));
    for (const char* code : {"05-01", "05-03"}) {
        EXPECT_EQ(
            std::count(link.state.unwrittenParameters.begin(), link.state.unwrittenParameters.end(), code),
            0);
    }
    EXPECT_TRUE(Flag(link, 5, 1));
}

TEST(Q730LinkWriteAll, TheLadderDownloadGoesFirstAndItsPlcIsStartedAgain) {
    LinkedDrive link;
    EntryOf(link, 0, 2).setValue = "3";  // the PLC is the run command source
    std::vector<std::string> calls;
    WriteHooks hooks;
    hooks.downloadLadder = [&](int station, bool& plcWasRunning) {
        calls.push_back("download " + std::to_string(station));
        plcWasRunning = true;
        return true;
    };
    hooks.startPlc = [&](int station) {
        calls.push_back("start " + std::to_string(station));
        return true;
    };
    link.ClearLog();
    ASSERT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1, .program = true}, hooks));
    EXPECT_EQ(calls, (std::vector<std::string>{"download 1", "start 1"}));
    EXPECT_EQ(link.Requests().front(), "R 0D00 1");
    // The download asked to confirm: the parameter half does not ask again.
    EXPECT_EQ(link.ui.questions, std::vector<std::string>{LoadString(kStrRestartPlc)});
}

// Until the ladder download is there, choosing the program does not skip the question.
TEST(Q730LinkWriteAll, WithoutADownloadTheWriteIsStillConfirmed) {
    LinkedDrive link;
    link.ui.answer = false;
    EXPECT_FALSE(WriteToDrive(link.session, link.transfer, {.station = 1, .program = true}));
    EXPECT_EQ(link.ui.questions, std::vector<std::string>{LoadString(kStrConfirmWrite)});
}

TEST(Q730LinkWriteAll, UnwrittenCodesBreakTheLineAfterTheSeventeenth) {
    std::vector<std::string> codes;
    for (int i = 1; i <= 17; ++i) codes.push_back("05-" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    const std::string seventeen = JoinCodes(codes, CodeList::WriteFrequencies);
    EXPECT_TRUE(seventeen.ends_with(",05-17")) << seventeen;
    codes.push_back("06-01");
    const std::string eighteen = JoinCodes(codes, CodeList::WriteFrequencies);
    EXPECT_TRUE(eighteen.ends_with(",05-17,\n06-01")) << eighteen;
    EXPECT_EQ(JoinCodes(std::vector<std::string>{"05-01", "05-02"}, CodeList::WriteFrequencies),
              "05-01,05-02");
}

}  // namespace

// ---- Parameters the drive's version leaves out ----

// The registers a write sent, from its requests ("W 0102 8", "S 0100").
std::set<unsigned> WrittenRegisters(const std::vector<std::string>& requests) {
    std::set<unsigned> registers;
    for (const std::string& request : requests) {
        if (request[0] != 'W' && request[0] != 'S') continue;
        const unsigned first = static_cast<unsigned>(std::stoul(request.substr(2, 4), nullptr, 16));
        const unsigned count = request[0] == 'W' ? static_cast<unsigned>(std::stoul(request.substr(7))) : 1;
        for (unsigned r = first; r < first + count; ++r) registers.insert(r);
    }
    return registers;
}

// The firmware words of drives that take, together, every parameter that
// Write all ever writes to a drive of the variant: at each version threshold
// of the write tables, just above it, and below them all. A variant 1 word
// below 100 is in hundredths (5 is 0.05), from 100 on in thousandths.
std::set<uint16_t> FirmwareWordsOfEveryBand(int variant) {
    if (variant == 1) return {5, 6, 7, 8, 9, 821, 822, 823, 824, 825};
    std::set<uint16_t> words{1000};
    for (uint16_t milli : {1120, 1130, 1150, 1170, 1190, 1300, 1310, 1320, 1330, 1340, 1350, 1370, 1404, 1410,
                           1420, 1421, 1430, 1432, 1433, 1490, 1493, 1494, 1495, 1496, 1502, 1503, 1510}) {
        words.insert(milli);
        words.insert(static_cast<uint16_t>(milli + 1));
    }
    return words;
}

// The registers that Write all sends to a drive of the variant with this
// firmware word (the pump card switched on).
std::set<unsigned> RegistersWrittenAt(int variant, uint16_t firmwareWord) {
    LinkedDrive link({.variant = variant});
    link.sim.SetRegister(0x0D01, firmwareWord);
    link.sim.SetRegister(0x0D0C, 8);
    link.ClearLog();
    EXPECT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    return WrittenRegisters(link.Requests());
}

// What Write all writes to some drive of the variant: the union over the bands.
const std::set<unsigned>& RegistersWrittenToSomeDrive(int variant) {
    static std::map<int, std::set<unsigned>> unions;
    std::set<unsigned>& all = unions[variant];
    if (all.empty()) {
        for (uint16_t word : FirmwareWordsOfEveryBand(variant)) {
            const std::set<unsigned> written = RegistersWrittenAt(variant, word);
            all.insert(written.begin(), written.end());
        }
    }
    return all;
}

unsigned RegisterOf(const std::string& code) {
    const int number = ParseParamCode(code);
    return static_cast<unsigned>((number / 100) << 8 | (number % 100));
}

constexpr uint16_t kUntouched = 0xBEEF;

struct OlderDrive {
    const char* name;
    DriveSetup drive;
    std::vector<std::string> named;  // among what the message names
};

void PrintTo(const OlderDrive& c, std::ostream* out) {
    *out << c.name;
}

class Q730LinkWriteAllUnwritten : public ::testing::TestWithParam<OlderDrive> {};

// The closing message names, once and in project order, every parameter of
// the project that Write all writes to some drive of the variant and this
// write did not send: what only a band of versions takes and a step whose
// drive check said no (24-00 without the pump card) too. The drive holds
// exactly what it does not name, and the modified flags of what it names
// stay set.
TEST_P(Q730LinkWriteAllUnwritten, TheClosingMessageNamesEveryParameterTheWriteLeftOut) {
    const OlderDrive& c = GetParam();
    const std::set<unsigned>& some = RegistersWrittenToSomeDrive(c.drive.variant);
    std::set<unsigned> read;
    for (const std::string& request : RequestsOfAWholeWrite(c.drive)) {
        if (request[0] != 'R') continue;
        const unsigned first = static_cast<unsigned>(std::stoul(request.substr(2, 4), nullptr, 16));
        for (unsigned r = first; r < first + std::stoul(request.substr(7)); ++r) read.insert(r);
    }
    // Every parameter register that the write does not read first starts
    // with a value no project holds.
    LinkedDrive link(c.drive);
    std::vector<std::string> project;
    for (size_t index = 0; index < link.document->Groups().size(); ++index) {
        for (size_t p = 0; p < link.document->Groups()[index].entries.size(); ++p) {
            project.push_back(link.document->Groups()[index].entries[p].code.substr(0, 5));
            link.document->SetParamChanged(static_cast<int>(index), static_cast<int>(p));
            if (!read.count(RegisterOf(project.back())))
                link.sim.SetRegister(static_cast<uint16_t>(RegisterOf(project.back())), kUntouched);
        }
    }
    link.ClearLog();
    ASSERT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    const std::set<unsigned> sent = WrittenRegisters(link.Requests());
    std::vector<std::string> expected;
    for (const std::string& code : project) {
        const unsigned reg = RegisterOf(code);
        if (some.count(reg) && !sent.count(reg) &&
            std::find(expected.begin(), expected.end(), code) == expected.end())
            expected.push_back(code);
    }
    EXPECT_EQ(link.state.unwrittenParameters, expected);
    for (const std::string& code : c.named) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), code), expected.end()) << code;
    }
    EXPECT_EQ(link.ui.messages,
              (std::vector<std::string>{LoadString(kStrWritten), FillText(LoadString(kStrUnwrittenParameters),
                                                                          {JoinCodes(expected)})}));
    for (const std::string& code : project) {
        const unsigned reg = RegisterOf(code);
        if (read.count(reg) || !some.count(reg)) continue;
        const bool named = std::find(expected.begin(), expected.end(), code) != expected.end();
        EXPECT_EQ(link.sim.GetRegister(static_cast<uint16_t>(reg)) == kUntouched, named) << code;
        const int number = ParseParamCode(code);
        if (named) {
            EXPECT_TRUE(Flag(link, number / 100, number % 100)) << code;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drives, Q730LinkWriteAllUnwritten,
    ::testing::Values(OlderDrive{"Version1400", {.firmware = 1.40f}, {"07-30", "24-00"}},
                      OlderDrive{"Version1440", {.firmware = 1.44f}, {"10-28", "24-00"}},
                      OlderDrive{"Version1440Pty", {.firmware = 1.44f, .pty = true}, {"10-28"}},
                      OlderDrive{"Version1024", {.firmware = 1.024f}, {"00-10"}},
                      OlderDrive{"Version1510", {.firmware = 1.51f}, {"24-00"}},
                      OlderDrive{"Variant1Version820", {.variant = 1, .firmware = 0.820f}, {}}),
    CaseName());
