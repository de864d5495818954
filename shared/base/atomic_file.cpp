#include "shared/base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// A link is kept and its target replaced, also a target still to be made;
// the chain of links is followed as the system would (at most 40 of them).
fs::path ResolveTarget(const std::string& path) {
    fs::path target(path);
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// An existing file that the user may not write (mode 0444, say) is refused
// as writing it directly would be, though its folder would let a new file be
// renamed over it.
bool MayReplace(const fs::path& target) {
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

// Creates a new file beside the target with a random name; -1 on failure.
int CreateTemporary(const fs::path& target, std::string& tempPath) {
    std::random_device seed;
    std::mt19937 random(seed());
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".";
        name.append(target.filename().string()).append(".").append(std::to_string(random() % 1000000));
        tempPath = (folder / name.append(".tmp")).string();
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes, keeps the old file's permissions and flushes; errno tells a failure.
bool FillTemporary(int fd, const fs::path& target, std::span<const uint8_t> bytes) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) {
        return false;
    }
    return WriteAll(fd, bytes) && ::fsync(fd) == 0;
}

void SyncFolder(const fs::path& target) {
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void SetReason(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

std::string NotARegularFile(mode_t mode) {
    if (S_ISDIR(mode)) return ErrnoText(EISDIR);
    if (S_ISFIFO(mode)) return "not a regular file (a FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file (a device)";
    if (S_ISSOCK(mode)) return "not a regular file (a socket)";
    return "not a regular file";
}

// The file behind fd, checked again (it may have been swapped since it was
// looked at), read to its end but never past maxBytes.
bool ReadOpenFile(int fd, size_t maxBytes, std::string& text, std::string* reason) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetReason(reason, NotARegularFile(st.st_mode));
        return false;
    }
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        SetReason(reason, ErrnoText(EFBIG));
        return false;
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            SetReason(reason, ErrnoText(errno));
            return false;
        }
        if (got == 0) return true;
        if (text.size() + static_cast<size_t>(got) > maxBytes) {
            // The file grew past the bound while it was read.
            SetReason(reason, ErrnoText(EFBIG));
            return false;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* reason) {
    fs::path target = ResolveTarget(path);
    if (!MayReplace(target)) {
        SetReason(reason, ErrnoText(errno));
        return false;
    }
    std::string tempPath;
    int fd = CreateTemporary(target, tempPath);
    if (fd < 0) {
        SetReason(reason, ErrnoText(errno));
        return false;
    }
    bool written = FillTemporary(fd, target, bytes);
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(tempPath.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(tempPath.c_str());
        SetReason(reason, ErrnoText(error));
        return false;
    }
    SyncFolder(target);
    return true;
}

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string* reason) {
    std::string text;
    if (!ReadFileText(path, maxBytes, text, reason)) return false;
    bytes.assign(text.begin(), text.end());
    return true;
}

bool ReadFileText(const std::string& path, size_t maxBytes, std::string& text, std::string* reason) {
    // Looked at before it is opened: opening a device can act on it, and
    // without O_NONBLOCK opening a FIFO waits for a writer for good.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        SetReason(reason, ErrnoText(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetReason(reason, NotARegularFile(st.st_mode));
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        SetReason(reason, ErrnoText(errno));
        return false;
    }
    const bool read = ReadOpenFile(fd, maxBytes, text, reason);
    ::close(fd);
    return read;
}
