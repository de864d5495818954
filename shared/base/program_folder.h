// The folder of the running program, from which its data files are read, and
// the user's own folder of the program, where the files it writes for the
// user (port settings, device lists, the profile) are kept.
#pragma once

#include <string>

// `folder` with a closing '/'; an empty folder stays empty.
std::string WithSlash(std::string folder);

// The folder with its closing '/'; empty until set.
const std::string& ProgramFolder();
void SetProgramFolder(std::string folder);
// Sets the folder from the running executable's path. False when it cannot be found.
bool SetProgramFolderFromExecutable();
// ProgramFolder() + name.
std::string ProgramFile(const std::string& name);

// The user's configuration folder of a program: $XDG_CONFIG_HOME/<name>/ when
// that is an absolute path, else <home>/.config/<name>/, the home being $HOME
// or, without it, the home folder of the user's password entry; empty without
// a home.
std::string UserConfigFolderFor(const std::string& programName);
// The running program's user folder with its closing '/'; empty until set.
const std::string& UserSettingsFolder();
void SetUserSettingsFolder(std::string folder);
// Makes the user folder (private to the user when it is new); false when it
// is not set or cannot be made, with the reason (when asked for) naming the
// folder.
bool MakeUserSettingsFolder(std::string* reason = nullptr);
