#include "shared/base/message_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// One pixel a character, as a fixed-pitch font measures whole characters.
int CharacterWidth(const std::string& line) {
    int width = 0;
    for (unsigned char c : line) width += (c & 0xC0) != 0x80;
    return width;
}

TEST(MessageWrap, LinesBreakAfterClausesAtBlanksAfterCommasOrInsideWordsTooLongForALine) {
    const struct {
        const char* text;
        int width;
        const char* wrapped;
    } cases[] = {
        {"short", 10, "short"},
        {"one two three", 7, "one two\nthree"},
        {"one two three", 8, "one two\nthree"},
        {"first line\nsecond one here", 10, "first line\nsecond one\nhere"},
        {"abcdefghij", 4, "abcd\nefgh\nij"},
        {"a verylongword b", 5, "a\nveryl\nongwo\nrd b"},
        {"读取参数读取参数", 3, "读取参\n数读取\n参数"},  // no blanks: whole characters
        {"x", 0, "x"},                                    // a line takes a character at least
        {"", 5, ""},
        {"ab\n\ncd", 5, "ab\n\ncd"},
        // After a comma where a blank comes later or not at all; at a blank
        // behind a comma the blank goes.
        {"11-64,11-65,11-66", 13, "11-64,11-65,\n11-66"},
        {"23-60,23-71", 9, "23-60,\n23-71"},
        {"writed,please write", 16, "writed,please\nwrite"},
        {"said,thennow", 10, "said,\nthennow"},
        {"one, two", 6, "one,\ntwo"},
        // After the colon that ends a clause filling half the line or more:
        // the next clause stands whole on its line; a short one does not count.
        {"STOP went ahead of it: that was not sent.", 30, "STOP went ahead of it:\nthat was not sent."},
        {"It stopped: nothing was sent to the drive at all.", 30,
         "It stopped: nothing was sent\nto the drive at all."},
        {"Time 12:30 was set before it: see the log now", 32, "Time 12:30 was set before it:\nsee the log now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WrapText(c.text, c.width, CharacterWidth), c.wrapped);
    }
}

// A long list of codes (a write's parameters the drive does not take) is
// wrapped line by line: what is measured for each line is about as long as
// the line, not the whole rest of the list (measuring a text costs the
// window thread in proportion to its length: the list's box took 30 ms).
TEST(MessageWrap, ALongListIsMeasuredAboutALineAtATime) {
    std::string codes = "Not written:";
    for (int code = 0; code < 900; ++code) codes += (code ? "," : " ") + std::to_string(10 + code % 90) + "-00";
    size_t measured = 0;
    const auto measure = [&measured](const std::string& line) {
        measured += line.size();
        return CharacterWidth(line);
    };
    const std::string wrapped = WrapText(codes, 90, measure);
    // The first line holds 12 codes after the words, the others 15.
    EXPECT_EQ(wrapped.substr(0, wrapped.find('\n')), "Not written: " + codes.substr(13, 72));
    EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), '\n'), 60);
    EXPECT_LT(measured, 20 * codes.size()) << "measured " << measured << " characters of " << codes.size();
}

TEST(MessageWrap, BoxesStayAbout600PixelsWideAndOnNarrowScreens) {
    EXPECT_EQ(MessageBoxWidthLimit(1024), 600);
    EXPECT_EQ(MessageBoxWidthLimit(1600), 600);
    EXPECT_EQ(MessageBoxWidthLimit(500), 460);
}

}  // namespace
