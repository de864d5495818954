// Address assignment of an Ethernet option module over UDP. The request names
// the module by its MAC address, so every module that hears it but the one
// meant ignores it:
//   request  00 00 00 F8, MAC (6 bytes), new IPv4 address (4 bytes)
//   answer   00 00 00 F9, MAC (6 bytes), status (0 = taken)
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

#include "portwire/line_wait.h"
#include "portwire/link_backend.h"
#include "portwire/serial.h"

namespace {

std::optional<std::array<uint8_t, 6>> ParseMac(const char* text) {
    std::array<unsigned, 6> parts{};
    char tail = 0;
    // The trailing %c would raise the count to 7 on extra text, and the length of 17 refuses short
    // parts: 0-80-A3-01-02-03 yields six values but has only 16 characters.
    if (!text ||
        std::sscanf(text, "%2x-%2x-%2x-%2x-%2x-%2x%c", &parts[0], &parts[1], &parts[2], &parts[3], &parts[4],
                    &parts[5], &tail) != 6 ||
        std::strlen(text) != 17) {
        return std::nullopt;
    }
    std::array<uint8_t, 6> mac{};
    for (size_t i = 0; i < 6; ++i) mac[i] = static_cast<uint8_t>(parts[i]);
    return mac;
}

// The length is tested first, so a failed recv (-1) or a short datagram is turned down before its
// bytes are read; 11 is 4 header bytes, 6 of MAC and the status.
bool IsAnswerFor(const uint8_t* datagram, ssize_t length, const std::array<uint8_t, 6>& mac) {
    return length >= 11 && datagram[3] == 0xF9 && std::memcmp(datagram + 4, mac.data(), 6) == 0;
}

}  // namespace

int CSerial::setIPAddress(const char* newIp, const char* mac) {
    sockaddr_in broadcast{};
    broadcast.sin_family = AF_INET;
    broadcast.sin_port = htons(30718);
    broadcast.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    return AssignModuleAddress(broadcast, 1000, newIp, mac);
}

int AssignModuleAddress(const sockaddr_in& target, uint32_t answerMs, const char* newIp, const char* macText) {
    in_addr ip{};
    const auto mac = ParseMac(macText);
    if (!newIp || inet_pton(AF_INET, newIp, &ip) != 1 || !mac) return 0;

    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    const int on = 1;
    // Without this option the kernel refuses a send to a broadcast address, which setIPAddress
    // passes.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);

    uint8_t request[14] = {0x00, 0x00, 0x00, 0xF8};
    std::memcpy(request + 4, mac->data(), 6);
    std::memcpy(request + 10, &ip.s_addr, 4);
    int ok = 0;
    if (sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target) ==
        static_cast<ssize_t>(sizeof request)) {
        // Fixed once before the loop, so datagrams that are not the answer cannot prolong the
        // wait.
        const int64_t deadline = MonotonicNs() + int64_t{answerMs} * 1'000'000;
        while (!ok) {
            if (WaitOnLine(fd, POLLIN, deadline) != 1) break;
            uint8_t answer[64];
            const ssize_t n = recv(fd, answer, sizeof answer, 0);
            // 0 keeps listening; -1 is a refusal, which ends the loop as well and becomes 0 on
            // return.
            if (IsAnswerFor(answer, n, *mac)) ok = answer[10] == 0 ? 1 : -1;
        }
    }
    close(fd);
    return ok == 1 ? 1 : 0;
}
