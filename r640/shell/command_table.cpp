/*
 * Holds the shell's commands as constant data and maps a command number to its parameter group.
 * The two parts are separate: the group lookup searches kGroupCommands, not the rows below, so a
 * group's number stands in both and must agree. Nothing here changes at run time, so calls need no
 * order.
 */
#include "r640/shell/command_table.h"

namespace r640 {

namespace {

// Rows that leave out the last value get no separator before them.
constexpr ShellCommand kCommands[] = {
    {cmd::FileNew, "ID_FILE_NEW", 0},
    {cmd::FileOpen, "ID_FILE_OPEN", 1},
    {cmd::FileSave, "ID_FILE_SAVE", 2},
    {cmd::FileSaveAs, "ID_FILE_SAVE_AS", -1},
    {cmd::FileClose, "ID_FILE_CLOSE", -1},
    {cmd::Print, "ID_FILE_PRINT", 3, true},
    {cmd::PrintPreview, "ID_FILE_PRINT_PREVIEW", 4},
    {cmd::PrintSetup, "ID_FILE_PRINT_SETUP", -1},
    {cmd::PrintDirect, "ID_FILE_PRINT_DIRECT", -1},
    {cmd::PrintTitle, "ID_PRINT_TITLE", -1},
    {cmd::Export, "ID_PARAM_EXPORT", -1},
    {cmd::Import, "ID_PARAM_IMPORT", -1},
    {cmd::Exit, "ID_APP_EXIT", -1},
    {cmd::ProjectBar, "ID_VIEW_PROJECT_BAR", -1},
    {cmd::Connect, "ID_LINK_CONNECT", 5, true},
    {cmd::Read, "ID_LINK_READ", 6},
    {cmd::Write, "ID_LINK_WRITE", 7},
    {cmd::AutoRefresh, "ID_AUTO_REFRESH", -1},
    {cmd::Compare, "ID_PARAM_COMPARE", -1},
    {cmd::ParamPassword, "ID_PARAM_PASSWORD", -1},
    {cmd::ParamPasswordClear, "ID_PARAM_PASSWORD_CLEAR", -1},
    {cmd::Status, "ID_MONITOR_STATUS", -1},
    {cmd::Control, "ID_MONITOR_CONTROL", -1},
    {cmd::GraphWatch, "ID_GRAPH_WATCH", -1},
    {cmd::KeyPad, "ID_KEYPAD", -1},
    {32774, "ID_GROUP_00", -1},
    {32787, "ID_GROUP_01", -1},
    {32775, "ID_GROUP_02", -1},
    {32776, "ID_GROUP_03", -1},
    {32777, "ID_GROUP_04", -1},
    {32778, "ID_GROUP_05", -1},
    {32779, "ID_GROUP_06", -1},
    {32780, "ID_GROUP_07", -1},
    {32781, "ID_GROUP_08", -1},
    {32782, "ID_GROUP_09", -1},
    {32783, "ID_GROUP_10", -1},
    {32784, "ID_GROUP_11", -1},
    {32785, "ID_GROUP_12", -1},
    {32786, "ID_GROUP_13", -1},
    {cmd::Help, "ID_HELP_CONTENTS", 8, true},
    {cmd::About, "ID_APP_ABOUT", 9},
};

}  // namespace

int GroupOfCommand(int command) {
    // A search, since the numbers don't follow group order: 32775 less 32774 gives 1, yet it is
    // found at index 2.
    for (int g = 0; g < 14; ++g) {
        if (kGroupCommands[g] == command) return g;
    }
    return -1;
}

// The span views the static array without copying, so it stays valid for the program's whole run.
std::span<const ShellCommand> ShellCommands() {
    return kCommands;
}

}  // namespace r640
