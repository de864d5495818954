// The closing read that proves a command's reads, against a drive whose map
// has gaps (as a real drive's has) and against one that answers every
// address: it asks only registers the drive answered as data, however many
// register counts other readers used at the station meanwhile, so both
// drives answer it with data and the write goes out on the same frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/read_proof.h"
#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"
#include "support/frame_text.h"
#include "support/loopback.h"
#include "support/prompt_reply.h"

namespace {

using drivesim::Fault;
using drivesim::FaultKind;

constexpr uint16_t kParams = 0x0100;                      // 0x0100..0x0109 held, 0x010A a gap
constexpr uint16_t kControl = drivesim::kRegControlWord;  // 0x2501, 0x2502 held, 0x2503 a gap
constexpr uint16_t kStatus = drivesim::kRegRunStatus;     // 0x2520..0x252D held

// A drive and the link to it, over a pseudo terminal or TCP.
struct Line {
    Line(bool sparse, bool pty) : sim(drivesim::Options{.sparseMap = sparse}) {
        sim.SetRegisters(kParams, std::vector<uint16_t>(10, 7));
        link.SetReplyTimeout(300);
        link.SetSettleTime(30);
        std::string port = "TCPIP";
        if (pty) {
            port = sim.StartPty();
        } else {
            link.m_remoteAddress = Loopback(sim.StartTcp());
        }
        opened = link.InitComm(port.c_str(), 9600, 8, 0, 1.0f, 2048, 2048) != 0;
    }

    // The first register read, or -1 when the read was not answered with data.
    int Read(uint16_t first, uint16_t count) {
        uint8_t request[8];
        uint8_t reply[5 + 2 * 125];
        BuildReadRegistersFrame(1, first, count, request);
        if (link.CommandSend(request, 8, reply, 5u + 2u * count) != ErrTypeReply || reply[1] != 0x03) return -1;
        return reply[3] << 8 | reply[4];
    }

    int WriteControl(uint16_t value) {
        uint8_t request[8];
        uint8_t reply[8];
        BuildWriteRegisterFrame(1, kControl, value, request);
        return link.CommandSend(request, 8, reply, 8);
    }

    std::vector<std::string> Requests() const {
        std::vector<std::string> frames;
        for (const auto& logged : sim.RequestLog()) frames.push_back(FrameText(logged.bytes));
        return frames;
    }

    // The drive's exception replies: requests it refused.
    std::vector<std::string> Refusals() const {
        std::vector<std::string> refusals;
        for (const auto& write : sim.WriteLog())
            if (write.bytes.size() == 5 && (write.bytes[1] & 0x80) != 0) refusals.push_back(FrameText(write.bytes));
        return refusals;
    }

    drivesim::DriveSim sim;
    CSerial link;
    bool opened = false;
};

class ProofOnADriveWithGaps : public testing::TestWithParam<bool> {};

// A poller (a context of its own, its reads still unproven) reads the status
// block and parameters of one, two and three registers; the command reads
// the control word and frequency command (two registers) and writes the
// control word. No count up to three is left at the station, so the closing
// read needs four registers, which the command's read does not hold
// (0x2503 is a gap): it goes inside the status block the drive answered.
// After a poll that drew an exception, only a closing read answered with
// data proves the command's read: an exception to it could be the poll's.
TEST_P(ProofOnADriveWithGaps, TheClosingReadAsksOnlyRegistersAnsweredAsData) {
    const struct {
        const char* name;
        bool pollDrewAnException;
    } cases[] = {
        {"CleanLine", false},
        {"AfterAPollTheDriveRefused", true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> framesOf[2];
        for (const bool sparse : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sparse ? " on a drive with gaps" : " on a drive without gaps"));
            Line line(sparse, GetParam());
            ASSERT_TRUE(line.opened);
            ASSERT_TRUE(TimeAPromptReply([&] { return line.Read(kParams, 1) >= 0; }));
            line.sim.ClearLog();
            ProofContext poller;
            {
                ProofContextScope scope(poller);
                if (c.pollDrewAnException) {
                    line.sim.InjectFault({.kind = FaultKind::Exception, .exceptionCode = 6});
                    EXPECT_EQ(line.Read(kStatus, 14), -1);
                }
                for (uint16_t count : {14, 1, 2, 3}) ASSERT_GE(line.Read(count == 14 ? kStatus : kParams, count), 0);
            }
            ASSERT_GE(line.Read(kControl, 2), 0);
            EXPECT_EQ(line.WriteControl(1), ErrTypeReply);
            EXPECT_EQ(line.sim.GetRegister(kControl), 1);
            const std::vector<std::string> refusals = line.Refusals();
            EXPECT_EQ(refusals.size(), c.pollDrewAnException ? 1u : 0u)
                << "the drive refused a request the link made itself: " << testing::PrintToString(refusals);
            framesOf[sparse] = line.Requests();
        }
        EXPECT_EQ(framesOf[true], framesOf[false]) << c.name << ": the same frames against either drive";
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, ProofOnADriveWithGaps, testing::Bool(),
                         [](const auto& i) { return i.param ? "Pty" : "Tcp"; });

}  // namespace
