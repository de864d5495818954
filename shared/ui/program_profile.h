// The application profile of a program (one wxFileConfig file under the XDG
// config folder) and the recent projects kept in it.
#pragma once

#include <wx/app.h>
#include <wx/config.h>

#include <initializer_list>

#include "shared/base/recent_files.h"

// Makes $XDG_CONFIG_HOME/<name>/<name>.conf (or ~/.config/...) the program's
// profile (see profile_file.h), and its folder the user's settings folder
// (UserSettingsFolder); the folder is made private when it is new.
void OpenProgramProfile(wxApp& app, const wxString& name, const wxString& vendor);
// The list from entries "<entry>" 1 to the list's capacity of the section.
void ReadRecentFiles(RecentFileList& list, const wxString& section, const wxString& entry);
// The list into the section of the profile.
void StoreRecentFiles(const RecentFileList& list, const wxString& section, const wxString& entry);
// The same, written to its file at once (so that it outlives a killed run);
// a failure is told to the user.
void WriteRecentFiles(const RecentFileList& list, const wxString& section, const wxString& entry);
// Writes what changed in the profile to its file now; tells the user when it
// cannot (the file and the system's reason).
void SaveProfileOrTell(wxConfigBase& profile);
// Reads the named settings files of the user's settings folder as the
// program reads them, then tells the user in one message of every settings
// file of this run (the profile too) that cannot be read, and so will not
// keep what is changed; no message when all could be read.
void TellUnreadableSettingsFiles(std::initializer_list<const char*> fileNames);
