#include "shared/base/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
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

std::string TemporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".";
}

constexpr const char* kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryDigits = 6;

fs::path FolderOf(const fs::path& target) {
    return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

// Creates a new file beside the target with a random name, locked for as long
// as it is open so that a later save can tell it from one a killed save left;
// -1 on failure.
int CreateTemporary(const fs::path& target, mode_t mode, std::string& tempPath) {
    std::random_device seed;
    std::mt19937 random(seed());
    const fs::path folder = FolderOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryPrefix(target);
        name.append(std::to_string(random() % 1000000)).append(kTemporarySuffix);
        tempPath = (folder / name).string();
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Locked, the file is kept by another save's clean-up (where the
            // file system has no locks, the write goes on without one); one
            // that removed it before the lock leaves it without a name: take
            // another.
            ::flock(fd, LOCK_EX);
            struct stat status {};
            if (::fstat(fd, &status) != 0 || status.st_nlink > 0) return fd;
            ::close(fd);
            continue;
        }
        if (errno != EEXIST) return fd;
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

// The new file takes the old one's owner and group where the rights allow, so
// that a run with root's rights leaves a user's file the user's. Without the
// right (EPERM), or for an owner this system cannot map (EINVAL), it stays
// the writer's as any new file would; at least the group is tried then.
bool KeepOwner(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) return true;
    if (errno != EPERM && errno != EINVAL) return false;
    if (now.st_gid == old.st_gid || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) return true;
    return errno == EPERM || errno == EINVAL;
}

// What puts the new contents into the open temporary file (whose name it is
// given too, for a library that writes a file by name); false, with the
// reason, when it could not.
using TemporaryFiller = std::function<bool(int fd, const std::string& temporary, std::string& reason)>;

// Keeps the old file's owner and permissions (when `old` is given), fills
// and flushes. The owner goes first: a change of owner may clear the set-id
// bits.
bool FillTemporary(int fd, const std::string& temporary, const struct stat* old, const TemporaryFiller& fill,
                   std::string& reason) {
    if (old && (!KeepOwner(fd, *old) || ::fchmod(fd, old->st_mode & 07777) != 0)) {
        reason = ErrnoText(errno);
        return false;
    }
    if (!fill(fd, temporary, reason)) return false;
    if (::fsync(fd) != 0) {
        reason = ErrnoText(errno);
        return false;
    }
    return true;
}

void SyncFolder(const fs::path& target) {
    int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// A name CreateTemporary gives for this prefix: the prefix, one to six
// digits, ".tmp".
bool IsTemporaryName(const std::string& name, const std::string& prefix) {
    const size_t suffix = std::char_traits<char>::length(kTemporarySuffix);
    if (name.size() <= prefix.size() + suffix || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kTemporarySuffix) != 0)
        return false;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix);
    return digits.size() <= kTemporaryDigits && digits.find_first_not_of("0123456789") == std::string::npos;
}

// Removes the entry when it is a regular file of this user that no save holds
// open (a running save keeps its temporary locked); never follows a link.
void RemoveIfLeftOver(int folder, const char* name) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        ::unlinkat(folder, name, 0);
    }
    ::close(fd);
}

// Removes what earlier saves of this target left when they were killed: the
// temporaries beside it with the name such a save gives that no running save
// holds. Done before the new temporary is made, so that the space they take
// is free for it.
void RemoveLeftTemporaries(const fs::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    DIR* folder = ::opendir(FolderOf(target).c_str());
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder)) {
        if (IsTemporaryName(entry->d_name, prefix)) RemoveIfLeftOver(::dirfd(folder), entry->d_name);
    }
    ::closedir(folder);
}

// The one way every save goes: removes what killed saves of the target
// left, fills a new temporary file beside it (of the old file's owner and
// mode when `old` is given, else of `mode`) and renames it over the target.
bool ReplaceThroughTemporary(const fs::path& target, const TemporaryFiller& fill, const struct stat* old,
                             mode_t mode, std::string* reason) {
    RemoveLeftTemporaries(target);
    std::string tempPath;
    int fd = CreateTemporary(target, mode, tempPath);
    if (fd < 0) {
        SetReason(reason, ErrnoText(errno));
        return false;
    }
    std::string why;
    bool written = FillTemporary(fd, tempPath, old, fill, why);
    if (written && ::rename(tempPath.c_str(), target.c_str()) != 0) {
        why = ErrnoText(errno);
        written = false;
    }
    // Closed only now, its bytes flushed already: until it is renamed its lock
    // tells a later save that it is in use.
    ::close(fd);
    if (!written) {
        ::unlink(tempPath.c_str());
        SetReason(reason, why);
        return false;
    }
    SyncFolder(target);
    return true;
}

TemporaryFiller BytesFiller(std::span<const uint8_t> bytes) {
    return [bytes](int fd, const std::string&, std::string& reason) {
        if (WriteAll(fd, bytes)) return true;
        reason = ErrnoText(errno);
        return false;
    };
}

// Refuses what a save may not replace; the old file's state in *old and
// whether there is one in *exists.
bool MayWriteOver(const fs::path& target, struct stat* old, bool* exists, std::string* reason) {
    *exists = ::lstat(target.c_str(), old) == 0;
    // Renaming over a FIFO, a device node or a socket would put a file in
    // its place (a device of the system's, through a link); a folder cannot
    // be renamed over. Only a regular file is replaced; a link still there
    // after ResolveTarget is a loop or a chain too long to follow.
    if (*exists && !S_ISREG(old->st_mode)) {
        SetReason(reason, S_ISLNK(old->st_mode) ? ErrnoText(ELOOP) : NotARegularFile(old->st_mode));
        return false;
    }
    if (!MayReplace(target)) {
        SetReason(reason, ErrnoText(errno));
        return false;
    }
    return true;
}

// WriteFileAtomically with any filler.
bool WriteThroughTemporary(const std::string& path, const TemporaryFiller& fill, std::string* reason) {
    const fs::path target = ResolveTarget(path);
    struct stat old {};
    bool exists = false;
    if (!MayWriteOver(target, &old, &exists, reason)) return false;
    return ReplaceThroughTemporary(target, fill, exists ? &old : nullptr, 0666, reason);
}

}  // namespace

bool ReadOpenFileText(int fd, size_t maxBytes, std::string& text, std::string* reason) {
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

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* reason) {
    return WriteThroughTemporary(path, BytesFiller(bytes), reason);
}

bool WriteFileThrough(const std::string& path,
                      const std::function<bool(const std::string& temporary, std::string& reason)>& fill,
                      std::string* reason) {
    return WriteThroughTemporary(
        path, [&fill](int, const std::string& temporary, std::string& why) { return fill(temporary, why); },
        reason);
}

bool ReplaceWithPrivateFile(const std::string& path, std::span<const uint8_t> bytes, std::string* reason) {
    // A link planted there is replaced, not followed: the link goes, its
    // target stays as it was. A FIFO, device or socket is left as it is.
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0 && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
        SetReason(reason, NotARegularFile(old.st_mode));
        return false;
    }
    return ReplaceThroughTemporary(fs::path(path), BytesFiller(bytes), nullptr, 0600, reason);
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
    const bool read = ReadOpenFileText(fd, maxBytes, text, reason);
    ::close(fd);
    return read;
}
