/*
 * Carries out one register exchange at a time over the transport and turns its outcome into the
 * text a live window shows. Read and Write build a request frame, send it paced and pack the
 * exchange and the reply bytes into a RegisterResult. The judging functions then turn that result
 * into success or a message, so a caller passes the result on to them with the function it asked
 * for.
 */
#include "r640/monitor/live_port.h"

#include <algorithm>
#include <vector>

#include "portwire/exchange.h"
#include "r640/link/drive_session.h"
#include "r640/link/link_texts.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/modbus_exceptions.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"

namespace r640 {

RegisterResult PacedRegisterPort::Read(int station, uint16_t first, std::span<uint16_t> values) {
    uint8_t request[8];
    BuildReadRegistersFrame(static_cast<uint8_t>(station & 0xFF), first, static_cast<uint16_t>(values.size()),
                            request);
    // Station, function, byte count and a two-byte CRC make 5 bytes, and each register adds two: 8
    // registers give 21.
    const uint32_t expected = static_cast<uint32_t>(5 + 2 * values.size());
    std::vector<uint8_t> reply(expected, 0);
    ExchangeResult exchange;
    const int kind = m_transport.SendPaced(request, sizeof request, reply.data(), expected, exchange);
    // On any other outcome `values` stay as the caller passed them, so the result must be checked
    // before they are used.
    if (kind == ErrTypeReply && reply[1] == 0x03) DecodeReadRegisters(reply.data(), values);
    return RegisterResultOf(exchange, reply.data());
}

RegisterResult PacedRegisterPort::Write(int station, uint16_t reg, uint16_t value) {
    uint8_t request[8];
    BuildWriteRegisterFrame(static_cast<uint8_t>(station & 0xFF), reg, value, request);
    uint8_t reply[8] = {};
    ExchangeResult exchange;
    m_transport.SendPaced(request, sizeof request, reply, sizeof reply, exchange);
    return RegisterResultOf(exchange, reply);
}

uint32_t PacedRegisterPort::LineWaitMs() const {
    // The longer of the two times, not their sum: 500 and 200 give 500.
    return std::max(m_transport.ReplyTimeout(), m_transport.SettleTime());
}

// A failure is told by its cause as far as the link found it (a busy line,
// another device heard while the reply was awaited, the connection closed),
// as the program's other commands tell it; else by its kind.
LiveReply JudgeLiveReply(const RegisterResult& result, uint8_t expectedFunction) {
    switch (result.kind) {
        case ErrTypeReply:
            if (result.function == expectedFunction) return {true, {}};
            return {false, kTextCommError};
        case ErrTypeCrc:
        case ErrTypeTimeout:
        case ErrTypeComm:
        case ErrTypeUnproven:
            return {false, TransportFailureText(result.kind, ExchangeOf(result))};
        default:
            return {false, {}};
    }
}

LiveReply JudgeLiveWrite(const RegisterResult& result, int station) {
    // Must come before JudgeLiveReply, which does not look at the exception code and so could not
    // tell the drive's reason.
    if (result.Refused()) return {false, StationExceptionMessage(result.exception, station, kR640Exceptions)};
    return JudgeLiveReply(result, 0x06);
}

std::string LiveFailureText(const ExchangeResult& result) {
    // Only the exchange is known here, so zero bytes take the reply's place; the failure kinds are
    // judged by kind and exchange alone.
    const uint8_t noReply[3] = {};
    return JudgeLiveReply(RegisterResultOf(result, noReply), 0).message;
}

std::vector<std::string> StationEntries(const StationList& stations) {
    std::vector<std::string> entries;
    std::transform(stations.begin(), stations.end(), std::back_inserter(entries),
                   [](int station) { return std::to_string(station); });
    return entries;
}

}  // namespace r640
