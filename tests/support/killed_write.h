// A save killed while it writes, as by a power cut or a kill of the program:
// run in a child process whose files may not grow past a bound, so that the
// system ends it (SIGXFSZ) in the middle of its write.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// True when the child running `save` was ended by the bound of `bytes`.
inline bool KillMidWrite(const std::function<void()>& save, rlim_t bytes) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        save();
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

// The names of the temporary files (".tmp") in the folder, sorted.
inline std::vector<std::string> TemporaryFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
