// The line's settling before a request, on one end of a socket pair that
// stands for the line: the test writes what the drive would send on the
// other end before it asks, so nothing depends on when a thread runs.
#include "portwire/line_settle.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "portwire/link_backend.h"

namespace {

constexpr uint32_t kSettleMs = 20;

class PairBackend : public LinkBackend {
public:
    explicit PairBackend(int fd) : LinkBackend(fd) {}
    bool Purge(std::vector<uint8_t>&) override { return true; }
    int64_t WireTimeNs(size_t) const override { return 0; }
    int64_t FrameGapNs() const override { return 0; }
    int64_t FrameStallNs() const override { return kPeerFrameStallNs; }
    bool IsTcp() const override { return false; }
};

class LineSettleTest : public testing::Test {
protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        m_link = std::make_unique<PairBackend>(fds[0]);
        m_peer = fds[1];
        m_settle.SetSettleTime(kSettleMs);
    }
    void TearDown() override {
        if (m_peer >= 0) close(m_peer);
    }
    void DriveSends(std::vector<uint8_t> bytes) {
        ASSERT_EQ(write(m_peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Bytes the line holds now, read without waiting.
    size_t Waiting() {
        std::vector<uint8_t> bytes;
        while (m_link->ReadSome(bytes, 256, MonotonicNs()) == LinkBackend::ReadOutcome::Data) {
        }
        return bytes.size();
    }
    // Whether the next request waits for the line to settle: what the drive
    // sent before it is then dropped, else left for its exchange.
    bool Settles() {
        DriveSends({0x01, 0x06});
        ExchangeResult result;
        EXPECT_TRUE(m_settle.PrepareToSend(*m_link, m_afterReply, result));
        return Waiting() == 0;
    }

    std::atomic<uint32_t> m_replyTimeoutMs{kSettleMs};
    LineSettle m_settle{m_replyTimeoutMs};
    std::unique_ptr<PairBackend> m_link;
    int m_peer = -1;
    std::vector<uint8_t> m_afterReply;
};

struct EndingCase {
    const char* name;
    ExchangeReason reason;
    bool settles;  // the next request waits for the line to settle
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

class EndingTest : public LineSettleTest, public testing::WithParamInterface<EndingCase> {};

// Only a whole reply leaves the line clean; an exchange that sent nothing
// leaves it as it was.
TEST_P(EndingTest, OnlyAnUncleanEndingAsksTheNextRequestToSettle) {
    const EndingCase& c = GetParam();
    m_settle.NoteEnding(c.reason);
    EXPECT_EQ(Settles(), c.settles);
    m_settle.NoteEnding(ExchangeReason::Timeout);
    m_settle.NoteEnding(c.reason);
    EXPECT_EQ(Settles(), c.reason != ExchangeReason::Ok && c.reason != ExchangeReason::Exception);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingTest,
                         testing::Values(EndingCase{"Reply", ExchangeReason::Ok, false},
                                         EndingCase{"Exception", ExchangeReason::Exception, false},
                                         EndingCase{"Timeout", ExchangeReason::Timeout, true},
                                         EndingCase{"ShortReply", ExchangeReason::ShortReply, true},
                                         EndingCase{"CrcError", ExchangeReason::CrcError, true},
                                         EndingCase{"ForeignReply", ExchangeReason::ForeignReply, true},
                                         EndingCase{"WriteFailed", ExchangeReason::WriteFailed, true},
                                         EndingCase{"NotOpen", ExchangeReason::NotOpen, false},
                                         EndingCase{"BadRequest", ExchangeReason::BadRequest, false},
                                         EndingCase{"LineBusy", ExchangeReason::LineBusy, false},
                                         EndingCase{"AskedInWait", ExchangeReason::AskedInWait, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LineSettleTest, ACleanLineSendsAtOnceAndKeepsWhatCameBehindTheReply) {
    DriveSends({0x01, 0x03});
    m_afterReply = {0x11};
    ExchangeResult result;
    ASSERT_TRUE(m_settle.PrepareToSend(*m_link, m_afterReply, result));
    EXPECT_EQ(m_afterReply.size(), 1u);
    EXPECT_EQ(Waiting(), 2u);
}

// A late reply to the failed request is dropped before the next goes out,
// with the bytes kept from behind the last reply.
TEST_F(LineSettleTest, AfterAnUncleanEndingTheLateReplyIsDropped) {
    m_settle.NoteEnding(ExchangeReason::Timeout);
    DriveSends({0x01, 0x03, 0x02, 0x00, 0x07, 0xF9, 0x86});
    m_afterReply = {0x11};
    ExchangeResult result;
    ASSERT_TRUE(m_settle.PrepareToSend(*m_link, m_afterReply, result));
    EXPECT_TRUE(m_afterReply.empty());
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_FALSE(Settles()) << "the next request waits no more";
}

// After an unclean ending the next request still goes out at once, with
// what the drive sent left on the line for its exchange: with settling off;
// after a write that went out, whatever its ending, as its read-back looks
// for the write's late answer, which a settle would drop; and once the link
// closed.
TEST_F(LineSettleTest, WithoutASettleTheRequestGoesOutAtOnce) {
    enum class After { SettlingOff, AWriteSent, LinkClosed };
    for (const After after : {After::SettlingOff, After::AWriteSent, After::LinkClosed}) {
        SCOPED_TRACE(static_cast<int>(after));
        m_settle.SetSettleTime(after == After::SettlingOff ? 0 : kSettleMs);
        m_settle.NoteEnding(ExchangeReason::Timeout);
        if (after == After::AWriteSent) m_settle.NoteWriteSent();
        if (after == After::LinkClosed) m_settle.LinkClosed();
        EXPECT_FALSE(Settles());
    }
}

TEST_F(LineSettleTest, AClosedLineFailsTheRequestUnsent) {
    m_settle.NoteEnding(ExchangeReason::Timeout);
    close(m_peer);
    m_peer = -1;
    ExchangeResult result;
    EXPECT_FALSE(m_settle.PrepareToSend(*m_link, m_afterReply, result));
    EXPECT_EQ(result.errType, ErrTypeComm);
    EXPECT_EQ(result.reason, ExchangeReason::LinkClosed);
    EXPECT_FALSE(m_settle.PrepareToSend(*m_link, m_afterReply, result)) << "the line is still to settle";
}

// The settle before a request tells, once, whether input came after the
// exchange it settled for had ended: that exchange was answered late.
TEST_F(LineSettleTest, ASettleTellsALateAnswerOnce) {
    ExchangeResult result;
    ASSERT_TRUE(m_settle.PrepareToSend(*m_link, m_afterReply, result));
    EXPECT_FALSE(m_settle.TakeLateAnswer()) << "nothing to settle";
    m_settle.NoteEnding(ExchangeReason::Timeout);
    ASSERT_TRUE(m_settle.PrepareToSend(*m_link, m_afterReply, result));
    EXPECT_FALSE(m_settle.TakeLateAnswer()) << "the line stayed quiet";
    m_settle.NoteEnding(ExchangeReason::Timeout);
    DriveSends({0x01, 0x03, 0x02, 0x00, 0x07, 0xF9, 0x86});
    ASSERT_TRUE(m_settle.PrepareToSend(*m_link, m_afterReply, result));
    EXPECT_TRUE(m_settle.TakeLateAnswer());
    EXPECT_FALSE(m_settle.TakeLateAnswer()) << "told once";
    EXPECT_FALSE(Settles()) << "the next request waits no more";
}

}  // namespace
