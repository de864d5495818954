// The drive's end of a link that a test plays by hand, byte by byte: a
// pseudo terminal's master side or the accepted TCP connection.
#pragma once

#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <cstdint>
#include <memory>
#include <vector>

#include "portwire/serial.h"
#include "support/loopback.h"
#include "support/pty_pair.h"
#include "support/reply_timeouts.h"
#include "support/tcp_peer.h"
#include "wire.h"

// The drive's end of a link on a wire.
class DriveEnd {
public:
    // Opens `link` to a new drive end on `wire`; false when that failed.
    bool Open(Wire wire, CSerial& link) {
        if (wire == Wire::Pty) {
            m_pty = std::make_unique<PtyPair>();
            if (!m_pty->Ok() || !link.InitComm(m_pty->Path().c_str(), 9600, 8, 0, 1.0f, 2048, 2048))
                return false;
            m_fd = m_pty->Master();
            return true;
        }
        m_tcp = std::make_unique<TcpPeer>();
        link.m_remoteAddress = Loopback(m_tcp->Port());
        if (!link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048)) return false;
        m_tcp->Accept();
        m_fd = m_tcp->Fd();
        m_linkSocket = LinkSocketOf(m_fd);
        return m_fd >= 0 && m_linkSocket >= 0;
    }

    // The next `count` bytes the link sent; fewer when none came for a while.
    std::vector<uint8_t> Receive(size_t count) {
        std::vector<uint8_t> bytes(count);
        size_t have = 0;
        pollfd p{m_fd, POLLIN, 0};
        while (have < count && poll(&p, 1, kReplyPatienceMs) > 0) {
            const ssize_t n = read(m_fd, bytes.data() + have, count - have);
            if (n <= 0) break;
            have += static_cast<size_t>(n);
        }
        bytes.resize(have);
        return bytes;
    }

    bool Send(const std::vector<uint8_t>& bytes) {
        return write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // Whether the link sent anything within `waitMs`.
    bool Silent(int waitMs) {
        pollfd p{m_fd, POLLIN, 0};
        return poll(&p, 1, waitMs) == 0;
    }

    // Waits until `count` bytes sent to the link wait there to be read
    // (over TCP they do once sent).
    bool Arrived(int count) { return !m_pty || m_pty->WaitForInput(count); }

    // Waits until the link has read every byte sent to it: none waits at
    // the pseudo terminal's slave side, or in the link's socket.
    bool ReadByLink() {
        if (m_pty) return m_pty->WaitUntilRead();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            int waiting = 0;
            if (ioctl(m_linkSocket, FIONREAD, &waiting) == 0 && waiting == 0) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    // The link's end of the TCP connection `accepted`, in this process: the
    // socket whose own address is the accepted connection's peer; -1 when
    // there is none.
    static int LinkSocketOf(int accepted) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (accepted < 0 || getpeername(accepted, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return -1;
        DIR* fds = opendir("/proc/self/fd");
        if (!fds) return -1;
        int found = -1;
        while (const dirent* entry = readdir(fds)) {
            const int fd = atoi(entry->d_name);
            sockaddr_in own{};
            length = sizeof own;
            if (fd == accepted || entry->d_name[0] == '.' ||
                getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length) != 0)
                continue;
            if (own.sin_family == AF_INET && own.sin_port == peer.sin_port &&
                own.sin_addr.s_addr == peer.sin_addr.s_addr) {
                found = fd;
                break;
            }
        }
        closedir(fds);
        return found;
    }

    std::unique_ptr<PtyPair> m_pty;
    std::unique_ptr<TcpPeer> m_tcp;
    int m_fd = -1;
    int m_linkSocket = -1;
};
