// Group writes of the R640 transfer against the simulated drive: the blocks
// each variant sends, the value refusals, the drive checks and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "portwire/link_backend.h"
#include "r640_drive.h"
#include "shared/base/string_table.h"
#include "shared/link/write_fate.h"
#include "support/talker_quiet.h"

namespace {

// "first register count" of every function 0x10 request.
std::vector<std::string> Blocks(const R640Drive& drive) {
    std::vector<std::string> out;
    for (const std::string& frame : drive.Frames()) {
        if (frame.substr(3, 2) != "10") continue;
        out.push_back(frame.substr(6, 2) + frame.substr(9, 2) + " " +
                      std::to_string(std::stoi(frame.substr(15, 2), nullptr, 16)));
    }
    return out;
}

GroupValues Filled(size_t count, const std::string& text = "1") {
    GroupValues values;
    for (size_t i = 0; i < count; ++i) values[i] = text;
    return values;
}

TEST(R640Write, Group00SendsByRunSource) {
    struct Case {
        int modelCode;
        uint16_t runSource;
        std::vector<std::string> blocks;
    };
    const Case cases[] = {
        {17826997, 0, {"0000 1", "0001 7", "0009 12"}},
        {17826997, 2, {"0002 6", "0009 12"}},
        {1205, 0, {"0001 7", "0009 12"}},
        {1205, 1, {"0002 6", "0009 12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modelCode << " run source " << c.runSource);
        R640Drive drive({.modelCode = c.modelCode});
        drive.sim.SetRegister(0x0002, c.runSource);
        GroupValues values = Filled(21, "0");
        const size_t p0005 = c.modelCode > 10000 ? 5 : 4;
        const size_t p0002 = c.modelCode > 10000 ? 2 : 1;
        values[p0005] = "1";
        values[p0005 + 1] = "2";
        values[p0002] = "3";
        ASSERT_TRUE(drive.transfer.WriteGroup00(values, 1)) << drive.fields.m_strLastError;
        EXPECT_EQ(Blocks(drive), c.blocks);
        EXPECT_EQ(drive.fields.m_nRunSource, 3);
    }
}

TEST(R640Write, SecondFamilyFirstFrameWritesOnly0000) {
    R640Drive drive({.modelCode = 17826997});
    GroupValues values = Filled(21, "0");
    values[5] = "1";
    ASSERT_TRUE(drive.transfer.WriteGroup00(values, 1)) << drive.fields.m_strLastError;
    // The run-source read and its closing read, then three blocks.
    ASSERT_EQ(drive.Frames().size(), 5u);
    EXPECT_EQ(drive.Frames()[1], "01 03 00 02 00 02 65 CB");
    EXPECT_EQ(drive.Frames()[2], "01 10 00 00 00 01 02 00 00 A6 50");
}

TEST(R640Write, Group00ComparesTextsThenValues) {
    struct Case {
        const char* p0005;
        const char* p0006;
        uint16_t runSource;
        const char* message;  // empty: written
    };
    const Case cases[] = {
        {"1", "1", 0, "The value of parameter 00-05 and 00-06 can't be same!"},
        {"1", "1.0", 2, "The value of parameter 00-05 and 00-06 can't be the same!"},
        {"1", "1.0", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        R640Drive drive({.modelCode = 1205});
        drive.sim.SetRegister(0x0002, c.runSource);
        GroupValues values = Filled(20, "0");
        values[4] = c.p0005;
        values[5] = c.p0006;
        EXPECT_EQ(drive.transfer.WriteGroup00(values, 1), *c.message == '\0');
        EXPECT_EQ(drive.fields.m_strLastError, c.message);
    }
}

// Texts become register values exactly; a text that is no number or does
// not fit 16 bits refuses the group with the parameter named, nothing sent.
TEST(R640Write, ValuesAreExactOrRefused) {
    struct Case {
        const char* text;
        int64_t sent;  // -1: refused
    };
    const Case cases[] = {{"0.29", 29},  {"12.345", 1234}, {"655.35", 65535}, {"655.36", -1},
                          {"-0.01", -1}, {"abc", -1},      {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        R640Drive drive;
        GroupValues values = Filled(25, "0");
        values[1] = c.text;  // 05-01, x100
        const bool written = drive.transfer.WriteGroup05(values, 1);
        EXPECT_EQ(written, c.sent >= 0) << drive.fields.m_strLastError;
        if (c.sent >= 0) {
            EXPECT_EQ(drive.sim.GetRegister(0x0501), c.sent);
        } else {
            EXPECT_TRUE(drive.Frames().empty());
            EXPECT_NE(drive.fields.m_strLastError.find("05-01"), std::string::npos)
                << drive.fields.m_strLastError;
        }
    }
}

TEST(R640Write, Parameter0101DropsDecimalsBeforeScaling) {
    R640Drive drive({.modelCode = 1205, .firmware = 1.5f});
    GroupValues values = Filled(12, "0");
    values[1] = "50.5";
    ASSERT_TRUE(drive.transfer.WriteGroup01(values, 1)) << drive.fields.m_strLastError;
    EXPECT_EQ(drive.sim.GetRegister(0x0101), 500);
    EXPECT_EQ(Blocks(drive), (std::vector<std::string>{"0100 2", "010A 2"}));
}

TEST(R640Write, BlocksByVariant) {
    struct Case {
        int modelCode;
        float firmware;
        int group;
        std::vector<std::string> blocks;
    };
    const Case cases[] = {
        {1202, 1.31f, 1, {"0100 1", "010A 2"}},
        {1202, 1.32f, 1, {"0100 2", "010A 2"}},
        {17826997, 1.5f, 1, {"0100 2", "010A 9"}},
        {1205, 1.0f, 2, {"0200 1", "0201 3"}},
        {1205, 1.1f, 2, {"0200 1", "0201 3", "0204 1"}},
        {1202, 1.31f, 2, {"0200 1", "0202 2"}},
        {17826997, 1.03f, 2, {"0200 1", "0201 3", "0204 1", "0205 5", "020D 5", "0212 2"}},
        {1205, 1.4f, 8, {"0800 10", "080A 2"}},
        {1205, 1.39f, 8, {"0800 10"}},
        {1202, 1.31f, 8, {"0800 4", "0805 5"}},
        {17826997, 1.04f, 8, {"0800 10", "080A 7", "0811 2"}},
        {1205, 1.5f, 9, {"0906 4"}},
        {1205, 0.3f, 7, {"0700 9"}},
        {1205, 1.5f, 13, {"0D03 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modelCode << " " << c.firmware << " group " << c.group);
        R640Drive drive({.modelCode = c.modelCode, .firmware = c.firmware});
        drive.sim.SetRegister(0x0201, 1000);  // 02-00 below the drive's 02-01
        GroupValues values = Filled(25, "1");
        values[1] = "50";  // 02-01 above the drive's 02-00
        ASSERT_TRUE(drive.transfer.WriteGroup(c.group, values, 1)) << drive.fields.m_strLastError;
        EXPECT_EQ(Blocks(drive), c.blocks);
    }
}

TEST(R640Write, Group13PageAdds1308) {
    R640Drive drive;
    ASSERT_TRUE(drive.transfer.WriteGroup13Page(Filled(9), 1)) << drive.fields.m_strLastError;
    EXPECT_EQ(Blocks(drive), (std::vector<std::string>{"0D03 4", "0D08 1"}));
}

// With curve 7 each V/F point is checked against the drive's neighbours
// after the points before it went out.
TEST(R640Write, VfPointsAreCheckedAgainstTheDrive) {
    R640Drive drive({.modelCode = 1205, .firmware = 1.5f});
    GroupValues values = Filled(12, "0");
    values[0] = "7";
    const char* points[] = {"50.00", "380.0", "25.00", "190.0",
                            "10.00", "100.0", "5.00",  "120.0"};  // 01-02..01-09
    for (int i = 0; i < 8; ++i) values[static_cast<size_t>(2 + i)] = points[i];
    EXPECT_FALSE(drive.transfer.WriteGroup01(values, 1));
    EXPECT_EQ(drive.fields.m_strLastError, "when 01-07>=01-09,the parameter can be writed into inverter!");
    EXPECT_EQ(drive.sim.GetRegister(0x0108), 500);  // 01-08 went out before the refusal
    EXPECT_EQ(drive.sim.GetRegister(0x0109), 0);
}

TEST(R640Write, RefusalsBeforeSending) {
    struct Case {
        int group;
        std::vector<std::string> texts;
        const char* message;
    };
    const Case cases[] = {
        {10, {"1", "1"}, "The value of parameter 10-00 and 10-01can't be same!"},
        {2,
         {"100.0", "200.0"},
         "The value of 02-00 must be less than the value of 02-01!"},  // drive 02-01 is 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        R640Drive drive;
        GroupValues values = Filled(23, "0");
        for (size_t i = 0; i < c.texts.size(); ++i) values[i] = c.texts[i];
        EXPECT_FALSE(drive.transfer.WriteGroup(c.group, values, 1));
        EXPECT_EQ(drive.fields.m_strLastError, c.message);
        EXPECT_TRUE(Blocks(drive).empty());
    }
}

TEST(R640Write, BlockFailureNamesStationAndGroup) {
    struct Case {
        drivesim::Fault fault;
        int group;
        const char* message;
    };
    const Case cases[] = {
        {{.kind = drivesim::FaultKind::Silence}, 4, "Station Num 3:write parameter group 4 TimeOut!"},
        {{.kind = drivesim::FaultKind::Silence, .skip = 1},
         5,
         "Station Num 3:write parameter group 5 TimeOut!"},
        {{.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x54},
         4,
         "Station Num 3:write parameter group 4 DATA Over Range"},
        // The drive took it and then said nothing readable.
        {{.kind = drivesim::FaultKind::BadCrc, .times = -1},
         12,
         "Station Num 3:write parameter group 12 CRC parity error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        R640Drive drive({.stations = {3}});
        drive.ExpectTimeoutsOnlyAtFaults();
        drive.sim.InjectFault(c.fault);
        EXPECT_FALSE(drive.transfer.WriteGroup(c.group, Filled(25, "1"), 3));
        EXPECT_EQ(drive.fields.m_strLastError, c.message);
    }
}

// Another device on the line: a byte that makes no frame comes ahead of
// each of the write's replies, which then do not come through; or the line
// never falls
// quiet (a byte that may begin a frame every 5 ms), and nothing is sent. The
// message names the station and the group, and says so. Over TCP and a
// pseudo terminal.
TEST(R640Write, AnotherDeviceOnTheLineIsToldAsSuch) {
    const struct {
        const char* name;
        drivesim::Chatter talker;
        drivesim::FaultKind fault;
        int text;
    } cases[] = {
        {"replies spoilt behind noise", {.times = 0}, drivesim::FaultKind::BadCrc, kStrOtherTalker},
        {"a line that never falls quiet",
         {.bytes = {0x01}, .every = std::chrono::milliseconds(5)},
         drivesim::FaultKind::None,
         kStrLineBusy},
    };
    // A busy machine may hold the talker's thread back for a frame stall,
    // a lull in which the write rightly goes out: such a run of the never
    // quiet line tells nothing and is made again on a fresh link.
    const auto lull = std::chrono::nanoseconds(kPeerFrameStallNs) - std::chrono::milliseconds(10);
    for (const bool pty : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pty ? ", pseudo terminal" : ", TCP"));
            const bool keepsBusy = c.talker.times < 0;
            for (int run = 0;; ++run) {
                R640Drive drive({.pty = pty, .stations = {3}});
                drive.ExpectTimeouts();
                if (c.fault != drivesim::FaultKind::None)
                    drive.sim.InjectFault({.kind = c.fault, .times = -1, .leadingBytes = {0x00}});
                if (c.talker.times != 0) {
                    drive.sim.StartChatter(c.talker);
                    ASSERT_TRUE(drive.sim.WaitForWrites(1, kReplyPatienceMs));
                }
                const bool written = drive.transfer.WriteGroup(12, Filled(25, "1"), 3);
                drive.sim.StopChatter();
                if (keepsBusy && run < 8 && LongestQuiet(drive.sim.WriteLog(), c.talker.bytes) >= lull)
                    continue;
                EXPECT_FALSE(written);
                EXPECT_EQ(drive.fields.m_strLastError,
                          "Station Num 3:write parameter group 12 " + LoadString(c.text));
                break;
            }
        }
}

// The read of the run source inside a write of group 00 fails: a silent
// drive leaves "Communication error!"; a line that another device keeps busy
// (a 0x01 every 5 ms) says so, and nothing is written. A busy machine may
// hold the talker back for a lull: such a run tells nothing and is made
// again on a fresh link.
TEST(R640Write, RunSourceReadFailureLeavesAMessage) {
    const auto lull = std::chrono::nanoseconds(kPeerFrameStallNs) - std::chrono::milliseconds(10);
    const drivesim::Chatter busy{.bytes = {0x01}, .every = std::chrono::milliseconds(5)};
    for (const bool keptBusy : {false, true}) {
        SCOPED_TRACE(keptBusy ? "a busy line" : "a silent drive");
        for (int run = 0;; ++run) {
            R640Drive drive;
            drive.ExpectTimeouts();
            if (keptBusy) {
                drive.sim.StartChatter(busy);
                ASSERT_TRUE(drive.sim.WaitForWrites(2, kReplyPatienceMs));
            } else {
                drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence});
            }
            GroupValues values = Filled(20, "0");
            values[4] = "1";
            const bool written = drive.transfer.WriteGroup00(values, 1);
            drive.sim.StopChatter();
            if (keptBusy && run < 8 && LongestQuiet(drive.sim.WriteLog(), busy.bytes) >= lull) continue;
            EXPECT_FALSE(written);
            EXPECT_EQ(drive.fields.m_strLastError,
                      keptBusy ? LoadString(kStrLineBusy) : std::string("Communication error!"));
            const auto log = drive.sim.RequestLog();
            EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const drivesim::LoggedRequest& r) {
                return r.bytes.size() > 1 && (r.bytes[1] == 0x06 || r.bytes[1] == 0x10);
            })) << "nothing was written";
            break;
        }
    }
}

TEST(R640Write, WriteRegistersNamesItsGroup) {
    R640Drive drive;
    const uint16_t values[] = {0, 0, 0, 0, 0};
    drive.ExpectTimeouts();
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    EXPECT_FALSE(drive.transfer.WriteRegisters(values, 1, 2, 0, 5));
    EXPECT_EQ(drive.fields.m_strLastError, "Station Num 1:write parameter group 2 TimeOut!");
    EXPECT_EQ(drive.Frames().at(0).substr(0, 17), "01 10 02 00 00 05");
}

}  // namespace
