/*
 * Composes the status bar texts from a value and the pane's default string, and shares the bar's
 * width among the panes. PaneWidths starts from fixed fractions, raises panes to their minimum and
 * then takes any excess back from those with room to spare.
 */
#include "q730/shell/status_panes.h"

#include <algorithm>

namespace q730 {

std::string PaneLabel(const std::string& defaultText) {
    const size_t colon = defaultText.rfind(':');
    return colon == std::string::npos ? std::string() : defaultText.substr(0, colon + 1);
}

std::optional<std::string> PaneText(int pane, const std::string& value, const std::string& defaultText) {
    switch (pane) {
        case 0:
        case 3:
            return " " + value;
        case 1:
            return " Ver:" + value;
        case 2:
        case 4:
            return " " + PaneLabel(defaultText) + value;
        case 5:
            return "ID:" + value;
        default:
            return std::nullopt;
    }
}

std::array<int, kStatusPaneCount> PaneWidths(int width, const std::array<int, kStatusPaneCount>& least) {
    const int h = width;
    // The fractions leave part of the bar free: at width 420 they add up to 344, so minimums can
    // claim 76 more before any pane must shrink.
    std::array<int, kStatusPaneCount> widths{h / 7, h / 10, h / 6, h / 10, h / 7, h / 6};
    int used = 0;
    for (size_t pane = 0; pane < widths.size(); ++pane) {
        widths[pane] = std::max(widths[pane], least[pane]);
        used += widths[pane];
    }
    // Beyond the bar: the panes with the most room to spare give it back.
    for (int over = used - width; over > 0;) {
        size_t widest = 0;
        for (size_t pane = 1; pane < widths.size(); ++pane) {
            if (widths[pane] - least[pane] > widths[widest] - least[widest]) widest = pane;
        }
        const int spare = widths[widest] - least[widest];
        // With every pane at its least the loop has to stop; the minimums win and the total stays
        // wider than the bar.
        if (spare <= 0) break;
        const int given = std::min(spare, over);
        widths[widest] -= given;
        over -= given;
    }
    return widths;
}

}  // namespace q730
