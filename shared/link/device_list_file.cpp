/*
 * Turns a connection dialog's device list into text lines and back, and merges its names with the
 * modules a search found. Loading goes through ParseDeviceList and saving through
 * FormatDeviceList, so the two must agree on line order and on the blank that stands for an empty
 * name. Modules are matched by exact MAC text, letter case included.
 */
#include "shared/link/device_list_file.h"

#include <algorithm>
#include <sstream>

#include "shared/base/param_codes.h"
#include "shared/base/port_settings.h"

namespace {

constexpr const char* kTcpPort = "TCPIP";
// A file of this many bytes or fewer holds no module line.
constexpr size_t kShortestWithModules = 3;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // Carriage returns at a line's end are dropped, as "TCPIP\r" would not equal kTcpPort.
    while (std::getline(in, line)) {
        while (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::string FormatDeviceList(const DeviceListFile& file) {
    std::string text = file.portName + "\n";
    if (file.portName == kTcpPort) text += file.savedDevice + "\n";
    if (file.modules.empty()) return text;
    text += std::to_string(file.modules.size()) + "\n";
    for (const auto& [mac, name] : file.modules) text += mac + "\n" + (name.empty() ? " " : name) + "\n";
    return text;
}

DeviceListFile ParseDeviceList(const std::string& text) {
    DeviceListFile file;
    const std::vector<std::string> lines = Lines(text);
    if (!lines.empty()) file.portName = lines[0];
    if (text.size() <= kShortestWithModules) return file;
    // The text has at least one line by now, and next moves only past a line that exists, so
    // lines.size() - next below cannot wrap. With a count of 5 and 5 lines left, min(5, 5 / 2)
    // reads 2 pairs and leaves the odd line.
    size_t next = 1;
    if (file.portName == kTcpPort && next < lines.size()) file.savedDevice = lines[next++];
    const int count = next < lines.size() ? AtoiLike(lines[next++]) : 0;
    // The pairs there are, however many the count claims.
    const size_t pairs =
        std::min<size_t>(count > 0 ? static_cast<size_t>(count) : 0, (lines.size() - next) / 2);
    for (size_t i = 0; i < pairs; ++i, next += 2) {
        const std::string& name = lines[next + 1];
        file.modules.emplace_back(lines[next], name == " " ? std::string() : name);
    }
    return file;
}

bool SaveDeviceList(const DeviceListFile& file, const std::string& fileName, std::string* problem) {
    return SaveSettingsText(FormatDeviceList(file), fileName, problem);
}

bool LoadDeviceList(DeviceListFile& file, const std::string& fileName) {
    std::string text;
    if (!LoadSettingsText(text, fileName)) return false;
    file = ParseDeviceList(text);
    return true;
}

void NameModules(std::vector<EthernetDevice>& found, const DeviceListFile& file) {
    // Entries apply in file order: for a MAC listed twice the later name stays, and an empty name
    // clears the one the module had.
    for (const auto& named : file.modules) {
        const auto module = std::find_if(found.begin(), found.end(),
                                         [&named](const EthernetDevice& d) { return d.mac == named.first; });
        if (module != found.end()) module->name = named.second;
    }
}

std::vector<std::pair<std::string, std::string>> ModulesToSave(const std::vector<EthernetDevice>& found,
                                                               const DeviceListFile& previous) {
    std::vector<std::pair<std::string, std::string>> modules;
    for (const EthernetDevice& module : found) modules.emplace_back(module.mac, module.name);
    for (const auto& named : previous.modules) {
        // The test runs on the growing list, so a MAC the file repeats is carried over at most
        // once. An entry without a name has nothing to keep and is dropped.
        const bool listed = std::any_of(modules.begin(), modules.end(),
                                        [&named](const auto& module) { return module.first == named.first; });
        if (!listed && !named.second.empty()) modules.push_back(named);
    }
    return modules;
}
