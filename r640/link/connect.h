// Connect's core: the station text, the link settings and the chosen module
// become an open, checked link, or a message and no link at all.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "r640/link/drive_session.h"
#include "shared/base/port_settings.h"
#include "shared/link/transport_holder.h"

namespace r640 {

// The R640's baud radios, in index order.
inline constexpr std::array<uint32_t, 4> kR640BaudRates{4800, 9600, 19200, 38400};

struct ConnectChoice {
    std::string stationText;
    PortSettings settings;                   // the port by name, "TCPIP" for a module
    const EthernetDevice* module = nullptr;  // the chosen module of a TCP/IP link
};

// Stops auto-refresh first (through `stopAutoRefresh`), parses the stations
// into the fields, opens the port and runs the link procedure. False after
// the message that says why (shown through Ui()); the transport is then
// closed and the fields unlinked. A TCP/IP link without a module opens nothing.
bool Connect(DriveSession& session, CTransportHolder& transport, const ConnectChoice& choice,
             const std::function<void()>& stopAutoRefresh);

}  // namespace r640
