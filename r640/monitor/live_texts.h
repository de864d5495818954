// Numbers of the texts of the R640's live windows (strings-live.txt).
#pragma once

namespace r640 {

inline constexpr int kStrRunSourceError = 61516;  // "Run command source selection error!"
inline constexpr int kStrWriteRunError = 61517;   // "Write run command error!"
inline constexpr int kStrWriteStopError = 61518;  // "Write stop command error!"
inline constexpr int kStrFrequencyBeyondLimits = 61535;
inline constexpr int kStrNotLinked = 61539;  // "It is not connect with inverter!"
inline constexpr int kStrJogForward = 61543;
inline constexpr int kStrStopJogForward = 61544;
inline constexpr int kStrJogReverse = 61545;
inline constexpr int kStrStopJogReverse = 61546;
inline constexpr int kStrStatusTab = 61547;
inline constexpr int kStrTerminalTab = 61548;

}  // namespace r640
