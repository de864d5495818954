// Faults of the drive in the middle of a group: the routine fails with the
// reply check's message, sends nothing more, and a read leaves the project's
// texts as they were.
#include <gtest/gtest.h>

#include "link_test_support.h"
#include "q730/link/link_strings.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

using drivesim::Fault;
using drivesim::FaultKind;

struct FaultCase {
    const char* name;
    int group;
    bool write;
    DriveSetup setup;
    Fault fault;
    std::string error;  // the last-error text; empty: the string of `errorId`
    int errorId = 0;
    size_t requestsSent = 0;  // requests that reached the drive, the failing one included
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

bool RunCase(LinkedDrive& link, const FaultCase& c) {
    return c.write ? WriteGroup(link.transfer, c.group, link.ValuesOf(c.group))
                   : ReadGroup(link.transfer, c.group);
}

class Q730LinkTransferFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Q730LinkTransferFault, FailsWithTheMessageAndKeepsTheProject) {
    const FaultCase& c = GetParam();
    LinkedDrive link(c.setup);
    for (ParamEntry& entry : link.Group(c.group).entries) entry.readValue = "old";
    link.ClearLog();
    link.ExpectTimeoutsOnlyAtFaults();
    link.sim.InjectFault(c.fault);

    EXPECT_FALSE(RunCase(link, c));
    EXPECT_EQ(link.state.lastError, c.errorId ? LoadString(c.errorId) : c.error);
    EXPECT_EQ(link.Requests().size(), c.requestsSent) << ::testing::PrintToString(link.Requests());
    for (const ParamEntry& entry : link.Group(c.group).entries)
        EXPECT_EQ(entry.readValue, "old") << entry.code;
    EXPECT_TRUE(link.ui.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Q730LinkTransferFault,
    ::testing::Values(
        // Silence: the drive logs the request and neither acts on it nor answers.
        FaultCase{"ReadSilence", 0, false, {}, {.kind = FaultKind::Silence, .skip = 3}, "", kStrTimeout, 4},
        FaultCase{"ReadBadCrc", 3, false, {}, {.kind = FaultKind::BadCrc, .skip = 4}, "", kStrCrcError, 5},
        FaultCase{"ReadException",
                  6,
                  false,
                  {},
                  {.kind = FaultKind::Exception, .exceptionCode = 2, .skip = 1},
                  "",
                  kStrCommError,
                  2},
        FaultCase{"ReadWrongStation",
                  2,
                  false,
                  {},
                  {.kind = FaultKind::WrongStation, .skip = 3},
                  "",
                  kStrTimeout,
                  4},
        FaultCase{
            "ReadShortReply", 2, false, {}, {.kind = FaultKind::ShortReply, .skip = 5}, "", kStrTimeout, 6},
        FaultCase{"ReadWrongByteCount",
                  3,
                  false,
                  {},
                  {.kind = FaultKind::WrongByteCount, .skip = 2},
                  "",
                  kStrCrcError,
                  3},
        // The refresh of 01-02 fails: nothing of the group is read.
        FaultCase{"ReadRefreshFails",
                  5,
                  false,
                  {},
                  {.kind = FaultKind::Exception, .exceptionCode = 1},
                  "",
                  kStrCommError,
                  1},
        // Steps 1 to 5 of the group 00 write report the drive's exception;
        // its requests follow the 01-02 refresh and that read's closing read.
        FaultCase{"WriteGroup00Exception",
                  0,
                  true,
                  {},
                  {.kind = FaultKind::Exception, .exceptionCode = 2, .skip = 2},
                  "Address Error ",
                  0,
                  3},
        FaultCase{"WriteGroup00LaterException",
                  0,
                  true,
                  {},
                  {.kind = FaultKind::Exception, .exceptionCode = 2, .skip = 7},
                  "",
                  kStrCommError,
                  8},
        // The band read of 00-18 fails: 00-18 and what follows are not sent.
        FaultCase{"WriteGroup00BandReadFails",
                  0,
                  true,
                  {},
                  {.kind = FaultKind::Silence, .skip = 11},
                  "",
                  kStrTimeout,
                  12},
        FaultCase{"WriteGroup03Mode0Exception",
                  3,
                  true,
                  {},
                  {.kind = FaultKind::Exception, .exceptionCode = 3, .skip = 1},
                  "Data Amount Error",
                  0,
                  2},
        FaultCase{"WriteGroup03Mode2Exception",
                  3,
                  true,
                  {.controlMode = 2},
                  {.kind = FaultKind::Exception, .exceptionCode = 3, .skip = 1},
                  "",
                  kStrCommError,
                  2},
        FaultCase{"WriteGroup06Silence",
                  6,
                  true,
                  {},
                  {.kind = FaultKind::Silence, .skip = 4, .times = -1},
                  "",
                  kStrTimeout,
                  6},
        // A write whose answer is lost is read back (one request more); a
        // drive that then answers nothing readable leaves the failure.
        FaultCase{"WriteGroup06BadCrc",
                  6,
                  true,
                  {},
                  {.kind = FaultKind::BadCrc, .skip = 16, .times = -1},
                  "",
                  kStrCrcError,
                  18},
        // Groups 10, 12 and 23 refresh 01-02 first: its failure sends nothing of the group.
        FaultCase{"ReadGroup12RefreshFails",
                  12,
                  false,
                  {},
                  {.kind = FaultKind::Exception, .exceptionCode = 2},
                  "",
                  kStrCommError,
                  1},
        FaultCase{
            "WriteGroup23RefreshTimesOut", 23, true, {}, {.kind = FaultKind::Silence}, "", kStrTimeout, 1},
        FaultCase{"ReadGroup23MidwayCrc",
                  23,
                  false,
                  {},
                  {.kind = FaultKind::BadCrc, .skip = 5},
                  "",
                  kStrCrcError,
                  6},
        FaultCase{"ReadGroup11WrongByteCount",
                  11,
                  false,
                  {},
                  {.kind = FaultKind::WrongByteCount, .skip = 7},
                  "",
                  kStrCrcError,
                  8},
        FaultCase{"WriteGroup11ShortReply",
                  11,
                  true,
                  {},
                  {.kind = FaultKind::ShortReply, .skip = 3, .times = -1},
                  "",
                  kStrTimeout,
                  5}),
    CaseName());

TEST(Q730LinkTransferFault, AProjectWithoutTheEntriesIsRefusedBeforeAnyRequest) {
    LinkedDrive link;
    link.Group(3).entries.resize(30);
    link.ClearLog();
    EXPECT_FALSE(link.transfer.ReadGroup03(1));
    EXPECT_EQ(
        link.state.lastError,
        "The project's parameter table has no entry 30 in group 03. Nothing of the group was transferred.");
    EXPECT_TRUE(link.Requests().empty());

    link.session.SetDocument(nullptr);
    EXPECT_FALSE(link.transfer.ReadGroup03(1));
    EXPECT_FALSE(link.transfer.WriteGroup04(GroupValues{}, 1));
    EXPECT_EQ(link.state.lastError, LoadString(kStrNoProject));
}

}  // namespace
