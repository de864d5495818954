// The ladder program read by the Read command, with or without the
// parameters, from a line that repeats a reply: the project gets the drive's
// program, or keeps its own and hears one message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_test_support.h"
#include "q730/link/ladder_image.h"
#include "q730/link/ladder_transfer.h"
#include "q730/link/link_strings.h"
#include "q730/link/read_all.h"
#include "shared/base/string_table.h"
#include "support/ladder_samples.h"

namespace {

struct ProgramReadCase {
    const char* name;
    bool parameters;
    bool pty;
    int times;  // replies repeated from the upload's first on; -1: every one
};

class ProgramReadInDoubt : public ::testing::TestWithParam<ProgramReadCase> {
protected:
    ProgramReadInDoubt() : link(DriveSetup{.pty = GetParam().pty}) {}

    bool Read() { return ReadProgramFromDrive(link, {}, GetParam().parameters); }
    // The index of the upload's first request in the log of a read.
    static int FirstLineBlock(const std::vector<std::string>& requests) {
        for (size_t i = 0; i < requests.size(); ++i) {
            if (requests[i].rfind("R A000 ", 0) == 0) return static_cast<int>(i);
        }
        return -1;
    }

    LinkedDrive link;
};

TEST_P(ProgramReadInDoubt, TheProjectGetsTheDrivesProgramOrKeepsItsOwn) {
    bool plcWasRunning = false;
    FillSampleLadder(link.document->Ladder());
    ASSERT_TRUE(DownloadPlcProgramSteps(link.session, 1, {}, plcWasRunning))
        << testing::PrintToString(link.ui.messages);
    // What a clean read takes: the drive's program as the project holds it.
    link.document->Ladder().Blank();
    link.ClearLog();
    link.ui.messages.clear();
    ASSERT_TRUE(Read()) << testing::PrintToString(link.ui.messages);
    const auto drives = link.document->Ladder().bytes;
    const int first = FirstLineBlock(link.Requests());
    ASSERT_GE(first, 0);
    const auto block = [this](int k) {
        return link.sim.GetRegister(static_cast<uint16_t>(kRegLineBlocks + kLineBlockRegisters * k));
    };
    ASSERT_NE(block(0), block(1)) << "a copy of the first block's reply given to the second would show";

    link.document->Ladder().Blank();
    const auto own = link.document->Ladder().bytes;
    link.ui.messages.clear();
    link.sim.InjectFault(
        {.kind = drivesim::FaultKind::RepeatReply, .skip = first, .times = GetParam().times});
    const bool read = Read();
    if (GetParam().times < 0) {
        EXPECT_FALSE(read) << "every reply comes twice: the read stays in doubt";
    }
    if (read) {
        EXPECT_TRUE(link.document->Ladder().bytes == drives) << "the program is the drive's";
        EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrReadCompleted)});
    } else {
        EXPECT_TRUE(link.document->Ladder().bytes == own) << "the project keeps its program";
        EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrRepliesInDoubt)});
    }
}

const ProgramReadCase kProgramReadCases[] = {
    {"ProgramOnlyPtyOneRepeat", false, true, 1},
    {"ProgramOnlyTcpOneRepeat", false, false, 1},
    {"WithParametersPtyOneRepeat", true, true, 1},
    {"WithParametersTcpOneRepeat", true, false, 1},
    {"ProgramOnlyTcpEveryReplyRepeated", false, false, -1},
    {"WithParametersTcpEveryReplyRepeated", true, false, -1},
};

INSTANTIATE_TEST_SUITE_P(Relays, ProgramReadInDoubt, ::testing::ValuesIn(kProgramReadCases), CaseName{});

}  // namespace
