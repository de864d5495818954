#include "portwire/port_list.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// A legacy UART slot (ttyS*) exists in sysfs whether or not a chip answers; its
// "type" is 0 when there is none.
bool UartSlotIsEmpty(const fs::path& ttyDir) {
    std::ifstream type(ttyDir / "type");
    int value = -1;
    return type >> value && value == 0;
}

// Kernel name -> stable by-id path.
std::map<std::string, std::string> StableNames(const std::string& serialById) {
    std::map<std::string, std::string> names;
    std::error_code ec;
    for (const auto& link : fs::directory_iterator(serialById, ec)) {
        std::error_code linkEc;
        const fs::path target = fs::canonical(link.path(), linkEc);
        if (!linkEc) names[target.filename().string()] = link.path().string();
    }
    return names;
}

}  // namespace

bool PortNameLess(const std::string& a, const std::string& b) {
    // The kind is the name without its trailing digits, the number those digits.
    const auto split = [](const std::string& name) {
        size_t digits = name.size();
        while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
        // Leading zeros do not count; a number too long for any device sorts by length.
        size_t first = digits;
        while (first + 1 < name.size() && name[first] == '0') ++first;
        return std::tuple(std::string_view(name).substr(0, digits), name.size() - first,
                          std::string_view(name).substr(first));
    };
    const auto left = split(a);
    const auto right = split(b);
    if (left != right) return left < right;
    return a < b;
}

std::vector<SerialPortEntry> ListSerialPorts(const std::string& sysClassTty, const std::string& serialById) {
    const auto stable = StableNames(serialById);
    std::vector<SerialPortEntry> ports;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(sysClassTty, ec)) {
        std::error_code deviceEc;
        if (!fs::exists(entry.path() / "device", deviceEc) || UartSlotIsEmpty(entry.path())) continue;
        const std::string name = entry.path().filename().string();
        const auto found = stable.find(name);
        ports.push_back({found != stable.end() ? found->second : "/dev/" + name, name});
    }
    std::sort(ports.begin(), ports.end(), [](const SerialPortEntry& a, const SerialPortEntry& b) {
        return PortNameLess(a.kernelName, b.kernelName);
    });
    return ports;
}

std::vector<std::string> ListPortNames() {
    std::vector<std::string> names;
    for (const auto& port : ListSerialPorts()) names.push_back(port.path);
    names.emplace_back("TCPIP");
    return names;
}
