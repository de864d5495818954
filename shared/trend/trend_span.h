// The time span dialog's numbers and the range edits' typing rules.
#pragma once

#include <optional>
#include <string>

// The whole time axis (four columns) of a span, in minutes and seconds.
struct TrendAxisTime {
    unsigned minutes = 0;
    unsigned seconds = 0;
};
TrendAxisTime AxisTimeOfSpan(int spanMs);
// The span of an axis time; none when the axis is empty (0 s) or wider than
// 60 minutes.
std::optional<int> SpanOfAxisTime(TrendAxisTime time);

// The range edits take digits and "." up to 65535, and at most two decimals:
// the text a range edit keeps when the user has typed `typed` over `kept`.
std::string FilterRangeText(const std::string& kept, const std::string& typed);
