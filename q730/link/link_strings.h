// Numbers of the texts that the drive link shows (resource bundle strings).
#pragma once

// Reply checks: communication error, CRC error, time-out.
inline constexpr int kStrCommError = 61586;
inline constexpr int kStrCrcError = 61587;
inline constexpr int kStrTimeout = 61588;
// A drive read failed or gave a wrong reply (register helpers).
inline constexpr int kStrReadFailed = 61593;
// The general out-of-range message, without parameters.
inline constexpr int kStrOutOfRange = 61649;
// "The value %.X is reserved in the parameter 01-00, can't be writed!"
inline constexpr int kStrReserved0100 = 61905;
// "The value range of parameter %s is %s in the Q730 version !"
inline constexpr int kStrRangeOfVersion = 61914;

// A value text that is no number, or no number its register can hold.
inline constexpr int kStrValueRefused = 62330;
// The project's parameter table lacks an entry a transfer addresses.
inline constexpr int kStrEntryMissing = 62331;
// A rule found the project's parameter table without a parameter it changes.
inline constexpr int kStrTableIncomplete = 62333;
// No project to transfer to or from.
inline constexpr int kStrNoProject = 62332;
