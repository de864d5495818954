// The configurator programs that the launcher starts: one row a start command,
// each program in a folder of its own below the launcher's folder, and the
// project type that routes a project file to it.
#pragma once

#include <string>
#include <vector>

namespace launcher {

constexpr int kCmdStartR640 = 144;
constexpr int kCmdStartS950 = 145;
constexpr int kCmdStartT820 = 146;
constexpr int kCmdStartQ730 = 147;

struct ConfiguratorEntry {
    int command = 0;
    std::string folder;     // below the launcher's folder
    std::string program;    // the program file in that folder
    std::string extension;  // project type, upper case; empty for none
};
// A table that tests can replace with stubs of their own.
using ConfiguratorTable = std::vector<ConfiguratorEntry>;

// Commands 144 to 147: R640 (RF7), S950 (SPC), T820 (none), Q730 (QPC). The S950
// and T820 programs are not part of the suite; they start only when installed.
ConfiguratorTable DefaultConfigurators();

const ConfiguratorEntry* FindConfigurator(const ConfiguratorTable& table, int command);
// programFolder (with its closing '/') + folder + "/" + program.
std::string ProgramPathOf(const std::string& programFolder, const ConfiguratorEntry& entry);

// The configurator of a project path: its last three characters, upper-cased,
// tested against RF7, QPC and SPC in that order; null for anything else.
const ConfiguratorEntry* RouteProjectPath(const ConfiguratorTable& table, const std::string& path);

// File Open's check: the text after the path's last dot, upper-cased, is SPC,
// QPC or RF7.
bool HasProjectExtension(const std::string& path);
// A file name typed without an extension receives the default one ("tf8").
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace launcher
