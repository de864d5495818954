// Numbers of the texts of the element editor, the symbol list and the block
// parameter pages (resource bundle strings).
#pragma once

namespace q730 {

// Mode texts: timer mode 0 and 1, timer modes 2 to 7 (61520 + mode - 2),
// counter modes 1 to 4 (61526 + mode - 1), comparator modes 1 to 3.
inline constexpr int kStrTimerMode0 = 61502;
inline constexpr int kStrTimerMode1 = 61503;
inline constexpr int kStrTimerMode2 = 61520;
inline constexpr int kStrCounterMode1 = 61526;
inline constexpr int kStrComparatorMode1 = 61514;
// Kind texts of the second block page: drive control, AS, MD.
inline constexpr int kStrKindInverter = 61517;
inline constexpr int kStrKindAs = 61518;
inline constexpr int kStrKindMd = 61519;
// Weekday names, Sunday first.
inline constexpr int kStrSunday = 61495;
// Block pages: title, column headings (section, block, mode, parameters,
// used), print time label, section titles, labels of the parameters.
inline constexpr int kStrBlockPageTitle = 61554;
inline constexpr int kStrColumnSection = 61555;
inline constexpr int kStrPrintTime = 61560;
inline constexpr int kStrSectionTimers = 61561;
inline constexpr int kStrSectionCounters = 61562;
inline constexpr int kStrResetLabel = 61563;
inline constexpr int kStrUsed = 61564;
inline constexpr int kStrUnused = 61565;
inline constexpr int kStrDirectionLabel = 61566;
inline constexpr int kStrSectionInverters = 61567;
inline constexpr int kStrSectionAs = 61568;
inline constexpr int kStrSectionMd = 61569;
inline constexpr int kStrSectionComparators = 61570;
inline constexpr int kStrSetLabel = 61571;
inline constexpr int kStrSegLabel = 61572;
inline constexpr int kStrAccelLabel = 61573;
inline constexpr int kStrDecelLabel = 61574;
inline constexpr int kStrFwdRevLabel = 61575;
inline constexpr int kStrSpeedSelectLabel = 61576;
inline constexpr int kStrAsV1Label = 61577;
inline constexpr int kStrAsV2Label = 61578;
inline constexpr int kStrAsV3Label = 61579;
inline constexpr int kStrOutputLabel = 61580;
inline constexpr int kStrMdV1Label = 61581;
inline constexpr int kStrMdV2Label = 61582;
inline constexpr int kStrMdV3Label = 61583;
// The element editor: a block used by another line ("%c%c%s\n...").
inline constexpr int kStrBlockUsedTwice = 61591;
// The symbol list's column headings: element, on-state.
inline constexpr int kStrSymbolElement = 61465;
inline constexpr int kStrSymbolOn = 61592;

}  // namespace q730
