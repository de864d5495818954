#include "shared/base/handover_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "shared/base/handover_file.h"

namespace {

bool Fail(std::string* reason, const std::string& path, const std::string& why) {
    if (reason) *reason = path + ": " + why;
    return false;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

std::string FormatPlainHandover() {
    return "0\n";
}

bool FormatProjectHandover(const std::string& projectPath, const std::string& program, std::string& text) {
    if (HasLineBreak(projectPath) || HasLineBreak(program)) return false;
    text = "1\n" + projectPath + "\n" + program + "\n";
    return true;
}

bool FormatLinkHandover(const HandoverLinkValues& link, const std::string& program, std::string& text) {
    if (!IsAcceptablePortName(link.portName) || HasLineBreak(program)) return false;
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%d\n%d%d%d\n%d\n%d\n", link.baud, link.dataBits, link.parity,
                  link.stopBits, link.station, link.mainsIndex);
    text = "2\n" + link.portName + "\n" + numbers + program + "\n";
    return true;
}

bool WriteHandoverFile(const std::string& path, const std::string& text, std::string* reason) {
    if (path.empty()) return Fail(reason, "curfile.ini", "no private folder of this user to put it in");
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);
    // mkstemp creates a new file of mode 0600 and never opens an existing one.
    const int fd = mkstemp(temp.data());
    if (fd < 0) return Fail(reason, path, std::strerror(errno));
    const bool written = WriteAll(fd, text) && fsync(fd) == 0;
    const int writeError = errno;
    close(fd);
    if (!written) {
        unlink(temp.data());
        return Fail(reason, path, std::strerror(writeError));
    }
    if (rename(temp.data(), path.c_str()) != 0) {
        const int renameError = errno;
        unlink(temp.data());
        return Fail(reason, path, std::strerror(renameError));
    }
    return true;
}
