// String numbers of the monitoring windows: control, status panels, keypad.
#pragma once

namespace q730 {

inline constexpr int kStrStationLabel = 61736;
inline constexpr int kStrStatusTab = 61737;
inline constexpr int kStrTerminalTab = 61738;
inline constexpr int kStrFrequencyOutOfLimits = 61735;
inline constexpr int kStrValueMissing = 61649;
inline constexpr int kStrWrongReply = 61593;
inline constexpr int kStrKeyWriteFailed = 61807;
inline constexpr int kStrDirectionWriteFailed = 61808;
inline constexpr int kStrRunNeedsComm = 61809;
inline constexpr int kStrFrequencyNotNow = 61806;
inline constexpr int kStrFrequencyWriteFailed = 61810;

}  // namespace q730
