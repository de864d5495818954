/*
 * Finds the configurator for a start command or a project path and builds the path of its program.
 * Both lookups return a pointer into the caller's table, or null, so the table must outlive the
 * result and stay unchanged while it is used. The two extension helpers look at the path text
 * alone and need no table.
 */
#include "launcher/configurators.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace launcher {

namespace {

std::string Upper(std::string text) {
    // toupper is defined only for unsigned char values and EOF, so the lambda takes its characters
    // as unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

ConfiguratorTable DefaultConfigurators() {
    return {
        {kCmdStartR640, "M7-6300 Ferrowen", "M7-6300 Ferrowen", "RF7"},
        {kCmdStartS950, "M7-6600 Ferrowen", "M7-6600 Ferrowen", "SPC"},
        {kCmdStartT820, "T820-Ferrowen", "T820-Ferrowen", ""},
        {kCmdStartQ730, "M7-H4100 Ferrowen", "M7-H4100 Ferrowen", "QPC"},
    };
}

const ConfiguratorEntry* FindConfigurator(const ConfiguratorTable& table, int command) {
    for (const ConfiguratorEntry& entry : table)
        if (entry.command == command) return &entry;
    return nullptr;
}

std::string ProgramPathOf(const std::string& programFolder, const ConfiguratorEntry& entry) {
    return programFolder + entry.folder + "/" + entry.program;
}

const ConfiguratorEntry* RouteProjectPath(const ConfiguratorTable& table, const std::string& path) {
    // A shorter path would wrap the subtraction below and make substr throw.
    if (path.size() < 3) return nullptr;
    const std::string tail = Upper(path.substr(path.size() - 3));
    static constexpr std::array<const char*, 3> kOrder{"RF7", "QPC", "SPC"};
    for (const char* extension : kOrder) {
        if (tail != extension) continue;
        // A type without a row in the table ends in null.
        for (const ConfiguratorEntry& entry : table)
            if (entry.extension == extension) return &entry;
    }
    return nullptr;
}

bool HasProjectExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = Upper(path.substr(dot + 1));
    return extension == "SPC" || extension == "QPC" || extension == "RF7";
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the name counts: with "rf7", "/a.b/line" becomes "/a.b/line.rf7", while "line." stays
    // as it is.
    if (name.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + extension;
}

}  // namespace launcher
