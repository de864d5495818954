/*
 * Turns a client size, text sizes and stored samples into the pixel positions of a trend chart.
 * ComputeTrendLayout comes first, since the grid, the curves, the scale labels and the arrow test
 * work from the plot or arrows it gives. For a curve, either its points are listed and then
 * thinned per pixel column, or TrendColumnsInto finds the columns once and TrendReducedCurveInto
 * thins each curve straight from the store. Nothing is kept between calls: results depend on the
 * arguments, and the Into forms refill vectors of the caller. Y grows downwards, so the lowest
 * point of a curve has the largest y.
 */
#include "shared/trend/trend_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The value boxes of a narrow strip, in the rows of the wide layout: curves
// 1 and 3 in the left half, 2 and 4 in the right, each half an item name
// and its value box side by side, as wide as each other.
void NarrowValueBoxes(TrendLayout& l) {
    // Tops and bottoms are taken from the boxes already in the layout, so the wide rows must be
    // filled in first. In a strip 300 wide starting at 0, curve 1 spans 3 to 147 and splits at 75:
    // the name takes 3 to 75 and the value box 78 to 147.
    constexpr int kGap = 3;
    l.narrow = true;
    const int half = l.valueStrip.Width() / 2;
    for (size_t k = 0; k < l.value.size(); ++k) {
        const int left = l.valueStrip.left + (k % 2 == 0 ? 0 : half) + kGap;
        const int right = l.valueStrip.left + (k % 2 == 0 ? half : l.valueStrip.Width()) - kGap;
        const int split = left + (right - left) / 2;
        l.value[k].left = split + kGap;
        l.value[k].right = right;
        l.itemName[k] = {left, l.value[k].top, split, l.value[k].bottom};
    }
}

}  // namespace

// Cuts the frame out of the client, then the plot and the value strip out of the frame. A client
// of 1000 x 400 at the origin gives a frame from (3, 2) to (996, 340), a plot from (53, 7) to
// (976, 315) and a strip from y 345 to 396. The 60 pixels kept free under the frame hold that
// strip, so a change of one needs the other.
TrendLayout ComputeTrendLayout(TrendRect client, TrendTextSize caption, int rightCaptionWidth,
                               const TrendChartStyle& style) {
    TrendLayout l;
    l.frame = {client.left + 3, client.top + 2, client.right - 4, client.bottom - 60};
    l.plot = {l.frame.left + 50, l.frame.top + 5, l.frame.right - 20, l.frame.bottom - 25};
    l.valueStrip = {l.frame.left, l.frame.bottom + 5, l.frame.right, l.frame.bottom + 56};
    const int h = l.valueStrip.Height();
    const int cx = caption.cx;
    const int cy = caption.cy;
    // With the default style, frame right 996, a caption 40 wide and a right caption 30 wide, the
    // first column runs from 142 + 40 + 45 = 227 to 498 - 30 - 20 = 448, the second from 734 to
    // 946.
    const int leftA = l.frame.right / 7 + cx + style.valueColumnA;
    const int leftB = 2 * l.frame.right / 3 + cx + style.valueColumnB;
    const int rightA = l.valueStrip.right / 2 - rightCaptionWidth - style.valueRightGap;
    const int rightB = l.valueStrip.right - rightCaptionWidth - style.valueRightGap;
    // The second row starts 26 pixels below the first, and its bottom is counted from top1 as
    // well, which makes its boxes one pixel higher than those of the first row.
    const int top1 = (h - cy) / 2 + l.valueStrip.top - 15;
    const int top2 = (h - cy) / 2 + l.valueStrip.top + 11;
    const TrendRect row1A{leftA, top1, rightA, top1 + cy + 4};
    l.value = {row1A, TrendRect{leftB, top1, rightB, top1 + cy + 4},
               TrendRect{leftA, top2, rightA, top1 + cy + 31},
               TrendRect{leftB, top2, rightB, top1 + cy + 31}};
    for (size_t k = 0; k < l.value.size(); ++k) {
        const TrendRect& box = l.value[k];
        const int right = box.left - style.nameBoxGap;
        l.itemName[k] = {right - style.nameBoxWidth, box.top, right, box.bottom};
    }
    // Runs after the wide boxes and names are set: it keeps their rows and replaces their left and
    // right edges.
    if (client.Width() < kTrendNarrowWidth) NarrowValueBoxes(l);
    // The arrows sit halfway down the margin below the plot, in the 20 pixels between the plot's
    // right edge and the frame's. Their bases at r + 9 and r + 12 leave a gap, so no point belongs
    // to both.
    const int y = l.plot.bottom + (l.frame.bottom - l.plot.bottom) / 2;
    const int r = l.plot.right;
    l.arrows[0] = {TrendPoint{r + 18, y}, TrendPoint{r + 12, y - 6}, TrendPoint{r + 12, y + 6}};
    l.arrows[1] = {TrendPoint{r + 3, y}, TrendPoint{r + 9, y - 6}, TrendPoint{r + 9, y + 6}};
    return l;
}

namespace {

// Rows of the narrow band: a name row and two box rows per curve, two
// curves one above the other, with these gaps.
constexpr int kBandTop = 4;
constexpr int kBandRowGap = 2;
constexpr int kBandCurveGap = 8;

}  // namespace

// Must add up the same rows and gaps as the narrow branch of ComputeTrendExtremesLayout. For rows
// of 20 it gives 8 + 2 x 64 + 8 = 144: there the last box ends at 140, with kBandTop left below
// it.
int TrendExtremesNarrowHeight(int rowHeight) {
    return 2 * kBandTop + 2 * (3 * rowHeight + 2 * kBandRowGap) + kBandCurveGap;
}

TrendExtremesLayout ComputeTrendExtremesLayout(TrendTextSize band, int rowHeight, int textHeight,
                                               int captionWidth,
                                               const std::array<int, kTrendCurves>& itemWidth,
                                               int boxOffset) {
    TrendExtremesLayout l;
    l.narrow = band.cx < kTrendNarrowWidth;
    const int w = band.cx;
    const int h = rowHeight;
    // Centres text of textHeight in a row; captions in both layouts and the narrow names use it.
    const int textDown = (h - textHeight) / 2;
    for (size_t k = 0; k < l.curves.size(); ++k) {
        TrendExtremesPanel& p = l.curves[k];
        const bool left = k % 2 == 0;
        if (!l.narrow) {
            // In a band 800 wide with offset 0, the left boxes run from 200 to 300 and the right
            // ones from 600 to 700.
            const int boxLeft = (left ? w / 4 : 3 * w / 4) + boxOffset;
            const int boxRight = (left ? 3 * w / 8 : 7 * w / 8) + boxOffset;
            const int top = k < 2 ? kBandTop : kBandTop + 2 * h + kBandCurveGap;
            p.maxBox = {boxLeft, top, boxRight, top + h};
            p.minBox = {boxLeft, top + h + kBandRowGap, boxRight, top + 2 * h + kBandRowGap};
            // The name ends ten pixels left of the captions, which themselves end five pixels left
            // of the boxes. Vertically it is centred on the gap between the maximum's and the
            // minimum's box, as it stands for both.
            const int itemRight = boxLeft - 5 - captionWidth - 10;
            const int itemTop = top + h + 1 - textHeight / 2;
            // Both edges stop at 0, so a long name loses width instead of starting left of the
            // band, and may shrink to an empty rectangle.
            p.item = {std::max(0, itemRight - itemWidth[k]), itemTop, std::max(0, itemRight),
                      itemTop + textHeight};
        } else {
            constexpr int kGap = 3;
            const int half = w / 2;
            const int colLeft = (left ? 0 : half) + kGap;
            const int colRight = (left ? half : w) - kGap;
            const int top = k < 2 ? kBandTop : kBandTop + 3 * h + 2 * kBandRowGap + kBandCurveGap;
            p.item = {colLeft, top + textDown, colRight, top + textDown + textHeight};
            const int boxLeft = colLeft + captionWidth + 5;
            const int maxTop = top + h + kBandRowGap;
            p.maxBox = {boxLeft, maxTop, colRight, maxTop + h};
            p.minBox = {boxLeft, maxTop + h + kBandRowGap, colRight, maxTop + 2 * h + kBandRowGap};
        }
        // Captions hang on the finished boxes, so this serves both branches and has to follow
        // them.
        p.maxCaption = {p.maxBox.left - 5 - captionWidth, p.maxBox.top + textDown, p.maxBox.left - 5,
                        p.maxBox.top + textDown + textHeight};
        p.minCaption = {p.minBox.left - 5 - captionWidth, p.minBox.top + textDown, p.minBox.left - 5,
                        p.minBox.top + textDown + textHeight};
    }
    return l;
}

bool TrendBandShows(int width, int height, int bandHeight) {
    if (width >= kTrendNarrowWidth) return true;
    // Empty caption sizes will do, as only the plot's height is read and captions do not affect
    // it. The layout takes 92 pixels of height around the plot, so a narrow chart needs 114 + 92 =
    // 206 pixels besides the band; with a band of 144 that is a height of 350.
    const TrendLayout chart = ComputeTrendLayout({0, 0, width, height - bandHeight}, {0, 0}, 0);
    return chart.plot.Height() >= kTrendBandPlotLeast;
}

TrendGrid ComputeTrendGrid(const TrendRect& plot) {
    TrendGrid grid;
    const int h = plot.Height();
    const int w = plot.Width();
    for (int i = 3; i >= 0; --i) {
        // The quarter is cut to whole pixels before it is multiplied, so the rows are evenly
        // spaced and the rest goes to the top: a height of 103 puts them 75, 50, 25 and 0 above
        // the bottom. Columns multiply first and spread the rest.
        const int y = plot.bottom - i * (h / 4);
        if (y > plot.top) grid.rows.push_back(y);
    }
    for (int i = 1; i <= 3; ++i) grid.columns.push_back(plot.left + (w * i) / 4);
    return grid;
}

// A windowSeconds of 0 is not allowed, as it divides. In a plot from y 7 to 315, point 500 lands
// on 315 - 154 = 161, point 0 moves from 315 to 312 and point 1000 from 7 to 10. Clamping comes
// before the cast because converting a double outside the range of int is undefined.
TrendPoint TrendCurvePoint(const TrendRect& plot, double seconds, double windowSeconds, double v) {
    const double w = plot.Width();
    const double h = plot.Height();
    // Far off the plot a point only needs to stay off it.
    const auto clampPixel = [](double p) { return static_cast<int>(std::clamp(p, -1.0e6, 1.0e6)); };
    TrendPoint p{clampPixel(plot.left + seconds / windowSeconds * w),
                 clampPixel(plot.bottom - v / kTrendPlotUnits * h)};
    if (p.y >= plot.top - 1 && p.y <= plot.top + 2) p.y = plot.top + 3;
    if (p.y >= plot.bottom - 2 && p.y <= plot.bottom) p.y = plot.bottom - 3;
    return p;
}

namespace {

// The pixel row of chart point `v` with the plot's factor worked out once:
// points on or next to the border lines move three pixels inside.
int CurveRow(const TrendRect& plot, double yScale, double v) {
    int y = static_cast<int>(std::clamp(plot.bottom - v * yScale, -1.0e6, 1.0e6));
    if (y >= plot.top - 1 && y <= plot.top + 2) y = plot.top + 3;
    if (y >= plot.bottom - 2 && y <= plot.bottom) y = plot.bottom - 3;
    return y;
}

int CurveColumn(const TrendRect& plot, double xScale, double seconds) {
    return static_cast<int>(std::clamp(plot.left + seconds * xScale, -1.0e6, 1.0e6));
}

}  // namespace

// No samples or a curve outside 0 to kTrendCurves - 1 leaves the list empty. Otherwise there is
// one point per sample at the same index, which lets an index from TrendSampleAtCursor be used on
// the store.
void TrendCurvePointsInto(std::vector<TrendPoint>& points, const TrendRect& plot, const TrendStore& store,
                          int curve, double windowSeconds) {
    points.clear();
    const auto& samples = store.Samples();
    if (samples.empty() || curve < 0 || curve >= kTrendCurves) return;
    points.reserve(samples.size());
    const double t0 = samples.front().time;
    const size_t k = static_cast<size_t>(curve);
    const double xScale = plot.Width() / windowSeconds;
    const double yScale = plot.Height() / kTrendPlotUnits;
    for (const TrendSample& s : samples) {
        points.push_back({CurveColumn(plot, xScale, s.time - t0), CurveRow(plot, yScale, s.point[k])});
    }
}

void TrendColumnsInto(TrendColumns& columns, const TrendRect& plot, const TrendStore& store,
                      double windowSeconds) {
    columns.x.clear();
    columns.runs.clear();
    const auto& samples = store.Samples();
    if (samples.empty()) return;
    columns.x.reserve(samples.size());
    const double t0 = samples.front().time;
    const double xScale = plot.Width() / windowSeconds;
    for (const TrendSample& s : samples) {
        const int x = CurveColumn(plot, xScale, s.time - t0);
        // A run starts wherever the column differs from the one before: columns 60, 60, 61 give
        // runs 0, 2 and the closing 3. Without samples, runs stays empty and has no closing entry.
        if (columns.x.empty() || x != columns.x.back()) columns.runs.push_back(columns.x.size());
        columns.x.push_back(x);
    }
    columns.runs.push_back(columns.x.size());
}

// The columns must come from TrendColumnsInto for the same samples, plot and window. Only the
// number of samples is compared here, so the columns have to be worked out again after a change to
// any of these.
void TrendReducedCurveInto(std::vector<TrendPoint>& out, const TrendColumns& columns, const TrendRect& plot,
                           const TrendStore& store, int curve) {
    out.clear();
    const auto& samples = store.Samples();
    if (columns.x.size() != samples.size() || curve < 0 || curve >= kTrendCurves) return;
    const size_t k = static_cast<size_t>(curve);
    const double yScale = plot.Height() / kTrendPlotUnits;
    // The runs cover the samples without gaps, so one iterator moving along with the loops meets
    // each sample once and in order.
    auto sample = samples.begin();
    for (size_t r = 0; r + 1 < columns.runs.size(); ++r) {
        const size_t begin = columns.runs[r];
        const size_t end = columns.runs[r + 1];
        const int x = columns.x[begin];
        const int first = CurveRow(plot, yScale, (sample++)->point[k]);
        // The lowest and highest point (first of equals), and their order.
        int low = first, high = first, last = first;
        size_t lowAt = begin, highAt = begin;
        for (size_t i = begin + 1; i < end; ++i) {
            last = CurveRow(plot, yScale, (sample++)->point[k]);
            if (last > low) low = last, lowAt = i;
            if (last < high) high = last, highAt = i;
        }
        out.push_back({x, first});
        if (end - begin > 1) {
            // The extremes go out in the order they were recorded, so the line does not double
            // back: rows 50, 20, 80, 60 stay as they are. A run of two, 50 and 80, gives 50, 50,
            // 80, 80. The two indexes are equal only when the whole run lies on one row.
            out.push_back({x, lowAt <= highAt ? low : high});
            out.push_back({x, lowAt <= highAt ? high : low});
            out.push_back({x, last});
        }
    }
}

std::vector<TrendPoint> TrendCurvePoints(const TrendRect& plot, const TrendStore& store, int curve,
                                         double windowSeconds) {
    std::vector<TrendPoint> points;
    TrendCurvePointsInto(points, plot, store, curve, windowSeconds);
    return points;
}

// The two vectors must be different objects, since out is emptied before points is read.
void ReduceByColumnInto(std::vector<TrendPoint>& out, const std::vector<TrendPoint>& points) {
    out.clear();
    size_t i = 0;
    while (i < points.size()) {
        size_t end = i;
        size_t low = i;
        size_t high = i;
        while (end < points.size() && points[end].x == points[i].x) {
            if (points[end].y > points[low].y) low = end;
            if (points[end].y < points[high].y) high = end;
            ++end;
        }
        out.push_back(points[i]);
        if (end - i > 1) {
            // Lowest and highest in the order they came.
            out.push_back(points[std::min(low, high)]);
            out.push_back(points[std::max(low, high)]);
            out.push_back(points[end - 1]);
        }
        i = end;
    }
}

std::vector<TrendPoint> ReduceByColumn(const std::vector<TrendPoint>& points) {
    std::vector<TrendPoint> out;
    ReduceByColumnInto(out, points);
    return out;
}

namespace {

// The sample under cursor column x among `count` samples whose columns
// `xOf` gives (see TrendSampleAtCursor).
template <class Columns>
int SampleAtColumn(size_t count, Columns xOf, int x) {
    // With neighbours at columns 10 and 14, x = 11 gives the left one and x = 12, halfway, the
    // right one. Where samples share a column, an exact hit gives the first of them, while an x
    // just right of it gives the last. The loop stops before the last sample, so its column
    // matches only if an earlier sample shares it.
    if (count < 2) return -1;
    for (size_t i = 0; i + 1 < count; ++i) {
        if (x == xOf(i)) return static_cast<int>(i);
        if (xOf(i) < x && x < xOf(i + 1)) return static_cast<int>(x - xOf(i) >= xOf(i + 1) - x ? i + 1 : i);
    }
    return -1;
}

}  // namespace

int TrendSampleAtCursor(const std::vector<TrendPoint>& points, int x) {
    return SampleAtColumn(
        points.size(), [&](size_t i) { return points[i].x; }, x);
}

int TrendSampleAtColumn(const TrendColumns& columns, int x) {
    return SampleAtColumn(
        columns.x.size(), [&](size_t i) { return columns.x[i]; }, x);
}

std::string TrendCursorText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

TrendRect TrendCursorTextRect(const TrendRect& plot, TrendPoint marker, TrendTextSize size,
                              const std::vector<int>& earlierTops) {
    // The text hangs down from the marker unless fewer than 15 pixels remain to the plot's bottom;
    // then it stands on the marker's row.
    const int top = marker.y + 14 < plot.bottom ? marker.y : marker.y - size.cy;
    int left = marker.x + size.cx > plot.right ? marker.x - size.cx : marker.x + 1;
    for (int earlier : earlierTops) {
        // Texts may overlap by up to four pixels in height before this one moves a text width to
        // the right: with a height of 16, tops less than 12 apart count as colliding.
        if (std::abs(top - earlier) < size.cy - 4) left = marker.x + size.cx;
    }
    return {left, top, left + size.cx, top + size.cy};
}

// The four curves' labels stack upwards, 10 pixels apart. The first curve's baseline drops further
// below its grid row with each step up, so that at the maximum the whole stack fits under the
// plot's top edge. With the plot from 0 to 200 the first curve gets 200, 160, 120, 80 and 37, the
// fourth 30 less each time. Any step outside 0 to 3 is treated as the maximum.
int TrendScaleLabelBaseline(const TrendRect& plot, int curve, int step) {
    const int q = plot.Height() / 4;
    const int shift = 10 * curve;
    const int t = plot.top;
    const int b = plot.bottom;
    switch (step) {
        case 0:
            return b - shift;
        case 1:
            return b - q + 10 - shift;
        case 2:
            return t + 2 * q + 20 - shift;
        case 3:
            return t + q + 30 - shift;
        default:
            return t + 37 - shift;
    }
}

std::vector<int> TrendScaleStepsShown(const TrendRect& plot, int labelAscent) {
    // A step's labels stand one above another, the last curve's highest; the
    // next step's first curve's label must clear it.
    const auto apart = [&](const std::vector<int>& steps) {
        for (size_t i = 1; i < steps.size(); ++i) {
            // In a plot from 0 to 200 the tightest pair is steps 0 and 1, 170 against 160: an
            // ascent of 10 keeps all five steps, while 11 leaves the minimum, middle and maximum.
            const int below = TrendScaleLabelBaseline(plot, kTrendCurves - 1, steps[i - 1]);
            if (below - TrendScaleLabelBaseline(plot, 0, steps[i]) < labelAscent) return false;
        }
        return true;
    };
    // The first list spells out its type because the element type of the braced list is deduced
    // from it alone.
    for (std::vector<int> steps : {std::vector<int>{0, 1, 2, 3, 4}, {0, 2, 4}, {0, 4}}) {
        if (apart(steps)) return steps;
    }
    return {4};
}

std::string TrendClockText(int64_t ms) {
    // The second remainder brings negative times into the day: -500 becomes 23:59:59.500.
    // TrendTimeAxis relies on this when it steps back past midnight.
    ms = ((ms % kMsPerDay) + kMsPerDay) % kMsPerDay;
    const int64_t s = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60), static_cast<int>(ms % 1000));
    return text;
}

std::array<std::string, 5> TrendTimeAxis(int64_t leftMs, int spanMs, int64_t newestMs) {
    std::array<std::string, 5> labels;
    for (int i = 0; i < 5; ++i) {
        // Midnight itself, 0, counts as a newest time; only negative values choose the other form.
        // A newest time of 60000 with a span of 30000 starts the axis at -60000, shown as
        // 23:59:00.000. The index is widened first so that a long span cannot overflow int.
        const int64_t ms = newestMs >= 0 ? newestMs - int64_t{4 - i} * spanMs : leftMs + int64_t{i} * spanMs;
        labels[static_cast<size_t>(i)] = TrendClockText(ms);
    }
    return labels;
}

std::vector<int> TrendAxisLabelsShown(int plotWidth, int labelWidth) {
    // An end label lies wholly on the inner side of its end, the next one
    // centred a step further in: a step holds one and a half labels and a gap.
    constexpr int kGap = 8;
    // Labels 80 wide need steps of 128: a plot of 600 shows all five, one of 400 every other one,
    // and one of 200 the two ends, which are not checked against each other.
    const int need = labelWidth * 3 / 2 + kGap;
    if (plotWidth / 4 >= need) return {0, 1, 2, 3, 4};
    if (plotWidth / 2 >= need) return {0, 2, 4};
    return {0, 4};
}

namespace {

// The cross product of a to b and a to p: its sign tells on which side of the line p lies, and 0
// means on it.
int64_t Side(TrendPoint a, TrendPoint b, TrendPoint p) {
    return int64_t{b.x - a.x} * (p.y - a.y) - int64_t{b.y - a.y} * (p.x - a.x);
}

bool InTriangle(const std::array<TrendPoint, 3>& t, TrendPoint p) {
    const int64_t d1 = Side(t[0], t[1], p);
    const int64_t d2 = Side(t[1], t[2], p);
    const int64_t d3 = Side(t[2], t[0], p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    // Accepts either corner order, which is needed because the two arrows run round in opposite
    // directions. Points on an edge count as inside.
    return !(negative && positive);
}

}  // namespace

// Needs a layout filled by ComputeTrendLayout: in a default one all corners coincide, the sides
// all come out as 0, and every point would count as arrow 0.
int TrendArrowAt(const TrendLayout& layout, TrendPoint p) {
    for (int n = 0; n < 2; ++n) {
        if (InTriangle(layout.arrows[static_cast<size_t>(n)], p)) return n;
    }
    return -1;
}
