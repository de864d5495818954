// A TCP peer on loopback for tests that play the other end by hand, and end
// the connection in order or with a reset.
#pragma once

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "support/loopback.h"

class TcpPeer {
public:
    TcpPeer() {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        socklen_t length = sizeof address;
        bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listen, 1);
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~TcpPeer() {
        if (m_peer >= 0) close(m_peer);
        close(m_listen);
    }
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    uint16_t Port() const { return m_port; }
    void Accept() { m_peer = accept(m_listen, nullptr, nullptr); }
    // The accepted connection; -1 before.
    int Fd() const { return m_peer; }
    // Closes the connection; with `reset` the client gets a reset, not an end of stream.
    void End(bool reset) {
        if (reset) {
            const linger now{1, 0};
            setsockopt(m_peer, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        }
        close(m_peer);
        m_peer = -1;
    }

private:
    int m_listen = -1;
    int m_peer = -1;
    uint16_t m_port = 0;
};
