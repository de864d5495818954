/*
 * Turns typed hertz into the drive's hundredths and sends them as one register write; conversion
 * and sending are separate, so callers can test limits in between.
 */
#include "r640/link/frequency_entry.h"

#include "portwire/exchange.h"
#include "shared/base/decimal_text.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"

namespace r640 {

std::optional<int64_t> FrequencyHundredths(std::string_view text) {
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    if (!number) return std::nullopt;
    return ScaleAndTruncate(*number, 2, 5);
}

std::optional<uint16_t> FrequencyCommandValue(std::string_view text) {
    const std::optional<int64_t> value = FrequencyHundredths(text);
    // The register ends at 65535: "655.35" still fits, "655.36" gives 65536 and yields nothing.
    if (!value || *value < 0 || *value > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(*value);
}

int SendFrequencyCommand(CTransportHolder& transport, int station, uint16_t value) {
    uint8_t request[8];
    BuildWriteRegisterFrame(static_cast<uint8_t>(station & 0xFF), kRegFrequencyCommand, value, request);
    uint8_t reply[8] = {};
    const int kind = transport.SendPaced(request, sizeof request, reply, sizeof reply);
    if (kind != ErrTypeReply) return kind;
    // Only the function byte is compared, not the echoed register or value.
    return reply[1] == 0x06 ? ErrTypeReply : ErrTypeComm;
}

}  // namespace r640
