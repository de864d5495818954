// The numbers of the texts that the R640 parameter pages show.
#pragma once

// The station prefix kStrStation of the link's texts, and the texts of the
// drive register helpers: kStrCrcParity, kStrTimeOut, kStrCommunication,
// kStrReadPassword, kStrStationLocked, kStrDriveRunning.
#include "r640/link/link_texts.h"
#include "r640/link/register_helpers.h"

namespace r640 {

inline constexpr int kStrOutOfRange = 61460;     // "Beyond the range!"
inline constexpr int kStrGroupCaption = 61461;   // "R640 Parameter"
inline constexpr int kStrReadOnly = 61483;       // "The parameter read only!"
inline constexpr int kStrSame0005Write = 61532;  // "The value of parameter 00-05 and 00-06 can't be same!"
inline constexpr int kStrSame1000 = 61533;       // "The value of parameter 10-00 and 10-01can't be same!"
inline constexpr int kStrNotConnected = 61539;   // "It is not connect with inverter!"
inline constexpr int kStrWritten = 61541;        // "Write successful!"
inline constexpr int kStrRetained = 61580;       // "The parameter is retained in the R640 version!"
inline constexpr int kStr0200Below0201 = 61581;  // "The value of 02-00 must be less than ..."
inline constexpr int kStrSameValue = 61585;      // "The value of parameter %s and %s can't be the same!"
inline constexpr int kStrCurveMode = 61586;      // "when 01-00=7,the parameter can be writed into inverter!"
inline constexpr int kStrCurve0104 = 61587;      // 01-04 >= 01-06
inline constexpr int kStrCurve0105 = 61588;      // 01-05 >= 01-07
inline constexpr int kStrCurve0106 = 61589;      // 01-04 >= 01-06 >= 01-08
inline constexpr int kStrCurve0107 = 61590;      // 01-05 >= 01-07 >= 01-09
inline constexpr int kStrCurve0108 = 61591;      // 01-06 >= 01-08
inline constexpr int kStrCurve0109 = 61592;      // 01-07 >= 01-09
inline constexpr int kStrNarrowedRange = 61622;  // (code, range) below the older firmware's bound
inline constexpr int kStrRunSourceNotKeypad = 61623;  // 00-01 while 00-02 is not the keypad

// Texts of our own.
inline constexpr int kStrNoSelection = 64450;        // (code) a list without selection
inline constexpr int kStrNotARegisterValue = 64451;  // (text, code) no number of the register
inline constexpr int kStrEntryMissing = 64452;       // (group, entry) the definitions lack
inline constexpr int kStrSmallKeyboard = 64453;      // the keypad's caption
inline constexpr int kStrWholeNumberRange = 64454;   // (code, range) an integer edit outside its range
inline constexpr int kStrStationsDiffer = 64460;     // (station, code, station) a broadcast's stations differ
// A value the project cannot hold: the pattern, then one text a ValueFault.
inline constexpr int kStrValueFaults = 64413;

}  // namespace r640
