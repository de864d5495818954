/*
 * Runs one program at a time, with a thread that waits for its end and passes the news to the
 * user-interface thread. The running flag lies in shared state, which the posted work holds too,
 * so clearing it does not depend on the runner still existing.
 */
#include "launcher/process_runner.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "shared/base/ui_services.h"

extern char** environ;

namespace launcher {

struct ProcessRunner::State {
    std::atomic<bool> running{false};
};

ProcessRunner::ProcessRunner() : m_state(std::make_shared<State>()) {}

ProcessRunner::~ProcessRunner() {
    if (m_waiter.joinable()) m_waiter.join();
}

bool ProcessRunner::Running() const {
    return m_state->running;
}

bool ProcessRunner::Start(const std::string& program, std::function<void(int status)> ended,
                          std::string* reason) {
    if (m_state->running) {
        if (reason) *reason = "a configurator is still running";
        return false;
    }
    // The waiter of the last program has reported its end; it is done.
    if (m_waiter.joinable()) m_waiter.join();
    // argv needs writable characters, hence the copy.
    std::string argument = program;
    char* argv[] = {argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        // posix_spawn returns its error number; errno is not used.
        if (reason) *reason = std::strerror(error);
        return false;
    }
    // Set before the thread starts, so the waiter cannot clear it first.
    m_state->running = true;
    m_waiter = std::thread([pid, state = m_state, ended = std::move(ended)]() mutable {
        int status = 0;
        // A signal may interrupt the wait; it is then repeated.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        Ui().RunOnUiThread([state, ended = std::move(ended), status] {
            state->running = false;
            if (ended) ended(status);
        });
    });
    return true;
}

}  // namespace launcher
