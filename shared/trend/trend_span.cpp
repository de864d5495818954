/*
 * Converts between the span of one column and the minutes and seconds of the four-column axis, and
 * filters what is typed into a range edit.
 */
#include "shared/trend/trend_span.h"

#include <cstdint>

#include "shared/base/decimal_text.h"
#include "shared/trend/trend_recorder.h"

TrendAxisTime AxisTimeOfSpan(int spanMs) {
    // 120000 ms a column gives 480000 ms, shown as 8 min 0 s.
    const int64_t axis = int64_t{4} * spanMs;
    return {static_cast<unsigned>(axis / 60000), static_cast<unsigned>(axis % 60000 / 1000)};
}

std::optional<int> SpanOfAxisTime(TrendAxisTime time) {
    // 64-bit sums: a large minute count cannot wrap into an allowed span.
    const uint64_t axisMs = uint64_t{time.minutes} * 60000 + uint64_t{time.seconds} * 1000;
    if (axisMs == 0 || axisMs > uint64_t{4} * kMaxTrendSpanMs) return std::nullopt;
    // One second gives 250 ms, which TrendRecorder::SetSpanMs later raises to its minimum.
    return static_cast<int>(axisMs / 4);
}

std::string FilterRangeText(const std::string& kept, const std::string& typed) {
    std::string prefix;
    for (char c : typed) {
        if (!(c >= '0' && c <= '9') && c != '.') return kept;
        prefix += c;
        if (LeadingNumber(prefix) > 65535.0) return kept;
    }
    const size_t point = typed.find('.');
    // Drops the last character: "1.234" becomes "1.23".
    if (point != std::string::npos && typed.size() - point - 1 > 2) return typed.substr(0, typed.size() - 1);
    return typed;
}
