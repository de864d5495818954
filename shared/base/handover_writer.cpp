/*
 * Builds the text of each hand-over mode and puts it on disk. The two formatters that can refuse
 * their input do so before touching the output string, so a caller must check the result before
 * passing the text to WriteHandoverFile, which writes what it is given.
 */
#include "shared/base/handover_writer.h"

#include <cstdint>
#include <cstdio>
#include <span>

#include "shared/base/atomic_file.h"
#include "shared/base/handover_file.h"

std::string FormatPlainHandover() {
    return "0\n";
}

bool FormatProjectHandover(const std::string& projectPath, std::string& text) {
    if (projectPath.find_first_of("\r\n") != std::string::npos) return false;
    text = "1\n" + projectPath + "\n";
    return true;
}

bool FormatLinkHandover(const HandoverLinkValues& link, std::string& text) {
    if (!IsAcceptablePortName(link.portName)) return false;
    // Six ints of at most 11 characters, four line breaks and the terminator need 71 bytes, so
    // nothing is cut off.
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%d\n%d%d%d\n%d\n%d\n", link.baud, link.dataBits, link.parity,
                  link.stopBits, link.station, link.mainsIndex);
    text = "2\n" + link.portName + "\n" + numbers;
    return true;
}

bool WriteHandoverFile(const std::string& path, const std::string& text, std::string* reason) {
    if (path.empty()) {
        if (reason) *reason = "curfile.ini: no private folder of this user to put it in";
        return false;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (ReplaceWithPrivateFile(path, bytes, reason)) return true;
    if (reason) *reason = path + ": " + *reason;
    return false;
}
