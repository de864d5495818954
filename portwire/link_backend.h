// One open link under CSerial: a serial port or a TCP connection. CSerial
// serialises every call; a backend is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "portwire/exchange.h"
#include "portwire/serial_link.h"

// The most a purge takes at once: four frames of the longest.
constexpr size_t kPurgeMostBytes = 1024;

// Monotonic clock in nanoseconds.
int64_t MonotonicNs();

// Whether a system error number tells that the other end ended the
// connection (reset it, or no longer takes what is sent): the link was
// closed, not broken by a fault of this end.
bool PeerClosed(int error);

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
    // Takes the input that is waiting, appending it to `discarded`, up to
    // kPurgeMostBytes: input that keeps coming is left for the exchange,
    // whose waits are bounded. False when the peer has gone.
    virtual bool Purge(std::vector<uint8_t>& discarded) = 0;
    // Time the given number of bytes takes on the wire (0 where there is no wire speed).
    virtual int64_t WireTimeNs(size_t bytes) const = 0;
    // Silence the line needs before a frame may start (0 where frames need no gap).
    virtual int64_t FrameGapNs() const = 0;
    // How long input may pause inside a frame: a frame that has not all come
    // when nothing has been read for this long never will, and its bytes are
    // noise. The shorter it is, the less a byte of noise that could begin a
    // frame costs the next request; it must not be shorter than the pauses
    // with which the link hands over the bytes of one frame.
    virtual int64_t FrameStallNs() const = 0;
    virtual bool IsTcp() const = 0;

    // Waits out what is left of the frame gap since the last byte seen on the
    // line; returns at once when it has already passed.
    void WaitForFrameGap() const;
    // When the last byte was seen on the line: read from it, or, for bytes
    // sent, the time their last one has left the wire.
    int64_t LastByteNs() const { return m_lastByteNs; }
    // A whole reply has come: the request it answers has left the line, so
    // the line was last busy with the reply's last byte, read just now.
    void NoteReplyComplete() { m_lastByteNs = m_lastReadNs; }
    // When input was last read.
    int64_t LastReadNs() const { return m_lastReadNs; }

    bool Broken() const { return m_broken; }
    // The system's error number of the last failed send or read (0 when the
    // peer ended the connection in order or nothing failed).
    int LastError() const { return m_error; }
    int Fd() const { return m_fd; }

protected:
    // Records bytes that have gone out: the line is busy until they have
    // passed the wire.
    void NoteSent(size_t length);
    // Records a failure with its error number; `broken` when the link is gone.
    void NoteFailure(int error, bool broken);

    int m_fd;
    bool m_broken = false;
    int m_error = 0;
    int64_t m_lastByteNs = 0;
    int64_t m_lastReadNs = 0;
};

// The frame stall of a link whose other end is a program and not a wire: a
// pseudo terminal's peer (a simulated drive, a bridge to a network gateway)
// or a TCP connection to a gateway. Its pauses inside a frame are the
// peer's: a frame a gateway sends in two segments reaches the link in two
// parcels, and a gateway that holds a small segment until the one before is
// acknowledged (Nagle's rule) waits for this end's acknowledgement, which
// Linux delays by up to 40 ms when it has nothing to send with it. 50 ms
// covers that with room for a busy peer's scheduling.
constexpr int64_t kPeerFrameStallNs = 50'000'000;

// Open a serial port; on failure returns null and sets *error to plain words.
// *notTaken, when given, receives what of the settings the open port does
// not show when read back ("the port ... did not take parity even"), or
// nothing: a pseudo terminal takes an open that changes its speed and drops
// parity and 7 data bits unasked.
// With line timing the link waits for a frame RTU's silence plus the
// adapter's latency: `adapterLatencyMs`, or where it is negative, what the
// system tells (AdapterLatencyNs).
LinkBackend* OpenSerialLink(const std::string& path, uint32_t baud, uint8_t dataBits, uint8_t parity,
                            float stopBits, LineTiming timing, std::string* error,
                            std::string* notTaken = nullptr, int adapterLatencyMs = -1);

// Connect to an IPv4 address; on failure returns null and sets *error.
struct sockaddr_in;
LinkBackend* OpenTcpLink(const sockaddr_in& address, uint32_t connectTimeoutMs, std::string* error);
