// Trend files: time texts, the CSV and workbook layouts, reading them back,
// and refusing bad files without changing what the caller holds.
#include "shared/trend/trend_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/base/csv_file.h"
#include "shared/workbook/workbook.h"
#include "support/test_folder.h"

namespace {

// Checks how clock times are written and parsed, and takes a recording out to CSV bytes or a
// workbook file and back. SmallRecording feeds both round trips, and in the table of bad files it
// is the content a refused read must leave alone. Both round trips compare recordings through
// TrendCsvLines, so a change to that layout reaches the workbook test too.
TEST(TrendTimeText, FormsAndParsing) {
    // Hundredths are rounded, not cut: 725999 ms becomes 726000 and shows as 0:12:06.00, and
    // 86399996 ms rounds up to a full day and wraps to 0:00:00.00. A negative time counts back
    // from midnight, so -1 is the last millisecond of the day. Only the milliseconds form pads the
    // hour to two digits.
    struct Case {
        int64_t ms;
        TrendTimeText form;
        std::string text;
    } cases[] = {
        {725250, TrendTimeText::Hundredths, "0:12:05.25"},
        {725999, TrendTimeText::Hundredths, "0:12:06.00"},
        {86399996, TrendTimeText::Hundredths, "0:00:00.00"},
        {13 * 3600000 + 5, TrendTimeText::Hundredths, "13:00:00.01"},
        {725250, TrendTimeText::Milliseconds, "00:12:05.250"},
        {-1, TrendTimeText::Milliseconds, "23:59:59.999"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, FormatTrendTime(c.ms, c.form)) << c.ms;

    // Hours may pass 23 (25:00:00.00 is 25 * 3600 = 90000 s), but 99 minutes or 75 seconds are
    // refused.
    struct Parse {
        std::string text;
        bool ok;
        double seconds;
    } parses[] = {{"0:12:05.25", true, 725.25},
                  {"25:00:00.00", true, 90000.0},
                  {"00:12:05.250", true, 725.25},
                  {"12:05", false, 0},
                  {"a:12:05", false, 0},
                  {"1:99:00", false, 0},
                  {"1:00:75", false, 0},
                  {"", false, 0},
                  {"1:00:x", false, 0}};
    for (const Parse& p : parses) {
        double s = -1;
        EXPECT_EQ(p.ok, ParseTrendTime(p.text, s)) << p.text;
        if (p.ok) {
            EXPECT_DOUBLE_EQ(p.seconds, s) << p.text;
        }
    }
}

// Three samples 0.1 s apart from 0:12:05.25. Curve 1 alone gets its own maximum, and curve 3 has
// an empty text, so the round trips also cover a missing value.
TrendRecording SmallRecording() {
    TrendRecording r;
    const char* items[] = {"A", "B", "off", "none"};
    for (size_t k = 0; k < 4; ++k) r.curves[k].item = items[k];
    r.curves[1].maxText = "500.00";
    EXPECT_EQ(-1, ApplyCurveRanges(r.curves));
    r.store.SetStartClockMs(725250);
    for (int i = 0; i < 3; ++i) {
        TrendSample s;
        s.time = i * 0.1;
        s.text = {std::to_string(i) + ".50", "4" + std::to_string(i) + "0.0", "0.0", ""};
        r.store.Append(s, 1e9);
    }
    return r;
}

TEST(TrendCsv, LayoutAndRoundTrip) {
    const TrendRecording written = SmallRecording();
    const std::vector<std::string> lines =
        TrendCsvLines(written.curves, written.store, TrendTimeText::Hundredths);
    // A sample's row is its index, the four texts as recorded and its clock time; the empty text
    // of curve 3 leaves two commas together. Row 1 is 725250 + 100 ms, hence 0:12:05.35.
    EXPECT_EQ((std::vector<std::string>{",A,B,off,none", "Min,0.00,0.00,0.00,0.00",
                                        "Max,10.00,500.00,10.00,10.00", "0,0.50,400.0,0.0,,0:12:05.25",
                                        "1,1.50,410.0,0.0,,0:12:05.35", "2,2.50,420.0,0.0,,0:12:05.45"}),
              lines);
    CCsvFile file;
    file.OpenBytes("");
    file.WriteLines(lines);
    // The writer must put out no zero bytes, though the reader accepts them.
    EXPECT_EQ(std::string::npos, file.Bytes().find('\0'));

    TrendRecording read;
    TrendFileError error;
    ASSERT_TRUE(ReadTrendCsv(file.Bytes(), read, error));
    EXPECT_EQ(TrendFileError::None, error.kind);
    ASSERT_EQ(3u, read.store.Samples().size());
    EXPECT_EQ("B", read.curves[1].item);
    EXPECT_EQ("500.00", read.curves[1].maxText);
    EXPECT_EQ(725250, read.store.StartClockMs());
    const TrendSample& last = read.store.Samples().back();
    EXPECT_NEAR(0.2, last.time, 1e-9);
    EXPECT_EQ("420.0", last.text[1]);
    EXPECT_DOUBLE_EQ(420.0, last.value[1]);
    // Points run to 1000 over the curve's range: 420 of 0 to 500 is 0.84, so 840.
    EXPECT_DOUBLE_EQ(840.0, last.point[1]);
    EXPECT_EQ(TrendCsvLines(read.curves, read.store, TrendTimeText::Hundredths), lines);
}

TEST(TrendCsv, ReadersAcceptZeroBytesAndLineFeeds) {
    // The zero byte is added as a character because a literal holding it would end there when made
    // into a string. This input also lacks a line end after its last row, while the other has one.
    const std::string withNul =
        std::string(",a,b,c,d") + '\0' + "\r\nMin,0,0,0,0\r\nMax,1,1,1,1\r\n0,1,2,3,4,0:00:01.00";
    const std::string lf = ",a,b,c,d\nMin,0,0,0,0\nMax,1,1,1,1\n0,1,2,3,4,0:00:01.00\n";
    for (const std::string& bytes : {withNul, lf}) {
        TrendRecording read;
        TrendFileError error;
        ASSERT_TRUE(ReadTrendCsv(bytes, read, error));
        EXPECT_EQ(TrendFileError::None, error.kind);
        EXPECT_EQ("d", read.curves[3].item);
        EXPECT_EQ(1u, read.store.Samples().size());
    }
}

TEST(TrendCsv, BadFilesAreRefusedWithTheirLine) {
    const std::string header = ",a,b,c,d\r\nMin,0,0,0,0\r\nMax,1,1,1,1\r\n";
    struct Case {
        std::string name;
        std::string bytes;
        bool read;
        TrendFileError::Kind kind;
        int line;
        std::vector<int> lines;
    } cases[] = {
        {"empty", "", false, TrendFileError::BadHeader, 1, {}},
        {"truncated", ",a,b,c,d\r\nMin,0,0,0,0", false, TrendFileError::BadHeader, 3, {}},
        {"not csv", "PK\x03\x04 binary", false, TrendFileError::BadHeader, 1, {}},
        {"four fields", ",a,b,c\r\nMin,0,0,0,0\r\nMax,1,1,1,1", false, TrendFileError::BadHeader, 1, {}},
        {"flat range", ",a,b,c,d\r\nMin,0,0,5,0\r\nMax,1,1,5,1", false, TrendFileError::BadRange, 3, {}},
        {"trailing comma",
         header + "0,1,2,3,4,\r\n1,1,2,3,4,0:00:01.00\r\n2,1,2,3,,",
         true,
         TrendFileError::BadLines,
         4,
         {4, 6}},
        {"bad time", header + "0,1,2,3,4,noon", true, TrendFileError::BadLines, 4, {4}},
    };
    for (const Case& c : cases) {
        // Starts filled, so that a refused file which overwrites the recording shows up below.
        TrendRecording read = SmallRecording();
        TrendFileError error;
        EXPECT_EQ(c.read, ReadTrendCsv(c.bytes, read, error)) << c.name;
        EXPECT_EQ(c.kind, error.kind) << c.name;
        EXPECT_EQ(c.line, error.line) << c.name;
        EXPECT_EQ(c.lines, error.lines) << c.name;
        if (!c.read) {
            EXPECT_EQ("A", read.curves[0].item) << c.name << ": a refused file changed the recording";
        }
    }
}

TEST(TrendCsv, ARecordingPastMidnightContinuesTheDay) {
    const std::string bytes =
        ",a,b,c,d\r\nMin,0,0,0,0\r\nMax,1,1,1,1\r\n"
        "0,1,1,1,1,23:59:59.90\r\n1,1,1,1,1,0:00:00.00\r\n2,1,1,1,1,0:00:00.10\r\n"
        // Far past the day of the samples before it (an hour of 40), then back.
        "3,1,1,1,1,40:00:00.00\r\n4,1,1,1,1,0:00:00.20";
    TrendRecording read;
    TrendFileError error;
    ASSERT_TRUE(ReadTrendCsv(bytes, read, error));
    ASSERT_EQ(5u, read.store.Samples().size());
    // Times must rise strictly even where the clock text falls back, both at midnight and after
    // the hour of 40, or the samples would be out of order.
    for (size_t i = 1; i < 5; ++i)
        EXPECT_LT(read.store.Samples()[i - 1].time, read.store.Samples()[i].time) << i;
    EXPECT_NEAR(0.1, read.store.Samples()[1].time, 1e-6);
    EXPECT_NEAR(0.2, read.store.Samples()[2].time, 1e-6);
    // 0.2 s after 23:59:59.90 is past midnight, and the clock text wraps although the sample's
    // time goes on rising.
    EXPECT_EQ("0:00:00.10",
              FormatTrendTime(read.store.ClockMsOf(read.store.Samples()[2].time), TrendTimeText::Hundredths));
}

TEST(TrendWorkbook, RoundTripThroughAFile) {
    TestFolder folder;
    const TrendRecording written = SmallRecording();
    const std::string path = folder.File("trend.xlsx");
    std::string reason;
    ASSERT_TRUE(
        WriteWorkbook(path, TrendWorkbook(written.curves, written.store, TrendTimeText::Hundredths), &reason))
        << reason;
    Workbook workbook;
    ASSERT_EQ(WorkbookError::None, ReadWorkbook(path, workbook, &reason)) << reason;
    const WorkbookSheet* sheet = workbook.FindSheet("GraphData");
    ASSERT_NE(nullptr, sheet);
    // Columns count from 0: the index, four curves, then the time. Row 5 holds the second sample,
    // 0.1 s after the start.
    EXPECT_EQ("Index", sheet->Cell(1, 0));
    EXPECT_EQ("Time", sheet->Cell(1, 5));
    EXPECT_EQ("0:12:05.35", sheet->Cell(5, 5));

    TrendRecording read;
    TrendFileError error;
    ASSERT_TRUE(ReadTrendWorkbook(workbook, read, error));
    EXPECT_EQ(TrendFileError::None, error.kind);
    EXPECT_EQ(TrendCsvLines(written.curves, written.store, TrendTimeText::Hundredths),
              TrendCsvLines(read.curves, read.store, TrendTimeText::Hundredths));

    // A workbook without a GraphData sheet is refused with its own kind of error.
    Workbook other;
    other.AddSheet("Sheet1");
    EXPECT_FALSE(ReadTrendWorkbook(other, read, error));
    EXPECT_EQ(TrendFileError::NoSheet, error.kind);
}

}  // namespace
