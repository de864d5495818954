// Numbers of the texts that the document code shows (resource bundle strings).
#pragma once

namespace q730 {

// The model line mark of the model list file ("TYPE:").
inline constexpr int kStrModelLineMark = 61447;
// The station list: a station above 32 or too long, a descending range, a station given twice.
inline constexpr int kStrStationTooHigh = 61605;
inline constexpr int kStrStationRangeDescending = 61606;
inline constexpr int kStrStationRepeated = 61607;
// A file cannot be opened or is no (readable) project file.
inline constexpr int kStrFileUnreadable = 61628;
// The project file comes from a newer program.
inline constexpr int kStrProjectTooNew = 61629;
// The project file cannot be created or written.
inline constexpr int kStrProjectNotWritten = 61630;
// The item text of a trend curve that is not shown.
inline constexpr int kStrCurveNotShown = 61782;

inline constexpr int kStrDefinitionUnreadable = 62310;
inline constexpr int kStrDataLineTooLong = 62311;
inline constexpr int kStrInitialValuesIncomplete = 62312;
inline constexpr int kStrNoInitialValuesForModel = 62313;
inline constexpr int kStrValueTooLongToSave = 62314;
inline constexpr int kStrProjectDoesNotFitDefinition = 62315;
inline constexpr int kStrDefinitionLacksTargets = 62316;
// Why a project file did not open: no project file, or damaged in which part.
inline constexpr int kStrNoProjectFile = 62317;
inline constexpr int kStrDamagedIn = 62318;
inline constexpr int kStrPartHeader = 62319;
inline constexpr int kStrPartModelWords = 62320;
inline constexpr int kStrPartPrintTitle = 62321;
inline constexpr int kStrPartLadder = 62322;
inline constexpr int kStrPartValues = 62323;
inline constexpr int kStrPartCurves = 62324;
inline constexpr int kStrPartEnd = 62325;

}  // namespace q730
