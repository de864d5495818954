/*
 * Reads settings files and remembers until the process ends which of them were there but could not
 * be read. ReadSettingsFile notes such a path once and from then on answers Unreadable without
 * trying again, even if the file has become readable. The message functions turn the notes into
 * text for the user.
 */
#include "shared/base/settings_files.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "shared/base/atomic_file.h"
#include "shared/base/ui_services.h"

namespace {

struct UnreadableFile {
    std::string path;
    std::string reason;
};

std::mutex g_unreadableMutex;
std::vector<UnreadableFile> g_unreadable;

// The caller must hold g_unreadableMutex. Paths are compared as text, so another spelling of the
// same file counts as another file.
bool Noted(const std::string& path) {
    for (const UnreadableFile& file : g_unreadable)
        if (file.path == path) return true;
    return false;
}

}  // namespace

SettingsFileRead ReadSettingsFile(const std::string& path, size_t maxBytes, std::string& text) {
    text.clear();
    // Held through the read as well, so that two threads asking for the same path cannot both note
    // it.
    const std::lock_guard lock(g_unreadableMutex);
    if (Noted(path)) return SettingsFileRead::Unreadable;
    std::string reason;
    if (ReadFileText(path, maxBytes, text, &reason)) return SettingsFileRead::Read;
    text.clear();
    std::error_code ec;
    // Missing needs a definite answer: when the check itself fails, as in a folder that may not be
    // searched, the file is noted as unreadable.
    if (!std::filesystem::exists(path, ec) && !ec) return SettingsFileRead::Missing;
    std::fprintf(stderr, "%s: %s; not read nor written in this run\n", path.c_str(), reason.c_str());
    g_unreadable.push_back({path, reason});
    return SettingsFileRead::Unreadable;
}

std::vector<std::string> UnreadableSettingsFiles() {
    const std::lock_guard lock(g_unreadableMutex);
    std::vector<std::string> files;
    for (const UnreadableFile& file : g_unreadable) files.push_back(file.path + ": " + file.reason);
    return files;
}

std::string UnreadableSettingsMessage() {
    const std::vector<std::string> files = UnreadableSettingsFiles();
    if (files.empty()) return {};
    std::string message = "These settings files cannot be read:\n";
    for (const std::string& file : files) message += file + "\n";
    return message + "Settings changed in this run will not be saved to them.";
}

std::string SettingsNotSavedMessage(const std::string& problem) {
    return "The settings could not be saved:\n" + problem +
           "\nThey will be missing the next time the program starts.";
}

void TellSettingsNotSaved(const std::string& problem) {
    if (!problem.empty()) Ui().ShowMessage(SettingsNotSavedMessage(problem), MessageKind::Warning);
}
