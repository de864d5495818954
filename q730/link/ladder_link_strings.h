// Numbers of the texts of the ladder program download and upload (resource
// bundle strings).
#pragma once

namespace q730 {

// Progress of the download: line blocks, timers and counters, comparators,
// drive-control, AS and MD blocks.
inline constexpr int kStrSendingLines = 61638;
inline constexpr int kStrSendingTimers = 61639;
inline constexpr int kStrSendingComparators = 61640;
inline constexpr int kStrSendingDriveBlocks = 61641;
inline constexpr int kStrSendingAsBlocks = 61642;
inline constexpr int kStrSendingMdBlocks = 61643;
// Progress of the upload: lines, timers, counters, comparators, drive-control, AS and MD blocks.
inline constexpr int kStrReadingLines = 61631;
inline constexpr int kStrReadingTimers = 61632;
inline constexpr int kStrReadingCounters = 61633;
inline constexpr int kStrReadingComparators = 61634;
inline constexpr int kStrReadingDriveBlocks = 61635;
inline constexpr int kStrReadingAsBlocks = 61636;
inline constexpr int kStrReadingMdBlocks = 61637;
// The drive's PLC runs: stop it for the download?
inline constexpr int kStrStopPlcForDownload = 61618;
// The password was refused; a password above 65535.
inline constexpr int kStrPasswordRefused = 61480;
// "line block %d": what a download request writes.
inline constexpr int kStrLineBlock = 62380;
// An element or record that the drive image cannot carry; nothing was written.
inline constexpr int kStrCannotSend = 62381;
// The PLC was stopped for the download and stays stopped.
inline constexpr int kStrPlcLeftStopped = 62382;
// The drive's program holds a code this program does not know; the project is unchanged.
inline constexpr int kStrCannotReadProgram = 62383;
// "line %s: %s": an element of a display line.
inline constexpr int kStrElementOfLine = 62384;
// What the timer mask word write is called in a message.
inline constexpr int kStrTimerMask = 62385;

}  // namespace q730
