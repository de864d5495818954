// Runs a piece of a test in a child process as an ordinary user. Root ignores
// file modes and a port's exclusive flag, so what a user meets there is only
// seen after the child has given up root's rights (to nobody, 65534). A test
// that already runs as an ordinary user runs the piece in a child all the same.
#pragma once

#include <errno.h>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;

// The child's result: the value `piece` returned (0 to 125), 126 when the
// rights could not be given up, 127 when the child ended otherwise. The piece
// runs in a copy of the test process: it may use what the test set up, but
// must not call GoogleTest's assertions (their failures stay in the child).
inline int RunAsOrdinaryUser(const std::function<int()>& piece) {
    pid_t child = fork();
    if (child < 0) return 127;
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kOrdinaryGroup) != 0 ||
                               setuid(kOrdinaryUser) != 0 || setuid(0) == 0))
            _exit(126);
        _exit(piece());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
