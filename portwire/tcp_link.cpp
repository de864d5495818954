// RTU frames over a TCP connection to an Ethernet option module.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "portwire/line_wait.h"
#include "portwire/link_backend.h"

namespace {

class TcpLink : public LinkBackend {
public:
    // The socket comes in connected and non-blocking, so a full send buffer shows as EAGAIN and
    // SendAll does the waiting itself.
    explicit TcpLink(int fd) : LinkBackend(fd) {}

    bool SendAll(const uint8_t* bytes, size_t length, int64_t deadlineNs) override {
        size_t sent = 0;
        // One send may take only part of the frame: if 5 of 8 bytes go, the next round offers the
        // last 3 from offset 5.
        while (sent < length) {
            // MSG_NOSIGNAL: a connection the module closed must not end the program.
            const ssize_t n = send(m_fd, bytes + sent, length - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            const bool wouldBlock = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            // The deadline counts only once the buffer is full. Any wait result but 1 ends the
            // send, and it is then noted as a time-out.
            if (wouldBlock && MonotonicNs() < deadlineNs && WaitOnLine(m_fd, POLLOUT, deadlineNs) == 1)
                continue;
            // A send that returns 0 sets no errno, so EIO stands in for it. Bytes already handed
            // over are not taken back, so part of a frame may have gone out.
            NoteFailure(wouldBlock ? ETIMEDOUT : n < 0 ? errno : EIO, true);
            return false;
        }
        NoteSent(length);
        return true;
    }

    bool Purge(std::vector<uint8_t>& discarded) override {
        uint8_t sink[256];
        for (size_t taken = 0;;) {
            // Bounds the loop against a peer that never stops sending; what is left stays in the
            // socket. The check comes before a read of up to 256 bytes, so the total may pass the
            // limit by at most 255.
            if (taken >= kPurgeMostBytes) return true;
            const ssize_t n = recv(m_fd, sink, sizeof sink, MSG_DONTWAIT);
            if (n > 0) {
                discarded.insert(discarded.end(), sink, sink + n);
                m_lastReadNs = MonotonicNs();
                m_lastByteNs = std::max(m_lastByteNs, m_lastReadNs);
                taken += static_cast<size_t>(n);
                continue;
            }
            // Zero means the peer closed its side, which carries no errno. An empty socket
            // (EAGAIN) is the normal end and is no failure.
            if (n == 0) {
                NoteFailure(0, true);
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                NoteFailure(errno, true);
            }
            return !m_broken;
        }
    }
    int64_t WireTimeNs(size_t) const override { return 0; }
    // An Ethernet module frames the bytes itself; TCP needs no gap.
    int64_t FrameGapNs() const override { return 0; }
    // Not zero like the gap: TCP is a byte stream and may deliver one frame in several pieces.
    int64_t FrameStallNs() const override { return kPeerFrameStallNs; }
    bool IsTcp() const override { return true; }
};

std::string AddressText(const sockaddr_in& address) {
    char ip[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(ntohs(address.sin_port));
}

// On failure the descriptor stays open, and the caller closes it.
bool ConnectWithin(int fd, const sockaddr_in& address, uint32_t timeoutMs, int* error) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    if (errno != EINPROGRESS) {
        *error = errno;
        return false;
    }
    const int rc = WaitOnLine(fd, POLLOUT, MonotonicNs() + int64_t{timeoutMs} * 1'000'000);
    if (rc == 0) {
        *error = ETIMEDOUT;
        return false;
    }
    socklen_t length = sizeof *error;
    if (rc < 0) {
        *error = EIO;
        return false;
    }
    // The socket turns writable when the connection fails as well as when it succeeds; only
    // SO_ERROR tells which, 0 meaning connected.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, error, &length) != 0) {
        *error = errno;
        return false;
    }
    return *error == 0;
}

}  // namespace

LinkBackend* OpenTcpLink(const sockaddr_in& address, uint32_t connectTimeoutMs, std::string* error) {
    if (address.sin_family != AF_INET || address.sin_port == 0) {
        *error = "no address of an Ethernet module was chosen";
        return nullptr;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("no socket: ") + std::strerror(errno);
        return nullptr;
    }
    int err = 0;
    if (!ConnectWithin(fd, address, connectTimeoutMs, &err)) {
        close(fd);
        *error = err == ETIMEDOUT ? AddressText(address) + " does not answer"
                                  : AddressText(address) + " refused the connection: " + std::strerror(err);
        return nullptr;
    }
    const int on = 1;
    // Without this, a small frame could be held back until earlier data is acknowledged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return new TcpLink(fd);
}
