#include "shared/pages/row_send.h"

#include <chrono>
#include <thread>

#include "portwire/exchange.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/modbus_exceptions.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"

RowSendResult SendRowWrite(CTransportHolder& transport, int station, uint16_t reg, uint16_t value,
                           SendPath path) {
    uint8_t request[8];
    uint8_t reply[8] = {};
    BuildWriteRegisterFrame(static_cast<uint8_t>(station & 0xFF), reg, value, request);
    RowSendResult result;
    if (station == 0) {
        // A broadcast that did not go out is no success; the link says why
        // as CommandSend would.
        uint32_t written = 0;
        result.kind = static_cast<int>(transport.Write(request, sizeof request, &written, nullptr, 800));
        if (result.kind != ErrTypeReply) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        result.broadcast = true;
        return result;
    }
    result.kind = path == SendPath::Paced
                      ? transport.SendPaced(request, sizeof request, reply, sizeof reply)
                      : transport.CommandSend(request, sizeof request, reply, sizeof reply);
    result.function = reply[1];
    result.exception = reply[2];
    return result;
}

std::string RowSendMessage(const RowSendResult& result, int station, int stationString, int crcString,
                           int timeoutString, int commString) {
    if (result.Succeeded()) return std::string();
    if (result.kind == ErrTypeReply) return StationExceptionMessage(result.exception, station);
    if (result.kind == ErrTypeUnproven) return LoadString(kStrWriteUnproven);
    const int text = result.kind == ErrTypeCrc       ? crcString
                     : result.kind == ErrTypeTimeout ? timeoutString
                                                     : commString;
    return FormatString(stationString, station) + LoadString(text);
}
