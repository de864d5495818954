// A trend curve's settings: the item it shows, its range texts and what the
// chart derives from them (scale, offset, scale labels).
#pragma once

#include <array>
#include <string>

#include "shared/link/station_list.h"
#include "shared/trend/trend_store.h"

struct TrendCurve {
    std::string item;
    std::string minText = "0.00";
    std::string maxText = "10.00";
    // Chart units per engineering unit, and the engineering value at the
    // bottom of the plot.
    double scale = 0.0;
    double offset = 0.0;
    // Bottom to top: the minimum text, three steps, the maximum text.
    std::array<std::string, 5> labels;

    // The chart point of an engineering value.
    double PointOf(double value) const { return (value - offset) * scale; }
};

using TrendCurves = std::array<TrendCurve, kTrendCurves>;

// Scale, offset and labels of every curve from its range texts. A curve whose
// maximum equals its minimum (or that reads as no finite range) cannot be
// drawn: the result is the index of the first such curve, with nothing
// changed; -1 when every curve took its range.
int ApplyCurveRanges(TrendCurves& curves);
// ApplyCurveRanges; when some curve has no usable range, every curve shows
// the default range 0.00 to 10.00 instead.
void ApplyCurveRangesOrDefault(TrendCurves& curves);

// The position in the station list that the chart samples: the saved one
// when the list holds it, else the first. -1 for an empty list.
int TrendStationIndex(int saved, const StationList& stations);
