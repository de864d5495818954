// Single-row writes of the R640 pages against the simulated drive: the frames
// each press sends, the gates that refuse a row, and what the project keeps.
#include <functional>

#include "pages_fixture.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/modbus_frames.h"

namespace {

const std::string kLockRead = "01 03 0D 07 00 01 37 67";
// The closing reads of the two: two words from the register just read.
const std::string kLockClose = "01 03 0D 07 00 02 77 66";
const std::string kRunClose = "01 03 25 20 00 02 CE CD";

TEST_F(PagesFixture, FrequencyRowGoesOutAfterLockAndRunReads) {
    for (bool pty : {false, true}) {
        SCOPED_TRACE(pty ? "pty" : "tcp");
        Link({.pty = pty});
        drive->KnowThePromptDrive(0x0D07);
        ParaPageCore& page = Page(kPara00Page2A);
        page.Values().SetText(1034, "599.00");
        Press(page, 0);
        EXPECT_EQ(Frames(), (std::vector<std::string>{kLockRead, kLockClose, kRunRead, kRunClose, "01 06 00 0B E9 FC B7 D9"}));
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
        // The written text becomes the set value, and the row is no longer modified.
        EXPECT_EQ(Entry(0, 10).m_strSet, "599.00");
        EXPECT_FALSE(pageDocument->Modified(0, 10));
    }
}

TEST_F(PagesFixture, BroadcastIsWrittenWithoutReply) {
    Link();
    ParaPageCore& page = Page(kPara00Page2A);
    drive->ClearLog();
    EXPECT_TRUE(page.WriteParameter(0, "599.00", 0));
    drive->sim.WaitForRequests(1, 1000);
    EXPECT_EQ(Frames(), std::vector<std::string>{"00 06 00 0B E9 FC B6 08"});
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(100)});
    EXPECT_TRUE(Messages().empty());
}

// A row write that the link refuses, the reads before it on the window's
// thread in doubt (a reply repeated), says nothing was written, and says too
// when another device was heard sending on the line while those reads were
// made (bytes that make no frame ahead of a reply): addressed or broadcast.
TEST_F(PagesFixture, ARowWriteRefusedOnReadsInDoubtSaysWhetherAnotherDeviceWasHeard) {
    const std::vector<uint8_t> noise{0x00, 0x01};
    const struct {
        const char* name;
        std::vector<drivesim::Fault> faults;  // on the two reads before the press, in order
        bool heard;
    } cases[] = {
        {"NothingHeard", {{.kind = drivesim::FaultKind::RepeatReply, .skip = 1}}, false},
        {"NoiseAheadOfAReply",
         {{.kind = drivesim::FaultKind::LeadingBytes, .leadingBytes = noise},
          {.kind = drivesim::FaultKind::RepeatReply}},
         true},
    };
    constexpr uint16_t kRow412 = 0x040C;  // 04-12, row 2 of the page
    for (bool pty : {false, true}) {
        for (int at : {1, 0}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(pty ? "pty " : "tcp ") + (at ? "station 1 " : "broadcast ") +
                             c.name);
                Link({.pty = pty});
                Messages().clear();
                ParaPageCore& page = Page(kPara04Page2);
                const uint16_t before = drive->sim.GetRegister(kRow412);
                for (const drivesim::Fault& fault : c.faults) drive->sim.InjectFault(fault);
                for (uint16_t reg : {0x0401, 0x0402}) {
                    uint8_t read[8];
                    uint8_t reply[7];
                    BuildReadRegistersFrame(1, reg, 1, read);
                    ASSERT_EQ(drive->transport.CommandSend(read, sizeof read, reply, sizeof reply),
                              ErrTypeReply);
                }
                drive->ClearLog();
                EXPECT_FALSE(page.WriteParameter(2, "10", at));
                EXPECT_TRUE(Writes().empty()) << testing::PrintToString(Frames());
                EXPECT_EQ(drive->sim.GetRegister(kRow412), before);
                EXPECT_EQ(Messages(), std::vector<std::string>{RefusedWriteText(c.heard)});
            }
        }
    }
}

// Links three stations of the second family that agree on everything a row
// of 02-00 asks, and presses the row for station 0.
class BroadcastRow : public PagesFixture {
protected:
    void LinkThree() {
        Link({.modelCode = kSecond1205, .stations = {1, 2, 3}});
        drive->fields.m_stations = {1, 2, 3};
        drive->sim.SetRegister(0x0201, 21);  // 02-00 must stay below it
        station = 0;
    }
    void PressRow(int row, const char* text) {
        ParaPageCore& page = Page(kPara02Page1B);
        page.Values().SetText(page.Row(row).Control(), text);
        Press(page, row);
    }
};

// Nothing is read from station 0, which no drive answers: every station of the
// link is asked what one station is asked, each read closed by a read of two
// words from its register, then the row goes out once as a broadcast, with no
// reply awaited.
TEST_F(BroadcastRow, IsCheckedOnEveryLinkedStationThenSentOnce) {
    LinkThree();
    PressRow(0, "2.0");
    // The broadcast is logged after the press returned.
    ASSERT_TRUE(drive->sim.WaitForRequests(25, 5000));
    std::vector<std::string> checks;
    for (const char* reg : {"0D 07", "25 20", "0D 01", "02 01"}) {  // lock, run state, firmware, 02-01
        for (const char* s : {"01", "02", "03"}) {
            const std::string head = std::string(s) + " 03 " + reg;
            checks.push_back(head + " 00 01");
            checks.push_back(head + " 00 02");
        }
    }
    checks.push_back("00 06 02 00 00 14");
    std::vector<std::string> heads;
    for (const std::string& frame : Frames()) heads.push_back(frame.substr(0, 17));
    EXPECT_EQ(heads, checks);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(100)});
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
    for (uint8_t s : {1, 2, 3}) EXPECT_EQ(drive->sim.GetRegister(0x0200, s), 20) << int(s);
    EXPECT_EQ(Entry(2, 0).m_strSet, "2.0");
}

// A station that fails a check is named, and nothing is sent.
TEST_F(BroadcastRow, AStationThatFailsItsChecksIsNamedAndNothingIsSent) {
    const std::string differ = ". Write to the stations one at a time.";
    struct Case {
        const char* what;
        std::function<void(drivesim::DriveSim&)> drive;
        int row;
        size_t asked;  // requests before the refusal, each read with its closing read
        std::string message;
    };
    const Case cases[] = {
        {"locked", [](drivesim::DriveSim& d) { d.SetRegister(kRegParamPassword, 2, 2); }, 0, 4,
         "The station num 2 has exist password, can't write parameter value!"},
        {"silent",
         [](drivesim::DriveSim& d) { d.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 4}); }, 0,
         5, "Station Num 3TimeOut!"},
        {"running", [](drivesim::DriveSim& d) { d.SetRegister(kRegStatusWord, 1, 3); }, 3, 12,
         "Station Num 3INV is running,please stop it first."},
        {"firmware", [](drivesim::DriveSim& d) { d.SetRegister(drivesim::kRegFirmware, 1400, 2); }, 0, 16,
         "Station 2 holds another value of 13-01 than station 1" + differ},
        {"02-01", [](drivesim::DriveSim& d) { d.SetRegister(0x0201, 30, 3); }, 0, 24,
         "Station 3 holds another value of 02-01 than station 1" + differ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkThree();
        // Each case stops at its station; only the silent one waits out a reply.
        drive->ExpectTimeoutsOnlyAtFaults();
        c.drive(drive->sim);
        PressRow(c.row, c.row == 0 ? "2.0" : "100");
        EXPECT_EQ(Frames().size(), c.asked);
        EXPECT_TRUE(Writes().empty());
        EXPECT_TRUE(pauses.empty());
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(PagesFixture, InputSenseDigitsAreOneBitField) {
    Link();
    ParaPageCore& page = Page(kPara03Page1);
    const int lists[] = {1031, 1032, 1033, 1077, 1078};
    const int digits[] = {1, 0, 0, 1, 1};
    for (int i = 0; i < 5; ++i) page.Values().SetSelection(lists[i], digits[i]);
    Press(page, 8);
    ASSERT_EQ(Writes(), std::vector<std::string>{"01 06 03 09 00 13 18 41"});
    EXPECT_EQ(Entry(3, 8).m_strSet, "10011");
}

TEST_F(PagesFixture, LowFrequencyMustStayBelowTheDrivesUpper) {
    struct Case {
        uint16_t drive0201;
        std::vector<std::string> writes;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {21, {"01 06 02 00 00 14 88 7D"}, {Text(kStrWritten)}},
        {20, {}, {Text(kStr0200Below0201)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drive0201);
        Link({.modelCode = kSecond1205});
        drive->sim.SetRegister(0x0201, c.drive0201);
        ParaPageCore& page = Page(kPara02Page1B);
        page.Values().SetText(1034, "2.0");
        Press(page, 0);
        const std::vector<std::string> frames = Frames();
        // Lock, run state and firmware, each with its closing read, then 02-01.
        ASSERT_GE(frames.size(), 7u);
        EXPECT_EQ(frames[6], "01 03 02 01 00 01 D4 72");
        EXPECT_EQ(Writes(), c.writes);
        EXPECT_EQ(Messages(), c.messages);
    }
}

}  // namespace
