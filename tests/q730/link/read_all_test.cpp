// Reading a whole drive into the project: the order of the exchanges, what the
// project holds afterwards, and a project left exactly as it was when any
// exchange fails on the way.
#include "q730/link/read_all.h"

#include <gtest/gtest.h>

#include <chrono>

#include "link_test_support.h"
#include "q730/link/link_strings.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

using drivesim::Fault;
using drivesim::FaultKind;

// Every text and flag of the project, to compare before and after.
struct ProjectTexts {
    explicit ProjectTexts(const CQ730Doc& document) : groups(document.Groups()) {
        for (int g = 0; g < 24; ++g) {
            for (int p = 0; p < 100; ++p) flags.push_back(document.IsParamChanged(g, p));
        }
        variant = document.ModelVariant();
    }
    bool operator==(const ProjectTexts& other) const {
        if (flags != other.flags || variant != other.variant || groups.size() != other.groups.size())
            return false;
        for (size_t g = 0; g < groups.size(); ++g) {
            const auto& a = groups[g].entries;
            const auto& b = other.groups[g].entries;
            if (a.size() != b.size()) return false;
            for (size_t p = 0; p < a.size(); ++p) {
                if (a[p].setValue != b[p].setValue || a[p].readValue != b[p].readValue ||
                    a[p].factory != b[p].factory)
                    return false;
            }
        }
        return true;
    }
    std::vector<ParamGroup> groups;
    std::vector<bool> flags;
    int variant;
};

TEST(Q730LinkReadAll, ReadsIdentityThen0102ThenEveryGroupIntoTheProject) {
    LinkedDrive link({.firmware = 1.51f});
    link.sim.SetRegister(0x0102, 3001);
    link.sim.SetRegister(0x1714, 1);
    link.sim.SetRegister(0x0A22, 2);
    link.sim.SetRegister(0x031E, 1);
    link.sim.SetRegister(0x0501, 6000);
    link.document->SetParamChanged(5, 1);
    link.ClearLog();

    ASSERT_TRUE(ReadFromDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    const std::vector<std::string> requests = link.Requests();
    ASSERT_GT(requests.size(), 100u);
    // Group 00 refreshes 01-02 itself before its first request.
    EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 5),
              (std::vector<std::string>{"R 252F 1", "R 0D01 1", "R 0102 1", "R 0102 1", "R 0000 3"}));
    // The last group's request, then the read watch's closing read: a
    // register count no request of the read used.
    EXPECT_EQ(requests[requests.size() - 2], "R 180B 6");
    EXPECT_EQ(requests.back(), "R 0511 10");
    // Set values are the read values; the settings and the frequency flag follow them.
    for (const ParamGroup& group : link.document->Groups()) {
        for (const ParamEntry& entry : group.entries)
            EXPECT_EQ(entry.setValue, entry.readValue) << entry.code;
    }
    EXPECT_EQ(EntryOf(link, 5, 1).setValue, "600.0");
    EXPECT_EQ(link.state.highFrequency, 1);
    EXPECT_EQ(link.state.value2320, 1);
    EXPECT_EQ(link.state.value1034, 2);
    EXPECT_EQ(link.state.value0330, 1);
    // 23-20 at 1: the group 23 factory texts of that setting.
    EXPECT_EQ(EntryOf(link, 23, 9).factory, "5");
    EXPECT_FALSE(link.document->IsParamChanged(5, 1));
    EXPECT_TRUE(link.document->IsModified());
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrReadCompleted)});
    // Progress: the whole read, then each group by its text.
    ASSERT_EQ(link.ui.progress.size(), 26u);
    EXPECT_EQ(link.ui.progress[1], LoadString(kStrReadingGroup00) + " 0/24");
    EXPECT_EQ(link.ui.progress[24], LoadString(kStrReadingGroup00 + 23) + " 23/24");
}

// A variant 1 drive has no 11-69 to 11-73: the read leaves them untouched, and
// the project keeps their values rather than taking empty texts.
TEST(Q730LinkReadAll, EntriesTheReadLeavesUntouchedKeepTheirValues) {
    LinkedDrive link({.variant = 1, .firmware = 0.9f});
    EntryOf(link, 11, 69).setValue = "0.50";
    EntryOf(link, 11, 69).readValue = "earlier";
    link.document->SetParamChanged(11, 57);
    ASSERT_TRUE(ReadFromDrive(link.session, link.transfer, {.station = 1})) << link.state.lastError;
    EXPECT_EQ(EntryOf(link, 11, 69).setValue, "0.50");
    EXPECT_EQ(EntryOf(link, 11, 69).readValue, "earlier");
    EXPECT_EQ(EntryOf(link, 11, 68).setValue, EntryOf(link, 11, 68).readValue);
}

TEST(Q730LinkReadAll, OverAPtyGivesTheSameProjectAsOverTcp) {
    LinkedDrive tcp({.firmware = 1.51f});
    LinkedDrive pty({.firmware = 1.51f, .pty = true});
    for (LinkedDrive* link : {&tcp, &pty}) {
        link->sim.SetRegister(0x0C05, 0x0701);
        link->sim.SetRegister(0x100B, 12345);
        ASSERT_TRUE(ReadFromDrive(link->session, link->transfer, {.station = 1})) << link->state.lastError;
    }
    EXPECT_TRUE(ProjectTexts(*tcp.document) == ProjectTexts(*pty.document));
    EXPECT_EQ(EntryOf(pty, 12, 5).setValue, "1110 10000000");
    EXPECT_EQ(EntryOf(pty, 16, 11).setValue, "24.01.25");
}

// A comparison takes the drive's values as read values only: set values,
// flags and the drive state stay, and a failed read changes nothing.
TEST(Q730LinkReadAll, ComparisonTakesOnlyTheReadValues) {
    LinkedDrive link({.firmware = 1.51f});
    link.sim.SetRegister(0x0102, 3001);
    link.sim.SetRegister(0x0501, 6000);
    link.state.p0102 = 500;
    EntryOf(link, 5, 1).setValue = "12.00";
    link.document->SetParamChanged(5, 1);
    link.document->SetModifiedFlag(false);
    ASSERT_TRUE(ReadForComparison(link.session, link.transfer, 1)) << link.state.lastError;
    EXPECT_EQ(EntryOf(link, 5, 1).readValue, "600.0") << "decoded with the drive's 01-02";
    EXPECT_EQ(EntryOf(link, 5, 1).setValue, "12.00");
    EXPECT_TRUE(link.document->IsParamChanged(5, 1));
    EXPECT_FALSE(link.document->IsModified());
    EXPECT_EQ(link.state.p0102, 500);
    EXPECT_EQ(link.state.highFrequency, 0);
    EXPECT_TRUE(link.ui.messages.empty());

    link.sim.SetRegister(0x0501, 5000);
    const ProjectTexts before(*link.document);
    link.ExpectTimeoutsOnlyAtFaults();
    link.sim.InjectFault({.kind = FaultKind::Silence, .skip = 50});
    EXPECT_FALSE(ReadForComparison(link.session, link.transfer, 1));
    EXPECT_TRUE(ProjectTexts(*link.document) == before) << "read values stay until a full read";
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrTimeout)});
    EXPECT_EQ(link.ui.progress.back().substr(link.ui.progress.back().find(' ')), " -1/0")
        << "progress hidden";
}

struct ReadFault {
    const char* name;
    Fault fault;
    int errorId;
};

void PrintTo(const ReadFault& c, std::ostream* out) {
    *out << c.name;
}

class Q730LinkReadAllFault : public ::testing::TestWithParam<ReadFault> {};

// A drive that fails at any exchange of the read leaves the project and the
// drive state's settings as they were, shows one clear message, and does not
// hang.
TEST_P(Q730LinkReadAllFault, LeavesTheProjectExactlyAsItWas) {
    const ReadFault& c = GetParam();
    LinkedDrive link({.firmware = 1.51f});
    link.document->SetParamChanged(7, 3);
    EntryOf(link, 7, 4).readValue = "earlier";
    link.state.value1034 = 4;
    link.state.value2320 = 1;
    link.state.p0102 = 1234;
    link.sim.SetRegister(0x252F, 0x0420);
    const ProjectTexts before(*link.document);
    link.ExpectTimeoutsOnlyAtFaults();
    link.sim.InjectFault(c.fault);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ReadFromDrive(link.session, link.transfer, {.station = 1}));
    // It ends instead of trying on: well within a user's patience, however busy the machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(ProjectTexts(*link.document) == before);
    EXPECT_EQ(link.state.value1034, 4);
    EXPECT_EQ(link.state.value2320, 1);
    EXPECT_EQ(link.state.p0102, 1234);
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(c.errorId)});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Q730LinkReadAllFault,
    ::testing::Values(
        ReadFault{"SilentIn0102", {.kind = FaultKind::Silence, .skip = 2}, kStrTimeout},
        ReadFault{"SilentInGroup07", {.kind = FaultKind::Silence, .skip = 50}, kStrTimeout},
        ReadFault{"SilentForGood", {.kind = FaultKind::Silence, .skip = 30, .times = -1}, kStrTimeout},
        ReadFault{"DroppedConnection", {.kind = FaultKind::DropConnection, .skip = 40}, kStrLinkClosed},
        ReadFault{"WrongByteCountInGroup12", {.kind = FaultKind::WrongByteCount, .skip = 70}, kStrCrcError},
        ReadFault{"ExceptionInGroup24",
                  {.kind = FaultKind::Exception, .exceptionCode = 2, .skip = 104},
                  kStrCommError},
        ReadFault{"BadCrcInGroup17", {.kind = FaultKind::BadCrc, .skip = 92}, kStrCrcError}),
    CaseName());

TEST(Q730LinkReadAll, AShortParameterTableIsAClearErrorWithNothingChanged) {
    LinkedDrive link({.firmware = 1.51f});
    link.Group(23).entries.resize(20);
    const ProjectTexts before(*link.document);
    EXPECT_FALSE(ReadParametersFromDrive(link.session, link.transfer, 1));
    EXPECT_EQ(
        link.state.lastError,
        "The project's parameter table has no entry 20 in group 23. Nothing of the group was transferred.");
    EXPECT_TRUE(ProjectTexts(*link.document) == before);
}

}  // namespace
