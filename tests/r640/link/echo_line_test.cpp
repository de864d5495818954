// The R640's Read and its writes of one register on a clean line whose replies
// begin as their requests, and on lines whose echo comes and goes: the values
// read, the drive's registers afterwards and the texts judge them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "portwire/exchange.h"
#include "r640/link/frequency_entry.h"
#include "r640/link/read_all.h"
#include "r640_drive.h"
#include "support/echoing_line.h"

namespace {

struct ReadShape {
    uint16_t first;
    uint16_t count;
};

// The reads the drive received whose replies can begin byte for byte as
// their requests.
std::vector<ReadShape> ReadsThatCanBeginAsTheirRequest(const drivesim::DriveSim& sim) {
    std::vector<ReadShape> shapes;
    for (const drivesim::LoggedRequest& request : sim.RequestLog()) {
        const std::vector<uint8_t>& b = request.bytes;
        if (b.size() != 8 || b[1] != 0x03) continue;
        const ReadShape shape{static_cast<uint16_t>(b[2] << 8 | b[3]),
                              static_cast<uint16_t>(b[4] << 8 | b[5])};
        if (!ValuesEchoingTheirRead(1, shape.first, shape.count).empty()) shapes.push_back(shape);
    }
    return shapes;
}

std::vector<std::string> TextsRead(const std::vector<ParamGroup>& table) {
    std::vector<std::string> texts;
    for (const ParamGroup& group : table) {
        for (const ParamEntry& entry : group.m_entries) texts.push_back(entry.m_strRead);
    }
    return texts;
}

struct Line {
    int modelCode;
    bool pty;
};

std::string NameOf(const Line& line) {
    return std::string(line.modelCode == 1205 ? "FirstFamily" : "SecondFamily") + (line.pty ? "Pty" : "Tcp");
}

class R640EchoLine : public testing::TestWithParam<Line> {
protected:
    R640Drive& Drive() { return *m_drive; }
    void SetUp() override {
        m_drive = std::make_unique<R640Drive>(
            R640Setup{.modelCode = GetParam().modelCode, .pty = GetParam().pty, .stations = {1, 2}});
        // A write of one register whose echo stopped waits out the time-out
        // before a read tells it: a drive on this machine answers well
        // within this one.
        m_drive->transport.SetReplyTimeout(1000);
    }
    // Read, into a table of the family's groups.
    bool Read(int station, std::vector<ParamGroup>& table) {
        table = EmptyTable(GetParam().modelCode == 1205 ? 1 : 2);
        return ReadAllGroups(m_drive->transfer, m_drive->session, table, station);
    }

    std::unique_ptr<R640Drive> m_drive;
};

// Reads whose register's high byte is twice their count, the drive holding
// values that make each reply begin byte for byte as its request: Read takes
// the values a station whose replies do not so begin gives, and a write of
// one register after it is done on the drive's reply.
TEST_P(R640EchoLine, RepliesThatBeginAsTheirRequestsAreRead) {
    std::vector<ParamGroup> table;
    ASSERT_TRUE(Read(1, table)) << Drive().fields.m_strLastError;
    const std::vector<ReadShape> shapes = ReadsThatCanBeginAsTheirRequest(Drive().sim);
    ASSERT_FALSE(shapes.empty());
    for (const ReadShape& shape : shapes)
        Drive().sim.SetRegisters(shape.first, ValuesEchoingTheirRead(1, shape.first, shape.count));
    // Station 2's requests carry other CRCs: its replies begin otherwise.
    ASSERT_TRUE(Read(2, table)) << Drive().fields.m_strLastError;
    const std::vector<std::string> station2 = TextsRead(table);

    Drive().fields.m_strLastError.clear();
    ASSERT_TRUE(Read(1, table)) << Drive().fields.m_strLastError;
    EXPECT_EQ(Drive().fields.m_strLastError, "");
    EXPECT_EQ(TextsRead(table), station2);
    EXPECT_EQ(SendFrequencyCommand(Drive().transport, 1, 1234), ErrTypeReply);
    EXPECT_EQ(Drive().sim.GetRegister(drivesim::kRegFrequencyCommand), 1234);
    EXPECT_EQ(Drive().transport.UnrequestedInput(), 0u);
}

// Read on a line that hears every n-th request back reads what a clean one
// does.
TEST_P(R640EchoLine, ReadOnALineThatEchoesNowAndThen) {
    std::vector<ParamGroup> table;
    ASSERT_TRUE(Read(1, table)) << Drive().fields.m_strLastError;
    const std::vector<std::string> clean = TextsRead(table);
    for (int every : {2, 3, 7}) {
        SCOPED_TRACE(every);
        Drive().sim.EchoRequestsWhen(EchoEvery(every));
        ASSERT_TRUE(Read(1, table)) << Drive().fields.m_strLastError;
        EXPECT_EQ(TextsRead(table), clean);
    }
}

// After a Read through an echo, the echo stops (heard once, or switched off
// before the write): writes of one register, the frequency command, are done
// when the drive took them and not when it refused them.
TEST_P(R640EchoLine, WritesAfterAnEchoThatStopped) {
    std::vector<ParamGroup> table;
    Drive().sim.EchoRequests(true);
    ASSERT_TRUE(Read(1, table)) << Drive().fields.m_strLastError;
    Drive().sim.EchoRequests(false);
    for (uint16_t value : {uint16_t{500}, uint16_t{600}}) {
        EXPECT_EQ(SendFrequencyCommand(Drive().transport, 1, value), ErrTypeReply);
        EXPECT_EQ(Drive().sim.GetRegister(drivesim::kRegFrequencyCommand), value);
    }
    Drive().sim.SetReadOnly(drivesim::kRegFrequencyCommand);
    Drive().sim.EchoRequests(true);
    ASSERT_TRUE(Read(1, table)) << Drive().fields.m_strLastError;
    Drive().sim.EchoRequests(false);
    EXPECT_NE(SendFrequencyCommand(Drive().transport, 1, 700), ErrTypeReply);
    EXPECT_EQ(Drive().sim.GetRegister(drivesim::kRegFrequencyCommand), 600);
    EXPECT_EQ(Drive().transport.UnrequestedInput(), 0u);
}

// Echo that starts in the middle of a Read: the writes after it are answered
// by the drive behind their echoes.
TEST_P(R640EchoLine, WritesBehindAnEchoThatBeganInARead) {
    std::vector<ParamGroup> table;
    Drive().sim.EchoRequestsWhen(EchoChangingAt(
        [](const std::vector<uint8_t>& request) { return request.size() == 8 && request[2] == 0x07; }, true));
    ASSERT_TRUE(Read(1, table)) << Drive().fields.m_strLastError;
    EXPECT_EQ(SendFrequencyCommand(Drive().transport, 1, 800), ErrTypeReply);
    EXPECT_EQ(Drive().sim.GetRegister(drivesim::kRegFrequencyCommand), 800);
    Drive().sim.SetReadOnly(drivesim::kRegFrequencyCommand);
    EXPECT_NE(SendFrequencyCommand(Drive().transport, 1, 900), ErrTypeReply);
    EXPECT_EQ(Drive().sim.GetRegister(drivesim::kRegFrequencyCommand), 800);
}

INSTANTIATE_TEST_SUITE_P(Lines, R640EchoLine,
                         testing::Values(Line{1205, false}, Line{1205, true}, Line{17826997, false},
                                         Line{17826997, true}),
                         [](const auto& i) { return NameOf(i.param); });

}  // namespace
