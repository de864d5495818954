// Numbers of the launcher's texts in its resource bundle Z7ozi.
#pragma once

namespace launcher {

constexpr int kStrPortNotOpened = 61447;
constexpr int kStrStationEmpty = 61448;
constexpr int kStrStationNotDigits = 61449;
constexpr int kStrStationAbove32 = 61450;
constexpr int kStrNoModelReply = 61451;

constexpr int kStrUnknownFileFormat = 64600;     // File Open of another extension
constexpr int kStrHandoverOpenFailed = 64601;    // mode 1 file could not be written
constexpr int kStrCreateProcessFailed = 64602;   // the project route's start failed
constexpr int kStrHandoverWriteFailed = 64603;   // modes 0 and 2: "... %s" path and reason
constexpr int kStrProgramNotStarted = 64604;     // a start command's program did not start
constexpr int kStrProjectPathLineBreak = 64605;  // a project path no hand-over can carry
constexpr int kStrAppTitle = 64606;              // "M7 Программа Ferrowen"
constexpr int kStrFileOpenFilter = 64607;        // the File Open dialog's two entries
constexpr int kStrFileNotOpened = 64608;         // a project path that does not exist

}  // namespace launcher
