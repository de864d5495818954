/*
 * Turns requests and expected replies into RTU frames and moves raw bytes over a pseudo-terminal
 * or a loopback socket. Frame builders put the body together and finish it with WithCrc. A client
 * keeps running totals of bytes sent and received; one from StartAndConnect compares them with the
 * drive's own counts in Collect, while any other judges the end of a reply by length and silence
 * in Receive. Both ways read through ReadSome, and Exchange picks between them.
 */
#include "wire.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace wire {

// The Modbus CRC-16, lowest bit first, from 0xFFFF with the reflected polynomial 0xA001. The
// single byte 0x01 gives 0x807E.
uint16_t Crc16(const uint8_t* data, size_t size) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // Saved before the shift, which drops this bit.
            const bool carry = crc & 1;
            crc >>= 1;
            if (carry) {
                crc ^= 0xA001;
            }
        }
    }
    return crc;
}

// The CRC goes low byte first, unlike the words in the body: 01 becomes 01 7E 80.
Bytes WithCrc(Bytes body) {
    const uint16_t crc = Crc16(body.data(), body.size());
    body.push_back(static_cast<uint8_t>(crc & 0xFF));
    body.push_back(static_cast<uint8_t>(crc >> 8));
    return body;
}

Bytes WithCrc(std::initializer_list<uint8_t> body) {
    // The conversion selects the vector overload; passing the list on as it is would call this
    // function again without end.
    return WithCrc(Bytes(body));
}

bool CrcIsValid(const Bytes& frame) {
    // A frame needs one byte besides its CRC, and below two bytes the size() - 2 further down
    // would wrap around.
    if (frame.size() < 3) {
        return false;
    }
    const uint16_t crc = Crc16(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

namespace {

void PutWord(Bytes& bytes, uint16_t word) {
    bytes.push_back(static_cast<uint8_t>(word >> 8));
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
}

// Reads and single writes share this 8-byte shape; `second` is the count for one and the value for
// the other.
Bytes Request(uint8_t station, uint8_t function, uint16_t first, uint16_t second) {
    Bytes body{station, function};
    PutWord(body, first);
    PutWord(body, second);
    return WithCrc(body);
}

// Reports whatever errno holds now, so call it straight after the call that failed.
[[noreturn]] void Fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

Bytes ReadRequest(uint8_t station, uint16_t address, uint16_t count) {
    return Request(station, 0x03, address, count);
}

Bytes WriteRequest(uint8_t station, uint16_t address, uint16_t value) {
    return Request(station, 0x06, address, value);
}

Bytes WriteManyRequest(uint8_t station, uint16_t address, const std::vector<uint16_t>& values) {
    Bytes body{station, 0x10};
    PutWord(body, address);
    PutWord(body, static_cast<uint16_t>(values.size()));
    // The byte count has one byte, enough for 127 values; 128 would give 256, cut to 0.
    body.push_back(static_cast<uint8_t>(values.size() * 2));
    for (uint16_t value : values) {
        PutWord(body, value);
    }
    return WithCrc(body);
}

Bytes ReadReply(uint8_t station, const std::vector<uint16_t>& values) {
    Bytes body{station, 0x03, static_cast<uint8_t>(values.size() * 2)};
    for (uint16_t value : values) {
        PutWord(body, value);
    }
    return WithCrc(body);
}

std::string Name(Transport transport) {
    return transport == Transport::Pty ? "Pty" : "Tcp";
}

std::unique_ptr<RawClient> RawClient::OpenPty(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail("open " + path);
    }
    termios tio{};
    tcgetattr(fd, &tio);
    // Without raw mode the terminal layer could echo bytes, translate line ends or hold input back
    // until a line is complete.
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    return std::unique_ptr<RawClient>(new RawClient(fd, false));
}

std::unique_ptr<RawClient> RawClient::ConnectTcp(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Fail("connect 127.0.0.1:" + std::to_string(port));
    }
    return std::unique_ptr<RawClient>(new RawClient(fd, true));
}

RawClient::~RawClient() {
    close(m_fd);
}

void RawClient::Send(const Bytes& bytes) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE,
    // which would end the test program.
    const ssize_t n = m_isSocket ? send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                 : write(m_fd, bytes.data(), bytes.size());
    if (n != static_cast<ssize_t>(bytes.size())) {
        Fail("send");
    }
    // Counted only after a full send, because Collect asks the drive to have dealt with exactly
    // this many bytes.
    m_sent += bytes.size();
}

namespace {

// How long a reply that starts with `bytes` should be, as far as its first
// bytes tell (0: they do not tell).
size_t LikelyReplyLength(const Bytes& bytes) {
    // Too short to show the function. 5 is the shortest reply, so the caller keeps waiting.
    if (bytes.size() < 2) {
        return 5;
    }
    if (bytes[1] & 0x80) {
        return 5;
    }
    switch (bytes[1]) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
            // Three bytes ahead of the data and two of CRC: three registers give 5 + 6 = 11.
            // Before the byte count is in, 3 asks for one more byte.
            return bytes.size() < 3 ? 3 : 5u + bytes[2];
        case 0x05:
        case 0x06:
        case 0x0F:
        case 0x10:
            return 8;
        default:
            return 0;
    }
}

// How long a client that knows its drive waits for it: long enough for any
// machine, reached only when the drive fails.
constexpr int kDriveLimitMs = 10000;

}  // namespace

bool RawClient::ReadSome(Received& received, int timeoutMs) {
    pollfd fd{m_fd, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) {
        return false;
    }
    uint8_t chunk[300];
    const ssize_t n = read(m_fd, chunk, sizeof chunk);
    if (n <= 0) {
        // Only a read of 0 means the peer closed; an error also ends the reading but leaves the
        // flag false.
        received.endOfFile = n == 0;
        return false;
    }
    received.last = std::chrono::steady_clock::now();
    // Has to come before the insert, since an empty buffer is what marks the first chunk.
    if (received.bytes.empty()) {
        received.first = received.last;
    }
    received.bytes.insert(received.bytes.end(), chunk, chunk + n);
    m_received += static_cast<uint64_t>(n);
    return true;
}

// This machine can stall a thread for tens of milliseconds, so a reply that
// is not whole yet gets the long wait; only a whole one ends at a short pause.
Received RawClient::Receive(int firstByteMs, int quietMs) {
    Received received;
    int timeout = firstByteMs;
    while (ReadSome(received, timeout)) {
        // With 4 bytes of an 11-byte reply in, the long wait applies; at 11 the short one does. An
        // unknown function has length 0 and so gets the short wait at once.
        timeout = received.bytes.size() < LikelyReplyLength(received.bytes) ? firstByteMs : quietMs;
    }
    return received;
}

Received RawClient::Collect() {
    if (m_drive == nullptr) {
        throw std::logic_error("Collect: this client does not know its drive");
    }
    Received received;
    if (!m_drive->WaitUntilDealtWith(m_sent, kDriveLimitMs)) {
        return received;
    }
    // Taken after the drive has dealt with everything sent, so the total includes the replies to
    // it.
    const uint64_t written = m_drive->BytesWritten();
    // Both are running totals: with 7 bytes read earlier and 18 written, it reads until 11 more
    // are in. Equal totals return at once, which is how silence is told without waiting.
    while (m_received < written && ReadSome(received, kDriveLimitMs)) {
    }
    return received;
}

Bytes RawClient::Exchange(const Bytes& request, int firstByteMs) {
    Send(request);
    return m_drive != nullptr ? Collect().bytes : Receive(firstByteMs).bytes;
}

void ExpectWritesApart(const std::vector<drivesim::LineWrite>& writes, size_t count, size_t bytesEach,
                       std::chrono::nanoseconds gap) {
    // Leaves this function alone on a mismatch; the calling test runs on.
    ASSERT_EQ(writes.size(), count);
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].bytes.size(), bytesEach) << "write " << i;
        if (i > 0) {
            EXPECT_GE(writes[i].at - writes[i - 1].at, gap) << "write " << i;
        }
    }
}

std::unique_ptr<RawClient> StartAndConnect(drivesim::DriveSim& drive, Transport transport) {
    std::unique_ptr<RawClient> client = transport == Transport::Pty ? RawClient::OpenPty(drive.StartPty())
                                                                    : RawClient::ConnectTcp(drive.StartTcp());
    // A plain pointer, so the drive must outlive the client's last Collect or Exchange.
    client->m_drive = &drive;
    return client;
}

}  // namespace wire
