/*
 * Keeps the shell's commands and keyboard shortcuts in two constant tables and hands them out as
 * read-only views. A command row ties a number to its menu name and, where it has a button, to a
 * toolbar and a picture in that toolbar's strip. A shortcut row ties a key text to a command
 * number, and that number is the link between the two tables. FindShellCommand leads from a number
 * back to its row.
 */
#include "q730/shell/command_table.h"

#include "shared/base/string_table.h"

namespace q730 {

namespace {

// A row without a button has toolbar 0 and picture -1. Within each toolbar the pictures count up
// from 0 in row order with no gap, even where other commands stand between: InvMode is picture 9
// of the main toolbar and Help, many rows later, is picture 10. A new button therefore has to fit
// both the row order and the picture strip. The last value, when true, puts a separator before the
// button, as with Print, picture 3. Rows with a bare number have no named constant in the header.
constexpr ShellCommand kCommands[] = {
    {cmd::FileNew, "ID_FILE_NEW", kMainToolbar, 0},
    {cmd::FileOpen, "ID_FILE_OPEN", kMainToolbar, 1},
    {cmd::FileSave, "ID_FILE_SAVE", kMainToolbar, 2},
    {cmd::FileSaveAs, "ID_FILE_SAVE_AS", 0, -1},
    {cmd::Print, "ID_FILE_PRINT", kMainToolbar, 3, true},
    {cmd::PrintPreview, "ID_FILE_PRINT_PREVIEW", kMainToolbar, 4},
    {cmd::PrintSetup, "ID_FILE_PRINT_SETUP", 0, -1},
    {57608, "ID_FILE_PRINT_DIRECT", 0, -1},
    {cmd::Exit, "ID_APP_EXIT", 0, -1},
    {cmd::Connect, "ID_LINK_CONNECT", kMainToolbar, 5, true},
    {cmd::ReadFromDrive, "ID_LINK_READ", kMainToolbar, 6},
    {cmd::WriteToDrive, "ID_LINK_WRITE", kMainToolbar, 7},
    {cmd::ParamPassword, "ID_PARAM_PASSWORD", 0, -1},
    {cmd::ParamPasswordClear, "ID_PARAM_PASSWORD_CLEAR", 0, -1},
    {cmd::PlcLock, "ID_PLC_LOCK", 0, -1},
    {cmd::PlcUnlock, "ID_PLC_UNLOCK", 0, -1},
    {cmd::AutoRefresh, "ID_AUTO_REFRESH", 0, -1},
    {cmd::PlcMode, "ID_MODE_PLC", kMainToolbar, 8, true},
    {cmd::InvMode, "ID_MODE_INV", kMainToolbar, 9},
    {cmd::ProjectBar, "ID_VIEW_PROJECT_BAR", 0, -1},
    {32906, "ID_PARAM_COMPARE", 0, -1},
    {32908, "ID_PARAM_EXPORT", 0, -1},
    {32909, "ID_PARAM_IMPORT", 0, -1},
    {32873, "ID_MONITOR_CONTROL", 0, -1},
    {32875, "ID_MONITOR_STATUS", 0, -1},
    {trend::Open, "ID_GRAPH_MONITOR", 0, -1},
    {trend::Start, "ID_TREND_START", kTrendToolbar, 0},
    {trend::Pause, "ID_TREND_PAUSE", kTrendToolbar, 1},
    {trend::Curves, "ID_TREND_CURVES", kTrendToolbar, 2, true},
    {trend::Interval, "ID_TREND_INTERVAL", kTrendToolbar, 3},
    {trend::Export, "ID_TREND_EXPORT", kTrendToolbar, 4, true},
    {trend::Import, "ID_TREND_IMPORT", kTrendToolbar, 5},
    {trend::SaveBitmap, "ID_TREND_SAVE_BITMAP", kTrendToolbar, 6},
    {32872, "ID_KEYPAD", 0, -1},
    {cmd::Help, "ID_HELP_CONTENTS", kMainToolbar, 10, true},
    {cmd::About, "ID_APP_ABOUT", kMainToolbar, 11},
    {ladder::Run, "ID_LADDER_RUN", kLadderRunToolbar, 0},
    {ladder::Simulate, "ID_LADDER_SIMULATE", kLadderRunToolbar, 1},
    {ladder::Monitor, "ID_LADDER_MONITOR", kLadderRunToolbar, 2},
    {ladder::StopPlc, "ID_LADDER_STOP_PLC", kLadderRunToolbar, 3},
    {ladder::QuitMonitor, "ID_LADDER_QUIT_MONITOR", kLadderRunToolbar, 4},
    {ladder::ToolI, "ID_TOOL_I", kLadderElementToolbar, 0},
    {ladder::ToolQ, "ID_TOOL_Q", kLadderElementToolbar, 1},
    {ladder::ToolM, "ID_TOOL_M", kLadderElementToolbar, 2},
    {ladder::ToolT, "ID_TOOL_T", kLadderElementToolbar, 3},
    {ladder::ToolC, "ID_TOOL_C", kLadderElementToolbar, 4},
    {ladder::ToolG, "ID_TOOL_G", kLadderElementToolbar, 5},
    {ladder::ToolF, "ID_TOOL_F", kLadderElementToolbar, 6},
    {ladder::ToolD, "ID_TOOL_D", kLadderElementToolbar, 7},
    {ladder::ToolAs, "ID_TOOL_AS", kLadderElementToolbar, 8},
    {ladder::ToolMd, "ID_TOOL_MD", kLadderElementToolbar, 9},
    {ladder::ToolWire, "ID_TOOL_WIRE", kLadderLineToolbar, 0},
    {ladder::ToolLink, "ID_TOOL_LINK", kLadderLineToolbar, 1},
    {ladder::ToolDelete, "ID_TOOL_DELETE", kLadderLineToolbar, 2},
    {ladder::ToolInsertLine, "ID_TOOL_INSERT_LINE", kLadderLineToolbar, 3},
    {ladder::ToolComment, "ID_TOOL_INSERT_COMMENT", kLadderLineToolbar, 4},
    {ladder::Copy, "ID_LADDER_COPY", 0, -1},
    {ladder::Cut, "ID_LADDER_CUT", 0, -1},
    {ladder::Paste, "ID_LADDER_PASTE", 0, -1},
    {ladder::Undo, "ID_LADDER_UNDO", 0, -1},
    {ladder::Redo, "ID_LADDER_REDO", 0, -1},
    {ladder::SelectStart, "ID_LADDER_SELECT_START", 0, -1},
    {ladder::SelectEnd, "ID_LADDER_SELECT_END", 0, -1},
    {ladder::PrintTitle, "ID_LADDER_PRINT_TITLE", 0, -1},
    {ladder::Find, "ID_EDIT_FIND", 0, -1},
    {ladder::Replace, "ID_EDIT_REPLACE", 0, -1},
    {ladder::InputStatusTool, "ID_INPUT_STATUS_TOOL", 0, -1},
    {ladder::DriveStatus, "ID_DRIVE_STATUS", 0, -1},
    {ladder::AnalogSet, "ID_ANALOG_SET", 0, -1},
    {ladder::ToggleLadderBars, "ID_LADDER_TOOLBARS", 0, -1},
    {ladder::ShowUsageTable, "ID_SHOW_USAGE_TABLE", 0, -1},
    {ladder::ShowBlockPanel, "ID_SHOW_BLOCK_PANEL", 0, -1},
    {ladder::ShowStatusFields, "ID_SHOW_STATUS_FIELDS", 0, -1},
    {ladder::ClearComments, "ID_CLEAR_COMMENTS", 0, -1},
    {ladder::SymbolList, "ID_LADDER_SYMBOL_LIST", 0, -1},
};

// Ctrl+S and F1 are keys of the table too: one key press runs the command once.
constexpr ShellAccelerator kAccelerators[] = {
    {"Ctrl+N", cmd::FileNew},    {"Ctrl+O", cmd::FileOpen},
    {"Ctrl+S", cmd::FileSave},   {"Ctrl+P", cmd::Print},
    {"F1", cmd::Help},           {"Ctrl+C", ladder::Copy},
    {"Ctrl+X", ladder::Cut},     {"Ctrl+V", ladder::Paste},
    {"Ctrl+Z", ladder::Undo},    {"Alt+Back", ladder::Undo},
    {"Ctrl+Y", ladder::Redo},    {"Ctrl+R", ladder::Run},
    {"Ctrl+T", ladder::StopPlc}, {"Ctrl+Q", ladder::QuitMonitor},
};

}  // namespace

// The view refers to the constant table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const ShellCommand> ShellCommands() {
    return kCommands;
}

// Scans the rows from the top. For 32869 it passes New and Open and returns the ID_FILE_SAVE row.
// The result points into the constant table, so the caller must not free it.
const ShellCommand* FindShellCommand(int id) {
    for (const ShellCommand& command : kCommands) {
        // No number occurs twice in the table; if one did, the later row could not be reached by
        // this lookup.
        if (command.id == id) return &command;
    }
    // Some numbers the header defines have no row, such as the recent files from 57616 to 57623
    // and the symbol lists from 32910 to 32915, so callers must expect null for them.
    return nullptr;
}

// Each shortcut's command also has a row in the command table, so FindShellCommand finds it. A
// command may have several keys: Undo is listed under both Ctrl+Z and Alt+Back.
std::span<const ShellAccelerator> ShellAccelerators() {
    return kAccelerators;
}

}  // namespace q730
