/*
 * Turns the short text file left for a starting program into a checked record and removes the
 * file. TakeHandoverFile drives this: ReadHandoverText opens and vets the file, ParseHandover
 * splits its text into lines and picks a parser by the first one, and the path is unlinked before
 * the verdict is returned. The parsers treat an absent line as an empty one, so their field checks
 * also cover a file that was cut short. A failed check gives a default record of mode None and, if
 * the caller passed a string, the reason.
 */
#include "shared/base/handover_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "shared/base/atomic_file.h"
#include "shared/base/program_folder.h"

namespace {

constexpr size_t kMaxHandoverBytes = 64 * 1024;
constexpr int kMaxHandoverStation = 32;

// A folder of this user that nobody else may enter, not reached through a link.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    // 077 covers the permission bits of group and others: 0700 passes, while 0750 leaves 050 and
    // fails.
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// "2\r\nTCPIP\n" gives "2" and "TCPIP": a closing line break adds no empty line, and an empty text
// gives no lines at all.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool HasControlCharacter(const std::string& text) {
    // The bytes must be read as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
    // negative and count as control characters.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Decimal digits only, at most maxDigits of them, at most maxValue.
std::optional<uint64_t> Digits(const std::string& text, size_t maxDigits, uint64_t maxValue) {
    // The length limit also prevents overflow: callers allow at most ten digits, which always fit
    // in 64 bits.
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    // "4294967296" has ten digits and gets through the loop, but is one above UINT32_MAX and is
    // refused here.
    if (value > maxValue) return std::nullopt;
    return value;
}

const std::string& LineOrEmpty(const std::vector<std::string>& lines, size_t index) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    return index < lines.size() ? lines[index] : empty;
}

HandoverRecord Refused(std::string* problem, const std::string& why) {
    if (problem) *problem = why;
    return {};
}

HandoverRecord ParseOpenProject(const std::vector<std::string>& lines, std::string* problem) {
    HandoverRecord record;
    record.mode = HandoverMode::OpenProject;
    record.projectPath = LineOrEmpty(lines, 1);
    // A missing path is no error: the record keeps mode OpenProject with an empty path, and no
    // problem is reported.
    if (record.projectPath.empty()) return record;
    if (record.projectPath.front() != '/' || HasControlCharacter(record.projectPath) ||
        record.projectPath.size() > 4096) {
        return Refused(problem, "hand-over: the project path is not an absolute path");
    }
    return record;
}

bool ParseLinkLines(const std::vector<std::string>& lines, HandoverLink& link, std::string* problem) {
    link.portText = LineOrEmpty(lines, 1);
    if (!IsAcceptablePortName(link.portText)) {
        if (problem) *problem = "hand-over: the port is neither TCPIP nor a device path";
        return false;
    }
    const auto baud = Digits(LineOrEmpty(lines, 2), 10, UINT32_MAX);
    if (!baud || *baud == 0) {
        if (problem) *problem = "hand-over: the baud rate is not a number";
        return false;
    }
    link.baud = static_cast<uint32_t>(*baud);
    const std::string& format = LineOrEmpty(lines, 3);
    // Digits alone would accept "81"; the exact length guarantees the three characters indexed
    // below. "801" gives 8, 0 and 1.
    if (!Digits(format, 3, 999) || format.size() != 3) {
        if (problem) *problem = "hand-over: the data format is not three digits";
        return false;
    }
    link.dataBitsDigit = format[0] - '0';
    link.parityDigit = format[1] - '0';
    link.stopBitsDigit = format[2] - '0';
    link.stationText = LineOrEmpty(lines, 4);
    // "1" and "01" both give station 1; stationText keeps the difference.
    const auto station = Digits(link.stationText, 2, kMaxHandoverStation);
    if (!station) {
        if (problem) *problem = "hand-over: the station is not a number from 0 to 32";
        return false;
    }
    link.station = static_cast<int>(*station);
    const std::string& word = LineOrEmpty(lines, 5);
    // This last line is optional: absent or empty it counts as 0, but any other text must be a
    // number.
    const auto model = word.empty() ? std::optional<uint64_t>(0) : Digits(word, 10, UINT32_MAX);
    if (!model) {
        if (problem) *problem = "hand-over: the model word is not a number";
        return false;
    }
    link.secondModelWord = static_cast<uint32_t>(*model);
    return true;
}

struct HandoverText {
    bool missing = false;
    bool readable = false;
    bool stale = false;
    std::string text;
};

bool IsStale(const timespec& written) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long age = static_cast<long long>(now.tv_sec) - static_cast<long long>(written.tv_sec);
    // Whole seconds are compared: an age of 120 is still accepted, 121 is stale, and so is a time
    // 121 seconds ahead.
    return age > kHandoverLifetimeSeconds || age < -kHandoverLifetimeSeconds;
}

// Reads the file without following a link or blocking; a regular file of
// this user of at most kMaxHandoverBytes only.
HandoverText ReadHandoverText(const std::string& path) {
    HandoverText read;
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang the program's start.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as missing. Other failures, such as a link refused by O_NOFOLLOW,
        // leave the file unreadable, which the caller reports.
        read.missing = errno == ENOENT;
        return read;
    }
    struct stat st {};
    // fstat asks about the file already open, so replacing the path in the meantime cannot change
    // which file is checked.
    if (fstat(fd, &st) == 0 && st.st_uid == geteuid()) {
        read.readable = ReadOpenFileText(fd, kMaxHandoverBytes, read.text, nullptr);
        read.stale = IsStale(st.st_mtim);
    }
    close(fd);
    return read;
}

}  // namespace

std::string PrivateRunFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime)) return WithSlash(runtime);
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    const std::string folder = WithSlash(base) + "ferrowen-" + std::to_string(geteuid());
    // EEXIST is no failure, since the folder normally remains from an earlier run; the check below
    // decides whether it may be used.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(folder) ? WithSlash(folder) : std::string();
}

std::string HandoverFilePath() {
    const std::string folder = PrivateRunFolder();
    return folder.empty() ? folder : folder + "curfile.ini";
}

bool IsAcceptablePortName(const std::string& name) {
    if (name == "TCPIP") return true;
    if (name.rfind("/dev/", 0) != 0 || name.size() <= 5 || name.size() > 255) return false;
    if (HasControlCharacter(name)) return false;
    // The added slash lets one search find a part at the end too: "/dev/.." becomes "/dev/../". It
    // also turns a name's own closing slash into "//", which is refused.
    const std::string withEnd = name + "/";
    return withEnd.find("/./") == std::string::npos && withEnd.find("/../") == std::string::npos &&
           withEnd.find("//") == std::string::npos;
}

HandoverRecord ParseHandover(const std::string& text, std::string* problem) {
    if (problem) problem->clear();
    const std::vector<std::string> lines = LinesOf(text);
    const std::string& mode = LineOrEmpty(lines, 0);
    if (mode == "1") return ParseOpenProject(lines, problem);
    if (mode != "2") return {};
    HandoverRecord record;
    // Returns a fresh record, so link fields filled before the failing line never reach the
    // caller.
    if (!ParseLinkLines(lines, record.link, problem)) return {};
    record.mode = HandoverMode::OpenLink;
    return record;
}

HandoverRecord TakeHandoverFile(const std::string& path, std::string* problem) {
    if (problem) problem->clear();
    if (path.empty()) return {};
    const HandoverText read = ReadHandoverText(path);
    if (read.missing) return {};
    std::string why;
    const HandoverRecord record =
        read.readable && !read.stale ? ParseHandover(read.text, &why) : HandoverRecord{};
    // The file is consumed whatever it held: a link or a foreign file goes too
    // (unlink removes a link itself, never its target).
    unlink(path.c_str());
    if (!read.readable)
        return Refused(problem, "hand-over: " + path + " is not a readable file of this user");
    if (read.stale) return Refused(problem, "hand-over: " + path + " is older than a start takes");
    // Empty unless ParseHandover refused a field; an unknown first line gives mode None without a
    // reason.
    if (problem) *problem = why;
    return record;
}
