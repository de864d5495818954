// Single-row writes of the R640 pages against the simulated drive: the frames
// each press sends, the gates that refuse a row, and what the project keeps.
#include "pages_fixture.h"

namespace {

const std::string kLockRead = "01 03 0D 07 00 01 37 67";
const std::string kRunRead = "01 03 25 20 00 01 8E CC";

TEST_F(PagesFixture, FrequencyRowGoesOutAfterLockAndRunReads) {
    for (bool pty : {false, true}) {
        SCOPED_TRACE(pty ? "pty" : "tcp");
        Link({.pty = pty});
        ParaPageCore& page = Page(kPara00Page2A);
        page.Values().SetText(1034, "599.00");
        Press(page, 0);
        EXPECT_EQ(Frames(), (std::vector<std::string>{kLockRead, kRunRead, "01 06 00 0B E9 FC B7 D9"}));
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
        // The written text becomes the set value, and the row is no longer modified.
        EXPECT_EQ(Entry(0, 10).m_strSet, "599.00");
        EXPECT_FALSE(pageDocument->Modified(0, 10));
    }
}

TEST_F(PagesFixture, BroadcastIsWrittenWithoutReply) {
    Link();
    ParaPageCore& page = Page(kPara00Page2A);
    drive->ClearLog();
    EXPECT_TRUE(page.WriteParameter(0, "599.00", 0));
    drive->sim.WaitForRequests(1, 1000);
    EXPECT_EQ(Frames(), std::vector<std::string>{"00 06 00 0B E9 FC B6 08"});
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(100)});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PagesFixture, InputSenseDigitsAreOneBitField) {
    Link();
    ParaPageCore& page = Page(kPara03Page1);
    const int lists[] = {1031, 1032, 1033, 1077, 1078};
    const int digits[] = {1, 0, 0, 1, 1};
    for (int i = 0; i < 5; ++i) page.Values().SetSelection(lists[i], digits[i]);
    Press(page, 8);
    ASSERT_EQ(Writes(), std::vector<std::string>{"01 06 03 09 00 13 18 41"});
    EXPECT_EQ(Entry(3, 8).m_strSet, "10011");
}

TEST_F(PagesFixture, LowFrequencyMustStayBelowTheDrivesUpper) {
    struct Case {
        uint16_t drive0201;
        std::vector<std::string> writes;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {21, {"01 06 02 00 00 14 88 7D"}, {Text(kStrWritten)}},
        {20, {}, {Text(kStr0200Below0201)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drive0201);
        Link({.modelCode = kSecond1205});
        drive->sim.SetRegister(0x0201, c.drive0201);
        ParaPageCore& page = Page(kPara02Page1B);
        page.Values().SetText(1034, "2.0");
        Press(page, 0);
        const std::vector<std::string> frames = Frames();
        ASSERT_GE(frames.size(), 4u);
        EXPECT_EQ(frames[3], "01 03 02 01 00 01 D4 72");
        EXPECT_EQ(Writes(), c.writes);
        EXPECT_EQ(Messages(), c.messages);
    }
}

}  // namespace
