// The R640 program's boxes read by a screen reader: each kind with its whole
// text (tests/support/gui/readable_boxes.h).
#include "support/gui/readable_boxes.h"

#include <gtest/gtest.h>

#include "r640_session.h"
#include "support/gui/accessibility_bus.h"

namespace {

class ReadableBoxes : public testing::TestWithParam<readable_boxes::Kind> {
protected:
    // The bus before the program: the toolkit looks for it as it starts.
    AccessibilityBus bus;
    R640Session session;
};

TEST_P(ReadableBoxes, AScreenReaderReadsTheWholeText) {
    ASSERT_TRUE(bus.Running());
    ASSERT_TRUE(session.Start());
    readable_boxes::ExpectEveryTextReadable(session.dialogs, GetParam(), "r640-box");
}

// The About box that a screen reader's action on the Help menu's item opens,
// read and closed by the same reader while it is open.
class BoxOfAScreenReadersAction : public WithAccessibilityBus, public testing::Test {
protected:
    R640Session session;
};

TEST_F(BoxOfAScreenReadersAction, TheReaderThatOpenedTheAboutBoxReadsItAndClosesIt) {
    ASSERT_TRUE(bus.Running());
    ASSERT_TRUE(session.Start());
    readable_boxes::ExpectBoxOfAnActionReadable(session.dialogs, "About M7-6300 Ferrowen...", "OK");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadableBoxes, readable_boxes::kKinds, readable_boxes::KindName);

}  // namespace
