#include "shared/base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// A link to an existing file is replaced through its target, not by a plain file.
fs::path ResolveTarget(const std::string& path) {
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        fs::path target = fs::canonical(path, ec);
        if (!ec) {
            return target;
        }
    }
    return fs::path(path);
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

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* reason) {
    fs::path target = ResolveTarget(path);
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
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    uintmax_t size = fs::file_size(path, ec);
    if (!in || ec) {
        SetReason(reason, ec ? ec.message() : ErrnoText(errno));
        return false;
    }
    if (size > maxBytes) {
        SetReason(reason, ErrnoText(EFBIG));
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        SetReason(reason, ErrnoText(EIO));
        return false;
    }
    return true;
}
