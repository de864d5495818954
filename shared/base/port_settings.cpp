/*
 * Keeps the settings of a connection in a text file of four lines. Saving formats them and writes
 * to the user's folder only; loading takes the first readable file of PortSettingsFilePaths and
 * parses it. ParsePortSettings changes the caller's struct in place, so the values already in it
 * serve as defaults for what the file gives wrongly.
 */
#include "shared/base/port_settings.h"

#include <algorithm>
#include <fstream>
#include <span>
#include <sstream>
#include <vector>

#include "shared/base/atomic_file.h"
#include "shared/base/handover_file.h"
#include "shared/base/param_codes.h"
#include "shared/base/program_folder.h"
#include "shared/base/settings_files.h"

namespace {

// Loading and the test before a save use the same limit, so both judge a file alike.
constexpr size_t kMaxPortSettingsBytes = 64 * 1024;
constexpr int kLastBaudIndex = 5;

bool WriteText(const std::string& path, const std::string& text, std::string* problem) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    std::string reason;
    if (WriteFileAtomically(path, std::span<const uint8_t>(bytes, text.size()), &reason)) return true;
    if (problem) *problem = path + ": " + reason;
    return false;
}

}  // namespace

std::vector<std::string> PortSettingsFilePaths(const std::string& fileName) {
    std::vector<std::string> paths;
    // The name is appended as it stands, so the folder's text must end with its own separator. An
    // empty folder is left out, as the bare name would mean the current directory.
    if (!UserSettingsFolder().empty()) paths.push_back(UserSettingsFolder() + fileName);
    if (!ProgramFolder().empty()) paths.push_back(ProgramFile(fileName));
    return paths;
}

// The three format indexes are written without separators, so each must be a single digit;
// ParsePortSettings ignores a format line of any other length than 3.
std::string FormatPortSettings(const PortSettings& s) {
    std::ostringstream out;
    out << s.portName << '\n'
        << s.baudIndex << '\n'
        << s.dataBitsIndex << s.parityIndex << s.stopBitsIndex << '\n'
        << s.stationText << '\n';
    return out.str();
}

void ParsePortSettings(const std::string& text, PortSettings& settings) {
    std::istringstream in(text);
    // Lines the text lacks stay empty: a missing baud line reads as index 0 and a missing station
    // line clears the station text, while a missing format line changes nothing.
    std::string lines[4];
    for (std::string& line : lines) {
        if (!std::getline(in, line)) break;
        while (!line.empty() && line.back() == '\r') line.pop_back();
    }
    if (IsAcceptablePortName(lines[0])) settings.portName = lines[0];
    // The indexes select entries of the dialog's lists; one that no list has
    // (a damaged file) leaves the setting as it was.
    const int baud = AtoiLike(lines[1]);
    if (baud >= 0 && baud <= kLastBaudIndex) settings.baudIndex = baud;
    const std::string& format = lines[2];
    if (format.size() == 3 &&
        std::all_of(format.begin(), format.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Each digit alone: one outside its list keeps only that setting.
        const int dataBits = format[0] - '0';
        const int parity = format[1] - '0';
        const int stopBits = format[2] - '0';
        // "192" selects data bits index 1 and leaves the other two settings alone, since 9 is
        // above 2 and 2 is above 1.
        if (dataBits <= 1) settings.dataBitsIndex = dataBits;
        if (parity <= 2) settings.parityIndex = parity;
        if (stopBits <= 1) settings.stopBitsIndex = stopBits;
    }
    settings.stationText = lines[3];
}

bool SaveSettingsText(const std::string& text, const std::string& fileName, std::string* problem) {
    if (problem) problem->clear();
    // Only the user's folder: the program folder belongs to every user of the
    // installation and is not written.
    if (!MakeUserSettingsFolder(problem)) return false;
    const std::string path = UserSettingsFolder() + fileName;
    // A file there that this run cannot read is kept for a run that can.
    std::string old;
    // Only the verdict counts here, and the text read is dropped; any result but Unreadable lets
    // the write go ahead.
    if (ReadSettingsFile(path, kMaxPortSettingsBytes, old) == SettingsFileRead::Unreadable) return false;
    return WriteText(path, text, problem);
}

bool LoadSettingsText(std::string& text, const std::string& fileName) {
    // Any result but Read moves on to the next place, so an unreadable file of the user's gives
    // way to the program folder's.
    for (const std::string& path : PortSettingsFilePaths(fileName))
        if (ReadSettingsFile(path, kMaxPortSettingsBytes, text) == SettingsFileRead::Read) return true;
    return false;
}

bool SavePortSettings(const PortSettings& settings, const std::string& fileName, std::string* problem) {
    return SaveSettingsText(FormatPortSettings(settings), fileName, problem);
}

bool LoadPortSettings(PortSettings& settings, const std::string& fileName) {
    std::string text;
    if (!LoadSettingsText(text, fileName)) return false;
    ParsePortSettings(text, settings);
    return true;
}
