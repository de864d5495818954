// The six panes of the main frame's status bar: their texts and widths.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace q730 {

inline constexpr int kStatusPaneCount = 6;
// The pane that shows whether the drive is linked.
inline constexpr int kLinkPane = 3;

// The label of a pane: its default text up to and including the last colon.
std::string PaneLabel(const std::string& defaultText);

// The text a pane shows for a value: pane 0 and 3 a blank and the value,
// pane 1 " Ver:" and the value, panes 2 and 4 a blank, their label and the
// value, pane 5 "ID:" and the value. Nothing for any other pane.
// defaultText is the pane's default string (61448 + pane).
std::optional<std::string> PaneText(int pane, const std::string& value, const std::string& defaultText);

// Pane widths from a width H: H/7, H/10, H/6, H/10, H/7, H/6 (the status
// bar's width, which is the screen's in a maximised window). A pane narrower
// than its `least` (the room its texts need) gets that room, first from the
// part of the bar no pane takes, then from the panes wider than their least.
std::array<int, kStatusPaneCount> PaneWidths(int width, const std::array<int, kStatusPaneCount>& least = {});

}  // namespace q730
