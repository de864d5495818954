/*
 * Reads one holding register of one station per call and turns the word into a lock flag, a run
 * bit, a version or a plain number. Exchange builds the request, sends it and hands back a
 * WordReply, whose Good decides whether Value may be used. Failures are shown through Fail or
 * Show, and the out value is assigned only after Good has passed.
 */
#include "r640/link/register_helpers_pages.h"

#include <algorithm>

#include "portwire/serial.h"
#include "r640/link/link_texts.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/modbus_exceptions.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"

namespace r640 {

namespace {

constexpr uint8_t kFnRead = 0x03;
constexpr int kStrReadPasswordError = 61520;

// The bytes mean something only once kind is ErrTypeReply, and Value only once Good holds:
// reply[3] is the high byte and reply[4] the low one. Bytes 5 and 30 give 5 * 256 + 30 = 1310.
struct WordReply {
    int kind = ErrTypeComm;
    uint8_t reply[8] = {};
    int Value() const { return reply[3] * 256 + reply[4]; }
    bool Good() const { return kind == ErrTypeReply && reply[1] == kFnRead; }
};

// Makes a single attempt and expects 7 bytes back: station, function, byte count, two data bytes
// and two of CRC. When the session's transport is not a CTransportHolder the cast gives null, and
// a paced read goes out through the plain CommandSend.
WordReply Exchange(DriveSession& session, int station, int reg, bool paced) {
    uint8_t request[8];
    BuildReadRegistersFrame(static_cast<uint8_t>(station & 0xFF), static_cast<uint16_t>(reg), 1, request);
    WordReply result;
    auto* holder = paced ? dynamic_cast<CTransportHolder*>(&session.Transport()) : nullptr;
    result.kind = holder ? holder->SendPaced(request, sizeof request, result.reply, 7)
                         : session.Transport().CommandSend(request, sizeof request, result.reply, 7);
    return result;
}

void Show(const std::string& text) {
    Ui().ShowMessage(text, MessageKind::Error);
}

// A transport failure kind 1 to 3 as its text; any other kind as "Communication error!".
void ShowTransport(int kind) {
    Show(TransportFailureText(kind));
}

// Call it only for a read that is not Good. A kind of ErrTypeReply then means another function
// code than 0x03 came back, so reply[2] is taken as the exception code instead of a byte count. It
// returns false so that callers can report and leave in one statement.
bool Fail(const WordReply& read, bool exceptionAsCommError) {
    if (read.kind != ErrTypeReply) {
        ShowTransport(read.kind);
    } else if (exceptionAsCommError) {
        Show(kTextCommError);
    } else {
        Show(ModbusExceptionText(read.reply[2], kR640Exceptions));
    }
    return false;
}

}  // namespace

bool ReadLockState(DriveSession& session, int station, bool& locked) {
    const WordReply read = Exchange(session, station, 0x0D07, true);
    if (!read.Good()) {
        Show(LoadString(kStrReadPasswordError));
        return false;
    }
    locked = read.Value() == 2;
    return true;
}

bool ReadRunState(DriveSession& session, int station, bool& running) {
    const WordReply read = Exchange(session, station, 0x2520, false);
    // Kinds outside ErrTypeCrc to ErrTypeComm leave here without a message, so this test has to
    // come before Fail, which would show one.
    if (read.kind != ErrTypeReply && (read.kind < ErrTypeCrc || read.kind > ErrTypeComm)) return false;
    if (!read.Good()) return Fail(read, true);
    running = (read.Value() & 1) != 0;
    return true;
}

bool ReadFirmwareVersion(DriveSession& session, int station, float& version) {
    const WordReply read = Exchange(session, station, 0x0D01, false);
    if (!read.Good()) return Fail(read, false);
    // Scaled in double, then held in single precision: 1040 gives the float nearest 1.04.
    version = static_cast<float>(read.Value() * 0.001);
    return true;
}

bool ReadParam00(DriveSession& session, int station, int number, int& value) {
    // The parameter number is itself the register address, as group 00 has a zero high byte: 00-05
    // is register 5.
    const WordReply read = Exchange(session, station, number, false);
    if (!read.Good()) {
        Show(kTextCommError);
        return false;
    }
    value = read.Value();
    return true;
}

bool ReadParamPaced(DriveSession& session, int station, int reg, int& value, bool exceptionAsCommError) {
    const WordReply read = Exchange(session, station, reg, true);
    if (!read.Good()) return Fail(read, exceptionAsCommError);
    value = read.Value();
    return true;
}

bool ReadParamDirect(DriveSession& session, int station, int reg, int& value) {
    const WordReply read = Exchange(session, station, reg, false);
    if (!read.Good()) return Fail(read, false);
    value = read.Value();
    return true;
}

}  // namespace r640
