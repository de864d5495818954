// The Ethernet option module search: one UDP query, then every answer until
// none has come for the reply gap.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "shared/link/transport_holder.h"

namespace {

constexpr uint16_t kSearchPort = 30718;
constexpr uint8_t kQuery[4] = {0x00, 0x00, 0x00, 0xF6};
constexpr uint8_t kReplyMark = 0xF7;
constexpr size_t kMacOffset = 24;

// Returns a bound socket that the caller must close, or -1 with nothing left open. The reply gap
// becomes the receive timeout and must be above zero, as a zero timeout makes recvfrom wait
// without end.
int OpenSearchSocket(const EthernetSearchSettings& settings) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(settings.localPort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    timeval gap{settings.replyGapMs / 1000, (settings.replyGapMs % 1000) * 1000};
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &gap, sizeof gap) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

EthernetDevice DeviceFromReply(const uint8_t* datagram, const sockaddr_in& sender) {
    EthernetDevice device{};
    // Six pairs of hex digits, five dashes and the closing null: 12 + 5 + 1 = 18.
    char mac[18];
    const uint8_t* m = datagram + kMacOffset;
    std::snprintf(mac, sizeof mac, "%.2x-%.2x-%.2x-%.2x-%.2x-%.2x", m[0], m[1], m[2], m[3], m[4], m[5]);
    char ip[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sender.sin_addr, ip, sizeof ip);
    device.mac = mac;
    device.ip = ip;
    device.address = sender;
    return device;
}

}  // namespace

// Takes an address with or without a port. The result is built in a local copy, so target is
// unchanged when the answer is false.
bool ParseSearchTarget(const std::string& text, sockaddr_in& target) {
    const size_t colon = text.find(':');
    const std::string address = text.substr(0, colon);
    sockaddr_in parsed{};
    parsed.sin_family = AF_INET;
    if (inet_pton(AF_INET, address.c_str(), &parsed.sin_addr) != 1) return false;
    unsigned long port = kSearchPort;
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        // Five digits at most keep stoul from overflowing; 99999 still passes here and fails the
        // range test below.
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        port = std::stoul(digits);
        if (port == 0 || port > 65535) return false;
    }
    parsed.sin_port = htons(static_cast<uint16_t>(port));
    target = parsed;
    return true;
}

// An empty list means either that no module answered or that the socket or the send failed. A
// module that answers twice is listed twice.
void CTransportHolder::ListEthernetDevices(std::vector<EthernetDevice>& devices) {
    devices.clear();
    const int fd = OpenSearchSocket(m_searchSettings);
    if (fd < 0) return;
    const auto& target = m_searchSettings.target;
    if (sendto(fd, kQuery, sizeof kQuery, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target) !=
        static_cast<ssize_t>(sizeof kQuery)) {
        close(fd);
        return;
    }
    // Each recvfrom starts the gap anew, after ignored datagrams too: with a 500 ms gap and
    // answers at 300 and 700 ms, the loop ends at about 1200 ms.
    for (;;) {
        uint8_t datagram[1024];
        sockaddr_in sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t n =
            recvfrom(fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
        // The timeout comes back as -1 like any other receive error, so this is the normal way
        // out.
        if (n < 0) break;
        // The MAC sits at bytes 24..29: a shorter datagram cannot be a module's reply.
        if (n < static_cast<ssize_t>(kMacOffset + 6) || datagram[3] != kReplyMark) continue;
        devices.push_back(DeviceFromReply(datagram, sender));
    }
    close(fd);
}
