// The simulated drive's side of the line: a pseudo terminal or a TCP listener
// on 127.0.0.1. A reader thread cuts what the client sends into request frames
// and hands them to a sink; replies are written back with Send. Every wait here
// ends at once when RequestStop is called.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace drivesim::detail {

class RequestFramer;

struct Frame {
    std::vector<uint8_t> bytes;
    uint64_t client = 0;  // which connection sent it; a reply goes back to that one only
    std::chrono::steady_clock::time_point received;  // when its last byte was read
};

// One write to the line: when it was made (taken just before the write, so a
// master cannot have read any of its bytes earlier) and what it held.
struct Written {
    std::chrono::steady_clock::time_point at;
    std::vector<uint8_t> bytes;
};

class Link {
public:
    using FrameSink = std::function<void(Frame)>;

    static std::unique_ptr<Link> OpenPty(FrameSink sink);
    static std::unique_ptr<Link> OpenTcp(uint16_t port, FrameSink sink);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    const std::string& DevicePath() const { return m_devicePath; }
    uint16_t Port() const { return m_port; }

    void RequestStop();
    // Writes to `client`; false when that client is gone or the link stops.
    bool Send(uint64_t client, std::span<const uint8_t> bytes);
    // Writes to whichever client is connected; false when none is.
    bool SendToCurrent(std::span<const uint8_t> bytes);
    // Closes the connection of `client` (TCP); the peer reads end of file. A
    // pseudo terminal cannot be hung up on, so there this does nothing.
    void Drop(uint64_t client);
    // What the current client sent and was sent: the bytes read from it and
    // written to it since it connected (a pseudo terminal's since the link
    // opened), and whether the bytes read end in a request not yet whole.
    uint64_t BytesRead() const { return m_bytesRead; }
    uint64_t BytesWritten() const;
    bool HoldsPartialRequest() const { return m_partial; }
    // The bytes the current client has sent that reached the drive's end of
    // the line: those read, and those waiting there to be read.
    uint64_t BytesArrived() const;
    // The latest writes to the line, oldest first (the first are forgotten
    // past a few thousand).
    std::vector<Written> Writes() const;
    void ClearWrites();
    // Waits `ms` milliseconds; false when the link is stopping.
    bool Pause(int ms);
    // Waits until `until`, finer than a millisecond (a character at high baud
    // rates is shorter); false when the link is stopping.
    bool PauseUntil(std::chrono::steady_clock::time_point until);

private:
    explicit Link(FrameSink sink);
    void StartReader();
    void Run();
    bool AcceptClient(int& fd, uint64_t& client);
    bool ServeClient(int fd, uint64_t client);
    bool ReadInto(int fd, uint64_t client, RequestFramer& framer, bool& stop);
    void Hand(Frame frame);
    void CloseClient();
    // Writes to the current client, m_mutex held.
    bool SendLocked(std::span<const uint8_t> bytes);
    // poll() on `fd` and the stop signal: 1 ready, 0 timed out, -1 stopping.
    int PollWithStop(int fd, short events, int timeoutMs) const;

    FrameSink m_sink;
    int m_stopFd = -1;
    int m_ptyMaster = -1;
    int m_ptySlave = -1;  // kept open so the master never sees a hang-up
    int m_listenFd = -1;
    std::string m_devicePath;
    uint16_t m_port = 0;

    mutable std::mutex m_mutex;  // guards the current client for Send and Drop, and the writes
    int m_clientFd = -1;
    uint64_t m_client = 0;
    uint64_t m_bytesWritten = 0;
    std::deque<Written> m_writes;

    // Set by the reader thread: a request counts as read once it was handed on.
    // A read and its count are one step to BytesArrived (m_readMutex).
    mutable std::mutex m_readMutex;
    std::atomic<uint64_t> m_bytesRead{0};
    std::atomic<bool> m_partial{false};

    std::chrono::steady_clock::time_point m_lastRead;  // reader thread only

    std::thread m_reader;
};

}  // namespace drivesim::detail
