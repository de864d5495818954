/*
 * Draws clipped one-pixel lines into a block of pixel words. Polyline hands each pair of
 * neighbouring points to Line, which cuts the segment to the clip and then fills a column directly
 * or steps pixel by pixel through Put. Callers use chart coordinates, and the area's left and top
 * are subtracted when a pixel is addressed. The clip never reaches beyond the area, and the
 * unchecked column writes depend on that. TakeStorage moves the pixels out, so it must be the last
 * use of a raster.
 */
#include "shared/trend/trend_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

TrendRaster::TrendRaster(const TrendRect& area, TrendColour fill, std::vector<uint32_t> storage)
    : m_area(area), m_clip(area), m_pixels(std::move(storage)) {
    const size_t count =
        static_cast<size_t>(std::max(0, Width())) * static_cast<size_t>(std::max(0, Height()));
    // Overwrites whatever the handed-in storage held; its capacity is reused when large enough.
    m_pixels.assign(count, TrendPixel(fill));
}

void TrendRaster::SetClip(const TrendRect& clip) {
    // Intersecting with the area keeps indexes valid. A clip wholly outside gives a width or
    // height of zero or less, and then nothing is drawn.
    m_clip = {std::max(clip.left, m_area.left), std::max(clip.top, m_area.top),
              std::min(clip.right, m_area.right), std::min(clip.bottom, m_area.bottom)};
}

TrendColour TrendRaster::At(int x, int y) const {
    if (x < m_area.left || x >= m_area.right || y < m_area.top || y >= m_area.bottom) return {};
    const uint32_t word =
        m_pixels[static_cast<size_t>(y - m_area.top) * static_cast<size_t>(Width()) + (x - m_area.left)];
    return {static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
}

void TrendRaster::Put(int x, int y, uint32_t word) {
    if (x < m_clip.left || x >= m_clip.right || y < m_clip.top || y >= m_clip.bottom) return;
    m_pixels[static_cast<size_t>(y - m_area.top) * static_cast<size_t>(Width()) + (x - m_area.left)] = word;
}

namespace {

// Whether the point is a pixel of the rectangle (right and bottom edges excluded).
bool Inside(TrendPoint p, const TrendRect& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Cuts the line to the rectangle (Liang-Barsky); false when nothing of it lies inside.
bool ClipLine(TrendPoint& a, TrendPoint& b, const TrendRect& clip) {
    const double x0 = a.x, y0 = a.y;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    // Distances to the four edges; the 1 is taken off because right and bottom are excluded. For x
    // from -50 to 150 in a clip of 0 to 100, t0 becomes 50/200 and t1 149/200, so the cut line
    // runs from 0 to 99.
    const double q[4] = {x0 - clip.left, clip.right - 1 - x0, y0 - clip.top, clip.bottom - 1 - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the line is either wholly outside it or not limited by it, and
        // dividing would fail.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters across this edge, so it raises the start; a positive
        // one lowers the end.
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    const TrendPoint start{static_cast<int>(std::lround(x0 + t0 * dx)),
                           static_cast<int>(std::lround(y0 + t0 * dy))};
    const TrendPoint end{static_cast<int>(std::lround(x0 + t1 * dx)),
                         static_cast<int>(std::lround(y0 + t1 * dy))};
    a = start;
    b = end;
    return true;
}

}  // namespace

void TrendRaster::Line(TrendPoint a, TrendPoint b, TrendColour colour) {
    // Only the part inside the clip is stepped through: a curve far off the
    // plot costs nothing. Most lines of a curve lie inside whole.
    if (m_clip.Width() <= 0 || m_clip.Height() <= 0) return;
    if (!(Inside(a, m_clip) && Inside(b, m_clip)) && !ClipLine(a, b, m_clip)) return;
    if (a.x == b.x) {
        // A column: the most common line of a long curve.
        const uint32_t word = TrendPixel(colour);
        const int width = Width();
        // Written without Put's check, which is sound only because both ends now lie inside the
        // clip.
        uint32_t* pixel =
            &m_pixels[static_cast<size_t>(std::min(a.y, b.y) - m_area.top) * static_cast<size_t>(width) +
                      static_cast<size_t>(a.x - m_area.left)];
        // Counts down to 0 inclusive, so both ends are drawn and a single point gives one pixel.
        for (int n = std::abs(b.y - a.y); n >= 0; --n, pixel += width) *pixel = word;
        return;
    }
    const int dx = std::abs(b.x - a.x);
    const int dy = -std::abs(b.y - a.y);
    const uint32_t word = TrendPixel(colour);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    // Bresenham's error term, with dy held negative. From (0,0) to (3,1) it starts at 2 and the
    // pixels are (0,0), (1,0), (2,1) and (3,1).
    int error = dx + dy;
    int x = a.x;
    int y = a.y;
    for (;;) {
        Put(x, y, word);
        if (x == b.x && y == b.y) break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void TrendRaster::Polyline(const std::vector<TrendPoint>& points, TrendColour colour) {
    // A lone point has no segment, so it is put as one pixel.
    if (points.size() == 1) Put(points[0].x, points[0].y, TrendPixel(colour));
    for (size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], colour);
}
