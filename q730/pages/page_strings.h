// Numbers of the texts that the Q730 parameter pages and the group parameter
// dialog show (resource bundle strings).
#pragma once

#include "q730/link/link_strings.h"

namespace q730 {

inline constexpr int kStrGroupDialogCaption = 61650;
inline constexpr int kStrNotConnected = 61647;
inline constexpr int kStrNotWrittenHere = 61648;
inline constexpr int kStrNotInVf = 61652;
inline constexpr int kStrNotInSlv = 61653;
inline constexpr int kStrNotInPmslv = 61654;
inline constexpr int kStrGroupNotWritable = 61655;
inline constexpr int kStrOnlyUserCurve = 61904;
inline constexpr int kStrRetained = 61913;
inline constexpr int kStrNotTheSame = 61923;
inline constexpr int kStrValueNotWritten = 61921;
inline constexpr int kStrNeeds1101Zero = 62038;
// The keypad's frequency field: out of the limits, not now, the write failed.
inline constexpr int kStrFrequencyOutOfRange = 61735;
inline constexpr int kStrFrequencyNotNow = 61806;
inline constexpr int kStrFrequencyWriteFailed = 61810;

inline constexpr int kStrNoSelection = 62470;
inline constexpr int kStrNotARegisterValue = 62471;
inline constexpr int kStrReservedMode = 62472;
inline constexpr int kStrNoVoltageClass = 62473;
inline constexpr int kStrWholeNumberRange = 62474;
// A value the project cannot hold: the pattern, then one text a ValueFault.
inline constexpr int kStrValueFaults = 62418;
inline constexpr int kStrOutOfRangeOf = 62478;  // (code, range) a value refused by OK or its row button
inline constexpr int kStrGroupLacksEntry = 62475;
inline constexpr int kStrParametersLocked = 62476;
inline constexpr int kStrGroupNotInMode = 62477;
inline constexpr int kStrFinerThanResolution = 62491;
// 24-00 while the drive's flags do not allow a change.
inline constexpr int kStrPumpModeLocked = 62039;
// The names of the motor tuning results 0 to 12 (22-22), in order.
inline constexpr int kStrTuningResults = 61963;

}  // namespace q730
