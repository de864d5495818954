/*
 * Turns the range texts of trend curves into the scale, offset and labels the chart draws with.
 */
#include "shared/trend/trend_curves.h"

#include <cmath>

#include "shared/base/decimal_text.h"

int ApplyCurveRanges(TrendCurves& curves) {
    // Work goes on in a copy, so a bad curve leaves the caller's curves untouched.
    TrendCurves applied = curves;
    for (size_t k = 0; k < applied.size(); ++k) {
        TrendCurve& curve = applied[k];
        const double max = LeadingNumber(curve.maxText);
        const double min = LeadingNumber(curve.minText);
        const double range = max - min;
        // A maximum below the minimum is accepted: 10 to 0 gives the range -10 and steps 7.5, 5
        // and 2.5.
        if (range == 0.0 || !std::isfinite(range)) return static_cast<int>(k);
        curve.scale = kTrendPlotUnits / range;
        curve.offset = min;
        curve.labels = {curve.minText, FormatDouble(min + range / 4, 2), FormatDouble(min + range / 2, 2),
                        FormatDouble(min + 3 * range / 4, 2), curve.maxText};
    }
    curves = applied;
    return -1;
}

void ApplyCurveRangesOrDefault(TrendCurves& curves) {
    if (ApplyCurveRanges(curves) < 0) return;
    // All curves lose their range texts, not just the bad one; their items stay.
    for (TrendCurve& curve : curves) {
        curve.maxText = "10.00";
        curve.minText = "0.00";
    }
    ApplyCurveRanges(curves);
}

int TrendStationIndex(int saved, const StationList& stations) {
    if (stations.empty()) return -1;
    return saved >= 0 && static_cast<size_t>(saved) < stations.size() ? saved : 0;
}
