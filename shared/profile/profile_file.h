// The application profile of a program: the toolkit's file profile (wxBase,
// no GUI), fed with what the program read of the file itself and written back
// by the program too, so that a damaged, huge or special file can neither
// stop nor block a start, and a link in the user's folder stays a link.
#pragma once

#include <wx/config.h>

#include <string>

// A profile of the text of its file as read: the lines the toolkit's reader
// cannot take whole are left out (SanitiseProfileText). Flush writes it back
// to path when writable (through a link to its target, by a temporary file
// renamed over it), and only when it changed.
wxConfigBase* NewProgramProfile(const std::string& fileText, const std::string& path, bool writable);

// Writes what changed in the profile to its file now (Flush). False when it
// could not, with the file and the system's reason in *problem (when asked
// for).
bool SaveProgramProfile(wxConfigBase& profile, std::string* problem);

// The profile of the file at path: read at most kMaxProfileBytes of a regular
// file, opened without blocking. A file that is there but cannot be read
// (too large, a FIFO, a folder, a device, no permission) is named on stderr
// and noted (settings_files.h), and gives an empty profile that is not
// written, so that it stays for a run that can read it; a missing file gives
// an empty profile that is.
wxConfigBase* OpenProfileFile(const std::string& path);
