// Reads whose replies are in doubt: a relay on the line repeats a reply, or
// holds one back, and lets it go as the next request of the same shape goes
// out. Whatever the link takes, no wrong value reaches the project: the read
// runs again on a clean line, or ends with one message and changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "link_test_support.h"
#include "q730/link/auto_refresh.h"
#include "q730/link/link_strings.h"
#include "q730/link/read_all.h"
#include "shared/base/string_table.h"
#include "shared/link/line_doubt.h"
#include "support/relay_cases.h"

using namespace q730;

namespace {

using drivesim::Fault;
using drivesim::FaultKind;

enum class Operation { ReadAll, Compare, RefreshPass };

struct Outcome {
    bool ok = false;
    std::vector<ParamGroup> groups;  // the values the operation leaves (project or pass)
    std::string lastError;
    int variant = 0;  // the drive identity the read leaves
    float firmware = 0.0f;
};

Outcome RunOperation(LinkedDrive& link, Operation operation) {
    Outcome outcome;
    if (operation == Operation::RefreshPass) {
        outcome.groups = link.document->Groups();
        link.session.SetReadTarget(&outcome.groups, link.document->ModelVariant());
        outcome.ok = PollOnce(link.session, link.transfer, 1);
        link.session.SetReadTarget(nullptr);
    } else {
        outcome.ok = operation == Operation::ReadAll
                         ? ReadFromDrive(link.session, link.transfer, {.station = 1})
                         : ReadForComparison(link.session, link.transfer, 1);
        outcome.groups = link.document->Groups();
    }
    outcome.lastError = link.state.lastError;
    outcome.variant = link.document->ModelVariant();
    outcome.firmware = link.state.firmware;
    return outcome;
}

// The first code of a value that differs between two tables ("" when none).
std::string FirstDifference(const std::vector<ParamGroup>& a, const std::vector<ParamGroup>& b) {
    for (size_t g = 0; g < a.size() && g < b.size(); ++g) {
        for (size_t p = 0; p < a[g].entries.size() && p < b[g].entries.size(); ++p) {
            const ParamEntry& x = a[g].entries[p];
            const ParamEntry& y = b[g].entries[p];
            if (x.readValue != y.readValue || x.setValue != y.setValue)
                return x.code + ": " + x.readValue + " / " + y.readValue;
        }
    }
    return a.size() == b.size() ? "" : "table sizes";
}

// Whether the reply to request `from` ("R 0003 1"), given to request `to`,
// would fit it (same register count) and carry other values.
bool ReplyFitsWithOtherValues(const LinkedDrive& link, const std::vector<std::string>& requests, size_t from,
                              size_t to) {
    const auto parse = [](const std::string& text, unsigned& address, unsigned& count) {
        std::istringstream in(text.substr(2));
        in >> std::hex >> address >> std::dec >> count;
    };
    unsigned a = 0, n = 0, b = 0, m = 0;
    parse(requests[from], a, n);
    parse(requests[to], b, m);
    if (requests[from][0] != 'R' || requests[to][0] != 'R' || n != m || a == b) return false;
    for (unsigned r = 0; r < n; ++r) {
        if (link.sim.GetRegister(static_cast<uint16_t>(a + r)) !=
            link.sim.GetRegister(static_cast<uint16_t>(b + r)))
            return true;
    }
    return false;
}

// The exchange whose reply a relay gives to a later request so that it does
// harm, the first or the `last` one: repeated, to the next request of the
// read; held over, to the first request of the next read. The read watch's
// closing request (the last) is left out. -1 when there is none.
int HarmfulExchange(const LinkedDrive& link, const std::vector<std::string>& requests, bool heldOver,
                    bool last = false) {
    int found = -1;
    for (size_t i = heldOver ? 1 : 0; i + (heldOver ? 0 : 1) + 1 < requests.size(); ++i) {
        if (ReplyFitsWithOtherValues(link, requests, i, heldOver ? 0 : i + 1)) {
            found = static_cast<int>(i);
            if (!last) break;
        }
    }
    return found;
}

using DoubtParam = RelayParam<Operation>;

class Q730ReadInDoubt : public ::testing::TestWithParam<DoubtParam> {};

// A clean read of a drive like the faulted one gives the values the project
// must get; a read that cannot get them leaves the project as it was.
TEST_P(Q730ReadInDoubt, NoWrongValueReachesTheProject) {
    const DoubtParam& param = GetParam();
    const DriveSetup setup{.firmware = 1.51f, .pty = param.pty};
    LinkedDrive reference(setup);
    reference.ClearLog();
    Outcome right = RunOperation(reference, param.operation);
    ASSERT_TRUE(right.ok) << right.lastError;
    const std::vector<std::string> requests = reference.Requests();
    const int harm = HarmfulExchange(reference, requests, param.relay.heldOverACommand);
    ASSERT_TRUE(harm >= 0 || param.at != RelayAt::Harm);
    // The last request is the read watch's closing one.
    const int pair = RelayExchange(param.relay, param.at, harm,
                                   HarmfulExchange(reference, requests, param.relay.heldOverACommand, true),
                                   static_cast<int>(requests.size()) - 1);
    ASSERT_GE(pair, 0);
    // A held reply lands on the model code: it reads as the other model
    // variant's, so that taking it would show.
    const bool landsOnModel = param.relay.heldOverACommand && requests[0] == "R 252F 1" && pair > 0;
    const auto heldAddress =
        static_cast<uint16_t>(std::stoul(requests[static_cast<size_t>(pair)].substr(2, 4), nullptr, 16));
    if (landsOnModel) {
        reference.sim.SetRegister(heldAddress, 0x0420);
        reference.ui.messages.clear();
        right = RunOperation(reference, param.operation);
        ASSERT_TRUE(right.ok) << right.lastError;
    }

    LinkedDrive link(setup);
    if (landsOnModel) link.sim.SetRegister(heldAddress, 0x0420);
    const std::vector<ParamGroup> before = link.document->Groups();
    Fault fault = param.relay.fault;
    fault.skip = pair;
    link.sim.InjectFault(fault);
    if (param.relay.heldOverACommand) {
        link.ExpectTimeoutsOnlyAtFaults();
        const Outcome failed = RunOperation(link, param.operation);
        EXPECT_FALSE(failed.ok);
        if (param.operation != Operation::RefreshPass) {
            EXPECT_EQ(FirstDifference(failed.groups, before), "") << "a failed read changes nothing";
        }
        EXPECT_LE(link.ui.messages.size(), 1u);
        link.ui.messages.clear();
        link.transport.SetReplyTimeout(kReplyPatienceMs);
    }
    const Outcome got = RunOperation(link, param.operation);
    if (param.relay.doubtStays) {
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.lastError, LoadString(kStrRepliesInDoubt));
        // A failed pass is dropped by the auto-refresh, which shows its text.
        if (param.operation != Operation::RefreshPass) {
            EXPECT_EQ(FirstDifference(got.groups, before), "") << "the project keeps its values";
            EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrRepliesInDoubt)});
        }
        return;
    }
    ASSERT_TRUE(got.ok) << got.lastError;
    EXPECT_EQ(FirstDifference(got.groups, right.groups), "") << "the values are the drive's";
    EXPECT_EQ(got.variant, right.variant);
    EXPECT_EQ(got.firmware, right.firmware);
    EXPECT_EQ(link.ui.messages, reference.ui.messages);
}

// A read that ends on two requests of one shape, the identity (the model
// code, then the firmware): the relay's copy of the first reply lands on the
// last request, and the true reply trails it by up to nearly the time-out,
// after the read's last exchange. The read watch's closing request finds it.
struct TrailCase {
    bool pty;
    int delayMs;
};

class Q730IdentityInDoubt : public ::testing::TestWithParam<TrailCase> {};

TEST_P(Q730IdentityInDoubt, TheFirmwareIsTheDrives) {
    LinkedDrive link({.firmware = 1.51f, .pty = GetParam().pty});
    link.transport.SetReplyTimeout(1000);  // the programs' own
    link.sim.InjectFault({.kind = FaultKind::RepeatReply, .delayMs = GetParam().delayMs});
    float firmware = 0.0f;
    const ReadCheck check = ReadBeyondDoubt(link.transport, [&](int) {
        return link.session.ReadModelCode(1) && link.session.ReadFirmwareVersion(1, firmware);
    });
    EXPECT_EQ(check, ReadCheck::Clean);
    EXPECT_FLOAT_EQ(firmware, 1.51f);
}

INSTANTIATE_TEST_SUITE_P(Trails, Q730IdentityInDoubt,
                         ::testing::Values(TrailCase{true, 5}, TrailCase{true, 30}, TrailCase{true, 200},
                                           TrailCase{true, 900}, TrailCase{false, 5}, TrailCase{false, 30},
                                           TrailCase{false, 200}, TrailCase{false, 900}),
                         [](const ::testing::TestParamInfo<TrailCase>& trail) {
                             return std::string(trail.param.pty ? "Pty" : "Tcp") + "By" +
                                    std::to_string(trail.param.delayMs) + "ms";
                         });

using NoisyParam = NoiseParam<Operation>;

class Q730ReadOnANoisyLine : public ::testing::TestWithParam<NoisyParam> {};

// Noise behind every reply is no frame: the read is clean, with the values
// and the requests of a clean line.
TEST_P(Q730ReadOnANoisyLine, ReadsAsOnACleanLine) {
    const NoisyParam& param = GetParam();
    const DriveSetup setup{.firmware = 1.51f, .pty = param.pty};
    LinkedDrive reference(setup);
    reference.ClearLog();
    const Outcome right = RunOperation(reference, param.operation);
    ASSERT_TRUE(right.ok) << right.lastError;

    LinkedDrive link(setup);
    link.ClearLog();
    link.sim.InjectFault(NoiseFault(param.line));
    const Outcome got = RunOperation(link, param.operation);
    ASSERT_TRUE(got.ok) << got.lastError;
    EXPECT_EQ(FirstDifference(got.groups, right.groups), "");
    EXPECT_EQ(link.Requests(), reference.Requests()) << "no read ran twice";
    EXPECT_EQ(link.ui.messages, reference.ui.messages);
}

INSTANTIATE_TEST_SUITE_P(Noise, Q730ReadOnANoisyLine,
                         ::testing::ValuesIn(NoiseParams({Operation::ReadAll, Operation::Compare,
                                                          Operation::RefreshPass})),
                         (NoiseParamName<Operation>{{"ReadAll", "Compare", "RefreshPass"}}));

using TalkParam = LineParam<Operation, ChatterCase>;

class Q730ReadWithAnotherTalker : public ::testing::TestWithParam<TalkParam> {};

// Another talker on the line: the read ends while it talks, with the drive's
// values or with one message and the project as it was; once the talker
// stops, the read is clean.
TEST_P(Q730ReadWithAnotherTalker, EndsWithTheDrivesValuesOrOneMessage) {
    const TalkParam& param = GetParam();
    const DriveSetup setup{.firmware = 1.51f, .pty = param.pty};
    LinkedDrive reference(setup);
    const Outcome right = RunOperation(reference, param.operation);
    ASSERT_TRUE(right.ok) << right.lastError;

    LinkedDrive link(setup);
    const std::vector<ParamGroup> before = link.document->Groups();
    Outcome got;
    EXPECT_TRUE(
        EndsWhileTalking(link.sim, param.line.chatter, [&] { got = RunOperation(link, param.operation); }));
    if (got.ok) {
        EXPECT_EQ(FirstDifference(got.groups, right.groups), "");
    } else {
        EXPECT_EQ(link.ui.messages.size(), 1u) << testing::PrintToString(link.ui.messages);
        EXPECT_EQ(FirstDifference(got.groups, before), "");
    }
    link.ui.messages.clear();
    const Outcome after = RunOperation(link, param.operation);
    ASSERT_TRUE(after.ok) << after.lastError;
    EXPECT_EQ(FirstDifference(after.groups, right.groups), "");
}

INSTANTIATE_TEST_SUITE_P(Talkers, Q730ReadWithAnotherTalker,
                         ::testing::ValuesIn(LineParams({Operation::ReadAll}, kChatterCases)),
                         (LineParamName<Operation, ChatterCase>{{"ReadAll"}}));

INSTANTIATE_TEST_SUITE_P(Relays, Q730ReadInDoubt,
                         ::testing::ValuesIn(RelayParams({Operation::ReadAll, Operation::Compare,
                                                          Operation::RefreshPass})),
                         (RelayParamName<Operation>{{"ReadAll", "Compare", "RefreshPass"}}));

}  // namespace
