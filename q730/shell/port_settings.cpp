/*
 * Stores the link settings as four text lines and reads them back. FormatPortSettings and
 * ParsePortSettings share the layout and must change together; SavePortSettings and
 * LoadPortSettings try the program folder first and then the private run folder.
 */
#include "q730/shell/port_settings.h"

#include <fstream>
#include <span>
#include <sstream>
#include <vector>

#include "q730/document/atomic_file.h"
#include "shared/handover_file.h"
#include "shared/param_codes.h"
#include "shared/program_folder.h"

namespace {

constexpr size_t kMaxPortSettingsBytes = 64 * 1024;

bool WriteText(const std::string& path, const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    std::string reason;
    return WriteFileAtomically(path, std::span<const uint8_t>(bytes, text.size()), &reason);
}

bool ReadText(const std::string& path, std::string& text) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadWholeFile(path, kMaxPortSettingsBytes, bytes, &reason)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// An empty result tells callers to skip the fallback; appending the file name to an empty folder
// would name a file in the current directory.
std::string FallbackPath() {
    const std::string folder = PrivateRunFolder();
    return folder.empty() ? folder : folder + kPortSettingsFileName;
}

}  // namespace

std::string FormatPortSettings(const PortSettings& s) {
    std::ostringstream out;
    // The three format indexes share a line without separators, so each must be one digit; the
    // defaults give "120".
    out << s.portName << '\n'
        << s.baudIndex << '\n'
        << s.dataBitsIndex << s.parityIndex << s.stopBitsIndex << '\n'
        << s.stationText << '\n';
    return out.str();
}

void ParsePortSettings(const std::string& text, PortSettings& settings) {
    std::istringstream in(text);
    std::string lines[4];
    // Lines missing from a short file stay empty, so the station text is then cleared.
    for (std::string& line : lines) {
        if (!std::getline(in, line)) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    if (IsAcceptablePortName(lines[0])) settings.portName = lines[0];
    settings.baudIndex = AtoiLike(lines[1]);
    if (lines[2].size() == 3) {
        // "120" splits into 1, 2 and 0: 8 data bits, no parity, one stop bit.
        const int v = AtoiLike(lines[2]);
        settings.dataBitsIndex = v / 100;
        settings.parityIndex = v % 100 / 10;
        settings.stopBitsIndex = v % 10;
    }
    settings.stationText = lines[3];
}

bool SavePortSettings(const PortSettings& settings) {
    const std::string text = FormatPortSettings(settings);
    if (WriteText(ProgramFile(kPortSettingsFileName), text)) return true;
    const std::string fallback = FallbackPath();
    return !fallback.empty() && WriteText(fallback, text);
}

bool LoadPortSettings(PortSettings& settings) {
    std::string text;
    const std::string fallback = FallbackPath();
    if (!ReadText(ProgramFile(kPortSettingsFileName), text) &&
        (fallback.empty() || !ReadText(fallback, text)))
        return false;
    // Parsing waits for a successful read, which is what keeps the settings unchanged on failure.
    ParsePortSettings(text, settings);
    return true;
}
