// Numbers of the R640 shell's texts in the bundle (strings-shell.txt).
#pragma once

namespace r640 {

inline constexpr int kStrMainTitle = 128;        // "M7-6300 Ferrowen"
inline constexpr int kStrColumnDefault = 61447;  // "Default"
inline constexpr int kStrColumnSet = 61448;      // "Set Value"
inline constexpr int kStrDockWindows = 61449;    // "Dock Windows"
inline constexpr int kStrProject = 61450;        // "Project"
inline constexpr int kStrPaneFile = 61451;       // "File name:", then 61452 to 61455
inline constexpr int kStrPaneVersion = 61452;    // "Version:"
inline constexpr int kStrPaneStation = 61453;    // "Station Num:"
inline constexpr int kStrPaneModel = 61454;      // "Model:"
inline constexpr int kStrUnlink = 61455;         // "Unlink"
inline constexpr int kStrNewProject = 61458;     // "New Project"
inline constexpr int kStrParameter = 61459;      // "Parameter"
inline constexpr int kStrProjectFilter = 61462;  // "Project File(%s)|%s||"
inline constexpr int kStrCrcError = 61477;       // "CRC parity error!"
inline constexpr int kStrTimeout = 61478;        // "TimeOut!"
inline constexpr int kStrCommError = 61479;      // "Communication error!"
inline constexpr int kStrWriting = 61486;        // "Write Inverter function parameter...,"
inline constexpr int kStrReading = 61487;        // "Read Inverter function parameter...,"
inline constexpr int kStrDisablePasswordError = 61521;
inline constexpr int kStrSetPasswordFailure = 61522;
inline constexpr int kStrSaveQuestion = 61536;   // "The file has been modified,save it or not?"
inline constexpr int kStrOnline = 61540;         // "Online"
inline constexpr int kStrWriteDone = 61541;      // "Write successful!"
inline constexpr int kStrColumnName = 61542;     // "Parameter Name"
inline constexpr int kStrNoPassword = 61553;     // "The station num hasn't exist password!"
inline constexpr int kStrNoHelp = 61554;         // "Can't find file Help.chm!"
inline constexpr int kStrStationSilent = 61572;  // "The station num %d communcation error!"
inline constexpr int kStrReadDone = 61575;       // "Read sucessful !"

// Texts of our own.
inline constexpr int kStrCannotOpenPort = 64350;  // "Can't Open the Port!"
inline constexpr int kStrHelpPage = 64351;        // the help page's file in the bundle

}  // namespace r640
