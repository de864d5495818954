// What the Q730 pages do without a write: fill, exchange, CheckValues with
// its slack, the commit rule, the live filters and the run-time captions.
#include "pages_test_support.h"

namespace {

// Works on single pages through their value store: a text or selection goes in, and the tests look
// at which text is kept, whether the check passes, which message is shown and which captions come
// out. SetUp links a drive before each test of the fixture. Where filling is under test, the
// project's entries are changed before Page is called, since the fields take their texts from
// them; captions instead follow the drive's state at the moment they are asked for.
class PageChecks : public PagesFixture {
protected:
    void SetUp() override { Link(); }
};

TEST_F(PageChecks, CheckValuesTakesTheRangeWithItsSlack) {
    struct Case {
        const PageTable* page;
        int control;
        const char* text;
        bool passes;
        const char* kept;  // the member after a passing check
        // A refusal names the parameter and its range; none: the plain message.
        const char* code = nullptr;
        const char* range = nullptr;
    };
    // The slack is at least 0.0000005 and less than 0.000001: with a minimum of 0.1, the text
    // 0.0999995 passes and is kept as 0.1, while 0.099999 is refused. The upper end behaves alike
    // at 109.0. An empty number becomes 0.0 and passes for 00-13 because its range starts there.
    const Case cases[] = {
        {&kPara00Page2, 1071, "0.1", true, "0.1"},
        {&kPara00Page2, 1071, "0.0999995", true, "0.1"},
        {&kPara00Page2, 1071, "0.099999", false, nullptr, "00-12", "0.1~109.0"},
        {&kPara00Page2, 1071, "109.0000005", true, "109.0"},
        {&kPara00Page2, 1071, "109.000001", false, nullptr, "00-12", "0.1~109.0"},
        {&kPara00Page2, 1072, "", true, "0.0"},
        {&kPara00Page2, 1072, "1x", false, nullptr, "00-13", "0.0~109.0"},
        {&kPara00Page2, 1077, "300.00", true, "300.00"},
        {&kPara00Page2, 1077, "300.01", false, nullptr, "00-18", "0.00~300.00"},
        {&kPara02Page1, 1076, "5.0", true, "5.0"},
        {&kPara04Page1, 1073, "-100.1", false, nullptr, "04-03", "-100.0~100.0"},
        {&kPara04Page1, 1073, "-100.0", true, "-100.0"},
        {&kPara03Page4, 1076, "655.34", true, "655.34"},
        {&kPara03Page4, 1076, "655.35", false, nullptr, "03-49", "0.00~655.34"},
        {&kPara01Page1, 1071, "1A", true, "1A"},
        {&kPara01Page1, 1071, "1G", false, nullptr},
        {&kPara01Page1, 1071, "f", true, "F"},
        {&kPara00Page4, 1077, "00-00", false, nullptr},
        {&kPara00Page4, 1077, "24-08", true, "24-08"},
        {&kPara00Page4, 1077, "24-09", false, nullptr},
        {&kPara03Page3, 1071, "49", false, nullptr, "03-31", "50~32000"},
        {&kPara03Page3, 1071, "32000", true, "32000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.page->name << " " << c.control << " " << c.text);
        // The empty 1072 passes right after 109.000001 was refused in 1071 of the same page, so a
        // refused text must be gone by the next call of Page.
        ParaPageCore& page = Page(*c.page);
        page.Values().SetText(c.control, c.text);
        Messages().clear();
        EXPECT_EQ(page.CheckValues(), c.passes);
        if (c.passes) {
            EXPECT_EQ(page.Values().Text(c.control), c.kept);
        } else {
            const std::string refusal =
                c.code ? Text(kStrOutOfRangeOf, {c.code, c.range}) : Text(kStrOutOfRange);
            EXPECT_EQ(Messages(), std::vector<std::string>{refusal});
        }
    }
}

// Filling takes 260 over as it stands, though 00-35 ends at 250. The exchange then refuses on each
// call until the edit is corrected, whichever row asked for it.
TEST_F(PageChecks, AProjectValueOutsideAnIntegerEditShowsAndFailsEveryExchange) {
    drive->Group(0).entries[31].setValue = "260";
    ParaPageCore& page = Page(kPara00Page4);
    EXPECT_EQ(page.Values().Text(1079), "260");
    EXPECT_FALSE(page.Exchange());
    EXPECT_EQ(Messages().back(), Text(kStrWholeNumberRange, {"00-35", "0~250"}));
    Press(page, 3);  // a row write stops at the exchange
    // Row 3 is 00-41, not the row at fault, and still not even a read reaches the drive.
    EXPECT_TRUE(drive->Requests().empty());
    page.Values().SetText(1079, "250");
    EXPECT_TRUE(page.Exchange());
}

// The text is formatted first and then compared: with m_strSent where the row has been sent,
// otherwise with the project's value. A difference raises the parameter's flag; equality leaves
// the flag as it was.
TEST_F(PageChecks, CommitComparesWithTheSentTextOrTheProject) {
    ParaPageCore& page = Page(kPara00Page2);
    ParamGroup& entries = drive->Group(0);
    entries.entries[13].setValue = "0.0";
    // Raised beforehand so that 00-14, whose text equals the one sent, can show that an older flag
    // stays standing.
    drive->document->SetParamChanged(0, 14);
    page.Values().SetText(1072, "0");     // 00-13 unchanged once formatted
    page.Values().SetText(1073, "12.5");  // 00-14 changed
    page.m_bRowSent[4] = 1;               // 00-14 written before as 12.5
    page.m_strSent[4] = "12.5";
    page.Values().SetText(1074, "7.0");  // 00-15 written as 6.0, then changed
    page.m_bRowSent[5] = 1;
    page.m_strSent[5] = "6.0";
    page.Commit();
    EXPECT_EQ(entries.entries[13].setValue, "0.0");
    EXPECT_FALSE(drive->document->IsParamChanged(0, 13));
    EXPECT_EQ(entries.entries[14].setValue, "12.5");
    EXPECT_TRUE(drive->document->IsParamChanged(0, 14)) << "a flag is never cleared by a commit";
    EXPECT_TRUE(drive->document->IsParamChanged(0, 15));
    EXPECT_EQ(entries.entries[15].setValue, "7.0");
}

TEST_F(PageChecks, AListWithoutSelectionKeepsItsText) {
    drive->Group(2).entries[6].setValue = "1";  // no item of 02-07 stands for 1
    ParaPageCore& page = Page(kPara02Page1);
    EXPECT_EQ(page.Values().Selection(1002), -1);
    // If a selection of -1 were not passed over, the commit would replace a value the list cannot
    // show, and opening the page would be enough to alter the project.
    page.Commit();
    EXPECT_EQ(drive->Group(2).entries[6].setValue, "1");
    EXPECT_FALSE(drive->document->IsParamChanged(2, 6));
    // Digits of a fixed list other than 0 select nothing either.
    drive->Group(3).entries[8].setValue = "1011";
    ParaPageCore& inputs = Page(kPara03Page1);
    // Each list is judged by itself: from the one text 1011, list 1007 gets no selection while
    // list 1023 gets its item 1.
    EXPECT_EQ(inputs.Values().Selection(1007), -1);
    EXPECT_EQ(inputs.Values().Selection(1023), 1);
}

TEST_F(PageChecks, FiltersOfTheQ730Rows) {
    struct Case {
        const PageTable* page;
        int control;
        const char* before;
        const char* typed;
        const char* kept;
        bool message;
    };
    // A text still being typed has to pass, so a lone "-" is kept in a signed edit. For 20-18 the
    // text "-10" is kept but "-11" falls back to "-1". Some refusals are silent and some bring a
    // message, as 251 does for 00-35.
    const Case cases[] = {
        {&kPara02Page1, 1072, "999.9", "999.95", "999.9", false},
        {&kPara02Page1, 1071, "60", "601", "60", false},
        {&kPara02Page1, 1073, "6000", "60001", "6000", true},
        {&kPara00Page4, 1079, "25", "", "25", true},
        {&kPara00Page4, 1079, "25", "251", "25", true},
        {&kPara04Page1, 1071, "1.23", "1.234", "1.23", false},
        {&kPara04Page1, 1073, "-10", "-100.5", "-10", false},
        {&kPara04Page1, 1073, "5", "5-2", "5", false},
        {&kPara04Page2, 1072, "5", "-5", "5", false},
        {&kPara01Page1, 1071, "1", "10", "1", false},
        {&kPara01Page1, 1071, "F", "FF", "FF", false},
        {&kPara00Page5, 1077, "24-0", "24-09", "24-0", false},
        {&kPara03Page2, 1071, "", "-", "-", false},
        {&kPara03Page3, 1071, "3200", "32001", "3200", false},
        {&kPara03Page4, 1076, "655.3", "655.35", "655.3", false},
        {&kPara02Page2, 1071, "30", "301", "30", false},
        // Signed rows of groups 18 and 20, the bounds of groups 14 and 21.
        {&kPara18Page1, 1072, "-0.55", "-0.555", "-0.55", false},
        {&kPara18Page1, 1072, "-1", "-1.5", "-1", false},
        {&kPara18Page1, 1072, "0.5", "0.5-", "0.5", false},
        {&kPara18Page1, 1072, "", "-", "-", false},
        {&kPara20Page2, 1077, "", "-", "-", false},
        {&kPara20Page2, 1077, "-1", "-10", "-10", false},
        {&kPara20Page2, 1077, "-1", "-11", "-1", false},
        {&kPara20Page2, 1077, "1", "1.", "1", false},
        {&kPara20Page2, 1077, "1", "1-", "1", false},
        {&kPara14Page1, 1071, "999", "10000", "999", true},
        {&kPara14Page2, 1077, "6553", "65535", "65535", false},
        {&kPara14Page4, 1079, "5", "0", "5", false},
        {&kPara21Page1, 1071, "16", "161", "16", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.page->name << " " << c.control << " " << c.typed);
        ParaPageCore& page = Page(*c.page);
        // Filter answers with this text when it turns the typed one down, so it must be in the
        // store before the call.
        page.Values().SetText(c.control, c.before);
        std::string message;
        EXPECT_EQ(page.Filter(c.control, c.typed, &message), c.kept);
        EXPECT_EQ(!message.empty(), c.message) << message;
    }
}

TEST_F(PageChecks, RunTimeCaptionsFollowFlagClassAndPulseInput) {
    drive->state.frame.modelCode = 40;
    ParaPageCore& curve = Page(kPara01Page1);
    EXPECT_EQ(curve.Captions(),
              (std::vector<std::pair<int, std::string>>{
                  {1019, "0.2~510.0"}, {1020, "0.0~510.0"}, {1021, "0.0~510.0"}, {1022, "0.0~510.0"}}));
    // The same page is asked again: captions are worked out at the call from the current model
    // code, so no new page is needed.
    drive->state.frame.modelCode = 20;
    EXPECT_EQ(curve.Captions().front().second, "0.1~255.0")
        << "the template text for a model of neither class";
    drive->state.highFrequency = 1;
    ParaPageCore& times = Page(kPara00Page2);
    EXPECT_EQ(times.Captions(), (std::vector<std::pair<int, std::string>>{{1019, "0.0~400.0"}}));
    // 03-30 on the second page of group 03 sets the third page's range of 03-31 at once.
    ParaPageCore& second = Page(kPara03Page2);
    ParaPageCore& third = Page(kPara03Page3);
    EXPECT_EQ(third.Captions().front().second, "50~32000");
    second.Values().SetSelection(1009, 1);
    second.SelectionChanged(1009);
    EXPECT_EQ(third.Captions().front().second, "10~1000");
    // 1001 fits the former 50~32000 but not 10~1000, so caption and check must draw on the same
    // range.
    third.Values().SetText(1071, "1001");
    EXPECT_FALSE(third.CheckValues());
}

TEST_F(PageChecks, LabelsShowTheCodesAndTheHighlightedRow) {
    ParaPageCore& page = Page(kPara00Page5);
    EXPECT_EQ(page.RowCount(), 9);
    EXPECT_EQ(page.LabelOf(0), "00-48");
    EXPECT_EQ(page.LabelOf(8), "00-56");
    // The argument counts through the whole group and not the page: 45 turns row 5 red, which puts
    // this page's first row at 40.
    page.SetHighlightRow(45);
    for (int row = 0; row < page.RowCount(); ++row) EXPECT_EQ(page.IsRed(row), row == 5);
    page.SetHighlightRow(15);
    for (int row = 0; row < page.RowCount(); ++row) EXPECT_FALSE(page.IsRed(row));
}

// Bit 0 becomes the leftmost character, so 6, binary 110, reads 011. Higher bits are dropped: 15
// gives the same text as 7.
TEST(BitsToText3, LowThreeBitsBitZeroFirst) {
    const std::pair<int, const char*> cases[] = {{1, "100"}, {4, "001"},  {6, "011"},
                                                 {7, "111"}, {15, "111"}, {0, "000"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(BitsToText3(value), text) << value;
}

}  // namespace
