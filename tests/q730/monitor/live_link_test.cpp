// A live window's own link: its failures stay its own, and a link the
// transport finds gone is closed for the whole program on the
// user-interface thread.
#include "q730/monitor/live_link.h"

#include <gtest/gtest.h>

#include "monitor_test_support.h"
#include "q730/link/link_strings.h"
#include "q730/monitor/status_panels.h"
#include "shared/base/string_table.h"

namespace {

using namespace std::chrono_literals;
using drivesim::FaultKind;

TEST(LiveLink, FailuresStayWithTheWindowsOwnState) {
    MonitorDrive drive;
    LiveLink live(drive.link.session);
    drive.link.state.lastError = "program";
    drive.link.ExpectTimeoutsOnlyAtFaults();
    drive.link.sim.InjectFault({.kind = FaultKind::Silence});
    TerminalPanelValues values;
    EXPECT_FALSE(PollTerminalPanel(live.Port(), 1, values));
    EXPECT_EQ(live.Session().State().lastError, LoadString(kStrTimeout));
    EXPECT_EQ(drive.link.state.lastError, "program");
    // The drive answers again: its reply is waited for however busy the
    // machine (the brief wait lasts until the drive's next reply).
    drive.link.transport.SetReplyTimeout(kReplyPatienceMs);
    EXPECT_TRUE(PollTerminalPanel(live.Port(), 1, values)) << "the link goes on";
}

TEST(LiveLink, ADroppedLinkFailsThePollAndClosesTheProgramsLink) {
    MonitorDrive drive;
    LiveLink live(drive.link.session);
    drive.link.ExpectTimeouts();
    drive.link.sim.InjectFault({.kind = FaultKind::DropConnection});
    StatusPanelValues values;
    EXPECT_FALSE(PollStatusPanel(live.Port(), 1, values));
    EXPECT_EQ(live.Session().State().lastError, LoadString(kStrLinkClosed));
    EXPECT_TRUE(drive.link.ui.PumpUntil([&] { return !drive.link.state.connected; }, 5s))
        << "the program's link is closed on the user-interface thread";
}

}  // namespace
