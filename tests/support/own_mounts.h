// A child process with mounts of its own: a test that needs the system's
// tree to show something else (a full disk, a device's files) makes it there.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

// Runs `act` in a child process with a mount namespace of its own, in which
// every mount is private: what it mounts is gone with it and the test's own
// tree is left as it was. The text `act` returns comes back; nothing when
// this system does not let the test make such a namespace (it needs to be
// root with the right to mount, as the test runners are) or `act` could not
// make what it needs there (it returns nothing).
inline std::optional<std::string> InOwnMounts(const std::function<std::optional<std::string>()>& act) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(channel[0]);
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        const std::optional<std::string> told = act();
        if (!told) _exit(77);
        const bool sent = ::write(channel[1], told->data(), told->size()) == static_cast<ssize_t>(told->size());
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    std::string told;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(the child ended with status " + std::to_string(status) + ")";
    return told;
}
