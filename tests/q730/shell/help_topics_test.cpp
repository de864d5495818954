/*
 * Checks how a position in the ladder editor leads to a help page: from grid cell to element text,
 * from element text to topic, and from topic to file, anchor and URL. The fixture fills three
 * program lines that the cell tests read, while the topic and page tests use plain strings and
 * need no program.
 */
#include "q730/shell/help_topics.h"

#include <gtest/gtest.h>

#include "q730/ladder/ladder_program.h"

using namespace q730;

namespace {

// The three contacts go to the slots' own offsets, so `contacts` must hold at least three
// characters; a space stands for an empty slot. The coil takes bytes 12 to 15, ending in the
// number "01".
LadderLine MakeLine(const char* contacts, uint8_t coilPrefix, char coilLetter) {
    LadderLine line = LadderLine::Fresh();
    for (int slot = 0; slot < 3; ++slot)
        line.bytes[LadderLine::Offset(slot)] = static_cast<uint8_t>(contacts[slot]);
    line.bytes[12] = coilPrefix;
    line.bytes[13] = static_cast<uint8_t>(coilLetter);
    line.bytes[14] = '0';
    line.bytes[15] = '1';
    return line;
}

class HelpElement : public ::testing::Test {
protected:
    void SetUp() override {
        program.Blank();
        program.SetLine(0, MakeLine("IiT", LadderLine::PulseCoil, 'Q'));
        program.SetLine(1, MakeLine("M C", 'A', 'S'));
        program.SetLine(2, MakeLine("F G", 'M', 'D'));
    }
    LadderProgram program;
};

TEST_F(HelpElement, ElementOfEachColumn) {
    EXPECT_EQ(HelpElementAt(program, {0, 0}), "I");
    EXPECT_EQ(HelpElementAt(program, {2, 0}), "i");
    EXPECT_EQ(HelpElementAt(program, {4, 0}), "T");
    EXPECT_EQ(HelpElementAt(program, {6, 0}), "Q");
    // Contacts sit in the even columns 0, 2 and 4 and the coil in column 6; the odd column 1 holds
    // no element.
    EXPECT_EQ(HelpElementAt(program, {1, 0}), "");
    EXPECT_EQ(HelpElementAt(program, {6, 1}), "AS");
    EXPECT_EQ(HelpElementAt(program, {6, 2}), "MD");
    EXPECT_EQ(HelpElementAt(program, {2, 1}), " ");
}

TEST_F(HelpElement, CommentLinesShiftTheProgramLines) {
    program.Range(LadderProgram::LineFlagsStart + 1, 1)[0] = 1;  // display line 1 is a comment line
    EXPECT_EQ(HelpElementAt(program, {0, 1}), "");
    EXPECT_EQ(HelpElementAt(program, {6, 2}), "AS");
}

TEST(HelpTopic, TopicsOfTheElements) {
    EXPECT_EQ(HelpTopicForElement("Q"), "::/LadderToolsBar.htm#Q");
    EXPECT_EQ(HelpTopicForElement("D"), "::/LadderToolsBar.htm#D");
    EXPECT_EQ(HelpTopicForElement("G"), "::/FunctionBlock.htm#G");
    EXPECT_EQ(HelpTopicForElement("MD"), "::/FunctionBlock.htm#MD");
    for (const char* none : {"i", " ", "", "S", "L"}) EXPECT_EQ(HelpTopicForElement(none), "") << none;
}

TEST(HelpTopic, PagesAndUrls) {
    const HelpPage page = HelpPageForTopic("::/FunctionBlock.htm#AS");
    EXPECT_EQ(page.file, "FunctionBlock.htm");
    EXPECT_EQ(page.anchor, "AS");
    EXPECT_EQ(HelpPageForTopic("").file, "index.htm");
    EXPECT_EQ(HelpFolder("/opt/M7-H4100 Ferrowen/", "Q730Help"), "/opt/M7-H4100 Ferrowen/Uiskin/Q730Help/");
    EXPECT_EQ(FileUrl("/opt/M7-H4100 Ferrowen/a#b.htm", "T"), "file:///opt/M7-H4100%20Ferrowen/a%23b.htm#T");
}

}  // namespace
