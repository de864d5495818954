// A write whose answer was lost is judged by what the drive holds: read back,
// it is done when the drive holds it, "not written" only when it does not, and
// of unknown fate when the drive cannot be read back.
#include "shared/link/write_fate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/line_turns.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "support/loopback.h"
#include "support/reply_timeouts.h"

namespace {

using drivesim::Fault;
using drivesim::FaultKind;

constexpr uint16_t kFirst = 0x0700;
constexpr uint8_t kStation = 7;

struct LostAnswer {
    const char* name;
    bool single;  // function 0x06, else 0x10 of three registers
    std::vector<Fault> faults;
    WriteFate fate;
    int kind;   // what the send returns
    bool held;  // the drive holds the values afterwards
    // How long the link waits for a reply; 0: patiently, and briefly only
    // for the replies the faults withhold.
    int timeoutMs = 0;
};

void PrintTo(const LostAnswer& c, std::ostream* out) {
    *out << c.name;
}

// The drive holds 1, 2, 3 from kFirst; the link waits `timeoutMs` for each
// reply, or where it is 0, briefly only for the replies that faults withhold.
void Connect(drivesim::DriveSim& sim, CTransportHolder& link, int timeoutMs = 0) {
    sim.SetRegisters(kFirst, {1, 2, 3}, kStation);
    link.m_remoteAddress = Loopback(sim.StartTcp());
    link.SetReplyTimeout(kReplyPatienceMs);
    ASSERT_NE(link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048), 0);
    if (timeoutMs > 0) {
        link.SetReplyTimeout(static_cast<uint32_t>(timeoutMs));
    } else {
        WaitBrieflyOnlyForFaults(sim, link);
    }
}

class WriteFateCases : public ::testing::TestWithParam<LostAnswer> {};

TEST_P(WriteFateCases, TheDrivesRegistersDecide) {
    const LostAnswer& c = GetParam();
    drivesim::DriveSim sim({.stations = {kStation}});
    CTransportHolder link;
    ASSERT_NO_FATAL_FAILURE(Connect(sim, link, c.timeoutMs));
    for (const Fault& fault : c.faults) sim.InjectFault(fault);

    const std::vector<uint16_t> values =
        c.single ? std::vector<uint16_t>{40} : std::vector<uint16_t>{40, 50, 60};
    std::vector<uint8_t> request(8);
    if (c.single) {
        BuildWriteRegisterFrame(kStation, kFirst, values[0], request.data());
    } else {
        request = BuildWriteRegistersFrame(kStation, kFirst, values);
    }
    uint8_t reply[8] = {};
    ExchangeResult result;
    WriteFate fate = WriteFate::Answered;
    const int kind =
        SendWriteJudged(link, request.data(), static_cast<uint32_t>(request.size()), reply, 8, result, fate);
    EXPECT_EQ(fate, c.fate);
    EXPECT_EQ(kind, c.kind);
    if (kind == ErrTypeReply && c.held) {
        // The reply the drive sends: the request's own first six bytes.
        EXPECT_TRUE(std::equal(request.begin(), request.begin() + 6, reply));
        EXPECT_EQ(ModbusCrc16(6, reply), reply[6] | reply[7] << 8);
    }
    sim.ClearFaults();
    sim.Stop();
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(sim.GetRegister(static_cast<uint16_t>(kFirst + i), kStation) == values[i], c.held) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFateCases,
    ::testing::Values(
        LostAnswer{"Answered", false, {}, WriteFate::Answered, ErrTypeReply, true},
        LostAnswer{"SpoiltReply", false, {{.kind = FaultKind::BadCrc}}, WriteFate::Held, ErrTypeReply, true},
        LostAnswer{"SpoiltSingle", true, {{.kind = FaultKind::BadCrc}}, WriteFate::Held, ErrTypeReply, true},
        LostAnswer{"CutShort",
                   false,
                   {{.kind = FaultKind::ShortReply, .dropBytes = 3}},
                   WriteFate::Held,
                   ErrTypeReply,
                   true},
        LostAnswer{"AddressedElsewhere",
                   false,
                   {{.kind = FaultKind::WrongStation}},
                   WriteFate::Held,
                   ErrTypeReply,
                   true},
        // The read-back goes out as the write's time-out ends, and the
        // drive's late reply to the write, which comes ahead of the read's,
        // is the write's answer.
        LostAnswer{"AnsweredBeyondTheTimeOut",
                   true,
                   {{.kind = FaultKind::Delay, .delayMs = 1500}},
                   WriteFate::Answered,
                   ErrTypeReply,
                   true,
                   1000},

        // The request never reached the drive; the line answers the read.
        LostAnswer{
            "NeverArrived", false, {{.kind = FaultKind::Silence}}, WriteFate::NotHeld, ErrTypeTimeout, false},
        // The drive took it, but nothing it says afterwards can be read.
        LostAnswer{"TakenThenEverySpoilt",
                   false,
                   {{.kind = FaultKind::BadCrc, .times = -1}},
                   WriteFate::Unknown,
                   ErrTypeCrc,
                   true},
        LostAnswer{"DriveGoneQuiet",
                   true,
                   {{.kind = FaultKind::Silence, .times = -1}},
                   WriteFate::Unknown,
                   ErrTypeTimeout,
                   false},
        LostAnswer{"ConnectionClosed",
                   false,
                   {{.kind = FaultKind::DropConnection}},
                   WriteFate::Unknown,
                   ErrTypeComm,
                   false},
        // An exception is an answer: the drive refused it, nothing is read back.
        LostAnswer{"Refused",
                   false,
                   {{.kind = FaultKind::Exception, .exceptionCode = 2}},
                   WriteFate::Answered,
                   ErrTypeReply,
                   false}),
    [](const ::testing::TestParamInfo<LostAnswer>& c) { return std::string(c.param.name); });

// A stop goes ahead at an exchange boundary (the worker's turn gate throws
// there), and a lost answer's read-back is part of its write's exchange: a
// stop that comes once the write has gone out cuts the request after it,
// never the read-back. So the write is judged whole, its read-back proved by
// its own closing read (a read of another register count, in the drive's
// log), no read watch is left open, and the next lost answer's read-back is
// proved alike.
TEST(WriteFateCut, AStopAfterALostAnswerCutsTheNextRequestNotTheReadBack) {
    struct Cut {};
    // Throws at the first exchange boundary after a write ended.
    class CutAfterTheWrite final : public TurnGate {
    public:
        bool MustYield(const CSerial* /*line*/) override { return m_writeEnded; }
        void Yield(const CSerial* /*line*/) override { throw Cut{}; }
        void Ended(const CSerial* /*line*/, const ExchangeResult& /*result*/, bool write) override {
            m_writeEnded = m_writeEnded || write;
        }

    private:
        bool m_writeEnded = false;
    };
    drivesim::DriveSim sim({.stations = {kStation}});
    CTransportHolder link;
    ASSERT_NO_FATAL_FAILURE(Connect(sim, link));
    const auto sendWithLostAnswer = [&](uint16_t value, WriteFate& fate) {
        sim.InjectFault({.kind = FaultKind::BadCrc});
        uint8_t request[8];
        BuildWriteRegisterFrame(kStation, kFirst, value, request);
        uint8_t reply[8] = {};
        ExchangeResult result;
        return SendWriteJudged(link, request, sizeof request, reply, 8, result, fate);
    };
    const auto expectWriteReadBackAndClosingRead = [&](uint16_t value) {
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0].bytes[1], 0x06);
        EXPECT_EQ(log[1].bytes[1], 0x03);
        EXPECT_EQ(log[2].bytes[1], 0x03);
        EXPECT_NE(log[2].bytes[5], log[1].bytes[5]) << "the read-back's watch closed without its closing read";
        EXPECT_EQ(sim.GetRegister(kFirst, kStation), value);
    };
    WriteFate fate = WriteFate::Answered;
    {
        CutAfterTheWrite gate;
        SetTurnGate(&gate);
        sim.ClearLog();
        EXPECT_EQ(sendWithLostAnswer(40, fate), ErrTypeReply);
        EXPECT_EQ(fate, WriteFate::Held);
        expectWriteReadBackAndClosingRead(40);
        uint8_t read[8];
        BuildReadRegistersFrame(kStation, kFirst, 1, read);
        uint8_t reply[7] = {};
        EXPECT_THROW(link.CommandSend(read, sizeof read, reply, sizeof reply), Cut) << "the next request";
        SetTurnGate(nullptr);
    }
    sim.ClearLog();
    EXPECT_EQ(sendWithLostAnswer(50, fate), ErrTypeReply);
    EXPECT_EQ(fate, WriteFate::Held);
    expectWriteReadBackAndClosingRead(50);
}

// A link to a drive holding 1, 2, 3 from kFirst, waiting `timeoutMs` for each reply.
class LostWrite : public ::testing::Test {
protected:
    void Open(uint32_t timeoutMs) {
        m_sim.SetRegisters(kFirst, {1, 2, 3}, kStation);
        m_link.m_remoteAddress = Loopback(m_sim.StartTcp());
        m_link.SetReplyTimeout(timeoutMs);
        ASSERT_NE(m_link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048), 0);
    }

    int WriteOne(uint16_t value, ExchangeResult& result) {
        uint8_t request[8];
        BuildWriteRegisterFrame(kStation, kFirst, value, request);
        uint8_t reply[8] = {};
        return m_link.CommandSend(request, sizeof request, reply, sizeof reply, result);
    }

    drivesim::DriveSim m_sim{{.stations = {kStation}}};
    CTransportHolder m_link;
};

// The drive's refusal that comes after the write's time-out, ahead of its
// read-back's reply, is the write's answer: refused, and nothing more is
// read to tell it.
TEST_F(LostWrite, ALateRefusalIsTheWritesAnswer) {
    Open(1000);
    m_sim.SetReadOnly(kFirst);
    m_sim.InjectFault({.kind = FaultKind::Delay, .delayMs = 1500});
    ExchangeResult result;
    EXPECT_EQ(WriteOne(40, result), ErrTypeReply);
    EXPECT_EQ(result.reason, ExchangeReason::Exception) << ExchangeReasonText(result.reason);
    EXPECT_EQ(result.writeFate, WriteFate::Answered);
    EXPECT_EQ(m_sim.GetRegister(kFirst, kStation), 1);
    const auto log = m_sim.RequestLog();
    ASSERT_EQ(log.size(), 2u) << "the write and its read-back";
    EXPECT_EQ(log[1].bytes[1], 0x03);
}

// A lost answer's read-back goes out as the write's time-out ends, not a
// settle later: within one time-out of the lost reply.
TEST_F(LostWrite, TheReadBackGoesOutWithinOneTimeOut) {
    constexpr uint32_t kTimeoutMs = 400;
    Open(kTimeoutMs);
    m_sim.InjectFault({.kind = FaultKind::Silence});
    ExchangeResult result;
    EXPECT_EQ(WriteOne(40, result), ErrTypeTimeout);
    EXPECT_EQ(result.writeFate, WriteFate::NotHeld);
    const auto log = m_sim.RequestLog();
    ASSERT_GE(log.size(), 2u);
    uint8_t readBack[8];
    BuildReadRegistersFrame(kStation, kFirst, 1, readBack);
    EXPECT_EQ(log[1].bytes, std::vector<uint8_t>(readBack, readBack + 8));
    EXPECT_LT(log[1].received - log[0].received, std::chrono::milliseconds(2 * kTimeoutMs));
}

// A register whose read does not show what was written to it (a password
// register reads the lock state): a write of it whose answer was lost is of
// unknown fate, whatever the read gives, even the value written.
TEST_F(LostWrite, ARegisterThatReadsOtherwiseIsNeverJudgedByItsRead) {
    Open(kReplyPatienceMs);
    m_link.SetRegistersNotReadBack({kFirst});
    m_sim.SetRegister(kFirst, 40, kStation);
    m_sim.InjectFault({.kind = FaultKind::BadCrc});
    ExchangeResult result;
    EXPECT_EQ(WriteOne(40, result), ErrTypeCrc) << ExchangeReasonText(result.reason);
    EXPECT_EQ(result.writeFate, WriteFate::Unknown);
}

}  // namespace
