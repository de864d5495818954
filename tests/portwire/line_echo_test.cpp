// A line that hears itself: every request comes back ahead of its reply. Once
// a read has shown it, a write is answered by the drive, never by its own
// echo; over a pseudo terminal and over TCP.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"
#include "support/loopback.h"
#include "support/reply_timeouts.h"

namespace {

using drivesim::FaultKind;

enum class Wire { Pty, Tcp };

constexpr uint16_t kRegister = 0x0105;
constexpr uint16_t kBefore = 0x1105;
constexpr uint16_t kWritten = 0xBEEF;

// Opens `link` to `sim` on `wire`; false when that failed.
bool OpenTo(drivesim::DriveSim& sim, Wire wire, CSerial& link) {
    if (wire == Wire::Pty) {
        const std::string path = sim.StartPty();
        return link.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048) != 0;
    }
    link.m_remoteAddress = Loopback(sim.StartTcp());
    return link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048) != 0;
}

// What the drive answers a write.
enum class Answer { Accepts, Refuses, Silent };

struct EchoCase {
    std::string name;
    Wire wire;
    bool severalRegisters;  // function 0x10, else 0x06
    Answer answer;
};

void PrintTo(const EchoCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<EchoCase> EchoCases() {
    std::vector<EchoCase> cases;
    const char* answers[] = {"Accepts", "Refuses", "Silent"};
    for (Wire wire : {Wire::Pty, Wire::Tcp}) {
        for (bool several : {false, true}) {
            for (Answer answer : {Answer::Accepts, Answer::Refuses, Answer::Silent}) {
                cases.push_back({std::string(wire == Wire::Pty ? "Pty" : "Tcp") +
                                     (several ? "Fn10" : "Fn06") + answers[static_cast<int>(answer)],
                                 wire, several, answer});
            }
        }
    }
    return cases;
}

class EchoingLine : public testing::TestWithParam<EchoCase> {
protected:
    void SetUp() override {
        m_sim.SetRegister(kRegister, kBefore);
        m_sim.EchoRequests(true);
        m_link.SetReplyTimeout(kReplyPatienceMs);
        ASSERT_TRUE(OpenTo(m_sim, GetParam().wire, m_link)) << m_link.LastOpenError();
    }

    // A read of the register, through its echo.
    int Read(ExchangeResult& result) {
        uint8_t request[8];
        BuildReadRegistersFrame(1, kRegister, 1, request);
        return m_link.CommandSend(request, 8, m_reply, 7, result);
    }

    int Write(ExchangeResult& result) {
        if (GetParam().severalRegisters) {
            const uint16_t values[2] = {kWritten, kWritten};
            const std::vector<uint8_t> request = BuildWriteRegistersFrame(1, kRegister, values);
            return m_link.CommandSend(request.data(), static_cast<uint32_t>(request.size()), m_reply, 8,
                                      result);
        }
        uint8_t request[8];
        BuildWriteRegisterFrame(1, kRegister, kWritten, request);
        return m_link.CommandSend(request, 8, m_reply, 8, result);
    }

    drivesim::DriveSim m_sim;
    CSerial m_link;
    uint8_t m_reply[32] = {};
};

// The drive's answer decides: it holds the value exactly when the write is
// confirmed; a refusal is its exception; silence a time-out.
TEST_P(EchoingLine, TheDrivesAnswerDecidesAWrite) {
    const EchoCase& c = GetParam();
    ExchangeResult result;
    // The read is proved in its own watch, so that the write goes out next
    // and the drive's answer below is the write's.
    m_link.BeginReadWatch();
    ASSERT_EQ(Read(result), ErrTypeReply) << ExchangeReasonText(result.reason);
    EXPECT_EQ(m_reply[4], kBefore & 0xFF) << "the read is answered through its echo";
    ASSERT_TRUE(m_link.CloseReadWatch()) << "the closing read is answered through its echo too";
    if (c.answer == Answer::Refuses) m_sim.InjectFault({.kind = FaultKind::Exception, .exceptionCode = 6});
    if (c.answer == Answer::Silent) {
        m_sim.InjectFault({.kind = FaultKind::Silence});
        m_link.SetReplyTimeout(kSilentDriveTimeoutMs);
    }
    const int errType = Write(result);
    switch (c.answer) {
        case Answer::Accepts:
            EXPECT_EQ(errType, ErrTypeReply) << ExchangeReasonText(result.reason);
            EXPECT_EQ(result.reason, ExchangeReason::Ok);
            EXPECT_EQ(m_sim.GetRegister(kRegister), kWritten);
            break;
        case Answer::Refuses:
            EXPECT_EQ(errType, ErrTypeReply);
            EXPECT_EQ(result.reason, ExchangeReason::Exception) << ExchangeReasonText(result.reason);
            EXPECT_EQ(result.exceptionCode, 6);
            EXPECT_EQ(m_sim.GetRegister(kRegister), kBefore);
            break;
        case Answer::Silent:
            EXPECT_EQ(errType, ErrTypeTimeout) << ExchangeReasonText(result.reason);
            EXPECT_EQ(m_sim.GetRegister(kRegister), kBefore);
            break;
    }
    // The line stays usable, its echoes still skipped.
    m_link.SetReplyTimeout(kReplyPatienceMs);
    EXPECT_EQ(Read(result), ErrTypeReply) << ExchangeReasonText(result.reason);
    EXPECT_EQ(m_link.UnrequestedInput(), 0u) << "an echo is not a reply nobody asked for";
}

INSTANTIATE_TEST_SUITE_P(Cases, EchoingLine, testing::ValuesIn(EchoCases()),
                         [](const auto& i) { return i.param.name; });

// What the link learnt of one line it forgets when it opens another: behind
// a line that does not echo, the reply of a write of one register is the
// first frame that comes.
TEST(EchoingLine, IsForgottenWhenTheLinkOpensAgain) {
    drivesim::DriveSim sim;
    CSerial link;
    link.SetReplyTimeout(kSilentDriveTimeoutMs);
    sim.EchoRequests(true);
    ASSERT_TRUE(OpenTo(sim, Wire::Pty, link)) << link.LastOpenError();
    uint8_t request[8];
    uint8_t reply[8];
    BuildReadRegistersFrame(1, kRegister, 1, request);
    ASSERT_EQ(link.CommandSend(request, 8, reply, 7), ErrTypeReply);
    sim.Stop();
    sim.EchoRequests(false);
    ASSERT_TRUE(OpenTo(sim, Wire::Pty, link)) << link.LastOpenError();
    BuildWriteRegisterFrame(1, kRegister, kWritten, request);
    ExchangeResult result;
    EXPECT_EQ(link.CommandSend(request, 8, reply, 8, result), ErrTypeReply)
        << ExchangeReasonText(result.reason);
    EXPECT_EQ(sim.GetRegister(kRegister), kWritten);
}

}  // namespace
