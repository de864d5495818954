#include "portwire/line_evidence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using State = LineEvidence::State;

enum class Event { HeardEcho, HeardNoEcho, ReadBackFoundClean, EchoFoundBehind, Forget };

void Apply(LineEvidence& evidence, Event event) {
    switch (event) {
        case Event::HeardEcho: evidence.HeardEcho(); break;
        case Event::HeardNoEcho: evidence.HeardNoEcho(); break;
        case Event::ReadBackFoundClean: evidence.ReadBackFoundClean(); break;
        case Event::EchoFoundBehind: evidence.EchoFoundBehind(); break;
        case Event::Forget: evidence.Forget(); break;
    }
}

struct EvidenceCase {
    const char* name;
    std::vector<Event> events;
    State state;
    // What the link asks of it: how a write of one register looks for its
    // echo, whether its reply is read back at once, whether a command's
    // last such write is read back before the command ends.
    bool echoesNow;
    bool shownSinceFoundClean;
    bool everEchoed;
};

void PrintTo(const EvidenceCase& c, std::ostream* out) {
    *out << c.name;
}

class LineEvidenceTest : public testing::TestWithParam<EvidenceCase> {};

TEST_P(LineEvidenceTest, EachEventMovesTheLineToWhatItShowed) {
    const EvidenceCase& c = GetParam();
    LineEvidence evidence;
    for (const Event event : c.events) Apply(evidence, event);
    EXPECT_EQ(evidence.Now(), c.state);
    EXPECT_EQ(evidence.EchoesNow(), c.echoesNow);
    EXPECT_EQ(evidence.ShownSinceFoundClean(), c.shownSinceFoundClean);
    EXPECT_EQ(evidence.EverEchoed(), c.everEchoed);
}

using E = Event;

INSTANTIATE_TEST_SUITE_P(
    Transitions, LineEvidenceTest,
    testing::Values(
        EvidenceCase{"ANewLinkHasShownNothing", {}, State::Never, false, false, false},
        EvidenceCase{"ACleanLineStaysClean", {E::HeardNoEcho, E::ReadBackFoundClean}, State::Never, false, false,
                     false},
        EvidenceCase{"AnEchoHeard", {E::HeardEcho}, State::Echoes, true, true, true},
        EvidenceCase{"AnEchoThatStopped", {E::HeardEcho, E::HeardNoEcho}, State::ShownSince, false, true, true},
        EvidenceCase{"AnEchoThatStoppedFoundCleanByAReadBack",
                     {E::HeardEcho, E::HeardNoEcho, E::ReadBackFoundClean},
                     State::FoundClean, false, false, true},
        // A read-back that went through says nothing of a line heard
        // echoing now: its own exchange would have shown that.
        EvidenceCase{"AReadBackLeavesALineThatEchoesNow", {E::HeardEcho, E::ReadBackFoundClean}, State::Echoes,
                     true, true, true},
        EvidenceCase{"EchoingAgainAfterFoundClean",
                     {E::HeardEcho, E::HeardNoEcho, E::ReadBackFoundClean, E::HeardEcho},
                     State::Echoes, true, true, true},
        // A refusal behind a write taken on its image shows an echo that no
        // exchange heard, on a line that is not known to echo now.
        EvidenceCase{"AnEchoFoundBehindAWriteOnACleanLine", {E::EchoFoundBehind}, State::ShownSince, false, true,
                     true},
        EvidenceCase{"AnEchoFoundBehindAfterFoundClean",
                     {E::HeardEcho, E::HeardNoEcho, E::ReadBackFoundClean, E::EchoFoundBehind},
                     State::ShownSince, false, true, true},
        EvidenceCase{"AnEchoFoundBehindKeepsALineThatEchoesNow", {E::HeardEcho, E::EchoFoundBehind},
                     State::Echoes, true, true, true},
        EvidenceCase{"ALinkOpenedAgainForgetsAll", {E::HeardEcho, E::Forget}, State::Never, false, false, false},
        EvidenceCase{"ALinkOpenedAgainForgetsAnEchoFoundClean",
                     {E::HeardEcho, E::HeardNoEcho, E::ReadBackFoundClean, E::Forget},
                     State::Never, false, false, false}),
    [](const auto& i) { return std::string(i.param.name); });

// The replies a drive gave on the link, and a frame that came `frameMs`
// after its request began to go out: whether it came far sooner than the
// drive answers.
struct TimingCase {
    const char* name;
    std::vector<int64_t> repliesMs;  // -1: the link closed there
    int64_t frameMs;
    bool sooner;
};

void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << c.name;
}

class LineEvidenceTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(LineEvidenceTiming, AFrameFarSoonerThanTheFastestReplyIsNoReply) {
    const TimingCase& c = GetParam();
    LineEvidence evidence;
    for (const int64_t ms : c.repliesMs) {
        if (ms < 0) {
            evidence.Forget();
        } else {
            evidence.NoteReplyTime(ms * 1'000'000);
        }
    }
    EXPECT_EQ(evidence.SoonerThanTheDrive(c.frameMs * 1'000'000), c.sooner);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineEvidenceTiming,
                         testing::Values(TimingCase{"NoReplyYet", {}, 0, false},
                                         TimingCase{"ASlowDrive", {300, 320}, 2, true},
                                         TimingCase{"AsLateAsHalfTheFastest", {320, 300}, 150, false},
                                         // A drive that answers at once: an echo cannot be told from a reply.
                                         TimingCase{"AFastDrive", {300, 15}, 2, false},
                                         // A request heard back is whole before its reply could
                                         // have crossed the wire.
                                         TimingCase{"AheadOfTheWireOnASlowDrive", {300}, -8, true},
                                         TimingCase{"AheadOfTheWireOnAFastDrive", {4}, -8, false},
                                         TimingCase{"AheadOfTheWireWithNoReplyYet", {}, -8, false},
                                         TimingCase{"ALinkOpenedAgain", {300, -1}, 2, false},
                                         TimingCase{"ALinkOpenedAgainToASlowDrive", {5, -1, 300}, 2, true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
