/*
 * Translates dialog choices into link arguments, finds and captions modules, and checks typed
 * addresses. The functions keep no state between calls. A setting's index outside its list gives a
 * default rather than an error.
 */
#include "shared/link/link_settings.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kDefaultBaudIndex = 3;

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    // std::equal reads as many characters of text as prefix has, so a shorter text must be turned
    // away first.
    if (prefix.size() > text.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// One part of a dotted address: 1 to 3 digits, at most 255.
bool IsAddressPart(const std::string& part) {
    // Three digits at most keep stoi in range; leading zeros pass, so "007" counts as 7.
    if (part.empty() || part.size() > 3) return false;
    if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    return std::stoi(part) <= 255;
}

}  // namespace

LinkOpenArguments MapLinkSettings(const PortSettings& settings, std::span<const uint32_t> rates) {
    LinkOpenArguments args;
    args.port = settings.portName;
    const auto baud = static_cast<size_t>(settings.baudIndex);
    if (settings.baudIndex >= 0 && baud < rates.size()) {
        args.baud = rates[baud];
    } else {
        // The default comes from the standard list, not from rates, so it is 9600 even when the
        // program does not offer that rate.
        args.baud = kStandardBaudRates[kDefaultBaudIndex];
    }
    args.dataBits = settings.dataBitsIndex == 0 ? 7 : 8;
    const int parity = settings.parityIndex >= 0 && settings.parityIndex <= 2 ? settings.parityIndex : 2;
    args.parity = static_cast<uint8_t>(2 - parity);
    args.stopBits = settings.stopBitsIndex == 1 ? 2.0f : 1.0f;
    return args;
}

int FindModuleByPrefix(const std::vector<EthernetDevice>& modules, const std::string& text) {
    // An empty text is a prefix of every MAC text and so picks the first module.
    for (size_t i = 0; i < modules.size(); ++i) {
        if (StartsWithIgnoringCase(modules[i].mac, text)) return static_cast<int>(i);
    }
    return -1;
}

int SelectModule(const std::vector<EthernetDevice>& modules, const std::string& text) {
    if (modules.empty()) return -1;
    const int found = FindModuleByPrefix(modules, text);
    return found >= 0 ? found : 0;
}

std::string ModuleCaption(const EthernetDevice& module) {
    return module.name.empty() ? module.ip : module.ip + "(" + module.name + ")";
}

bool IsDottedIpv4(const std::string& text) {
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const size_t dot = text.find('.', start);
        const bool last = part == 3;
        // The first three parts must end at a dot and the fourth must not: "1.2.3" fails at its
        // third part, "1.2.3.4.5" at its fourth.
        if (last != (dot == std::string::npos)) return false;
        const size_t end = last ? text.size() : dot;
        if (!IsAddressPart(text.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}
