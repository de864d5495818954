// The judgement of one write, against a line that plays the write's
// read-back as the case says: what comes ahead of the read's reply, whether
// the line echoes then, what the drive holds. No bytes move; what the
// judgement makes of the write is all that is looked at.
#include "portwire/write_judgement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "line_cases.h"
#include "portwire/framing.h"
#include "portwire/line_evidence.h"

namespace {

constexpr uint8_t kStation = 1;
constexpr uint16_t kRegister = 0x0100;
constexpr uint16_t kWritten = 7;

std::vector<uint8_t> SingleWrite() {
    return WithCrc({kStation, kFnWriteRegister, kRegister >> 8, kRegister & 0xFF, 0, kWritten});
}

std::vector<uint8_t> TwoRegisterWrite() {
    return WithCrc({kStation, kFnWriteRegisters, kRegister >> 8, kRegister & 0xFF, 0, 2, 4, 0, kWritten, 0,
                    kWritten + 1});
}

std::vector<uint8_t> Refusal(uint8_t function) {
    return WithCrc({kStation, static_cast<uint8_t>(function | 0x80), 0x02});
}

// The line the write went out on, with its read-back scripted.
class ScriptedLine : public JudgedLine {
public:
    // What the drive holds from kRegister on.
    std::vector<uint16_t> holds{kWritten, kWritten + 1};
    // A frame answering the write that comes ahead of the read's reply.
    std::optional<std::vector<uint8_t>> aheadOfRead;
    ExchangeReason readEnds = ExchangeReason::Ok;
    bool echoesAtRead = false;
    bool readsBack = true;
    int readBacks = 0;
    // The endings the judgement noted, and how many of them when the
    // read-back went out.
    std::vector<ExchangeReason> noted;
    size_t notedAtRead = 0;

    virtual ~ScriptedLine() = default;
    void SendReadBack(const uint8_t* request, uint32_t, uint8_t* reply, uint32_t, ExchangeResult& read,
                      FollowedWrite& write) override {
        ++readBacks;
        notedAtRead = noted.size();
        if (aheadOfRead) write.TakeAnswer(aheadOfRead->data(), aheadOfRead->size());
        if (echoesAtRead) {
            evidence.HeardEcho();
        } else {
            evidence.HeardNoEcho();
        }
        if (readEnds != ExchangeReason::Ok) {
            read = {ErrTypeTimeout, readEnds, 0, 0};
            return;
        }
        const uint16_t count = static_cast<uint16_t>(request[4] << 8 | request[5]);
        std::vector<uint8_t> frame{request[0], kFnReadRegisters, static_cast<uint8_t>(2 * count)};
        for (uint16_t i = 0; i < count; ++i) {
            frame.push_back(static_cast<uint8_t>(holds[i] >> 8));
            frame.push_back(static_cast<uint8_t>(holds[i] & 0xFF));
        }
        frame = WithCrc(frame);
        std::memcpy(reply, frame.data(), frame.size());
        read = {ErrTypeReply, ExchangeReason::Ok, 0, 0};
    }
    void DropReadBackWatch() override {}
    bool ProveReadBack(bool) override { return true; }
    void TurnBoundary() override {}
    uint64_t UnrequestedFrames() const override { return 0; }
    void NoteUnrequestedFrame() override {}
    int TakeFrame(const uint8_t* frame, size_t length, uint8_t* reply, ExchangeResult& result) override {
        std::memcpy(reply, frame, length);
        if (!FrameCrcMatches(frame, static_cast<uint32_t>(length))) {
            result = {ErrTypeCrc, ExchangeReason::CrcError, 0, 0};
        } else if (frame[1] & 0x80) {
            result = {ErrTypeReply, ExchangeReason::Exception, frame[2], 0};
        } else {
            result = {ErrTypeReply, ExchangeReason::Ok, 0, 0};
        }
        return result.errType;
    }
    bool ReadsBack(uint16_t, uint16_t) const override { return readsBack; }
    void FollowPast(const FollowedWrite&) override {}
    bool EchoesNow() const override { return evidence.EchoesNow(); }
    bool EverEchoed() const override { return evidence.EverEchoed(); }
    void HeardEcho() override { evidence.HeardEcho(); }
    void ReadBackFoundClean() override { evidence.ReadBackFoundClean(); }
    void EchoFoundBehind() override { evidence.EchoFoundBehind(); }
    void NoteEnding(ExchangeReason reason) override { noted.push_back(reason); }
    bool OfferRefusalBehind(const uint8_t*, size_t, uint16_t) override { return false; }
    void WithdrawRefusalBehind() override {}

    LineEvidence evidence;
};

enum class Line { Clean, Echoes };

struct JudgementCase {
    const char* name;
    std::vector<uint8_t> request;
    // How the write's exchange ended, and how it took the frame it took.
    ExchangeReason exchangeEnded;
    FollowedWrite::Taken taken;
    Line lineBefore;
    // The read-back as the line plays it.
    std::optional<std::vector<uint8_t>> aheadOfRead;
    std::vector<uint16_t> holds;
    ExchangeReason readEnds;
    bool echoesAtRead;
    bool readsBack;
    // What the judgement makes of it.
    ExchangeReason told;
    WriteFate fate;
    int readBacks;
    bool replyIsTheImage;
    LineEvidence::State lineAfter;
};

void PrintTo(const JudgementCase& c, std::ostream* out) {
    *out << c.name;
}

class WriteJudgementTest : public testing::TestWithParam<JudgementCase> {};

TEST_P(WriteJudgementTest, TheDrivesAnswerOrWhatItHoldsDecides) {
    const JudgementCase& c = GetParam();
    ScriptedLine line;
    line.aheadOfRead = c.aheadOfRead;
    line.holds = c.holds;
    line.readEnds = c.readEnds;
    line.echoesAtRead = c.echoesAtRead;
    line.readsBack = c.readsBack;
    if (c.lineBefore == Line::Echoes) line.evidence.HeardEcho();

    WriteJudgement judgement(line);
    const uint32_t replyLength = kWriteReplyLength;
    ASSERT_TRUE(judgement.Follow(c.request.data(), static_cast<uint32_t>(c.request.size()), replyLength));
    judgement.Write().taken = c.taken;
    ExchangeResult result;
    result.reason = c.exchangeEnded;
    result.errType = c.exchangeEnded == ExchangeReason::Ok ? ErrTypeReply : ErrTypeTimeout;
    result.requestSent = true;
    result.writeFate = WriteFate::Answered;
    uint8_t reply[kWriteReplyLength] = {};
    if (c.exchangeEnded == ExchangeReason::Ok) std::memcpy(reply, c.request.data(), kWriteReplyLength);
    judgement.Judge(reply, result);

    EXPECT_EQ(result.reason, c.told);
    EXPECT_EQ(result.writeFate, c.fate);
    EXPECT_EQ(line.readBacks, c.readBacks);
    EXPECT_EQ(line.evidence.Now(), c.lineAfter);
    if (c.replyIsTheImage) {
        std::vector<uint8_t> image(c.request.begin(), c.request.begin() + 6);
        image = WithCrc(image);
        EXPECT_EQ(std::vector<uint8_t>(reply, reply + kWriteReplyLength), image);
    }
    if (c.told == ExchangeReason::Exception) {
        EXPECT_EQ(result.exceptionCode, 0x02);
    }
}

using R = ExchangeReason;
using T = FollowedWrite::Taken;
using S = LineEvidence::State;
const std::vector<uint16_t> kHeld{kWritten, kWritten + 1};
const std::vector<uint16_t> kOther{5, 5};

INSTANTIATE_TEST_SUITE_P(
    Writes, WriteJudgementTest,
    testing::Values(
        // A reply taken on a clean line is the write's answer: nothing more is sent.
        JudgementCase{"AReplyOnACleanLineSendsNothingMore", SingleWrite(), R::Ok, T::Surely, Line::Clean,
                      std::nullopt, kHeld, R::Ok, false, true, R::Ok, WriteFate::Answered, 0, true, S::Never},
        // A lost answer: the read-back decides.
        JudgementCase{"ALostWriteTheDriveHoldsIsDone", SingleWrite(), R::Timeout, T::Surely, Line::Clean,
                      std::nullopt, kHeld, R::Ok, false, true, R::Ok, WriteFate::Held, 1, true, S::Never},
        JudgementCase{"ALostWriteOfSeveralTheDriveHoldsIsDone", TwoRegisterWrite(), R::Timeout, T::Surely,
                      Line::Clean, std::nullopt, kHeld, R::Ok, false, true, R::Ok, WriteFate::Held, 1, true,
                      S::Never},
        JudgementCase{"ALostWriteTheDriveDoesNotHoldTimesOut", SingleWrite(), R::Timeout, T::Surely,
                      Line::Clean, std::nullopt, kOther, R::Ok, false, true, R::Timeout, WriteFate::NotHeld, 1,
                      false, S::Never},
        JudgementCase{"ALostWriteOfSeveralPartlyHeldTimesOut", TwoRegisterWrite(), R::Timeout, T::Surely,
                      Line::Clean, std::nullopt, std::vector<uint16_t>{kWritten, 5}, R::Ok, false, true,
                      R::Timeout, WriteFate::NotHeld, 1, false, S::Never},
        JudgementCase{"ALostWriteRefusedAheadOfTheReadIsRefused", SingleWrite(), R::Timeout, T::Surely,
                      Line::Clean, Refusal(kFnWriteRegister), kOther, R::Ok, false, true, R::Exception,
                      WriteFate::Answered, 1, false, S::Never},
        JudgementCase{"ALostWriteWhoseReadBackFailsIsUnknown", SingleWrite(), R::Timeout, T::Surely,
                      Line::Clean, std::nullopt, kHeld, R::Timeout, false, true, R::Timeout, WriteFate::Unknown,
                      1, false, S::Never},
        // A register whose read shows another thing (a password) decides nothing.
        JudgementCase{"ALostWriteOfARegisterNotReadBackIsUnknown", SingleWrite(), R::Timeout, T::Surely,
                      Line::Clean, std::nullopt, kHeld, R::Ok, false, false, R::Timeout, WriteFate::Unknown, 1,
                      false, S::Never},
        // A frame taken for the echo with nothing behind it.
        JudgementCase{"AnEchoOnALineCleanNowWasTheReply", SingleWrite(), R::Timeout, T::AsEcho, Line::Echoes,
                      std::nullopt, kOther, R::Ok, false, true, R::Ok, WriteFate::Answered, 1, true,
                      S::FoundClean},
        JudgementCase{"AnEchoOnALineThatEchoesWithTheValueHeldIsDone", SingleWrite(), R::Timeout, T::AsEcho,
                      Line::Echoes, std::nullopt, kHeld, R::Ok, true, true, R::Ok, WriteFate::Held, 1, true,
                      S::Echoes},
        JudgementCase{"AnEchoOnALineThatEchoesWithoutTheValueTimesOut", SingleWrite(), R::Timeout, T::AsEcho,
                      Line::Echoes, std::nullopt, kOther, R::Ok, true, true, R::Timeout, WriteFate::NotHeld, 1,
                      false, S::Echoes},
        // A frame taken for the reply on a line that echoed since: the
        // drive's refusal ahead of the read's reply is the write's.
        JudgementCase{"ARefusalBehindAFrameTakenForTheReplyDecides", SingleWrite(), R::Ok, T::AsReply,
                      Line::Echoes, Refusal(kFnWriteRegister), kHeld, R::Ok, false, true, R::Exception,
                      WriteFate::Answered, 1, false, S::Echoes},
        JudgementCase{"AFrameTakenForTheReplyOnALineCleanNowIsTheReply", SingleWrite(), R::Ok, T::AsReply,
                      Line::Echoes, std::nullopt, kOther, R::Ok, false, true, R::Ok, WriteFate::Answered, 1, true,
                      S::FoundClean}),
    [](const auto& i) { return std::string(i.param.name); });

// A lost write's read-back goes out at once: the drive's late answer to the
// write is what it looks for, and a settle would drop it. The link leaves no
// settle after a write that went out (LineSettle); the judgement notes no
// ending ahead of the read-back that would ask for one.
TEST(WriteJudgement, AReadBackSkipsTheSettleOfTheLostWrite) {
    ScriptedLine line;
    WriteJudgement judgement(line);
    const std::vector<uint8_t> write = SingleWrite();
    ASSERT_TRUE(judgement.Follow(write.data(), static_cast<uint32_t>(write.size()), kWriteReplyLength));
    ExchangeResult result{ErrTypeTimeout, ExchangeReason::Timeout, 0, 0, true, WriteFate::Answered};
    uint8_t reply[kWriteReplyLength] = {};
    judgement.Judge(reply, result);
    EXPECT_EQ(line.readBacks, 1);
    EXPECT_EQ(line.notedAtRead, 0u);
    EXPECT_EQ(result.writeFate, WriteFate::Held);
}

}  // namespace
