#include "private_x_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "x_server.h"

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

}  // namespace

PrivateXServer::PrivateXServer() {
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

PrivateXServer::~PrivateXServer() {
    for (int* pid : {&m_windowManager, &m_pid}) {
        if (*pid <= 0) continue;
        kill(*pid, SIGTERM);
        waitpid(*pid, nullptr, 0);
    }
}
