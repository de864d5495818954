// One open link under CSerial: a serial port or a TCP connection. CSerial
// serialises every call; a backend is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "portwire/exchange.h"

// Monotonic clock in nanoseconds.
int64_t MonotonicNs();

class LinkBackend {
public:
    enum class ReadOutcome { Data, TimedOut, Closed, Failed };

    explicit LinkBackend(int fd) : m_fd(fd) {}
    virtual ~LinkBackend();
    LinkBackend(const LinkBackend&) = delete;
    LinkBackend& operator=(const LinkBackend&) = delete;

    // Sends all bytes before the deadline; false when the link failed.
    virtual bool SendAll(const uint8_t* bytes, size_t length, int64_t deadlineNs);
    // Waits until the deadline for input; appends what is there.
    virtual ReadOutcome ReadSome(std::vector<uint8_t>& into, size_t maxBytes, int64_t deadlineNs);
    // Discards waiting input. False when the peer has gone.
    virtual bool Purge() = 0;
    // Time the given number of bytes takes on the wire (0 where there is no wire speed).
    virtual int64_t WireTimeNs(size_t bytes) const = 0;
    virtual bool IsTcp() const = 0;

    bool Broken() const { return m_broken; }
    int Fd() const { return m_fd; }

protected:
    int m_fd;
    bool m_broken = false;
};

// Open a serial port; on failure returns null and sets *error to plain words.
LinkBackend* OpenSerialLink(const std::string& path, uint32_t baud, uint8_t dataBits, uint8_t parity,
                            float stopBits, std::string* error);

// Connect to an IPv4 address; on failure returns null and sets *error.
struct sockaddr_in;
LinkBackend* OpenTcpLink(const sockaddr_in& address, uint32_t connectTimeoutMs, std::string* error);
