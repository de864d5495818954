// Connect's link procedure against simulated R640 drives.
#include "r640/link/link_procedure.h"

#include <gtest/gtest.h>

#include "r640_drive.h"
#include "shared/base/ui_services.h"

namespace {

// Each case sets up a simulated drive, runs LinkStations once and compares the outcome: the return
// value, the linked flag, the open transport and the text shown to the user. A failed link must
// leave the flag at 0 and the transport closed. For a successful one the station versions and the
// model name are checked as well.
struct LinkCase {
    std::vector<uint8_t> served;  // stations that answer
    StationList stations;         // the stations of the link
    int projectCode;
    uint16_t series;
    std::optional<drivesim::Fault> fault;
    bool answer;  // to the type question
    bool linked;
    std::string message;  // the last message shown, or the question asked
};

class R640Link : public testing::TestWithParam<LinkCase> {};

TEST_P(R640Link, EveryStationAnswersOrNothingIsLinked) {
    const LinkCase& c = GetParam();
    R640Drive drive({.modelCode = c.projectCode, .stations = c.served});
    HeadlessUiServices ui;
    ui.answer = c.answer;
    InstallUiServices(&ui);
    drive.transport.SetPacedPause(std::chrono::milliseconds(0));
    // Together with projectCode this decides the type question: 1205 passes with 0x0100 but raises
    // the question with 0x0110.
    drive.sim.SetRegister(0x252F, c.series);
    drive.sim.SetRegister(0x0D00, 0x04B5);
    drive.sim.SetRegister(0x0D01, 1040);
    if (c.fault) {
        drive.ExpectTimeoutsOnlyAtFaults();
        drive.sim.InjectFault(*c.fault);
    }
    drive.fields.m_stations = c.stations;
    EXPECT_EQ(LinkStations(drive.session, drive.transport), c.linked);
    InstallUiServices(nullptr);
    EXPECT_EQ(drive.fields.m_bLinked, c.linked ? 1 : 0);
    EXPECT_EQ(drive.transport.IsOpen(), c.linked);
    // A message wins over a question; with neither, the text is empty.
    const std::string shown = !ui.messages.empty()    ? ui.messages.back()
                              : !ui.questions.empty() ? ui.questions.back()
                                                      : "";
    EXPECT_EQ(shown, c.message);
    if (c.message.ends_with("3!")) {
        // The last frame is the Modbus read of one register, 0x0D01, from station 3, so nothing
        // was sent after it went unanswered.
        EXPECT_EQ(drive.Frames().back(), "03 03 0D 01 00 01 D6 84");
    }
    if (c.linked) {
        EXPECT_EQ(drive.fields.m_stationVersions, std::vector<int>(c.stations.size(), 1040));
        EXPECT_EQ(drive.fields.m_strDriveModelName, c.series == 0x0110 ? "M7-6300-E2P5" : "R640-2P5-Hxx");
    }
}

// The skip counts place the faults: the silence falls on station 3 after station 1 has answered.
// They depend on how many requests the procedure sends, so a change there moves them.
const drivesim::Fault kSilent3{.kind = drivesim::FaultKind::Silence, .skip = 7};
const drivesim::Fault kException{.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x52, .skip = 1};

// 17826997 is 0x011004B5: the series 0x0110 above 0x04B5, which is 1205. It therefore links to
// series 0x0110 without a question, while plain 1205 links there just when the answer is yes.
INSTANTIATE_TEST_SUITE_P(
    Cases, R640Link,
    testing::Values(
        LinkCase{{1, 3}, {1, 3}, 1205, 0x0100, {}, true, true, ""},
        LinkCase{{1}, {1}, 17826997, 0x0110, {}, true, true, ""},
        LinkCase{{1, 3}, {1, 3}, 1205, 0x0100, kSilent3, true, false, "The station num connect failure :3!"},
        LinkCase{{1},
                 {1},
                 1205,
                 0x0110,
                 {},
                 false,
                 false,
                 "Inverter's type may be not match you select type.Continue ?"},
        LinkCase{{1},
                 {1},
                 1205,
                 0x0110,
                 {},
                 true,
                 true,
                 "Inverter's type may be not match you select type.Continue ?"},
        LinkCase{{1}, {1}, 1205, 0x0100, kException, true, false, "Address Error "}));

}  // namespace
