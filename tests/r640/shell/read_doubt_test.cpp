// Reads whose replies are in doubt: a relay on the line repeats a reply, or
// holds one back, and lets it go as the next request of the same shape goes
// out. Whatever the link takes, no wrong value reaches the project: the read
// runs again on a clean line, or ends with one message and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portwire/exchange.h"
#include "r640/link/compare_flow.h"
#include "r640/link/link_texts.h"
#include "r640/link/read_all.h"
#include "shell_fixture.h"
#include "support/relay_cases.h"

namespace {

using drivesim::Fault;
using drivesim::FaultKind;

enum class Operation { Read, RefreshPass, CompareRead };

using DoubtParam = RelayParam<Operation>;

// The read values of every entry, group after group, and the set values
// where the operation takes the read values as set values (Read).
std::vector<std::string> TextsOf(const std::vector<ParamGroup>& groups, bool withSet = true) {
    std::vector<std::string> texts;
    for (const ParamGroup& group : groups) {
        for (const ParamEntry& entry : group.m_entries)
            texts.push_back(entry.m_strRead + (withSet ? "|" + entry.m_strSet : ""));
    }
    return texts;
}

// A drive of factory values and the shell's link to it, over a pseudo
// terminal or TCP.
class R640ReadFixture : public ShellFixture {
protected:
    explicit R640ReadFixture(bool pty) : ShellFixture({.pty = pty}) { FillFactoryGroups(drive.sim, 1); }

    // Runs the operation; false with its one message or last-error text.
    bool Run(Operation operation, std::vector<ParamGroup>& groups) {
        drive.fields.m_strLastError.clear();
        bool ok = false;
        std::vector<ParamGroup>* target = drive.session.ReadGroups();
        switch (operation) {
            case Operation::Read:
                ok = ReadProject(link, *document, 1);
                groups = document->Groups();
                break;
            case Operation::RefreshPass:
                groups = ShapeOf(document->Groups());
                ok = PollPass(drive.transfer, drive.session, groups, 1);
                break;
            case Operation::CompareRead: {
                // The firmware, then the groups, as a comparison with the
                // drive reads them.
                DifferenceList differences;
                ok = RunCompare(*document, drive.session, drive.transfer, CompareKind::SetAgainstRead, 1,
                                differences);
                groups = document->Groups();
                break;
            }
        }
        drive.session.SetReadTarget(target);
        return ok;
    }
};

class R640ReadInDoubt : public R640ReadFixture, public ::testing::WithParamInterface<DoubtParam> {
protected:
    R640ReadInDoubt() : R640ReadFixture(GetParam().pty) {}

    bool Run(std::vector<ParamGroup>& groups) { return R640ReadFixture::Run(GetParam().operation, groups); }

    // Whether the reply to request `from`, given to request `to`, would fit
    // it (same register count) and carry other values.
    bool ReplyFitsWithOtherValues(size_t from, size_t to) const {
        const auto log = drive.sim.RequestLog();
        const auto& a = log[from].bytes;
        const auto& b = log[to].bytes;
        if (a[1] != 0x03 || b[1] != 0x03 || a[4] != b[4] || a[5] != b[5] || (a[2] == b[2] && a[3] == b[3]))
            return false;
        const int first = a[2] << 8 | a[3], second = b[2] << 8 | b[3], count = a[4] << 8 | a[5];
        for (int r = 0; r < count; ++r) {
            if (drive.sim.GetRegister(static_cast<uint16_t>(first + r)) !=
                drive.sim.GetRegister(static_cast<uint16_t>(second + r)))
                return true;
        }
        return false;
    }

    // The exchange whose reply a relay gives to a later request so that it
    // does harm, the first or the `last` one: repeated, to the next request
    // of the read; held over, to the first request of the next read. -1 when
    // the read has no such pair.
    int HarmfulExchange(bool heldOver, bool last = false) const {
        // The read watch's closing request (the last) is left out.
        const size_t count = drive.sim.RequestLog().size() - 1;
        int found = -1;
        for (size_t i = heldOver ? 1 : 0; i + (heldOver ? 0 : 1) < count; ++i) {
            if (ReplyFitsWithOtherValues(i, heldOver ? 0 : i + 1)) {
                found = static_cast<int>(i);
                if (!last) break;
            }
        }
        return found;
    }

    // The group reads alone never ask two requests of one shape in a row:
    // there the fault goes on a read made just before, of the shape of the
    // read's first request, at the first group's address where the drive
    // holds other values. Its reply, repeated or held back, meets that
    // first request.
    void ReadBefore(bool timesOut) {
        const std::vector<uint8_t> first = drive.sim.RequestLog()[0].bytes;
        const int address = first[2] << 8 | first[3], count = first[4] << 8 | first[5];
        const auto differs = [&](int other) {
            for (int r = 0; r < count; ++r) {
                if (drive.sim.GetRegister(static_cast<uint16_t>(address + r)) !=
                    drive.sim.GetRegister(static_cast<uint16_t>(other + r)))
                    return true;
            }
            return false;
        };
        int other = 0x0100;
        while (other < 0x0E00 && (other == address || !differs(other))) other += 0x0100;
        ASSERT_LT(other, 0x0E00) << "no group holds other values";
        std::vector<uint16_t> words(static_cast<size_t>(count));
        std::vector<uint8_t> reply(5 + 2 * words.size());
        const int kind = drive.session.ExchangeRead(1, static_cast<uint16_t>(other), words, reply.data());
        EXPECT_EQ(kind == ErrTypeReply, !timesOut);
    }
};

// A clean read of the drive gives the values the project must get; the
// project's texts are then spoilt so that a read which keeps them shows.
TEST_P(R640ReadInDoubt, NoWrongValueReachesTheProject) {
    const RelayCase& doubt = GetParam().relay;
    std::vector<ParamGroup> right;
    drive.ClearLog();
    ASSERT_TRUE(Run(right)) << drive.fields.m_strLastError << testing::PrintToString(TakeMessages());
    // The last request is the read watch's closing one.
    const int pair = RelayExchange(doubt, GetParam().at, HarmfulExchange(doubt.heldOverACommand),
                                   HarmfulExchange(doubt.heldOverACommand, true),
                                   static_cast<int>(drive.sim.RequestLog().size()) - 1);
    const std::vector<uint8_t> firstRequest = drive.sim.RequestLog()[0].bytes;
    if (doubt.heldOverACommand && (firstRequest[2] << 8 | firstRequest[3]) == kRegSeries && pair > 0) {
        // The held reply lands on the series code: it reads as the other
        // family's, so that taking it would show.
        const std::vector<uint8_t> held = drive.sim.RequestLog()[static_cast<size_t>(pair)].bytes;
        drive.sim.SetRegister(static_cast<uint16_t>(held[2] << 8 | held[3]), kSecondFamilySeries);
        ASSERT_TRUE(Run(right)) << drive.fields.m_strLastError << testing::PrintToString(TakeMessages());
    }
    const int rightModel = document->Project().m_nModelCode;
    const float rightFirmware = document->m_fFirmwareVersion;
    for (ParamGroup& group : document->Groups()) {
        for (ParamEntry& entry : group.m_entries) entry.m_strRead = entry.m_strSet = "kept";
    }
    const std::vector<std::string> kept = TextsOf(document->Groups());
    TakeMessages();

    Fault fault = doubt.fault;
    fault.skip = pair < 0 ? 0 : pair;
    drive.sim.InjectFault(fault);
    std::vector<ParamGroup> got;
    if (pair < 0) {
        if (doubt.heldOverACommand) drive.ExpectTimeoutsOnlyAtFaults();
        ReadBefore(doubt.heldOverACommand);
        drive.transport.SetReplyTimeout(kReplyPatienceMs);
        TakeMessages();
    } else if (doubt.heldOverACommand) {
        drive.ExpectTimeoutsOnlyAtFaults();
        EXPECT_FALSE(Run(got));
        EXPECT_EQ(TextsOf(document->Groups()), kept) << "a failed read changes nothing";
        EXPECT_LE(TakeMessages().size(), 1u);
        drive.transport.SetReplyTimeout(kReplyPatienceMs);
    }
    const bool ok = Run(got);
    const std::vector<std::string> messages = TakeMessages();
    if (doubt.doubtStays) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(TextsOf(document->Groups()), kept) << "the project keeps its values";
        if (GetParam().operation == Operation::Read) {
            EXPECT_EQ(messages, std::vector<std::string>{kTextRepliesInDoubt});
        } else {
            EXPECT_EQ(drive.fields.m_strLastError, kTextRepliesInDoubt);
        }
        return;
    }
    ASSERT_TRUE(ok) << drive.fields.m_strLastError << testing::PrintToString(messages);
    EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
    const bool withSet = GetParam().operation == Operation::Read;
    EXPECT_EQ(TextsOf(got, withSet), TextsOf(right, withSet)) << "the values are the drive's";
    EXPECT_EQ(document->Project().m_nModelCode, rightModel);
    EXPECT_EQ(document->m_fFirmwareVersion, rightFirmware);
}

using NoisyParam = NoiseParam<Operation>;

class R640ReadOnANoisyLine : public R640ReadFixture, public ::testing::WithParamInterface<NoisyParam> {
protected:
    R640ReadOnANoisyLine() : R640ReadFixture(GetParam().pty) {}
};

// Noise behind every reply is no frame: the read is clean, with the values
// and the requests of a clean line.
TEST_P(R640ReadOnANoisyLine, ReadsAsOnACleanLine) {
    std::vector<ParamGroup> right;
    drive.ClearLog();
    ASSERT_TRUE(Run(GetParam().operation, right)) << drive.fields.m_strLastError;
    const std::vector<std::string> clean = Frames();
    TakeMessages();
    drive.ClearLog();
    drive.sim.InjectFault(NoiseFault(GetParam().line));
    std::vector<ParamGroup> got;
    ASSERT_TRUE(Run(GetParam().operation, got)) << drive.fields.m_strLastError;
    EXPECT_EQ(TextsOf(got), TextsOf(right));
    EXPECT_EQ(Frames(), clean) << "no read ran twice";
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Noise, R640ReadOnANoisyLine,
                         ::testing::ValuesIn(NoiseParams({Operation::Read, Operation::RefreshPass,
                                                          Operation::CompareRead})),
                         (NoiseParamName<Operation>{{"Read", "RefreshPass", "CompareRead"}}));

using TalkParam = LineParam<Operation, ChatterCase>;

class R640ReadWithAnotherTalker : public R640ReadFixture, public ::testing::WithParamInterface<TalkParam> {
protected:
    R640ReadWithAnotherTalker() : R640ReadFixture(GetParam().pty) {}
};

// Another talker on the line: the read ends while it talks, with the drive's
// values or with one message and the project as it was; once the talker
// stops, the read is clean.
TEST_P(R640ReadWithAnotherTalker, EndsWithTheDrivesValuesOrOneMessage) {
    std::vector<ParamGroup> right;
    ASSERT_TRUE(Run(GetParam().operation, right)) << drive.fields.m_strLastError;
    TakeMessages();
    std::vector<ParamGroup> got;
    bool ok = false;
    EXPECT_TRUE(
        EndsWhileTalking(drive.sim, GetParam().line.chatter, [&] { ok = Run(GetParam().operation, got); }));
    if (ok) {
        EXPECT_EQ(TextsOf(got), TextsOf(right));
    } else {
        EXPECT_EQ(TakeMessages().size(), 1u);
        EXPECT_EQ(TextsOf(document->Groups()), TextsOf(right)) << "the project is as it was";
    }
    std::vector<ParamGroup> after;
    ASSERT_TRUE(Run(GetParam().operation, after)) << drive.fields.m_strLastError;
    EXPECT_EQ(TextsOf(after), TextsOf(right));
}

INSTANTIATE_TEST_SUITE_P(Talkers, R640ReadWithAnotherTalker,
                         ::testing::ValuesIn(LineParams({Operation::Read}, kChatterCases)),
                         (LineParamName<Operation, ChatterCase>{{"Read"}}));

INSTANTIATE_TEST_SUITE_P(Relays, R640ReadInDoubt,
                         ::testing::ValuesIn(RelayParams({Operation::Read, Operation::RefreshPass,
                                                          Operation::CompareRead})),
                         (RelayParamName<Operation>{{"Read", "RefreshPass", "CompareRead"}}));

}  // namespace
