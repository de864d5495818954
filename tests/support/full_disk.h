// Writes that meet a full disk: a bound on the size of the files the test
// process writes (as the system sets one, RLIMIT_FSIZE), and a folder on a
// small file system that is already full.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/own_mounts.h"

// While it lives, writes fail once a file reaches `bytes` (EFBIG, "File too
// large"), with SIGXFSZ ignored, as on a disk that has no more room.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

// Runs `act` in a child process, given a folder on a file system of 64 KiB
// that is full (a tmpfs in a mount namespace of the child's own, filled with
// one file); the text `act` returns comes back. Nothing when this system
// does not let the test make such a file system.
inline std::optional<std::string> InAFullFolder(const std::function<std::string(const std::string& folder)>& act) {
    return InOwnMounts([&]() -> std::optional<std::string> {
        char folder[] = "/tmp/full-disk-XXXXXX";
        if (!mkdtemp(folder) || mount("tmpfs", folder, "tmpfs", 0, "size=64k") != 0) return std::nullopt;
        const std::string filler = std::string(folder) + "/filler";
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
        const std::vector<char> block(4096, 'f');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        if (fd >= 0) close(fd);
        std::optional<std::string> told;
        if (full) told = act(folder);
        umount(folder);
        rmdir(folder);
        return told;
    });
}
