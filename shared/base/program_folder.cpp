/*
 * Keeps two process-wide folder strings, one that data file names are appended to and one for what
 * is written for the user. Both setters go through WithSlash, so a stored folder is either empty
 * or ends in '/', and a file name can be appended directly. The accessors return references to
 * these strings without a lock, so a later set also changes what a held reference shows.
 */
#include "shared/base/program_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {
std::string g_folder;
std::string g_userFolder;

// $HOME, else the home folder of the user's password entry (a program started
// without HOME, as some service managers start them); empty without either.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // A relative HOME is passed over as if it were unset, since it would depend on the working
    // folder.
    if (home && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
    return {};
}

}  // namespace

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

const std::string& ProgramFolder() {
    return g_folder;
}

void SetProgramFolder(std::string folder) {
    g_folder = WithSlash(std::move(folder));
}

bool SetProgramFolderFromExecutable() {
    std::error_code ec;
    // On Linux this link leads to the running executable, whatever the working folder or the name
    // it was started by.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return false;
    SetProgramFolder(exe.parent_path().string());
    return true;
}

std::string ProgramFile(const std::string& name) {
    return g_folder + name;
}

std::string UserConfigFolderFor(const std::string& programName) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return WithSlash(config) + programName + "/";
    const std::string home = HomeFolder();
    if (!home.empty()) return WithSlash(home) + ".config/" + programName + "/";
    return {};
}

const std::string& UserSettingsFolder() {
    return g_userFolder;
}

void SetUserSettingsFolder(std::string folder) {
    g_userFolder = WithSlash(std::move(folder));
}

bool MakeUserSettingsFolder(std::string* reason) {
    if (g_userFolder.empty()) {
        if (reason) *reason = "no settings folder: this user has no home folder";
        return false;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(g_userFolder, ec)) return true;
    // The parents as the system makes them; the program's own folder private.
    const std::filesystem::path folder = std::filesystem::path(g_userFolder).parent_path();
    // The first parent_path() only took off the closing '/': "/h/.config/demo/" became
    // "/h/.config/demo", and its parent "/h/.config" is made here. An error needs no check, as
    // mkdir then fails with a reason of its own.
    std::filesystem::create_directories(folder.parent_path(), ec);
    int error = mkdir(folder.c_str(), 0700) == 0 ? 0 : errno;
    // Something may stand at the path already, for instance a folder that another process made
    // since the check above; only a folder counts as success.
    if (error == EEXIST) error = std::filesystem::is_directory(folder, ec) ? 0 : ENOTDIR;
    if (error != 0 && reason) *reason = folder.string() + ": " + std::generic_category().message(error);
    return error == 0;
}
