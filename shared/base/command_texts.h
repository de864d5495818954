// What both programs' command tables share: the number under which a command
// reaches the window system and the two halves of a command's string.
#pragma once

#include <string>

// The window system takes numbers below 0x8000 only: commands from 0x8000 up
// (the framework's New, Open, recent projects ...) come down by 0x8000.
constexpr int CommandWindowId(int command) {
    return command >= 0x8000 ? command - 0x8000 : command;
}

// A command's string is "prompt\ntip"; a string without a line break is the
// prompt and the tip.
std::string CommandPrompt(int id);
std::string CommandTip(int id);
