// Numbers of the texts that the drive link shows (resource bundle strings).
#pragma once

#include "q730/document/document_strings.h"
#include "shared/link/station_list.h"

namespace q730 {

// Station lists of the Q730: stations 1 to 32, refused with the document's texts.
inline constexpr StationListRules kStationListRules{32, kStrStationTooHigh, kStrStationRangeDescending,
                                                    kStrStationRepeated};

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
// "The parameter %s's value %s is retained in the Q730 version!"
inline constexpr int kStrValueRetained = 61920;

// Read from drive: the whole read, then each group (61657 + group table index); done.
inline constexpr int kStrReadingParameters = 61656;
inline constexpr int kStrReadingGroup00 = 61657;
inline constexpr int kStrReadCompleted = 61617;
// Write to drive: the whole write, then each group (61754 + group number up to
// 13, 61769 + group table index - 16 from group 16 on); the question before it;
// done; the drive runs.
inline constexpr int kStrWritingParameters = 61753;
inline constexpr int kStrWritingGroup00 = 61754;
inline constexpr int kStrWritingGroup16 = 61769;
inline constexpr int kStrConfirmWrite = 61619;
inline constexpr int kStrWritten = 61622;
inline constexpr int kStrDriveRunning = 61651;
// The drive's model differs from the project's: within one voltage class, across classes.
inline constexpr int kStrModelDiffers = 61909;
inline constexpr int kStrModelClassDiffers = 61908;
// Start the PLC that the download stopped again? / its run command source is not the PLC (station).
inline constexpr int kStrRestartPlc = 61616;
inline constexpr int kStrPlcNotRunSource = 61594;
// 00-01 is written only while 00-02 and 11-00 are 0: the two halves of the message.
inline constexpr int kStrWrittenExcept0001 = 61912;
inline constexpr int kStrCondition0001 = 61911;
// "The frequency parameter %s can't be writed,please write again after modifying the parameter value."
inline constexpr int kStrUnwrittenFrequencies = 61922;
// The project's parameters that the drive's write plan left out (codes).
inline constexpr int kStrUnwrittenParameters = 62343;
// Parameters a write left out as the pump card could not be read beyond doubt.
inline constexpr int kStrPumpCardUnread = 62345;
// The same when the question failed: why (the failure's text), then the codes.
inline constexpr int kStrPumpCardFailed = 62346;

// A write of all groups stopped: station, what was being written, why.
inline constexpr int kStrWriteStoppedAt = 62340;
inline constexpr int kStrWhatParameter = 62341;
inline constexpr int kStrWhatGroup = 62342;

// A value text that is no number, or no number its register can hold.
inline constexpr int kStrValueRefused = 62330;
// The project's parameter table lacks an entry a transfer addresses.
inline constexpr int kStrEntryMissing = 62331;
// A rule found the project's parameter table without a parameter it changes.
inline constexpr int kStrTableIncomplete = 62333;
// No project to transfer to or from.
inline constexpr int kStrNoProject = 62332;
// A read whose replies stayed in doubt (input that no request asked for),
// also when it was repeated.
inline constexpr int kStrRepliesInDoubt = 62334;

}  // namespace q730
