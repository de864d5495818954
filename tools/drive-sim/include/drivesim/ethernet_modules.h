// Ethernet option modules in front of simulated drives, on 127.0.0.1: they
// answer the module search (00 00 00 F6) and the address assignment
// (00 00 00 F8, MAC, IPv4 address). Each module answers the search from
// 127.0.0.1 and the port of its drive's TCP server, so the socket address a
// search reports is the one a master then opens its TCP link to.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace drivesim {

class EthernetModules {
public:
    // Listens on 127.0.0.1 at `port` (0: a free port) for searches and
    // assignments. Throws std::runtime_error when the port cannot be bound.
    explicit EthernetModules(uint16_t port = 0);
    ~EthernetModules();
    EthernetModules(const EthernetModules&) = delete;
    EthernetModules& operator=(const EthernetModules&) = delete;

    // Where a search and an assignment are to be sent.
    uint16_t Port() const;
    // A module with its MAC address in front of a drive whose TCP server
    // listens at `drivePort` (DriveSim::StartTcp). Throws std::runtime_error
    // when that UDP port cannot be bound on 127.0.0.1.
    void Add(const std::array<uint8_t, 6>& mac, uint16_t drivePort);

    struct Assignment {
        std::string mac;  // "00-20-4a-14-01-18"
        std::string ip;   // dotted
    };
    // The assignments a module received, in order.
    std::vector<Assignment> Assignments() const;
    // The status an addressed module answers an assignment with (0: taken).
    void SetAssignmentStatus(uint8_t status);
    // How many searches arrived.
    int Searches() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace drivesim
