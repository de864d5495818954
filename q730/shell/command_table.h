// The main frame's commands in one table: the number each command has, its
// name in the bundle's menus, and the toolbar and picture that show it.
// Menus, toolbars and accelerators are built from it; the status-bar prompt and tool tip of a command are the
// string of its number, "prompt\ntip".
#pragma once

#include <span>
#include <string>

#include "shared/base/command_texts.h"

namespace q730 {

// Toolbar numbers: the main toolbar and the ladder editor's three bottom toolbars.
inline constexpr int kMainToolbar = 128;
inline constexpr int kLadderRunToolbar = 130;
inline constexpr int kLadderElementToolbar = 154;
inline constexpr int kLadderLineToolbar = 156;
// The graph monitor's toolbar.
inline constexpr int kTrendToolbar = 136;

// Command numbers of the shell.
namespace cmd {
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 32869;
inline constexpr int FileSaveAs = 32870;
inline constexpr int Print = 57607;
inline constexpr int PrintPreview = 32888;
inline constexpr int PrintSetup = 57606;
inline constexpr int FirstRecentFile = 57616;
inline constexpr int LastRecentFile = 57623;
inline constexpr int Exit = 57665;
inline constexpr int Connect = 32801;
inline constexpr int ReadFromDrive = 32785;
inline constexpr int WriteToDrive = 32787;
inline constexpr int ParamPassword = 32816;
inline constexpr int ParamPasswordClear = 32887;
inline constexpr int PlcLock = 32793;
inline constexpr int PlcUnlock = 32794;
inline constexpr int AutoRefresh = 32791;
inline constexpr int PlcMode = 32772;
inline constexpr int InvMode = 32886;
inline constexpr int ProjectBar = 32916;
inline constexpr int Help = 32811;
inline constexpr int About = 57664;
}  // namespace cmd

// Command numbers of the ladder editor: the run toolbar, the element and line
// tools, the line selection, clipboard and undo.
namespace ladder {
inline constexpr int Run = 32779;
inline constexpr int Simulate = 32777;
inline constexpr int Monitor = 32775;
inline constexpr int StopPlc = 32781;
inline constexpr int QuitMonitor = 32783;
inline constexpr int ToolI = 32789;
inline constexpr int ToolQ = 32776;
inline constexpr int ToolM = 32780;
inline constexpr int ToolT = 32782;
inline constexpr int ToolC = 32784;
inline constexpr int ToolG = 32788;
inline constexpr int ToolF = 32880;
inline constexpr int ToolD = 32790;
inline constexpr int ToolAs = 32864;
inline constexpr int ToolMd = 32865;
inline constexpr int ToolWire = 32796;
inline constexpr int ToolLink = 32797;
inline constexpr int ToolDelete = 32798;
inline constexpr int ToolInsertLine = 32799;
inline constexpr int ToolComment = 32800;
inline constexpr int Copy = 32820;
inline constexpr int Cut = 32823;
inline constexpr int Paste = 32819;
inline constexpr int Undo = 57643;
inline constexpr int Redo = 57644;
inline constexpr int SelectStart = 32822;
inline constexpr int SelectEnd = 32821;
inline constexpr int PrintTitle = 32824;
inline constexpr int Find = 57636;
inline constexpr int Replace = 57641;
inline constexpr int InputStatusTool = 32805;
inline constexpr int DriveStatus = 32868;
inline constexpr int AnalogSet = 32867;
inline constexpr int ToggleLadderBars = 32810;
inline constexpr int ShowUsageTable = 32802;
inline constexpr int ShowBlockPanel = 32803;
inline constexpr int ShowStatusFields = 32804;
inline constexpr int ClearComments = 32813;
inline constexpr int SymbolList = 32774;
// The usage table's buttons: the symbol lists of I, F, M, T, C and G.
inline constexpr int SymbolListI = 32910;
inline constexpr int SymbolListG = 32915;
}  // namespace ladder

// Commands of the graph monitor.
namespace trend {
inline constexpr int Open = 32871;
inline constexpr int Start = 32881;
inline constexpr int Pause = 32817;
inline constexpr int Curves = 32905;
inline constexpr int Interval = 32883;
inline constexpr int Export = 32884;
inline constexpr int Import = 32885;
inline constexpr int SaveBitmap = 32815;
}  // namespace trend

// The number under which a command reaches the window system, and the
// halves of its string, as both programs have them.
using ::CommandPrompt;
using ::CommandTip;
using ::CommandWindowId;

struct ShellCommand {
    int id;
    const char* name;              // the menu item's name in the bundle ("ID_FILE_NEW")
    int toolbar;                   // 0 when on no toolbar
    int image;                     // picture index in that toolbar's strip
    bool separatorBefore = false;  // a toolbar separator goes before its button
};

std::span<const ShellCommand> ShellCommands();
const ShellCommand* FindShellCommand(int id);

// The accelerators of the main frame: keys as "Ctrl+N", "Alt+Back", "Shift+F6", "F1".
struct ShellAccelerator {
    const char* keys;
    int command;
};
std::span<const ShellAccelerator> ShellAccelerators();

}  // namespace q730
