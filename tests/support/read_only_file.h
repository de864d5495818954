// A file of mode 0444 in a folder, both the ordinary user's (see
// ordinary_user.h): Save over it must be refused, while another file can be
// made beside it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/ordinary_user.h"
#include "support/test_folder.h"

// The file's path; empty when it could not be made so.
inline std::string MakeReadOnlyFileOfOrdinaryUser(const TestFolder& folder, const std::string& name,
                                                  const std::string& text) {
    const std::string path = folder.Write(name, text);
    const bool made = chmod(path.c_str(), 0444) == 0 &&
                      chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup) == 0 &&
                      chown(folder.Path().c_str(), kOrdinaryUser, kOrdinaryGroup) == 0;
    return made ? path : std::string();
}
