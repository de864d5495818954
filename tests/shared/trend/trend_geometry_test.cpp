// Where the chart draws: layout, grid, points and their edge clamps, the
// cursor, labels, the time axis and the span arrows.
#include "shared/trend/trend_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shared/trend/trend_raster.h"

namespace {

const TrendRect kPlot{100, 50, 500, 450};  // 400 x 400

TEST(TrendGeometry, LayoutOfAClientArea) {
    const TrendLayout l = ComputeTrendLayout({0, 0, 800, 500}, {40, 12}, 30);
    EXPECT_EQ((TrendRect{3, 2, 796, 440}), l.frame);
    EXPECT_EQ((TrendRect{53, 7, 776, 415}), l.plot);
    EXPECT_EQ((TrendRect{3, 445, 796, 496}), l.valueStrip);
    // Column A left = 796 / 7 + 40 + 45; row 1 top = (51 - 12) / 2 + 445 - 15.
    EXPECT_EQ((TrendRect{198, 449, 348, 465}), l.value[0]);
    EXPECT_EQ((TrendRect{600, 475, 746, 492}), l.value[3]);
    EXPECT_EQ((TrendRect{18, 449, 188, 465}), l.itemName[0]);
    EXPECT_EQ(0, TrendArrowAt(l, {776 + 15, 427}));
    EXPECT_EQ(1, TrendArrowAt(l, {776 + 5, 427}));
    EXPECT_EQ(-1, TrendArrowAt(l, {776 + 5, 440}));
    EXPECT_EQ(-1, TrendArrowAt(l, {300, 300}));
}

// A chart in a narrow strip (a window beside others on a small screen) keeps
// every item name and value box whole within its value strip, none over
// another; from the narrow width up the wide layout holds.
TEST(TrendGeometry, ANarrowChartKeepsItsNamesAndValueBoxesWithinTheStrip) {
    const struct {
        int width;
        bool narrow;
    } cases[] = {{280, true}, {295, true}, {kTrendNarrowWidth - 1, true}, {kTrendNarrowWidth, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const TrendLayout l = ComputeTrendLayout({0, 0, c.width, 300}, {40, 15}, 45);
        EXPECT_EQ(c.narrow, l.narrow);
        if (!c.narrow) continue;
        std::vector<TrendRect> boxes(l.value.begin(), l.value.end());
        boxes.insert(boxes.end(), l.itemName.begin(), l.itemName.end());
        for (size_t i = 0; i < boxes.size(); ++i) {
            const TrendRect& box = boxes[i];
            EXPECT_GE(box.left, l.valueStrip.left) << i;
            EXPECT_LE(box.right, l.valueStrip.right) << i;
            // A value of seven characters and a short name fit.
            EXPECT_GE(box.Width(), 60) << i;
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const bool apart = box.right <= boxes[j].left || boxes[j].right <= box.left ||
                                   box.bottom <= boxes[j].top || boxes[j].bottom <= box.top;
                EXPECT_TRUE(apart) << i << " meets " << j;
            }
        }
        for (size_t k = 0; k < l.value.size(); ++k) EXPECT_LE(l.itemName[k].right, l.value[k].left);
    }
}

// The band of maxima and minima in a narrow strip keeps every curve's name,
// captions and boxes whole within the band, none over another, each box
// wide enough for a value, in the height it asks for; from the narrow width
// up it keeps the wide layout.
TEST(TrendGeometry, ANarrowBandKeepsItsNamesCaptionsAndBoxesApartAndWhole) {
    constexpr int kRow = 18;
    constexpr int kText = 15;
    constexpr int kCaption = 24;
    const std::array<int, kTrendCurves> items = {78, 52, 60, 26};
    const struct {
        int width;
        bool narrow;
    } cases[] = {{280, true}, {297, true}, {kTrendNarrowWidth - 1, true}, {kTrendNarrowWidth, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const int height = TrendExtremesNarrowHeight(kRow);
        const TrendExtremesLayout l =
            ComputeTrendExtremesLayout({c.width, height}, kRow, kText, kCaption, items, 20);
        EXPECT_EQ(c.narrow, l.narrow);
        if (!c.narrow) continue;
        std::vector<TrendRect> parts;
        for (size_t k = 0; k < l.curves.size(); ++k) {
            const TrendExtremesPanel& p = l.curves[k];
            EXPECT_GE(p.item.Width(), items[k]) << "the name of curve " << k << " cut";
            EXPECT_GE(p.maxCaption.Width(), kCaption) << k;
            // "-3276.80" in the band's font, and its margin.
            EXPECT_GE(p.maxBox.Width(), 70) << k;
            EXPECT_EQ(p.maxBox.Width(), p.minBox.Width()) << k;
            parts.insert(parts.end(), {p.item, p.maxCaption, p.minCaption, p.maxBox, p.minBox});
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            const TrendRect& part = parts[i];
            EXPECT_TRUE(part.left >= 0 && part.right <= c.width && part.top >= 0 && part.bottom <= height)
                << "part " << i << " leaves the band";
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const bool apart = part.right <= parts[j].left || parts[j].right <= part.left ||
                                   part.bottom <= parts[j].top || parts[j].bottom <= part.top;
                EXPECT_TRUE(apart) << i << " meets " << j;
            }
        }
    }
}

// The band shows under a wide chart whatever its height, and under a narrow
// one (a strip beside other windows) where the chart's plot keeps the room
// its scale's minimum, middle and maximum need; else it gives way to the
// chart.
TEST(TrendGeometry, TheBandShowsInANarrowStripWhereThePlotKeepsItsScale) {
    constexpr int kBand = 130;
    // A chart of height h has a plot of h - 92.
    const int least = kBand + 92 + kTrendBandPlotLeast;
    const struct {
        int width;
        int height;
        bool shows;
    } cases[] = {{kTrendNarrowWidth, 200, true},
                 {900, 700, true},
                 {292, least + 100, true},
                 {292, least, true},
                 {292, least - 1, false},
                 {kTrendNarrowWidth - 1, least - 1, false},
                 {292, 300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(c.shows, TrendBandShows(c.width, c.height, kBand));
        if (c.shows && c.width < kTrendNarrowWidth) {
            const TrendLayout chart = ComputeTrendLayout({0, 0, c.width, c.height - kBand}, {40, 15}, 45);
            EXPECT_GE(TrendScaleStepsShown(chart.plot, 8).size(), 3u) << "the scale's middle left out";
        }
    }
}

// The scale shows the steps whose labels stand apart: every label shown,
// of every curve, clears every other one (the label font reaches 8 px above
// its baseline); all five steps on a tall plot, the minimum, the middle and
// the maximum on the narrow chart's plot of about 180 px, the two ends on a
// lower one.
TEST(TrendGeometry, TheScaleShowsTheStepsWhoseLabelsStandApart) {
    constexpr int kAscent = 8;
    const struct {
        int plotHeight;
        std::vector<int> shown;
    } cases[] = {{400, {0, 1, 2, 3, 4}}, {192, {0, 1, 2, 3, 4}}, {191, {0, 2, 4}}, {180, {0, 2, 4}},
                 {114, {0, 2, 4}},       {113, {0, 4}},          {75, {0, 4}},     {74, {4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plotHeight);
        const TrendRect plot{53, 7, 273, 7 + c.plotHeight};
        const std::vector<int> shown = TrendScaleStepsShown(plot, kAscent);
        EXPECT_EQ(c.shown, shown);
        std::vector<int> baselines;
        for (int step : shown)
            for (int k = 0; k < kTrendCurves; ++k)
                baselines.push_back(TrendScaleLabelBaseline(plot, k, step));
        std::sort(baselines.begin(), baselines.end());
        for (size_t i = 1; i < baselines.size(); ++i)
            EXPECT_GE(baselines[i] - baselines[i - 1], kAscent)
                << "labels at " << baselines[i - 1] << " and " << baselines[i] << " touch";
    }
    // The narrow chart beside the other live windows on a small screen.
    const TrendLayout narrow = ComputeTrendLayout({0, 0, 295, 272}, {40, 15}, 45);
    ASSERT_EQ(narrow.plot.Height(), 180);
    EXPECT_EQ((std::vector<int>{0, 2, 4}), TrendScaleStepsShown(narrow.plot, kAscent));
}

// The time axis shows the labels that stand apart on the plot: all five on
// a wide plot, every other one on a narrow, the two ends on a narrower.
TEST(TrendGeometry, TheTimeAxisShowsTheLabelsThatStandApart) {
    const struct {
        int plotWidth;
        std::vector<int> shown;
    } cases[] = {{460, {0, 1, 2, 3, 4}}, {392, {0, 1, 2, 3, 4}}, {391, {0, 2, 4}},
                 {218, {0, 2, 4}},       {196, {0, 2, 4}},       {195, {0, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plotWidth);
        EXPECT_EQ(c.shown, TrendAxisLabelsShown(c.plotWidth, 60));
    }
}

TEST(TrendGeometry, GridOfFourRowsAndColumns) {
    const TrendGrid grid = ComputeTrendGrid(kPlot);
    EXPECT_EQ((std::vector<int>{150, 250, 350, 450}), grid.rows);
    EXPECT_EQ((std::vector<int>{200, 300, 400}), grid.columns);
}

TEST(TrendGeometry, CurvePointsStayOffTheBorderLines) {
    struct Case {
        double seconds, v;
        TrendPoint p;
    } cases[] = {
        {0, 0, {100, 447}},     {0, 1000, {100, 53}}, {0, 500, {100, 250}},   {240, 500, {300, 250}},
        {0, 1002.5, {100, 53}}, {0, 995, {100, 53}},  {0, 997.5, {100, 53}},  {0, 1005, {100, 48}},
        {0, 7.5, {100, 447}},   {0, -5, {100, 452}},  {960, 250, {900, 350}}, {0, 1e300, {100, -1000000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p, TrendCurvePoint(kPlot, c.seconds, 480.0, c.v)) << c.seconds << " s, " << c.v;
    }
}

TEST(TrendGeometry, CursorFindsTheNearerLaterSample) {
    const std::vector<TrendPoint> points = {{100, 0}, {110, 0}, {120, 0}};
    struct Case {
        int x, index;
    } cases[] = {{100, 0}, {104, 0}, {105, 1}, {106, 1}, {110, 1}, {119, 2}, {120, -1}, {99, -1}, {130, -1}};
    for (const Case& c : cases) EXPECT_EQ(c.index, TrendSampleAtCursor(points, c.x)) << c.x;
    EXPECT_EQ(-1, TrendSampleAtCursor({{100, 0}}, 100));
    EXPECT_EQ("0.29", TrendCursorText(0.29));
}

TEST(TrendGeometry, CursorTextsStayInsideAndApart) {
    EXPECT_EQ((TrendRect{201, 100, 241, 112}), TrendCursorTextRect(kPlot, {200, 100}, {40, 12}, {}));
    // Near the bottom the text goes above the marker.
    EXPECT_EQ((TrendRect{201, 428, 241, 440}), TrendCursorTextRect(kPlot, {200, 440}, {40, 12}, {}));
    // Near the right edge the text goes left of the marker.
    EXPECT_EQ(450, TrendCursorTextRect(kPlot, {490, 100}, {40, 12}, {}).left);
    // A text at almost the height of an earlier one moves right of it.
    EXPECT_EQ(240, TrendCursorTextRect(kPlot, {200, 100}, {40, 12}, {95}).left);
}

TEST(TrendGeometry, ReducedCurveKeepsEachColumnsExtremes) {
    const std::vector<TrendPoint> points = {{0, 5}, {0, 9}, {0, 1}, {0, 4}, {1, 3}, {2, 2}, {2, 8}};
    EXPECT_EQ(
        (std::vector<TrendPoint>{{0, 5}, {0, 9}, {0, 1}, {0, 4}, {1, 3}, {2, 2}, {2, 2}, {2, 8}, {2, 8}}),
        ReduceByColumn(points));
}

// The painter reduces a curve straight from the samples' columns: it must
// draw what reducing the full list of points draws, and find the same
// sample under the cursor, for curves that jump about within a column.
TEST(TrendGeometry, ReducingFromColumnsDrawsWhatTheFullPointListDraws) {
    TrendStore store;
    for (int i = 0; i < 3000; ++i) {
        TrendSample sample;
        sample.time = i * 0.1 + (i % 7 == 0 ? 0.04 : 0.0);
        sample.point = {double((i * 37) % 1200) - 100, 500.0, i % 2 ? 1000.0 : 0.0, double(i % 13)};
        store.Append(sample, 1e9);
    }
    TrendColumns columns;
    TrendColumnsInto(columns, kPlot, store, 480.0);
    std::vector<TrendPoint> reduced;
    for (int k = 0; k < kTrendCurves; ++k) {
        TrendReducedCurveInto(reduced, columns, kPlot, store, k);
        const std::vector<TrendPoint> points = TrendCurvePoints(kPlot, store, k, 480.0);
        EXPECT_EQ(ReduceByColumn(points), reduced) << "curve " << k + 1;
        for (int x : {99, 100, 101, 150, 155, 349, 350, 351, 600}) {
            EXPECT_EQ(TrendSampleAtCursor(points, x), TrendSampleAtColumn(columns, x)) << x;
        }
    }
    TrendColumnsInto(columns, kPlot, TrendStore{}, 480.0);
    TrendReducedCurveInto(reduced, columns, kPlot, TrendStore{}, 0);
    EXPECT_TRUE(reduced.empty());
}

TEST(TrendGeometry, ScaleLabelBaselines) {
    EXPECT_EQ(450, TrendScaleLabelBaseline(kPlot, 0, 0));
    EXPECT_EQ(87, TrendScaleLabelBaseline(kPlot, 0, 4));
    EXPECT_EQ(420, TrendScaleLabelBaseline(kPlot, 3, 0));
    EXPECT_EQ(150, TrendScaleLabelBaseline(kPlot, 3, 3));
    EXPECT_EQ(250, TrendScaleLabelBaseline(kPlot, 2, 2));
}

TEST(TrendGeometry, TimeAxisForms) {
    const std::array<std::string, 5> normal = TrendTimeAxis(23 * 3600000 + 59 * 60000, 30000);
    EXPECT_EQ((std::array<std::string, 5>{"23:59:00.000", "23:59:30.000", "00:00:00.000", "00:00:30.000",
                                          "00:01:00.000"}),
              normal);
    const std::array<std::string, 5> back = TrendTimeAxis(0, 1000, 500);
    EXPECT_EQ("00:00:00.500", back[4]);
    EXPECT_EQ("23:59:56.500", back[0]);
}

}  // namespace

namespace {

TEST(TrendRaster, LinesAreClippedAndReachTheirEnds) {
    const TrendColour red{255, 0, 0};
    TrendRaster raster({10, 20, 20, 30}, {0, 0, 0});
    raster.Line({10, 20}, {19, 29}, red);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(255, raster.At(10 + i, 20 + i).r) << i;
    EXPECT_EQ(0, raster.At(11, 20).r);
    // Clipped: nothing outside the clip, even for lines from far away.
    raster.SetClip({12, 22, 18, 28});
    raster.Line({-1000000, 25}, {1000000, 25}, {0, 255, 0});
    EXPECT_EQ(255, raster.At(12, 25).g);
    EXPECT_EQ(255, raster.At(17, 25).g);
    EXPECT_EQ(0, raster.At(11, 25).g);
    EXPECT_EQ(0, raster.At(18, 25).g);
    raster.Polyline({{15, 23}}, {0, 0, 255});
    EXPECT_EQ(255, raster.At(15, 23).b);
    // A column line, either way up, inside the clip and cut by it.
    raster.Line({13, 27}, {13, 23}, {1, 2, 3});
    raster.Line({16, 10}, {16, 40}, {4, 5, 6});
    for (int y = 20; y < 30; ++y) {
        EXPECT_EQ(y >= 23 && y <= 27 ? 3 : 0, raster.At(13, y).b) << y;
        EXPECT_EQ(y >= 22 && y < 28 ? 6 : 0, raster.At(16, y).b) << y;
    }
}

}  // namespace
