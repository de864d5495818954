// Lines that hear requests back, and replies that begin as their requests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "portwire/framing.h"

// Register values whose read reply begins byte for byte as the read request:
// a read of `count` registers from `first`, whose high byte is twice the
// count, gets a reply whose byte count is that byte; values holding the
// request's next five bytes (the register's low byte, the count, the CRC)
// make the reply's first eight bytes the request's. Empty when `first` is of
// no such shape.
inline std::vector<uint16_t> ValuesEchoingTheirRead(uint8_t station, uint16_t first, uint16_t count) {
    if ((first >> 8) != 2 * count || count < 3) return {};
    const uint8_t head[6] = {station,
                             3,
                             static_cast<uint8_t>(first >> 8),
                             static_cast<uint8_t>(first & 0xFF),
                             static_cast<uint8_t>(count >> 8),
                             static_cast<uint8_t>(count & 0xFF)};
    const uint16_t crc = ModbusCrc16(6, head);
    std::vector<uint16_t> values(count, 0);
    values[0] = static_cast<uint16_t>(head[3] << 8 | head[4]);
    values[1] = static_cast<uint16_t>(head[5] << 8 | (crc & 0xFF));
    values[2] = static_cast<uint16_t>((crc >> 8) << 8);
    return values;
}

// Which requests a line hears back, for DriveSim::EchoRequestsWhen.
using HeardBack = std::function<bool(const std::vector<uint8_t>& request)>;

// Every request from the first for which `starts` holds on (`on`), or every
// request until then and none from it (`!on`).
inline HeardBack EchoChangingAt(std::function<bool(const std::vector<uint8_t>&)> starts, bool on) {
    return [starts = std::move(starts), on, changed = false](const std::vector<uint8_t>& request) mutable {
        changed = changed || starts(request);
        return changed == on;
    };
}

// Every n-th request the drive reads (the n-th, the 2n-th ...).
inline HeardBack EchoEvery(int n) {
    return [n, seen = 0](const std::vector<uint8_t>&) mutable { return ++seen % n == 0; };
}
