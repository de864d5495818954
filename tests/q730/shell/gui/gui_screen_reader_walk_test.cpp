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
constexpr int kWalkedModel = 33;

class Q730ScreenReader : public testing::Test {
protected:
    // The program started with a project, its drive on a pseudo-terminal.
    void SetUp() override {
        ASSERT_TRUE(bus.Running());
        port = drive.StartPty();
        ASSERT_TRUE(session.StartWithProject(kWalkedModel));
    }
    screen_reader_walk::Program Program(AccessibleWalker* reader) {
        return {session.Frame(), session.dialogs, "Drive", "Parameter", "Parameter",
                [this] { return session.Frame().Drive().connected; }, reader};
    }

    // Started before the program, whose toolkit looks for it as it starts.
    AccessibilityBus bus;
    drivesim::DriveSim drive{drivesim::Options{.stations = {1}, .modelCode = kWalkedModel}};
    GuiSession session;
    std::string port;
};

TEST_F(Q730ScreenReader, ConnectionsAndCancelledFileChoosersLeaveTheToolkitNothingToComplainOf) {
    AccessibleWalker reader;
    screen_reader_walk::Walk(Program(&reader), port);
}

// The walk twice with no screen reader of the user's own, while
// screen-reading tools come and go (a fresh client every fifth of a second
// finding, reading and dumping the program's windows), each asking the
// objects of the windows that went before it came.
TEST_F(Q730ScreenReader, ReadersThatComeAndGoLeaveTheToolkitNothingToComplainOf) {
    ComingAndGoingReaders readers;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ASSERT_NO_FATAL_FAILURE(screen_reader_walk::Walk(Program(nullptr), port));
    }
    const ComingAndGoingReaders::Visits visits = readers.Stop();
    EXPECT_GT(visits.found, 0) << visits.started << " readers came";
}

}  // namespace
