// Where a trend chart draws what: the layout of its frame, plot, value boxes
// and span arrows, the grid, the curve points, the cursor, the scale labels
// and the time axis. Pixels, no drawing: the wx painter draws what these give.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/base/message_layout.h"
#include "shared/trend/trend_store.h"

struct TrendPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TrendPoint&) const = default;
};

// A rectangle in pixels, right and bottom edges exclusive for Width/Height.
using TrendRect = LayoutRect;

inline bool Contains(const TrendRect& r, TrendPoint p) {
    return r.Contains(p.x, p.y);
}

struct TrendTextSize {
    int cx = 0;
    int cy = 0;
};

// What differs between the programs' charts.
struct TrendChartStyle {
    // The item name box lies this far left of its value box, and is this wide.
    int nameBoxGap = 10;
    int nameBoxWidth = 170;
    // The value boxes' columns start at frame right / 7 and 2 x frame right / 3
    // plus the value caption's width plus these; they end this far left of
    // the strip's middle and right edge, less the right caption's width.
    int valueColumnA = 45;
    int valueColumnB = 30;
    int valueRightGap = 20;
    int defaultSpanMs = 120000;
    // The time axis counts from the clock time of the recording's start
    // (false: from the left end's own time of day).
    bool axisFromStart = false;
};

// Below this width of its client area the chart lays its value boxes out for
// a narrow strip: the wide layout's boxes, placed by fractions of the width,
// would then be narrower than a value and its item names would run off the
// left edge.
inline constexpr int kTrendNarrowWidth = 480;

struct TrendLayout {
    // Laid out for a narrow strip: per half of the value strip an item name
    // and, right of it, its value box (the painter sets the names smaller).
    bool narrow = false;
    TrendRect frame;
    TrendRect plot;
    TrendRect valueStrip;
    std::array<TrendRect, kTrendCurves> value;
    std::array<TrendRect, kTrendCurves> itemName;
    // The two arrow triangles: 0 stretches the window (pointing right), 1
    // shrinks it (pointing left).
    std::array<std::array<TrendPoint, 3>, 2> arrows;
};

// The chart's layout in a client rectangle; the captions' sizes (of the value
// and the right caption) size the value boxes.
TrendLayout ComputeTrendLayout(TrendRect client, TrendTextSize caption, int rightCaptionWidth,
                               const TrendChartStyle& style = {});

// The band of maxima and minima under a chart: per curve its item name, the
// maximum's and the minimum's caption and value box. Wide, curves 1 and 3
// on the left half and 2 and 4 on the right, the boxes `boxOffset` right of
// a quarter (and three quarters) of the width, each name left of its
// captions; below kTrendNarrowWidth each curve takes its half of the width,
// its name on a row above its two boxes, their captions left of them.
struct TrendExtremesPanel {
    TrendRect item;
    TrendRect maxCaption;
    TrendRect minCaption;
    TrendRect maxBox;
    TrendRect minBox;
};
struct TrendExtremesLayout {
    bool narrow = false;
    std::array<TrendExtremesPanel, kTrendCurves> curves;
};
// `rowHeight` is a box's height; the captions and names are `captionWidth`
// (the wider caption) and `itemWidth` wide and `textHeight` high.
TrendExtremesLayout ComputeTrendExtremesLayout(TrendTextSize band, int rowHeight, int textHeight,
                                               int captionWidth,
                                               const std::array<int, kTrendCurves>& itemWidth, int boxOffset);
// The height a narrow band needs for its rows of `rowHeight`.
int TrendExtremesNarrowHeight(int rowHeight);
// The least height of the plot of a chart in a narrow strip that keeps the
// band under it: the plot shows its scale's minimum, middle and maximum.
inline constexpr int kTrendBandPlotLeast = 114;
// Whether the band shows under a chart whose window gives the two of them
// `height` pixels at `width`: always on a wide chart; on a narrow one where
// the chart's plot keeps kTrendBandPlotLeast with a band `bandHeight` high.
bool TrendBandShows(int width, int height, int bandHeight);

// The grid of a plot: the base line (value 0) on the bottom edge, three rows
// and three columns between the edges.
struct TrendGrid {
    std::vector<int> rows;
    std::vector<int> columns;
};
TrendGrid ComputeTrendGrid(const TrendRect& plot);

// The pixel of a sample `seconds` after the oldest one, with chart point `v`
// (0 bottom, 1000 top) in a window of `windowSeconds`: points on or next to
// the border lines move three pixels inside; points off the plot stay (and
// are clipped).
TrendPoint TrendCurvePoint(const TrendRect& plot, double seconds, double windowSeconds, double v);

// The pixels of a curve's samples (oldest first).
std::vector<TrendPoint> TrendCurvePoints(const TrendRect& plot, const TrendStore& store, int curve,
                                         double windowSeconds);
// The same into `points` (emptied first), reusing its storage.
void TrendCurvePointsInto(std::vector<TrendPoint>& points, const TrendRect& plot, const TrendStore& store,
                          int curve, double windowSeconds);

// The pixel columns of the stored samples, the same for every curve: the x
// of each sample (oldest first) and where each run of samples that share a
// column starts (a last entry one past the end).
struct TrendColumns {
    std::vector<int> x;
    std::vector<size_t> runs;
};
void TrendColumnsInto(TrendColumns& columns, const TrendRect& plot, const TrendStore& store,
                      double windowSeconds);
// What ReduceByColumn makes of a curve's pixels, straight from the samples
// of the columns: no list of every point on the way.
void TrendReducedCurveInto(std::vector<TrendPoint>& out, const TrendColumns& columns, const TrendRect& plot,
                           const TrendStore& store, int curve);

// A curve's pixels as drawn: per pixel column its first, lowest, highest and
// last point in that order, so that a long curve keeps its shape with at most
// four points per column.
std::vector<TrendPoint> ReduceByColumn(const std::vector<TrendPoint>& points);
void ReduceByColumnInto(std::vector<TrendPoint>& out, const std::vector<TrendPoint>& points);

// The sample under the cursor column x: the first i with points[i].x == x, or
// with points[i].x < x < points[i+1].x, taking i + 1 when x is at least as
// near to it. -1 when none (fewer than two points, x outside, the last column).
int TrendSampleAtCursor(const std::vector<TrendPoint>& points, int x);
// The same over the samples' columns.
int TrendSampleAtColumn(const TrendColumns& columns, int x);

// The cursor value text: the value recorded with the sample, "%.2f".
std::string TrendCursorText(double value);

// Where a cursor value text goes, next to the marker and kept inside the
// plot; `earlierTops` are the tops of the texts of earlier curves in this pass.
TrendRect TrendCursorTextRect(const TrendRect& plot, TrendPoint marker, TrendTextSize size,
                              const std::vector<int>& earlierTops);

// The baseline of scale label `step` (0 minimum .. 4 maximum) of a curve (0..3).
int TrendScaleLabelBaseline(const TrendRect& plot, int curve, int step);
// Which of the five scale steps a plot shows, its labels reaching `labelAscent`
// above their baselines (digits and points reach no lower): all five where
// each step's labels stand apart from the next step's, else the minimum, the
// middle and the maximum where they do, else the two ends, else the maximum.
std::vector<int> TrendScaleStepsShown(const TrendRect& plot, int labelAscent);

// The five time axis labels, left to right. Normally label i is the left
// end's time of day + i x spanMs; `newestMs` (>= 0) gives the stepping-back
// form: the right end shows it and each label to the left one span earlier.
std::array<std::string, 5> TrendTimeAxis(int64_t leftMs, int spanMs, int64_t newestMs = -1);
// Which of the five time axis labels a plot of `plotWidth` shows, each
// `labelWidth` wide (the first at the left end, the last at the right end,
// the others centred on the grid columns): all five where they stand apart,
// else every other one, else the two ends.
std::vector<int> TrendAxisLabelsShown(int plotWidth, int labelWidth);
// "HH:MM:SS.mmm" of a time of day in ms (wrapped to one day).
std::string TrendClockText(int64_t ms);

// Which span arrow holds the point: 0, 1, or -1 for none.
int TrendArrowAt(const TrendLayout& layout, TrendPoint p);
