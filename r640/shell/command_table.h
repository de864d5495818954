// The R640 main frame's commands in one table: the number of each command,
// its name in the bundle's menus and the toolbar picture that shows it.
// Menus and the toolbar come from it; a command's prompt and tool tip are the
// string of its number, "prompt\ntip".
#pragma once

#include <span>
#include <string>

#include "shared/base/command_texts.h"

namespace r640 {

namespace cmd {
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int PrintSetup = 57606;
inline constexpr int Print = 57607;
inline constexpr int PrintDirect = 57608;
inline constexpr int PrintPreview = 57609;
inline constexpr int FirstRecentFile = 57616;
inline constexpr int LastRecentFile = 57623;
inline constexpr int About = 57664;
inline constexpr int Exit = 57665;
inline constexpr int Help = 32771;
inline constexpr int Connect = 32772;
inline constexpr int ProjectBar = 32773;
inline constexpr int Read = 32788;
inline constexpr int Write = 32789;
inline constexpr int Status = 32790;
inline constexpr int Control = 32791;
inline constexpr int GraphWatch = 32792;
inline constexpr int KeyPad = 32793;
inline constexpr int ParamPassword = 32794;
inline constexpr int ParamPasswordClear = 32795;
inline constexpr int PrintTitle = 32796;
inline constexpr int Import = 32799;
inline constexpr int Export = 32800;
inline constexpr int AutoRefresh = 32805;
inline constexpr int Compare = 32821;
}  // namespace cmd

// The group commands, in the menu's order: group 00 is 32774, group 01 32787,
// group 02 32775, and so on up to group 13 at 32786.
inline constexpr int kGroupCommands[14] = {32774, 32787, 32775, 32776, 32777, 32778, 32779,
                                           32780, 32781, 32782, 32783, 32784, 32785, 32786};
// The group a group command opens; -1 for any other command.
int GroupOfCommand(int command);

// The main toolbar's number.
inline constexpr int kMainToolbar = 128;

struct ShellCommand {
    int id;
    const char* name;  // the menu item's name in the bundle ("ID_FILE_NEW")
    int image;         // picture index in the main toolbar's strip; -1 when not on it
    bool separatorBefore = false;
};

std::span<const ShellCommand> ShellCommands();

// The window number of a command and the halves of its string.
using ::CommandPrompt;
using ::CommandTip;
using ::CommandWindowId;

}  // namespace r640
