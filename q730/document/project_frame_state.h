// The main frame's fields that a project carries: the drive model words and the
// trend-curve settings. The main frame owns one and hands it to its documents;
// the project file reads and writes it.
#pragma once

#include <array>
#include <string>

namespace q730 {

struct TrendCurveSetting {
    int itemIndex = 0;
    std::string itemText;
    std::string maxText = "10.00";
    std::string minText = "0.00";
};

struct ProjectFrameState {
    int modelCode = 1;
    int secondModelWord = 0;
    std::array<TrendCurveSetting, 4> trendCurves;
    int trendSpan = 120000;
    int trendStation = 0;

    // The trend settings of a new project: every curve not shown, maxima
    // "10.00", minima "0.00", span 120000.
    void InitTrendSettings();
};

}  // namespace q730
