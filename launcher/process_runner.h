// Starts a configurator program and learns when it ends: posix_spawn with the
// program as its only argument (no shell, the launcher's environment and
// folder), waitpid on a thread of its own, the end reported on the
// user-interface thread (Ui().RunOnUiThread).
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace launcher {

class ProcessRunner {
public:
    ProcessRunner();
    // Waits for the program still running, if any.
    ~ProcessRunner();
    ProcessRunner(const ProcessRunner&) = delete;
    ProcessRunner& operator=(const ProcessRunner&) = delete;

    // Starts the program; `ended` runs on the user-interface thread with its
    // wait status once it has ended. False, with the system's reason, when it
    // cannot be started or another one still runs.
    bool Start(const std::string& program, std::function<void(int status)> ended, std::string* reason);
    // True from a successful Start until its `ended` has run.
    bool Running() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_waiter;
};

}  // namespace launcher
