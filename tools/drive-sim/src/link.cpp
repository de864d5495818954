#include "link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "rtu_frame.h"

namespace drivesim::detail {

namespace {

// A pause this long on the line ends a request whose length the function code
// does not tell (RTU's 3.5 characters, generously rounded up for a busy test machine).
constexpr int kQuietGapMs = 5;
// How long a reply may wait for room in a client that does not read.
constexpr int kWriteStallMs = 200;
// How many of the latest writes the link keeps for tests to inspect.
constexpr size_t kKeptWrites = 4096;

void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

void SetNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

Link::Link(FrameSink sink) : m_sink(std::move(sink)) {
    m_stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopFd < 0) {
        ThrowErrno("eventfd");
    }
}

Link::~Link() {
    RequestStop();
    if (m_reader.joinable()) {
        m_reader.join();
    }
    CloseClient();
    if (m_clientFd == m_ptyMaster) {
        m_clientFd = -1;
    }
    CloseFd(m_ptyMaster);
    CloseFd(m_ptySlave);
    CloseFd(m_listenFd);
    CloseFd(m_stopFd);
}

std::unique_ptr<Link> Link::OpenPty(FrameSink sink) {
    std::unique_ptr<Link> link(new Link(std::move(sink)));
    link->m_ptyMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (link->m_ptyMaster < 0 || grantpt(link->m_ptyMaster) != 0 || unlockpt(link->m_ptyMaster) != 0) {
        ThrowErrno("pseudo terminal");
    }
    char path[128];
    if (ptsname_r(link->m_ptyMaster, path, sizeof path) != 0) {
        ThrowErrno("ptsname");
    }
    link->m_devicePath = path;
    // Our own descriptor on the slave side, raw at once: no echo of a request
    // before the master sets the line up, and no hang-up when the master leaves.
    link->m_ptySlave = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (link->m_ptySlave < 0 || tcgetattr(link->m_ptySlave, &tio) != 0) {
        ThrowErrno("open " + link->m_devicePath);
    }
    cfmakeraw(&tio);
    tcsetattr(link->m_ptySlave, TCSANOW, &tio);
    SetNonBlocking(link->m_ptyMaster);
    link->m_clientFd = link->m_ptyMaster;
    link->m_client = 1;
    link->StartReader();
    return link;
}

std::unique_ptr<Link> Link::OpenTcp(uint16_t port, FrameSink sink) {
    std::unique_ptr<Link> link(new Link(std::move(sink)));
    link->m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (link->m_listenFd < 0) {
        ThrowErrno("socket");
    }
    const int on = 1;
    setsockopt(link->m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(link->m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(link->m_listenFd, 4) != 0 ||
        getsockname(link->m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ThrowErrno("listen on 127.0.0.1:" + std::to_string(port));
    }
    link->m_port = ntohs(address.sin_port);
    link->StartReader();
    return link;
}

void Link::StartReader() {
    m_reader = std::thread([this] { Run(); });
}

void Link::RequestStop() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(m_stopFd, &one, sizeof one);
}

bool Link::Pause(int ms) {
    return PollWithStop(-1, 0, ms) == 0;
}

bool Link::PauseUntil(std::chrono::steady_clock::time_point until) {
    pollfd stop{m_stopFd, POLLIN, 0};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::max(until - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero()));
        const timespec wait{static_cast<time_t>(left.count() / 1'000'000'000),
                            static_cast<long>(left.count() % 1'000'000'000)};
        const int rc = ppoll(&stop, 1, &wait, nullptr);
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        if (rc != 0) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return true;
        }
    }
}

int Link::PollWithStop(int fd, short events, int timeoutMs) const {
    pollfd fds[2] = {{m_stopFd, POLLIN, 0}, {fd, events, 0}};
    for (;;) {
        const int rc = poll(fds, fd >= 0 ? 2 : 1, timeoutMs);
        if (rc < 0 && errno == EINTR) {
            continue;  // a signal: wait again (a pause may run a little long)
        }
        if (rc < 0 || fds[0].revents != 0) {
            return -1;
        }
        return rc == 0 ? 0 : 1;
    }
}

void Link::Run() {
    if (m_listenFd < 0) {
        ServeClient(m_ptyMaster, m_client);
        return;
    }
    int fd = -1;
    uint64_t client = 0;
    while (AcceptClient(fd, client)) {
        const bool stopping = !ServeClient(fd, client);
        CloseClient();
        if (stopping) {
            return;
        }
    }
}

bool Link::AcceptClient(int& fd, uint64_t& client) {
    for (;;) {
        if (PollWithStop(m_listenFd, POLLIN, -1) < 0) {
            return false;
        }
        fd = accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            break;
        }
    }
    // Trickled replies must leave byte by byte, not wait to be coalesced.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::lock_guard lock(m_mutex);
    m_clientFd = fd;
    client = ++m_client;
    m_bytesWritten = 0;
    m_bytesRead = 0;
    m_partial = false;
    return true;
}

// Reads requests until the client leaves (true) or the link stops (false).
bool Link::ServeClient(int fd, uint64_t client) {
    RequestFramer framer;
    for (;;) {
        const int ready = PollWithStop(fd, POLLIN, framer.HasPartial() ? kQuietGapMs : -1);
        if (ready < 0) {
            return false;
        }
        if (ready == 0) {
            Hand(Frame{framer.TakePartial(), client, m_lastRead});
            continue;
        }
        bool stop = false;
        const bool open = ReadInto(fd, client, framer, stop);
        if (stop) {
            return false;
        }
        if (!open) {
            if (framer.HasPartial()) {
                Hand(Frame{framer.TakePartial(), client, m_lastRead});
            }
            return true;
        }
    }
}

// One read from the client; hands on every whole request. False when the
// connection ended.
bool Link::ReadInto(int fd, uint64_t client, RequestFramer& framer, bool& stop) {
    uint8_t chunk[512];
    std::unique_lock counted(m_readMutex);
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
        m_lastRead = std::chrono::steady_clock::now();
        framer.Push(std::span(chunk, static_cast<size_t>(n)));
        for (auto frame = framer.TakeComplete(); !frame.empty(); frame = framer.TakeComplete()) {
            m_sink(Frame{std::move(frame), client, m_lastRead});
        }
        // Counted once handed on: whoever sees the count sees the requests queued.
        m_partial = framer.HasPartial();
        m_bytesRead += static_cast<uint64_t>(n);
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        return true;
    }
    counted.unlock();
    if (fd == m_ptyMaster) {
        // A pseudo terminal has no end of connection; wait for the next master.
        stop = !Pause(kQuietGapMs);
        return true;
    }
    return false;
}

// Hands on a request that ended at a pause, leaving no partial one behind.
void Link::Hand(Frame frame) {
    m_sink(std::move(frame));
    m_partial = false;
}

uint64_t Link::BytesArrived() const {
    std::scoped_lock lock(m_readMutex, m_mutex);
    int waiting = 0;
    if (m_clientFd < 0 || ioctl(m_clientFd, FIONREAD, &waiting) != 0) waiting = 0;
    return m_bytesRead + static_cast<uint64_t>(waiting);
}

uint64_t Link::BytesWritten() const {
    std::lock_guard lock(m_mutex);
    return m_bytesWritten;
}

std::vector<Written> Link::Writes() const {
    std::lock_guard lock(m_mutex);
    return {m_writes.begin(), m_writes.end()};
}

void Link::ClearWrites() {
    std::lock_guard lock(m_mutex);
    m_writes.clear();
}

void Link::CloseClient() {
    std::lock_guard lock(m_mutex);
    if (m_clientFd >= 0 && m_clientFd != m_ptyMaster) {
        close(m_clientFd);
        m_clientFd = -1;
    }
}

bool Link::SendToCurrent(std::span<const uint8_t> bytes) {
    std::lock_guard lock(m_mutex);
    return m_clientFd >= 0 && SendLocked(bytes);
}

bool Link::Send(uint64_t client, std::span<const uint8_t> bytes) {
    std::lock_guard lock(m_mutex);
    if (m_clientFd < 0 || client != m_client) {
        return false;
    }
    return SendLocked(bytes);
}

bool Link::SendLocked(std::span<const uint8_t> bytes) {
    if (m_writes.size() == kKeptWrites) {
        m_writes.pop_front();
    }
    m_writes.push_back({std::chrono::steady_clock::now(), {bytes.begin(), bytes.end()}});
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = m_listenFd >= 0
                              ? send(m_clientFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                              : write(m_clientFd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            m_bytesWritten += static_cast<uint64_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (PollWithStop(m_clientFd, POLLOUT, kWriteStallMs) <= 0) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

void Link::Drop(uint64_t client) {
    std::lock_guard lock(m_mutex);
    if (m_listenFd >= 0 && m_clientFd >= 0 && client == m_client) {
        // The reader sees end of file and closes the descriptor itself, so the
        // number is never reused under its feet.
        shutdown(m_clientFd, SHUT_RDWR);
    }
}

}  // namespace drivesim::detail
