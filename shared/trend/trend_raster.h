// A picture in memory, one 32-bit word a pixel (0x00RRGGBB), top row first,
// on which the chart's plot is drawn pixel by pixel: a long curve of
// one-pixel lines costs far less this way than through a vector painter, and
// the plot reaches the window (or a picture, or a printer) as one image. The
// word layout is the one the system's 2-D painter takes as it stands, so the
// window can show the pixels without converting them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "shared/trend/trend_geometry.h"

struct TrendColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

class TrendRaster {
public:
    // A picture of the rectangle `area` (in the chart's pixels), filled. It
    // may take the storage of an earlier picture, so that painting again and
    // again does not ask the system for fresh memory each time.
    TrendRaster(const TrendRect& area, TrendColour fill, std::vector<uint32_t> storage = {});
    std::vector<uint32_t> TakeStorage() { return std::move(m_pixels); }

    const TrendRect& Area() const { return m_area; }
    int Width() const { return m_area.Width(); }
    int Height() const { return m_area.Height(); }
    // Row by row, Width() words a row.
    std::vector<uint32_t>& Pixels() { return m_pixels; }
    TrendColour At(int x, int y) const;

    // Drawing is clipped to `clip` (and to the area); coordinates are the chart's.
    void SetClip(const TrendRect& clip);
    void Line(TrendPoint a, TrendPoint b, TrendColour colour);
    void Polyline(const std::vector<TrendPoint>& points, TrendColour colour);

private:
    void Put(int x, int y, uint32_t word);

    TrendRect m_area;
    TrendRect m_clip;
    std::vector<uint32_t> m_pixels;
};

// The pixel word of a colour.
inline uint32_t TrendPixel(TrendColour c) {
    return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}
