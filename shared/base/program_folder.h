// The folder of the running program, from which its data and settings files are read.
#pragma once

#include <string>

// The folder with its closing '/'; empty until set.
const std::string& ProgramFolder();
void SetProgramFolder(std::string folder);
// Sets the folder from the running executable's path. False when it cannot be found.
bool SetProgramFolderFromExecutable();
// ProgramFolder() + name.
std::string ProgramFile(const std::string& name);
