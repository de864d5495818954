// The choices of a connection dialog turned into what opens a link, and the
// rules its controls follow: the module list, the module caption, the typed
// IPv4 address.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shared/base/port_settings.h"
#include "shared/link/transport_holder.h"

// The six rates of the baud radios, in index order.
inline constexpr std::array<uint32_t, 6> kStandardBaudRates{1200, 2400, 4800, 9600, 19200, 38400};

// The arguments of CSerial::InitComm for a link.
struct LinkOpenArguments {
    std::string port;
    uint32_t baud = 0;
    uint8_t dataBits = 0;
    uint8_t parity = 0;  // 0 none, 1 odd, 2 even
    float stopBits = 0;
};

// The settings' indexes as InitComm takes them: the rate from `rates` (a
// program offers its own), data bits 7 or 8, parity index 0 even, 1 odd,
// 2 none as the values 2, 1, 0, stop bits 1.0 or 2.0. An index outside its
// list takes the list's default (9600, 8 bits, no parity, one stop bit).
LinkOpenArguments MapLinkSettings(const PortSettings& settings,
                                  std::span<const uint32_t> rates = kStandardBaudRates);

// The place of the first module whose MAC text begins with `text`, ignoring
// case; -1 when none does.
int FindModuleByPrefix(const std::vector<EthernetDevice>& modules, const std::string& text);
// The same, falling back to the first module (0); -1 only for an empty list.
int SelectModule(const std::vector<EthernetDevice>& modules, const std::string& text);

// What the IP button shows for a module: its IP text, then its name in
// parentheses when it has one.
std::string ModuleCaption(const EthernetDevice& module);

// True for an IPv4 address written as four dotted decimal numbers 0 to 255
// ("192.168.1.20"), nothing before or after.
bool IsDottedIpv4(const std::string& text);
