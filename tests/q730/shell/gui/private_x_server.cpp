#include "private_x_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "x_server.h"
#include "x_server_reset.h"

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

namespace {

// A display number that no X server uses: no lock file here, and no socket in
// the abstract namespace, which X servers of other file systems on this
// machine share (a client would reach theirs and be refused).
bool DisplayFree(int number) {
    if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) return false;
    std::ifstream sockets("/proc/net/unix");
    const std::string name = "@/tmp/.X11-unix/X" + std::to_string(number);
    for (std::string line; std::getline(sockets, line);) {
        if (line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0)
            return false;
    }
    return true;
}

// The size of the test screen: FERROWEN_TEST_SCREEN (as "1024x768x24") when
// set, so that a test can be run again on a small screen, else 1600x1000.
std::string ScreenSize() {
    const char* size = std::getenv("FERROWEN_TEST_SCREEN");
    return size && *size ? size : "1600x1000x24";
}

// Starts Xvfb on the display; its pid once it accepts clients, else -1.
int StartXvfb(int number) {
    const std::string screen = ScreenSize();
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        const std::string display = ":" + std::to_string(number);
        const std::string fd = std::to_string(ready[1]);
        // No reset when the last client leaves: the test's own short
        // connections would otherwise make the server refuse the next one.
        // No GLX: the programs draw through cairo and never ask for OpenGL,
        // and the extension loads Mesa's software renderer (LLVM with it),
        // a third of a second of every start, more on a busy machine.
        execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", "-extension", "GLX", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // The server writes its display number once it accepts clients.
    std::string written;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') written += c;
    close(ready[0]);
    if (child > 0 && written.empty()) waitpid(child, nullptr, 0);
    return child > 0 && !written.empty() ? child : -1;
}

// The display of the slot the test runner gave the test, from the test
// command's pool of X servers (scripts/test.sh): CTest names the slot
// (CTEST_RESOURCE_GROUP_0_WINDOWS="id:1,slots:1") and FERROWEN_X_POOL the
// display of each ("0=:201,1=:202"). Empty without a slot or a pool.
struct PoolSlot {
    std::string id;
    std::string display;
};

PoolSlot SlotOfTest() {
    const char* groups = std::getenv("CTEST_RESOURCE_GROUP_COUNT");
    const char* group = std::getenv("CTEST_RESOURCE_GROUP_0");
    const char* windows = std::getenv("CTEST_RESOURCE_GROUP_0_WINDOWS");
    const char* pool = std::getenv("FERROWEN_X_POOL");
    const char* own = std::getenv("FERROWEN_OWN_X_SERVER");
    if ((own && *own) || !groups || std::string(groups) != "1" || !group || std::string(group) != "windows" ||
        !windows || !pool)
        return {};
    const std::string given = windows;
    if (given.rfind("id:", 0) != 0) return {};
    PoolSlot slot{given.substr(3, given.find(',') - 3), ""};
    const std::string entries = std::string(",") + pool + ",";
    const std::string key = "," + slot.id + "=";
    const size_t at = entries.find(key);
    if (at == std::string::npos) return {};
    const size_t start = at + key.size();
    slot.display = entries.substr(start, entries.find(',', start) - start);
    return slot;
}

// Brings the pool's server back to what a fresh one is (ResetServer), in a
// child process: a server that stopped answering holds the test up no longer
// than the time limit. The child tells how it went in a letter (R ready, S
// another screen, E an error) and what went wrong after it.
ServerReset ResetWithin(const std::string& display, std::chrono::seconds limit) {
    int told[2];
    if (pipe(told) != 0) return {false, false, "no pipe to the reset's process"};
    const pid_t child = fork();
    if (child == 0) {
        close(told[0]);
        const ServerReset reset = ResetServer(display, ScreenSize());
        const std::string text = (reset.done ? "R" : reset.otherScreen ? "S" : "E") + reset.error;
        if (write(told[1], text.data(), text.size()) < 0) _exit(1);
        _exit(0);
    }
    close(told[1]);
    if (child < 0) {
        close(told[0]);
        return {false, false, "no process for the reset"};
    }
    std::string text;
    const auto end = Clock::now() + limit;
    for (char buffer[256];;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd in{told[0], POLLIN, 0};
        if (left <= 0 || poll(&in, 1, static_cast<int>(left)) <= 0) {
            kill(child, SIGKILL);
            text = "Eit did not answer within " + std::to_string(limit.count()) + " s";
            break;
        }
        const ssize_t got = read(told[0], buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    close(told[0]);
    waitpid(child, nullptr, 0);
    if (text.empty()) return {false, false, "the connection to it broke off"};
    return {text[0] == 'R', text[0] == 'S', text.substr(1)};
}

// The tests of this process that use the pool's server now: a second at the
// same time (a test's second session) takes a server of its own, as the
// reset would end the first one's windows.
int g_pooledNow = 0;

}  // namespace

PrivateXServer::PrivateXServer() {
    if (UsePool()) return;
    StartOwn();
}

// The slot's server of the test command's pool, when the test holds a slot
// and wants the screen the pool has. A pool server that is gone or that does
// not come back to a fresh state fails the test, which then goes on with a
// server of its own.
bool PrivateXServer::UsePool() {
    const PoolSlot slot = SlotOfTest();
    if (slot.display.empty() || g_pooledNow > 0) return false;
    const ServerReset reset = ResetWithin(slot.display, std::chrono::seconds(30));
    if (reset.otherScreen) return false;
    if (!reset.done) {
        ADD_FAILURE() << "the X server " << slot.display << " of the test's slot " << slot.id
                      << " (FERROWEN_X_POOL, scripts/test.sh) cannot be used: " << reset.error;
        return false;
    }
    setenv("DISPLAY", slot.display.c_str(), 1);
    if (!WindowManagerRunning())
        ADD_FAILURE() << "the window manager (openbox) of the pool's X server " << slot.display << " is gone";
    m_pooled = true;
    ++g_pooledNow;
    return true;
}

void PrivateXServer::StartOwn() {
    for (int number = 200, tries = 0; number < 1000 && tries < 20; ++number) {
        if (!DisplayFree(number)) continue;
        ++tries;
        m_pid = StartXvfb(number);
        if (m_pid <= 0) continue;
        setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
        StartWindowManager();
        return;
    }
}

void PrivateXServer::StartWindowManager() {
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) return;
    m_windowManager = child;
    // Ready once it has claimed the screen: it names itself on the root window.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!WindowManagerRunning() && Clock::now() < deadline) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            m_windowManager = -1;
            break;
        }
        usleep(10'000);
    }
    if (!WindowManagerRunning())
        ADD_FAILURE() << "the window manager (openbox, from scripts/packages.txt) did not start";
}

namespace {

// Asks the process to end and waits for it; one that has not ended within
// five seconds is killed. A window manager asked to end as it goes to sleep
// once kept a test's end waiting until the test's time ran out.
void EndProcess(pid_t pid) {
    kill(pid, SIGTERM);
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() >= end) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        usleep(1'000);
    }
}

}  // namespace

PrivateXServer::~PrivateXServer() {
    if (m_pooled) --g_pooledNow;
    for (const int pid : {m_windowManager, m_pid})
        if (pid > 0) EndProcess(pid);
}
