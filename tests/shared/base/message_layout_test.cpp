#include "shared/base/message_layout.h"

#include <gtest/gtest.h>

void PrintTo(const LayoutRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

// A 200 x 80 window with a 20-pixel caption; the button 60 x 20, 10 pixels
// above the bottom edge; 10 pixels of room for text above it.
const LayoutRect kErrWindow{100, 100, 300, 180};
const LayoutRect kErrClient{0, 0, 200, 60};
const LayoutRect kErrButton{170, 150, 230, 170};

TEST(ErrorDialogLayout, ShortTextKeepsTheSizeAndCentresTheButton) {
    const MessageLayout l = LayoutErrorDialog(kErrWindow, kErrClient, kErrButton, {50, 8});
    EXPECT_EQ(l.window, kErrWindow);
    EXPECT_EQ(l.buttons.at(0), (LayoutRect{70, 30, 130, 50}));
    EXPECT_EQ(l.text, (LayoutRect{20, 10, 70, 18}));
}

TEST(ErrorDialogLayout, WideTextWidensByForty) {
    const MessageLayout l = LayoutErrorDialog(kErrWindow, kErrClient, kErrButton, {300, 8});
    EXPECT_EQ(l.window, (LayoutRect{100, 100, 440, 180}));
    EXPECT_EQ(l.buttons.at(0).left, 340 / 2 - 30);
}

TEST(ErrorDialogLayout, TallTextGrowsByTheMissingHeight) {
    const MessageLayout l = LayoutErrorDialog(kErrWindow, kErrClient, kErrButton, {50, 54});
    EXPECT_EQ(l.window, (LayoutRect{100, 100, 300, 224}));
    // The button keeps its 10 pixels from the bottom edge.
    EXPECT_EQ(l.buttons.at(0), (LayoutRect{70, 74, 130, 94}));
}

// A 176 x 84 window; Yes and No 52 x 28, 6 pixels above the bottom edge.
const LayoutRect kAskWindow{100, 100, 276, 184};
const LayoutRect kAskClient{0, 0, 176, 64};
const LayoutRect kYes{128, 150, 180, 178};
const LayoutRect kNo{200, 150, 252, 178};

TEST(QuestionDialogLayout, ShortTextKeepsTheButtonOffsets) {
    const MessageLayout l = LayoutQuestionDialog(kAskWindow, kAskClient, kYes, kNo, {100, 10});
    EXPECT_EQ(l.window, kAskWindow);
    EXPECT_EQ(l.buttons.at(0), (LayoutRect{28, 30, 80, 58}));
    EXPECT_EQ(l.buttons.at(1), (LayoutRect{100, 30, 152, 58}));
    EXPECT_EQ(l.text, (LayoutRect{10, 10, 110, 20}));
}

TEST(QuestionDialogLayout, WideTallTextShiftsButtonsByHalfTheWidening) {
    const MessageLayout l = LayoutQuestionDialog(kAskWindow, kAskClient, kYes, kNo, {200, 40});
    EXPECT_EQ(l.window, (LayoutRect{100, 100, 320, 214}));
    EXPECT_EQ(l.buttons.at(0), (LayoutRect{50, 60, 102, 88}));
    EXPECT_EQ(l.buttons.at(1), (LayoutRect{122, 60, 174, 88}));
}

}  // namespace
