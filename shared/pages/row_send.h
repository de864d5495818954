// The one register write of a page row as the pages send it: paced or
// direct, and to station 0 as a broadcast that waits for no reply. The result
// says what the caller reports, in the words of the program's texts.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "portwire/exchange.h"
#include "shared/link/modbus_exceptions.h"

class CTransportHolder;

enum class SendPath : uint8_t { Direct, Paced };

struct RowSendResult {
    int kind = 0;            // the ErrType of the exchange
    uint8_t function = 0;    // the reply's function byte
    uint8_t exception = 0;   // the reply's third byte
    bool broadcast = false;  // station 0: nothing was read
    // Why the link ended the exchange as it did: for a write it refused on
    // its reads, whether another device was heard while they were made.
    ExchangeResult exchange;
    bool Succeeded() const { return broadcast || (kind == 0 && function == 0x06); }
};

// Lets the time pass that a broadcast leaves the drives; without one the
// thread sleeps.
using RowSendPause = std::function<void(std::chrono::milliseconds)>;

// Function 0x06 of `value` to `reg`. Station 0 writes the request without
// reading a reply and then lets 100 ms pass (through `pause`); a broadcast
// the link did not send fails with the ErrType the link gave (a refused
// write's as an addressed one's).
RowSendResult SendRowWrite(CTransportHolder& transport, int station, uint16_t reg, uint16_t value,
                           SendPath path, const RowSendPause& pause = {});

// The program's texts of a failed row write.
struct RowSendTexts {
    int station = 0;  // "Station Num %d"
    int crc = 0;
    int timeout = 0;
    int comm = 0;
    ModbusExceptionTable exceptions = kStandardExceptions;
    // A register whose reply of another function is a communication error
    // rather than the station's exception text; none: every such reply is.
    bool (*echoFaultIsCommError)(int reg) = nullptr;
};

// The message of a failed send: the station's exception text for a reply of
// another function; the refusal's text (nothing was written, and whether
// another device was heard while the reads before it were made) when the link
// refused the write; else "Station Num %d" followed by the text of the CRC,
// time-out or communication error (a broadcast that did not go out: the
// communication error alone). Empty when it succeeded.
std::string RowSendMessage(const RowSendResult& result, int station, int reg, const RowSendTexts& texts);
