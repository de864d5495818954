#include "q730/shell/status_panes.h"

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

std::array<int, kStatusPaneCount> PaneWidths(int width) {
    const int h = width;
    return {h / 7, h / 10, h / 6, h / 10, h / 7, h / 6};
}

}  // namespace q730
