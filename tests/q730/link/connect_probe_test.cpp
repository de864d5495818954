// The drive check of Connect and the one way the link closes after a failure.
#include "q730/link/connect_probe.h"

#include <gtest/gtest.h>

#include "link_test_support.h"
#include "q730/link/drive_command_strings.h"
#include "q730/link/link_strings.h"
#include "shared/base/string_table.h"

using namespace q730;
using drivesim::FaultKind;

namespace {

// ProbeStations asks each station in turn for its firmware word, model code and series code, and
// these tests follow it by the frames it sends. A failure or refusal stops the probe at that
// point, closes the transport and calls the link-closed handler once, while the firmware words
// gathered so far stay in the result. The last test reaches the same closed state through a
// dropped connection during an ordinary read. Head cuts a frame list to its first entries and
// accepts a count larger than the list.
std::vector<std::string> Head(const std::vector<std::string>& frames, size_t count) {
    return {frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(std::min(count, frames.size()))};
}

// The program starts out disconnected although the transport is open, as it is while a connection
// is still being checked. The log is cleared last, so the frame counts in the tests begin with the
// probe.
class Q730ConnectProbe : public ::testing::Test {
protected:
    Q730ConnectProbe() {
        link.state.connected = false;
        link.session.SetLinkClosedHandler([this] { ++closed; });
        link.ClearLog();
    }
    LinkedDrive link{{.modelCode = 46, .stations = {1, 2, 3}}};
    std::vector<int> words;
    int closed = 0;
};

TEST_F(Q730ConnectProbe, ReadsFirmwareModelAndSeriesOfEveryStation) {
    link.sim.SetRegister(drivesim::kRegFirmware, 144);
    // The third argument picks the station, so only station 3 reports this series code.
    link.sim.SetRegister(drivesim::kRegSeriesCode, 0x0420, 3);
    ASSERT_TRUE(ProbeStations(link.session, {1, 2, 3}, words));
    // Each frame holds the station, function 03, the register address, a count of one register and
    // the CRC. The order is firmware at 0D01, model at 0D00, then series at 252F.
    EXPECT_EQ(Head(link.Frames(), 3),
              (std::vector<std::string>{"01 03 0D 01 00 01 D7 66", "01 03 0D 00 00 01 86 A6",
                                        "01 03 25 2F 00 01 BE CF"}));
    EXPECT_EQ(link.Frames().size(), 9u);
    EXPECT_EQ(words, (std::vector<int>{144, 144, 144}));
    // The last station's series code sets the variant.
    EXPECT_EQ(link.document->ModelVariant(), 1);
    EXPECT_EQ(link.state.seriesCode, 0x0420);
    EXPECT_TRUE(link.ui.messages.empty());
    EXPECT_TRUE(link.transport.IsOpen());
    EXPECT_EQ(closed, 0);
}

TEST_F(Q730ConnectProbe, ASilentSecondStationClosesTheLink) {
    link.state.connected = true;  // whatever it was, a failed probe leaves no link
    link.ExpectTimeoutsOnlyAtFaults();
    // Station 1 uses up the three requests let by, so the silence meets the first read of station
    // 2.
    link.sim.InjectFault({.kind = FaultKind::Silence, .skip = 3});
    EXPECT_FALSE(ProbeStations(link.session, {1, 2, 3}, words));
    EXPECT_EQ(link.Frames().size(), 4u) << "station 1 whole, then station 2's first read";
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrTimeout)});
    EXPECT_FALSE(link.transport.IsOpen());
    EXPECT_FALSE(link.state.connected);
    EXPECT_TRUE(link.state.ladderReload);
    EXPECT_EQ(closed, 1);
    // The word of station 1 stays in the list although the probe as a whole failed.
    EXPECT_EQ(words, std::vector<int>{FirmwareWordOf(1.44f)});
}

TEST_F(Q730ConnectProbe, AnotherModelIsAskedAboutAnotherSeriesRefused) {
    // Station 1 answers 45 where the fixture's drive has 46. The question is answered with no, so
    // the probe ends after the firmware and model reads, two frames in all, and the refusal brings
    // no further message.
    link.sim.SetRegister(drivesim::kRegModelCode, 45, 1);
    link.ui.answer = false;
    EXPECT_FALSE(ProbeStations(link.session, {1, 2}, words));
    EXPECT_EQ(link.ui.questions, std::vector<std::string>{LoadString(kStrOtherModel)});
    EXPECT_TRUE(link.ui.messages.empty());
    EXPECT_EQ(link.Frames().size(), 2u);
    EXPECT_FALSE(link.transport.IsOpen());
    EXPECT_EQ(closed, 1);
}

TEST_F(Q730ConnectProbe, ADriveOfAnotherSeriesIsRefused) {
    link.sim.SetRegister(drivesim::kRegSeriesCode, 0x0110, 2);
    EXPECT_FALSE(ProbeStations(link.session, {1, 2, 3}, words));
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrNotQ730)});
    EXPECT_EQ(link.Frames().size(), 6u);
    // The refused code stays in the state. Six frames mean that stations 1 and 2 were read in full
    // and station 3 was not asked.
    EXPECT_EQ(link.state.seriesCode, 0x0110);
    EXPECT_FALSE(link.transport.IsOpen());
    EXPECT_EQ(closed, 1);
}

TEST(Q730LinkClosing, ALinkTheTransportFoundGoneLeavesTheProgramDisconnected) {
    LinkedDrive link;
    int closed = 0;
    link.session.SetLinkClosedHandler([&closed] { ++closed; });
    // Both flags start opposite to what the closing must leave behind, so the checks below see a
    // real change.
    link.state.tcpLink = true;
    link.state.ladderReload = false;
    link.sim.InjectFault({.kind = FaultKind::DropConnection});
    int value = 0;
    // This helper shows no box of its own and reports through lastError. The lost connection
    // closes the link all the same, which an ordinary time-out in this helper does not.
    EXPECT_FALSE(link.session.ReadParam1101(1, value));
    EXPECT_EQ(link.state.lastError, LoadString(kStrLinkClosed));
    EXPECT_FALSE(link.transport.IsOpen());
    EXPECT_FALSE(link.state.connected);
    EXPECT_FALSE(link.state.tcpLink);
    EXPECT_TRUE(link.state.ladderReload);
    EXPECT_EQ(closed, 1);
    // A close-style helper on the closed link: its message, and the same state.
    EXPECT_FALSE(link.session.ReadDriveCode(1, value));
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrCommError)});
    EXPECT_FALSE(link.state.connected);
}

}  // namespace
