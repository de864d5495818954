// Serial ports through termios: raw mode, exclusive use, non-blocking I/O.
#include "portwire/serial_link.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "portwire/link_backend.h"

namespace {

struct BaudEntry {
    uint32_t baud;
    speed_t speed;
};

constexpr BaudEntry kBauds[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

bool SpeedOf(uint32_t baud, speed_t* speed) {
    for (const auto& entry : kBauds) {
        if (entry.baud == baud) {
            *speed = entry.speed;
            return true;
        }
    }
    return false;
}

// Clears the exclusive flag. The flag belongs to the terminal, not to the
// descriptor: it outlives the close while anyone else holds the terminal open
// (the other side of a pseudo terminal, another process on a real port), and
// every later open but root's would fail as busy.
void ReleaseExclusive(int fd) {
    ioctl(fd, TIOCNXCL);
}

// Closes a port that was taken for exclusive use and then failed to open.
void CloseExclusive(int fd) {
    ReleaseExclusive(fd);
    close(fd);
}

// A serial port; without a line (a pseudo terminal) frames take no wire time
// and need no gap.
class SerialLink : public LinkBackend {
public:
    SerialLink(int fd, uint32_t baud, int bitsPerChar, bool lineTimed, int64_t latencyNs)
        : LinkBackend(fd),
          m_baud(baud),
          m_bits(bitsPerChar),
          m_lineTimed(lineTimed),
          m_stallNs(lineTimed ? LineFrameStallNs(m_gapNs, latencyNs) : kPeerFrameStallNs) {}
    // The port is given back free for the next program (the base closes it).
    ~SerialLink() override { ReleaseExclusive(m_fd); }

    // Reads out what waits and never flushes, so that the caller learns
    // that something came while none was asked for. A flush after the reads
    // would throw away, unseen, bytes that arrived between the last read and
    // the flush: a reply that trails a relay's copy would vanish there, and
    // with it the only sign that the copy was taken in its place.
    bool Purge(std::vector<uint8_t>& discarded) override {
        uint8_t sink[256];
        for (size_t taken = 0; taken < kPurgeMostBytes;) {
            const ssize_t n = read(m_fd, sink, sizeof sink);
            if (n > 0) {
                discarded.insert(discarded.end(), sink, sink + n);
                m_lastReadNs = MonotonicNs();
                m_lastByteNs = std::max(m_lastByteNs, m_lastReadNs);
                taken += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        return !m_broken;
    }
    int64_t WireTimeNs(size_t bytes) const override {
        if (!m_lineTimed) return 0;
        return static_cast<int64_t>(bytes) * m_bits * 1'000'000'000 / m_baud;
    }
    int64_t FrameGapNs() const override { return m_lineTimed ? m_gapNs : 0; }
    // Without a line (a pseudo terminal) the pauses are the peer program's.
    int64_t FrameStallNs() const override { return m_stallNs; }
    bool IsTcp() const override { return false; }

private:
    uint32_t m_baud;
    int m_bits;
    bool m_lineTimed;
    int64_t m_gapNs = RtuFrameGapNs(m_baud, m_bits);
    int64_t m_stallNs;
};

// The slave side of a pseudo terminal: the device numbers the kernel gives
// them (Unix 98 slaves 136 to 143, the old BSD slaves 3).
bool IsPseudoTerminal(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned int deviceMajor = major(st.st_rdev);
    return (deviceMajor >= 136 && deviceMajor <= 143) || deviceMajor == 3;
}

std::string GroupOfDevice(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    const group* g = getgrgid(st.st_gid);
    return g ? g->gr_name : std::to_string(st.st_gid);
}

std::string OpenErrorText(const std::string& path, int error) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return "the port " + path + " does not exist or was unplugged";
        case EACCES:
        case EPERM: {
            const std::string group = GroupOfDevice(path);
            return "no permission to use " + path +
                   (group.empty() ? std::string()
                                  : " (the user must be a member of the group " + group + ")");
        }
        case EBUSY:
        case EWOULDBLOCK:
            return "the port " + path + " is in use by another program";
        default:
            return "the port " + path + " cannot be opened: " + std::strerror(error);
    }
}

// The line settings of wanted that the port does not show in got, in plain
// words ("7 data bits and parity even"); empty when it shows them all.
std::string SettingsNotTaken(const termios& wanted, const termios& got) {
    std::string missing;
    const auto add = [&missing](const std::string& what) {
        missing += (missing.empty() ? "" : " and ") + what;
    };
    if (cfgetospeed(&got) != cfgetospeed(&wanted) || cfgetispeed(&got) != cfgetispeed(&wanted)) {
        for (const auto& entry : kBauds) {
            if (entry.speed == cfgetospeed(&wanted)) add(std::to_string(entry.baud) + " baud");
        }
    }
    if ((got.c_cflag & CSIZE) != (wanted.c_cflag & CSIZE))
        add((wanted.c_cflag & CSIZE) == CS7 ? "7 data bits" : "8 data bits");
    if ((got.c_cflag & (PARENB | PARODD)) != (wanted.c_cflag & (PARENB | PARODD))) {
        add(!(wanted.c_cflag & PARENB) ? "no parity"
            : wanted.c_cflag & PARODD  ? "parity odd"
                                       : "parity even");
    }
    if ((got.c_cflag & CSTOPB) != (wanted.c_cflag & CSTOPB))
        add(wanted.c_cflag & CSTOPB ? "2 stop bits" : "1 stop bit");
    return missing;
}

// Why the port refused the settings. The C library refuses a change of which
// nothing took (a pseudo terminal drops parity and 7 data bits) with a bare
// "Invalid argument"; the settings read back name what the port did not take.
std::string SettingsErrorText(int fd, const std::string& path, const termios& wanted, int error) {
    termios got{};
    const std::string missing = tcgetattr(fd, &got) == 0 ? SettingsNotTaken(wanted, got) : std::string();
    if (!missing.empty()) return "the port " + path + " did not take " + missing;
    return "the port " + path + " does not take the settings: " + std::strerror(error);
}

}  // namespace

int BitsPerCharacter(uint8_t dataBits, uint8_t parity, float stopBits) {
    return 1 + dataBits + (parity ? 1 : 0) + (stopBits == 2.0f ? 2 : 1);
}

int64_t RtuFrameGapNs(uint32_t baud, int bitsPerCharacter) {
    if (baud > 19200) return 1'750'000;
    // 3.5 characters: 7 half characters, rounded up so the gap is never short.
    const int64_t halfCharacterBits = 7 * int64_t{bitsPerCharacter} * 1'000'000'000;
    return (halfCharacterBits + 2 * int64_t{baud} - 1) / (2 * int64_t{baud});
}

int64_t AdapterLatencyNs(const std::string& path) {
    // The port's name in the tty class: that of the device node, through any
    // link (/dev/serial/by-id/... names ttyUSB0).
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return 0;
    const std::string node = resolved;
    const std::string name = node.substr(node.find_last_of('/') + 1);
    std::ifstream timer("/sys/class/tty/" + name + "/device/latency_timer");
    long ms = 0;
    if (!(timer >> ms) || ms < 0 || ms > 1000) return 0;
    return int64_t{ms} * 1'000'000;
}

int64_t LineFrameStallNs(int64_t frameGapNs, int64_t adapterLatencyNs) {
    return frameGapNs + adapterLatencyNs;
}

bool MakeLineTermios(uint32_t baud, uint8_t dataBits, uint8_t parity, float stopBits, termios* tio) {
    speed_t speed{};
    if (!SpeedOf(baud, &speed) || (dataBits != 7 && dataBits != 8) || parity > 2 ||
        !(stopBits == 1.0f || stopBits == 2.0f)) {
        return false;
    }
    cfmakeraw(tio);
    tio->c_cflag |= CLOCAL | CREAD;
    tio->c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio->c_cflag |= dataBits == 7 ? CS7 : CS8;
    if (parity == 1) tio->c_cflag |= PARENB | PARODD;
    if (parity == 2) tio->c_cflag |= PARENB;
    if (stopBits == 2.0f) tio->c_cflag |= CSTOPB;
    tio->c_iflag &= ~(IXON | IXOFF | IXANY);
    tio->c_cc[VMIN] = 0;
    tio->c_cc[VTIME] = 0;
    cfsetispeed(tio, speed);
    cfsetospeed(tio, speed);
    return true;
}

LinkBackend* OpenSerialLink(const std::string& path, uint32_t baud, uint8_t dataBits, uint8_t parity,
                            float stopBits, LineTiming timing, std::string* error, std::string* notTaken,
                            int adapterLatencyMs) {
    termios tio{};
    if (!MakeLineTermios(baud, dataBits, parity, stopBits, &tio)) {
        *error = "the port settings are not supported";
        return nullptr;
    }
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = OpenErrorText(path, errno);
        return nullptr;
    }
    // Exclusive use: a second program on the same port would split the replies.
    if (!isatty(fd)) {
        close(fd);
        *error = path + " is not a serial port";
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
        const int err = errno;
        close(fd);
        *error = OpenErrorText(path, err == EWOULDBLOCK ? EBUSY : err);
        return nullptr;
    }
    termios current{};
    if (tcgetattr(fd, &current) != 0) {
        const int err = errno;
        CloseExclusive(fd);
        *error = "the settings of the port " + path + " cannot be read: " + std::strerror(err);
        return nullptr;
    }
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        *error = SettingsErrorText(fd, path, tio, errno);
        CloseExclusive(fd);
        return nullptr;
    }
    termios got{};
    if (notTaken && tcgetattr(fd, &got) == 0) {
        const std::string missing = SettingsNotTaken(tio, got);
        *notTaken = missing.empty() ? std::string() : "the port " + path + " did not take " + missing;
    }
    tcflush(fd, TCIOFLUSH);
    const bool lineTimed = timing == LineTiming::Always || !IsPseudoTerminal(fd);
    const int64_t latencyNs = !lineTimed             ? 0
                              : adapterLatencyMs < 0 ? AdapterLatencyNs(path)
                                                     : int64_t{adapterLatencyMs} * 1'000'000;
    return new SerialLink(fd, baud, BitsPerCharacter(dataBits, parity, stopBits), lineTimed, latencyNs);
}
