// The R640 program walked as a user who does not see the screen walks it,
// a screen reader reading every window meanwhile
// (tests/support/gui/screen_reader_walk.h).
#include "support/gui/screen_reader_walk.h"

#include <gtest/gtest.h>

#include <memory>

#include "linked_program.h"

namespace {

class R640ScreenReader : public LinkedProgram {
protected:
    // Started before the program, whose toolkit looks for it as it starts.
    AccessibilityBus bus;
};

TEST_F(R640ScreenReader, ConnectionsAndCancelledFileChoosersLeaveTheToolkitNothingToComplainOf) {
    ASSERT_TRUE(bus.Running());
    const std::string port = sim.StartPty();
    ASSERT_TRUE(session.Start());
    session.Command(r640::cmd::FileNew);
    AccessibleWalker reader;
    screen_reader_walk::Walk({session.Frame(), session.dialogs, "INV", "File", "INV",
                              [&] { return session.Frame().Fields().m_bLinked == 1; }, &reader},
                             port);
}

}  // namespace
