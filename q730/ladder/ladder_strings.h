// Numbers of the texts of the ladder editor (resource bundle strings).
#pragma once

namespace q730 {

// The drive's run state, as the ladder windows show it.
inline constexpr int kStrRunning = 61596;
inline constexpr int kStrStopped = 61585;

// "%s\n" and that the coil is used more than once; the ladder messages' caption.
inline constexpr int kStrCoilUsedTwice = 61488;
inline constexpr int kStrLadderCaption = 61544;
// The lines do not fit: 80 program lines, 120 comment lines.
inline constexpr int kStrLinesDoNotFit = 61543;
// Delete display line "%.3d"? and its caption.
inline constexpr int kStrDeleteLine = 61540;
inline constexpr int kStrDeleteLineCaption = 61541;
// The header labels, the legends of the usage table (running, editing), the
// status band: free cells before and after the count, the mode label and the
// three modes (simulating, monitoring, editing).
inline constexpr int kStrHeaderElement = 61530;
inline constexpr int kStrHeaderNote = 61531;
inline constexpr int kStrLegendRunning = 61532;
inline constexpr int kStrLegendEditing = 61533;
inline constexpr int kStrFreeCells = 61534;
inline constexpr int kStrFreeCellsAfter = 61535;
inline constexpr int kStrModeLabel = 61536;
inline constexpr int kStrModeSimulating = 61537;
inline constexpr int kStrModeMonitoring = 61538;
inline constexpr int kStrModeEditing = 61539;
// The text button of the usage table.
inline constexpr int kStrSymbolButton = 61542;
// A block input that is Low (no contact).
inline constexpr int kStrLowContact = 62042;
// Group texts of the contact dialog's kinds: I, Q, T, C, G, F, D, wire, empty; M.
inline constexpr int kStrContactKindI = 61455;
inline constexpr int kStrContactKindM = 61471;

}  // namespace q730
