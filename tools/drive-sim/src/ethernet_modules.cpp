/*
 * Plays a set of Ethernet modules on the loopback interface that can be searched for and given IP
 * addresses over UDP. A server thread, started with the object and joined when it is destroyed,
 * polls one listening socket and picks the handler by the datagram's fourth byte. A search gets a
 * reply from each added module; an assignment is matched by MAC, recorded and acknowledged. The
 * module list, recorded assignments, status and search count are shared between that thread and
 * the public methods, under one mutex.
 */
#include "drivesim/ethernet_modules.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace drivesim {

namespace {

constexpr uint8_t kSearch = 0xF6;
constexpr uint8_t kSearchReply = 0xF7;
constexpr uint8_t kAssign = 0xF8;
constexpr uint8_t kAssignReply = 0xF9;
constexpr size_t kReplyLength = 64;
constexpr size_t kMacOffset = 24;
// Bounds how long Serve waits before it looks at the stop flag again, and so how long the
// destructor's join waits on an idle socket.
constexpr int kPollMs = 20;

sockaddr_in LoopbackAddress(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Port 0 lets the system choose a free port, which getsockname then tells. On failure the
// descriptor is closed before the throw, as no one owns it yet.
int BoundSocket(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in a = LoopbackAddress(port);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("drive-sim: cannot bind UDP port " + std::to_string(port) + " on 127.0.0.1");
    }
    return fd;
}

std::string MacText(const uint8_t* m) {
    // Six pairs of hex digits, five hyphens and the closing null make 18.
    char text[18];
    std::snprintf(text, sizeof text, "%.2x-%.2x-%.2x-%.2x-%.2x-%.2x", m[0], m[1], m[2], m[3], m[4], m[5]);
    return text;
}

}  // namespace

struct EthernetModules::Impl {
    struct Module {
        std::array<uint8_t, 6> mac;
        int fd;  // bound to 127.0.0.1 and the drive's port
    };

    explicit Impl(uint16_t listenPort) : fd(BoundSocket(listenPort)) {
        sockaddr_in a{};
        socklen_t length = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(a.sin_port);
        // Started last, when the port is known and the members Serve uses are initialised. The
        // port does not change afterwards, so Port() reads it without the lock.
        server = std::thread([this] { Serve(); });
    }
    ~Impl() {
        stopping = true;
        // The thread must have ended before the sockets close, since it receives and sends on
        // them.
        server.join();
        close(fd);
        for (const Module& module : modules) close(module.fd);
    }

    void Serve() {
        while (!stopping) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, kPollMs) <= 0) continue;
            uint8_t datagram[1024];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n =
                recvfrom(fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (n >= 4 && datagram[3] == kSearch) AnswerSearch(from);
            // The handler reads the MAC from bytes 4 to 9 and the IP address from bytes 10 to 13,
            // hence at least 14 bytes.
            if (n >= 14 && datagram[3] == kAssign) AnswerAssignment(datagram, from);
        }
    }

    void AnswerSearch(const sockaddr_in& from) {
        std::lock_guard lock(mutex);
        ++searches;
        for (const Module& module : modules) {
            uint8_t reply[kReplyLength] = {0, 0, 0, kSearchReply};
            std::memcpy(reply + kMacOffset, module.mac.data(), module.mac.size());
            // Sent from the module's own socket, so the searcher sees that drive's port as the
            // source; the assignment answer leaves from the listening socket instead.
            sendto(module.fd, reply, sizeof reply, 0, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
    }

    void AnswerAssignment(const uint8_t* request, const sockaddr_in& from) {
        std::lock_guard lock(mutex);
        for (const Module& module : modules) {
            // A MAC that no module has is neither recorded nor answered.
            if (std::memcmp(module.mac.data(), request + 4, 6) != 0) continue;
            char ip[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, request + 10, ip, sizeof ip);
            assignments.push_back({MacText(module.mac.data()), ip});
            uint8_t answer[11] = {0, 0, 0, kAssignReply};
            std::memcpy(answer + 4, module.mac.data(), 6);
            answer[10] = status;
            sendto(fd, answer, sizeof answer, 0, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
    }

    int fd;
    uint16_t port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<Module> modules;
    std::vector<Assignment> assignments;
    uint8_t status = 0;
    int searches = 0;
    std::thread server;
};

EthernetModules::EthernetModules(uint16_t port) : m_impl(std::make_unique<Impl>(port)) {}

EthernetModules::~EthernetModules() = default;

uint16_t EthernetModules::Port() const {
    return m_impl->port;
}

void EthernetModules::Add(const std::array<uint8_t, 6>& mac, uint16_t drivePort) {
    // Bound before the lock is taken: if the port is in use this throws and the list stays as it
    // was.
    const int fd = BoundSocket(drivePort);
    std::lock_guard lock(m_impl->mutex);
    m_impl->modules.push_back({mac, fd});
}

std::vector<EthernetModules::Assignment> EthernetModules::Assignments() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->assignments;
}

void EthernetModules::SetAssignmentStatus(uint8_t status) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->status = status;
}

int EthernetModules::Searches() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->searches;
}

}  // namespace drivesim
