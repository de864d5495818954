/*
 * Sends one register write request through the transport and turns its outcome into the text a
 * caller shows. An addressed write waits for a reply, whose function and third bytes decide
 * between success and an exception text. A write to station 0 returns before that, as it has no
 * reply to judge. RowSendMessage needs the result unchanged, with the same station and register.
 */
#include "shared/pages/row_send.h"

#include <thread>

#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"

namespace {

constexpr auto kBroadcastPause = std::chrono::milliseconds(100);

}  // namespace

RowSendResult SendRowWrite(CTransportHolder& transport, int station, uint16_t reg, uint16_t value,
                           SendPath path, const RowSendPause& pause) {
    uint8_t request[8];
    // Zeroed so that a reply that never arrived reads as function 0, which cannot pass for the
    // 0x06 that Succeeded asks for.
    uint8_t reply[8] = {};
    BuildWriteRegisterFrame(static_cast<uint8_t>(station & 0xFF), reg, value, request);
    RowSendResult result;
    if (station == 0) {
        // A broadcast that did not go out is no success; the link says why
        // as CommandSend would.
        uint32_t written = 0;
        result.kind =
            static_cast<int>(transport.Write(request, sizeof request, &written, 800, result.exchange));
        if (result.kind != ErrTypeReply) return result;
        if (pause) {
            pause(kBroadcastPause);
        } else {
            std::this_thread::sleep_for(kBroadcastPause);
        }
        result.broadcast = true;
        return result;
    }
    result.kind = path == SendPath::Paced
                      ? transport.SendPaced(request, sizeof request, reply, sizeof reply, result.exchange)
                      : transport.CommandSend(request, sizeof request, reply, sizeof reply, result.exchange);
    result.function = reply[1];
    result.exception = reply[2];
    return result;
}

std::string RowSendMessage(const RowSendResult& result, int station, int reg, const RowSendTexts& texts) {
    if (result.Succeeded()) return std::string();
    if (result.kind == ErrTypeUnproven) return RefusedWriteText(result.exchange);
    const bool exception =
        result.kind == ErrTypeReply && !(texts.echoFaultIsCommError && texts.echoFaultIsCommError(reg));
    if (exception) return StationExceptionMessage(result.exception, station, texts.exceptions);
    // A reply of another function also gets here when echoFaultIsCommError holds for its register;
    // being neither CRC nor time-out, it takes the communication text.
    const int text = result.kind == ErrTypeCrc       ? texts.crc
                     : result.kind == ErrTypeTimeout ? texts.timeout
                                                     : texts.comm;
    if (station == 0) return LoadString(text);
    return FormatString(texts.station, station) + LoadString(text);
}
