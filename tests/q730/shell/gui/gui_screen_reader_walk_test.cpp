// The Q730 program walked as a user who does not see the screen walks it,
// a screen reader reading every window meanwhile
// (tests/support/gui/screen_reader_walk.h).
#include <gtest/gtest.h>

#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "q730/shell/ui/main_frame.h"
#include "support/gui/screen_reader_walk.h"

namespace {

// The model of the project and of the drive, which then link without a question.
constexpr int kModel = 33;

class Q730ScreenReader : public testing::Test {
protected:
    // Started before the program, whose toolkit looks for it as it starts.
    AccessibilityBus bus;
    drivesim::DriveSim drive{drivesim::Options{.stations = {1}, .modelCode = kModel}};
    GuiSession session;
};

TEST_F(Q730ScreenReader, ConnectionsAndCancelledFileChoosersLeaveTheToolkitNothingToComplainOf) {
    ASSERT_TRUE(bus.Running());
    const std::string port = drive.StartPty();
    ASSERT_TRUE(session.StartWithProject(kModel));
    AccessibleWalker reader;
    screen_reader_walk::Walk({session.Frame(), session.dialogs, "Drive", "Parameter", "Parameter",
                              [&] { return session.Frame().Drive().connected; }, reader},
                             port);
}

}  // namespace
