// A pseudo-terminal pair for tests that play the drive's side by hand.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

class PtyPair {
public:
    PtyPair() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        m_path = ptsname(m_master);
        // Keep the slave side open and raw ourselves, so nothing echoes and the
        // master never sees a hang-up between the test's opens.
        m_slave = open(m_path.c_str(), O_RDWR | O_NOCTTY);
        termios tio{};
        tcgetattr(m_slave, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_slave, TCSANOW, &tio);
    }
    ~PtyPair() {
        if (m_slave >= 0) close(m_slave);
        if (m_master >= 0) close(m_master);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& Path() const { return m_path; }
    int Master() const { return m_master; }
    int Slave() const { return m_slave; }
    bool Ok() const { return m_slave >= 0; }

    // Waits until at least `count` bytes written at the master wait to be read
    // at the slave: the terminal layer hands them over on a worker of its own,
    // so they may come a moment after the write returned. False after `limit`.
    bool WaitForInput(int count, std::chrono::seconds limit = std::chrono::seconds(20)) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int waiting = 0;
            if (ioctl(m_slave, FIONREAD, &waiting) == 0 && waiting >= count) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Waits until nothing written at the master waits at the slave any more:
    // the program on the slave side has read it all. False after `limit`.
    // A poll of the slave first hands over what the terminal layer's worker
    // still holds, so that bytes not yet handed over do not count as read.
    bool WaitUntilRead(std::chrono::seconds limit = std::chrono::seconds(20)) const {
        pollfd handOver{m_slave, POLLIN, 0};
        poll(&handOver, 1, 0);
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int waiting = 0;
            if (ioctl(m_slave, FIONREAD, &waiting) == 0 && waiting == 0) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};
