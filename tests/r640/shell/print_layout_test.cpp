// The printout of the R640 parameter list: pages, places on an A4 page, the
// footer's date with the year, and the shortened 10-15 text.
#include "r640/shell/print_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "print_test_time.h"
#include "r640/document/r640_doc.h"
#include "shared/base/string_table.h"

using namespace r640;

namespace {

const PrintArea kA4{2100, 2970};

class PrintLayout : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin"));
        project.m_strTitle = "Pump station";
        project.m_strDepartment = "Works";
        project.m_strName = "Lee";
    }
    // Groups of these entry counts, entries named "GG-NN p".
    static std::vector<ParamGroup> Groups(std::initializer_list<int> counts) {
        std::vector<ParamGroup> groups;
        for (int n : counts) {
            ParamGroup& group = groups.emplace_back();
            group.m_strName = "G" + std::to_string(groups.size() - 1);
            for (int k = 0; k < n; ++k) {
                char code[32];
                std::snprintf(code, sizeof code, "%02zu-%02d", groups.size() - 1, k);
                group.m_entries.push_back({std::string(code) + " p", "f", "s", "", ""});
            }
        }
        return groups;
    }
    PrintSheet Sheet(const std::vector<ParamGroup>& groups) const {
        return ListPrintout(groups, project, {"Date:2026-12-13", "Time:03:04:05"}, kA4);
    }
    // The first text item of a page that is exactly `text`; null when none.
    static const PrintItem* Find(const PrintPage& page, const std::string& text) {
        for (const PrintItem& item : page.items)
            if (item.kind == PrintItem::Kind::Text && item.text == text) return &item;
        return nullptr;
    }

    ProjectValues project;
};

TEST_F(PrintLayout, PagesByRowCount) {
    const std::pair<int, int> cases[] = {{29, 1}, {30, 1}, {31, 2}, {65, 2}, {66, 3}, {100, 3}, {101, 4}};
    for (auto [rows, pages] : cases) {
        EXPECT_EQ(PrintPageCount(rows), pages) << rows;
        // One group of rows - 1 entries and its heading.
        EXPECT_EQ(Sheet(Groups({rows - 1})).pages.size(), static_cast<size_t>(pages)) << rows;
    }
}

TEST_F(PrintLayout, PlacesOnAnA4Page) {
    const PrintSheet sheet = Sheet(Groups({40}));
    ASSERT_EQ(sheet.pages.size(), 2u);
    struct Place {
        int page;
        std::string text;
        int x;
        int y;  // 0.1 mm down from the top (the printer's mapping turns it to -y)
    };
    const Place places[] = {
        {1, "Pump station", 1050, 120}, {1, "Department:Works", 50, 280}, {1, "Name:Lee", 1260, 280},
        {1, "[G0]", 50, 550},           {1, "00-00 p", 100, 623},         {1, "Parameter Name", 50, 403},
        {1, "Default", 1285, 403},      {1, "Set Value", 1680, 403},      {1, "Date:2026-12-13", 50, 2770},
        {1, "Time:03:04:05", 50, 2830}, {1, "Page:", 1600, 2830},         {1, "1", 1900, 2830},
        {2, "00-29 p", 100, 300},       {2, "00-30 p", 100, 369},         {2, "Parameter Name", 50, 149},
        {2, "2", 1900, 2830},
    };
    for (const Place& place : places) {
        const PrintItem* item = Find(sheet.pages[static_cast<size_t>(place.page - 1)], place.text);
        ASSERT_NE(item, nullptr) << place.text;
        EXPECT_EQ(item->x, place.x) << place.text;
        EXPECT_EQ(item->y, place.y) << place.text;
    }
    // The factory setting and set value columns of row 1.
    const PrintPage& first = sheet.pages[0];
    const auto at = [&first](int x, int y) {
        for (const PrintItem& item : first.items)
            if (item.x == x && item.y == y) return item.text;
        return std::string();
    };
    EXPECT_EQ(at(1470, 623), "f");
    EXPECT_EQ(at(1805, 623), "s");
    // The heading lines: below the title on page 1, the column block on each page.
    int lines[2][2] = {};
    for (size_t p = 0; p < 2; ++p) {
        int n = 0;
        for (const PrintItem& item : sheet.pages[p].items)
            if (item.kind == PrintItem::Kind::Line && n < 2) lines[p][n++] = item.y;
    }
    EXPECT_EQ(lines[0][0], 200);
    EXPECT_EQ(lines[0][1], 473);
    EXPECT_EQ(lines[1][0], 219);
}

// On a landscape page every row stays above the footer's date, on each kind
// of page (the first below the title, the next ones below the headings).
TEST_F(PrintLayout, RowsOfALandscapePageStayAboveTheFooter) {
    for (const PrintArea& area : {kA4, PrintArea{2970, 2100}, PrintArea{2794, 2159}}) {
        const PrintSheet sheet = ListPrintout(Groups({80}), project, {"Date:2026-12-13", "Time:03:04:05"}, area);
        ASSERT_EQ(sheet.pages.size(), 3u);
        for (size_t p = 0; p < sheet.pages.size(); ++p) {
            const PrintItem* date = Find(sheet.pages[p], "Date:2026-12-13");
            ASSERT_NE(date, nullptr);
            int lowest = 0;
            int previous = -1;
            for (const PrintItem& item : sheet.pages[p].items) {
                if (item.x != 100) continue;  // the rows' parameter texts
                EXPECT_GT(item.y, previous) << "rows in order, none on another";
                previous = item.y;
                lowest = std::max(lowest, item.y);
            }
            EXPECT_LE(lowest + 30, date->y) << "page " << p + 1 << " of " << area.width << "x" << area.height;
        }
    }
}

TEST_F(PrintLayout, EveryRowOnceAndGroupsRunOnWithoutARepeatedHeading) {
    const PrintSheet sheet = Sheet(Groups({20, 20, 20}));
    ASSERT_EQ(sheet.pages.size(), 2u);
    int headings = 0;
    int entries = 0;
    for (const PrintPage& page : sheet.pages) {
        for (const PrintItem& item : page.items) {
            headings += item.text.starts_with("[G");
            entries += item.text.ends_with(" p");
        }
    }
    EXPECT_EQ(headings, 3);
    EXPECT_EQ(entries, 60);
    // Row 29 is entry 7 of group 1, the last of page 1; page 2 opens with entry 8.
    EXPECT_NE(Find(sheet.pages[0], "01-07 p"), nullptr);
    EXPECT_EQ(Find(sheet.pages[1], "[G1]"), nullptr);
    EXPECT_EQ(Find(sheet.pages[1], "01-08 p")->y, 300);
    EXPECT_EQ(Find(sheet.pages[1], "Pump station"), nullptr);
}

TEST_F(PrintLayout, TheDocumentsWholeTablePrints) {
    project.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
    CR640Doc document(project);
    const int rows = PrintRowCount(document.Groups());
    const PrintSheet sheet = Sheet(document.Groups());
    EXPECT_EQ(sheet.pages.size(), static_cast<size_t>(PrintPageCount(rows)));
    int printed = 0;
    for (const PrintPage& page : sheet.pages)
        for (const PrintItem& item : page.items) printed += item.x == 100 || item.text.starts_with("[");
    EXPECT_EQ(printed, rows);
}

TEST_F(PrintLayout, FooterDateCarriesTheYear) {
    const std::tm now = Moment(2026, 1, 7, 9, 5, 3);
    const PrintStamp stamp = PrintStampOf(now);
    EXPECT_EQ(stamp.date, "Date:2026-01-07");
    EXPECT_EQ(stamp.time, "Time:09:05:03");
}

TEST_F(PrintLayout, TheCutOf1015IsKeptWithinTheText) {
    const std::string long80 = "10-15 " + std::string(67, 'a') + "1234567" + "z";
    const std::string long75 = "10-15 " + std::string(67, 'a') + "12";
    const std::pair<std::string, std::string> cases[] = {
        {long80, "10-15 " + std::string(67, 'a') + "z"},
        {long75, "10-15 " + std::string(67, 'a')},
        {"10-15 short", "10-15 short"},
        {"10-16 " + std::string(80, 'b'), "10-16 " + std::string(80, 'b')},
    };
    for (const auto& [text, printed] : cases) EXPECT_EQ(PrintedText(text), printed) << text;
}

}  // namespace
