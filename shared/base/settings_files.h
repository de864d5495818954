// The user's settings files (a program's profile, port-settings and
// device-list files) that are there but cannot be read: each is named on the
// error output and noted once a run, and none is written in the run that
// could not read it, so that what it holds stays for a run that can. The
// programs tell the user of them once, at start.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class SettingsFileRead { Read, Missing, Unreadable };

// At most maxBytes of the settings file at path into text (see ReadFileText).
// Missing: nothing is there (a link to nothing neither). Unreadable: a file
// is there that cannot be read (too large, no regular file, no permission),
// or one noted earlier in this run; text is then empty.
SettingsFileRead ReadSettingsFile(const std::string& path, size_t maxBytes, std::string& text);

// The files noted in this run, each as "path: reason", in the order noted.
std::vector<std::string> UnreadableSettingsFiles();

// What the programs tell the user of the noted files; empty without any.
std::string UnreadableSettingsMessage();

// What a program tells the user when a settings file could not be saved:
// the problem (the file and the system's reason) and that the settings will
// be missing at the program's next start (they are used until it closes, and
// the message may come as it closes).
std::string SettingsNotSavedMessage(const std::string& problem);
// Shows it (a warning, through the UI services) when there is a problem.
void TellSettingsNotSaved(const std::string& problem);
