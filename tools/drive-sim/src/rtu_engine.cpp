#include "rtu_engine.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include "rtu_frame.h"

namespace drivesim::detail {

namespace {

// Bytes that are left in a socket, read and thrown away.
void Drain(int fd) {
    uint8_t scratch[512];
    while (recv(fd, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
    }
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

RtuEngine::RtuEngine() {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        ThrowErrno("socketpair");
    }
    m_engineFd = fds[0];
    m_feedFd = fds[1];
    // The device name and line settings are never used: the context is never
    // connected, it is given the socket instead.
    m_ctx = modbus_new_rtu("drive-sim", 19200, 'N', 8, 1);
    if (m_ctx == nullptr) {
        close(m_engineFd);
        close(m_feedFd);
        ThrowErrno("modbus_new_rtu");
    }
    modbus_set_socket(m_ctx, m_engineFd);
    // A whole request is in the socket before libmodbus is asked to read it,
    // so short waits only bound what a truncated request costs.
    modbus_set_indication_timeout(m_ctx, 0, 50000);
    modbus_set_byte_timeout(m_ctx, 0, 10000);
    // libmodbus sleeps this long before some exception replies, to let the
    // rest of a bad request pass on a real line; the socket needs no such wait.
    modbus_set_response_timeout(m_ctx, 0, 1000);
}

RtuEngine::~RtuEngine() {
    // Not modbus_close: it would try to restore serial settings on the socket.
    modbus_free(m_ctx);
    close(m_engineFd);
    close(m_feedFd);
}

bool RtuEngine::Receive(std::span<const uint8_t> frame) {
    // libmodbus reads only as much as the function code says; throw away what
    // a longer frame left behind last time, and any reply nobody took.
    Drain(m_engineFd);
    Drain(m_feedFd);
    m_requestLength = 0;
    // No valid RTU frame is longer; a longer run of bytes would only fill the
    // socket while libmodbus waits for its end.
    if (frame.empty() || frame.size() > MODBUS_RTU_MAX_ADU_LENGTH || !WriteAll(m_feedFd, frame)) {
        return false;
    }
    // The engine listens as whatever station the frame is for; routing is the
    // drive's business. Stations 248-255 are refused by libmodbus.
    if (modbus_set_slave(m_ctx, frame[0]) != 0) {
        return false;
    }
    const int length = modbus_receive(m_ctx, m_request);
    if (length <= 0) {
        return false;
    }
    m_requestLength = length;
    return true;
}

std::span<const uint8_t> RtuEngine::Request() const {
    return std::span<const uint8_t>(m_request, static_cast<size_t>(m_requestLength));
}

std::vector<uint8_t> RtuEngine::Reply(modbus_mapping_t& map) {
    if (modbus_reply(m_ctx, m_request, m_requestLength, &map) < 0) {
        return {};
    }
    return TakeOutput();
}

std::vector<uint8_t> RtuEngine::ReplyException(uint8_t code) {
    // libmodbus only sends the exception codes it knows; others (a drive's own
    // codes such as 0x51) go out as a raw message, still with libmodbus's CRC.
    if (code > 0 && code < MODBUS_EXCEPTION_MAX && m_request[1] < 0x80) {
        if (modbus_reply_exception(m_ctx, m_request, code) < 0) {
            return {};
        }
    } else {
        const uint8_t raw[] = {m_request[0], static_cast<uint8_t>(m_request[1] | 0x80), code};
        if (modbus_send_raw_request(m_ctx, raw, sizeof raw) < 0) {
            return {};
        }
    }
    return TakeOutput();
}

std::vector<uint8_t> RtuEngine::TakeOutput() {
    std::vector<uint8_t> out;
    uint8_t chunk[MODBUS_RTU_MAX_ADU_LENGTH];
    ssize_t n;
    while ((n = recv(m_feedFd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0) {
        out.insert(out.end(), chunk, chunk + n);
    }
    return out;
}

}  // namespace drivesim::detail
