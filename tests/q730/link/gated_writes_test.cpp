// Writes that plain reads decide, on a line whose relay repeats a reply or
// holds one back at such a read: the password commands (the lock and the
// PLC flag) and Write's 24-00 (the pump card's flags). The drive ends with
// what a clean line writes, or without the write the read decided, and the
// message says which.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "link_test_support.h"
#include "q730/link/link_strings.h"
#include "q730/link/password_commands.h"
#include "q730/link/write_all.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "support/reply_timeouts.h"

using namespace q730;

namespace {

struct GatedCase {
    const char* name;
    DriveSetup setup;
    // Runs the command on a drive set up for it; gives the messages it showed.
    std::function<void(LinkedDrive&)> run;
    // The registers of the reads that decide a write.
    std::vector<uint16_t> deciding;
    // The write a failed question skips while the command goes on (a frame
    // prefix), or none: a refused write ends the command.
    std::string skippable;
    // The parameter of the skipped write: the closing messages name it as
    // left out, the pump card not read, not as one the drive does not take.
    std::string skippedCode = {};
};

// The prompts answered: a new password to set, or an old and a new one to
// change to.
PasswordPrompts Answers(std::string set, PasswordChange change) {
    return {[] { return std::nullopt; }, [set] { return set; }, [change] { return change; }};
}

// A read the program made just before the command (a monitoring window's,
// an earlier command's) of a word that reads as locked: its reply repeated
// lands on the command's first read.
void ReadLockedLookingWord(LinkedDrive& link) {
    int value = 0;
    link.sim.SetRegister(0x2520, 2);
    link.session.ReadRegister(1, 0x2520, value);
}

const GatedCase kCases[] = {
    {"ParameterPassword",
     {.passwords = true},
     [](LinkedDrive& link) {
         ReadLockedLookingWord(link);
         ParamPasswordCommand(link.session, 1, {.parameters = true}, Answers("42", {"0", "42"}));
     },
     {0x0D07},
     ""},
    {"PlcLock",
     {.passwords = true},
     [](LinkedDrive& link) {
         ReadLockedLookingWord(link);
         PlcLockCommand(link.session, 1, Answers("300", {"0", "300"}));
     },
     {0xAA03},
     ""},
    // The pump card is on by 0x0D0C's bit 3; Write has just written 24-07 (0),
    // so a copy of its reply taken as 0x0D0C turns the card off.
    {"WriteAllPumpCard",
     {.firmware = 1.51f},
     [](LinkedDrive& link) {
         link.sim.SetRegister(0x0D0C, 8);
         WriteToDrive(link.session, link.transfer, {.station = 1});
     },
     {0x0A03, 0x1807, 0x0D0C},
     "01 10 18 00 00 01",
     "24-00"},
};

// The closing messages of the clean line with the skipped write's among
// them, before the list of what the drive does not take: its question timed
// out, and the message says so.
std::vector<std::string> WithSkippedText(const GatedCase& c, std::vector<std::string> messages) {
    const std::string notTaken = FillText(LoadString(kStrUnwrittenParameters), {""});
    auto at = std::find_if(messages.begin(), messages.end(),
                           [&](const std::string& m) { return m.starts_with(notTaken); });
    messages.insert(at, FillText(LoadString(kStrPumpCardFailed), {LoadString(kStrTimeout), c.skippedCode}));
    return messages;
}

struct GatedOutcome {
    std::vector<std::string> writes;
    std::vector<std::string> messages;
};

bool IsWriteFrame(const std::string& frame) {
    return frame.compare(2, 4, " 06 ") == 0 || frame.compare(2, 4, " 10 ") == 0;
}

GatedOutcome RunCommand(const GatedCase& c, LinkedDrive& link) {
    link.ClearLog();
    link.ui.messages.clear();
    c.run(link);
    GatedOutcome outcome{{}, link.ui.messages};
    for (const std::string& frame : link.Frames())
        if (IsWriteFrame(frame)) outcome.writes.push_back(frame);
    return outcome;
}

// The places in a clean run's log of the reads that decide a write.
std::vector<int> DecidingReads(const GatedCase& c, const std::vector<std::string>& frames) {
    std::vector<int> at;
    for (size_t i = 0; i < frames.size(); ++i) {
        for (uint16_t reg : c.deciding) {
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "01 03 %02X %02X 00 01", reg >> 8, reg & 0xFF);
            if (frames[i].rfind(prefix, 0) == 0) at.push_back(static_cast<int>(i));
        }
    }
    return at;
}

class Q730GatedWrites : public ::testing::TestWithParam<GatedCase> {
protected:
    // What a clean line writes and says, and where its deciding reads are.
    void SetUp() override {
        LinkedDrive link(GetParam().setup);
        link.KnowThePromptDrive(0x0102);
        m_right = RunCommand(GetParam(), link);
        m_reads = DecidingReads(GetParam(), link.Frames());
        ASSERT_FALSE(m_right.writes.empty());
        ASSERT_EQ(m_reads.size(), GetParam().deciding.size());
    }

    // The drive got what the clean line wrote and the same was said; or the
    // command wrote nothing it would not have and said, in its one message,
    // that it stopped; or it skipped only the write a failed question skips.
    void ExpectWhatWasWrittenOrNothing(const GatedOutcome& got, bool questionFailed) {
        if (got.writes == m_right.writes) {
            EXPECT_EQ(got.messages, m_right.messages);
            return;
        }
        const std::string& skippable = GetParam().skippable;
        if (!skippable.empty()) {
            ASSERT_TRUE(questionFailed) << "a question that went through skips nothing";
            std::vector<std::string> skipped;
            for (const std::string& frame : m_right.writes)
                if (frame.rfind(skippable, 0) != 0) skipped.push_back(frame);
            EXPECT_EQ(got.writes, skipped);
            EXPECT_EQ(got.messages, WithSkippedText(GetParam(), m_right.messages));
            return;
        }
        EXPECT_TRUE(got.writes.empty()) << testing::PrintToString(got.writes);
        const std::vector<std::string> stopped[] = {
            {LoadString(kStrWriteUnproven)}, {LoadString(kStrTimeout)}, {LoadString(kStrRepliesInDoubt)}};
        EXPECT_TRUE(std::find(std::begin(stopped), std::end(stopped), got.messages) != std::end(stopped))
            << testing::PrintToString(got.messages);
    }

    GatedOutcome m_right;
    std::vector<int> m_reads;
};

// A copy of the reply before the read lands on it, or a copy of its reply on
// the request after it: the read's question is asked again or the write is
// refused, never answered by the copy.
TEST_P(Q730GatedWrites, ARepeatedReplyAtADecidingRead) {
    for (int read : m_reads) {
        for (int skip : {read - 1, read}) {
            SCOPED_TRACE("the reply to request " + std::to_string(skip) + " repeated");
            LinkedDrive link(GetParam().setup);
            link.KnowThePromptDrive(0x0102);
            link.sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .skip = skip});
            ExpectWhatWasWrittenOrNothing(RunCommand(GetParam(), link), false);
        }
    }
}

// The read's reply held back until the next request goes out: the question
// fails.
TEST_P(Q730GatedWrites, AHeldReplyAtADecidingRead) {
    for (int read : m_reads) {
        SCOPED_TRACE("the reply to request " + std::to_string(read) + " held");
        LinkedDrive link(GetParam().setup);
        link.KnowThePromptDrive(0x0102);
        link.ExpectTimeouts();
        link.sim.InjectFault({.kind = drivesim::FaultKind::HoldUntilNext, .skip = read});
        ExpectWhatWasWrittenOrNothing(RunCommand(GetParam(), link), true);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, Q730GatedWrites, ::testing::ValuesIn(kCases), CaseName{});

}  // namespace
