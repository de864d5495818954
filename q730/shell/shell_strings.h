// Numbers of the texts that the application shell shows (resource bundle strings).
#pragma once

namespace q730 {

// Main frame title and the document template's description.
inline constexpr int kStrMainTitle = 128;
inline constexpr int kStrDocTemplate = 129;
// Default texts of the six status panes: project file, firmware, label of
// pane 2, link state (not connected), model label with placeholder, station.
inline constexpr int kStrPaneProject = 61448;
inline constexpr int kStrPaneFirmware = 61449;
inline constexpr int kStrPaneLabel2 = 61450;
inline constexpr int kStrNotConnected = 61451;
inline constexpr int kStrPaneModel = 61452;
inline constexpr int kStrPaneStation = 61453;
// The profile's vendor key.
inline constexpr int kStrProfileVendor = 61454;
// The link cannot be opened; a drive read failed.
inline constexpr int kStrPortNotOpened = 61590;
inline constexpr int kStrCommFailed = 61593;
// Help: the help pages' folder name; the help cannot be opened.
inline constexpr int kStrHelpName = 61598;
inline constexpr int kStrHelpMissing = 61599;
// Project bar title and its tree tab.
inline constexpr int kStrProjectBar = 61600;
inline constexpr int kStrProjectTab = 61601;
// The save question: caption and text.
inline constexpr int kStrSaveCaption = 61602;
inline constexpr int kStrSaveQuestion = 61603;
inline constexpr int kStrConnected = 61604;
// Child frame titles of a project without a file.
inline constexpr int kStrLadderTitle = 61608;
inline constexpr int kStrParamTitle = 61609;
// File dialog filters, formatted with the pattern twice.
inline constexpr int kStrOpenFilter = 61610;
inline constexpr int kStrSaveFilter = 61611;
// Project tree: root, project, ladder program, parameters.
inline constexpr int kStrTreeRoot = 61899;
inline constexpr int kStrTreeProject = 61900;
inline constexpr int kStrTreeLadder = 61901;
inline constexpr int kStrTreeParams = 61902;
// Auto-refresh runs: stop it first.
inline constexpr int kStrStopAutoRefresh = 61917;

}  // namespace q730
