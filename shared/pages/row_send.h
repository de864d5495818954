// The one register write of a page row as the R640's pages send it: paced or
// direct, and to station 0 as a broadcast that waits for no reply. The result
// says what the caller reports.
#pragma once

#include <cstdint>
#include <string>

class CTransportHolder;

enum class SendPath : uint8_t { Direct, Paced };

struct RowSendResult {
    int kind = 0;            // the ErrType of the exchange
    uint8_t function = 0;    // the reply's function byte
    uint8_t exception = 0;   // the reply's third byte
    bool broadcast = false;  // station 0: nothing was read
    bool Succeeded() const { return broadcast || (kind == 0 && function == 0x06); }
};

// Function 0x06 of `value` to `reg`. Station 0 writes the request without
// reading a reply and then lets 100 ms pass; a broadcast the link did not
// send fails with the ErrType the link gave (a refused write's as an
// addressed one's).
RowSendResult SendRowWrite(CTransportHolder& transport, int station, uint16_t reg, uint16_t value,
                           SendPath path);

// The message of a failed send: "Station Num %d" followed by the text of the
// CRC, time-out or communication string; the exception text of the station
// for an exception reply; empty when it succeeded.
std::string RowSendMessage(const RowSendResult& result, int station, int stationString, int crcString,
                           int timeoutString, int commString);
