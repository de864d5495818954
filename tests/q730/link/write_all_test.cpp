// Writing a whole project to a drive: the order of the exchanges, the
// refusals before anything is sent, the flags of what went in, the message of
// a write that stops on the way, and the frequencies left unwritten.
#include "q730/link/write_all.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "link_test_support.h"
#include "q730/link/link_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

using drivesim::Fault;
using drivesim::FaultKind;

ParamEntry& EntryOf(LinkedDrive& link, int group, int number) {
    return link.Group(group).entries.at(static_cast<size_t>(link.document->ParamIndex(group, number)));
}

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
    // 00-02 and 11-00 before 00-01.
    EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 9),
              (std::vector<std::string>{"R 0D00 1", "R 252F 1", "R 0D01 1", "R 0D00 2", "R 2520 1", "R 0000 1",
                                        "R 2520 2", "S 0100", "R 0102 1"}));
    EXPECT_EQ(std::vector<std::string>(requests.end() - 5, requests.end()),
              (std::vector<std::string>{"S 0D06", "R 0002 1", "R 0B00 1", "R 0002 2", "S 0001"}));
    EXPECT_EQ(link.sim.GetRegister(0x0702), 1);
    EXPECT_EQ(link.sim.GetRegister(0x100C), 510);
    EXPECT_EQ(link.sim.GetRegister(0x171C), 1234);
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrWritten)});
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
    ::testing::Values(Stop{"Curve",
                           "S 0100",
                           {.kind = FaultKind::Exception, .exceptionCode = 2},
                           "Station 1: writing parameter 01-00 did not go through. Address Error "},
                      Stop{"Group07Silent",
                           "W 0700 3",
                           {.kind = FaultKind::Silence, .times = -1},
                           "Station 1: writing group 07-XX did not go through. Communication time-out!"},
                      Stop{"Group07Dropped",
                           "W 0700 3",
                           {.kind = FaultKind::DropConnection},
                           "Station 1: writing group 07-XX did not go through. Communication error!"},
                      Stop{"Group00Exception",
                           "W 0002 1",
                           {.kind = FaultKind::Exception, .exceptionCode = 3},
                           "Station 1: writing group 00-XX did not go through. Data Amount Error"},
                      Stop{"Lock",
                           "S 0D06",
                           {.kind = FaultKind::BadCrc},
                           "Station 1: writing parameter 13-06 did not go through. CRC error!"},
                      // A drive that refuses 13-06 says so with the station and the exception, once.
                      Stop{"LockRefused",
                           "S 0D06",
                           {.kind = FaultKind::Exception, .exceptionCode = 2},
                           "Station Num 1 \nAddress Error "}),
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
    EXPECT_EQ(link.Requests().back(), "R 0002 2");  // 11-00 read, then the check's closing read
    EXPECT_EQ(
        link.ui.messages,
        std::vector<std::string>{"The parameter are writed successfu except for00-01.\t\nwhen the value of "
                                 "00-02 and 11-00 both are equal to 0,\t\n00-01 can be writed !"});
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
    EXPECT_EQ(link.ui.messages[2], FillText(LoadString(kStrUnwrittenParameters),
                                            {UnwrittenFrequencyText(link.state.unwrittenParameters)}));
    for (const char* code : {"05-01", "05-03"}) {
        EXPECT_EQ(std::count(link.state.unwrittenParameters.begin(), link.state.unwrittenParameters.end(), code),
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
    const std::string seventeen = UnwrittenFrequencyText(codes);
    EXPECT_TRUE(seventeen.ends_with(",05-17\r\n")) << seventeen;
    codes.push_back("06-01");
    const std::string eighteen = UnwrittenFrequencyText(codes);
    EXPECT_TRUE(eighteen.ends_with(",05-17,\r\n06-01")) << eighteen;
    EXPECT_EQ(UnwrittenFrequencyText({"05-01", "05-02"}), "05-01,05-02");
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

struct OlderDrive {
    const char* name;
    DriveSetup drive;
    DriveSetup newest;  // the newest drive of the same variant
};

void PrintTo(const OlderDrive& c, std::ostream* out) {
    *out << c.name;
}

class Q730LinkWriteAllUnwritten : public ::testing::TestWithParam<OlderDrive> {};

// Every parameter that the newest drive of the variant takes and this drive
// was not sent is named, once, after the closing message; the drive holds
// the rest as the newest drive does, and the modified flags of what was left
// out stay set. The newest drive itself gets no list.
TEST_P(Q730LinkWriteAllUnwritten, TheClosingMessageNamesWhatTheDrivesVersionLeftOut) {
    const OlderDrive& c = GetParam();
    LinkedDrive newest(c.newest);
    newest.ClearLog();
    ASSERT_TRUE(WriteToDrive(newest.session, newest.transfer, {.station = 1})) << newest.state.lastError;
    EXPECT_EQ(newest.ui.messages, std::vector<std::string>{LoadString(kStrWritten)});
    const std::set<unsigned> all = WrittenRegisters(newest.Requests());

    LinkedDrive link(c.drive);
    for (size_t index = 0; index < link.document->Groups().size(); ++index) {
        for (size_t p = 0; p < link.document->Groups()[index].entries.size(); ++p)
            link.document->SetParamChanged(static_cast<int>(index), static_cast<int>(p));
    }
    link.ClearLog();
    ASSERT_TRUE(WriteToDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    const std::set<unsigned> sent = WrittenRegisters(link.Requests());
    std::vector<std::string> missing;
    for (unsigned reg : all) {
        if (!sent.count(reg)) missing.push_back(FormatParamCode(static_cast<int>((reg >> 8) * 100 + (reg & 0xFF))));
        else EXPECT_EQ(link.sim.GetRegister(reg), newest.sim.GetRegister(reg)) << std::hex << reg;
    }
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(link.state.unwrittenParameters, missing);
    EXPECT_EQ(link.ui.messages,
              (std::vector<std::string>{LoadString(kStrWritten),
                                        FillText(LoadString(kStrUnwrittenParameters),
                                                 {UnwrittenFrequencyText(missing)})}));
    for (const std::string& code : missing) {
        const int number = ParseParamCode(code);
        EXPECT_TRUE(Flag(link, number / 100, number % 100)) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drives, Q730LinkWriteAllUnwritten,
    ::testing::Values(OlderDrive{"Version1024", {.firmware = 1.024f}, {.firmware = 1.51f}},
                      OlderDrive{"Version1440", {.firmware = 1.44f}, {.firmware = 1.51f}},
                      OlderDrive{"Version1440Pty", {.firmware = 1.44f, .pty = true}, {.firmware = 1.51f}},
                      OlderDrive{"Variant1Version820", {.variant = 1, .firmware = 0.820f},
                                 {.variant = 1, .firmware = 0.830f}}),
    CaseName());
